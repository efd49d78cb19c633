// The select-project dialog and the folder chooser of the investigation import.

#include "ShellTestSupport.h"

#include "app/AppGlobals.h"
#include "app/CFolderBrowser.h"
#include "app/CSelectProjectDialog.h"
#include "editor/QtMessageService.h"
#include "support/KeyOnNextBox.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

// Runs the select-project dialog and the folder chooser from code and checks what they show,
// accept and hand back. Most tests fill the dialog's arrays, let OnInitDialog or show build the
// table from them, select a row, then accept and read the dialog's result and
// m_nChosenSourceIndex. The current project is shared global state: it is reset before each test
// and has to be published before the dialog is set up. Message boxes are recorded instead of
// shown, except where a real box is measured. The folder chooser is driven through a runner
// function that plays the user.
class CSelectProjectDialogTest : public QObject
{
    Q_OBJECT

private:
    // The arrays are parallel: entry i of each describes row i, so row 2 is K3, 丙, source index
    // 13, standard 7. Call this before OnInitDialog or show, which build the rows from them.
    static void fill(CSelectProjectDialog& dialog)
    {
        dialog.m_arrProjectCodes = {"K1", "K2", "K3", "K4"};
        dialog.m_arrProjectNames = {"甲", "乙", "丙", "丁"};
        // The indexes differ from the row numbers, so a chosen 13 shows that row 2 was looked up
        // here and not returned as a row.
        dialog.m_arrSourceIndexes = {11, 12, 13, 14};
        // 0 and 3 have names of their own; 7 and -1 are both expected to show as 公用标准.
        dialog.m_arrStandards = {0, 3, 7, -1};
    }

private slots:
    // The current project outlives a test in the globals; one left behind, such as K3, would be
    // preselected in tests that expect no selection.
    void init() { ResetAppGlobals(); }

