#include "editor/CAutoWidthComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>

#include <algorithm>

CAutoWidthComboBox::CAutoWidthComboBox(QWidget* parent) : QComboBox(parent) {}

int CAutoWidthComboBox::DropDownWidth(const std::vector<int>& textWidths, int scrollBarWidth, int zeroWidth)
{
    int widest = 0;
    for (int w : textWidths)
        widest = std::max(widest, w + scrollBarWidth);
    return widest + zeroWidth;
}

int CAutoWidthComboBox::ComputeDroppedWidth() const
{
    const QFontMetrics metrics(font());
    std::vector<int> widths;
    widths.reserve(size_t(count()));
    for (int i = 0; i < count(); ++i)
        widths.push_back(metrics.horizontalAdvance(itemText(i)));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return DropDownWidth(widths, scrollBar, metrics.horizontalAdvance(QStringLiteral("0")));
}

void CAutoWidthComboBox::showPopup()
{
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    if (!popup || popup == window())
        return;
    // Mend: the list is widened as a whole, frame, margins and scroll bar included, and then kept
    // on the screen. A minimum width on the list alone cut the entries' ends ("1 Ⅰ—流…") and
    // grew the list past the screen's edge beside a control near it.
    const int chrome = popup->width() - view()->viewport()->width();
    const int wanted = std::max(view()->sizeHintForColumn(0) + chrome, ComputeDroppedWidth());
    QRect geometry = popup->geometry();
    geometry.setWidth(std::max(geometry.width(), wanted));
    if (const QScreen* shown = popup->screen()) {
        const QRect area = shown->availableGeometry();
        geometry.setWidth(std::min(geometry.width(), area.width()));
        if (geometry.right() > area.right())
            geometry.moveRight(area.right());
        if (geometry.left() < area.left())
            geometry.moveLeft(area.left());
    }
    popup->setGeometry(geometry);
}
