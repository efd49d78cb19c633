#include "editor/QtMessageService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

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

// What the window manager adds around a box: its title bar and borders.
int windowFrameHeight(const QFontMetrics& metrics)
{
    return 2 * metrics.lineSpacing() + 16;
}

// Puts a read-only list of the whole text between the box's text and its buttons, width pixels
// wide for its text; it shows visibleLines lines, fewer when the box (window frame included)
// would not fit within availableHeight, but at least three.
void addTextList(QMessageBox& box, const QString& text, int visibleLines, int width, int availableHeight)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* buttons = box.findChild<QDialogButtonBox*>();
    const int at = grid && buttons ? grid->indexOf(buttons) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("MessageList"));
    list->setReadOnly(true);
    // Tab moves on to the buttons; Enter, which the list does not take, presses the default one.
    list->setTabChangesFocus(true);
    list->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    list->setPlainText(text);
    const QFontMetrics metrics(list->font());
    const int chrome = 2 * list->frameWidth() + 2 * int(list->document()->documentMargin());
    list->setMinimumWidth(width + list->verticalScrollBar()->sizeHint().width() + chrome);
    list->setFixedHeight(std::max(visibleLines, 3) * metrics.lineSpacing() + chrome);
    grid->removeWidget(buttons);
    grid->addWidget(list, row, 0, 1, grid->columnCount());
    grid->addWidget(buttons, row + 1, column, rows, columns);
    // The box as tall as its layout wants, in its window frame: the list gives up what is too much.
    grid->activate();
    const int boxHeight = grid->totalMinimumSize().height() + windowFrameHeight(QFontMetrics(box.font()));
    if (boxHeight > availableHeight)
        list->setFixedHeight(std::max(list->minimumHeight() - (boxHeight - availableHeight),
                                      3 * metrics.lineSpacing() + chrome));
}
}

QString QtMessageService::HeadText(const QStringList& lines, int headLines)
{
    return lines.mid(0, headLines).join(QLatin1Char('\n')) +
           QStringLiteral("\n……（全文共%1行，见下方列表）").arg(lines.size());
}

QStringList QtMessageService::FitLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList fitted;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        while (metrics.horizontalAdvance(line.mid(start)) > width) {
            // The longest start of the rest that fits, one character at least (a surrogate pair
            // is one character).
            qsizetype end = start;
            while (end < line.size()) {
                const qsizetype next = end + (line.at(end).isHighSurrogate() && end + 1 < line.size() ? 2 : 1);
                if (end > start && metrics.horizontalAdvance(line.mid(start, next - start)) > width)
                    break;
                end = next;
            }
            qsizetype cut = end;
            for (qsizetype i = end; i > start + 1; --i)
                if (QStringLiteral("、，,；;").contains(line.at(i - 1))) {
                    cut = i;
                    break;
                }
            fitted << line.mid(start, cut - start);
            start = cut;
        }
        fitted << line.mid(start);
    }
    return fitted;
}

QString QtMessageService::BreakLongLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) <= width) {
            lines << line;
            continue;
        }
        // Pieces end after a blank or a path separator; a blank at a break is dropped.
        QStringList pieces;
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('\\')) {
                pieces << line.mid(start, i + 1 - start);
                start = i + 1;
            }
        }
        if (start < line.size())
            pieces << line.mid(start);
        QString current;
        for (const QString& piece : pieces) {
            if (!current.isEmpty() && metrics.horizontalAdvance(current + piece.trimmed()) > width) {
                lines << (current.endsWith(QLatin1Char(' ')) ? current.chopped(1) : current);
                current.clear();
            }
            current += piece;
        }
        lines << current;
    }
    return lines.join(QLatin1Char('\n'));
}

IMessageService::Answer QtMessageService::messageBox(const std::string& text, const std::string& caption,
                                                     Buttons buttons, Icon icon, Answer defaultButton)
{
    QMessageBox box(toIcon(icon), QString::fromStdString(caption), QString(), toButtons(buttons), m_parent);
    // Once a line is wider than about half the screen the box breaks its lines anywhere, a word
    // or "现在打开吗?" in the middle included; lines broken here at blanks and path separators
    // stay narrower than that.
    const QScreen* screen = m_parent ? m_parent->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    const int iconAndMargins = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize) + 80;
    const int width = std::min(screenWidth / 2, 500) - iconAndMargins;
    const QString broken = BreakLongLines(QString::fromStdString(text), QFontMetrics(box.font()), width);
    // Counted as shown: a line of 400 hole codes without a blank is a column of lines too.
    const QStringList lines = FitLines(broken, QFontMetrics(box.font()), width);
    // Mend: a text of hundreds of lines (the import's summary of 400 unreadable samples) made a box
    // 14,582 pixels tall, its OK button off the screen; such a text shows its first lines and its
    // count, and the whole of it in a scrolling list above the buttons.
    const int lineHeight = QFontMetrics(box.font()).lineSpacing();
    const int screenHeight = screen ? screen->availableGeometry().height() : 768;
    // Beside its text a box needs about ten lines: the window frame, the margins, the buttons.
    const bool longText = lines.size() > kMaxBoxLines || (lines.size() + 10) * lineHeight > screenHeight;
    box.setText(longText ? HeadText(lines, kHeadLines) : broken);
    box.setDefaultButton(toButton(defaultButton));
    if (longText)
        addTextList(box, lines.join(QLatin1Char('\n')), std::min(int(lines.size()), kMaxBoxLines - kHeadLines), width,
                    screenHeight);
    // A short text made a box too narrow for its caption, which the window manager then cut to
    // "...": the box is at least as wide as its caption in the title bar, beside the title bar's
    // own icon and buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont titleFont = box.font();
        titleFont.setBold(true);
        const QFontMetrics title(titleFont);
        const int titleBarItems = 8 * title.height();
        const int needed = std::min(title.horizontalAdvance(box.windowTitle()) + titleBarItems, screenWidth);
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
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
