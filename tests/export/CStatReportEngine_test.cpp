// The report export: the transfer file of each workbook kind from a fixture project whose lines
// are worked out by hand (tests/fixtures/export_project.sql), the merges, the mended faults, and
// whole exports through the report component with the workbook read back.

#include "export/CStatReportEngine.h"

#include "db/CADODataBase.h"
#include "export/TransferFile.h"
#include "ooxml/XlsxWorkbook.h"
#include "platform/GbkCodec.h"
#include "platform/RegistryStore.h"
#include "platform/ReportFolders.h"
#include "platform/TextFile.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingDesktopOpener.h"
#include "support/RecordingMessageService.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{
namespace fs = std::filesystem;
using Answer = IMessageService::Answer;

const std::string kHeader = "滨江\"综合楼\"，一期,GC-01,勘察一队,王工,2024年 3月 5日";
const std::string kEmpty = "0.0,0.0,1.0,0.0,";

std::string empties(int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += kEmpty;
    return out;
}

class CStatReportEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FeeDatabaseFixture::Create(m_dir / "fee.db", FeeDatabaseFixture::Content::Full,
                                               {"export_project.sql"}));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_dir / "fee.db"))) << m_db.GetLastErrorString();
        fs::create_directories(m_dir / "program");
        fs::copy(TQ_TEMPLET_DIR, m_dir / "program" / "templet");
        RegistryStore settings;
        ASSERT_TRUE(settings.SetValue("Software\\Varnholt\\ZUVEK", "Program Path", (m_dir / "program").string()).ok());
        ASSERT_TRUE(settings.SetValue("Software\\Varnholt\\Components", "Pordex.TQKCExcel", TQ_PORDEX_LIBRARY).ok());
        engine().m_nProjectNo = 1;
        engine().m_strTeam = "勘察一队";
        engine().m_strTechLead = "王工";
        engine().m_strDate = "2024年 3月 5日";
        engine().SetProject("GC-01", "滨江\"综合楼\",一期");
        std::array<int, 16> flags{};
        flags[0] = flags[1] = 1;
        engine().SetStandardSelected(flags);
    }

    CStatReportEngine& engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<CStatReportEngine>(m_messages, m_opener, &m_db);
        return *m_engine;
    }

    std::vector<std::string> linesOf(Status (CStatReportEngine::*builder)(std::vector<std::string>&))
    {
        std::vector<std::string> lines;
        const Status s = (engine().*builder)(lines);
        EXPECT_TRUE(s.ok()) << s.message();
        return stripped(lines);
    }

    static std::vector<std::string> stripped(std::vector<std::string> lines)
    {
        for (std::string& line : lines) {
            EXPECT_EQ(line.back(), '\n');
            line.pop_back();
        }
        return lines;
    }

    std::string cell(const XlsxWorkbook& book, int sheet, const std::string& address)
    {
        std::string text;
        EXPECT_TRUE(book.GetText(sheet, address, text).ok());
        return text;
    }

    TempDir m_dir;
    ScopedEnv m_settingsFile{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_dir / "data").string()};
    CADODataBase m_db;
    RecordingMessageService m_messages;
    RecordingDesktopOpener m_opener;
    std::unique_ptr<CStatReportEngine> m_engine;
};
}

TEST_F(CStatReportEngineTest, SummaryLinesGroupPricesAndMergeComplementingGrades)
{
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildDrillStatText("G_ZUANKONGTJ", lines).ok());
    const std::vector<std::string> expected = {
        kHeader,
        // Ⅰ: 10 + 5 m at 50 × 1.2 = 900 yuan; Ⅱ (4 m at 60, its own line at first) merged in.
        "0.0≤D＜10.0,15.000,50.000,1.200,900.000,4.000,60.000,1.000,240.000," + empties(5),
        // Two prices of grade Ⅰ: 8.5 × 70 × 1.1 = 654.5 and 2 × 75 × 1.1 = 165; they stay apart.
        "10.0≤D＜20.0,8.500,70.000,1.100,654.500," + empties(6),
        "10.0≤D＜20.0,2.000,75.000,1.100,165.000," + empties(6),
        // The grade Ⅷ line has no group; the Ⅲ line (6.25 × 90) fills it.
        "20.0＜D," + empties(2) + "6.250,90.000,1.000,562.500," + empties(4),
    };
    EXPECT_EQ(stripped(lines), expected);
}

