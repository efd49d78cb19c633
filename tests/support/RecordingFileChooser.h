#pragma once
// A file chooser for tests: records every request and answers from a script.

#include "platform/IFileChooser.h"
#include "support/ScriptedAnswers.h"

#include <optional>
#include <string>
#include <vector>

class RecordingFileChooser : public IFileChooser
{
public:
    // Answers in order: a path, or nullopt for cancel. With the script used up the user cancels.
    void script(std::vector<std::optional<std::string>> answers) { m_script.assign(std::move(answers)); }

    bool ChooseFile(const Request& request, std::string& path) override
    {
        requests.push_back(request);
        std::optional<std::string> answer = m_script.next();
        if (!answer)
            return false;
        path = *answer;
        return true;
    }

    // Every request, in order.
    std::vector<Request> requests;

private:
    ScriptedAnswers<std::string> m_script;
};
