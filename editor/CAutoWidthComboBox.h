#pragma once
// A drop-down list whose open list is as wide as its longest entry: the largest entry text width
// plus a vertical scroll bar, plus the width of "0". Entries 120 pixels wide with a 17-pixel
// scroll bar and an 8-pixel "0" drop down 145 pixels wide; with no entries the width is that of "0".

#include <QComboBox>

#include <vector>

class CAutoWidthComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CAutoWidthComboBox(QWidget* parent = nullptr);

    // The rule above, on measured widths.
    static int DropDownWidth(const std::vector<int>& textWidths, int scrollBarWidth, int zeroWidth);
    // The width the list drops down with, in this control's font and style.
    int ComputeDroppedWidth() const;

    void showPopup() override;
};
