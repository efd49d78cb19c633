// The program's small controls on the offscreen platform: the image button, the colour label,
// and the auto-width combo box.

#include "editor/CAutoWidthComboBox.h"
#include "editor/CColorLabel.h"
#include "editor/CImageButton.h"
#include "editor/QtMessageService.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QScreen>
#include <QPainter>
#include <QtTest>

namespace
{
// Records instead of opening a browser or dropping a menu down.
class ProbeButton : public CImageButton
{
public:
    using CImageButton::CImageButton;
    // Gathers the URLs in call order, so comparing the whole list shows both what was opened and
    // that nothing else was.
    QStringList openedUrls;
    int menusShown = 0;
    // Stands for the entry the user picks. Set it before click(), because ExecMenu hands it back
    // at once; null is what QMenu::exec returns when nothing is chosen.
    QAction* answer = nullptr;

protected:
    bool OpenURL(const QString& url) override
    {
        openedUrls << url;
        return true;
    }
    // Ignores the menu and the position and returns immediately. A real QMenu::exec would hold the
    // test in a nested event loop until somebody chose an entry.
    QAction* ExecMenu(QMenu*, const QPoint&) override
    {
        ++menusShown;
        return answer;
    }
};

// One flat colour means that a single pixel read, such as the one at (5, 5), is enough to tell
// which image the button is showing.
QPixmap filled(const QColor& colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name without that ending. The class has no fields and every test builds its own
// widgets, so the tests don't depend on their order.
class EditorControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void offsetColourIsCutSoNoPartOverflows_data();
    void offsetColourIsCutSoNoPartOverflows();
    void setterResultCodes();
    void defaultColoursComeFromThePalette();
    void greyImageKeepsBlack();
    void autoGreyOutIconIsShownWhileTheMouseIsAway();
    void disabledButtonNeverHovers();
    void menuWinsOverUrl();
    void checkBoxModeToggles();
    void tooltipStaysInactiveUntilActivated();
    void dropDownWidthRule_data();
    void dropDownWidthRule();
    void comboDropsDownToItsWidestEntry();
    void openListShowsEveryEntryWholeAndStaysOnTheScreen_data();
    void openListShowsEveryEntryWholeAndStaysOnTheScreen();
    void messageBoxBreaksLongLinesBetweenWords();
    void colourLabelPaintsItsBackgroundOnceSet();
};

void EditorControlsTest::offsetColourIsCutSoNoPartOverflows_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QColor>("expected");
    // The part nearest to 255 limits the whole offset: 255 - 236 = 19, so 30 becomes 19 and all
    // three parts move by it, giving 255, 252 and 235. Cutting each part separately would shift
    // the hue.
    QTest::newRow("cut to 19") << QColor(236, 233, 216) << 30 << QColor(255, 252, 235);
    QTest::newRow("fits") << QColor(100, 100, 100) << 20 << QColor(120, 120, 120);
    // Downwards the smallest part sets the limit: 10 can lose only 10, so -30 becomes -10 and the
    // result is 0, 40, 190.
    QTest::newRow("negative cut") << QColor(10, 50, 200) << -30 << QColor(0, 40, 190);
    QTest::newRow("zero") << QColor(1, 2, 3) << 0 << QColor(1, 2, 3);
}

void EditorControlsTest::offsetColourIsCutSoNoPartOverflows()
{
    QFETCH(QColor, colour);
    QFETCH(int, offset);
    QFETCH(QColor, expected);
    CImageButton button;
    // The setters return 0 for success, and the colour itself comes back through GetColor's second
    // argument.
    QCOMPARE(button.SetColor(CImageButton::BTNST_COLOR_BK_OUT, colour), 0);
    QCOMPARE(button.OffsetColor(CImageButton::BTNST_COLOR_BK_OUT, offset), 0);
    QColor got;
    QCOMPARE(button.GetColor(CImageButton::BTNST_COLOR_BK_OUT, got), 0);
    QCOMPARE(got, expected);
}

