#include "editor/CAutoWidthComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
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
    view()->setMinimumWidth(ComputeDroppedWidth());
    QComboBox::showPopup();
}
