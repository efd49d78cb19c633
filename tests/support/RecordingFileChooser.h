#pragma once
// A file chooser for tests: records every request and answers from a script.

#include "platform/IFileChooser.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

class RecordingFileChooser : public IFileChooser
{
public:
    // Answers in order: a path, or nullopt for cancel. With the script used up the user cancels.
    void script(std::vector<std::optional<std::string>> answers) { m_answers.assign(answers.begin(), answers.end()); }

    bool ChooseFile(const Request& request, std::string& path) override
    {
        requests.push_back(request);
        if (m_answers.empty())
            return false;
        std::optional<std::string> answer = m_answers.front();
        m_answers.pop_front();
        if (!answer)
            return false;
        path = *answer;
        return true;
    }

    // Every request, in order.
    std::vector<Request> requests;

private:
    std::deque<std::optional<std::string>> m_answers;
};
