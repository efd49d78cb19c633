/*
 * Runs a folder browser set up from the caller's request and hands back the chosen path. The
 * browser calls the request's own check where one is given, and folder is written only after
 * Browse succeeds, so a cancelled choice leaves it as it was.
 */
#include "app/QtFolderChooser.h"

#include "app/CFolderBrowser.h"

namespace
{
// The browser whose OK button follows the request's validation.
class ValidatingBrowser : public CFolderBrowser
{
public:
    explicit ValidatingBrowser(const IFolderChooser::Request& request) : m_request(request) {}

    bool ValidateSelection(const std::string& path, std::string& status) override
    {
        return m_request.validate ? m_request.validate(path, status) : CFolderBrowser::ValidateSelection(path, status);
    }

private:
    // A reference, not a copy: the request must outlive the browser, which it does within
    // ChooseFolder.
    const IFolderChooser::Request& m_request;
};
} // namespace

bool QtFolderChooser::ChooseFolder(const Request& request, std::string& folder)
{
    ValidatingBrowser browser(request);
    browser.SetTitle(request.title);
    browser.SetStartFolder(request.startFolder);
    browser.SetRootFolder(request.rootFolder);
    browser.SetInstruction(request.instruction);
    browser.SetShowStatus(request.showStatus);
    browser.SetDialogRunner(m_runner);
    if (!browser.Browse(m_parent))
        return false;
    folder = browser.GetFolderPath();
    return true;
}
