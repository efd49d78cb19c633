#pragma once
// ConsoleMessages: the message boxes of the core routines as the tqadmin commands show them: each
// written to the error stream as "caption: text"; a box with only OK gets its default button, a
// question the next scripted answer, or the fallback answer once the script is used up.

#include "platform/IMessageService.h"

#include <deque>
#include <ostream>
#include <string>
#include <vector>

class ConsoleMessages : public IMessageService
{
public:
    ConsoleMessages(std::ostream& err, Answer fallback, std::vector<Answer> script = {})
        : m_err(err), m_fallback(fallback), m_script(script.begin(), script.end())
    {
    }

    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon,
                      Answer defaultButton) override
    {
        m_err << caption << ": " << text << "\n";
        if (buttons == Buttons::Ok)
            return defaultButton;
        if (m_script.empty())
            return m_fallback;
        Answer answer = m_script.front();
        m_script.pop_front();
        return answer;
    }

private:
    std::ostream& m_err;
    Answer m_fallback;
    std::deque<Answer> m_script;
};
