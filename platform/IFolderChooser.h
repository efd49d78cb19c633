#pragma once
// How the core lets the user choose a folder (the investigation import's work folder). The program
// shows its folder chooser; tests use a recording fake with scripted answers.

#include <functional>
#include <string>

class IFolderChooser
{
public:
    struct Request
    {
        // Caption of the chooser.
        std::string title;
        // Folder selected when the chooser opens; empty: the root folder.
        std::string startFolder;
        // Folder above which the user cannot go; empty: the user's home folder.
        std::string rootFolder;
        // Text shown above the folders; empty: none.
        std::string instruction;
        // Whether a status line under the folders shows validate's text.
        bool showStatus = false;
        // Asked on every change of selection with the selected folder (empty when the selection
        // is no folder): whether OK is enabled; status receives the status line's text. Null
        // accepts every folder.
        std::function<bool(const std::string& folder, std::string& status)> validate;
    };

    virtual ~IFolderChooser() = default;

    // Shows the chooser. True with the chosen folder's full path in folder; false (folder
    // untouched) when the user cancelled or the chooser could not be shown.
    virtual bool ChooseFolder(const Request& request, std::string& folder) = 0;
};