TEST_F(CStatReportEngineTest, MergingLinesOfOneBand)
{
    struct Case
    {
        std::vector<std::string> in;
        std::vector<std::string> out;
    };
    const std::string q1 = "1.000,10.000,1.000,10.000,";
    const std::string q2 = "2.000,20.000,1.000,40.000,";
    const std::string negative = "-1.000,0.000,1.000,0.000,"; // below 0.001 in all three: empty
    const Case cases[] = {
        {{"h\n", "A," + q1 + empties(6) + "\n", "a," + kEmpty + q2 + empties(5) + "\n"},
         {"h\n", "A," + q1 + q2 + empties(5) + "\n"}},
        {{"h\n", "A," + q1 + empties(6) + "\n", "A," + q2 + empties(6) + "\n"},
         {"h\n", "A," + q1 + empties(6) + "\n", "A," + q2 + empties(6) + "\n"}},
        {{"h\n", "A," + q1 + empties(6) + "\n", "B," + kEmpty + q2 + empties(5) + "\n"},
         {"h\n", "A," + q1 + empties(6) + "\n", "B," + kEmpty + q2 + empties(5) + "\n"}},
        // A negative quantity counts as empty: the other line's grade takes its place.
        {{"h\n", "A," + negative + empties(6) + "\n", "A," + q1 + empties(6) + "\n"},
         {"h\n", "A," + q1 + empties(6) + "\n"}},
        {{"h\n"}, {"h\n"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.in;
        CStatReportEngine::MergeSameBandLines(lines);
        EXPECT_EQ(lines, c.out);
    }
}

TEST_F(CStatReportEngineTest, PerHoleLinesTellHolesApartByNumberAndKeepEachProjectsCodes)
{
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildPerHoleStatText("g_ZuanKongDKTJ", lines).ok());
    const std::vector<std::string> expected = {
        kHeader + ",3,1",
        // "zk2" and "ZK2" are two holes; the comma of "ZK,1" becomes "，"; hole 4 has no code.
        "ZK，1,zk2,ZK2,,",
        "1.0,1,4",
        // Hole 1: 3.5 + 1.25 = 4.75 m in band 1; its band 2 row follows after the sort.
        "Ⅰ,0.0≤D＜10.0,4.75,2.00,4.00,0.0,",
        "Ⅰ,10.0≤D＜20.0,1.00,0.0,0.0,0.0,",
        "Ⅱ,10.0≤D＜20.0,0.0,0.0,0.0,6.00,",
    };
    EXPECT_EQ(stripped(lines), expected);

    // The same engine on project 2, whose hole 1 is "B-1".
    engine().m_nProjectNo = 2;
    EXPECT_EQ(engine().GetHoleCode(1, 1), "B-1");
    engine().m_nProjectNo = 1;
    EXPECT_EQ(engine().GetHoleCode(1, 1), "ZK,1");
}

TEST_F(CStatReportEngineTest, PerHoleBlocksOfTwentyThreeHoles)
{
    // 30 holes of project 1 with 1 m each in band 1, grade Ⅰ.
    std::string sql = "DELETE FROM g_ZuanKongDKTJ WHERE GongChengXuHao = 1;";
    for (int h = 1; h <= 30; ++h) {
        sql += "INSERT OR REPLACE INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
               "VALUES (0, 1, " + std::to_string(h) + ", 'H" + std::to_string(h) + "');";
        sql += "INSERT INTO g_ZuanKongDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ZuanKongXuHao, TuShiLeiXing, "
               "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, DanJia, XiShu, JinE) VALUES (1, 0, " +
               std::to_string(h) + ", " + std::to_string(h) + ", 1, 1, 1, 1, 50, 1, 50);";
    }
    ASSERT_TRUE(m_db.Execute("BEGIN")) << m_db.GetLastErrorString();
    for (std::size_t start = 0; start < sql.size();) {
        const std::size_t end = sql.find(';', start);
        ASSERT_TRUE(m_db.Execute(sql.substr(start, end - start))) << m_db.GetLastErrorString();
        start = end + 1;
    }
    ASSERT_TRUE(m_db.Execute("COMMIT"));
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildPerHoleStatText("g_ZuanKongDKTJ", lines).ok());
    lines = stripped(lines);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], kHeader + ",1,2");
    EXPECT_EQ(lines[2], "1,1,23");
    EXPECT_EQ(lines[4], "H24,H25,H26,H27,H28,H29,H30,");
    EXPECT_EQ(lines[5], "2,24,30");
    EXPECT_EQ(lines[6], "Ⅰ,0.0≤D＜10.0,1.00,1.00,1.00,1.00,1.00,1.00,1.00,,"); // the last block's closing field
}

