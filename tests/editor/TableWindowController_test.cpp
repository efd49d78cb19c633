// The table window's controller on its own, without any widget (the test runs without a GUI
// application): loading, the commands on rows, text export and import, the amount of a statistics
// row, the database's refusals in Chinese, the coded-value columns and the stored column widths.

#include "EditorTestDatabase.h"

#include "db/FeeSession.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableWindowController.h"
#include "support/RecordingMessageService.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <string>
#include <vector>

namespace
{
// One controller over a model on a fresh database, its messages recorded.
struct Controller
{
    // Builds everything on one database: db loads the fixtures while the members are initialised,
    // so the statements in setupSql run after the fixtures and can add to or guard their rows. A
    // test checks ok first, as a failed setup would otherwise show up as a wrong result further
    // down.
    explicit Controller(const std::vector<std::string>& setupSql = {},
                        const std::vector<std::string>& fixtures = {"editor_rows.sql"})
        : db(fixtures), fee(db.database()), controller(model, db.database(), fee)
    {
        // The && stops at the first failing statement, so the later ones are not run on a half
        // prepared database.
        for (const std::string& sql : setupSql)
            ok = ok && db.exec(sql);
        ok = ok && db.ok();
        // Tests read what the user would be told from messages, and script there the answers to
        // questions the controller asks.
        controller.SetMessageService(&messages);
    }

    // Loads as the window does: rows, then captions, hidden columns and defaults, then lists.
    bool load(const std::string& table, const std::string& title, int project = 1, bool templates = false)
    {
        TableWindowController::TableRequest request;
        request.tableName = table;
        request.title = title;
        request.projectNo = project;
        // The code goes along with the number because a number alone does not identify a project:
        // it can be taken over by another one. The test of the gone project depends on this pair.
        request.projectCode = EditorProjectCode(project);
        request.showTemplateRows = templates;
        TableWindowController::Layout layout;
        // The result is kept until the end, so the layout and the column lists are applied after a
        // failed load too. Those two steps must therefore stay silent then, or
        // loadFailuresAreToldOnce would count a second message.
        const bool loaded = controller.Load(request, layout);
        controller.ApplyTableLayout(layout);
        controller.Columns().ApplyAll();
        return loaded;
    }

    // Looks the position up by field name on each call, so the tests do not depend on the order of
    // the columns.
    int column(const char* field) { return model.findField(field); }
    // Reads the edit role, the value the cell holds, rather than the text it shows.
    QString cell(int row, const char* field) { return model.index(row, column(field)).data(Qt::EditRole).toString(); }
    // Reads the hole codes from the database and not from the model, so a test sees what was
    // really written. They come in the order of ZuanKongXuHao, which is the order the expected
    // lists use.
    std::vector<std::string> codes(int project)
    {
        return db.column("SELECT ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = " + std::to_string(project) +
                         " ORDER BY ZuanKongXuHao");
    }

    // The order of these members matters: fee and controller are built from db, and controller
    // from model, so those have to be declared first. Destruction runs the other way, so the
    // controller goes while the model, the messages and the database still exist.
    EditorTestDatabase db;
    RecordingMessageService messages;
    RecordsetTableModel model;
    FeeSession fee;
    TableWindowController controller;
    // Stays true only if each setup statement and the database itself succeeded.
    bool ok = true;
};
} // namespace

// The class holds no state. A test that needs a controller builds its own with a fresh database,
// so no test sees rows left by another and they can run in any order. Qt calls a slot ending in
// _data first and then runs the test of the same name once for each row it made.
class TableWindowControllerTest : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsTheWindowsRowsCaptionsAndDefaults_data();
    void loadReadsTheWindowsRowsCaptionsAndDefaults();
    void loadFailuresAreToldOnce();
    void deleteAsksThenDeletesAllOrNone_data();
    void deleteAsksThenDeletesAllOrNone();
    void batchValuesWriteTheChosenCaptionsOfTheRowsOnly();
    void exportedLinesImportIntoAnotherProjectAndABrokenLineImportsNothing();
    void aProjectGoneSinceTheWindowOpenedIsNeitherReadNorWritten_data();
    void aProjectGoneSinceTheWindowOpenedIsNeitherReadNorWritten();
    void amountOfAStatisticsRowIsTheEnginesAmount();
    void refusedCommitNamesTheMissingRelatedTableAndIsDropped();
    void complexityColumnFollowsTheRowsSoilOrRock();
    void widthListsReadAndWriteWholePoints_data();
    void widthListsReadAndWriteWholePoints();
    void buttonsOfferedFollowTheKindOfTable_data();
    void buttonsOfferedFollowTheKindOfTable();
    void restoreCopiesOnTheSessionItWasGiven();
    void aBusyDatabaseIsToldInChineseAloneByEveryWrite();
};