void EditorControlsTest::setterResultCodes()
{
    CImageButton button;
    QColor colour;
    // Slot numbers 6 and 7 are already out of range, and all three colour methods must refuse them
    // with the same code.
    QCOMPARE(button.SetColor(6, Qt::red), int(CImageButton::BTNST_INVALIDINDEX));
    QCOMPARE(button.GetColor(7, colour), int(CImageButton::BTNST_INVALIDINDEX));
    QCOMPARE(button.OffsetColor(6, 10), int(CImageButton::BTNST_INVALIDINDEX));
    // An offset beyond 255 in either direction is refused outright, unlike a smaller one that
    // merely overflows a part and is cut.
    QCOMPARE(button.OffsetColor(0, 256), int(CImageButton::BTNST_BADPARAM));
    QCOMPARE(button.OffsetColor(0, -300), int(CImageButton::BTNST_BADPARAM));
    QCOMPARE(button.SetAlign(3), int(CImageButton::BTNST_INVALIDALIGN));
    // The refused value 3 must not be stored. Nothing has set an alignment before, so this also
    // fixes the one a new button starts with.
    QCOMPARE(button.GetAlign(), int(CImageButton::ST_ALIGN_HORIZ));
    QCOMPARE(button.SetAlign(CImageButton::ST_ALIGN_VERT), 0);
    QCOMPARE(button.GetAlign(), int(CImageButton::ST_ALIGN_VERT));
    // A null pixmap, a number that leads to no image and a null QImage all have to end in the same
    // result code.
    QCOMPARE(button.SetIcon(QPixmap()), int(CImageButton::BTNST_INVALIDRESOURCE));
    QCOMPARE(button.SetIcon(987654), int(CImageButton::BTNST_INVALIDRESOURCE));
    QCOMPARE(button.SetBitmaps(QImage(), Qt::white), int(CImageButton::BTNST_INVALIDRESOURCE));
    // A URL that is too long still gives 0, but only 260 of its 300 characters are kept, so
    // success doesn't mean that the whole text was stored.
    QCOMPARE(button.SetURL(QString(300, QLatin1Char('x'))), 0);
    QCOMPARE(button.GetURL().size(), 260);
    QVERIFY(button.IsFlat());
}

void EditorControlsTest::defaultColoursComeFromThePalette()
{
    CImageButton button;
    // Puts a foreign colour in slot 0 first; otherwise the test would pass even if
    // SetDefaultColors did nothing to a fresh button.
    button.SetColor(0, Qt::red);
    button.SetDefaultColors();
    const QPalette pal = QApplication::palette(&button);
    for (int slot = 0; slot < CImageButton::BTNST_MAX_COLORS; ++slot) {
        QColor colour;
        button.GetColor(slot, colour);
        // Even slots take the palette's button colour and odd slots its text colour, so slot 0
        // expects Button and slot 1 expects ButtonText.
        QCOMPARE(colour, pal.color(slot % 2 == 0 ? QPalette::Button : QPalette::ButtonText));
    }
}

void EditorControlsTest::greyImageKeepsBlack()
{
    // Format_ARGB32 stores colours without multiplying them by alpha, so the half-transparent
    // pixel goes in as exactly 10, 200, 30.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 0, 0, 255));
    image.setPixel(2, 0, qRgba(10, 200, 30, 128));
    const QImage grey = CImageButton::MakeGrayImage(image);
    QCOMPARE(grey.pixel(0, 0), qRgba(76, 76, 76, 255)); // 0.299 * 255 = 76.2
    QCOMPARE(grey.pixel(1, 0), qRgba(0, 0, 0, 255));
    // The sum is 123.81 and 123 is expected, so the fraction is dropped, not rounded. qGray
    // returns the shared value when all three parts are equal, and the next check wants alpha
    // carried over untouched.
    QCOMPARE(qGray(grey.pixel(2, 0)), 123); // 2.99 + 117.4 + 3.42 = 123.8
    QCOMPARE(qAlpha(grey.pixel(2, 0)), 128);
}

