#pragma once
// A strip of selectable text buttons, one below the other, that scrolls by an up and a down
// arrow button when the items do not fit. Clicking an item selects it (it is then drawn
// pressed); the arrows move the first visible item by one. No window of the program creates
// one; it is kept as a self-contained control.

#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

class CArrowScrollWnd : public QWidget
{
    Q_OBJECT

public:
    // Hit-test results besides an item index.
    enum { HitNothing = -1, HitUpArrow = -2, HitDownArrow = -3 };

    explicit CArrowScrollWnd(QWidget* parent = nullptr);

    // Places the strip in its parent (the font is made at construction: Arial, normal weight).
    void Create(const QRect& rect, QWidget* parent);
    // Tooltips of the two arrows ("Scroll Up" and "Scroll Down" unless set).
    void SetArrowTooltips(const QString& up, const QString& down);
    // Adds an item with a command identifier and a second identifier.
    void AddItem(const QString& text, unsigned int commandId, unsigned int secondId = 0);

    int GetItemCount() const { return int(m_items.size()); }
    // Text of an item; empty outside the range.
    QString GetItemText(int index) const;
    // Command identifier of an item; 0 outside the range.
    unsigned int GetItemId(int index) const;
    // The selected item, -1 when none.
    int GetSelectedIndex() const { return m_nSelected; }
    int GetFirstVisible() const { return m_nFirstVisible; }
    // Whether the arrows are shown (the items do not all fit).
    bool HasArrows() const;
    // The item, arrow or nothing at a point of the strip.
    int HitTest(const QPoint& point) const;
    QRect ItemRect(int index) const;
    QRect UpArrowRect() const;
    QRect DownArrowRect() const;
    // Height of one item (the font's text height plus the button's edges).
    int ItemHeight() const;

signals:
    void itemSelected(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Item
    {
        QString text;
        unsigned int commandId = 0;
        unsigned int secondId = 0;
    };
    // Rows of items that fit between the arrows (all rows when no arrows are needed).
    int VisibleRows() const;

    std::vector<Item> m_items;
    QString m_strUpTip = QStringLiteral("Scroll Up");
    QString m_strDownTip = QStringLiteral("Scroll Down");
    int m_nFirstVisible = 0;
    int m_nSelected = -1;
    int m_nPressed = HitNothing;
    int m_nHot = HitNothing;
    QFont m_font;
};
