#pragma once
// A drop-down list whose open list is as wide as its longest entry: at least the largest entry
// text width plus a vertical scroll bar, plus the width of "0" (entries 120 pixels wide with a
// 17-pixel scroll bar and an 8-pixel "0" drop down at least 145 pixels wide), and wide enough that
// every entry shows whole in the list's own frame and margins. The open list stays on the screen:
// moved left from its edge, and no wider than the screen.

#include <QComboBox>

#include <vector>

class CAutoWidthComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CAutoWidthComboBox(QWidget* parent = nullptr);

    // The rule above, on measured widths.
    static int DropDownWidth(const std::vector<int>& textWidths, int scrollBarWidth, int zeroWidth);
    // The rule above on this control's font and style: the least width the list drops down with.
    int ComputeDroppedWidth() const;

    void showPopup() override;
};