void EditorControlsTest::autoGreyOutIconIsShownWhileTheMouseIsAway()
{
    CImageButton button(QStringLiteral("导出(&O)"));
    // With BTNST_AUTO_GRAY only one picture is given, and the button makes the grey one for the
    // resting state from it.
    QCOMPARE(button.SetIcon(filled(QColor(0, 0, 255)), CImageButton::BTNST_AUTO_GRAY), 0);
    button.resize(120, 40);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    // Sent first so that the button starts from a known state, whatever enter events came with
    // showing the window.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(&button, &away);
    QCOMPARE(QColor(button.CurrentImage().toImage().pixel(5, 5)), QColor(29, 29, 29)); // 0.114 * 255
    // The hover events are made by hand, so the result doesn't depend on a real pointer. sendEvent
    // delivers them before it returns, which lets the next line check the state at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    QVERIFY(button.IsHovered());
    QCOMPARE(QColor(button.CurrentImage().toImage().pixel(5, 5)), QColor(0, 0, 255));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QVERIFY(!button.IsHovered());
    // It paints without trouble in every state.
    QVERIFY(!button.grab().isNull());
}

void EditorControlsTest::disabledButtonNeverHovers()
{
    CImageButton button(QStringLiteral("默认(&D)"));
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&button, &enter);
    QVERIFY(button.IsHovered());
    // Hover is on at this point, so the check that follows proves that disabling clears it by
    // itself, without a Leave event.
    button.setEnabled(false);
    QVERIFY(!button.IsHovered());
    // A disabled button must also ignore a fresh Enter event, or it would light up under the
    // mouse.
    QApplication::sendEvent(&button, &enter);
    QVERIFY(!button.IsHovered());
    QVERIFY(!button.grab().isNull());
}

void EditorControlsTest::menuWinsOverUrl()
{
    ProbeButton button(QStringLiteral("菜单"));
    auto* menu = new QMenu;
    QAction* chosen = menu->addAction(QStringLiteral("一"));
    button.answer = chosen;
    button.SetMenu(menu);
    button.SetURL(QStringLiteral("https://example.invalid/"));
    // The spy records only signals sent after it is made, so it has to exist before the click.
    QSignalSpy commands(&button, &CImageButton::menuCommand);
    button.click();
    QCOMPARE(button.menusShown, 1);
    QCOMPARE(button.openedUrls, QStringList());
    QCOMPARE(commands.count(), 1);
    // The first front() is the first recorded signal, the second its first argument: the action
    // that ExecMenu returned.
    QCOMPARE(commands.front().front().value<QAction*>(), chosen);

    // The URL was never cleared, only outranked by the menu. Once the menu is gone, the same click
    // opens it.
    button.SetMenu(nullptr);
    button.click();
    QCOMPARE(button.openedUrls, QStringList{QStringLiteral("https://example.invalid/")});
}

void EditorControlsTest::checkBoxModeToggles()
{
    CImageButton button;
    button.SetCheck(true);
    QVERIFY(!button.GetCheck()); // not in check-box mode
    button.setCheckable(true);
    // This click also shows that the earlier SetCheck(true) was dropped: had it been remembered,
    // the click would switch the button off.
    button.click();
    QVERIFY(button.GetCheck());
    button.SetCheck(false);
    QVERIFY(!button.GetCheck());
}

void EditorControlsTest::tooltipStaysInactiveUntilActivated()
{
    CImageButton button;
    // Activating without a text still returns 0, so callers must ask IsTooltipActive() to learn
    // whether it took effect.
    QCOMPARE(button.ActivateTooltip(true), 0);
    QVERIFY(!button.IsTooltipActive()); // no tool yet
    button.SetTooltipText(QString());
    QVERIFY(button.toolTip().isEmpty());
    // The false stores the text but leaves the tooltip off, so text and activation are separate
    // states.
    button.SetTooltipText(QStringLiteral("对当前数据表统计"), false);
    QVERIFY(!button.IsTooltipActive());
    QCOMPARE(button.toolTip(), QStringLiteral("对当前数据表统计"));
    button.ActivateTooltip(true);
    QVERIFY(button.IsTooltipActive());
}

