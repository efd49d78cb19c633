// The three spare controls on the offscreen platform: the scrolling button strip, the styled
// label and the centring file dialog.

#include "editor/spare/CArrowScrollWnd.h"
#include "editor/spare/CKSFileDialog.h"
#include "editor/spare/CStyledLabel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// Records each target handed to OpenLink instead of passing it on to the base class, so a click on
// a link can be checked without starting a browser.
class ProbeLabel : public CStyledLabel
{
public:
    using CStyledLabel::CStyledLabel;
    QStringList opened;

protected:
    bool OpenLink(const QString& target) override
    {
        opened << target;
        return true;
    }
};

// Accepts with a chosen path instead of running.
class ProbeFileDialog : public CKSFileDialog
{
public:
    using CKSFileDialog::CKSFileDialog;
    // Set this before SaveDocument is called: RunModal selects whatever it holds at that moment.
    QString path;

protected:
    // Returns at once without an event loop, so the save runs on as if the user had confirmed the
    // dialog.
    int RunModal() override
    {
        selectFile(path);
        return QDialog::Accepted;
    }
};
} // namespace

// Qt Test runs the private slots in the order declared. There is no init or cleanup slot, so each
// test builds its own controls and shares no state.
class SpareControlsTest : public QObject
{
    Q_OBJECT

private slots:
    void stripWithRoomShowsNoArrows();
    void arrowsScrollAndItemsSelect();
    void releaseOverAnotherElementDoesNothing();
    void labelFlashesOneElementAtATime();
    void labelLinkOpensOrNotifies();
    void fileDialogHelpers();
    void failedSaveRemovesThePartFile();
};

void SpareControlsTest::stripWithRoomShowsNoArrows()
{
    CArrowScrollWnd strip;
    strip.resize(120, 400);
    strip.AddItem(QStringLiteral("钻孔"), 101, 1);
    strip.AddItem(QStringLiteral("探井"), 102, 2);
    QVERIFY(!strip.HasArrows());
    QVERIFY(strip.UpArrowRect().isNull());
    QCOMPARE(strip.GetItemCount(), 2);
    QCOMPARE(strip.GetItemText(1), QStringLiteral("探井"));
    // Index 2 is one past the end of two items; it and a negative index give an empty string
    // rather than failing.
    QCOMPARE(strip.GetItemText(2), QString());
    QCOMPARE(strip.GetItemText(-1), QString());
    QCOMPARE(strip.GetItemId(0), 101u);
    // An index out of range gives id 0, so callers cannot tell it from an item added with id 0.
    QCOMPARE(strip.GetItemId(5), 0u);
    QCOMPARE(strip.GetSelectedIndex(), -1);
    QCOMPARE(strip.HitTest(strip.ItemRect(1).center()), 1);
    QCOMPARE(strip.HitTest(QPoint(5, 390)), int(CArrowScrollWnd::HitNothing));
}

void SpareControlsTest::arrowsScrollAndItemsSelect()
{
    CArrowScrollWnd strip;
    for (int i = 0; i < 20; ++i)
        strip.AddItem(QStringLiteral("项目%1").arg(i), 200u + unsigned(i));
    // Room for four rows against twenty items forces the arrows, whatever height the font gives a
    // row.
    strip.resize(120, 4 * strip.ItemHeight());
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QVERIFY(strip.HasArrows());
    QCOMPARE(strip.HitTest(strip.UpArrowRect().center()), int(CArrowScrollWnd::HitUpArrow));
    QCOMPARE(strip.HitTest(strip.DownArrowRect().center()), int(CArrowScrollWnd::HitDownArrow));

    // Up at the top does nothing; down moves the first visible item.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.UpArrowRect().center());
    QCOMPARE(strip.GetFirstVisible(), 0);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.DownArrowRect().center());
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.DownArrowRect().center());
    // The up click left 0, then each down click moved one item: 0, 1, 2.
    QCOMPARE(strip.GetFirstVisible(), 2);

    // Attached after the arrow clicks, so the count of 1 covers the item click alone.
    QSignalSpy selected(&strip, &CArrowScrollWnd::itemSelected);
    // Item indexes are absolute, not counted from the first visible one: with item 2 on top, item
    // 3 is the second row shown.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.ItemRect(3).center());
    QCOMPARE(strip.GetSelectedIndex(), 3);
    QCOMPARE(selected.count(), 1);
}

