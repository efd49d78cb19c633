// The table window's commands on several rows: delete, select all, batch edit, delimited text
// export and import (a round trip into another project), the command buttons and the context menu.

#include "TableWindow.h"

#include "db/CADORecordset.h"
#include "db/GlobalConnections.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CExportDialog.h"
#include "editor/CImageButton.h"
#include "editor/CImportDialog.h"
#include "editor/CNameValueListBox.h"
#include "editor/QtMessageService.h"
#include "platform/GbkCodec.h"
#include "support/KeyOnNextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QTemporaryDir>

namespace
{
// The holes of a project, every column but the project, in number order.
std::vector<std::string> holes(TableWindow& w, int project)
{
    // Each row is glued into one string, so two projects can be compared with a plain ==. In
    // SQLite a NULL joined with || makes the whole result NULL; ifnull puts '~' in its place,
    // which also keeps a NULL apart from an empty text.
    std::vector<std::string> rows;
    for (const std::string& number : w.db.column("SELECT ZuanKongXuHao FROM g_ZuanKong WHERE GongChengXuHao = " +
                                                 std::to_string(project) + " ORDER BY ZuanKongXuHao")) {
        rows.push_back(number + ":" +
                       w.db.value("SELECT BiaoZhunXuHao || '|' || ifnull(ZuanKongBianHao, '~') || '|' || "
                                  "ifnull(ShuiWeiShenDu, '~') || '|' || ShiFouChuiZhi || '|' || ShiFouJiuZK || '|' || "
                                  "ShiFouCanYu || '|' || ShiFouKengDao || '|' || ShiFouXianLuZuoYe || '|' || "
                                  "ShiFouShuiShangZuoYe || '|' || ShiFouYeJianZuoYe || '|' || ShuiLeiXing || '|' || "
                                  "ifnull(ChangDiMiaoShu, '~') FROM g_ZuanKong WHERE GongChengXuHao = " +
                                  std::to_string(project) + " AND ZuanKongXuHao = " + number));
    }
    return rows;
}

// Runs the export and import dialogs as a user would fill them.
struct FileChoice
{
    QString path;
    // The text is chosen in the export dialog's format box. The import branch below does not pass
    // it on, so an import has to find the separator from the file.
    QString format = QStringLiteral("逗号分隔符");
    bool columnNames = true;
    bool accept = true;

    // Stands in for running the dialog: it fills the fields and returns the result code without
    // showing anything. A dialog of another type is left as it is and just gets the answer.
    int operator()(QDialog& dialog) const
    {
        if (auto* exporting = qobject_cast<CExportDialog*>(&dialog)) {
            exporting->selectFile(path);
            exporting->FormatCombo()->setCurrentText(format);
            exporting->ColumnNamesCheck()->setChecked(columnNames);
        } else if (auto* importing = qobject_cast<CImportDialog*>(&dialog)) {
            importing->selectFile(path);
            importing->ColumnNamesCheck()->setChecked(columnNames);
        }
        return accept ? QDialog::Accepted : QDialog::Rejected;
    }
};

// Test files are written as GBK bytes, so Chinese captions and cells reach the import in that
// encoding and not in the UTF-8 of the strings here.
std::string gbk(const std::string& utf8)
{
    std::string out;
    GbkCodec::fromUtf8(utf8, out).ok();
    return out;
}

// QVERIFY returns from the function it stands in, so this helper has to be void; a failed open
// marks the test as failed, but the caller goes on with its next line.
void writeFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    // Opened without the Text flag, so "\r\n" and "\n" arrive in the file just as the test wrote
    // them.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
}
// Imports a file of the given text (written in GBK) through the import dialog, as the user does.
bool importText(TableWindow& w, const std::string& utf8, bool columnNames)
{
    // The folder and the file in it are removed when this function returns, so the import has to
    // be finished with the file by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("import.txt"));
    writeFile(path, gbk(utf8));
    FileChoice choice{path};
    choice.columnNames = columnNames;
    w.view.SetDialogRunner(choice);
    return w.view.ImportFromFile();
}
} // namespace

