// The all-statistics command and what every statistics command does: the current project's
// tables computed with its own categories and the options of the run, and one summary that names
// what failed and why.

#include "RunningProgram.h"

#include "app/AppGlobals.h"
#include "app/COptionsDialog.h"
#include "app/CSumView.h"
#include "app/CommandIds.h"
#include "app/StatisticsCommand.h"
#include "platform/IniFile.h"
#include "stats/StatTableRegistry.h"
#include "support/RecordingProgress.h"

#include <QCheckBox>
#include <QListWidget>
#include <QStatusBar>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>

#include <QtTest>

Q_DECLARE_METATYPE(std::vector<StatisticsCommand::Result>)

namespace
{
// Counts the paint events of a status bar, while it lives, that show the message text.
class PaintCounter : public QObject
{
public:
    PaintCounter(QStatusBar* bar, QString text, int& paints) : m_bar(bar), m_text(std::move(text)), m_paints(paints)
    {
        bar->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_bar->currentMessage() == m_text)
            ++m_paints;
        return false;
    }

private:
    QStatusBar* m_bar;
    QString m_text;
    int& m_paints;
};
} // namespace

class StatisticsCommandTest : public QObject
{
    Q_OBJECT

private:
    // Every statistics table and the sums of the fixture project, for before/after comparisons.
    static std::vector<std::string> snapshot(const RunningProgram& program)
    {
        std::vector<std::string> all;
        for (const StatTableInfo& table : StatTableRegistry::Tables()) {
            const auto part = program.rows(std::string("SELECT * FROM ") + table.tableName +
                                           " WHERE GongChengXuHao=1 ORDER BY BiaoZhunXuHao, ShunXuHao");
            all.insert(all.end(), part.begin(), part.end());
            all.push_back(std::string("-- ") + table.tableName);
        }
        const auto sums = program.rows("SELECT * FROM g_TJResult ORDER BY GongChengXuHao, ShunXuHao");
        all.insert(all.end(), sums.begin(), sums.end());
        return all;
    }

private slots:
    void allStatisticsFillsEveryTableAndSumsUpOnce()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        program.frame()->RunCommand(CommandId::StatAllTables);
        const auto& shown = program.messages->shown();
        QCOMPARE(shown.size(), std::size_t(1));
        const std::string summary = shown[0].text;

        // Every table is filled, in the registry's order, and the summary says so; it names the
        // tables of the items that the fixture leaves without a price or with an empty price, each
        // counted once (a summary table's recomputed per-hole items are not counted again).
        for (const StatTableInfo& table : StatTableRegistry::Tables())
            QVERIFY2(program.count(table.tableName) > 0, table.tableName);
        QCOMPARE(summary, std::string("全部数据统计完成，10个统计表均已统计。\n\n"
                                      "以下统计表有未能计价的内容，相应费用不足：\n"
                                      "取样统计表：2项没有对应的基价，1项按空单价（0元）计价\n"
                                      "室内试验统计表：3项没有对应的基价，1项按空单价（0元）计价\n"
                                      "标贯统计表：3项没有对应的基价\n"
                                      "动探统计表：1项按空单价（0元）计价\n"
                                      "静探统计表：1项没有对应的基价"));
        QCOMPARE(shown[0].caption, std::string("警告"));

