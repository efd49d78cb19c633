/*
 * Holds a label's two colours in members and mirrors each change into the widget's palette, from
 * which the label is painted.
 */
#include "editor/CColorLabel.h"

#include <QPalette>

CColorLabel::CColorLabel(QWidget* parent) : QLabel(parent)
{
    m_textColour = palette().color(QPalette::WindowText);
    m_bkColour = palette().color(QPalette::Window);
}

void CColorLabel::SetBkColor(const QColor& colour)
{
    m_bkColour = colour;
    m_bOwnBackground = true;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    // Without auto-fill a child widget lets its parent's background show, and the new Window
    // colour would not appear.
    setAutoFillBackground(true);
    repaint();
}

QColor CColorLabel::GetBkColor() const
{
    return m_bkColour;
}

void CColorLabel::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
    update();
}

QColor CColorLabel::GetTextColor() const
{
    return m_textColour;
}