// Each test builds its own TableWindow, checks that it was set up, loads a table and then calls
// the view. Answers and dialog runners are set before the command, because the command asks for
// them while it runs; afterwards the database, the model and the messages shown are compared. A
// command that should change nothing is checked in the database and often in the grid too.
class CTQ_MainViewCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. Without it a folder
    // remembered in the settings by one test would be found by the next, and the folder test
    // expects to start in the current folder.
    void init() { QFile::remove(qEnvironmentVariable("TQ_REGISTRY_FILE")); }

    void deleteAsksWithTheCountAndDeletesTheSelectedRows();
    void refusedDeleteKeepsEveryRow();
    void deleteInAReadOnlyWindowIsRefused();
    void selectAllOfAnEmptyTableSelectsNothing();
    void batchEditNeedsASelection();
    void batchEditSetsTheChosenFieldsOfTheSelectedRowsOnly();
    void refusedBatchEditKeepsEveryRow();
    void changedRowsAreDescribedAtOnce();
    void exportedRowsImportIdenticallyIntoAnotherProject_data();
    void exportedRowsImportIdenticallyIntoAnotherProject();
    void brokenLineImportsNothingAndIsNamed();
    void captionLineTakenAsDataPointsAtTheCaptionChoice();
    void refusedHoleNumberIsNamedWithItsColumnAndWhy_data();
    void refusedHoleNumberIsNamedWithItsColumnAndWhy();
    void exportOfATableWithoutRowsLeavesNoFile();
    void exportAndImportOpenInTheFolderUsedLastForEach();
    void unreadableFileIsToldWithItsReason();
    void templateWindowImportsTemplateRows();
    void statisticsAndWorkbookButtonsCallTheProgram();
    void defaultRestoresTheStandardRowsOfTheWindowsProject();
    void defaultDoesNothingWithoutAProject();
    void enterOnTheDeleteAndDefaultQuestionsChangesNothing();
    void contextMenuNeedsASelection();
    void keysAndButtonsReachTheCommands();
};

void CTQ_MainViewCommandsTest::deleteAsksWithTheCountAndDeletesTheSelectedRows()
{
    // With ZK4 added project 1 has four holes, so three can be deleted and one has to survive.
    TableWindow w({"INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
                   "VALUES (0, 1, 4, 'ZK4')"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // Rows ZK2, ZK3, ZK4 selected; ZK1 stays.
    w.grid().setCurrentIndex(w.index(1, "ZuanKongBianHao"));
    // The range covers column 0 of rows 1 to 3; the Rows flag widens it to whole rows, which gives
    // the 3 in the question.
    w.grid().selectionModel()->select(QItemSelection(w.model().index(1, 0), w.model().index(3, 0)),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The first call is answered with 取消 and must leave all four rows; the same selection then
    // serves the second call.
    w.messages.script({IMessageService::Answer::Cancel});
    w.view.DeleteSelectedRecords();
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("4"));

    w.messages.script({IMessageService::Answer::Ok});
    w.view.DeleteSelectedRecords();
    // One question per call and nothing else: a successful delete is not reported. The last entry
    // is therefore the second question.
    QCOMPARE(w.messages.shown().size(), size_t(2));
    const auto& asked = w.messages.shown().back();
    QCOMPARE(asked.defaultButton, IMessageService::Answer::Cancel);
    QCOMPARE(asked.text, std::string("你正准备删除3条记录。\n\n假如你单击“确定”，你将不能撤销这个删除操作。\n"
                                     "你确认要删除这些记录吗？"));
    QCOMPARE(asked.caption, std::string("提示"));
    QCOMPARE(asked.buttons, IMessageService::Buttons::OkCancel);
    QCOMPARE(w.db.column("SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 1"),
             std::vector<std::string>{"ZK1"});
    QCOMPARE(w.model().rowCount(), 1);
    QVERIFY(w.grid().selectedRowList().empty());
}

void CTQ_MainViewCommandsTest::refusedDeleteKeepsEveryRow()
{
    // RAISE(ABORT) undoes just the statement that met the trigger. Rows deleted by earlier
    // statements can come back only if the whole command runs in one transaction, and that is what
    // this test holds it to.
    TableWindow w({"CREATE TRIGGER keep BEFORE DELETE ON g_ZuanKong WHEN OLD.ZuanKongBianHao = 'ZK1' "
                   "BEGIN SELECT RAISE(ABORT, 'kept'); END"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    w.view.OnSelectAll();
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 1, 2}));
    w.messages.script({IMessageService::Answer::Ok});
    w.view.DeleteSelectedRecords();
    // The question, then one message; ZK3 and ZK2 went before ZK1 was refused, and came back.
    QCOMPARE(w.messages.shown().size(), size_t(2));
    QVERIFY(w.messages.shown().back().text.find("没有删除任何记录") != std::string::npos);
    // The database and the grid are checked separately: the rows must be back in the table and
    // still be shown.
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));
    QCOMPARE(w.model().rowCount(), 3);
}

void CTQ_MainViewCommandsTest::deleteInAReadOnlyWindowIsRefused()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // A result of two tables cannot lose rows: the window says so and asks nothing.
    CADORecordset joined(&w.db.database());
    // There is no join condition, so the result pairs each hole with each row of the other table,
    // and no result row belongs to a single table row.
    QVERIFY(joined.Open("SELECT z.ZuanKongBianHao, y.YuanWeiBianHao FROM g_ZuanKong z, g_YuanWeiCS y"));
    w.model().setRecordset(&joined);
    w.grid().setCurrentIndex(w.model().index(0, 0));
    w.view.OnSelectAll();
    w.view.DeleteSelectedRecords();
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"不能删除本表数据记录!"});
    QCOMPARE(w.model().rowCount(), 4);
    // joined is declared after w and so is destroyed before it. The model has to let go of the
    // recordset first, or it would be left with a pointer to a dead object.
    w.model().setRecordset(nullptr);
}

