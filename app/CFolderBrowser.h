#pragma once
// CFolderBrowser: the folder chooser with which the investigation import picks its work folder.
// One object per use: set the caption, the start folder and optionally a root folder, an
// instruction text and a status line, call Browse, then read GetFolderPath. A subclass may refuse
// folders through ValidateSelection, which enables or disables OK as the selection changes.

#include "app/DialogRunner.h"

#include <string>

class QWidget;

class CFolderBrowser
{
public:
    CFolderBrowser() = default;
    virtual ~CFolderBrowser() = default;

    void SetTitle(const std::string& text) { m_strTitle = text; }
    void SetStartFolder(const std::string& path) { m_strStartFolder = path; }
    void SetRootFolder(const std::string& path) { m_strRootFolder = path; }
    void SetInstruction(const std::string& text) { m_strInstruction = text; }
    void SetShowStatus(bool show) { m_bShowStatus = show ? 1 : 0; }
    const std::string& GetFolderPath() const { return m_strFolderPath; }

    // Runs the chooser; true when a folder was chosen (its path then in GetFolderPath), false on
    // cancel or when the chooser could not be shown.
    bool Browse(QWidget* parent = nullptr);

    // Whether OK is enabled for path (empty when the selection is no folder); status receives the
    // text of the status line. The base version accepts every path and sets no text.
    virtual bool ValidateSelection(const std::string& path, std::string& status);

    // The start folder as the chooser uses it: trailing blanks and one trailing "\" or "/" removed,
    // except that a lone root "/" stays.
    static std::string NormaliseStartFolder(const std::string& path);

    // How the chooser dialog is run (exec unless a test sets another).
    void SetDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

private:
    std::string m_strTitle;
    std::string m_strFolderPath;
    std::string m_strRootFolder;
    std::string m_strStartFolder;
    std::string m_strInstruction;
    int m_bShowStatus = 0;
    DialogRunner m_runDialog = RunDialogModal;
};