void TableWindowControllerTest::loadReadsTheWindowsRowsCaptionsAndDefaults_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("project");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<int>("rows");
    // The project number a new row must get by default. It is also the number under which the test
    // counts the stored rows at the end.
    QTest::addColumn<int>("newRowProject");
    QTest::newRow("project's holes") << "g_ZuanKong" << 1 << false << 3 << 1;
    QTest::newRow("another project") << "g_ZuanKong" << 2 << false << 1 << 2;
    QTest::newRow("project's prices") << "u_ZuanKongJJ" << 1 << false << 1 << 1;
    // With the template rows shown, the window lists the rows stored under project -1 instead of
    // those of the project asked for, and a new row joins them: project 1 is requested, yet the
    // new row gets -1.
    QTest::newRow("standard prices") << "u_ZuanKongJJ" << 1 << true << 3 << -1;
}

void TableWindowControllerTest::loadReadsTheWindowsRowsCaptionsAndDefaults()
{
    QFETCH(QString, table);
    QFETCH(int, project);
    QFETCH(bool, templates);
    QFETCH(int, rows);
    QFETCH(int, newRowProject);
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(c.load(table.toStdString(), "表", project, templates));
    QVERIFY(c.messages.shown().empty());
    QCOMPARE(c.model.rowCount(), rows);
    // The project column is hidden by the layout row and every shown column has its caption.
    QVERIFY(c.controller.IsColumnHidden(c.column("GongChengXuHao")));
    // Checks each column that is not hidden; on failure the field name is printed, which tells
    // which column lacks its caption.
    for (int column = 0; column < c.model.columnCount(); ++column) {
        if (!c.controller.IsColumnHidden(column))
            QVERIFY2(!c.model.headerData(column, Qt::Horizontal).toString().isEmpty(), c.model.fieldName(column).c_str());
    }
    // A negative result means that no row could be added, so the index is checked before it is
    // used below.
    const int added = c.model.appendRow();
    QVERIFY(added >= 0);
    QCOMPARE(c.model.value(added, c.column("GongChengXuHao")).toText(), std::to_string(newRowProject));
    QCOMPARE(c.model.value(added, c.column("BiaoZhunXuHao")).toText(), std::string("0"));
    // The new row nobody typed into is not written.
    c.controller.Close();
    // Counts in the database after Close. For the holes of project 1 the model had 3 rows plus the
    // added one, and the table must still hold 3.
    QCOMPARE(c.db.value("SELECT count(*) FROM " + table.toStdString() +
                        " WHERE GongChengXuHao = " + std::to_string(newRowProject)),
             std::to_string(rows));
}

// Goes through two failures with different texts, a table that does not exist and a closed
// database. Each must give exactly one message and a false result.
void TableWindowControllerTest::loadFailuresAreToldOnce()
{
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(!c.load("g_NoSuchTable", "无此表"));
    QCOMPARE(c.messages.texts(), std::vector<std::string>{"数据表打开失败!"});
    QCOMPARE(c.model.rowCount(), 0);
    // Emptied so that the next check sees only what Requery says. After a failed load there is no
    // table to read again, so it returns false without repeating the message.
    c.messages.clear();
    TableWindowController::Layout layout;
    QVERIFY(!c.controller.Requery(layout));
    QVERIFY(c.messages.shown().empty());

    // With the connection closed even a table that exists cannot be read, and the message speaks
    // of the database, not of the table.
    c.db.database().Close();
    QVERIFY(!c.load("g_ZuanKong", "钻孔表"));
    QCOMPARE(c.messages.texts(), std::vector<std::string>{"数据库打开失败!"});
    QCOMPARE(c.messages.shown().front().icon, IMessageService::Icon::Error);
}

