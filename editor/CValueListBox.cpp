/*
 * Keeps a list of text entries whose current row follows the mouse, and tracks the width of the
 * widest one. Colour setters store their value and pass through ApplyColours, which writes all
 * three colours to the palette. Filling starts with ClearEntries, then FitWidth once per entry.
 */
#include "editor/CValueListBox.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPalette>

CValueListBox::CValueListBox(QWidget* parent) : QListWidget(parent)
{
    // Taken from the palette so that the first setter call does not overwrite the other two
    // colours with invalid ones.
    m_textColour = palette().color(QPalette::Text);
    m_bkColour = palette().color(QPalette::Base);
    m_selColour = palette().color(QPalette::Highlight);
    // Without tracking, move events come only while a button is held.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CValueListBox::SetFontBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
    update();
}

void CValueListBox::SetFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    // Drops bold, so SetFontBold must follow a size change.
    f.setWeight(QFont::Normal);
    setFont(f);
    update();
}

void CValueListBox::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    ApplyColours();
}

void CValueListBox::SetBkColor(const QColor& colour)
{
    m_bkColour = colour;
    ApplyColours();
    repaint();
}

void CValueListBox::SetSelBrushColor(const QColor& colour)
{
    m_selColour = colour;
    ApplyColours();
    repaint();
}

void CValueListBox::ApplyColours()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, m_textColour);
    pal.setColor(QPalette::Base, m_bkColour);
    pal.setColor(QPalette::Highlight, m_selColour);
    setPalette(pal);
    update();
}

int CValueListBox::FitWidth(const QString& text)
{
    addItem(text);
    // Measured in the present font; a later font change does not measure old entries again.
    const int width = QFontMetrics(font()).horizontalAdvance(text);
    if (width > m_nWidest)
        m_nWidest = width;
    return count() - 1;
}

void CValueListBox::ClearEntries()
{
    clear();
    m_nWidest = 0;
}

void CValueListBox::mouseMoveEvent(QMouseEvent* event)
{
    QListWidget::mouseMoveEvent(event);
    if (count() == 0)
        return;
    // The entry under the pointer, or the nearest one when the pointer is past the last.
    QListWidgetItem* under = itemAt(event->position().toPoint());
    // Above the first entry picks the first, otherwise the last.
    if (!under)
        under = event->position().y() < visualItemRect(item(0)).top() ? item(0) : item(count() - 1);
    setCurrentItem(under);
}