void CTQ_MainViewCommandsTest::selectAllOfAnEmptyTableSelectsNothing()
{
    TableWindow w;
    QVERIFY(w.ok);
    // The third argument is the project. Number 9 has no holes, so the table opens without rows.
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 9));
    w.view.OnSelectAll();
    QVERIFY(w.grid().selectedRowList().empty());
    // Without a current row the batch edit does nothing at all.
    w.view.OnButtonBatch();
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewCommandsTest::batchEditNeedsASelection()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // The table has rows but loading it selects none, so the command ends with the message; no
    // dialog runner is set because no dialog may be reached.
    w.view.OnButtonBatch();
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"请先选择数据范围.\n"});
    QCOMPARE(w.messages.shown().front().caption, std::string("提示"));
}

void CTQ_MainViewCommandsTest::batchEditSetsTheChosenFieldsOfTheSelectedRowsOnly()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    // Rows 0 (ZK1) and 2 (ZK3).
    w.grid().selectionModel()->select(w.model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The second select adds to the first, which leaves a gap at row 1. A command that worked on
    // the range from first to last row would change ZK2 as well.
    w.grid().selectionModel()->select(w.model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList offered;
    // The values are written straight into the list's items, without the editors over the rows.
    // Items not named here keep 不修改 and must not be written to the table.
    w.view.SetDialogRunner([&](QDialog& dialog) {
        auto& batch = dynamic_cast<CBatchEditDialog&>(dialog);
        CNameValueListBox* list = batch.FieldList();
        for (int row = 0; row < list->count(); ++row) {
            CNameValueItem* item = list->GetItem(row);
            offered << item->m_strName;
            // 是否垂直孔 becomes 0 (its entry "0  <TAB>水平孔或斜孔"), 场地描述 is typed.
            if (item->m_strName == QStringLiteral("是否垂直孔"))
                item->m_strValue = QStringLiteral("0");
            if (item->m_strName == QStringLiteral("场地描述"))
                item->m_strValue = QStringLiteral("沙漠");
        }
        batch.accept();
        return int(QDialog::Accepted);
    });
    w.view.OnButtonBatch();
    QVERIFY(w.messages.shown().empty());
    QVERIFY(offered.contains(QStringLiteral("是否垂直孔")));
    // ZK1 and ZK3 get 0 and 沙漠. ZK2 keeps 1 and 岩溶, and the last column stays 1 in all three,
    // since 是否参与 was not among the values set.
    QCOMPARE(w.db.column("SELECT ZuanKongBianHao || ' ' || ShiFouChuiZhi || ' ' || ChangDiMiaoShu || ' ' || "
                         "ShiFouCanYu FROM g_ZuanKong WHERE GongChengXuHao = 1 ORDER BY ZuanKongXuHao"),
             (std::vector<std::string>{"ZK1 0 沙漠 1", "ZK2 1 岩溶 1", "ZK3 0 沙漠 1"}));
    // The rows stay selected for the next command.
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 2}));
}

