/*
 * Paints a push button without the base class's painting, giving it an image, a caption, colours
 * by state and an optional flat look that reacts to the pointer. Setters change members and
 * request a repaint; paintEvent works out the look from them, with IsPressedLook and the hover
 * flag choosing colours, borders and image. enterEvent raises the hover flag, and CancelHover
 * withdraws it when the pointer or focus leaves or the button or its window goes inactive. A click
 * ends in OnClicked, which handles check mode, then a menu, then a URL, and stops at the first
 * that applies.
 */
#include "editor/CImageButton.h"

#include <QApplication>
#include <QBitmap>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QUrl>

#include <algorithm>

namespace
{
constexpr int kMargin = 3;
constexpr int kMaxUrl = 260;

// The bottom and right edges are drawn last, so the two corners shared by both colours take
// bottomRight.
void draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent)
{
    Init();
}

CImageButton::CImageButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    Init();
}

CImageButton::~CImageButton()
{
    FreeResources();
    // The button owns the menu handed to SetMenu.
    delete m_menu;
}

void CImageButton::Init()
{
    SetDefaultColors(false);
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &CImageButton::OnClicked);
}

void CImageButton::FreeResources()
{
    m_imageIn = QPixmap();
    m_imageOut = QPixmap();
}

void CImageButton::Redraw(bool redraw)
{
    if (redraw)
        update();
}

// Id 160 is looked up as ":/icons/160.png". A missing icon gives a null pixmap, which SetIcon
// answers with BTNST_INVALIDRESOURCE when it is the main image.
QPixmap CImageButton::LoadResourceIcon(int id)
{
    const QString path = QStringLiteral(":/icons/%1.png").arg(id);
    if (!QFile::exists(path))
        return QPixmap();
    return QPixmap(path);
}

int CImageButton::SetIcon(int idIn, int idOut)
{
    const QPixmap in = LoadResourceIcon(idIn);
    // The grey copy is made by the overload taking a pixmap and an id. Otherwise idOut 0 means no
    // second image, and an id that cannot be loaded ends the same way, still with BTNST_OK.
    if (idOut == BTNST_AUTO_GRAY)
        return SetIcon(in, BTNST_AUTO_GRAY);
    return SetIcon(in, idOut == 0 ? QPixmap() : LoadResourceIcon(idOut));
}

int CImageButton::SetIcon(const QPixmap& in, const QPixmap& out)
{
    // The old images go first, so a null main image leaves the button with no picture instead of a
    // stale one.
    FreeResources();
    if (in.isNull()) {
        update();
        return BTNST_INVALIDRESOURCE;
    }
    m_imageIn = in;
    m_imageOut = out;
    update();
    return BTNST_OK;
}

int CImageButton::SetIcon(const QPixmap& in, int idOut)
{
    if (idOut == BTNST_AUTO_GRAY)
        return SetIcon(in, in.isNull() ? QPixmap() : QPixmap::fromImage(MakeGrayImage(in.toImage())));
    return SetIcon(in, idOut == 0 ? QPixmap() : LoadResourceIcon(idOut));
}

int CImageButton::SetBitmaps(const QImage& in, const QColor& transparentIn, const QImage& out, const QColor& transparentOut)
{
    FreeResources();
    if (in.isNull()) {
        update();
        return BTNST_INVALIDRESOURCE;
    }
    // Pixels of the given colour become see-through; an invalid colour leaves the image unmasked.
    auto masked = [](const QImage& image, const QColor& transparent) {
        QPixmap pixmap = QPixmap::fromImage(image);
        if (transparent.isValid())
            pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent.rgb(), Qt::MaskOutColor)));
        return pixmap;
    };
    m_imageIn = masked(in, transparentIn);
    // With no second image m_imageOut stays null from FreeResources, and CurrentImage then uses
    // the main one in every state.
    if (!out.isNull())
        m_imageOut = masked(out, transparentOut);
    update();
    return BTNST_OK;
}

