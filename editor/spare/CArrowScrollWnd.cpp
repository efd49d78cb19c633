/*
 * Draws a vertical strip of button-like items and scrolls it one row at a time with an arrow at
 * each end when the items do not all fit. Geometry is computed afresh from the item count, the
 * font and the widget's height, and painting, hit testing and tooltips share it, so what is drawn
 * is what reacts. The mouse handlers turn a point into a hit code, keep it as the hot or pressed
 * element and ask for a repaint. A completed click either moves the first visible item or selects
 * an item and emits itemSelected.
 */
#include "editor/spare/CArrowScrollWnd.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionButton>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace
{
// Height of an arrow button.
constexpr int kArrowHeight = 14;
} // namespace

CArrowScrollWnd::CArrowScrollWnd(QWidget* parent) : QWidget(parent), m_font(QStringLiteral("Arial"))
{
    m_font.setWeight(QFont::Normal);
    setFont(m_font);
    // Without tracking, Qt sends move events only while a button is held, and the hot element
    // would not follow the pointer.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void CArrowScrollWnd::Create(const QRect& rect, QWidget* parent)
{
    // setParent to a new parent hides the widget and moves it to the parent's origin, so the
    // geometry and show() must come after it.
    setParent(parent);
    setGeometry(rect);
    show();
}

void CArrowScrollWnd::SetArrowTooltips(const QString& up, const QString& down)
{
    m_strUpTip = up;
    m_strDownTip = down;
}

void CArrowScrollWnd::AddItem(const QString& text, unsigned int commandId, unsigned int secondId)
{
    m_items.push_back({text, commandId, secondId});
    update();
}

QString CArrowScrollWnd::GetItemText(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].text : QString();
}

// An index out of range gives 0, which a caller cannot tell from an item added with command id 0.
unsigned int CArrowScrollWnd::GetItemId(int index) const
{
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)].commandId : 0;
}

int CArrowScrollWnd::ItemHeight() const
{
    return QFontMetrics(m_font).height() + 6;
}

// With rows 20 high and a height of 100, five items fit exactly and there are no arrows; a sixth
// makes 120 and brings them.
bool CArrowScrollWnd::HasArrows() const
{
    return GetItemCount() * ItemHeight() > height();
}

// Whole rows only: at height 100 with arrows, 72 is left, which holds three rows of 20. The lower
// bound 0 covers a widget shorter than its two arrows.
int CArrowScrollWnd::VisibleRows() const
{
    const int room = HasArrows() ? height() - 2 * kArrowHeight : height();
    return std::max(room / ItemHeight(), 0);
}

QRect CArrowScrollWnd::UpArrowRect() const
{
    return HasArrows() ? QRect(0, 0, width(), kArrowHeight) : QRect();
}

QRect CArrowScrollWnd::DownArrowRect() const
{
    return HasArrows() ? QRect(0, height() - kArrowHeight, width(), kArrowHeight) : QRect();
}

// Null for an item scrolled out of view; painting and hit testing rely on that to leave it out.
QRect CArrowScrollWnd::ItemRect(int index) const
{
    const int row = index - m_nFirstVisible;
    if (index < 0 || index >= GetItemCount() || row < 0 || row >= VisibleRows())
        return QRect();
    const int top = (HasArrows() ? kArrowHeight : 0) + row * ItemHeight();
    return QRect(0, top, width(), ItemHeight());
}

int CArrowScrollWnd::HitTest(const QPoint& point) const
{
    // Without arrows both rectangles are null and contain no point, so the test falls through to
    // the items.
    if (UpArrowRect().contains(point))
        return HitUpArrow;
    if (DownArrowRect().contains(point))
        return HitDownArrow;
    for (int i = m_nFirstVisible; i < GetItemCount(); ++i) {
        if (ItemRect(i).contains(point))
            return i;
    }
    return HitNothing;
}

void CArrowScrollWnd::paintEvent(QPaintEvent*)
{
    // Drawn off screen first, then copied, so the strip never flickers while it scrolls.
    QPixmap canvas(size());
    canvas.fill(palette().color(QPalette::Dark));
    QPainter painter(&canvas);
    painter.setFont(m_font);
    auto drawButton = [&](const QRect& rect, bool sunken, bool hot) {
        painter.fillRect(rect, hot ? palette().color(QPalette::Light) : palette().color(QPalette::Button));
        qDrawShadePanel(&painter, rect, palette(), sunken, 1);
    };
    for (int i = m_nFirstVisible; i < GetItemCount(); ++i) {
        const QRect rect = ItemRect(i);
        // Rows run downwards from the first visible one, so after the first null rectangle no
        // later item is visible either.
        if (rect.isNull())
            break;
        const bool sunken = i == m_nSelected || i == m_nPressed;
        drawButton(rect, sunken, i == m_nHot);
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect.translated(sunken ? 1 : 0, sunken ? 1 : 0), Qt::AlignCenter | Qt::TextSingleLine,
                         m_items[size_t(i)].text);
    }
    if (HasArrows()) {
        for (int arrow : {int(HitUpArrow), int(HitDownArrow)}) {
            const QRect rect = arrow == HitUpArrow ? UpArrowRect() : DownArrowRect();
            drawButton(rect, m_nPressed == arrow, m_nHot == arrow);
            const QPoint c = rect.center();
            const int d = arrow == HitUpArrow ? -1 : 1;
            // The sign d flips the triangle: for the up arrow (-1) the base lies 2 below the
            // centre and the tip 2 above.
            const QPolygon glyph({QPoint(c.x() - 4, c.y() - 2 * d), QPoint(c.x() + 4, c.y() - 2 * d),
                                  QPoint(c.x(), c.y() + 2 * d)});
            painter.setBrush(palette().color(QPalette::ButtonText));
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(glyph);
        }
    }
    painter.end();
    QPainter(this).drawPixmap(0, 0, canvas);
}

void CArrowScrollWnd::mouseMoveEvent(QMouseEvent* event)
{
    const int hot = HitTest(event->position().toPoint());
    // Repaints only when the pointer crosses to another element, not at every move.
    if (hot != m_nHot) {
        m_nHot = hot;
        update();
    }
}

void CArrowScrollWnd::mousePressEvent(QMouseEvent* event)
{
    m_nPressed = HitTest(event->position().toPoint());
    update();
}

void CArrowScrollWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_nPressed;
    // Cleared before the early return too, so a press dragged off its element does not stay drawn
    // sunken.
    m_nPressed = HitNothing;
    // Only a release over the element that was pressed acts.
    if (pressed == HitNothing || HitTest(event->position().toPoint()) != pressed) {
        update();
        return;
    }
    if (pressed == HitUpArrow) {
        if (m_nFirstVisible > 0)
            --m_nFirstVisible;
    } else if (pressed == HitDownArrow) {
        // Stops once the last item shows: six items with three visible rows scroll no further than
        // first item 3.
        if (m_nFirstVisible + VisibleRows() < GetItemCount())
            ++m_nFirstVisible;
    } else {
        // Set before the signal, so a directly connected slot already finds the new selection.
        m_nSelected = pressed;
        emit itemSelected(pressed);
    }
    update();
}

bool CArrowScrollWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int hit = HitTest(help->pos());
        if (hit == HitUpArrow || hit == HitDownArrow)
            QToolTip::showText(help->globalPos(), hit == HitUpArrow ? m_strUpTip : m_strDownTip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}
