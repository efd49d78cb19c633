#pragma once
// The program's message boxes: IMessageService on QMessageBox, with the given caption, buttons,
// icon and default button. Shown without an owner window, as the program's boxes always were,
// unless a parent is given.

#include "platform/IMessageService.h"

class QWidget;

class QtMessageService : public IMessageService
{
public:
    explicit QtMessageService(QWidget* parent = nullptr) : m_parent(parent) {}

    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                      Answer defaultButton) override;

private:
    QWidget* m_parent;
};
