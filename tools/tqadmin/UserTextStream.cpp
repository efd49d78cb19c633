/*
 * Gathers written text in m_held and hands it, translated, to the target stream. Single
 * characters, blocks and flushes all lead to passOnLines, which decides whether the held lines may
 * go yet. Destruction sends whatever remains, so the target must outlive this stream.
 */
#include "tools/tqadmin/UserTextStream.h"

#include "db/DbErrorTranslator.h"

UserTextStream::UserTextStream(std::ostream& target) : std::ostream(nullptr), m_buffer(target)
{
    // The base is built before m_buffer exists, so the buffer is attached here; this also clears
    // the badbit a null buffer sets.
    rdbuf(&m_buffer);
}

UserTextStream::~UserTextStream()
{
    m_buffer.flushAll();
}

UserTextStream::Buffer::int_type UserTextStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    m_held += traits_type::to_char_type(c);
    if (c == '\n')
        passOnLines();
    return c;
}

std::streamsize UserTextStream::Buffer::xsputn(const char* text, std::streamsize count)
{
    m_held.append(text, size_t(count));
    if (m_held.find('\n') != std::string::npos)
        passOnLines();
    return count;
}

int UserTextStream::Buffer::sync()
{
    passOnLines();
    m_target.flush();
    return 0;
}

void UserTextStream::Buffer::passOnLines()
{
    const size_t end = m_held.rfind('\n');
    if (end == std::string::npos)
        return;
    // A kept error whose description has not come yet waits for it.
    size_t opener = std::string::npos;
    for (const char* marker : {"Connection String = ", "Query = "}) {
        const size_t at = m_held.rfind(marker);
        if (at != std::string::npos && (opener == std::string::npos || at > opener))
            opener = at;
    }
    if (opener != std::string::npos) {
        const size_t description = m_held.find("\tDescription = ", opener);
        // The description may arrive in pieces, so its newline must be there too. Until then even
        // earlier complete lines stay held, also on a flush.
        if (description == std::string::npos || m_held.find('\n', description) == std::string::npos)
            return;
    }
    // With "a\nbc" held, end is 1: "a\n" goes out and "bc" stays.
    m_target << DbErrorTranslator::UserText(m_held.substr(0, end + 1));
    m_held.erase(0, end + 1);
}

void UserTextStream::Buffer::flushAll()
{
    passOnLines();
    if (!m_held.empty())
        m_target << DbErrorTranslator::UserText(m_held);
    m_held.clear();
    m_target.flush();
}
