/*
 * Paints a label by hand from stored colours, the inherited font and frame, and a rotation, and
 * turns left clicks into opening its text or a signal. Setters change the state and paintEvent
 * reads it. One timer and one flash state serve both kinds of flashing: each timeout flips the
 * state and repaints, and paintEvent then leaves out either the text or the background.
 */
#include "editor/spare/CStyledLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

CStyledLabel::CStyledLabel(QWidget* parent) : QLabel(parent)
{
    m_textColour = palette().color(QPalette::WindowText);
    m_bkColour = palette().color(QPalette::Button);
    m_timer = new QTimer(this);
    m_timer->setInterval(kFlashPeriodMs);
    // The state flips once per period, so a full cycle of shown and hidden takes two timeouts,
    // 1000 ms.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_bFlashState = !m_bFlashState;
        update();
    });
}

CStyledLabel& CStyledLabel::SetBkColor(const QColor& colour)
{
    m_bkColour = colour;
    // From here on changeEvent no longer replaces the colour when the palette changes.
    m_bOwnBackground = true;
    update();
    return *this;
}

CStyledLabel& CStyledLabel::SetTextColor(const QColor& colour)
{
    m_textColour = colour;
    update();
    return *this;
}

CStyledLabel& CStyledLabel::SetText(const QString& text)
{
    setText(text);
    return *this;
}

// Like the other font setters, this changes one attribute on a copy of the current font and sets
// it back, so chained calls add up instead of resetting each other.
CStyledLabel& CStyledLabel::SetFontBold(bool bold)
{
    QFont f = font();
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    setFont(f);
    return *this;
}

CStyledLabel& CStyledLabel::SetFontName(const QString& face)
{
    QFont f = font();
    f.setFamily(face);
    setFont(f);
    return *this;
}

CStyledLabel& CStyledLabel::SetFontUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
    return *this;
}

CStyledLabel& CStyledLabel::SetFontItalic(bool italic)
{
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
    return *this;
}

CStyledLabel& CStyledLabel::SetFontSize(int points)
{
    QFont f = font();
    f.setPointSize(points);
    setFont(f);
    return *this;
}

// Shares the single frame style with SetBorder: the later call wins, and passing false to either
// removes the other's frame as well.
CStyledLabel& CStyledLabel::SetSunken(bool sunken)
{
    setFrameStyle(sunken ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    return *this;
}

CStyledLabel& CStyledLabel::SetBorder(bool border)
{
    setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    return *this;
}

CStyledLabel& CStyledLabel::SetTransparent(bool transparent)
{
    m_bTransparent = transparent;
    update();
    return *this;
}

void CStyledLabel::StartFlash(Flash flash, bool on)
{
    m_timer->stop();
    // Each start begins with the element visible, and a stop in the hidden half brings it back at
    // the repaint below.
    m_bFlashState = false;
    // Switching off either flash ends whichever one is running, since there is only one m_flash.
    m_flash = on ? flash : Flash::None;
    if (on)
        m_timer->start();
    update();
}

CStyledLabel& CStyledLabel::FlashText(bool flash)
{
    StartFlash(Flash::Text, flash);
    return *this;
}

CStyledLabel& CStyledLabel::FlashBackground(bool flash)
{
    StartFlash(Flash::Background, flash);
    return *this;
}

bool CStyledLabel::IsFlashing() const
{
    return m_timer->isActive();
}

CStyledLabel& CStyledLabel::SetLink(bool link, bool notify)
{
    m_bLink = link;
    m_bNotify = notify;
    if (m_bLink && m_linkCursor)
        setCursor(*m_linkCursor);
    else
        unsetCursor();
    return *this;
}

CStyledLabel& CStyledLabel::SetLinkCursor(std::optional<QCursor> cursor)
{
    m_linkCursor = std::move(cursor);
    // Running SetLink again with the stored flags applies the new cursor at once if link mode is
    // on.
    return SetLink(m_bLink, m_bNotify);
}

CStyledLabel& CStyledLabel::SetRotationAngle(int degrees)
{
    m_nRotation = degrees;
    update();
    return *this;
}

bool CStyledLabel::OpenLink(const QString& target)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void CStyledLabel::mousePressEvent(QMouseEvent* event)
{
    if (m_bLink && event->button() == Qt::LeftButton) {
        if (m_bNotify)
            emit linkClicked();
        else
            OpenLink(text());
        // A click handled as a link does not reach QLabel's own handling.
        return;
    }
    QLabel::mousePressEvent(event);
}

void CStyledLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // The default background follows the system's colours.
    if (event->type() == QEvent::PaletteChange && !m_bOwnBackground)
        m_bkColour = palette().color(QPalette::Button);
}

void CStyledLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool hideBackground = m_flash == Flash::Background && m_bFlashState;
    if (!m_bTransparent && !hideBackground)
        painter.fillRect(rect(), m_bkColour);
    drawFrame(&painter);
    if (!(m_flash == Flash::Text && m_bFlashState)) {
        painter.setPen(m_textColour);
        painter.setFont(font());
        const QRect area = contentsRect();
        // Moving the origin to the centre and back makes the text turn about the middle of the
        // contents area, not the widget's corner.
        painter.translate(area.center());
        // QPainter turns clockwise for positive angles, so the sign is reversed to make 90 read
        // upwards.
        painter.rotate(-m_nRotation);
        painter.translate(-area.center());
        // "\r\n" lines are drawn as separate lines.
        painter.drawText(area, int(alignment()), QString(text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}