void CTQ_MainViewCommandsTest::refusedBatchEditKeepsEveryRow()
{
    // The trigger refuses ZK3 alone, so the other two rows could be updated without an error.
    // Their old values at the end show that the command keeps all changes or none.
    TableWindow w({"CREATE TRIGGER refuse BEFORE UPDATE ON g_ZuanKong WHEN NEW.ZuanKongBianHao = 'ZK3' "
                   "BEGIN SELECT RAISE(ABORT, 'not ZK3'); END"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    w.view.OnSelectAll();
    // The map has the form the batch dialog hands back, caption to value. If 不修改 were written
    // along with 沙漠, the new 钻孔编号 would no longer be ZK3, the trigger would stay silent and the
    // call would succeed.
    QVERIFY(!w.view.ApplyBatchValues({{"场地描述", "沙漠"}, {"钻孔编号", "不修改"}}));
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QVERIFY(w.messages.shown().front().text.find("没有修改任何记录") != std::string::npos);
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE ChangDiMiaoShu = '沙漠'"), std::string("0"));
}

void CTQ_MainViewCommandsTest::changedRowsAreDescribedAtOnce()
{
    // Regression: after a batch edit of 土层表 the layers' own column still described them by their
    // old grade, and imported layers had no description, until the window was opened again.
    // The layers' list as the window found it in g_DuiZhao.
    TableWindow w({"INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng) VALUES "
                   "(0, 'TuCengLeiXingXuHao', 1, '1  ' || char(9) || '土-[1]-2'), "
                   "(0, 'TuCengLeiXingXuHao', 2, '2  ' || char(9) || '石-[3-2]-5')"},
                  {"coded_lists.sql"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_TuCeng", "土层表"));
    // The cell shows the entry with its blanks and TAB drawn together into one blank.
    QCOMPARE(w.shown(0, "TuCengLeiXingXuHao"), QStringLiteral("1 土-[1]-2"));
    w.grid().setCurrentIndex(w.index(0, "TuCengBianHao"));
    w.grid().selectionModel()->select(w.model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The grade is the last part of the description: changing it to 1 turns 土-[1]-2 into 土-[1]-1,
    // and the cell must follow without a new load.
    QVERIFY(w.view.ApplyBatchValues({{"岩土等级", "1"}}));
    QCOMPARE(w.shown(0, "TuCengLeiXingXuHao"), QStringLiteral("1 土-[1]-1"));

    // Without captions the values go by position. The third value, 4, shows up in the brackets and
    // the last, 2, as the grade, so layer 3 reads 土-[4]-2; the fields between hold just a blank.
    QVERIFY(importText(w, "3,1,4, , , , ,2\r\n", false));
    QCOMPARE(w.model().rowCount(), 3);
    QCOMPARE(w.shown(2, "TuCengLeiXingXuHao"), QStringLiteral("3 土-[4]-2"));

    // A deleted layer leaves the list at once too.
    w.grid().clearSelection();
    w.grid().setCurrentIndex(w.index(1, "TuCengBianHao"));
    w.grid().selectionModel()->select(w.model().index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.messages.script({IMessageService::Answer::Ok});
    w.view.DeleteSelectedRecords();
    QCOMPARE(w.model().rowCount(), 2);
    // Read from the list's own table: entry 1 carries the new grade, entry 2 is gone with its
    // layer, and entry 3 was added by the import, all in the stored form with two blanks and a
    // TAB.
    QCOMPARE(w.db.column("SELECT MingCheng FROM g_DuiZhao WHERE YuMing = 'TuCengLeiXingXuHao' ORDER BY BianHao"),
             (std::vector<std::string>{"1  \t土-[1]-1", "3  \t土-[4]-2"}));
    QCOMPARE(w.messages.texts().size(), size_t(1)); // the question before the delete
}

void CTQ_MainViewCommandsTest::exportedRowsImportIdenticallyIntoAnotherProject_data()
{
    // The test below runs once for each row, with the text of the format as the export dialog
    // shows it.
    QTest::addColumn<QString>("format");
    QTest::newRow("comma") << QStringLiteral("逗号分隔符");
    QTest::newRow("tab") << QStringLiteral("TAB分割符");
    QTest::newRow("bar") << QStringLiteral("管道分隔符");
    QTest::newRow("semicolon") << QStringLiteral("分号分隔符");
}

void CTQ_MainViewCommandsTest::exportedRowsImportIdenticallyIntoAnotherProject()
{
    QFETCH(QString, format);
    // The last column hidden (no separator may follow the last exported field); a comma, a
    // semicolon, a quote, a bar, a TAB and Chinese in the cells; an empty cell.
    TableWindow w({"UPDATE u_PeiZhi SET ShiFouXianShi = 'GongChengXuHao|BiaoZhunXuHao|ChangDiMiaoShu' "
                   "WHERE BiaoMing = 'g_ZuanKong'",
                   "UPDATE g_ZuanKong SET ChangDiMiaoShu = NULL",
                   "UPDATE g_ZuanKong SET ZuanKongBianHao = 'ZK1,北侧;\"A\"|' || char(9) || '井', ShuiLeiXing = 2 "
                   "WHERE ZuanKongBianHao = 'ZK1'"});
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QTemporaryDir dir;
    FileChoice choice{dir.filePath(QStringLiteral("holes.txt")), format};
    // The same choice serves both windows: the export writes the path and the import reads it,
    // each with the caption line ticked. The format is used by the export alone.
    w.view.SetDialogRunner(choice);
    QVERIFY(w.view.ExportToFile(false));
    QVERIFY(w.messages.shown().empty());

    // The second window hides the same columns, so the fields in the file match the columns it
    // shows. Project 3 has no holes before the import.
    TableWindow into({"UPDATE u_PeiZhi SET ShiFouXianShi = 'GongChengXuHao|BiaoZhunXuHao|ChangDiMiaoShu' "
                      "WHERE BiaoMing = 'g_ZuanKong'"});
    QVERIFY(into.ok);
    QVERIFY(into.load("g_ZuanKong", "钻孔表", 3));
    into.view.SetDialogRunner(choice);
    QVERIFY(into.view.ImportFromFile());
    QVERIFY(into.messages.shown().empty());
    const std::vector<std::string> exported = holes(w, 1);
    // Checked first because two empty lists would compare equal, and the test would pass without a
    // single row carried over.
    QCOMPARE(exported.size(), size_t(3));
    // The hidden 标准序号 is part of the comparison although the file does not hold it, so the import
    // has to fill it in itself.
    QCOMPARE(holes(into, 3), exported);
    QCOMPARE(into.model().rowCount(), 3);
}

void CTQ_MainViewCommandsTest::brokenLineImportsNothingAndIsNamed()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 3));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.txt"));
    // Line 4 holds text in the number column 水位深度.
    writeFile(path, gbk("钻孔序号,钻孔编号,水位深度\r\n1,ZK1,1.5\r\n2,ZK2,\r\n3,ZK3,深\r\n4,ZK4,2\r\n"));
    w.view.SetDialogRunner(FileChoice{path});
    QVERIFY(!w.view.ImportFromFile());
    QCOMPARE(w.messages.shown().size(), size_t(1));
    const std::string& text = w.messages.shown().front().text;
    QVERIFY(text.find("导入文件中的数据不正确。") == 0);
    QVERIFY2(text.find("第4行") != std::string::npos, text.c_str());
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 3"), std::string("0"));
    QCOMPARE(w.model().rowCount(), 0);
}

void CTQ_MainViewCommandsTest::captionLineTakenAsDataPointsAtTheCaptionChoice()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 3));
    // With the captions not ticked, the first line is read as a hole and the text 钻孔序号 lands in
    // the number column. The message then points at the tick box and not just at a bad value.
    QVERIFY(!importText(w, "钻孔序号,钻孔编号\n1,ZK1\n", false));
    QVERIFY(w.messages.shown().front().text.find("可能文件中包含表头信息") != std::string::npos);
}