void TableWindowControllerTest::deleteAsksThenDeletesAllOrNone_data()
{
    QTest::addColumn<bool>("answerOk");
    QTest::addColumn<QString>("trigger");
    // The expected RowsChange as an int, so the data table needs no type of its own; the test
    // casts the result of DeleteRows the same way.
    QTest::addColumn<int>("change");
    QTest::addColumn<QStringList>("left");
    // One message is the question alone; two are the question and then the report of the refusal.
    QTest::addColumn<int>("messages");
    const QString none;
    // The trigger makes the database refuse to delete ZK1 alone, so the deletion fails partway
    // through the chosen rows and has to be undone.
    const QString keepZK1 = QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON g_ZuanKong WHEN OLD.ZuanKongBianHao = "
                                           "'ZK1' BEGIN SELECT RAISE(ABORT, 'kept'); END");
    const QStringList all{"ZK1", "ZK2", "ZK3"};
    QTest::newRow("cancelled") << false << none << int(TableWindowController::RowsChange::None) << all << 1;
    QTest::newRow("deleted") << true << none << int(TableWindowController::RowsChange::Written) << QStringList{"ZK2"}
                             << 1;
    // ZK3 goes before ZK1 is refused, and comes back.
    QTest::newRow("refused") << true << keepZK1 << int(TableWindowController::RowsChange::Refused) << all << 2;
}

void TableWindowControllerTest::deleteAsksThenDeletesAllOrNone()
{
    QFETCH(bool, answerOk);
    QFETCH(QString, trigger);
    QFETCH(int, change);
    QFETCH(QStringList, left);
    QFETCH(int, messages);
    // Only the refused case has a trigger. For the others the list stays empty, so no empty
    // statement is run as setup.
    Controller c(trigger.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{trigger.toStdString()});
    QVERIFY(c.ok);
    QVERIFY(c.load("g_ZuanKong", "钻孔表"));
    // The answer must be waiting before DeleteRows is called, because the question is asked and
    // answered inside that call.
    c.messages.script({answerOk ? IMessageService::Answer::Ok : IMessageService::Answer::Cancel});
    // ZK1 and ZK3 (the rows are in number order).
    QCOMPARE(int(c.controller.DeleteRows({0, 2})), change);
    // The question comes first and names the number of rows: the indexes 0 and 2 make two records.
    QCOMPARE(c.messages.shown().front().text,
             std::string(
                 "你正准备删除2条记录。\n\n假如你单击“确定”，你将不能撤销这个删除操作。\n你确认要删除这些记录吗？"));
    QCOMPARE(int(c.messages.shown().size()), messages);
    if (messages > 1)
        QVERIFY(c.messages.shown().back().text.find("没有删除任何记录") != std::string::npos);
    std::vector<std::string> expected;
    for (const QString& code : left)
        expected.push_back(code.toStdString());
    // Read from the database: after a deletion only ZK2 is left, while after a cancel or a refusal
    // all three codes are there.
    QCOMPARE(c.codes(1), expected);
}

// The batch is a map from captions to values, where the value 不修改 leaves that field as it is. The
// test covers a batch with nothing to write, one that writes some rows, and one that the database
// refuses.
void TableWindowControllerTest::batchValuesWriteTheChosenCaptionsOfTheRowsOnly()
{
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(c.load("g_ZuanKong", "钻孔表"));
    // Nothing chosen: nothing is written.
    QCOMPARE(c.controller.ApplyBatchValues({0, 2}, {{"场地描述", "不修改"}}), TableWindowController::RowsChange::None);
    // Only the site description is written. The hole code carries 不修改, so ZK1 and ZK3 keep their
    // codes instead of both being given that text.
    QCOMPARE(c.controller.ApplyBatchValues({0, 2}, {{"场地描述", "沙漠"}, {"钻孔编号", "不修改"}}),
             TableWindowController::RowsChange::Written);
    QVERIFY(c.messages.shown().empty());
    // Index 1 was not among the chosen rows, so ZK2 keeps 岩溶 between the two changed rows.
    QCOMPARE(c.db.column("SELECT ZuanKongBianHao || ' ' || ChangDiMiaoShu FROM g_ZuanKong WHERE GongChengXuHao = 1 "
                         "ORDER BY ZuanKongXuHao"),
             (std::vector<std::string>{"ZK1 沙漠", "ZK2 岩溶", "ZK3 沙漠"}));

    // One refused row: no row changes, told once.
    QVERIFY(c.db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON g_ZuanKong WHEN NEW.ZuanKongBianHao = 'ZK3' "
                      "BEGIN SELECT RAISE(ABORT, 'not ZK3'); END"));
    // The trigger refuses only ZK3, the last of the three rows. ZK1 and ZK2 would pass on their
    // own, so finding no row with 高原 below shows that the whole batch is undone.
    QCOMPARE(c.controller.ApplyBatchValues({0, 1, 2}, {{"场地描述", "高原"}}),
             TableWindowController::RowsChange::Refused);
    QCOMPARE(c.messages.shown().size(), size_t(1));
    QVERIFY(c.messages.shown().front().text.find("没有修改任何记录") != std::string::npos);
    QCOMPARE(c.db.value("SELECT count(*) FROM g_ZuanKong WHERE ChangDiMiaoShu = '高原'"), std::string("0"));
}

