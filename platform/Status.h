#pragma once
// Result of a core routine that can fail: ok, or a Chinese message for the user.
// The command that started the work reports the message once; the routine itself shows nothing.

#include <string>
#include <utility>

class [[nodiscard]] Status
{
public:
    static Status Ok() { return Status(true, {}); }
    static Status Error(std::string message) { return Status(false, std::move(message)); }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    // Empty when ok.
    const std::string& message() const { return m_message; }

private:
    Status(bool ok, std::string message) : m_ok(ok), m_message(std::move(message)) {}

    bool m_ok;
    std::string m_message;
};
