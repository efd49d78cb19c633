#pragma once
// The program's message boxes: IMessageService on QMessageBox, with the given caption, buttons,
// icon and default button. Shown without an owner window, as the program's boxes always were,
// unless a parent is given.

#include "platform/IMessageService.h"

#include <QString>

class QFontMetrics;
class QWidget;

class QtMessageService : public IMessageService
{
public:
    explicit QtMessageService(QWidget* parent = nullptr) : m_parent(parent) {}

    Answer messageBox(const std::string& text, const std::string& caption, Buttons buttons, Icon icon,
                      Answer defaultButton) override;

    // Breaks every line of text wider than width (in metrics) after blanks and path separators
    // ("/", "\\"), each line taking as many pieces as fit; the blank at a break is dropped. A piece
    // wider than width stays whole. "文件名: /a/b/c.xlsx 现在打开吗?" keeps "现在打开吗?" on one line.
    static QString BreakLongLines(const QString& text, const QFontMetrics& metrics, int width);

private:
    QWidget* m_parent;
};