int CImageButton::SetFlat(bool flat, bool redraw)
{
    m_bIsFlat = flat;
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::DrawBorder(bool enable, bool redraw)
{
    m_bDrawBorder = enable;
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::DrawFlatFocus(bool enable, bool redraw)
{
    m_bDrawFlatFocus = enable;
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::SetAlwaysTrack(bool track)
{
    m_bAlwaysTrack = track;
    return BTNST_OK;
}

int CImageButton::DrawTransparent(bool redraw)
{
    // This call can only switch the mode on. paintEvent then skips the background fill, and what
    // lies behind the button shows through.
    m_bDrawTransparent = true;
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::SetAlign(int align, bool redraw)
{
    // The range test relies on the alignment constants being consecutive, with these two as the
    // ends.
    if (align < ST_ALIGN_HORIZ || align > ST_ALIGN_HORIZ_RIGHT)
        return BTNST_INVALIDALIGN;
    m_nAlign = align;
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::SetCheck(bool checked, bool redraw)
{
    // On a button that is not checkable the call does nothing and still reports BTNST_OK.
    if (isCheckable()) {
        setChecked(checked);
        Redraw(redraw);
    }
    return BTNST_OK;
}

bool CImageButton::GetCheck() const
{
    return isCheckable() && isChecked();
}

// Overwrites all the colour slots, including those set through SetColor, with the palette's
// colours as they are at this moment. Init calls it without a redraw.
int CImageButton::SetDefaultColors(bool redraw)
{
    const QPalette pal = QApplication::palette(this);
    const QColor face = pal.color(QPalette::Button);
    const QColor text = pal.color(QPalette::ButtonText);
    m_crColors = {face, text, face, text, face, text};
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::SetColor(int slot, const QColor& colour, bool redraw)
{
    // Negative slots must be refused before the cast to size_t, which would turn them into huge
    // indexes.
    if (slot < 0 || slot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    m_crColors[size_t(slot)] = colour;
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::GetColor(int slot, QColor& colour) const
{
    if (slot < 0 || slot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    colour = m_crColors[size_t(slot)];
    return BTNST_OK;
}

// Moves all three channels by the same amount, shortened so that none leaves 0 to 255; the
// differences between channels therefore survive. For (200, 100, 50), an offset of 80 is cut to 55
// and gives (255, 155, 105), while -80 is cut to -50 and gives (150, 50, 0). An offset beyond 255
// either way gives no colour, which OffsetColor reports as BTNST_BADPARAM. The result is opaque
// whatever the input's alpha.
std::optional<QColor> CImageButton::OffsetColour(const QColor& colour, int offset)
{
    if (offset < -255 || offset > 255)
        return std::nullopt;
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    if (offset > 0)
        offset = std::min({offset, 255 - r, 255 - g, 255 - b});
    else if (offset < 0)
        offset = std::max({offset, -r, -g, -b});
    return QColor(r + offset, g + offset, b + offset);
}

int CImageButton::OffsetColor(int slot, int offset, bool redraw)
{
    if (slot < 0 || slot >= BTNST_MAX_COLORS)
        return BTNST_INVALIDINDEX;
    const std::optional<QColor> moved = OffsetColour(m_crColors[size_t(slot)], offset);
    if (!moved)
        return BTNST_BADPARAM;
    m_crColors[size_t(slot)] = *moved;
    Redraw(redraw);
    return BTNST_OK;
}

// Without a cursor the button goes back to the one it inherits from its parent.
int CImageButton::SetBtnCursor(std::optional<QCursor> cursor, bool redraw)
{
    m_cursor = std::move(cursor);
    if (m_cursor)
        setCursor(*m_cursor);
    else
        unsetCursor();
    Redraw(redraw);
    return BTNST_OK;
}

int CImageButton::SetTooltipText(const QString& text, bool activate)
{
    // A null string is ignored and leaves the former tooltip in place; an empty but non-null one
    // replaces it.
    if (text.isNull())
        return BTNST_OK;
    m_bTooltipCreated = true;
    m_strTooltip = text;
    setToolTip(text);
    ActivateTooltip(activate);
    return BTNST_OK;
}

int CImageButton::ActivateTooltip(bool activate)
{
    // Has no effect until SetTooltipText has supplied a text. The flag is tested in event() when a
    // tooltip is due.
    if (m_bTooltipCreated)
        m_bTooltipActive = activate;
    return BTNST_OK;
}

int CImageButton::SetURL(const QString& url)
{
    // Longer text is cut to the first kMaxUrl characters, without an error code.
    m_strURL = url.left(kMaxUrl);
    return BTNST_OK;
}

int CImageButton::SetMenu(QMenu* menu, bool redraw)
{
    // Setting the same menu again must not delete it. A different menu, or null, destroys the old
    // one.
    if (m_menu != menu)
        delete m_menu;
    m_menu = menu;
    Redraw(redraw);
    return BTNST_OK;
}

QImage CImageButton::MakeGrayImage(const QImage& image)
{
    // The conversion makes each scan line an array of QRgb, which the cast below depends on.
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb p = line[x];
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r == 0 && g == 0 && b == 0)
                continue;
            // A weighted sum of the channels: pure red (255, 0, 0) gives 76.245, cut to 76. Alpha
            // is carried over, so transparent areas stay transparent. Black is skipped above
            // because it would come out unchanged.
            const int v = int(0.299 * r + 0.587 * g + 0.114 * b);
            line[x] = qRgba(v, v, v, qAlpha(p));
        }
    }
    return grey;
}

bool CImageButton::IsPressedLook() const
{
    // The mouse button is already up when the menu opens, so isDown() no longer holds; the menu
    // flag keeps the button looking pressed.
    return isDown() || GetCheck() || (m_menu && m_bMenuDisplayed);
}

QPixmap CImageButton::CurrentImage() const
{
    const bool pressed = IsPressedLook();
    // The second image is for the resting state only. Hover is tracked for flat buttons alone, so
    // a raised button keeps this image until it is pressed or checked.
    const bool useOut = !m_imageOut.isNull() && !pressed && !m_bMouseOnButton && !GetCheck();
    return useOut ? m_imageOut : m_imageIn;
}

void CImageButton::OnDrawBackground(QPainter& painter, const QRect& rect)
{
    QColor colour;
    // Hover and the pressed look take precedence over focus.
    if (m_bMouseOnButton || IsPressedLook())
        colour = m_crColors[BTNST_COLOR_BK_IN];
    else if (hasFocus())
        colour = m_crColors[BTNST_COLOR_BK_FOCUS];
    else
        colour = m_crColors[BTNST_COLOR_BK_OUT];
    painter.fillRect(rect, colour);
}

void CImageButton::OnDrawBorder(QPainter& painter, const QRect& rect)
{
    const QPalette& pal = palette();
    if (IsPressedLook())
        draw3dRect(painter, rect.adjusted(0, 0, -1, -1), pal.color(QPalette::Dark), pal.color(QPalette::Light));
    else
        draw3dRect(painter, rect.adjusted(0, 0, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect rect = this->rect();
    const QPalette& pal = palette();
    const bool pressed = IsPressedLook();
    const bool focused = hasFocus();
    const bool disabled = !isEnabled();

    // The black frame marks focus or the default button. Shrinking rect by one pixel on each side
    // keeps the later background, borders and image inside it: 80 by 24 becomes 78 by 22.
    if (!m_bIsFlat && (focused || isDefault())) {
        painter.setPen(Qt::black);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        rect.adjust(1, 1, -1, -1);
    }

    if (!m_bDrawTransparent)
        OnDrawBackground(painter, rect);

    if (pressed) {
        // A flat button shows a border only when pressed or under the pointer, and only if
        // DrawBorder allows it.
        if (m_bIsFlat) {
            if (m_bDrawBorder)
                OnDrawBorder(painter, rect);
        } else {
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    } else if (m_bIsFlat) {
        if (m_bMouseOnButton && m_bDrawBorder)
            OnDrawBorder(painter, rect);
    } else {
        draw3dRect(painter, rect.adjusted(0, 0, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Shadow));
        draw3dRect(painter, rect.adjusted(1, 1, -2, -2), pal.color(QPalette::Midlight), pal.color(QPalette::Dark));
    }

    const QString caption = text();
    // A checkable button is left unshifted, as its pressed look can last and is not just a moment
    // of a click.
    const bool shift = pressed && !isCheckable();
    QRect captionRect = rect;
    const QPixmap image = CurrentImage();
    if (!image.isNull()) {
        // The logical size is used so that a high-resolution pixmap is placed by the space it
        // takes on screen, not by its raw pixels.
        const QSize size = image.deviceIndependentSize().toSize();
        QPoint at;
        // Without a caption the image is centred; with one it goes to its edge and the caption
        // gets the space left over. In the default case, with rect starting at 0 and 80 wide, a
        // 16-pixel image goes to x = 32 alone, or to x = 3 with the caption area starting at 19.
        switch (m_nAlign) {
        case ST_ALIGN_VERT:
            at.setX(rect.left() + (rect.width() - size.width()) / 2);
            at.setY(caption.isEmpty() ? rect.top() + (rect.height() - size.height()) / 2 : rect.top() + kMargin);
            captionRect.setTop(at.y() + size.height());
            break;
        case ST_ALIGN_HORIZ_RIGHT:
            at.setX(caption.isEmpty() ? rect.left() + (rect.width() - size.width()) / 2 : rect.right() - kMargin - size.width());
            at.setY(rect.top() + (rect.height() - size.height()) / 2);
            captionRect.setRight(at.x());
            break;
        default:
            at.setX(caption.isEmpty() ? rect.left() + (rect.width() - size.width()) / 2 : rect.left() + kMargin);
            at.setY(rect.top() + (rect.height() - size.height()) / 2);
            captionRect.setLeft(at.x() + size.width());
            break;
        }
        if (shift)
            at += QPoint(1, 1);
        if (disabled && m_bDrawDisabledBitmap) {
            // The style reads the palette from the option: without one it crashes.
            QStyleOption option;
            option.initFrom(this);
            painter.drawPixmap(at, style()->generatedIconPixmap(QIcon::Disabled, image, &option));
        }
        else
            painter.drawPixmap(at, image);
    }

    if (!caption.isEmpty()) {
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        if (shift)
            captionRect.translate(1, 1);
        painter.setFont(font());
        if (disabled) {
            // The light copy, one pixel down and right, must be drawn first; the dark text over it
            // then looks engraved.
            painter.setPen(pal.color(QPalette::Light));
            painter.drawText(captionRect.translated(1, 1), flags, caption);
            painter.setPen(pal.color(QPalette::Dark));
            painter.drawText(captionRect, flags, caption);
        } else {
            const bool active = m_bMouseOnButton || pressed;
            painter.setPen(m_crColors[active ? BTNST_COLOR_FG_IN : BTNST_COLOR_FG_OUT]);
            painter.drawText(captionRect, flags, caption);
        }
    }

    if (focused && (!m_bIsFlat || m_bDrawFlatFocus)) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Measured from the whole widget, not from rect, so the focus mark does not move when the
        // black frame shrinks rect.
        option.rect = this->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void CImageButton::CancelHover()
{
    // Repaints only if the flag really changes, so the many callers can invoke it freely.
    if (m_bMouseOnButton) {
        m_bMouseOnButton = false;
        update();
    }
}

void CImageButton::enterEvent(QEnterEvent* event)
{
    QPushButton::enterEvent(event);
    // activeWindow() is null while no window of the application is active; hover then needs
    // m_bAlwaysTrack.
    if (m_bIsFlat && isEnabled() && (m_bAlwaysTrack || QApplication::activeWindow())) {
        if (!m_bMouseOnButton) {
            m_bMouseOnButton = true;
            update();
        }
    } else {
        CancelHover();
    }
}

void CImageButton::leaveEvent(QEvent* event)
{
    QPushButton::leaveEvent(event);
    CancelHover();
}

void CImageButton::focusOutEvent(QFocusEvent* event)
{
    QPushButton::focusOutEvent(event);
    // Hover ends here even if the pointer is still over the button, and returns with the next
    // enter event.
    CancelHover();
}

void CImageButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        CancelHover();
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        CancelHover();
    else if (event->type() == QEvent::PaletteChange)
        update();
}

bool CImageButton::event(QEvent* event)
{
    // Returning true marks the event as handled, so the base class never shows the text.
    if (event->type() == QEvent::ToolTip && !m_bTooltipActive)
        return true;
    return QPushButton::event(event);
}

void CImageButton::OnClicked()
{
    setFocus(Qt::MouseFocusReason);
    // Check-box mode: the check state was already toggled by the button itself.
    if (isCheckable()) {
        update();
        return;
    }
    if (m_menu) {
        m_bMenuDisplayed = true;
        // repaint() draws the pressed look at once, before the menu starts its own event loop.
        repaint();
        QAction* chosen = ExecMenu(m_menu, mapToGlobal(rect().bottomLeft()));
        // Cleared before menuCommand goes out, so a slot that runs long or opens a dialog does not
        // find the button still pressed. Dismissing the menu yields null and no signal.
        m_bMenuDisplayed = false;
        update();
        if (chosen)
            emit menuCommand(chosen);
        return;
    }
    if (!m_strURL.isEmpty())
        OpenURL(m_strURL);
}

bool CImageButton::OpenURL(const QString& url)
{
    // fromUserInput accepts text as a user would type it and supplies a missing scheme.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

QAction* CImageButton::ExecMenu(QMenu* menu, const QPoint& at)
{
    return menu->exec(at);
}
