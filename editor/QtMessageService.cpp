#include "editor/QtMessageService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace
{
QMessageBox::StandardButton toButton(IMessageService::Answer answer)
{
    switch (answer) {
    case IMessageService::Answer::Ok: return QMessageBox::Ok;
    case IMessageService::Answer::Cancel: return QMessageBox::Cancel;
    case IMessageService::Answer::Yes: return QMessageBox::Yes;
    case IMessageService::Answer::No: return QMessageBox::No;
    case IMessageService::Answer::Retry: return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons toButtons(IMessageService::Buttons buttons)
{
    switch (buttons) {
    case IMessageService::Buttons::Ok: return QMessageBox::Ok;
    case IMessageService::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case IMessageService::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case IMessageService::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case IMessageService::Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(IMessageService::Icon icon)
{
    switch (icon) {
    case IMessageService::Icon::None: return QMessageBox::NoIcon;
    case IMessageService::Icon::Information: return QMessageBox::Information;
    case IMessageService::Icon::Warning: return QMessageBox::Warning;
    case IMessageService::Icon::Question: return QMessageBox::Question;
    case IMessageService::Icon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// The button that closing the box with Escape or the window's close box stands for.
IMessageService::Answer escapeAnswer(IMessageService::Buttons buttons)
{
    switch (buttons) {
    case IMessageService::Buttons::Ok: return IMessageService::Answer::Ok;
    case IMessageService::Buttons::YesNo: return IMessageService::Answer::No;
    default: return IMessageService::Answer::Cancel;
    }
}
}

IMessageService::Answer QtMessageService::messageBox(const std::string& text, const std::string& caption,
                                                     Buttons buttons, Icon icon, Answer defaultButton)
{
    QMessageBox box(toIcon(icon), QString::fromStdString(caption), QString::fromStdString(text), toButtons(buttons),
                    m_parent);
    box.setDefaultButton(toButton(defaultButton));
    {
        // A box during long work (the wait cursor on) takes the user's answer with the usual pointer.
        const bool waiting = QApplication::overrideCursor() != nullptr;
        if (waiting)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        box.exec();
        if (waiting)
            QApplication::restoreOverrideCursor();
    }
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    default: return escapeAnswer(buttons);
    }
}
