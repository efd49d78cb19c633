#pragma once
// The program's folder chooser for the core: IFolderChooser on CFolderBrowser, run through the
// application's dialog runner (so the shell's tests can script it).

#include "app/DialogRunner.h"
#include "platform/IFolderChooser.h"

class QtFolderChooser : public IFolderChooser
{
public:
    // runner must outlive the chooser; parent may be null.
    explicit QtFolderChooser(const DialogRunner& runner, QWidget* parent = nullptr)
        : m_runner(runner), m_parent(parent)
    {
    }

    bool ChooseFolder(const Request& request, std::string& folder) override;

private:
    const DialogRunner& m_runner;
    QWidget* m_parent;
};