// Issue 40: a value 钻孔序号 cannot take, in a file whose caption line is there and ticked, was
// told with the caption-line hint and the line only. Through the import dialog, as the user
// imports: the hint stays, the column and the reason follow it, then the line; a line far too
// long for a table is refused by its length. Nothing is stored.
void CTQ_MainViewCommandsTest::refusedHoleNumberIsNamedWithItsColumnAndWhy_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("told");
    const QString hint = QString::fromUtf8("导入文件中的数据不正确。\n可能文件中不包含表头信息。\n\n请检查重新导入。\n\n");
    // 40000 is a number but larger than 32767, the top of the range the message gives; it must not
    // be told as "不是数值", nor be stored cut down.
    QTest::newRow("out of range") << "40000,ZK9"
                                  << hint + QString::fromUtf8("第1列（钻孔序号，ZuanKongXuHao）的数据“40000”超出该字段"
                                                              "的范围（-32768～32767）。\n出错的是文件第3行，没有导入任何数据。");
    QTest::newRow("not a number") << "abc,ZK9"
                                  << hint + QString::fromUtf8("第1列（钻孔序号，ZuanKongXuHao）的数据“abc”不是数值。\n"
                                                              "出错的是文件第3行，没有导入任何数据。");
    // 3 << 20 is 3145728 characters, about three times the limit of 1 MB. The length is judged
    // before the fields, so neither the column nor the caption hint appears in the message.
    QTest::newRow("a line of 3 MB") << "9," + QString(3 << 20, QLatin1Char('x'))
                                    << QString::fromUtf8("导入文件第3行超过1MB，不是数据表的数据，不能导入。\n\n没有导入任何数据。");
}

void CTQ_MainViewCommandsTest::refusedHoleNumberIsNamedWithItsColumnAndWhy()
{
    QFETCH(QString, line);
    QFETCH(QString, told);
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 3));
    // The caption line and the good hole 8 come first, which makes the tested line number 3. Hole
    // 8 must not be stored either.
    const QString file = QString::fromUtf8("钻孔序号,钻孔编号\n8,ZK8\n") + line + "\n";
    QVERIFY(!importText(w, file.toStdString(), true));
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QCOMPARE(QString::fromStdString(w.messages.shown().front().text), told);
    QCOMPARE(w.messages.shown().front().caption, std::string("提示"));
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 3"), std::string("0"));
    QCOMPARE(w.model().rowCount(), 0);
}

// Each of the two file dialogs opens in the folder its last file was chosen in (export and import
// each their own), kept in the settings; a folder that is gone gives the current folder again.
void CTQ_MainViewCommandsTest::exportAndImportOpenInTheFolderUsedLastForEach()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QTemporaryDir dir;
    const QString exports = dir.filePath(QStringLiteral("导出"));
    const QString imports = dir.filePath(QStringLiteral("导入"));
    QVERIFY(QDir().mkpath(exports) && QDir().mkpath(imports));
    QStringList opened;
    // Builds a runner for one file. The path and the answer are copied into it because they are
    // gone when this call returns; opened is held by reference, so all runners add to the same
    // list.
    auto choose = [&](const QString& path, bool accept) {
        return [&opened, path, accept](QDialog& d) {
            // The folder has to be noted before the choice is made, since selecting a file with a
            // full path moves the dialog to that file's folder.
            opened << dynamic_cast<QFileDialog&>(d).directory().absolutePath();
            return FileChoice{path, QStringLiteral("逗号分隔符"), true, accept}(d);
        };
    };
    w.view.SetDialogRunner(choose(exports + "/holes.txt", true));
    QVERIFY(w.view.ExportToFile(false));
    QVERIFY(QFile::copy(exports + "/holes.txt", imports + "/holes.txt"));
    // The rows are there already; whether they import again does not matter here.
    w.view.SetDialogRunner(choose(imports + "/holes.txt", true));
    w.view.ImportFromFile();
    // Both dialogs are cancelled here; they are opened just to see in which folder they start.
    w.view.SetDialogRunner(choose(QString(), false));
    QVERIFY(!w.view.ExportToFile(false));
    QVERIFY(!w.view.ImportFromFile());
    QCOMPARE(opened.size(), 4);
    // The first import still starts in the current folder although the export had already used
    // another one: the export's folder does not count for it.
    QCOMPARE(opened[0], QDir::currentPath());
    QCOMPARE(opened[1], QDir::currentPath());
    QCOMPARE(opened[2], exports);
    QCOMPARE(opened[3], imports);

    // The remembered folder is deleted, so the export cannot start there and opens in the current
    // folder, as on the first run.
    QVERIFY(QDir(exports).removeRecursively());
    QVERIFY(!w.view.ExportToFile(false));
    QCOMPARE(opened.last(), QDir::currentPath());
}

