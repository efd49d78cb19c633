/*
 * Swaps a painter's pen for one scope and keeps the old one to restore.
 */
#include "editor/CPenSelector.h"

#include <QPainter>

CPenSelector::CPenSelector(Qt::PenStyle style, int width, const QColor& colour, QPainter& painter)
    : m_painter(painter), m_pen(QBrush(colour), width, style), m_oldPen(painter.pen())
{
    m_painter.setPen(m_pen);
}

CPenSelector::~CPenSelector()
{
    m_painter.setPen(m_oldPen);
}
