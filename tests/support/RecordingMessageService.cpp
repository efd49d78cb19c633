/*
 * Records each box, then picks its answer from the script or the default button.
 */
#include "support/RecordingMessageService.h"

IMessageService::Answer RecordingMessageService::messageBox(const std::string& text, const std::string& caption,
                                                            Buttons buttons, Icon icon, Answer defaultButton)
{
    // Recorded before whileShown runs, so the hook already finds this box in shown().
    m_shown.push_back({text, caption, buttons, icon, defaultButton});
    if (whileShown)
        whileShown();
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty())
        return defaultButton;
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

std::vector<std::string> RecordingMessageService::texts() const
{
    std::vector<std::string> out;
    for (const Shown& s : m_shown)
        out.push_back(s.text);
    return out;
}
