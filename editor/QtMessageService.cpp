#include "editor/QtMessageService.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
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
    box.setText(BreakLongLines(QString::fromStdString(text), QFontMetrics(box.font()), width));
    box.setDefaultButton(toButton(defaultButton));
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
