// "tqadmin import": an investigation project into a project of a fee database, headlessly.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "import/DamagedAccessFile.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "tools/tqadmin/ImportCommand.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
using Strings = std::vector<std::string>;

class ImportCommandTest : public ImportTestDatabase
{
protected:
    void SetUp() override
    {
        ImportTestDatabase::SetUp();
        // The command opens the fee database itself.
        g_Databases[2].Close();
        g_bDatabaseOpen[2] = 0;
        m_source = makeSource(Edition::V9, {"import_source_holes.sql"});
    }

    int run(const Strings& args)
    {
        m_out.str({});
        m_err.str({});
        return ImportCommand::Run(args, m_out, m_err);
    }

    std::filesystem::path m_source;
    std::ostringstream m_out, m_err;
};

TEST_F(ImportCommandTest, ImportsTheNamedInvestigationProjectAndReportsTheRows)
{
    const std::string before = readBytes(m_source);
    ASSERT_EQ(run({m_feePath.string(), "TQ-001", m_source.string(), "--project-index", "1", "--cut", "off"}),
              ImportCommand::kDone)
        << m_err.str();
    EXPECT_NE(m_out.str().find("  g_ZuanKong 8\n"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("  g_TanJingMX 4\n"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("正在从工程勘察库中导入钻孔数据..."), std::string::npos);
    EXPECT_EQ(rows("SELECT DISTINCT GCBH, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              Strings{"TQ-001|99.9|101.235"});
    EXPECT_EQ(readBytes(m_source), before);
    EXPECT_EQ(g_bDatabaseOpen[0], 0);
}

TEST_F(ImportCommandTest, RefusesWhatItCannotUse)
{
    EXPECT_EQ(run({m_feePath.string(), "0"}), ImportCommand::kUsage);
    EXPECT_EQ(run({m_feePath.string(), "0", m_source.string(), "--cut", "maybe"}), ImportCommand::kUsage);
    EXPECT_EQ(run({m_feePath.string(), "0", m_source.string(), "--answers", "yes,perhaps"}), ImportCommand::kUsage);
    EXPECT_EQ(run({m_feePath.string(), "NO-SUCH", m_source.string()}), ImportCommand::kFailed);
    EXPECT_EQ(run({m_feePath.string(), "0", (m_dir / "missing.mdb").string()}), ImportCommand::kFailed);
    EXPECT_NE(m_err.str().find("missing.mdb"), std::string::npos) << m_err.str();
    // Two investigation projects and no --project-index: the command lists them.
    EXPECT_EQ(run({m_feePath.string(), "0", m_source.string()}), ImportCommand::kFailed);
    EXPECT_NE(m_err.str().find("1  KC-2024-01  滨江花园勘察"), std::string::npos) << m_err.str();
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
}

TEST_F(ImportCommandTest, AProjectTheSourceDoesNotHoldIsRefusedAndTheImportedRowsStay)
{
    ASSERT_EQ(run({m_feePath.string(), "0", m_source.string(), "--project-index", "1"}), ImportCommand::kDone)
        << m_err.str();
    const Strings before = rows("SELECT * FROM g_ZuanKong ORDER BY rowid");
    ASSERT_EQ(before.size(), 8u);
    // A number no project of x_GongCheng has, and a source whose one project has no number:
    // imported, either wiped the project's rows and reported success.
    const std::filesystem::path unnumbered = makeSource(
        Edition::V9, {},
        "INSERT INTO x_GongCheng (GCBH, GCMC, GCSY, GCBZ) VALUES ('KC-N', '无序号', NULL, 0);"
        "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKSFCY) VALUES (NULL, 'N1', 1);",
        "unnumbered.db");
    // A project number beyond 32 bits: listed as 1 and imported as project 1, which this source
    // does not hold.
    const std::filesystem::path big = makeSource(
        Edition::V9, {},
        "INSERT INTO x_GongCheng (GCBH, GCMC, GCSY, GCBZ) VALUES ('KC-BIG', '大号', 4294967297, 0);"
        "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKSFCY) VALUES (4294967297, 'B1', 1);",
        "big.db");
    const struct
    {
        Strings args;
        const char* named;
    } cases[] = {
        {{m_feePath.string(), "0", m_source.string(), "--project-index", "9"}, "1  KC-2024-01  滨江花园勘察"},
        {{m_feePath.string(), "0", unnumbered.string()}, "KC-N"},
        {{m_feePath.string(), "0", unnumbered.string(), "--project-index", "-1"}, "KC-N"},
        {{m_feePath.string(), "0", big.string()}, "KC-BIG  大号  工程序号 4294967297 超出范围"},
        {{m_feePath.string(), "0", big.string(), "--project-index", "1"}, "KC-BIG  大号  工程序号 4294967297 超出范围"},
        {{m_feePath.string(), "0", big.string(), "--project-index", "4294967297"}, "勘察工程序号 4294967297 超出范围"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.args), ImportCommand::kFailed) << c.args.back();
        EXPECT_NE(m_err.str().find(c.named), std::string::npos) << m_err.str();
        EXPECT_EQ(rows("SELECT * FROM g_ZuanKong ORDER BY rowid"), before) << c.args.back();
        EXPECT_EQ(g_bDatabaseOpen[0], 0);
    }
}

TEST_F(ImportCommandTest, ADamagedSourceIsRefusedAndTheProjectKeepsItsRows)
{
    ASSERT_EQ(run({m_feePath.string(), "0", m_source.string(), "--project-index", "1"}), ImportCommand::kDone)
        << m_err.str();
    const char* const tables[] = {"g_TuCeng", "g_ZuanKong", "g_ZuanKongMX", "g_TanJing", "g_TanJingMX"};
    auto projectRows = [&] {
        Strings all;
        for (const char* table : tables)
            for (const std::string& row : rows(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                all.push_back(std::string(table) + ": " + row);
        return all;
    };
    const Strings before = projectRows();
    ASSERT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"8"});

    // The holes went in behind the index's back: the hole query through it finds none of them,
    // and the import used to replace the project's holes, layers and pits with nothing.
    const std::filesystem::path staleIndex = makeSource(Edition::V9, {}, "", "stale.db");
    ASSERT_TRUE(FixtureDatabase::staleIndex(staleIndex, "ix_z_ZuanKong",
                                            readBytes(FixtureDatabase::fixture("import_source_holes.sql"))));
    // An Access file on which libmdb crashes.
    const std::filesystem::path crashing = m_dir / "crashing.mdb";
    DamagedAccessFile::write(crashing, {DamagedAccessFile::kCrashInRows});
    for (const std::filesystem::path& source : {staleIndex, crashing}) {
        SCOPED_TRACE(source.string());
        EXPECT_EQ(run({m_feePath.string(), "0", source.string(), "--project-index", "1"}), ImportCommand::kFailed);
        EXPECT_NE(m_err.str().find(source.string()), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find("已损坏"), std::string::npos) << m_err.str();
        EXPECT_EQ(m_out.str().find("已导入"), std::string::npos) << m_out.str();
        EXPECT_EQ(projectRows(), before);
        EXPECT_EQ(g_bDatabaseOpen[0], 0);
    }
}

TEST_F(ImportCommandTest, AnImportTheDatabaseUndoesLeavesTheProjectRecordAsItWas)
{
    // The elevations were written first, in a transaction of their own: when the database then
    // undid the import, the project kept its old rows but got the new elevations.
    exec("UPDATE g_GongCheng SET QiShiGaoCheng = 1.5, ZhongZhiGaoCheng = 2.5 WHERE GongChengXuHao = 0;"
         "CREATE TRIGGER undo BEFORE INSERT ON g_TanJing BEGIN SELECT RAISE(ROLLBACK, 'undone by the test'); END;");
    EXPECT_EQ(run({m_feePath.string(), "0", m_source.string(), "--project-index", "1"}), ImportCommand::kFailed);
    EXPECT_NE(m_err.str().find("全部数据没有导入"), std::string::npos) << m_err.str();
    EXPECT_EQ(rows("SELECT DISTINCT QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              Strings{"1.5|2.5"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
}

TEST_F(ImportCommandTest, AFailedStepIsReportedByTheExitCode)
{
    exec("CREATE TRIGGER refuse BEFORE INSERT ON g_TanJing BEGIN SELECT RAISE(ABORT, 'no pits here'); END;");
    EXPECT_EQ(run({m_feePath.string(), "0", m_source.string(), "--project-index", "1"}), ImportCommand::kFailed);
    EXPECT_NE(m_err.str().find("探井表: "), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("no pits here"), std::string::npos) << m_err.str();
    EXPECT_EQ(m_out.str().find("已导入勘察工程"), std::string::npos) << m_out.str();
    EXPECT_NE(m_out.str().find("未全部完成"), std::string::npos) << m_out.str();
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"8"});
}

// The questions a run would ask are answered by --answers: a missing laboratory item asked once
// for all its rows; "no" keeps the laboratory rows of that step as they were, "yes" writes the
// rows under the item's fallback number.
TEST_F(ImportCommandTest, ScriptedAnswersDecideAMissingItem)
{
    const std::filesystem::path source =
        makeSource(Edition::V9, {"import_source_holes.sql", "import_source_samples.sql", "import_source_samples_v9.sql"},
                   "", "lab.db");
    exec("DELETE FROM u_ShiNeiSYXM WHERE GongChengXuHao = 0 AND ShiYanXiangMuXuHao = 2;"
         "INSERT INTO g_ShiNeiSY (BiaoZhunXuHao, GongChengXuHao, ShunXuHao, ShiYanBiaoHao, ShiYanXiangMuXuHao) "
         "VALUES (1, 0, 1, 'OLD', 1)");
    const std::string question = "没有找到<密度>的<环刀法>项目";
    auto asked = [&] {
        size_t count = 0;
        for (size_t at = m_err.str().find(question); at != std::string::npos; at = m_err.str().find(question, at + 1))
            ++count;
        return count;
    };

    EXPECT_EQ(run({m_feePath.string(), "0", source.string(), "--project-index", "1", "--answers", "no"}),
              ImportCommand::kFailed);
    EXPECT_EQ(asked(), 1u) << m_err.str();
    EXPECT_NE(m_err.str().find("室内试验表(样品试验): "), std::string::npos) << m_err.str();
    // The routine tests' step left the old rows; the test tables' steps wrote theirs.
    EXPECT_EQ(column("SELECT ShiYanBiaoHao FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao IN (1, 2)"), Strings{"OLD"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao = 34"), Strings{"1"});

    // Yes: the three density rows (1.95, 1.93 and exactly 0.0001) take the fallback number 2.
    EXPECT_EQ(run({m_feePath.string(), "0", source.string(), "--project-index", "1", "--answers", "yes"}),
              ImportCommand::kDone)
        << m_err.str();
    EXPECT_EQ(asked(), 1u) << m_err.str();
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao = 2"), Strings{"3"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanBiaoHao = 'OLD'"), Strings{"0"});
}
} // namespace