void TableWindowControllerTest::exportedLinesImportIntoAnotherProjectAndABrokenLineImportsNothing()
{
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(c.load("g_ZuanKong", "钻孔表"));
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("holes.txt")).toStdString();
    // The null pointer stands for all rows, where the call below passes a list of chosen indexes.
    // The flag asks for the caption line; ImportFile is given the same flag when it reads the file
    // back.
    QVERIFY(c.controller.WriteExportFile(path, ";", true, nullptr));
    // Only chosen rows: the caption line and one line.
    std::vector<std::vector<std::string>> lines;
    const std::vector<int> second{1};
    QVERIFY(c.controller.BuildExportLines(&second, true, lines));
    QCOMPARE(lines.size(), size_t(2));
    QCOMPARE(lines[1][size_t(std::find(lines[0].begin(), lines[0].end(), "钻孔编号") - lines[0].begin())],
             std::string("ZK2"));

    // Project 5 has no holes, so all rows found there later come from the import.
    QVERIFY(c.load("g_ZuanKong", "钻孔表", 5));
    QCOMPARE(c.model.rowCount(), 0);
    // The file was written with semicolons, and the import is not told the separator.
    QVERIFY(c.controller.ImportFile(path, true));
    QVERIFY(c.messages.shown().empty());
    // In SQL, joining text with NULL gives NULL, which would hide the whole row from the
    // comparison. The ~ keeps an empty water depth visible and distinct from an empty text.
    const std::string row = "SELECT ZuanKongBianHao || '|' || ifnull(ShuiWeiShenDu, '~') || '|' || ChangDiMiaoShu "
                            "FROM g_ZuanKong WHERE GongChengXuHao = ";
    // The same query on both projects must give the same rows in the same order; only the project
    // number differs.
    QCOMPARE(c.db.column(row + "5 ORDER BY ZuanKongXuHao"), c.db.column(row + "1 ORDER BY ZuanKongXuHao"));

    // A file without rows to write leaves no file; a broken third line imports nothing.
    QVERIFY(c.load("g_ZuanKong", "钻孔表", 9));
    const std::string none = dir.filePath(QStringLiteral("none.txt")).toStdString();
    QVERIFY(!c.controller.WriteExportFile(none, ",", true, nullptr));
    QCOMPARE(c.messages.texts(), std::vector<std::string>{"导出数据文件出错.\n"});
    // A failed export must not leave an empty file behind that could be taken for a good one.
    QVERIFY(!QFile::exists(QString::fromStdString(none)));
    c.messages.clear();
    // The first two lines hold 2 values each and the third holds 15. The flag says there is no
    // caption line, so the broken line is counted as the third, and that number has to appear in
    // the message.
    QVERIFY(!c.controller.ImportText("1,ZK1\n2,ZK2\n3,ZK3,1,2,3,4,5,6,7,8,9,10,11,12,13\n", false));
    QCOMPARE(c.messages.shown().size(), size_t(1));
    QVERIFY2(c.messages.texts().front().find("第3行") != std::string::npos, c.messages.texts().front().c_str());
    // The two good lines before the broken one must not stay either.
    QCOMPARE(c.db.value("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 9"), std::string("0"));

    c.messages.clear();
    QVERIFY(!c.controller.ImportFile(dir.filePath(QStringLiteral("missing.txt")).toStdString(), true));
    QCOMPARE(c.messages.texts().size(), size_t(1));
    // Comparing with 0 means that the text starts with this, not just that it contains it.
    QVERIFY(c.messages.texts().front().find("File Path Name: <") == 0);
}

