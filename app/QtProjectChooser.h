#pragma once
// The program's project list for the core: IProjectChooser on CSelectProjectDialog ("选择工程"),
// run through the application's dialog runner. The open project's row is preselected.

#include "app/DialogRunner.h"
#include "platform/IProjectChooser.h"

class IMessageService;

class QtProjectChooser : public IProjectChooser
{
public:
    // runner and messages must outlive the chooser; parent may be null.
    QtProjectChooser(const DialogRunner& runner, IMessageService& messages, QWidget* parent = nullptr)
        : m_runner(runner), m_messages(messages), m_parent(parent)
    {
    }

    bool ChooseProject(const Offer& offer, Choice& choice) override;

private:
    const DialogRunner& m_runner;
    IMessageService& m_messages;
    QWidget* m_parent;
};