void CTQ_MainViewCommandsTest::exportOfATableWithoutRowsLeavesNoFile()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表", 9));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("none.txt"));
    // The path is good and the dialog is accepted, so the missing rows are the sole reason for the
    // failure.
    w.view.SetDialogRunner(FileChoice{path});
    QVERIFY(!w.view.ExportToFile(false));
    QCOMPARE(w.messages.texts(), std::vector<std::string>{"导出数据文件出错.\n"});
    // Not even an empty file may be left, which a user could take for a finished export.
    QVERIFY(!QFile::exists(path));
}

void CTQ_MainViewCommandsTest::unreadableFileIsToldWithItsReason()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QTemporaryDir dir;
    // The name lies in a folder that exists, but the file is never created, so the import meets a
    // missing file and not a wrong path.
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    w.view.SetDialogRunner(FileChoice{missing});
    QVERIFY(!w.view.ImportFromFile());
    QCOMPARE(w.messages.texts(),
             std::vector<std::string>{"File Path Name: <" + missing.toStdString() + "> 文件不能找到."});
    // A file below a file is no path at all.
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    // "plain" is an ordinary file, so nothing can be created below it. The export has to name the
    // path as the reason, with a different text from that of the missing file.
    const QString below = dir.filePath(QStringLiteral("plain/out.txt"));
    w.messages.clear();
    w.view.SetDialogRunner(FileChoice{below});
    QVERIFY(!w.view.ExportToFile(false));
    QCOMPARE(w.messages.texts(),
             std::vector<std::string>{"File Path Name: <" + below.toStdString() + "> 所给文件的路径有错."});
}

void CTQ_MainViewCommandsTest::templateWindowImportsTemplateRows()
{
    TableWindow w;
    QVERIFY(w.ok);
    // The last argument opens the table as a template window; its rows carry project -1, as the
    // final check shows.
    QVERIFY(w.load("u_ZuanKongJJ", "标准钻孔基价表", 1, true));
    const int before = w.model().rowCount();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prices.txt"));
    std::string header;
    // The header and the row below walk the same columns and skip the same hidden ones, so each
    // value stands under its own field. If one loop changes, the other has to follow.
    for (int c = 0; c < w.model().columnCount(); ++c) {
        if (!w.grid().isColumnHidden(c))
            header += (header.empty() ? "" : ",") + w.model().fieldName(c);
    }
    // One price row: number 9 of band 1, grade 3, soil, 99 yuan, in the shown columns' order.
    std::string row;
    for (int c = 0; c < w.model().columnCount(); ++c) {
        if (w.grid().isColumnHidden(c))
            continue;
        const std::string field = w.model().fieldName(c);
        const std::string value = field == "ShunXuHao" ? "9" : field == "ShouFeiJiJia" ? "99" : field == "TuShiLeiBie" ? "3" : "1";
        row += (row.empty() ? "" : ",") + value;
    }
    writeFile(path, header + "\n" + row + "\n");
    w.view.SetDialogRunner(FileChoice{path});
    // The message of the view is shown when the import fails. front() may not be called on an
    // empty list, hence the check before it.
    QVERIFY2(w.view.ImportFromFile(), w.messages.texts().empty() ? "" : w.messages.texts().front().c_str());
    QCOMPARE(w.model().rowCount(), before + 1);
    // The file holds just the values 9, 99, 3 and 1, so the -1 must come from the window and not
    // from the imported line.
    QCOMPARE(w.db.value("SELECT GongChengXuHao FROM u_ZuanKongJJ WHERE ShunXuHao = 9"), std::string("-1"));
}

void CTQ_MainViewCommandsTest::statisticsAndWorkbookButtonsCallTheProgram()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKongTJ", "钻孔统计表"));
    // Clicking a disabled Qt button does nothing, so the recorded calls also show that both
    // buttons are enabled for this table.
    w.view.GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->click();
    w.view.GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->click();
    QCOMPARE(w.commands.computed, std::vector<std::string>{"g_ZuanKongTJ"});
    QCOMPARE(w.commands.workbooks, std::vector<std::string>{"g_ZuanKongTJ"});

    // Without the program's commands (a tool, a test) the two buttons stay disabled.
    TableWindow bare;
    bare.view.SetCommands(nullptr);
    QVERIFY(bare.load("g_ZuanKongTJ", "钻孔统计表"));
    QVERIFY(!bare.view.GetButton(CTQ_MainView::IDC_BUTTON_STATISTICS)->isEnabled());
    QVERIFY(!bare.view.GetButton(CTQ_MainView::IDC_BUTTON_RESULT)->isEnabled());
}

