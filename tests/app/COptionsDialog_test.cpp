// The options dialog: it shows what QUIRN6.INI holds (not the options of the run), and the options
// command writes the choice into that file as GBK text without touching the rest of it.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/COptionsDialog.h"
#include "app/CommandIds.h"
#include "platform/GbkCodec.h"
#include "platform/IniFile.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

class COptionsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ShellTestSupport::ResetProgramState();
        ShellTestSupport::ClearSettings();
    }

    void showsTheFilesValues_data()
    {
        // The file's [TQ_KC] lines (none: no file at all) and what the dialog shows.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("singleHoleFirst");
        QTest::addColumn<int>("position");
        QTest::newRow("no file") << QStringList() << true << true << 2;
        QTest::newRow("start depth, no cut") << QStringList{"YW_CUT_MORE=0", "BG_POS=1"} << false << true << 1;
        QTest::newRow("end depth, per-hole not first") << QStringList{"ALL_TJ_DK=0", "BG_POS=3"} << true << false << 3;
        QTest::newRow("position out of range") << QStringList{"BG_POS=7"} << true << true << 2;
        QTest::newRow("not a number reads as 0") << QStringList{"YW_CUT_MORE=x", "BG_POS=x"} << false << true << 2;
        // Issue 26: an empty value gave the default, as a profile integer does.
        QTest::newRow("empty reads as 0") << QStringList{"YW_CUT_MORE=", "ALL_TJ_DK=", "BG_POS="} << false << false << 2;
    }

    void showsTheFilesValues()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, cut);
        QFETCH(bool, singleHoleFirst);
        QFETCH(int, position);
        for (const QString& line : lines) {
            const QStringList pair = line.split('=');
            QVERIFY(IniFile::WritePrivateProfileString("TQ_KC", pair[0].toStdString(), pair[1].toStdString(),
                                                       "QUIRN6.INI")
                        .ok());
        }
        // The options of this run differ from the file: the dialog shows the file.
        ShellTestSupport::PublishOptions(!cut, !singleHoleFirst, position == 1 ? 3 : 1);

        COptionsDialog dialog;
        QCOMPARE(dialog.CutCheck()->isChecked(), cut);
        QCOMPARE(dialog.SingleHoleCheck()->isChecked(), singleHoleFirst);
        for (int p = 1; p <= 3; ++p)
            QCOMPARE(dialog.PositionRadio(p)->isChecked(), p == position);
        QCOMPARE(dialog.SptLayerPosition(), position);
    }

    // The options command writes its three keys into QUIRN6.INI; the crew name the table
    // dialog keeps in the same file stays the same GBK bytes, and the new keys read back.
    void optionsCommandKeepsTheFileGbk()
    {
        std::string crewLine;
        QVERIFY(GbkCodec::fromUtf8("ShGDB=勘察一队", crewLine));
        const std::string before = "[Dremor]\r\n" + crewLine + "\r\n[TQ_KC]\r\nYW_CUT_MORE=1\r\nBG_POS=2\r\n";
        RunningProgram program;
        QVERIFY(program.started());
        const std::filesystem::path file = IniFile::resolve("QUIRN6.INI");
        std::filesystem::create_directories(file.parent_path());
        QVERIFY(TextFile::WriteAtomic(file, before).ok());
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<COptionsDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->CutCheck()->setChecked(false);
            dialog->PositionRadio(1)->setChecked(true);
            dialog->accept();
        });
        program.frame()->RunCommand(CommandId::Options);

        std::string after;
        QVERIFY(TextFile::ReadAll(file, after));
        QCOMPARE(after, "[Dremor]\r\n" + crewLine + "\r\n[TQ_KC]\r\nYW_CUT_MORE=0\r\nBG_POS=1\r\nALL_TJ_DK=1\r\n");
        QCOMPARE(IniFile::GetPrivateProfileString("Dremor", "ShGDB", "", "QUIRN6.INI"), std::string("勘察一队"));
        QCOMPARE(g_bCutInSituBeyondLayer, 0);
        QCOMPARE(g_nSptLayerPosition, 1);
        QVERIFY(program.messages->texts().empty());
    }
};

QTEST_MAIN(COptionsDialogTest)
#include "COptionsDialog_test.moc"
