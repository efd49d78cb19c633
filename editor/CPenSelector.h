#pragma once
// A pen selected into a painter for one scope: the constructor makes the pen and selects it, the
// destructor selects the previous pen back, also when the drawing code returns early. Used for
// the divider line of the name-value list (solid, 1 pixel, RGB(80, 80, 80)).

#include <QColor>
#include <QPen>

class QPainter;

class CPenSelector
{
public:
    CPenSelector(Qt::PenStyle style, int width, const QColor& colour, QPainter& painter);
    ~CPenSelector();
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

    // The pen this selector made.
    const QPen& GetPen() const { return m_pen; }

private:
    QPainter& m_painter;
    QPen m_pen;
    QPen m_oldPen;
};