void EditorControlsTest::dropDownWidthRule_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("expected");
    // The widest entry plus the two fixed widths passed by the test: 120 + 17 + 8 = 145. The order
    // of the entries doesn't matter.
    QTest::newRow("longest 120") << QList<int>{40, 120, 80} << 145;
    // An empty list yields only the 8; the 17 is not added, otherwise the result would be 25.
    QTest::newRow("no entries") << QList<int>{} << 8;
}

void EditorControlsTest::dropDownWidthRule()
{
    QFETCH(QList<int>, widths);
    QFETCH(int, expected);
    // The 17 stands in the scroll bar's place and the 8 in that of one character's width, as the
    // next test shows with measured values.
    QCOMPARE(CAutoWidthComboBox::DropDownWidth(std::vector<int>(widths.begin(), widths.end()), 17, 8), expected);
}

void EditorControlsTest::comboDropsDownToItsWidestEntry()
{
    CAutoWidthComboBox combo;
    const QString longest = QStringLiteral("3 塘、沼泽地（很长的说明文字）");
    combo.addItems({QStringLiteral("1 滨海"), longest});
    // The expected width is measured with the combo's own font and style, so the test holds
    // whatever fonts the machine has.
    const QFontMetrics metrics(combo.font());
    const int scrollBar = combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo);
    QCOMPARE(combo.ComputeDroppedWidth(), metrics.horizontalAdvance(longest) + scrollBar + metrics.horizontalAdvance(QStringLiteral("0")));
}

void EditorControlsTest::openListShowsEveryEntryWholeAndStaysOnTheScreen_data()
{
    QTest::addColumn<int>("repeat");
    QTest::addColumn<bool>("atRightEdge");
    QTest::newRow("long entry") << 1 << false;
    QTest::newRow("long entry beside the screen's right edge") << 1 << true;
    // Forty copies of the text make an entry that no longer fits, so the list can only take the
    // full width of the screen.
    QTest::newRow("entry wider than the screen") << 40 << true;
}

