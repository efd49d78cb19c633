#pragma once
// UserTextStream: the error stream of tqadmin as the user reads it. What the commands write to it
// reaches the target through DbErrorTranslator::UserText, line by line: a kept database error
// ("Connection String = ..." or "Query = ..." down to its "Description = ..." line) becomes its
// description, and SQLite's and the system's English sentences become Chinese. A kept error is
// held until its description line has come; the rest is passed on at each line's end.

#include <ostream>
#include <streambuf>
#include <string>

class UserTextStream : public std::ostream
{
public:
    explicit UserTextStream(std::ostream& target);
    ~UserTextStream() override;
    UserTextStream(const UserTextStream&) = delete;
    UserTextStream& operator=(const UserTextStream&) = delete;

private:
    class Buffer : public std::streambuf
    {
    public:
        explicit Buffer(std::ostream& target) : m_target(target) {}
        // Passes on everything held, complete or not.
        void flushAll();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;
        int sync() override;

    private:
        // Passes on the complete lines held, unless a kept error among them is still open.
        void passOnLines();

        std::ostream& m_target;
        std::string m_held;
    };

    Buffer m_buffer;
};