void SpareControlsTest::releaseOverAnotherElementDoesNothing()
{
    CArrowScrollWnd strip;
    strip.resize(120, 300);
    strip.AddItem(QStringLiteral("a"), 1);
    strip.AddItem(QStringLiteral("b"), 2);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // Selecting needs press and release on the same item; here neither item 0 nor item 1 may end
    // up selected.
    QTest::mousePress(&strip, Qt::LeftButton, {}, strip.ItemRect(0).center());
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, strip.ItemRect(1).center());
    QCOMPARE(strip.GetSelectedIndex(), -1);
}

void SpareControlsTest::labelFlashesOneElementAtATime()
{
    CStyledLabel label;
    label.SetText(QStringLiteral("警告")).SetTextColor(Qt::red).SetBkColor(Qt::yellow).SetFontBold(true);
    QCOMPARE(label.GetTextColor(), QColor(Qt::red));
    QCOMPARE(label.GetBkColor(), QColor(Qt::yellow));
    QVERIFY(label.font().bold());
    label.FlashText(true);
    QVERIFY(label.IsFlashing());
    // The macro keeps processing events while it polls, which lets the flash timer fire; a plain
    // check here would still see the text.
    QTRY_VERIFY_WITH_TIMEOUT(label.IsFlashHidden(), 2000);
    // Starting the other flash stops the first (and starts visible again).
    label.FlashBackground(true);
    QVERIFY(label.IsFlashing());
    // No events run between the switch and this check, so the visible state comes from the restart
    // itself and not from a later tick.
    QVERIFY(!label.IsFlashHidden());
    label.FlashBackground(false);
    QVERIFY(!label.IsFlashing());
    label.SetRotationAngle(90);
    QCOMPARE(label.GetRotationAngle(), 90);
    label.resize(80, 30);
    label.grab(); // paints rotated without trouble
}

void SpareControlsTest::labelLinkOpensOrNotifies()
{
    ProbeLabel label;
    label.SetText(QStringLiteral("https://example.org/"));
    label.resize(200, 30);
    // With the link still off, a click must not reach OpenLink.
    QTest::mouseClick(&label, Qt::LeftButton);
    QVERIFY(label.opened.isEmpty());

    label.SetLink(true, false);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(label.opened, QStringList{QStringLiteral("https://example.org/")});

    QSignalSpy notified(&label, &CStyledLabel::linkClicked);
    // With the second argument true the click emits linkClicked instead of calling OpenLink, so
    // opened keeps the single entry from the click before.
    label.SetLink(true, true);
    QTest::mouseClick(&label, Qt::LeftButton);
    QCOMPARE(notified.count(), 1);
    QCOMPARE(label.opened.size(), 1);
}

void SpareControlsTest::fileDialogHelpers()
{
    // The name is cut at the "#", and the space before it goes too; the next case cuts at "%" in
    // the same way.
    QCOMPARE(CKSFileDialog::ProposedFileName(QStringLiteral("钻孔表 #2")), QStringLiteral("钻孔表"));
    QCOMPARE(CKSFileDialog::ProposedFileName(QStringLiteral("a%b")), QStringLiteral("a"));
    QCOMPARE(CKSFileDialog::ProposedFileName(QStringLiteral("plain")), QStringLiteral("plain"));
    // Of each description and pattern pair only the description is kept, and the closing bar adds
    // no empty entry.
    QCOMPARE(CKSFileDialog::ConvertFilter(QStringLiteral("Text (*.txt)|*.txt|All (*.*)|*.*|")),
             (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("All (*.*)")}));
    // (1920 - 600) / 2 = 660 and (1080 - 400) / 2 = 340.
    QCOMPARE(CKSFileDialog::CentredPosition(QSize(1920, 1080), QSize(600, 400)), QPoint(660, 340));
}

void SpareControlsTest::failedSaveRemovesThePartFile()
{
    QTemporaryDir dir;
    ProbeFileDialog dialog(false, QStringLiteral("mff"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.path = dir.filePath(QStringLiteral("doc.mff"));
    QString savedTo;
    // Leaves a four-byte file behind and reports failure; part is closed as the callback returns,
    // before SaveDocument removes the file.
    const bool saved = dialog.SaveDocument(QStringLiteral("doc 1"), [&](const QString& path) {
        savedTo = path;
        QFile part(path);
        part.open(QIODevice::WriteOnly);
        part.write("half");
        return false;
    });
    QVERIFY(!saved);
    // Shows that the callback ran on the chosen path; otherwise the missing file below would prove
    // nothing.
    QCOMPARE(savedTo, dialog.path);
    QVERIFY(!QFile::exists(dialog.path));
}

// The Q_OBJECT class is defined in a source file, so the moc output must be included after it.
QTEST_MAIN(SpareControlsTest)
#include "SpareControls_test.moc"