        // Each table's computation replaces the project's rows: a second run gives the same tables.
        const auto first = snapshot(program);
        program.frame()->RunCommand(CommandId::StatAllTables);
        QCOMPARE(snapshot(program), first);
        QCOMPARE(program.messages->shown().size(), std::size_t(2));
        QCOMPARE(program.messages->shown()[1].text, summary);
    }

    // The ten tables are computed in the fixed order, each per-hole table before its summary,
    // with the progress shown as each one runs and hidden at the end.
    void allStatisticsShowsProgressInTheFixedOrder()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        RecordingProgress progress;
        const auto results = StatisticsCommand::ComputeAll(program.app->Session(), &progress);
        QStringList order;
        for (const auto& result : results)
            order << QString::fromStdString(result.tableName);
        QCOMPARE(order, QStringList({"g_ZuanKongDKTJ", "g_ZuanKongTJ", "g_TanJingDKTJ", "g_TanJingTJ", "g_QuYangTJ",
                                     "g_ShiNeiSYTJ", "g_BiaoGuanTJ", "g_DongTanTJ", "g_JingTanTJ", "g_ShiZiBanTJ"}));
        // The first text each table shows, in the order shown.
        const std::vector<std::string> firstTexts = {
            "text 正在统计全部钻孔单孔数据...", "text 正在统计钻孔数据...",     "text 正在统计全部探井单孔数据...",
            "text 正在统计探井数据...",         "text 正在统计全部取样数据...", "text 正在统计全部室内试验数据...",
        };
        auto from = progress.calls.begin();
        for (const std::string& text : firstTexts) {
            from = std::find(from, progress.calls.end(), text);
            QVERIFY2(from != progress.calls.end(), text.c_str());
        }
        QCOMPARE(progress.calls.back(), std::string("hide"));
    }

    // With no project open the command still runs, and the engine refuses every table: one summary,
    // no rows written under project number -2.
    void allStatisticsWithoutProjectTellsWhy()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        CProjectInitDialog::ProjectChoice none = program.app->CurrentProject();
        none.number = -2;
        program.app->SetCurrentProject(none);
        program.frame()->RunCommand(CommandId::StatAllTables);
        QCOMPARE(program.messages->texts(),
                 std::vector<std::string>{"全部数据统计未能完成，统计表均保持原有数据：\n\n钻孔单孔统计表、钻孔统计表、"
                                          "探井单孔统计表、探井统计表、取样统计表、室内试验统计表、标贯统计表、"
                                          "动探统计表、静探统计表、十字板剪切统计表：\n没有打开的工程，不能统计。\n"});
        QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
        QCOMPARE(program.count("g_TJResult", -2), 0);
        QCOMPARE(program.count("g_ZuanKongDKTJ", -2), 0);
    }

    // A project table that cannot be read is told as a read failure with its reason, for one table
    // and for all of them, never as a project without work categories; nothing is written.
    void aProjectTableThatCannotBeReadIsToldAsAReadFailure()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(program.exec("ALTER TABLE g_GongCheng RENAME TO g_GongCheng_hidden"));
        QVERIFY(!StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongDKTJ", *program.messages, nullptr));
        program.frame()->RunCommand(CommandId::StatAllTables);
        const auto texts = program.messages->texts();
        QCOMPARE(texts.size(), std::size_t(2));
        QVERIFY2(texts[0].rfind("钻孔单孔统计表未能统计：\n\n读取工程记录(g_GongCheng)失败！", 0) == 0, texts[0].c_str());
        QVERIFY2(texts[1].rfind("全部数据统计未能完成，统计表均保持原有数据：\n\n钻孔单孔统计表、钻孔统计表、", 0) == 0,
                 texts[1].c_str());
        QVERIFY2(texts[1].find("十字板剪切统计表：\n读取工程记录(g_GongCheng)失败！") != std::string::npos,
                 texts[1].c_str());
        for (const std::string& text : texts)
            QVERIFY2(text.find("工作类别") == std::string::npos, text.c_str());
        QCOMPARE(program.count("g_ZuanKongDKTJ"), 0);
        QCOMPARE(program.count("g_TJResult"), 0);
    }

    // Another program holds the fee database's write lock (a long import): the all-statistics
    // command waits once with the window painted and its timers running, stops at the first table
    // that waited in vain and says so once, in Chinese, without the connection's frame
    // ("Connection String = ..."); every table keeps its rows. The statistics tab's command for
    // one table says the same. Once the lock is gone the same command computes.
    void aBusyDatabaseStopsTheRunAtItsFirstTableAndTheWindowStaysAlive()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        program.frame()->RunCommand(CommandId::StatAllTables);
        const std::string computed = program.messages->texts().at(0);
        program.messages->clear();
        const auto before = snapshot(program);

        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(program.database().c_str(), &other), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        CADODataBase& fee = program.app->Session().fee;
        fee.SetBusyTimeout(1000);
        const uint64_t timedOut = fee.BusyWaitsTimedOut();

        // A timer that is due at every turn of the event loop: while the status bar says why
        // the program waits, it finds the window asked to close (its close button), which stays:
        // the work that waits is still running.
        const QString waiting = QString::fromUtf8(CMainFrame::kWaitingForDatabaseText);
        int ticks = 0;
        bool closedMeanwhile = false;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (program.frame()->statusBar()->currentMessage() != waiting)
                return;
            if (++ticks == 1)
                closedMeanwhile = program.frame()->close();
        });
        timer.start();
        // The status bar holds the progress display.
        int paints = 0;
        PaintCounter counter(program.frame()->statusBar(), waiting, paints);
        program.frame()->RunCommand(CommandId::StatAllTables);
        timer.stop();
        // The window's events ran inside the wait, and the frame was painted saying why.
        QVERIFY2(ticks >= 1, std::to_string(ticks).c_str());
        QVERIFY2(paints >= 1, std::to_string(paints).c_str());
        QVERIFY(!closedMeanwhile);
        QVERIFY(program.frame()->isVisible());
        // One wait, not one per table.
        QCOMPARE(fee.BusyWaitsTimedOut(), timedOut + 1);

        const std::string busy = "数据库正被其他程序或窗口写入，等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。";
        QCOMPARE(program.messages->texts(),
                 std::vector<std::string>{"全部数据统计未能完成，统计表均保持原有数据：\n\n钻孔单孔统计表：\n"
                                          "统计失败：无法开始数据库事务。\n" + busy + "\n\n"
                                          "钻孔统计表、探井单孔统计表、探井统计表、取样统计表、室内试验统计表、标贯统计表、"
                                          "动探统计表、静探统计表、十字板剪切统计表：\n" +
                                          StatisticsCommand::kNotComputedWhileBusy + "\n"});
        QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
        QCOMPARE(snapshot(program), before);

        program.messages->clear();
        QVERIFY(!StatisticsCommand::ComputeOne(program.app->Session(), "g_QuYangTJ", *program.messages, nullptr));
        QCOMPARE(program.messages->texts(),
                 std::vector<std::string>{"取样统计表未能统计：\n\n统计失败：无法开始数据库事务。\n" + busy});

        QCOMPARE(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        fee.SetBusyTimeout(5000);
        program.messages->clear();
        program.frame()->RunCommand(CommandId::StatAllTables);
        QCOMPARE(program.messages->texts(), std::vector<std::string>{computed});
        QCOMPARE(snapshot(program), before);
    }

    // The categories come from the project's records: a project that chose only the laboratory
    // gets no borehole rows, and the command says nothing failed.
    void categoriesComeFromTheProjectsRecords()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        // The fixture project has both categories: without its field-work record only the laboratory is left.
        QVERIFY(program.exec("DELETE FROM g_GongCheng WHERE GongChengXuHao = 1 AND BiaoZhunXuHao = 0"));
        CProjectInitDialog::ProjectChoice project = program.app->CurrentProject();
        project.categories[0] = 1;
        program.app->SetCurrentProject(project);
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongDKTJ", *program.messages, nullptr));
        QCOMPARE(program.count("g_ZuanKongDKTJ"), 0);
        QVERIFY(program.exec("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH) VALUES (1, 0, 'P1')"));
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongDKTJ", *program.messages, nullptr));
        QVERIFY(program.count("g_ZuanKongDKTJ") > 0);
        QVERIFY(program.messages->texts().empty());
    }

    // The options chosen in the options dialog are the ones the next computation uses: with
    // "首先统计单孔统计表" unticked, the summary table is built from the per-hole rows as they stand.
    void optionsOfTheDialogReachTheEngine()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongDKTJ", *program.messages, nullptr));
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongTJ", *program.messages, nullptr));
        const double computed =
            std::stod(program.rows("SELECT SUM(ShuLiang) FROM g_ZuanKongTJ WHERE GongChengXuHao=1")[0]);
        QVERIFY(program.exec("UPDATE g_ZuanKongDKTJ SET ShuLiang = ShuLiang * 2 WHERE GongChengXuHao=1"));

        auto untickSingleHoleFirst = [](QDialog& dialog) {
            auto& options = dynamic_cast<COptionsDialog&>(dialog);
            options.SingleHoleCheck()->setChecked(false);
            return ScriptedDialogs::PressOk(dialog);
        };
        // The dialog is modal: answered through the program's dialog runner, or as soon as it shows.
        program.dialogs.push(untickSingleHoleFirst);
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<COptionsDialog*>(QApplication::activeModalWidget()))
                untickSingleHoleFirst(*dialog);
        });
        program.frame()->RunCommand(CommandId::Options);
        QCOMPARE(IniFile::GetPrivateProfileString("TQ_KC", "ALL_TJ_DK", "", "QUIRN6.INI"), std::string("0"));

        CSumView* view = program.frame()->SumView();
        view->List()->setCurrentRow(1);
        view->OnMakeStatistics();
        QCOMPARE(std::stod(program.rows("SELECT SUM(ShuLiang) FROM g_ZuanKongTJ WHERE GongChengXuHao=1")[0]),
                 2 * computed);
        QVERIFY(program.messages->texts().empty());
    }

    // One table computed from the statistics tab tells what it could not price too.
    void oneTableTellsWhatItCouldNotPrice()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_QuYangTJ", *program.messages, nullptr));
        QCOMPARE(program.messages->texts(),
                 std::vector<std::string>{"取样统计表已统计。\n\n以下统计表有未能计价的内容，相应费用不足：\n"
                                          "取样统计表：2项没有对应的基价，1项按空单价（0元）计价"});
        QCOMPARE(program.messages->shown()[0].caption, std::string("警告"));
        QVERIFY(program.count("g_QuYangTJ") > 0);
    }

    void summaryNamesTablesThatFailedForOneReasonTogether_data()
    {
        using R = StatisticsCommand::Result;
        QTest::addColumn<std::vector<R>>("results");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("warning");
        QTest::newRow("all computed") << std::vector<R>{{"钻孔统计表", "g_ZuanKongTJ", true, ""},
                                                        {"探井统计表", "g_TanJingTJ", true, ""}}
                                      << "全部数据统计完成，2个统计表均已统计。" << false;
        QTest::newRow("some failed")
            << std::vector<R>{{"钻孔统计表", "g_ZuanKongTJ", true, ""},
                              {"取样统计表", "g_QuYangTJ", false, "甲"},
                              {"标贯统计表", "g_BiaoGuanTJ", false, "乙"},
                              {"室内试验统计表", "g_ShiNeiSYTJ", false, "甲"}}
            << "全部数据统计完成，但以下统计表未能统计（保持原有数据）：\n\n取样统计表、室内试验统计表：\n甲\n"
               "\n标贯统计表：\n乙\n\n其余1个统计表已统计。"
            << true;
        QTest::newRow("unpriced items")
            << std::vector<R>{{"钻孔统计表", "g_ZuanKongTJ", true, "", 0, 0},
                              {"取样统计表", "g_QuYangTJ", true, "", 3, 0},
                              {"标贯统计表", "g_BiaoGuanTJ", true, "", 0, 2},
                              {"室内试验统计表", "g_ShiNeiSYTJ", true, "", 1, 4}}
            << "全部数据统计完成，4个统计表均已统计。\n\n以下统计表有未能计价的内容，相应费用不足：\n"
               "取样统计表：3项没有对应的基价\n标贯统计表：2项按空单价（0元）计价\n"
               "室内试验统计表：1项没有对应的基价，4项按空单价（0元）计价"
            << true;
        QTest::newRow("all failed") << std::vector<R>{{"钻孔统计表", "g_ZuanKongTJ", false, "丙"},
                                                      {"探井统计表", "g_TanJingTJ", false, "丙"}}
                                    << "全部数据统计未能完成，统计表均保持原有数据：\n\n钻孔统计表、探井统计表：\n丙\n"
                                    << true;
    }

    void summaryNamesTablesThatFailedForOneReasonTogether()
    {
        QFETCH(std::vector<StatisticsCommand::Result>, results);
        QFETCH(QString, text);
        QFETCH(bool, warning);
        bool isWarning = !warning;
        QCOMPARE(QString::fromStdString(StatisticsCommand::Summary(results, isWarning)), text);
        QCOMPARE(isWarning, warning);
    }

    // The statistics use the option ALL_TJ_DK of the run: off, a summary table is built from the
    // per-hole rows as they stand; on, the per-hole table is recomputed first.
    void summaryTableFollowsTheSingleHoleOption()
    {
        RunningProgram program;
        QVERIFY(program.openStatisticsProject());
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongDKTJ", *program.messages, nullptr));
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongTJ", *program.messages, nullptr));
        const auto computed = program.rows("SELECT SUM(ShuLiang) FROM g_ZuanKongTJ WHERE GongChengXuHao=1");
        // Every per-hole quantity doubled by hand.
        QVERIFY(program.exec("UPDATE g_ZuanKongDKTJ SET ShuLiang = ShuLiang * 2 WHERE GongChengXuHao=1"));

        StatOptions options0 = program.app->Session().options;
        options0.statSingleHoleFirst = 0;
        program.app->SetOptions(options0);
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongTJ", *program.messages, nullptr));
        const double doubled =
            std::stod(program.rows("SELECT SUM(ShuLiang) FROM g_ZuanKongTJ WHERE GongChengXuHao=1")[0]);
        QCOMPARE(doubled, 2 * std::stod(computed[0]));

        StatOptions options1 = program.app->Session().options;
        options1.statSingleHoleFirst = 1;
        program.app->SetOptions(options1);
        QVERIFY(StatisticsCommand::ComputeOne(program.app->Session(), "g_ZuanKongTJ", *program.messages, nullptr));
        QCOMPARE(program.rows("SELECT SUM(ShuLiang) FROM g_ZuanKongTJ WHERE GongChengXuHao=1"), computed);
        QVERIFY(program.messages->texts().empty());
    }
};


QTEST_MAIN(StatisticsCommandTest)
#include "StatisticsCommand_test.moc"
