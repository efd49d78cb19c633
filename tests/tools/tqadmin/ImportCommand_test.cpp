// "tqadmin import": an investigation project into a project of a fee database, headlessly.
#include "import/ImportTestDatabase.h"

#include "db/GlobalConnections.h"
#include "import/DamagedAccessFile.h"
#include "support/AnotherProgram.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "support/ScopedEnv.h"
#include "tools/tqadmin/FeeDatabaseSession.h"
#include "tools/tqadmin/ImportCommand.h"
#include "tools/tqadmin/TqadminProgram.h"

#include <gtest/gtest.h>

#include <optional>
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

// A source that is no file, or a readable database without an investigation project, is told
// what it is: a folder or a device was "文件不存在", an Access file without x_GongCheng was
// said to hold 0 projects of which one should be chosen.
TEST_F(ImportCommandTest, ASourceThatIsNoFileOrHoldsNoProjectIsToldWhatItIs)
{
    std::filesystem::create_directory(m_dir / "folder.mdb");
    const std::filesystem::path empty = makeSource(Edition::V9, {}, "", "empty.db");
    const std::filesystem::path access = FixtureDatabase::fixture("mdb/DateTestDatabase.mdb");
    const struct
    {
        std::filesystem::path file;
        std::string told;
    } cases[] = {
        {m_dir / "folder.mdb",
         "读取勘察数据库 " + (m_dir / "folder.mdb").string() + " 失败: 这是一个文件夹，不是数据库文件"},
        {"/dev/null", "读取勘察数据库 /dev/null 失败: 这不是普通文件(如设备或管道)，不是数据库文件"},
        {access, "不能从数据库 " + access.string() + " 导入: 其中没有勘察工程(没有工程表x_GongCheng)"},
        {empty, "不能从数据库 " + empty.string() + " 导入: 其中没有勘察工程(工程表x_GongCheng中没有记录)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_EQ(run({m_feePath.string(), "0", c.file.string(), "--project-index", "1"}), ImportCommand::kFailed);
        EXPECT_EQ(m_err.str(), c.told + "\n");
        EXPECT_EQ(g_bDatabaseOpen[0], 0);
    }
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

// A refused import leaves every table of the fee database as it was, and says so. The layer step
// used to keep the source's layer types (soil turned rock) while the old boreholes stayed and
// named them, so the "unchanged" project's borehole statistics changed.
TEST_F(ImportCommandTest, ARefusedImportLeavesEveryTableAsItWasAndSaysSo)
{
    const Strings args = {m_feePath.string(), "0", m_source.string(), "--project-index", "1"};
    ASSERT_EQ(run(args), ImportCommand::kDone) << m_err.str();
    const struct
    {
        const char* name;
        std::string source;
        std::string fee;
        const char* failure;
    } cases[] = {
        {"soil turned rock, text in a depth",
         "UPDATE z_g_TuCeng SET TCLM = '硬质岩石'; UPDATE z_g_TuCeng SET TCCDSD = 'abc' WHERE ZKBH = 'ZK3';", "",
         "钻孔表: 勘察数据库中的数据有误: 表z_g_TuCeng中ZKBH为ZK3的记录：TCCDSD的值“abc”不是数值"},
        {"too many holes",
         "UPDATE z_g_TuCeng SET TCLM = '硬质岩石';"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
         "INSERT INTO z_ZuanKong (GCSY, ZKBH, ZKLX, ZKSFCY, ZKH, ZKV) SELECT 1, 'H' || i, '钻孔', 1, 100 + i, 1 FROM "
         "n;",
         "", "钻孔表: 钻孔序号 32768 超出了允许的范围"},
        {"the fee database refuses the pits", "",
         "CREATE TRIGGER refuse BEFORE INSERT ON g_TanJing BEGIN SELECT RAISE(ABORT, 'no pits here'); END;",
         "探井表: 数据库拒绝了对表g_TanJing的操作: no pits here"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path source =
            makeSource(Edition::V9, {"import_source_holes.sql"}, c.source, "refused" + std::to_string(++n) + ".db");
        if (!c.fee.empty()) {
            ASSERT_TRUE(FixtureDatabase::exec(m_feePath, c.fee));
        }
        const Strings before = FixtureDatabase::allRows(m_feePath);
        EXPECT_EQ(run({m_feePath.string(), "0", source.string(), "--project-index", "1"}), ImportCommand::kFailed);
        EXPECT_EQ(FixtureDatabase::allRows(m_feePath), before);
        EXPECT_NE(m_err.str().find("全部数据没有导入，工程的所有数据保持导入前的样子"), std::string::npos) << m_err.str();
        EXPECT_NE(m_err.str().find(c.failure), std::string::npos) << m_err.str();
        EXPECT_EQ(m_out.str().find("已导入勘察工程"), std::string::npos) << m_out.str();
        EXPECT_NE(m_out.str().find("失败(原因见上面的提示)，全部数据没有导入，工程的数据保持导入前的样子"), std::string::npos)
            << m_out.str();
        EXPECT_NE(m_out.str().find("  g_ZuanKong 8\n"), std::string::npos) << m_out.str();
    }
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
    // "No" refuses the import: the old rows stay, and no step wrote any.
    EXPECT_EQ(column("SELECT ShiYanBiaoHao FROM g_ShiNeiSY"), Strings{"OLD"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});

    // Yes: the three density rows (1.95, 1.93 and exactly 0.0001) take the fallback number 2.
    EXPECT_EQ(run({m_feePath.string(), "0", source.string(), "--project-index", "1", "--answers", "yes"}),
              ImportCommand::kDone)
        << m_err.str();
    EXPECT_EQ(asked(), 1u) << m_err.str();
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanXiangMuXuHao = 2"), Strings{"3"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ShiNeiSY WHERE ShiYanBiaoHao = 'OLD'"), Strings{"0"});
}

// Without --cut the import takes YW_CUT_MORE from QUIRN6.INI as the user saved it: in GBK or in
// UTF-8 (a UTF-8 comment used to make the whole file unreadable, so the cut stayed on), and past
// a line that reads in neither encoding, which tqadmin names once on its error stream.
TEST_F(ImportCommandTest, TheCutIsTakenFromQuirn6IniInEitherEncoding)
{
    const std::filesystem::path source =
        makeSource(Edition::V9, {"import_source_holes.sql", "import_source_insitu.sql", "import_source_insitu_v9.sql"},
                   "", "insitu.db");
    const std::filesystem::path ini = m_dir / "windows" / "QUIRN6.INI";
    ScopedEnv windows("TQ_WINDOWS_DIR", ini.parent_path().string());
    // "; 不截断" in GBK, and a line of bytes neither encoding reads.
    const std::string gbkComment = "; \xB2\xBB\xBD\xD8\xB6\xCF\r\n";
    const std::string damaged = "BG_POS=\xFF\xFE\r\n";
    const struct
    {
        const char* name;
        std::optional<std::string> bytes;
        const char* segments; // count and deepest end of the segments of ZK3's cone test (layers end at 3.0 m)
        const char* told;     // the damaged line tqadmin names, if any
    } cases[] = {
        {"no file: the cut is on", std::nullopt, "3|3.0", nullptr},
        {"GBK", gbkComment + "[TQ_KC]\r\nYW_CUT_MORE=0\r\n", "4|5.0", nullptr},
        {"UTF-8", "; 不截断\n[TQ_KC]\nYW_CUT_MORE=0\n", "4|5.0", nullptr},
        {"UTF-8, cut on", "; 截断\n[TQ_KC]\nYW_CUT_MORE=1\n", "3|3.0", nullptr},
        {"GBK with a damaged line", gbkComment + "[TQ_KC]\r\n" + damaged + "YW_CUT_MORE=0\r\n", "4|5.0", "3"},
        {"UTF-8 with a damaged line", "; 不截断\n[TQ_KC]\n" + damaged + "YW_CUT_MORE=0\n", "4|5.0", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(ini);
        if (c.bytes) {
            ASSERT_TRUE(TextFile::WriteAtomic(ini, *c.bytes).ok());
        }
        const ProgramRun run = runTqadmin({"import", m_feePath.string(), "0", source.string(), "--project-index", "1"},
                                        m_dir / "out.txt");
        ASSERT_EQ(run.exitCode, ImportCommand::kDone) << run.output;
        EXPECT_EQ(rows("SELECT count(*), max(JieShuShenDu) FROM g_YuanWeiMX1 WHERE GongChengXuHao = 0 AND "
                       "YuanWeiXuHao = 7"),
                  Strings{c.segments});
        const std::string warning = std::string("警告: 设置文件的第 ") + (c.told ? c.told : "") +
                                    " 行无法读取（既不是 UTF-8 也不是 GBK 编码的文字），已略过这一行，其余的设置照常使用。\n文件：" +
                                    ini.string() + "\n";
        const std::size_t at = run.output.find(warning);
        EXPECT_EQ(at != std::string::npos, c.told != nullptr) << run.output;
        if (at != std::string::npos) {
            EXPECT_EQ(run.output.find("无法读取", at + warning.size()), std::string::npos) << run.output;
        }
        if (c.bytes) {
            EXPECT_EQ(readBytes(ini), *c.bytes);
        }
    }
}
} // namespace

// The project the command looked up is the project it writes: another program that deletes it
// while the source is read (and perhaps makes a project that takes its number) gets a refusal,
// not 8 holes under a number no project has, nor the holes and the old code in its new project.
TEST_F(ImportCommandTest, AProjectDeletedOrReplacedAfterItsLookUpIsNotWritten)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "deleted and its number taken" : "deleted");
        // The first case deleted the project: a project made next takes its number and starts
        // empty (nothing of the import was left under the number); it is TQ-001 again.
        if (replace) {
            ASSERT_EQ(AnotherProgram::CreateProject(m_feePath, "TQ-001", "测试工程"), kProject);
            EXPECT_EQ(column("SELECT (SELECT count(*) FROM g_ZuanKong) + (SELECT count(*) FROM g_TuCeng) + "
                             "(SELECT count(*) FROM g_ZuanKongMX)"),
                      Strings{"0"});
        }
        Strings made;
        FeeDatabaseSession::SetBeforeProjectWrite([&] {
            FeeDatabaseSession::SetBeforeProjectWrite({});
            ASSERT_TRUE(AnotherProgram::DeleteProject(m_feePath, kProject));
            if (replace) {
                ASSERT_EQ(AnotherProgram::CreateProject(m_feePath, "XY", "丙"), kProject);
            }
            made = FixtureDatabase::allRows(m_feePath);
        });
        EXPECT_EQ(run({m_feePath.string(), "TQ-001", m_source.string(), "--project-index", "1"}),
                  ImportCommand::kFailed);
        FeeDatabaseSession::SetBeforeProjectWrite({});
        ASSERT_FALSE(made.empty()) << "the import reached no write";
        EXPECT_EQ(FixtureDatabase::allRows(m_feePath), made);
        // Refused before the first step, not by a step that wrote into the project first.
        EXPECT_NE(m_err.str().find(std::string("导入勘察数据失败，没有写入任何数据：\n\n") +
                                   (replace ? "工程“TQ-001”（工程序号0）已被删除，它的工程序号已属于另一个工程“XY”"
                                            : "工程“TQ-001”（工程序号0）已被删除")),
                  std::string::npos)
            << m_err.str();
        EXPECT_NE(m_out.str().find("导入勘察工程 1 失败(原因见上面的提示)，没有写入任何数据。"), std::string::npos)
            << m_out.str();
        EXPECT_EQ(m_out.str().find("已导入勘察工程"), std::string::npos) << m_out.str();
        EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
        EXPECT_EQ(column("SELECT DISTINCT GCBH FROM g_GongCheng WHERE GongChengXuHao = 0"),
                  replace ? Strings{"XY"} : Strings{});
    }
}
