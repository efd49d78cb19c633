#pragma once
// How the shell runs a modal dialog. The program runs it with exec(); tests put a function in its
// place that fills the fields and presses a button, so every dialog flow runs headless.

#include <QDialog>

#include <functional>

using DialogRunner = std::function<int(QDialog&)>;

inline int RunDialogModal(QDialog& dialog)
{
    return dialog.exec();
}
