#pragma once
// The program's message boxes: IMessageService on QMessageBox, with the given caption, buttons,
// icon and default button. Shown without an owner window, as the program's boxes always were,
// unless a parent is given. A text too long for the screen (a summary that lists 400 samples)
// shows its first lines and its line count in the box's text and the whole text in a scrolling
// list above the buttons, so that the box stays on the screen with its buttons in reach.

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

    // The lines of text as the box shows them: a line still wider than width (in metrics), such as
    // a list of hole codes joined by "、" without a blank, is cut where it fits, after the last
    // "、", "，", ",", "；" or ";" that fits, else after the last character that fits.
    static QStringList FitLines(const QString& text, const QFontMetrics& metrics, int width);

    // A text of more lines than this, or taller than the screen leaves room for, is long.
    static constexpr int kMaxBoxLines = 30;
    // Lines of a long text shown in the box's own text.
    static constexpr int kHeadLines = 10;
    // The box's text for a long text of lines: its first headLines lines, then a line that counts
    // them all and points to the list ("……（全文共400行，见下方列表）").
    static QString HeadText(const QStringList& lines, int headLines);

private:
    QWidget* m_parent;
};
