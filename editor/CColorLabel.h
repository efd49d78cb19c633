#pragma once
// The coloured static text of the table window's information pane. Text colour defaults to the
// palette's window-text colour; the background stays the parent's until SetBkColor gives it one.

#include <QColor>
#include <QLabel>

class CColorLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CColorLabel(QWidget* parent = nullptr);

    // Stores the background colour, fills the label with it from now on and repaints at once.
    void SetBkColor(const QColor& colour);
    // The background colour; the palette's window colour while none was set.
    QColor GetBkColor() const;
    // Text colour; repaints.
    void SetTextColor(const QColor& colour);
    QColor GetTextColor() const;
    // True once SetBkColor ran (the label then paints its own background).
    bool HasOwnBackground() const { return m_bOwnBackground; }

private:
    QColor m_textColour;
    QColor m_bkColour;
    bool m_bOwnBackground = false;
};