TEST_F(CStatReportEngineTest, SamplingLinesKeepRowsOfRepeatedNumbersAndOtherPrices)
{
    const std::vector<std::string> expected = {
        kHeader,
        "0.0≤D＜10.0,10.0≤D＜20.0,20.0＜D,",
        // 5 + 2 samples at 30 × 1.1 = 231; band 2: 3 × 30 × 1.1 = 99 ...
        "取土,薄壁，取土器,Φ=75.0mm,L=200.0mm,7.000,30.000,1.100,231.000,3.000,30.000,1.100,99.000," + kEmpty,
        // ... and the sample at 35 on a line of its own instead of replacing it.
        "取土,薄壁，取土器,Φ=75.0mm,L=200.0mm," + kEmpty + "1.000,35.000,1.100,38.500," + kEmpty,
        // Both rows with a NULL sequence number are kept.
        "取水,取水器, , ,1.000,20.000,1.000,20.000," + empties(2),
        ",回转取土器,Φ=108.0 ～127.0mm,L=200.0～300.0mm," + empties(2) + "4.000,40.000,1.000,160.000,",
    };
    EXPECT_EQ(linesOf(&CStatReportEngine::BuildSamplingStatText), expected);
}

TEST_F(CStatReportEngineTest, LaboratoryLinesAndPages)
{
    const std::vector<std::string> expected = {
        kHeader,
        "1,36",
        "土工,含水率,,24.000,10.000,1.000,240.000,",
        "土工,含水率,,6.000,12.000,1.000,72.000,", // same item and coefficient, another price
        "土工,颗粒分析,筛分法,12.000,40.000,1.000,480.000,",
        "水质,简分析,,3.000,300.000,1.000,900.000,", // same sequence number as the row above
    };
    EXPECT_EQ(linesOf(&CStatReportEngine::BuildLabTestStatText), expected);
}

TEST_F(CStatReportEngineTest, InSituLinesSumEachGradeOfOneBandTypeAndPrice)
{
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildInSituStatText(1, lines).ok());
    EXPECT_EQ(stripped(lines),
              (std::vector<std::string>{
                  kHeader,
                  "0.0≤D＜10.0,标准贯入试验, ,6.000,120.000,1.000,720.000," + kEmpty + "2.000,120.000,1.000,240.000," +
                      empties(4),
                  "10.0≤D＜20.0,标准贯入试验, ," + kEmpty + "4.000,150.000,1.000,600.000," + empties(5),
              }));
    ASSERT_TRUE(engine().BuildInSituStatText(2, lines).ok());
    // 7.5 + 2.5 m at 80 × 1.2 = 960 yuan.
    EXPECT_EQ(stripped(lines)[1], "0.0≤D＜10.0,圆锥动力触探试验,重型," + kEmpty + "10.000,80.000,1.200,960.000," + empties(5));
}

TEST_F(CStatReportEngineTest, MergeReportRowsSumsEqualRowsAndLosesNone)
{
    std::vector<ReportRow> rows(4);
    for (ReportRow& r : rows) {
        r.nItemNo = 1;
        r.strKey1 = "b";
        r.dQuantity = 2;
        r.dCoefficient = 1.1;
        r.dUnitPrice = 30;
        r.nOrder = 0; // all NULL
    }
    rows[2].dUnitPrice = 35;
    rows[3].nItemNo = 2;
    CStatReportEngine::MergeReportRows(rows);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dQuantity, 4);
    EXPECT_DOUBLE_EQ(rows[0].dAmount, 4 * 1.1 * 30);
    EXPECT_EQ(rows[1].dUnitPrice, 35);
    EXPECT_EQ(rows[2].nItemNo, 2);
}

TEST_F(CStatReportEngineTest, LinesDoNotFollowTheLocale)
{
    std::vector<std::string> before, after;
    ASSERT_TRUE(engine().BuildDrillStatText("g_ZuanKongTJ", before).ok());
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    ASSERT_TRUE(engine().BuildDrillStatText("g_ZuanKongTJ", after).ok());
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(before, after);
}