// Another program deleted the window's project and made one that took its number, between the
// window's command and its read or write: the window shows none of the new project's rows and
// writes none into it; the handler (the program) is told once why.
void TableWindowControllerTest::aProjectGoneSinceTheWindowOpenedIsNeitherReadNorWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("table");
    for (const char* command : {"load", "requery", "import"})
        QTest::newRow(command) << command << "g_ZuanKong";
    // The restore needs a table that has standard rows, so this case uses the price table and not
    // the holes.
    QTest::newRow("restore") << "restore" << "u_ZuanKongJJ";
}

void TableWindowControllerTest::aProjectGoneSinceTheWindowOpenedIsNeitherReadNorWritten()
{
    QFETCH(QString, command);
    QFETCH(QString, table);
    Controller c;
    QVERIFY(c.ok);
    std::vector<std::string> told;
    // Collects each report, so the comparison below catches a second one as well as a missing one.
    c.controller.SetProjectGoneHandler([&](const std::string& why) { told.push_back(why); });
    const std::string title = table == "g_ZuanKong" ? "钻孔表" : "钻孔基价表";
    // The other commands work on a window already open, so the load has to succeed before the
    // project is replaced. For load itself the first load is the one under test.
    if (command != "load")
        QVERIFY(c.load(table.toStdString(), title));
    std::vector<std::string> made;
    // Plays the other program from inside the session, between the start of the command and its
    // access to the data. Replacing the project before the command would not test that gap.
    c.fee.beforeProjectWrite = [&] {
        // The replacement happens once. The query at the end of this function finds at least the
        // new hole, so made is no longer empty and later calls, such as that of the last Requery,
        // change nothing.
        if (!made.empty())
            return;
        // The project keeps its number 1 and gets the code XY, which is how the number comes to
        // belong to another project. The old holes and prices go, and one hole of the new project
        // is added.
        QVERIFY(c.db.exec("DELETE FROM g_ZuanKong WHERE GongChengXuHao = 1; DELETE FROM u_ZuanKongJJ WHERE "
                          "GongChengXuHao = 1; UPDATE g_GongCheng SET GCBH = 'XY' WHERE GongChengXuHao = 1;"
                          "INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
                          "VALUES (0, 1, 1, 'XY-1');"));
        // Remembers the rows of the new project as they are now: one line, "hole XY-1". An import
        // would add a hole line and a restore would add price lines, so comparing with this list
        // later shows either.
        made = c.db.column("SELECT 'hole ' || ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 1 UNION ALL "
                           "SELECT 'price ' || ShunXuHao FROM u_ZuanKongJJ WHERE GongChengXuHao = 1");
    };
    // Starts as true, so a command that never ran would fail the check below.
    bool done = true;
    if (command == "load") {
        done = c.load(table.toStdString(), title);
    } else if (command == "requery") {
        TableWindowController::Layout layout;
        done = c.controller.Requery(layout);
    } else if (command == "import") {
        // The line is well formed, so the refusal can only come from the project.
        done = c.controller.ImportText("7,ZK7\n", false);
    } else {
        done = c.controller.RestoreStandardRows();
    }
    QVERIFY(!done);
    // The text names both sides: E1 is the code the window was loaded with, and XY is the one now
    // stored under that number.
    QCOMPARE(told, std::vector<std::string>{"工程“E1”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”，"
                                            "可能是另一个程序删除并新建了工程。"});
    // With a handler set, the controller leaves the telling to it and shows no message itself.
    QVERIFY(c.messages.shown().empty());
    // Only the two reading commands empty the model; a refused import or restore is checked
    // through the tables alone.
    if (command == "load" || command == "requery")
        QCOMPARE(c.model.rowCount(), 0);
    QCOMPARE(c.db.column("SELECT 'hole ' || ZuanKongBianHao FROM g_ZuanKong WHERE GongChengXuHao = 1 UNION ALL "
                         "SELECT 'price ' || ShunXuHao FROM u_ZuanKongJJ WHERE GongChengXuHao = 1"),
             made);

    // Without a handler the window says it itself.
    c.controller.SetProjectGoneHandler({});
    // An empty handler takes the old one away. The project is still gone, so the same refusal now
    // arrives as a message.
    TableWindowController::Layout layout;
    QVERIFY(!c.controller.Requery(layout));
    QCOMPARE(c.messages.shown().size(), size_t(1));
}

