#pragma once
// A folder chooser for tests: records every request and answers from a script. A scripted folder
// that the request's validation refuses cannot be chosen (OK stays disabled): the answer is then a
// cancel, as a user would have to give.

#include "platform/IFolderChooser.h"
#include "support/ScriptedAnswers.h"

#include <optional>
#include <string>
#include <vector>

class RecordingFolderChooser : public IFolderChooser
{
public:
    // Answers in order: a folder, or nullopt for cancel. With the script used up the user cancels.
    void script(std::vector<std::optional<std::string>> answers) { m_script.assign(std::move(answers)); }

    bool ChooseFolder(const Request& request, std::string& folder) override
    {
        requests.push_back(request);
        std::optional<std::string> answer = m_script.next();
        if (!answer)
            return false;
        std::string status;
        if (request.validate && !request.validate(*answer, status)) {
            statusTexts.push_back(status);
            return false;
        }
        statusTexts.push_back(status);
        folder = *answer;
        return true;
    }

    // Every request, in order.
    std::vector<Request> requests;
    // The status text validation gave each scripted folder.
    std::vector<std::string> statusTexts;

private:
    ScriptedAnswers<std::string> m_script;
};