    void listShowsCodesNamesAndStandards()
    {
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.OnInitDialog();
        QTableWidget* list = dialog.ProjectList();
        QCOMPARE(dialog.windowTitle(), QString("选择工程"));
        QCOMPARE(list->horizontalHeaderItem(0)->text(), QString("工程编号"));
        QCOMPARE(list->horizontalHeaderItem(2)->text(), QString("工程标准"));
        QCOMPARE(list->rowCount(), 4);
        const QStringList standards = {"工民建标准", "水利标准", "公用标准", "公用标准"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(list->item(i, 2)->text(), standards[i]);
        QCOMPARE(list->item(1, 1)->text(), QString("乙"));
        QVERIFY(list->selectedRanges().isEmpty());
    }

    // A project the import cannot take (its number beyond 32 bits) is shown greyed with why, and
    // cannot be chosen; the column of reasons shows only when a row has one.
    void aProjectThatCannotBeImportedIsShownWithWhyAndCannotBeChosen()
    {
        RecordingMessageService messages;
        CSelectProjectDialog plain(messages);
        fill(plain);
        plain.OnInitDialog();
        QVERIFY(plain.ProjectList()->isColumnHidden(3));

        // K2 is made current because its row matches by code and name and would be preselected if
        // it were not refused.
        ShellTestSupport::PublishProject(2, "K2", "乙");
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.m_arrSourceIndexes[1] = -1;
        // The number is 2^32 + 7, so cutting it to 32 bits would give 7, which could be a
        // different project. The list is shorter than the rows: rows 2 and 3 have no entry and
        // count as not refused.
        dialog.m_arrRefusals = {"", "工程序号 4294967303 超出范围"};
        dialog.OnInitDialog();
        QTableWidget* list = dialog.ProjectList();
        QVERIFY(!list->isColumnHidden(3));
        QCOMPARE(list->horizontalHeaderItem(3)->text(), QString("说明"));
        QCOMPARE(list->item(1, 3)->text(), QString("不能导入：工程序号 4294967303 超出范围"));
        QCOMPARE(list->item(0, 3)->text(), QString());
        QVERIFY(!(list->item(1, 0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(list->item(2, 0)->flags() & Qt::ItemIsEnabled);
        // The current project's row is not preselected, nor can it be picked.
        QVERIFY(list->selectedRanges().isEmpty());
        list->selectRow(1);
        // -1 is neither Rejected (0) nor Accepted (1), so finding it unchanged after accept proves
        // that the dialog did not finish either way.
        dialog.setResult(-1);
        dialog.accept();
        QCOMPARE(dialog.result(), -1);
        // -2 means nothing was chosen. It differs from the refused row's own index of -1, so
        // taking that row would show here.
        QCOMPARE(dialog.m_nChosenSourceIndex, -2);
        list->selectRow(2);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nChosenSourceIndex, 13);
    }

    void currentProjectIsPreselectedOnlyWhenCodeAndNameMatch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("row");
        // The code matches regardless of case: k3 finds K3 in row 2. The name has to match as
        // well, so the next case expects -1, no row.
        QTest::newRow("both, other case") << "k3" << "丙" << 2;
        QTest::newRow("code only") << "K3" << "别" << -1;
    }
    void currentProjectIsPreselectedOnlyWhenCodeAndNameMatch()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(int, row);
        ShellTestSupport::PublishProject(3, code.toStdString(), name.toStdString());
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.OnInitDialog();
        const auto ranges = dialog.ProjectList()->selectedRanges();
        QCOMPARE(ranges.isEmpty() ? -1 : ranges.front().topRow(), row);
    }

    void okWithoutSelectionWarnsAndStaysOpen()
    {
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        // Without fill the table has no rows, so OK on an empty list is covered too.
        dialog.OnInitDialog();
        dialog.setResult(-1);
        dialog.accept();
        QCOMPARE(dialog.result(), -1);
        QCOMPARE(messages.texts(), std::vector<std::string>{"没有选中一条!"});
        QCOMPARE(messages.shown()[0].caption, std::string("Olvenar"));
        dialog.reject();
        QCOMPARE(dialog.m_nChosenSourceIndex, -2);
    }

    // The user opens the list (no current project among its rows) and presses Enter: no row looks
    // chosen, and Enter says so. An arrow key then chooses the first row and Enter takes it.
    void enterTakesOnlyARowThatLooksChosen()
    {
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.show();
        // Keyboard focus needs an active window; before that, focusWidget would not be the list.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTableWidget* list = dialog.ProjectList();
        QCOMPARE(QApplication::focusWidget(), list);
        QVERIFY(list->selectedRanges().isEmpty());
        // A current cell without a selection would be invisible to the user, and Down would then
        // move from row 0 to row 1 instead of choosing row 0.
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(messages.texts(), std::vector<std::string>{"没有选中一条!"});
        QVERIFY(dialog.isVisible());

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->selectedRanges().size(), 1);
        QCOMPARE(list->selectedRanges().front().topRow(), 0);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nChosenSourceIndex, 11);
        // Still the one warning from the first Enter; the second added none.
        QCOMPARE(messages.texts().size(), size_t(1));
    }

    // The preselected current project is the row Enter takes at once.
    void enterTakesThePreselectedProject()
    {
        ShellTestSupport::PublishProject(3, "K3", "丙");
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::keyClick(dialog.ProjectList(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nChosenSourceIndex, 13);
        QVERIFY(messages.shown().empty());
    }

    // The program's box for OK without a row: its short text made it narrower than its caption,
    // which the title bar then cut to "...". It leaves room for the caption and the title bar's
    // icon and buttons.
    void theBoxOfNoRowIsWideEnoughForItsCaption()
    {
        // A real box is needed here, since a recorded text has no width.
        QtMessageService boxes;
        CSelectProjectDialog dialog(boxes);
        fill(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Set up before the click, because the box appears while the click is being handled and
        // Enter has to close it.
        KeyOnNextBox enter(Qt::Key_Return);
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(enter.pressed);
        QCOMPARE(enter.text, QString("没有选中一条!"));
        QCOMPARE(enter.caption, QString("Olvenar"));
        // Bold text is usually wider than regular, so this measures the caption generously. The
        // 100 pixels are for the icon and buttons: a caption of 60 pixels needs a box of at least
        // 160.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY2(enter.size.width() >= QFontMetrics(bold).horizontalAdvance(enter.caption) + 100,
                 qPrintable(QString::number(enter.size.width())));
        QVERIFY(dialog.isVisible());
    }

    void doubleClickActsAsOk()
    {
        RecordingMessageService messages;
        CSelectProjectDialog dialog(messages);
        fill(dialog);
        dialog.OnInitDialog();
        dialog.ProjectList()->selectRow(1);
        // Emitting the signal does not select anything, unlike a real double click, so the row is
        // selected first.
        emit dialog.ProjectList()->cellDoubleClicked(1, 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.m_nChosenSourceIndex, 12);
        QCOMPARE(dialog.m_strChosenCode, std::string("K2"));
        QCOMPARE(dialog.m_strChosenName, std::string("乙"));
    }

    void startFolderLosesOneTrailingSeparator_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("used");
        QTest::newRow("slash") << "/data/work/" << "/data/work";
        // Blanks go before the separator; in the other order the backslash would not be last and
        // would stay.
        QTest::newRow("backslash and blanks") << "C:\\work\\  " << "C:\\work";
        // The root keeps its slash, since removing it would leave an empty path.
        QTest::newRow("root") << "/" << "/";
        QTest::newRow("plain") << "/data" << "/data";
    }
    void startFolderLosesOneTrailingSeparator()
    {
        QFETCH(QString, given);
        QFETCH(QString, used);
        QCOMPARE(QString::fromStdString(CFolderBrowser::NormaliseStartFolder(given.toStdString())), used);
    }

    void browseOpensOnTheStartFolderAndReturnsTheChoice()
    {
        TempDir dir;
        std::filesystem::create_directories(dir / "work" / "p1");
        CFolderBrowser browser;
        browser.SetTitle("选择工作路径");
        browser.SetStartFolder((dir / "work").string() + "/");
        QString openedOn;
        QString caption;
        // The runner replaces showing the chooser and returns its result to Browse. It captures
        // local variables by reference, so Browse must be called while they exist.
        browser.SetDialogRunner([&](QDialog& d) {
            auto& chooser = dynamic_cast<QFileDialog&>(d);
            openedOn = chooser.directory().absolutePath();
            caption = chooser.windowTitle();
            chooser.selectFile(QString::fromStdString((dir / "work" / "p1").string()));
            d.accept();
            return chooser.result();
        });
        QVERIFY(browser.Browse());
        QCOMPARE(openedOn, QString::fromStdString((dir / "work").string()));
        QCOMPARE(caption, QString("选择工作路径"));
        QCOMPARE(QString::fromStdString(browser.GetFolderPath()), QString::fromStdString((dir / "work" / "p1").string()));

        // A folder of fewer than 260 characters is taken however many bytes its Chinese name has
        // (about 400 here).
        auto repeat = [](const std::string& piece, int n) {
            std::string out;
            for (int i = 0; i < n; ++i)
                out += piece;
            return out;
        };
        // Each name is 60 characters of 3 bytes, 180 bytes, within the usual 255-byte limit for
        // one folder name. Together they pass 260 bytes while adding only about 120 characters.
        const std::filesystem::path deep = dir / repeat("勘", 60) / repeat("察", 60);
        std::filesystem::create_directories(deep);
        // Makes sure the path really exceeds 260 bytes; a shorter one would not tell a byte limit
        // from a character limit.
        QVERIFY(deep.string().size() > 260);
        CFolderBrowser chinese;
        chinese.SetDialogRunner([&](QDialog& d) {
            auto& chooser = dynamic_cast<QFileDialog&>(d);
            chooser.setDirectory(QString::fromStdString(deep.parent_path().string()));
            chooser.selectFile(QString::fromStdString(deep.string()));
            d.accept();
            return chooser.result();
        });
        QVERIFY(chinese.Browse());
        QCOMPARE(QString::fromStdString(chinese.GetFolderPath()), QString::fromStdString(deep.string()));

        // A cancelled chooser makes Browse return false and leaves the folder path empty.
        CFolderBrowser cancelled;
        cancelled.SetDialogRunner([](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        });
        QVERIFY(!cancelled.Browse());
        QCOMPARE(cancelled.GetFolderPath(), std::string());
    }
};

// Supplies main with the QApplication that widgets need. The moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(CSelectProjectDialogTest)
#include "CSelectProjectDialog_test.moc"