TEST_F(CStatReportEngineTest, WorkbookIsProducedReadBackAndTheTransferFileIsGone)
{
    engine().m_bWithMoney = 1;
    m_messages.script({Answer::No}); // do not open it now
    ASSERT_TRUE(engine().GenerateTableExcel("g_ZuanKongTJ")) << ::testing::PrintToString(m_messages.texts());
    const fs::path result = m_dir / "program" / "Output" / "GC-01" / "ResTQTJ_ZK_M.xlsx";
    EXPECT_EQ(engine().ResultPath("g_ZuanKongTJ"), result.string());
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(result).ok());
    EXPECT_EQ(book.SheetName(1), "钻孔");
    EXPECT_EQ(cell(book, 1, "A3"), "工程名称:滨江\"综合楼\"，一期");
    EXPECT_EQ(cell(book, 1, "A7"), "0.0≤D＜10.0");
    EXPECT_EQ(cell(book, 1, "C7"), "15");
    EXPECT_EQ(cell(book, 1, "F7"), "900");
    EXPECT_EQ(cell(book, 1, "G7"), "4");
    EXPECT_EQ(cell(book, 1, "F30"), "1719.5"); // 900 + 654.5 + 165
    EXPECT_EQ(cell(book, 1, "N31"), "562.5");
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown()[0].text.find("现在打开吗"), std::string::npos);
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
    EXPECT_TRUE(m_opener.opened.empty());
}

TEST_F(CStatReportEngineTest, AnExistingResultIsRegeneratedOpenedOrLeft)
{
    m_messages.script({Answer::No});
    ASSERT_TRUE(engine().GenerateTableExcel("g_BiaoGuanTJ"));
    const std::string path = engine().ResultPath("g_BiaoGuanTJ");
    struct Case
    {
        Answer answer;
        int expected;
        std::size_t opened;
    };
    const Case cases[] = {{Answer::Yes, 6, 0}, {Answer::No, 7, 1}, {Answer::Cancel, 0, 0}};
    for (const Case& c : cases) {
        m_opener.opened.clear();
        m_messages.clear();
        m_messages.script({c.answer});
        EXPECT_EQ(engine().CheckOutputFile("G_BIAOGUANTJ"), c.expected);
        EXPECT_EQ(m_opener.opened.size(), c.opened);
        ASSERT_EQ(m_messages.shown().size(), 1u);
        EXPECT_EQ(m_messages.shown()[0].text,
                  path + " 文件已存在,重新生成吗? \n\n<是>--重新生成 <否>--打开文件 <取消>--退出");
        EXPECT_EQ(m_messages.shown()[0].caption, "警告");
    }
    EXPECT_EQ(engine().CheckOutputFile("g_DongTanTJ"), -1);
    engine().m_bWithMoney = 1;
    EXPECT_EQ(engine().ResultPath("g_ZuanKongDKTJ"), "");
    EXPECT_EQ(engine().ResultPath(""), (m_dir / "program" / "Output" / "GC-01" / "ResTQ_Report.docx").string());
}

TEST_F(CStatReportEngineTest, NothingToExportIsSaidOnceAndAStaleTransferFileNeverServes)
{
    ASSERT_TRUE(TextFile::WriteAtomic(ReportFolders::TransferFile(), "old,data\r\n").ok());
    std::array<int, 16> flags{};
    flags[1] = 1; // laboratory only
    engine().SetStandardSelected(flags);
    EXPECT_FALSE(engine().GenerateTableExcel("g_ZuanKongTJ"));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown()[0].text.find("没有生成Excel文件!"), std::string::npos);
    EXPECT_NE(m_messages.shown()[0].text.find("岩土工程勘察"), std::string::npos);
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
    EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01" / "ResTQTJ_ZK.xlsx"));
}

TEST_F(CStatReportEngineTest, RefusalsBeforeAnyFileIsMade)
{
    struct Case
    {
        std::string code;
        std::string name;
        const char* message;
    };
    const Case cases[] = {
        {"../x", "工程", "不能用作文件夹名"},
        {"", "工程", "不能用作文件夹名"},
        {"GC-01", "工程😀", "😀"}, // GBK has no emoji: named, not dropped
    };
    for (const Case& c : cases) {
        m_messages.clear();
        engine().SetProject(c.code, c.name);
        EXPECT_FALSE(engine().GenerateTableExcel("g_ZuanKongTJ"));
        ASSERT_EQ(m_messages.shown().size(), 1u) << c.code;
        EXPECT_NE(m_messages.shown()[0].text.find(c.message), std::string::npos) << m_messages.shown()[0].text;
        EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "x"));
        EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
    }
}

TEST_F(CStatReportEngineTest, AComponentFailureIsToldWithItsReason)
{
    fs::remove(m_dir / "program" / "templet" / "TQTJ_SHN.xlsx");
    EXPECT_FALSE(engine().GenerateTableExcel("g_ShiNeiSYTJ"));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown()[0].text.find("TQTJ_SHN.xlsx"), std::string::npos) << m_messages.shown()[0].text;
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
}
