#pragma once
// A static label with its own colours and font, an optional sunken edge or border, a transparent
// background, flashing text or background, a rotation of its text, and a link mode: a click
// opens the label's text (a URL or a file) or, in notify mode, tells the owner (linkClicked).
// No window of the program creates one; it is kept as a self-contained control.

#include <QColor>
#include <QCursor>
#include <QLabel>

#include <optional>

class QTimer;

class CStyledLabel : public QLabel
{
    Q_OBJECT

public:
    // Period of the flashing, in milliseconds.
    static constexpr int kFlashPeriodMs = 500;

    explicit CStyledLabel(QWidget* parent = nullptr);

    // Every setter stores its value and repaints; it returns the label for chaining.
    CStyledLabel& SetBkColor(const QColor& colour);
    CStyledLabel& SetTextColor(const QColor& colour);
    CStyledLabel& SetText(const QString& text);
    CStyledLabel& SetFontBold(bool bold);
    CStyledLabel& SetFontName(const QString& face);
    CStyledLabel& SetFontUnderline(bool underline);
    CStyledLabel& SetFontItalic(bool italic);
    CStyledLabel& SetFontSize(int points);
    CStyledLabel& SetSunken(bool sunken);
    CStyledLabel& SetBorder(bool border);
    CStyledLabel& SetTransparent(bool transparent);
    // Starts (or stops) flashing; starting either flash stops the other.
    CStyledLabel& FlashText(bool flash);
    CStyledLabel& FlashBackground(bool flash);
    // Link mode on or off; with notify set a click only emits linkClicked.
    CStyledLabel& SetLink(bool link, bool notify);
    CStyledLabel& SetLinkCursor(std::optional<QCursor> cursor);
    // Text rotated by degrees (counter-clockwise).
    CStyledLabel& SetRotationAngle(int degrees);

    QColor GetBkColor() const { return m_bkColour; }
    QColor GetTextColor() const { return m_textColour; }
    bool IsLink() const { return m_bLink; }
    int GetRotationAngle() const { return m_nRotation; }
    // The flashing element is in its hidden half of the period.
    bool IsFlashHidden() const { return m_bFlashState; }
    bool IsFlashing() const;

signals:
    // A click on a label in link mode with notify set.
    void linkClicked();

protected:
    // Opens the label's text in link mode without notify; true when it was opened.
    virtual bool OpenLink(const QString& target);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Flash { None, Text, Background };
    void StartFlash(Flash flash, bool on);

    QColor m_textColour;
    QColor m_bkColour;
    bool m_bOwnBackground = false;
    bool m_bTransparent = false;
    bool m_bLink = false;
    bool m_bNotify = false;
    std::optional<QCursor> m_linkCursor;
    int m_nRotation = 0;
    Flash m_flash = Flash::None;
    bool m_bFlashState = false;
    QTimer* m_timer = nullptr;
};
