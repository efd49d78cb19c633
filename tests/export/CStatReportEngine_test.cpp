// The report export: the transfer file of each workbook kind from a fixture project whose lines
// are worked out by hand (tests/fixtures/export_project.sql), the merges, the mended faults, and
// whole exports through the report component with the workbook read back.

#include "export/CStatReportEngine.h"

#include "db/CADODataBase.h"
#include "export/TransferFile.h"
#include "ooxml/DocxDocument.h"
#include "ooxml/XlsxWorkbook.h"
#include "platform/GbkCodec.h"
#include "platform/NumberFormat.h"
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

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <clocale>
#include <fstream>
#include <thread>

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
        m_session.projectNo = 1;
        m_session.projectCode = "GC-01";
        m_session.messages = &m_messages;
        engine().m_strTeam = "勘察一队";
        engine().m_strTechLead = "王工";
        engine().m_strDate = "2024年 3月 5日";
        engine().SetProject("GC-01", "滨江\"综合楼\",一期");
        m_session.categories[0] = m_session.categories[1] = 1;
    }

    CStatReportEngine& engine()
    {
        if (!m_engine)
            m_engine = std::make_unique<CStatReportEngine>(m_session, m_opener);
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

    // A fee report whose library rows or sums sql changes (written with the checks off, as a
    // database made before them holds them); named: what the refusal says, the first part also
    // in the one message the command shows.
    struct FeeRefusal
    {
        const char* name;
        const char* sql;
        std::vector<std::string> named;
    };

    // Each case on the fixture's rows: the report text is refused saying what the case names, and
    // the command says it once and makes nothing.
    void expectFeeReportRefused(const std::vector<FeeRefusal>& cases)
    {
        const char* const tables[] = {"u_JiShuBL", "u_FuDongXS", "g_TJResult"};
        for (const char* table : tables)
            ASSERT_TRUE(m_db.Execute(std::string("CREATE TEMP TABLE kept_") + table + " AS SELECT * FROM " + table));
        for (const FeeRefusal& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(m_db.Execute("PRAGMA ignore_check_constraints = ON"));
            for (const std::string table : tables) {
                ASSERT_TRUE(m_db.Execute("DELETE FROM " + table));
                ASSERT_TRUE(m_db.Execute("INSERT INTO " + table + " SELECT * FROM kept_" + table));
            }
            ASSERT_TRUE(m_db.Execute(c.sql)) << m_db.GetLastErrorString();
            ASSERT_TRUE(m_db.Execute("PRAGMA ignore_check_constraints = OFF"));
            m_messages.clear();
            engine().SetFeeContext(1, 300, 0);
            std::vector<std::string> lines;
            const Status refused = engine().BuildReportText(lines);
            ASSERT_FALSE(refused.ok());
            for (const std::string& part : c.named)
                EXPECT_NE(refused.message().find(part), std::string::npos) << part << "\n" << refused.message();

            EXPECT_FALSE(engine().CreateWordReport());
            EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01" / "ResTQ_Report.docx"));
            ASSERT_EQ(m_messages.shown().size(), 1u);
            EXPECT_NE(m_messages.shown()[0].text.find(c.named[0]), std::string::npos) << m_messages.shown()[0].text;
        }
    }

    TempDir m_dir;
    ScopedEnv m_settingsFile{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
    ScopedEnv m_data{"XDG_DATA_HOME", (m_dir / "data").string()};
    CADODataBase m_db;
    RecordingMessageService m_messages;
    RecordingDesktopOpener m_opener;
    FeeSession m_session{m_db};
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
    m_session.projectNo = 2;
    EXPECT_EQ(engine().GetHoleCode(1, 1), "B-1");
    m_session.projectNo = 1;
    EXPECT_EQ(engine().GetHoleCode(1, 1), "ZK,1");
}

// Rows of a grade go by rising band start, each row exchanged with the first later one of the
// smallest start below its own; bands of equal start stay in the order the exchanges leave them
// (5-20 before 5-10 here, where keeping the rows' order would give 5-10 first).
TEST_F(CStatReportEngineTest, PerHoleLinesOfEqualStartsStayInTheExchangedOrder)
{
    const char* sql[] = {
        "INSERT INTO u_ShenDuHF (GongChengXuHao, BiaoZhunXuHao, ShenDuXuHao, ShenDuQiShiZhi, QiShiFuHao, "
        "ShenDuZhongZhiZhi, ZhongZhiFuHao) VALUES (1, 0, 4, 0, '>=', 5, '<'), (1, 0, 5, 5, '>=', 10, '<'), "
        "(1, 0, 6, 5, '>=', 20, '<')",
        "DELETE FROM g_ZuanKongDKTJ WHERE GongChengXuHao = 1",
        // Hole 1, grade Ⅰ, by sequence number: bands 5, 1, 6, 4; hole 2, grade Ⅱ: bands 5, 4.
        "INSERT INTO g_ZuanKongDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ZuanKongXuHao, TuShiLeiXing, "
        "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, DanJia, XiShu, JinE) VALUES (1, 0, 1, 1, 1, 1, 5, 1, 50, 1, "
        "50), (1, 0, 2, 1, 1, 1, 1, 2, 50, 1, 100), (1, 0, 3, 1, 1, 1, 6, 3, 50, 1, 150), (1, 0, 4, 1, 1, 1, 4, 4, 50, "
        "1, 200), (1, 0, 9, 2, 1, 2, 5, 6, 50, 1, 300), (1, 0, 10, 2, 1, 2, 4, 5, 50, 1, 250)",
    };
    for (const char* statement : sql)
        ASSERT_TRUE(m_db.Execute(statement)) << m_db.GetLastErrorString();
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildPerHoleStatText("g_ZuanKongDKTJ", lines).ok());
    const std::vector<std::string> expected = {
        kHeader + ",6,1",
        "ZK，1,zk2,",
        "1.0,1,2",
        "Ⅰ,0.0≤D＜10.0,2.00,0.0,",
        "Ⅰ,0.0≤D＜5.0,4.00,0.0,",
        "Ⅰ,5.0≤D＜20.0,3.00,0.0,",
        "Ⅰ,5.0≤D＜10.0,1.00,0.0,",
        "Ⅱ,0.0≤D＜5.0,0.0,5.00,",
        "Ⅱ,5.0≤D＜10.0,0.0,6.00,",
    };
    EXPECT_EQ(stripped(lines), expected);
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

// An export beside another connection that rewrites the project again and again, each time in
// one transaction, between two states (its hole codes and its per-hole statistics): every
// transfer file is the one of a state, never the hole codes of one beside the figures of the
// other.
TEST_F(CStatReportEngineTest, AnExportReadsOneStateOfAProjectThatIsBeingRewritten)
{
    // 30 holes of project 1; in state s hole h is "S<s>-<h>" with s + 1 m in band 1, grade Ⅰ.
    std::string setup = "DELETE FROM g_ZuanKongDKTJ WHERE GongChengXuHao = 1;";
    for (int h = 1; h <= 30; ++h) {
        setup += "INSERT OR REPLACE INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao) VALUES (0, 1, " +
                 std::to_string(h) + ");";
        setup += "INSERT INTO g_ZuanKongDKTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ZuanKongXuHao, TuShiLeiXing, "
                 "TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, DanJia, XiShu, JinE) VALUES (1, 0, " +
                 std::to_string(h) + ", " + std::to_string(h) + ", 1, 1, 1, 1, 50, 1, 50);";
    }
    ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", setup));
    const auto stateSql = [](int s) {
        return "BEGIN IMMEDIATE; UPDATE g_ZuanKong SET ZuanKongBianHao = 'S" + std::to_string(s) +
               "-' || ZuanKongXuHao WHERE GongChengXuHao = 1; UPDATE g_ZuanKongDKTJ SET ShuLiang = " +
               std::to_string(s + 1) + ", JinE = 50 * " + std::to_string(s + 1) + " WHERE GongChengXuHao = 1; COMMIT;";
    };
    // Each export as the table window makes it: an engine of its own.
    const auto exportLines = [&](std::vector<std::string>& lines) {
        FeeSession session(m_db);
        session.projectNo = 1;
        session.projectCode = "GC-01";
        session.categories[0] = 1;
        session.messages = &m_messages;
        CStatReportEngine fresh(session, m_opener);
        fresh.SetProject("GC-01", "工程");
        return fresh.BuildPerHoleStatText("g_ZuanKongDKTJ", lines);
    };
    std::vector<std::string> states[2];
    for (int s : {0, 1}) {
        ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", stateSql(s)));
        ASSERT_TRUE(exportLines(states[s]).ok());
    }
    ASSERT_NE(states[0], states[1]);

    std::atomic<bool> stop{false};
    std::atomic<int> rewrites{0};
    std::thread writer([&] {
        sqlite3* db = nullptr;
        if (sqlite3_open((m_dir / "fee.db").c_str(), &db) != SQLITE_OK)
            return;
        sqlite3_busy_timeout(db, 5000);
        const std::string sql[2] = {stateSql(0), stateSql(1)};
        for (int i = 0; !stop; ++i)
            if (sqlite3_exec(db, sql[i % 2].c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
                ++rewrites;
            else
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // On a loaded machine the exports can hold the writer off for long; they go on past their
    // 300 until the project has changed often enough, and leave it a moment between two.
    int mixed = 0;
    for (int i = 0; i < 300 || (rewrites <= 10 && i < 20000); ++i) {
        std::vector<std::string> lines;
        ASSERT_TRUE(exportLines(lines).ok());
        if (lines != states[0] && lines != states[1] && ++mixed == 1)
            ADD_FAILURE() << "a transfer file of no state:\n" << ::testing::PrintToString(lines);
        std::this_thread::yield();
    }
    stop = true;
    writer.join();
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(rewrites, 10); // the project did change under the exports
}

// A project deleted by another program after the holder chose it, or deleted and replaced by a
// project that took its number: the export is refused with a message naming it, instead of a
// report from the rows that happened to be left or from the other project's rows.
TEST_F(CStatReportEngineTest, AProjectDeletedOrReplacedBeforeTheExportIsRefused)
{
    const struct
    {
        const char* what;
        const char* sql;
        const char* message;
    } cases[] = {
        {"deleted", "DELETE FROM g_GongCheng WHERE GongChengXuHao = 1;",
         "工程“GC-01”（工程序号1）已被删除，可能是另一个程序删除了它。\n不能生成报表。"},
        {"replaced",
         "INSERT OR IGNORE INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (1, 0, 'XY', '丙');",
         "工程“GC-01”（工程序号1）已被删除，它的工程序号已属于另一个工程“XY”，可能是另一个程序删除并新建了工程。"
         "\n不能生成报表。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Between the choice and the snapshot the export reads in.
        m_session.beforeProjectWrite = [&] { ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", c.sql)); };
        std::vector<std::string> lines;
        for (Status s : {engine().BuildPerHoleStatText("g_ZuanKongDKTJ", lines), engine().BuildReportText(lines)}) {
            EXPECT_FALSE(s.ok());
            EXPECT_EQ(s.message(), c.message);
        }
    }
    m_session.beforeProjectWrite = {};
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

// Rock preparation (kind 3), rock physical and mechanical tests (4) and rock chemistry (5) are all
// rock-sample work: each line says 岩样, and the workbook merges 岩样 over all of them as it
// merges 土工 over the soil tests.
TEST_F(CStatReportEngineTest, RockTestsOfEveryKindAreRockSamples)
{
    const char* sql[] = {
        "INSERT INTO u_ShiNeiSYXM (GongChengXuHao, BiaoZhunXuHao, ShiYanXiangMuXuHao, ShiYanLeiXing, XiangMuMiaoShu1, "
        "XiangMuMiaoShu2) VALUES (1, 1, 50, 3, '机切磨', NULL), (1, 1, 56, 4, '单轴抗压强度', '天然'), "
        "(1, 1, 57, 4, '单轴抗压强度', '饱和'), (1, 1, 65, 5, '岩石化学全分析', NULL)",
        "INSERT INTO g_ShiNeiSYTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, ShiNeiXiangMuXuHao, ShuLiang, DanJia, XiShu, "
        "JinE) VALUES (1, 1, 5, 50, 6, 20, 1, 120), (1, 1, 6, 56, 3, 150, 1, 450), (1, 1, 7, 57, 3, 160, 1, 480), "
        "(1, 1, 8, 65, 2, 500, 1, 1000)",
    };
    for (const char* statement : sql)
        ASSERT_TRUE(m_db.Execute(statement)) << m_db.GetLastErrorString();
    const std::vector<std::string> lines = linesOf(&CStatReportEngine::BuildLabTestStatText);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[6], "岩样,机切磨,,6.000,20.000,1.000,120.000,");
    EXPECT_EQ(lines[7], "岩样,单轴抗压强度,天然,3.000,150.000,1.000,450.000,");
    EXPECT_EQ(lines[8], "岩样,单轴抗压强度,饱和,3.000,160.000,1.000,480.000,");
    EXPECT_EQ(lines[9], "岩样,岩石化学全分析,,2.000,500.000,1.000,1000.000,");

    m_messages.script({Answer::No}); // do not open it now
    ASSERT_TRUE(engine().GenerateTableExcel("g_ShiNeiSYTJ")) << ::testing::PrintToString(m_messages.texts());
    XlsxWorkbook book;
    ASSERT_TRUE(book.Open(m_dir / "program" / "Output" / "GC-01" / "ResTQTJ_SHN.xlsx").ok());
    const std::vector<std::string> merges = book.MergedRanges(1);
    for (const char* run : {"A7:A9", "A11:A14", "B7:B8", "B12:B13"})
        EXPECT_NE(std::find(merges.begin(), merges.end(), run), merges.end()) << run;
    EXPECT_EQ(cell(book, 1, "A11"), "岩样");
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
    EXPECT_EQ(m_messages.shown()[0].icon, IMessageService::Icon::Question);
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
    EXPECT_TRUE(m_opener.opened.empty());
}

// A row whose grade has no symbol Ⅰ to Ⅶ has no column in the workbook (the fixture's 3 m of
// grade 8, "Ⅷ"): the offer to open the workbook says how many rows and how much work it leaves
// out. A table whose every grade has its column gets the offer alone.
TEST_F(CStatReportEngineTest, RowsWithoutAGradeColumnAreNamedWithTheWorkbook)
{
    ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db",
                                      "INSERT INTO g_BiaoGuanTJ (GongChengXuHao, BiaoZhunXuHao, ShunXuHao, LeiXingXuHao, "
                                      "TuShiLeiXing, TuShiLeiXingXuHao, ShenDuHuaFenXuHao, ShuLiang, DanJia, XiShu, JinE) "
                                      "VALUES (1, 0, 4, 1, 1, 9, 1, 2, 120, 1, 240), (1, 0, 5, 1, 1, 8, 2, 1.5, 150, 1, 225)"));
    struct Case
    {
        const char* table;
        std::string notice; // before the offer
    } const cases[] = {
        {"g_ZuanKongTJ", "有 1 条统计记录的土石等级 (序号 8) 在土质复杂程度表中没有 Ⅰ～Ⅶ 级别符号, 表中没有它的列: "
                         "其工作量共 3 未列入表格。\n\n"},
        // Grade 9 has no row at all, grade 8 the symbol Ⅷ: 2 + 1.5 tests.
        {"g_BiaoGuanTJ", "有 2 条统计记录的土石等级 (序号 9、8) 在土质复杂程度表中没有 Ⅰ～Ⅶ 级别符号, 表中没有它的列: "
                         "其工作量共 3.5 未列入表格。\n\n"},
        {"g_DongTanTJ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        m_messages.clear();
        m_messages.script({Answer::No});
        ASSERT_TRUE(engine().GenerateTableExcel(c.table));
        ASSERT_EQ(m_messages.texts(),
                  std::vector<std::string>{c.notice + "文件名: " + engine().ResultPath(c.table) + " 现在打开吗?"});
    }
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

// A result that no program on the desktop opens: the user is told so and offered its folder,
// both after a new workbook ("现在打开吗?") and for an existing one (<否>--打开文件).
TEST_F(CStatReportEngineTest, AResultWithoutAProgramToOpenItOffersItsFolder)
{
    m_messages.script({Answer::No});
    ASSERT_TRUE(engine().GenerateTableExcel("g_BiaoGuanTJ"));
    const std::string path = engine().ResultPath("g_BiaoGuanTJ");
    const std::string folder = fs::path(path).parent_path().string();
    const std::string noProgram = "本机没有可以打开此类文件的程序，无法打开文件:\n" + path + "\n\n现在打开文件所在的文件夹吗?";
    m_opener.hasProgram = false;
    struct Case
    {
        const char* what;
        bool existing;              // through the existing-file question, else after a new workbook
        Answer folderAnswer;        // to the offer of the folder
        bool folderOpens;           // whether the desktop shows the folder
        std::vector<std::string> folders;
        const char* lastText;       // the last box, "" when the offer was the last
    } cases[] = {
        {"new, folder shown", false, Answer::Yes, true, {folder}, ""},
        {"new, folder declined", false, Answer::No, true, {}, ""},
        {"new, folder cannot be shown", false, Answer::Yes, false, {folder}, "无法打开文件夹 "},
        {"existing, folder shown", true, Answer::Yes, true, {folder}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.clear();
        m_opener.opened.clear();
        m_opener.openedFolders.clear();
        m_opener.folderResult = c.folderOpens;
        if (c.existing) {
            m_messages.script({Answer::No, c.folderAnswer});
            EXPECT_EQ(engine().CheckOutputFile("g_BiaoGuanTJ"), 7);
        } else {
            m_messages.script({Answer::Yes, Answer::Yes, c.folderAnswer});
            ASSERT_TRUE(engine().GenerateTableExcel("g_BiaoGuanTJ"));
        }
        EXPECT_TRUE(m_opener.opened.empty());
        EXPECT_EQ(m_opener.openedFolders, c.folders);
        const auto texts = m_messages.texts();
        const auto offer = std::find(texts.begin(), texts.end(), noProgram);
        ASSERT_NE(offer, texts.end()) << ::testing::PrintToString(texts);
        if (*c.lastText)
            EXPECT_EQ(texts.back().rfind(std::string(c.lastText) + folder, 0), 0u) << texts.back();
        else
            EXPECT_EQ(offer + 1, texts.end());
    }
    // With a program the file itself is opened, as before.
    m_opener.hasProgram = true;
    m_messages.clear();
    m_messages.script({Answer::No});
    EXPECT_EQ(engine().CheckOutputFile("g_BiaoGuanTJ"), 7);
    EXPECT_EQ(m_opener.opened, std::vector<std::string>{path});
    EXPECT_EQ(m_messages.shown().size(), 1u);
}

TEST_F(CStatReportEngineTest, MessagesNameTheStatisticsTableByItsTitle)
{
    // Regression: "统计表 g_BiaoGuanTJ 中没有本工程的数据" named the table by its database name.
    // The project has no standard penetration tests: computed again, the table stays empty.
    ASSERT_TRUE(m_db.Execute("DELETE FROM g_BiaoGuanTJ")) << m_db.GetLastErrorString();
    EXPECT_FALSE(engine().GenerateTableExcel("g_BiaoGuanTJ"));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const std::string& text = m_messages.shown()[0].text;
    EXPECT_NE(text.find("标贯统计表中没有本工程的数据"), std::string::npos) << text;
    EXPECT_EQ(text.find("g_"), std::string::npos) << text;
}

// A workbook whose statistics must first be computed while another program holds the write lock
// is refused once, in Chinese, without the connection's frame ("Connection String = ...") or the
// statement that waited; no file is made.
TEST_F(CStatReportEngineTest, ABusyDatabaseIsToldInChineseAlone)
{
    ASSERT_TRUE(m_db.Execute("DELETE FROM g_BiaoGuanTJ")) << m_db.GetLastErrorString();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir / "fee.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    m_db.SetBusyTimeout(100);
    EXPECT_FALSE(engine().GenerateTableExcel("g_BiaoGuanTJ"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"没有生成Excel文件!\n统计失败：无法开始数据库事务。\n数据库正被其他程序或窗口写入，"
                                       "等待后仍无法访问。请稍后重试；如果一直如此，请关闭其他使用该数据库的程序。"});
    EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01" / "ResTQTJ_BG.xlsx"));
}

TEST_F(CStatReportEngineTest, NothingToExportIsSaidOnceAndAStaleTransferFileNeverServes)
{
    ASSERT_TRUE(TextFile::WriteAtomic(ReportFolders::TransferFile(), "old,data\r\n").ok());
    std::array<int, 16> flags{};
    flags[1] = 1; // laboratory only
    m_session.categories = flags;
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

    // No project open (-2): the workbook and the fee report each say so once and make nothing,
    // whatever code the engine still holds.
    engine().SetProject("GC-01", "工程");
    m_session.projectNo = -2;
    for (bool feeReport : {false, true}) {
        m_messages.clear();
        EXPECT_FALSE(feeReport ? engine().CreateWordReport() : engine().GenerateTableExcel("g_ZuanKongTJ"));
        ASSERT_EQ(m_messages.texts(), std::vector<std::string>{"没有打开的工程，不能生成报表！\n\n请先新建或打开工程。"});
        EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01"));
        EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
    }

    // A project but no work category given (the holder forgot them): refused the same way.
    m_session.projectNo = 1;
    m_session.categories = {};
    for (bool feeReport : {false, true}) {
        m_messages.clear();
        EXPECT_FALSE(feeReport ? engine().CreateWordReport() : engine().GenerateTableExcel("g_ZuanKongTJ"));
        ASSERT_EQ(m_messages.texts(), std::vector<std::string>{"工程没有选择任何工作类别，不能生成报表！"});
        EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01"));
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

namespace
{
// The fee report's lines from "所有合计" on, for the fixture's subtotals:
//   all holes: 钻孔 1719.50 + 室内试验 1692.00 + 标贯 1560.00 = 4971.50; new holes 1200 + 1692 + 960 = 3852.00.
std::vector<std::string> feeLines(const std::string& rg, const std::string& geoTech, const std::string& techTotal,
                                  const std::string& techExact, const std::string& base, const std::string& floatText,
                                  const std::string& f, const std::string& fee)
{
    return {"所有合计：4971.50 (元)",
            "所有合计(仅新孔)：3852.00 (元)",
            "室内试验合计：1692.00 (元)",
            "室内试验合计(仅新孔)：1692.00 (元)",
            "岩土勘察技术比例系数：" + rg + "％",
            "室内试验技术比例系数：15.00％",
            "岩土勘察技术费用 = (4971.50 - 1692.00) × " + geoTech,
            "室内试验技术费用 = 1692.00 × 0.15 = 253.80(元)", // 1692 × 0.15
            "总计工程勘察技术工作收费 = " + techTotal,
            "总计工程勘察实物工作收费 = 3852.00(元)",
            "总计工程勘察收费基准价 = 3852.00 + " + techExact + " = " + base + " (元)",
            "该工程浮动系数为 = " + floatText + "％",
            "总计工程勘察收费 = " + base + " × " + f + " = " + fee + "(元) "};
}
}

TEST_F(CStatReportEngineTest, FeeReportLinesOverGradesInvestmentsAndCategories)
{
    struct Case
    {
        const char* name;
        int grade;
        double investment;
        std::vector<std::string> tail;
    };
    const Case cases[] = {
        // 乙级 25 %: 3279.5 × 0.25 = 819.875 -> 819.88; + 253.80 = 1073.68. Exact: 819.875 + 253.8 =
        // 1073.675 -> 1073.68; base 3852 + 1073.68 = 4925.68. Investment 300 from 100 on:
        // 1.2 × 1.05 = 1.26; fee 4925.68 × 1.26 = 6206.3568 -> 6206.36.
        {"乙级, 300", 1, 300,
         feeLines("25.00", "0.25 = 819.88(元)", "819.88 + 253.80 = 1073.68(元)", "1073.68", "4925.68", "26.00", "1.26",
                  "6206.36")},
        // 甲级 30 %: 3279.5 × 0.3 = 983.85; + 253.80 = 1237.65; base 3852 + 1237.65 = 5089.65.
        // Investment 100 is the first row's end: it falls into the next row (1.26);
        // 5089.65 × 1.26 = 6412.959 -> 6412.96.
        {"甲级, 100", 0, 100,
         feeLines("30.00", "0.30 = 983.85(元)", "983.85 + 253.80 = 1237.65(元)", "1237.65", "5089.65", "26.00", "1.26",
                  "6412.96")},
        // 丙级 20 %: 3279.5 × 0.2 = 655.9; + 253.8 = 909.70; base 4761.70; investment 99.99: 1.1;
        // 4761.7 × 1.1 = 5237.87.
        {"丙级, 99.99", 2, 99.99,
         feeLines("20.00", "0.20 = 655.90(元)", "655.90 + 253.80 = 909.70(元)", "909.70", "4761.70", "10.00", "1.10",
                  "5237.87")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().SetFeeContext(c.grade, c.investment, 0);
        std::vector<std::string> lines;
        ASSERT_TRUE(engine().BuildReportText(lines).ok());
        lines = stripped(lines);
        ASSERT_EQ(lines.size(), 4u + 6u + 13u);
        EXPECT_EQ(lines[0], "滨江\"综合楼\"，一期,GC-01");
        EXPECT_EQ(lines[1], "岩土工程勘察,室内试验,");
        EXPECT_EQ(lines[2], "");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], "钻孔概算小计：1719.50 (元)");
        EXPECT_EQ(lines[5], "钻孔(仅新孔)概算小计：1200.00 (元)");
        EXPECT_EQ(lines[9], "标贯(仅新孔)概算小计：960.00 (元)");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()), c.tail);
    }
}

// Every row of the floating coefficients stands on its own: a null column reads as 0, never as
// the value of the row before it (a stale second rate once raised a fee by 5 %).
TEST_F(CStatReportEngineTest, FloatCoefficientReadsEachRowAfresh)
{
    struct Case
    {
        const char* name;
        const char* rows; // (TouZiQiShiZhi, TouZiZhongZhiZhi, FuDongXiShu, FuDongXiShu2), in order
        double investment;
        double expected;
    };
    const Case cases[] = {
        {"null second rate", "(0, 100, 0.1, 0.05), (100, -1, 0.2, NULL)", 300, 1.2},
        {"null first rate", "(0, 100, 0.1, 0.05), (100, -1, NULL, 0.3)", 300, 1.3},
        {"null start from 0", "(50, 100, 0.1, 0.05), (NULL, 50, 0.2, 0)", 10, 1.2},
        {"null end is no open end", "(0, 100, 0.1, 0.05), (100, NULL, 0.2, 0)", 300, 1.0},
        {"rows without nulls", "(0, 100, 0.1, 0.05), (100, -1, 0.2, 0)", 99.99, 1.1 * 1.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_db.Execute("DELETE FROM u_FuDongXS WHERE GongChengXuHao = 1"));
        ASSERT_TRUE(m_db.Execute(std::string("INSERT INTO u_FuDongXS (GongChengXuHao, BiaoZhunXuHao, TouZiQiShiZhi, "
                                             "TouZiZhongZhiZhi, FuDongXiShu, FuDongXiShu2) SELECT 1, 0, * FROM (VALUES ") +
                                 c.rows + ")"));
        double coefficient = 0;
        ASSERT_TRUE(engine().GetFloatCoefficient(c.investment, coefficient).ok());
        EXPECT_DOUBLE_EQ(coefficient, c.expected);
    }
}

TEST_F(CStatReportEngineTest, FeeReportCategoriesWorkbooksAndTinySums)
{
    ASSERT_TRUE(m_db.Execute("UPDATE g_TJResult SET dSum = 0.0005 WHERE TableName = 'g_BiaoGuanTJ'"));
    std::array<int, 16> flags{};
    flags[0] = flags[4] = flags[8] = flags[14] = 1;
    m_session.categories = flags;
    engine().SetFeeContext(1, 300, 1);
    fs::create_directories(m_dir / "program" / "Output" / "GC-01");
    for (const char* file : {"ResTQTJ_BG.xlsx", "ResTQTJ_ZK_M.xlsx"})
        std::ofstream(m_dir / "program" / "Output" / "GC-01" / file) << "x";
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildReportText(lines).ok());
    lines = stripped(lines);
    EXPECT_EQ(lines[1], "岩土工程勘察,水文地质勘察,");
    EXPECT_EQ(lines[2], "水利水电专业,海洋专业,");
    EXPECT_EQ(lines[3], "钻孔工作量及概算表,标贯工作量表,");
    // 标贯's 0.0005 writes no line but still counts in the totals: 1719.5 + 1692 + 0.0005.
    EXPECT_EQ(lines[8], "所有合计：3411.50 (元)");
    engine().SetFeeContext(1, 300, 0);
    ASSERT_TRUE(engine().BuildReportText(lines).ok());
    EXPECT_EQ(lines[2], "\n") << "special categories not enabled";
}

TEST_F(CStatReportEngineTest, AMissingTechnicalRatioIsAskedAboutBeforeTheReport)
{
    // No grade: the geotechnical ratio cannot be found.
    engine().SetFeeContext(5, 300, 0);
    m_messages.script({Answer::No});
    std::vector<std::string> lines;
    const Status refused = engine().BuildReportText(lines);
    EXPECT_FALSE(refused.ok());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown()[0].text.find("勘察等级"), std::string::npos) << m_messages.shown()[0].text;
    EXPECT_EQ(m_messages.shown()[0].buttons, IMessageService::Buttons::YesNo);

    m_messages.clear();
    m_messages.script({Answer::Yes});
    ASSERT_TRUE(engine().BuildReportText(lines).ok());
    EXPECT_EQ(lines[14], "岩土勘察技术比例系数：100.00％\n");

    // A laboratory ratio row missing while there is a laboratory subtotal.
    ASSERT_TRUE(m_db.Execute("DELETE FROM u_JiShuBL WHERE BiaoZhunXuHao = 1"));
    engine().SetFeeContext(1, 300, 0);
    m_messages.clear();
    m_messages.script({Answer::No});
    EXPECT_FALSE(engine().BuildReportText(lines).ok());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_NE(m_messages.shown()[0].text.find("室内试验的技术工作比例"), std::string::npos);
}

// Figures the report cannot print with two decimals (no finite number, or too large to hold its
// cents) are refused before any file is made, naming the library row they come from; the
// database admits every one of these finite values.
TEST_F(CStatReportEngineTest, AFeeFigureThatCannotBePrintedIsRefusedWithItsRow)
{
    expectFeeReportRefused({
        {"a geotechnical ratio of 1e308",
         "UPDATE u_JiShuBL SET JiShuBiLi = 1e308 WHERE XiangMu1 = '乙级'",
         {"“岩土勘察技术比例系数”为 inf", "u_JiShuBL 中岩土工程勘察乙级一行的 JiShuBiLi 1e+308"}},
        {"a laboratory ratio whose percentage is too large",
         "UPDATE u_JiShuBL SET JiShuBiLi = 1e300 WHERE BiaoZhunXuHao = 1",
         {"“室内试验技术比例系数”为 1e+302", "u_JiShuBL 中室内试验一行的 JiShuBiLi 1e+300"}},
        {"a floating coefficient of 1e308",
         "UPDATE u_FuDongXS SET FuDongXiShu = 1e308 WHERE TouZiQiShiZhi = 100",
         {"“该工程浮动系数”", "u_FuDongXS 中投资额 100 以上 一行的 FuDongXiShu 1e+308、FuDongXiShu2 0.05"}},
        {"a subtotal beyond cents",
         "UPDATE g_TJResult SET dSum = 1e14 WHERE TableName = 'g_BiaoGuanTJ' AND HaveJiuZuanKong = 0",
         {"“标贯(仅新孔)概算小计”为 100000000000000", "g_TJResult 中 g_BiaoGuanTJ 的合计（HaveJiuZuanKong 为 0）"}},
        {"subtotals whose total is beyond cents",
         "UPDATE g_TJResult SET dSum = 6e12 WHERE TableName = 'g_ZuanKongDKTJ' OR TableName = 'g_BiaoGuanTJ'",
         {"“所有合计”为 12000000001692", "g_TJResult 中各统计表的合计"}},
        // (4971.50 - 1692.00) × 1e10; the percentage, 1e12, can still be printed.
        {"a ratio that makes the fee too large",
         "UPDATE u_JiShuBL SET JiShuBiLi = 1e10 WHERE XiangMu1 = '乙级'",
         {"“岩土勘察技术费用”为 32795000000000", "u_JiShuBL 中岩土工程勘察乙级一行的 JiShuBiLi 10000000000"}},
    });
}

// A ratio, coefficient or sum the report reads that is no number (text or a blob, which a database
// made before its number columns refused them may hold) or negative is refused before any file is
// made, naming the table, the row and the value (issue 40: a ratio of -1.2 printed a negative fee,
// and text in a sum counted as 0 and its subtotal line vanished). Such values are written here
// with the checks off, as in such a database.
TEST_F(CStatReportEngineTest, AFigureTheLibraryCannotMeanIsRefusedWithItsTableAndRow)
{
    expectFeeReportRefused({
        {"a negative geotechnical ratio", "UPDATE u_JiShuBL SET JiShuBiLi = -1.2 WHERE XiangMu1 = '乙级'",
         {"“岩土勘察技术比例系数”无法得出", "表u_JiShuBL中XiangMu1为乙级的记录：JiShuBiLi的值-1.2为负数",
          "请改正后重新生成报告。"}},
        {"a laboratory ratio that is text", "UPDATE u_JiShuBL SET JiShuBiLi = '15%' WHERE BiaoZhunXuHao = 1",
         {"“室内试验技术比例系数”无法得出", "表u_JiShuBL中BiaoZhunXuHao为1的记录：JiShuBiLi的值“15%”不是数值"}},
        {"a sum that is text",
         "UPDATE g_TJResult SET dSum = 'abc' WHERE TableName = 'g_ZuanKongDKTJ' AND HaveJiuZuanKong = 1",
         {"“钻孔概算小计”无法得出", "表g_TJResult中ShunXuHao为1的记录：dSum的值“abc”不是数值",
          "请重新统计后再生成报告。"}},
        // Told by its size: its bytes (a 0 among them) are no text.
        {"a sum that is a blob", "UPDATE g_TJResult SET dSum = x'00ff' WHERE ShunXuHao = 6",
         {"“标贯(仅新孔)概算小计”无法得出",
          "表g_TJResult中ShunXuHao为6的记录：dSum的值（2 字节的二进制数据）不是数值。请重新统计后再生成报告。"}},
        {"a negative sum", "UPDATE g_TJResult SET dSum = -1692 WHERE ShunXuHao = 4",
         {"“室内试验(仅新孔)概算小计”无法得出", "ShunXuHao为4的记录：dSum的值-1692为负数，概算小计不能为负。"}},
        {"a floating fraction below -1", "UPDATE u_FuDongXS SET FuDongXiShu2 = -2.5 WHERE TouZiQiShiZhi = 100",
         {"“该工程浮动系数”无法得出", "表u_FuDongXS中TouZiQiShiZhi为100的记录：FuDongXiShu2的值-2.5小于 -1"}},
        {"an investment bound that is text", "UPDATE u_FuDongXS SET TouZiZhongZhiZhi = 'x' WHERE TouZiQiShiZhi = 0",
         {"“该工程浮动系数”无法得出", "TouZiZhongZhiZhi的值“x”不是数值"}},
    });
}

// A workbook prints each statistics row's quantity, unit price and coefficient: one that is text
// (counted as 0 before) or negative (printed as it was) is refused, naming the table, the row and
// the value, and no workbook is made. Written with the checks off, as in a database made before
// them.
TEST_F(CStatReportEngineTest, AWorkbookRefusesAPriceOrCoefficientTheLibraryCannotMean)
{
    const struct
    {
        const char* table;
        const char* sql;
        const char* named;
    } cases[] = {
        {"g_ZuanKongTJ", "UPDATE g_ZuanKongTJ SET DanJia = 'abc' WHERE ShunXuHao = 3",
         "表g_ZuanKongTJ中ShunXuHao为3的记录：DanJia的值“abc”不是数值。请重新统计后再生成报表。"},
        {"g_ZuanKongDKTJ", "UPDATE g_ZuanKongDKTJ SET XiShu = -1 WHERE GongChengXuHao = 1 AND ShunXuHao = 2",
         "表g_ZuanKongDKTJ中ShunXuHao为2的记录：XiShu的值-1为负数"},
        {"g_QuYangTJ", "UPDATE g_QuYangTJ SET ShuLiang = '五' WHERE ShunXuHao = 4",
         "表g_QuYangTJ中ShunXuHao为4的记录：ShuLiang的值“五”不是数值"},
        {"g_ShiNeiSYTJ", "UPDATE g_ShiNeiSYTJ SET DanJia = -40 WHERE ShunXuHao = 2",
         "表g_ShiNeiSYTJ中ShunXuHao为2的记录：DanJia的值-40为负数"},
        {"g_BiaoGuanTJ", "UPDATE g_BiaoGuanTJ SET XiShu = x'01' WHERE ShunXuHao = 1",
         "表g_BiaoGuanTJ中ShunXuHao为1的记录：XiShu的值（1 字节的二进制数据）不是数值"},
        // A quantity edited below nothing printed a negative amount.
        {"g_ZuanKongTJ", "UPDATE g_ZuanKongTJ SET ShuLiang = -2 WHERE ShunXuHao = 3",
         "表g_ZuanKongTJ中ShunXuHao为3的记录：ShuLiang的值-2为负数，工作量不能为负。请重新统计后再生成报表。"},
        {"g_ShiNeiSYTJ", "UPDATE g_ShiNeiSYTJ SET ShuLiang = -0.5 WHERE ShunXuHao = 2",
         "表g_ShiNeiSYTJ中ShunXuHao为2的记录：ShuLiang的值-0.5为负数，工作量不能为负"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(m_db.Execute("CREATE TEMP TABLE kept AS SELECT * FROM " + std::string(c.table)));
        ASSERT_TRUE(m_db.Execute("PRAGMA ignore_check_constraints = ON"));
        ASSERT_TRUE(m_db.Execute(c.sql)) << m_db.GetLastErrorString();
        ASSERT_TRUE(m_db.Execute("PRAGMA ignore_check_constraints = OFF"));
        m_messages.clear();
        EXPECT_FALSE(engine().GenerateTableExcel(c.table));
        ASSERT_EQ(m_messages.shown().size(), 1u);
        EXPECT_NE(m_messages.shown()[0].text.find(c.named), std::string::npos) << m_messages.shown()[0].text;
        EXPECT_FALSE(fs::exists(engine().ResultPath(c.table)));
        ASSERT_TRUE(m_db.Execute("DELETE FROM " + std::string(c.table)));
        ASSERT_TRUE(m_db.Execute("INSERT INTO " + std::string(c.table) + " SELECT * FROM kept"));
        ASSERT_TRUE(m_db.Execute("DROP TABLE kept"));
    }
}

// A g_TJResult without rows for the project gives sums of 0; a g_TJResult (or its sum column)
// that is not there is a damaged database and is refused, naming the table.
TEST_F(CStatReportEngineTest, AMissingResultTableOrColumnIsRefusedWhileNoRowsAreNoSum)
{
    ASSERT_TRUE(m_db.Execute("DELETE FROM g_TJResult"));
    engine().SetFeeContext(1, 300, 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(engine().BuildReportText(lines).ok());
    EXPECT_EQ(lines[4], "所有合计：0.00 (元)\n");

    for (const char* damage : {"ALTER TABLE g_TJResult DROP COLUMN dSum", "DROP TABLE g_TJResult"}) {
        SCOPED_TRACE(damage);
        ASSERT_TRUE(m_db.Execute(damage)) << m_db.GetLastErrorString();
        m_messages.clear();
        const Status refused = engine().BuildReportText(lines);
        ASSERT_FALSE(refused.ok());
        EXPECT_NE(refused.message().find("g_TJResult"), std::string::npos) << refused.message();
        EXPECT_FALSE(engine().CreateWordReport());
        ASSERT_EQ(m_messages.shown().size(), 1u);
        EXPECT_NE(m_messages.shown()[0].text.find("g_TJResult"), std::string::npos) << m_messages.shown()[0].text;
        EXPECT_FALSE(fs::exists(m_dir / "program" / "Output" / "GC-01" / "ResTQ_Report.docx"));
    }
}

// A session without a message service (a caller with nobody to ask): nothing is shown and every
// question is answered No, so a report that needs the user's yes is not made, and a made one is
// not opened.
TEST_F(CStatReportEngineTest, WithoutAMessageServiceNothingIsShownAndEveryQuestionIsAnsweredNo)
{
    m_session.messages = nullptr;
    const fs::path result = m_dir / "program" / "Output" / "GC-01" / "ResTQ_Report.docx";
    engine().SetFeeContext(5, 300, 0); // no grade: the geotechnical ratio is missing
    EXPECT_FALSE(engine().CreateWordReport());
    EXPECT_FALSE(fs::exists(result));
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));

    engine().SetFeeContext(1, 300, 0);
    EXPECT_TRUE(engine().CreateWordReport());
    EXPECT_TRUE(fs::exists(result));
    EXPECT_TRUE(m_opener.opened.empty());
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(CStatReportEngineTest, FeeReportDocumentHoldsEveryFigure)
{
    engine().SetFeeContext(1, 300, 0);
    m_messages.script({Answer::Yes}); // open it
    ASSERT_TRUE(engine().CreateWordReport()) << ::testing::PrintToString(m_messages.texts());
    const fs::path result = m_dir / "program" / "Output" / "GC-01" / "ResTQ_Report.docx";
    ASSERT_EQ(m_opener.opened, std::vector<std::string>{result.string()});
    DocxDocument doc;
    ASSERT_TRUE(doc.Open(result).ok());
    const std::string text = doc.Text();
    for (const char* figure : {"工程名称：滨江\"综合楼\"，一期", "工程编号：GC-01", "(1)钻孔概算小计：1719.50 (元)",
                               "\t(6)标贯(仅新孔)概算小计：960.00 (元)", "(1)所有合计：4971.50 (元)",
                               "总计工程勘察收费 = 4925.68 × 1.26 = 6206.36(元)", "专业工作类别：(无)"})
        EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
    EXPECT_EQ(text.find("g_"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(ReportFolders::TransferFile()));
}

// From project data to the fee report in one run: the hand-checked statistics project is
// computed, then the fee report is made; its total is the statistics' sums with the ratios and
// the floating coefficient applied.
TEST(CStatReportEngineEndToEnd, FeeReportTotalFollowsTheComputedStatistics)
{
    TempDir dir;
    ScopedEnv settingsFile("TQ_REGISTRY_FILE", (dir / "registry.ini").string());
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    ASSERT_TRUE(FeeDatabaseFixture::Create(dir / "fee.db", FeeDatabaseFixture::Content::Schema, {"stats_project.sql"}));
    ASSERT_TRUE(FixtureDatabase::exec(dir / "fee.db",
                                      "INSERT INTO u_JiShuBL VALUES (1, 0, '乙级', 0.25), (1, 1, NULL, 0.15);"
                                      "INSERT INTO u_FuDongXS VALUES (1, 0, 0, -1, 0.1, 0);"));
    CADODataBase db;
    ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(dir / "fee.db")));
    fs::create_directories(dir / "program");
    fs::copy(TQ_TEMPLET_DIR, dir / "program" / "templet");
    RegistryStore settings;
    ASSERT_TRUE(settings.SetValue("Software\\Varnholt\\ZUVEK", "Program Path", (dir / "program").string()).ok());
    ASSERT_TRUE(settings.SetValue("Software\\Varnholt\\Components", "Pordex.TQKCExcel", TQ_PORDEX_LIBRARY).ok());

    FeeSession session(db);
    session.projectNo = 1;
    session.projectCode = "P1";
    session.categories[0] = 1;
    CStatCalculator calculator(session);
    for (const char* table : {"g_ZuanKongDKTJ", "g_TanJingDKTJ"})
        ASSERT_TRUE(calculator.ComputeTable(table).ok()) << table;
    // The sums as the statistics left them, all holes (1) and new holes only (0).
    const auto sum = [&](int pass) {
        double total = 0;
        for (const std::string& v : FixtureDatabase::column(
                 dir / "fee.db", "SELECT dSum FROM g_TJResult WHERE GongChengXuHao = 1 AND HaveJiuZuanKong = " +
                                     std::to_string(pass)))
            total += std::stod(v);
        return total;
    };
    const double all = sum(1), fresh = sum(0);
    ASSERT_GT(all, 0);

    RecordingMessageService messages;
    RecordingDesktopOpener opener;
    session.messages = &messages;
    CStatReportEngine engine(session, opener);
    engine.SetProject("P1", "手算工程");
    engine.SetFeeContext(1, 300, 0);
    messages.script({Answer::No});
    ASSERT_TRUE(engine.CreateWordReport()) << ::testing::PrintToString(messages.texts());

    // No laboratory: the technical fee is 25 % of all holes' sum; the base adds the new holes'
    // sum; the fee is the base × 1.10.
    const double base = NumberFormat::RoundDecimal(fresh, 2) + NumberFormat::RoundDecimal(all * 0.25, 2);
    const double fee = NumberFormat::RoundDecimal(NumberFormat::RoundDecimal(base, 2) * 1.1, 2);
    DocxDocument doc;
    ASSERT_TRUE(doc.Open(dir / "program" / "Output" / "P1" / "ResTQ_Report.docx").ok());
    const std::string expected = "总计工程勘察收费 = " + NumberFormat::Fixed(base, 2) + " × 1.10 = " +
                                 NumberFormat::Fixed(fee, 2) + "(元)";
    EXPECT_NE(doc.Text().find(expected), std::string::npos) << expected << "\n" << doc.Text();
    EXPECT_NE(doc.Text().find("所有合计：" + NumberFormat::Fixed(all, 2)), std::string::npos);
}
