#pragma once
// A message service for tests: records every message box and answers from a script.

#include "platform/IMessageService.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class RecordingMessageService : public IMessageService
{
public:
    struct Shown
    {
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
        Answer defaultButton;
    };

    // Answers given in order to the boxes that offer a choice; a box with only OK takes none (a
    // note shown before a question leaves the question its answer). When the script runs out,
    // the default button is chosen.
    void script(std::vector<Answer> answers) { m_answers.assign(answers.begin(), answers.end()); }

    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                      Answer defaultButton) override;

    // Runs while each box is up, before it is answered: a real box runs an event loop of its own
    // there, which tests of what the program does around a box may need to stand in for.
    std::function<void()> whileShown;

    const std::vector<Shown>& shown() const { return m_shown; }
    // Texts of all shown boxes, in order.
    std::vector<std::string> texts() const;
    void clear() { m_shown.clear(); }

private:
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};