void TableWindowControllerTest::amountOfAStatisticsRowIsTheEnginesAmount()
{
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(c.load("g_ZuanKongTJ", "钻孔统计表"));
    const int quantity = c.column("ShuLiang");
    QVERIFY(c.model.setValue(1, c.column("XiShu"), DbValue(1.0)));
    QVERIFY(c.model.setValue(1, c.column("DanJia"), DbValue(117.0)));
    QVERIFY(c.model.setValue(1, quantity, DbValue(1.23456)));
    // The second argument is the column just changed. The amount is worked out from the values in
    // the model, which have not been committed yet.
    c.controller.RecomputeAmount(1, quantity);
    // Factors to 3 decimals, the amount to 1: 1 x 117 x 1.235 = 144.495 -> 144.5.
    QCOMPARE(c.cell(1, "JinE"), QStringLiteral("144.5"));

    // 1e308 times 117 is beyond the largest double, about 1.8e308, so the amount would be
    // infinite.
    QVERIFY(c.model.setValue(1, quantity, DbValue(1e308)));
    c.controller.RecomputeAmount(1, quantity);
    // The 4 is neither of the quantities set above: the refused 1e308 is dropped, and so is the
    // 1.23456 before it.
    QCOMPARE(c.cell(1, "ShuLiang"), QStringLiteral("4"));
    QCOMPARE(c.messages.texts().size(), size_t(1));
    QVERIFY(c.messages.texts().front().find("的数据超出范围：金额无法计算。") != std::string::npos);

    // A window whose title is no statistics title leaves the amount alone.
    QVERIFY(c.load("g_ZuanKongTJ", "钻孔表"));
    // The table is the same as above and only the title differs. With quantity 5 the amount still
    // reads 156, so the title decides whether it is worked out.
    QVERIFY(c.model.setValue(1, quantity, DbValue(5.0)));
    c.controller.RecomputeAmount(1, quantity);
    QCOMPARE(c.cell(1, "JinE"), QStringLiteral("156"));
}

void TableWindowControllerTest::refusedCommitNamesTheMissingRelatedTableAndIsDropped()
{
    Controller c;
    QVERIFY(c.ok);
    QVERIFY(c.load("g_YuanWeiMX1", "原位测试明细表1"));
    // The edit is only pending after setData. The database gets to refuse the 9 when the row is
    // committed, because no row of the related table has that number.
    QVERIFY(c.model.setData(c.model.index(0, c.column("YuanWeiXuHao")), QStringLiteral("9")));
    QVERIFY(!c.model.commitPendingEdit());
    // Takes the database's own error text and tells it as a sentence that names the related table
    // by its title. It returns false, since the edit was not saved.
    QVERIFY(!c.controller.ShowCommitFailure(c.model.lastError().toStdString()));
    QCOMPARE(c.messages.texts(),
             std::vector<std::string>{
                 "由于在“原位测试表”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"});
    // Going on drops the refused edit (after telling it again); the table keeps its row.
    c.controller.CommitPendingEdit();
    QVERIFY(!c.model.hasPendingEdit());
    // The query needs no condition because the table holds a single row, and that row still has
    // its 1.
    QCOMPARE(c.db.value("SELECT YuanWeiXuHao FROM g_YuanWeiMX1"), std::string("1"));
}