void CTQ_MainViewCommandsTest::defaultRestoresTheStandardRowsOfTheWindowsProject()
{
    // Row 2 of project 1 gets a price of its own, 999.0. After the restore it must read 84.0,
    // which shows that the old row was replaced and not left standing.
    TableWindow w({"INSERT INTO u_ZuanKongJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, "
                   "TuShiLeiBie, ShouFeiJiJia) VALUES (1, 0, 2, 1, 1, 2, 999.0)"});
    QVERIFY(w.ok);
    // The project data tool works on the program's fee connection.
    QVERIFY(g_Databases[2].Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + w.db.path() + ";"));
    g_bDatabaseOpen[2] = 1;
    QVERIFY(w.load("u_ZuanKongJJ", "钻孔基价表"));
    QVERIFY(w.view.GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT)->isEnabled());
    w.messages.script({IMessageService::Answer::Yes});
    w.view.OnButtonDefault();
    // The connection and its flag are global and are put back before the comparisons: a failed
    // QCOMPARE leaves the function at once, and the next tests would otherwise start with an open
    // connection.
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
    QCOMPARE(w.messages.shown().size(), size_t(1));
    QCOMPARE(w.messages.shown().front().buttons, IMessageService::Buttons::YesNo);
    QCOMPARE(w.db.column("SELECT ShunXuHao || ':' || ShouFeiJiJia FROM u_ZuanKongJJ WHERE GongChengXuHao = 1 "
                         "ORDER BY ShunXuHao"),
             (std::vector<std::string>{"1:71.0", "2:84.0", "3:160.0"}));
    QCOMPARE(w.model().rowCount(), 3);
    // The program hears of the change, and the window reads its rows with the others.
    QCOMPARE(w.commands.changed, std::vector<std::vector<std::string>>{{"u_ZuanKongJJ"}});

    // Without the fee connection nothing can be copied: the rows stay and the user is told why.
    w.messages.clear();
    w.messages.script({IMessageService::Answer::Yes});
    // The connection was closed above. The question is still asked and answered with 是, and only
    // then does the copy fail, which makes two messages.
    w.view.OnButtonDefault();
    QCOMPARE(w.messages.shown().size(), size_t(2));
    QCOMPARE(w.messages.shown().back().text,
             std::string("未能用标准基价表覆盖当前基价表，当前基价表保持不变。\n\n数据库未打开。"));
    QCOMPARE(w.db.value("SELECT count(*) FROM u_ZuanKongJJ WHERE GongChengXuHao = 1"), std::string("3"));
}

// The questions before rows are deleted or the base prices overwritten, answered with Enter as
// they open (the program's own boxes): Enter is 取消 and 否, and every row stays.
void CTQ_MainViewCommandsTest::enterOnTheDeleteAndDefaultQuestionsChangesNothing()
{
    TableWindow w({"INSERT INTO u_ZuanKongJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, "
                   "TuShiLeiBie, ShouFeiJiJia) VALUES (1, 0, 2, 1, 1, 2, 999.0)"});
    QVERIFY(w.ok);
    // Takes the place of the scripted answers, so real message boxes open and the key has to find
    // its way to their default button.
    QtMessageService boxes(&w.view);
    w.view.SetMessageService(&boxes);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    // Two rows selected with the keyboard, then Delete.
    w.grid().setFocus();
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    // Shift with Down extends the selection from row 0 to row 1, so the question must speak of 2
    // rows.
    QTest::keyClick(&w.grid(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 1}));
    {
        // It has to exist before the key is sent: the box waits for its answer inside keyClick,
        // and nothing after that line runs until it is closed. The braces end its life before the
        // next box is due.
        KeyOnNextBox enter(Qt::Key_Return);
        QTest::keyClick(&w.grid(), Qt::Key_Delete);
        QVERIFY(enter.pressed);
        QVERIFY2(enter.text.startsWith("你正准备删除2条记录。"), qPrintable(enter.text));
        QCOMPARE(enter.defaultButton, QMessageBox::Cancel);
    }
    QCOMPARE(w.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 1"), std::string("3"));

    QVERIFY(g_Databases[2].Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + w.db.path() + ";"));
    g_bDatabaseOpen[2] = 1;
    QVERIFY(w.load("u_ZuanKongJJ", "钻孔基价表"));
    {
        KeyOnNextBox enter(Qt::Key_Return);
        // The button leads to the same kind of question, but with 否 as its default, so a fresh
        // helper presses Enter again.
        QTest::mouseClick(w.view.GetButton(CTQ_MainView::IDC_BUTTON_DEFAULT), Qt::LeftButton);
        QVERIFY(enter.pressed);
        QVERIFY2(enter.text.contains("您确认要覆盖当前基价表吗？"), qPrintable(enter.text));
        QCOMPARE(enter.defaultButton, QMessageBox::No);
    }
    g_Databases[2].Close();
    g_bDatabaseOpen[2] = 0;
    // Had the prices been overwritten, row 2 would read 84.0, as in the test that answers 是.
    QCOMPARE(w.db.value("SELECT ShouFeiJiJia FROM u_ZuanKongJJ WHERE GongChengXuHao = 1 AND ShunXuHao = 2"),
             std::string("999.0"));
}

