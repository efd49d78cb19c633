#pragma once
// How the core lets the user choose a file to read (the investigation source database, a table to
// import) or a file to write (a table export). The program shows its file dialog; tests use a
// recording fake with scripted answers.

#include <string>

class IFileChooser
{
public:
    enum class Mode { Open, Save };

    struct Request
    {
        Mode mode = Mode::Open;
        // Caption of the dialog.
        std::string title;
        // Folder the dialog starts in; empty: the process's current folder.
        std::string folder;
        // File name proposed in the name field ("PXQUIRN1.mdb"); may be empty.
        std::string fileName;
        // Extension added to a typed name that has none ("mdb" or "*.mdb"); may be empty.
        std::string defaultExtension;
        // Pairs of description and patterns, each ended by "|", the list ended by a second "|":
        // "数据库文件 (*.mdb)|*.mdb|All Files (*.*)|*.*||". Several patterns of one pair are
        // separated by ";". Empty: every file.
        std::string filter;
        // Save: ask before an existing file is replaced.
        bool overwritePrompt = false;
    };

    virtual ~IFileChooser() = default;

    // Shows the dialog. True with the chosen file's full path in path; false (path untouched) when
    // the user cancelled or the dialog could not be shown. Open mode only returns existing files.
    virtual bool ChooseFile(const Request& request, std::string& path) = 0;
};
