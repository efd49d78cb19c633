// The fee report command of the main menu on a fixture project: the application's engine is given
// the current project, its categories, grade and investment and the main frame, the document is
// made in Output/<code>/ and offered to be opened; a failure is told once.

#include "RunningProgram.h"

#include "app/CommandIds.h"
#include "export/CStatReportEngine.h"
#include "ooxml/DocxDocument.h"
#include "platform/ReportFolders.h"

#include <QAction>
#include <QProgressBar>
#include <QtTest>

namespace
{
namespace fs = std::filesystem;
using Answer = IMessageService::Answer;

// Subtotals of the fixture project (number 1, code P1) as the statistics would leave them, and its
// library's ratios and floating coefficients:
//   钻孔 all holes 1000.00, new holes 600.00; 室内试验 (category 1) 200.00 both passes.
//   甲级 0.90 (乙级 1.00 would be taken for a wrong grade), laboratory 0.10.
//   Investment below 100: × 1.00; from 100 on: (1 + 0.10) × (1 + 0) = 1.10.
const char* const kFeeFixture =
    "INSERT INTO g_TJResult (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, TableName, HaveJiuZuanKong, dSum) VALUES "
    " (1, 0, 1, 'g_ZuanKongDKTJ', 1, 1000.0), (1, 0, 2, 'g_ZuanKongDKTJ', 0, 600.0),"
    " (1, 1, 3, 'g_ShiNeiSYTJ', 1, 200.0), (1, 1, 4, 'g_ShiNeiSYTJ', 0, 200.0);"
    "INSERT INTO u_JiShuBL (GongChengXuHao, BiaoZhunXuHao, XiangMu1, JiShuBiLi) VALUES "
    " (1, 0, '甲级', 0.9), (1, 0, '乙级', 1.0), (1, 1, NULL, 0.1);"
    "INSERT INTO u_FuDongXS (GongChengXuHao, BiaoZhunXuHao, TouZiQiShiZhi, TouZiZhongZhiZhi, FuDongXiShu, FuDongXiShu2) "
    " VALUES (1, 0, 0, 100, 0, 0), (1, 0, 100, -1, 0.1, 0);";

// The fixture project opened, the templates and the report component where the program finds
// them; the grade 甲级 and the investment 300 as the project dialog would have left them.
bool openFeeProject(RunningProgram& program)
{
    if (!program.openStatisticsProject() || !program.exec(kFeeFixture))
        return false;
    CProjectInitDialog::ProjectChoice project = program.app->CurrentProject();
    project.grade = 0;
    project.investment = 300;
    program.app->SetCurrentProject(project);
    return program.installReports();
}
}

class CTQ_MainAppFeeReportTest : public QObject
{
    Q_OBJECT

private slots:
    void producesTheDocumentAndOffersToOpenIt()
    {
        RunningProgram program;
        QVERIFY(openFeeProject(program));
        program.messages->script({Answer::No}); // not opened now
        QAction* report = program.frame()->Action(CommandId::FeeReport);
        QVERIFY(report->isEnabled());
        report->trigger();

        const fs::path result = program.database().parent_path() / "Output" / "P1" / "ResTQ_Report.docx";
        QCOMPARE(program.messages->texts(), std::vector<std::string>{"文件名: " + result.string() + " 现在打开吗?"});
        DocxDocument doc;
        QVERIFY(doc.Open(result).ok());
        const std::string text = doc.Text();
        // Categories 0 and 1 from the project's records. Technical fees: (1200 − 200) × 0.90 =
        // 900.00 and 200 × 0.10 = 20.00; base 600 + 200 (new holes) + 920 = 1720.00; × 1.10 =
        // 1892.00.
        for (const char* figure : {"工程名称：手算工程", "工程编号：P1", "岩土工程勘察,室内试验,", "(1)所有合计：1200.00 (元)",
                                   "岩土勘察技术比例系数：90.00％", "室内试验技术费用 = 200.00 × 0.10 = 20.00(元)",
                                   "总计工程勘察收费基准价 = 800.00 + 920.00 = 1720.00 (元)", "该工程浮动系数为 = 10.00％",
                                   "总计工程勘察收费 = 1720.00 × 1.10 = 1892.00(元)"})
            QVERIFY2(text.find(figure) != std::string::npos, (std::string(figure) + "\n" + text).c_str());
        QVERIFY(!fs::exists(ReportFolders::TransferFile()));
        // Gone once the command returns to the event loop.
        QTRY_VERIFY(!program.frame()->findChild<QProgressBar*>("ProgressBar")->isVisible());
        // The engine is the application's, kept for the run, and holds this command's project.
        QVERIFY(program.app->ReportEngine());
        QCOMPARE(program.app->ReportEngine()->Session().projectNo, 1);
        QVERIFY(program.app->ReportEngine()->Session().progress == program.frame());

        // A second run asks about the document it made before; cancelled, nothing else happens.
        program.messages->clear();
        program.messages->script({Answer::Cancel});
        report->trigger();
        QCOMPARE(program.messages->shown().size(), std::size_t(1));
        QVERIFY(program.messages->texts()[0].find("文件已存在,重新生成吗?") != std::string::npos);
    }

    // A project table that cannot be read is told as such, once, not as a project without work
    // categories; nothing is made.
    void anUnreadableProjectTableIsToldAsAReadFailure()
    {
        RunningProgram program;
        QVERIFY(openFeeProject(program));
        QVERIFY(program.exec("ALTER TABLE g_GongCheng RENAME TO g_GongCheng_hidden"));
        program.frame()->RunCommand(CommandId::FeeReport);
        const auto texts = program.messages->texts();
        QCOMPARE(texts.size(), std::size_t(1));
        QVERIFY2(texts[0].rfind("没有生成勘察报告!\n读取工程记录(g_GongCheng)失败！", 0) == 0, texts[0].c_str());
        QVERIFY2(texts[0].find("工作类别") == std::string::npos, texts[0].c_str());
        QVERIFY(!fs::exists(program.database().parent_path() / "Output" / "P1" / "ResTQ_Report.docx"));
    }

    void aFailureIsToldOnce()
    {
        RunningProgram program;
        QVERIFY(openFeeProject(program));
        fs::remove(program.database().parent_path() / "templet" / "TQ_Report.docx");
        program.frame()->RunCommand(CommandId::FeeReport);
        const auto texts = program.messages->texts();
        QCOMPARE(texts.size(), std::size_t(1));
        QVERIFY2(texts[0].rfind("没有生成勘察报告!", 0) == 0, texts[0].c_str());
        QVERIFY(texts[0].find("TQ_Report.docx") != std::string::npos);
        QVERIFY(!fs::exists(program.database().parent_path() / "Output" / "P1" / "ResTQ_Report.docx"));
        QVERIFY(!fs::exists(ReportFolders::TransferFile()));
    }
};

QTEST_MAIN(CTQ_MainAppFeeReportTest)
#include "CTQ_MainAppFeeReport_test.moc"
