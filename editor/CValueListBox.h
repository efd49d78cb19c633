#pragma once
// The table window's list of coded values, in the pane beside the information text: it shows
// the entries of the current column (one per line, "3  <TAB>0.0≤D＜10.0"), selects the entry under
// the mouse as the mouse moves over it, keeps its horizontal extent at the widest entry it was
// given, and carries its own font and colours. A double click on an entry stores it in the cell
// (the window connects itemDoubleClicked).

#include <QColor>
#include <QListWidget>

class CValueListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CValueListBox(QWidget* parent = nullptr);

    // The list's font made bold (or normal weight), with a repaint.
    void SetFontBold(bool bold);
    // The list's font at points, normal weight.
    void SetFontSize(int points);
    void SetTextColor(const QColor& colour);
    QColor GetTextColor() const { return m_textColour; }
    // Background colour; repaints at once.
    void SetBkColor(const QColor& colour);
    QColor GetBkColor() const { return m_bkColour; }
    // Colour of the selected entry's background; repaints at once.
    void SetSelBrushColor(const QColor& colour);

    // Adds text as a new entry and returns its index. When the text is wider (in the list's
    // font) than every entry so far, the horizontal extent becomes its width + 3 pixels.
    int FitWidth(const QString& text);
    // Widest entry given to FitWidth, in pixels (0 at first, and after clear()).
    int GetWidestText() const { return m_nWidest; }
    // The horizontal extent: the widest entry + 3 (0 while no entry was fitted).
    int GetHorizontalExtent() const { return m_nWidest > 0 ? m_nWidest + 3 : 0; }
    // Empties the list and forgets the widest entry.
    void ClearEntries();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ApplyColours();

    QColor m_textColour;
    QColor m_bkColour;
    QColor m_selColour;
    int m_nWidest = 0;
};