void TableWindowControllerTest::complexityColumnFollowsTheRowsSoilOrRock()
{
    // The added row has no soil or rock type, which gives the third case beside the fixture's two
    // rows.
    Controller
        c({"INSERT INTO g_TuCeng (BiaoZhunXuHao, GongChengXuHao, TuCengLeiXingXuHao, TuShiLeiXing, TuCengBianHao) "
           "VALUES (0, 1, 3, NULL, '4')"},
          {"coded_lists.sql"});
    QVERIFY(c.ok);
    QVERIFY(c.load("g_TuCeng", "土层表"));
    const int level = c.column("JiBieXuHao");
    // Reads the entries that a cell offers at this moment. The list is built when the user moves
    // to a cell, so each check has to follow its OnCellMoved.
    auto entries = [&](int row) {
        return c.model.index(row, level).data(RecordsetTableModel::ValueListRole).toStringList();
    };
    // Rows: 1 soil, 2 rock, 3 neither.
    c.controller.Columns().OnCellMoved(0, level);
    // Soil offers only the levels 1 and 2 and rock only level 5: the same column offers different
    // lists depending on the row.
    QCOMPARE(entries(0), (QStringList{QStringLiteral("1  \tⅠ—流塑软土"), QStringLiteral("2  \tⅡ")}));
    c.controller.Columns().OnCellMoved(1, level);
    QCOMPARE(entries(1), QStringList{QStringLiteral("5  \tⅤ—极软岩")});
    // Checked before the third row, so the one message found afterwards belongs to that row.
    QVERIFY(c.messages.shown().empty());
    c.controller.Columns().OnCellMoved(2, level);
    QCOMPARE(c.messages.texts(), std::vector<std::string>{"请先选择土石类型.\n"});
    QVERIFY(entries(2).isEmpty());
    // The table's own key column offers no list.
    QVERIFY(!c.model.columnOffersValueList(c.column("TuCengLeiXingXuHao")));
}

void TableWindowControllerTest::widthListsReadAndWriteWholePoints_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<QString>("written");
    QTest::newRow("as stored") << "80|120|" << 2 << QList<double>{80, 120} << "80|120|";
    // The empty piece after the last bar is a piece too: the next column gets the narrowest width.
    QTest::newRow("one column more") << "80|120|" << 3 << QList<double>{80, 120, 20} << "80|120|20|";
    // The piece 60 has no column to go to and is dropped, also from the text written back.
    QTest::newRow("more pieces than columns") << "80|120|60|" << 2 << QList<double>{80, 120} << "80|120|";
    // An empty list is one empty piece: the first column gets the narrowest width.
    QTest::newRow("empty") << "" << 2 << QList<double>{20} << "20|";
    // 5 is below the narrowest width and abc is no number, so both become 20. 99.6 is kept when
    // read and rounded only when written, giving 100.
    QTest::newRow("narrow or unreadable") << "5|abc|99.6|" << 3 << QList<double>{20, 20, 99.6} << "20|20|100|";
}

void TableWindowControllerTest::widthListsReadAndWriteWholePoints()
{
    QFETCH(QString, stored);
    QFETCH(int, columns);
    QFETCH(QList<double>, widths);
    QFETCH(QString, written);
    // Both functions are static, so this test needs neither a controller nor a database.
    const std::vector<double> read = TableWindowController::StoredWidths(stored.toStdString(), columns);
    QCOMPARE(QList<double>(read.begin(), read.end()), widths);
    // A bar follows each width, the last one too: 80 and 120 give "80|120|".
    QCOMPARE(QString::fromStdString(TableWindowController::WidthList(read)), written);
}

void TableWindowControllerTest::buttonsOfferedFollowTheKindOfTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("templates");
    QTest::addColumn<bool>("statistics");
    QTest::addColumn<bool>("restore");
    QTest::newRow("statistics") << "g_ZuanKongTJ" << false << true << false;
    QTest::newRow("data") << "g_ZuanKong" << false << false << false;
    QTest::newRow("library") << "u_ZuanKongJJ" << false << false << true;
    // The standard rows are what a restore copies from, so a window showing them does not offer to
    // restore them.
    QTest::newRow("standard library") << "u_ZuanKongJJ" << true << false << false;
    // The name starts with u_ like that of the price table, yet there is nothing to restore here.
    QTest::newRow("configuration") << "u_PeiZhi" << false << false << false;
}

void TableWindowControllerTest::buttonsOfferedFollowTheKindOfTable()
{
    QFETCH(QString, table);
    QFETCH(bool, templates);
    QFETCH(bool, statistics);
    QFETCH(bool, restore);
    Controller c;
    QVERIFY(c.ok);
    // The title is the same for each table, so the answers here cannot come from it, unlike the
    // amount of a statistics row.
    c.load(table.toStdString(), "表", 1, templates);
    QCOMPARE(c.controller.IsStatisticsTable(), statistics);
    QCOMPARE(c.controller.CanRestoreStandardRows(), restore);
}

