#pragma once
// The push button of the table editor's form and of the program's small dialogs: an icon (or a
// bitmap with a transparent colour) left of, above or right of the caption, a flat look that
// shows its border while the mouse is over it, six state colours, a tooltip, an optional cursor,
// and three optional click behaviours: a check-box toggle, a drop-down menu, or opening a URL
// (the menu wins over the URL).
//
// Setters return 0 on success or a small error code (listed with each); a redraw argument, when
// true, repaints the button.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <optional>

class QMenu;

class CImageButton : public QPushButton
{
    Q_OBJECT

public:
    enum Align { ST_ALIGN_HORIZ = 0, ST_ALIGN_VERT = 1, ST_ALIGN_HORIZ_RIGHT = 2 };
    enum ColorSlot {
        BTNST_COLOR_BK_IN = 0,
        BTNST_COLOR_FG_IN = 1,
        BTNST_COLOR_BK_OUT = 2,
        BTNST_COLOR_FG_OUT = 3,
        BTNST_COLOR_BK_FOCUS = 4,
        BTNST_COLOR_FG_FOCUS = 5,
        BTNST_MAX_COLORS = 6,
    };
    enum Result {
        BTNST_OK = 0,
        BTNST_INVALIDRESOURCE = 1,
        BTNST_FAILEDMASK = 2,
        BTNST_INVALIDINDEX = 3,
        BTNST_INVALIDALIGN = 4,
        BTNST_BADPARAM = 5,
    };
    // The "out" image id that asks for a grey copy of the "in" image.
    static constexpr int BTNST_AUTO_GRAY = -2;

    explicit CImageButton(QWidget* parent = nullptr);
    CImageButton(const QString& text, QWidget* parent = nullptr);
    ~CImageButton() override;

    // Icons from the program's image resources (":/icons/<id>.png"); an "out" id of 0 means none,
    // BTNST_AUTO_GRAY a grey copy of the "in" icon. 1 when the "in" icon cannot be read.
    int SetIcon(int idIn, int idOut = 0);
    // The "in" icon (hovered, pressed or checked) and the "out" icon (normal; null means the "in"
    // icon is used throughout). 1 when the "in" icon is null (all images dropped).
    int SetIcon(const QPixmap& in, const QPixmap& out = QPixmap());
    int SetIcon(const QPixmap& in, int idOut);
    // Bitmaps whose pixels of the transparent colour are left out. 1 when a bitmap is null.
    int SetBitmaps(const QImage& in, const QColor& transparentIn, const QImage& out = QImage(),
                   const QColor& transparentOut = QColor());

    int SetFlat(bool flat, bool redraw = true);
    int DrawBorder(bool enable, bool redraw = true);
    int DrawFlatFocus(bool enable, bool redraw = true);
    int SetAlwaysTrack(bool track);
    // Paints the parent's background under the button from now on (there is no way back).
    int DrawTransparent(bool redraw = true);
    // 0..2 (Align); 4 for anything else.
    int SetAlign(int align, bool redraw = true);
    int GetAlign() const { return m_nAlign; }
    // Check-box mode is switched on with setCheckable(true). Outside it SetCheck does nothing.
    int SetCheck(bool checked, bool redraw = true);
    bool GetCheck() const;
    // Slots 0, 2, 4 the palette's button colour, slots 1, 3, 5 its button-text colour.
    int SetDefaultColors(bool redraw = true);
    // 3 for a slot of 6 or more.
    int SetColor(int slot, const QColor& colour, bool redraw = true);
    int GetColor(int slot, QColor& colour) const;
    // Adds offset to the red, green and blue parts of a slot's colour, first cut so that no part
    // leaves 0..255: (236, 233, 216) + 30 gives (255, 252, 235). 3 for a bad slot, 5 for an offset
    // outside -255..255.
    int OffsetColor(int slot, int offset, bool redraw = true);
    // The cursor shown over the button; nullopt for none.
    int SetBtnCursor(std::optional<QCursor> cursor, bool redraw = true);
    // Creates the tooltip on first use (inactive until activated); a null text does nothing.
    int SetTooltipText(const QString& text, bool activate = true);
    int ActivateTooltip(bool activate = true);
    bool IsTooltipActive() const { return m_bTooltipActive; }
    // At most 260 characters; an empty text clears it.
    int SetURL(const QString& url);
    QString GetURL() const { return m_strURL; }
    // The menu dropped down by a click (taken over; null removes it).
    int SetMenu(QMenu* menu, bool redraw = true);
    // The button is the dialog's default button.
    bool GetDefault() const { return isDefault(); }

    bool IsFlat() const { return m_bIsFlat; }
    bool IsHovered() const { return m_bMouseOnButton; }
    bool IsTransparent() const { return m_bDrawTransparent; }
    // The image drawn in the button's present state (null when there is none).
    QPixmap CurrentImage() const;

    // The grey copy of an image: each pixel that is not black becomes the grey
    // 0.299 red + 0.587 green + 0.114 blue (truncated); black stays black; alpha is kept.
    static QImage MakeGrayImage(const QImage& image);
    // colour moved by offset as OffsetColor does, or nullopt for an offset outside -255..255.
    static std::optional<QColor> OffsetColour(const QColor& colour, int offset);

signals:
    // A command of the drop-down menu was chosen.
    void menuCommand(QAction* action);

protected:
    // Fills the background: slot 0 when hovered or pressed, else slot 4 when focused, else slot 2.
    virtual void OnDrawBackground(QPainter& painter, const QRect& rect);
    // The 3-D frame of a flat button: sunken when pressed, raised otherwise.
    virtual void OnDrawBorder(QPainter& painter, const QRect& rect);
    // Opens the URL of a click; true when it was opened.
    virtual bool OpenURL(const QString& url);
    // Drops the menu down at a global position and returns the chosen command (null for none).
    virtual QAction* ExecMenu(QMenu* menu, const QPoint& at);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private slots:
    void OnClicked();

private:
    void Init();
    void FreeResources();
    void CancelHover();
    void Redraw(bool redraw);
    bool IsPressedLook() const;
    static QPixmap LoadResourceIcon(int id);

    bool m_bIsFlat = true;
    bool m_bMouseOnButton = false;
    bool m_bDrawTransparent = false;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;
    bool m_bAlwaysTrack = true;
    bool m_bDrawDisabledBitmap = true;
    bool m_bMenuDisplayed = false;
    int m_nAlign = ST_ALIGN_HORIZ;
    std::array<QColor, BTNST_MAX_COLORS> m_crColors;
    // "in" image (hovered, pressed, checked) and "out" image (normal).
    QPixmap m_imageIn;
    QPixmap m_imageOut;
    std::optional<QCursor> m_cursor;
    QMenu* m_menu = nullptr;
    QString m_strURL;
    bool m_bTooltipCreated = false;
    bool m_bTooltipActive = false;
    QString m_strTooltip;
};