void CTQ_MainViewCommandsTest::defaultDoesNothingWithoutAProject()
{
    TableWindow w;
    QVERIFY(w.ok);
    // With this project number the command ends before its question, so no answer is scripted and
    // no message may appear.
    QVERIFY(w.load("u_ZuanKongJJ", "钻孔基价表", -2));
    w.view.OnButtonDefault();
    QVERIFY(w.messages.shown().empty());
}

void CTQ_MainViewCommandsTest::contextMenuNeedsASelection()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QStringList texts;
    // Runs in place of the popup menu, which would wait for a user. The action is triggered while
    // the menu still exists.
    w.view.SetMenuRunner([&](QMenu& menu, const QPoint&) {
        for (QAction* action : menu.actions())
            texts << action->text();
        // The user chooses 全选.
        menu.actions().at(2)->trigger();
    });
    // The point is given in screen coordinates, as a context menu event delivers it, and lies
    // inside the grid.
    const QPoint inside = w.grid().viewport()->mapToGlobal(QPoint(20, 20));
    // Without a selection the call returns false and the runner is not called, so the list of
    // texts stays empty.
    QVERIFY(!w.view.OnContextMenu(inside));
    QVERIFY(texts.isEmpty());

    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    w.grid().selectionModel()->select(w.model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(w.view.OnContextMenu(inside));
    // Separators are actions with an empty text and count in the order, which is why 全选 has index
    // 2. Qt shows what follows the TAB as the shortcut.
    QCOMPARE(texts, (QStringList{QStringLiteral("删除(&D)\tDel"), QString(), QStringLiteral("全选(&A) \tCtrl+A"),
                                 QString(), QStringLiteral("批量处理\tCtrl+B"), QString(),
                                 QStringLiteral("导入(&I)\tCtrl+I"), QStringLiteral("导出(&E)\tCtrl+E")}));
    // One row was selected before the menu opened; all three now show that the triggered action
    // reached the command.
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 1, 2}));
}

void CTQ_MainViewCommandsTest::keysAndButtonsReachTheCommands()
{
    TableWindow w;
    QVERIFY(w.ok);
    QVERIFY(w.load("g_ZuanKong", "钻孔表"));
    QStringList dialogs;
    // Each dialog is cancelled after its title is noted, so no file is written or read and the
    // rows stay the same through the whole test.
    w.view.SetDialogRunner([&](QDialog& dialog) {
        dialogs << dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    // This makes a cell current but does not count as a selection: the batch edit still asks for
    // one, and the export offers all rows.
    w.grid().setCurrentIndex(w.index(0, "ZuanKongBianHao"));
    // Without a selection the batch edit asks for one, by key and by button alike.
    QTest::keyClick(&w.grid(), Qt::Key_B, Qt::ControlModifier);
    w.view.GetButton(CTQ_MainView::IDC_BUTTON_BATCH)->click();
    QCOMPARE(w.messages.texts(), (std::vector<std::string>{"请先选择数据范围.\n", "请先选择数据范围.\n"}));
    // Export of all rows, then import, by key and by button.
    QTest::keyClick(&w.grid(), Qt::Key_E, Qt::ControlModifier);
    w.view.GetButton(CTQ_MainView::IDC_BUTTON_EXPORT)->click();
    QTest::keyClick(&w.grid(), Qt::Key_I, Qt::ControlModifier);
    w.view.GetButton(CTQ_MainView::IDC_BUTTON_IMPORT)->click();
    QCOMPARE(dialogs, (QStringList{QStringLiteral("导出表中所有数据"), QStringLiteral("导出表中所有数据"),
                                   QStringLiteral("导入外部数据"), QStringLiteral("导入外部数据")}));
    // Ctrl+A selects every row; with two of three selected the export offers the selection.
    QTest::keyClick(&w.grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(w.grid().selectedRowList(), (std::vector<int>{0, 1, 2}));
    // Taking row 2 out leaves rows 0 and 1, and the title of the export changes from all data to
    // the selected data.
    w.grid().selectionModel()->select(w.model().index(2, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    QTest::keyClick(&w.grid(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(dialogs.back(), QStringLiteral("导出所选数据"));
    // Ctrl+B with the selection opens the batch dialog.
    QTest::keyClick(&w.grid(), Qt::Key_B, Qt::ControlModifier);
    // Two exports and two imports, the export of the selection and this batch dialog make six; the
    // two batch calls without a selection opened none.
    QCOMPARE(dialogs.size(), qsizetype(6));
    QCOMPARE(dialogs.back(), QStringLiteral("数据批处理"));
    // Still the two messages from the start: cancelling a dialog is not reported.
    QCOMPARE(w.messages.shown().size(), size_t(2));
}

QTEST_MAIN(CTQ_MainViewCommandsTest)
#include "CTQ_MainViewCommands_test.moc"