// The restore runs on the fee connection of the session the controller was built with (here the
// test's own database), not on a connection of the program's, and into the window's project.
void TableWindowControllerTest::restoreCopiesOnTheSessionItWasGiven()
{
    // Adds a second price row to project 1, so the restore has a value of 999.0 to replace as well
    // as a row to add.
    Controller c({"INSERT INTO u_ZuanKongJJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShenDuXuHao, TuShiHuaFen, "
                  "TuShiLeiBie, ShouFeiJiJia) VALUES (1, 0, 2, 1, 1, 2, 999.0)"});
    QVERIFY(c.ok);
    // The session stands on project 7 while the window shows project 1. If the restore took the
    // project from the session, the rows would end up under 7.
    c.fee.projectNo = 7;
    QVERIFY(c.load("u_ZuanKongJJ", "钻孔基价表"));
    QVERIFY(c.controller.RestoreStandardRows());
    QVERIFY(c.messages.shown().empty());
    // The 999.0 of row 2 is gone and the three standard prices stand in its place. SQLite writes a
    // real number as text with its decimal, hence 71.0.
    QCOMPARE(c.db.column("SELECT ShunXuHao || ':' || ShouFeiJiJia FROM u_ZuanKongJJ WHERE GongChengXuHao = 1 "
                         "ORDER BY ShunXuHao"),
             (std::vector<std::string>{"1:71.0", "2:84.0", "3:160.0"}));
    QCOMPARE(c.db.value("SELECT count(*) FROM u_ZuanKongJJ WHERE GongChengXuHao = 7"), std::string("0"));
}

// While another program holds the write lock past the busy timeout, every write of the window
// (text import, delete, batch edit, restore of the standard rows) is refused with the database's
// Chinese reason alone: no connection frame, no statement that waited. Nothing changes.
void TableWindowControllerTest::aBusyDatabaseIsToldInChineseAloneByEveryWrite()
{
    Controller c;
    QVERIFY(c.ok);
    sqlite3* other = nullptr;
    QCOMPARE(sqlite3_open(c.db.path().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Other connections
    // can still read, which is why the loads below succeed and only the writes are refused.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // 50 milliseconds keep the test short, since each refused write waits that long before it
    // gives up.
    c.db.database().SetBusyTimeout(50);
    const std::string busy =
        "数据库正被其他程序或窗口写入，等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。";

    QVERIFY(c.load("g_ZuanKong", "钻孔表"));
    QVERIFY(!c.controller.ImportText("9,ZK9\n", false));
    // Of the four writes only the deletion asks first, so one answer is enough.
    c.messages.script({IMessageService::Answer::Ok});
    QCOMPARE(c.controller.DeleteRows({0}), TableWindowController::RowsChange::Refused);
    QCOMPARE(c.controller.ApplyBatchValues({0}, {{"场地描述", "高原"}}), TableWindowController::RowsChange::Refused);
    // The restore needs the price table, so the window changes tables while the lock is still
    // held.
    QVERIFY(c.load("u_ZuanKongJJ", "钻孔基价表"));
    QVERIFY(!c.controller.RestoreStandardRows());
    // Four writes give five texts, because the question of the deletion is among them. The restore
    // puts its own sentence first and the reason after it; the others begin with the reason.
    const std::vector<std::string> expected = {
        busy + "\n\n没有导入任何数据。",
        "你正准备删除1条记录。\n\n假如你单击“确定”，你将不能撤销这个删除操作。\n你确认要删除这些记录吗？",
        busy + "\n\n没有删除任何记录。",
        busy + "\n\n没有修改任何记录。",
        "未能用标准基价表覆盖当前基价表，当前基价表保持不变。\n\n" + busy,
    };
    QCOMPARE(c.messages.texts(), expected);

    // Gives the lock back before the connection is closed and the holes are counted.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(c.codes(1), (std::vector<std::string>{"ZK1", "ZK2", "ZK3"}));
}

// Starts only a core application, without the GUI part, so code that created a widget on these
// paths would break the test.
QTEST_GUILESS_MAIN(TableWindowControllerTest)
#include "TableWindowController_test.moc"
