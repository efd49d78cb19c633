#pragma once
// How the investigation import lets the user pick one of the projects found in its source (the
// "选择工程" dialog: code, name and standard of each project). The program shows the dialog, with
// the open project's row preselected; tests use a recording fake with scripted answers.

#include <string>
#include <vector>

class IProjectChooser
{
public:
    // The projects offered: parallel lists, entry i of each is row i of the list.
    struct Offer
    {
        // Project code (GCBH).
        std::vector<std::string> codes;
        // Project name (GCMC).
        std::vector<std::string> names;
        // Index of the project in its source (GCSY).
        std::vector<int> sourceIndexes;
        // Standard flag (GCBZ), shown as the standard's name.
        std::vector<int> standards;
        // Why a row cannot be imported ("工程序号 4294967303 超出范围"); "" (or no entry) when it
        // can. Such a row is shown with its reason and cannot be picked.
        std::vector<std::string> refusals;
    };

    // The row the user picked.
    struct Choice
    {
        // GCSY of the row; -2 when nothing was chosen.
        int sourceIndex = -2;
        // The row's position in the offer (0-based); -1 when nothing was chosen. Two rows may
        // carry the same code, name and GCSY (two project folders of one work path).
        int row = -1;
        std::string code;
        std::string name;
    };

    virtual ~IProjectChooser() = default;

    // Shows the list. True with the picked row in choice; false (choice untouched) on cancel. OK
    // without a picked row is refused with "没有选中一条!" and the list stays open.
    virtual bool ChooseProject(const Offer& offer, Choice& choice) = 0;
};