void EditorControlsTest::openListShowsEveryEntryWholeAndStaysOnTheScreen()
{
    // Regression: the open list cut its entries' ends ("1 Ⅰ—流…") and, beside the screen's right
    // edge, ran off the screen.
    QFETCH(int, repeat);
    QFETCH(bool, atRightEdge);
    QWidget window;
    const QRect area = window.screen()->availableGeometry();
    CAutoWidthComboBox combo(&window);
    QStringList entries{QStringLiteral("1  \tⅠ—流塑、软塑状态的粘性土，松散的砂土、填土").repeated(repeat),
                        QStringLiteral("2  \tⅡ")};
    // Makes 29 entries in all, more than the ten a QComboBox shows by default, so a scroll bar may
    // take room from the text.
    for (int i = 3; i < 30; ++i)
        entries << QStringLiteral("%1  \tⅢ—可塑状态的粘性土").arg(i);
    combo.addItems(entries);
    combo.setGeometry(0, 0, 80, 24);
    // At the right edge only about 120 pixels remain from the window's left side to the end of the
    // screen, so a wider list has to move left to stay visible.
    window.setGeometry(atRightEdge ? area.right() - 120 : area.left() + 10, area.top() + 10, 100, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    combo.showPopup();
    // The list lives in a top-level window of its own, and it is that window's geometry that must
    // stay on the screen.
    QWidget* popup = combo.view()->window();
    QTRY_VERIFY(popup->isVisible());
    const QRect shown = popup->geometry();
    QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // The needed width is compared with the viewport, not the popup, because the frame and scroll
    // bar use up part of the popup.
    const int needed = combo.view()->sizeHintForColumn(0);
    if (repeat == 1)
        QVERIFY2(combo.view()->viewport()->width() >= needed,
                 qPrintable(QStringLiteral("%1 < %2").arg(combo.view()->viewport()->width()).arg(needed)));
    else
        QCOMPARE(shown.width(), area.width());
    combo.hidePopup();
}

void EditorControlsTest::messageBoxBreaksLongLinesBetweenWords()
{
    // Regression: a long path made the box break its lines anywhere, "现在打开吗?" as "现在打" and
    // "开吗?" on two lines.
    const QString path = QStringLiteral("/home/engineer/勘察概算/program/Output/GC-2024-017-滨江综合楼二期/ResTQTJ_BG.xlsx");
    const QString text = QStringLiteral("文件名: ") + path + QStringLiteral(" 现在打开吗?");
    QString shown;
    bool wrapsAnywhere = true;
    QTimer poll;
    // messageBox() doesn't return until the box closes, so the box is read and answered from this
    // timer, which keeps firing inside the box's own event loop. It must be started before the
    // call.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Early ticks can come before the box is up; they do nothing and the next one tries again.
        if (!box || !box->isVisible())
            return;
        // This is the object name that Qt gives to the text label inside a QMessageBox. Its text
        // is copied before done() ends the box.
        const QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown = label->text();
        wrapsAnywhere = label->wordWrap();
        // Answers No although Yes is passed to the call, so the returned value must come from the
        // box itself.
        box->done(QMessageBox::No);
    });
    poll.start(10);
    QtMessageService messages;
    QCOMPARE(messages.messageBox(text.toStdString(), "提示", IMessageService::Buttons::YesNo,
                                 IMessageService::Icon::Warning, IMessageService::Answer::Yes),
             IMessageService::Answer::No);
    // With word wrap off, the label breaks only at the newlines already in its text, so the split
    // below sees the real lines.
    QVERIFY2(!wrapsAnywhere, qPrintable(shown));
    const QStringList lines = shown.split(QLatin1Char('\n'));
    QVERIFY2(lines.size() > 1 && lines.last().endsWith(QStringLiteral(" 现在打开吗?")), qPrintable(shown));
    // Nothing is lost or added but the breaks.
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));

    const QFontMetrics metrics(QApplication::font());
    // Lines that fit the width come back unchanged, and a newline already in the text is kept.
    QCOMPARE(QtMessageService::BreakLongLines(QStringLiteral("短的\n第二行"), metrics, 200), QStringLiteral("短的\n第二行"));
    // The limit is exactly as wide as "/a/b/", so the path breaks after that slash. The next break
    // falls on the space, which the newline replaces; that is why the comparison above leaves
    // spaces out.
    QCOMPARE(QtMessageService::BreakLongLines(QStringLiteral("/a/b/c 现在打开吗?"), metrics, metrics.horizontalAdvance("/a/b/")),
             QStringLiteral("/a/b/\nc\n现在打开吗?"));
}

void EditorControlsTest::colourLabelPaintsItsBackgroundOnceSet()
{
    CColorLabel label;
    QVERIFY(!label.HasOwnBackground());
    // Until a colour is set, the label leaves its background to the parent and takes its text
    // colour from the palette.
    QVERIFY(!label.autoFillBackground());
    QCOMPARE(label.GetTextColor(), label.palette().color(QPalette::WindowText));
    label.SetBkColor(QColor(255, 255, 225));
    QVERIFY(label.HasOwnBackground());
    QCOMPARE(label.GetBkColor(), QColor(255, 255, 225));
    label.resize(40, 20);
    // grab() paints the label without showing it. It has no text, so the middle pixel can only be
    // background.
    const QImage shot = label.grab().toImage();
    QCOMPARE(QColor(shot.pixel(20, 10)), QColor(255, 255, 225));
}

// Creates the QApplication that the widgets need and runs the slots. The include after it is
// required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(EditorControlsTest)
#include "EditorControls_test.moc"
