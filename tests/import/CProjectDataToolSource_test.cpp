// Choosing the investigation source: a work path of project folders or one database file, the
// project list, and the whole import of a new project with the user's answers scripted.
#include "import/ImportTestDatabase.h"

#include "import/DamagedAccessFile.h"

#include "db/GlobalConnections.h"
#include "platform/AppProfile.h"
#include "platform/IniFile.h"
#include "support/AnotherProgram.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingFileChooser.h"
#include "support/RecordingFolderChooser.h"
#include "support/RecordingProjectChooser.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using Answer = IMessageService::Answer;

class SourceChoice : public ImportTestDatabase
{
protected:
    void SetUp() override
    {
        ImportTestDatabase::SetUp();
        tool().m_pFolderChooser = &m_folders;
        tool().m_pFileChooser = &m_files;
        tool().m_pProjectChooser = &m_projects;
    }

    // A project folder of the work path: "ProjectInfo.ini" (unless info is false) naming the
    // database CURDB/CURMDB, and that database with its version and one x_GongCheng row.
    struct Folder
    {
        std::string folder, name, code;
        std::string edition = "QUIRN9.0(工勘版)";
        std::string gcsy = "1";
        bool info = true;
        std::string curdb = "Data", curmdb = "project.mdb";
        // Where the database file really lies, below the project folder.
        std::string placed = "Data/project.mdb";
        bool emptyProjects = false;
    };
    void makeFolder(const Folder& f)
    {
        const fs::path folder = m_workPath / f.folder;
        fs::create_directories(folder);
        if (f.info) {
            const std::string ini = (folder / "ProjectInfo.ini").string();
            ASSERT_TRUE(IniFile::WritePrivateProfileString("GCInfo", "GCBH", f.code, ini).ok());
            ASSERT_TRUE(IniFile::WritePrivateProfileString("GCInfo", "GCMC", f.name, ini).ok());
            ASSERT_TRUE(IniFile::WritePrivateProfileString("DataBase", "CURDB", f.curdb, ini).ok());
            ASSERT_TRUE(IniFile::WritePrivateProfileString("DataBase", "CURMDB", f.curmdb, ini).ok());
        }
        const fs::path database = folder / f.placed;
        fs::create_directories(database.parent_path());
        std::string sql = "CREATE TABLE version (version VARCHAR(50)); CREATE TABLE x_GongCheng (GCBH VARCHAR(50), "
                          "GCMC VARCHAR(255), GCSY INTEGER, GCBZ SMALLINT); INSERT INTO version VALUES ('" +
                          f.edition + "');";
        if (!f.emptyProjects)
            sql += "INSERT INTO x_GongCheng VALUES ('" + f.code + "', '" + f.name + "', " + f.gcsy + ", 0);";
        ASSERT_TRUE(FixtureDatabase::createFromSql(database, sql));
    }
    void setTime(const std::string& entry, const std::string& value)
    {
        ASSERT_TRUE(IniFile::WritePrivateProfileString("TIME", entry, value, (m_workPath / "ALLGC.ini").string()).ok());
    }

    fs::path m_workPath = m_dir / "工作路径";
    // The settings and INI files of this test stay in its own folder.
    ScopedEnv m_registry{"TQ_REGISTRY_FILE", (m_dir / "registry.ini").string()};
    ScopedEnv m_windows{"TQ_WINDOWS_DIR", (m_dir / "windows").string()};
    RecordingFolderChooser m_folders;
    RecordingFileChooser m_files;
    RecordingProjectChooser m_projects;
};

TEST_F(SourceChoice, AWorkPathOffersItsValidProjectsMostRecentFirst)
{
    makeFolder({"a", "工程甲", "A-1"});
    makeFolder({"b", "工程乙", "B-1"});
    makeFolder({"c", "工程丙", "C-1"});
    Folder older{"d", "旧工程", "D-1"};
    older.edition = "QUIRN8.0(工勘版)";
    makeFolder(older);
    Folder noInfo{"e", "无信息", "E-1"};
    noInfo.info = false;
    makeFolder(noInfo);
    Folder misplaced{"f", "放错", "F-1"};
    misplaced.placed = "project.mdb"; // directly in the folder, not below CURDB
    makeFolder(misplaced);
    Folder otherCase{"g", "大小写", "G-1"};
    otherCase.placed = "DATA/Project.MDB"; // made on Windows: the names differ in case only
    makeFolder(otherCase);
    Folder noProjects{"h", "空工程表", "H-1"};
    noProjects.emptyProjects = true;
    makeFolder(noProjects);
    Folder noNumber{"i", "无序号", "I-1"};
    noNumber.gcsy = "NULL";
    makeFolder(noNumber);
    setTime("工程甲^A-1^a", "5");
    setTime("工程乙^B-1^b", "5");
    setTime("大小写^G-1^g", "9");
    setTime("工程丙^C-1^c", ""); // present but empty: no time

    m_folders.script({m_workPath.string()});
    ASSERT_EQ(tool().SelectWorkPath(), 1);
    // Most recent first; equal times in scan order; folders without a time after them.
    EXPECT_EQ(tool().m_arrSourceCodes, (Strings{"G-1", "A-1", "B-1", "C-1"}));
    EXPECT_EQ(tool().m_arrSourceNames, (Strings{"大小写", "工程甲", "工程乙", "工程丙"}));
    EXPECT_EQ(tool().m_arrSourceIndexes, (std::vector<int32_t>{1, 1, 1, 1}));
    ASSERT_EQ(m_folders.requests.size(), 1u);
    EXPECT_EQ(m_folders.requests[0].title, "选择Sorvig9.0工作路径");
    // Scanning opened no source, and the chosen path is remembered for the next choice.
    EXPECT_EQ(g_bDatabaseOpen[0], 0);
    EXPECT_EQ(IniFile::GetPrivateProfileString("PATH", "KCWORKPATH", "", (m_dir / "windows" / "yxq.ini").string(), 512),
              m_workPath.string());
    EXPECT_EQ(m_messages.shown().size(), 0u);
    // The next choice opens on it.
    m_folders.script({std::nullopt});
    EXPECT_EQ(tool().SelectWorkPath(), 0);
    ASSERT_EQ(m_folders.requests.size(), 2u);
    EXPECT_EQ(m_folders.requests[1].startFolder, m_workPath.string());
}

TEST_F(SourceChoice, AWorkPathWithoutAValidProjectIsRefusedAndNotRemembered)
{
    Folder older{"d", "旧工程", "D-1"};
    older.edition = "QUIRN8.0(工勘版)";
    makeFolder(older);
    m_folders.script({m_workPath.string()});
    EXPECT_EQ(tool().SelectWorkPath(), 0);
    EXPECT_EQ(m_messages.texts(), Strings{"该工作路径下不存在合法工程！"});
    EXPECT_EQ(IniFile::GetPrivateProfileString("PATH", "KCWORKPATH", "<none>", (m_dir / "windows" / "yxq.ini").string()),
              "<none>");
    m_folders.script({std::nullopt});
    EXPECT_EQ(tool().SelectWorkPath(), 0);
}

TEST_F(SourceChoice, EveryFolderOfALargeWorkPathTakesPart)
{
    // More folders than the old program's table of times held (256).
    makeFolder({"p000", "工程", "P-000"});
    const fs::path first = m_workPath / "p000";
    for (int i = 1; i < 300; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "p%03d", i);
        fs::copy(first, m_workPath / name, fs::copy_options::recursive);
    }
    setTime(std::string("工程^P-000^p299"), "1");
    ASSERT_TRUE(tool().ScanWorkPath(m_workPath.string()));
    ASSERT_EQ(tool().m_arrProjectFolders.size(), 300u);
    EXPECT_EQ(fs::path(tool().m_arrProjectFolders.front().folder).filename(), "p299");
    EXPECT_EQ(fs::path(tool().m_arrProjectFolders.back().folder).filename(), "p298");
}

TEST_F(SourceChoice, TheChosenFolderOpensItsOwnDatabaseAndGivesTheEdition)
{
    // Two folders with one name and code: each row opens its own folder.
    Folder one{"x1", "同名", "S-1"};
    one.gcsy = "7";
    makeFolder(one);
    Folder two{"x2", "同名", "S-1"};
    two.gcsy = "8";
    makeFolder(two);
    // The folder scanned last is of another edition (and so not offered).
    Folder last{"z", "旧", "Z-1"};
    last.edition = "QUIRN8.0(工勘版)";
    makeFolder(last);
    ASSERT_TRUE(tool().ScanWorkPath(m_workPath.string()));
    m_projects.script({1});
    ASSERT_EQ(tool().SelectInvestigationProject(), 1);
    EXPECT_EQ(tool().m_nSourceProjectIndex, 8);
    EXPECT_EQ(g_Databases[0].DataSourcePath(), (m_workPath / "x2" / "Data" / "project.mdb").string());
    EXPECT_EQ(g_bDatabaseOpen[0], 1);
    EXPECT_EQ(session().sourceEdition, "QUIRN9.0(工勘版)");

    m_projects.script({std::nullopt});
    EXPECT_EQ(tool().SelectInvestigationProject(), 2);
}

TEST_F(SourceChoice, ADatabaseFileListsItsProjectsByStandardAndNumber)
{
    const fs::path source = makeSource(Edition::V9, {"import_source_holes.sql"},
                                       "INSERT INTO x_GongCheng VALUES ('KC-0', '零', NULL, 1);");
    m_files.script({source.string()});
    ASSERT_EQ(tool().SelectInvestigationDatabase(), 1);
    EXPECT_EQ(tool().m_arrSourceCodes, (Strings{"KC-2024-01", "KC-0", "KC-2024-02"}));
    EXPECT_EQ(tool().m_arrSourceIndexes, (std::vector<int32_t>{1, -1, 2}));
    EXPECT_EQ(tool().m_arrSourceFlags, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(g_bDatabaseOpen[0], 1);
    ASSERT_EQ(m_files.requests.size(), 1u);
    EXPECT_EQ(m_files.requests[0].title, "选择工程地质勘察数据库");
    EXPECT_EQ(m_files.requests[0].fileName, "PXQUIRN1.mdb");

    m_projects.script({2});
    ASSERT_EQ(tool().SelectInvestigationProject(), 1);
    EXPECT_EQ(tool().m_nSourceProjectIndex, 2);
    EXPECT_EQ(tool().m_strSourceCode, "KC-2024-02");
    EXPECT_EQ(tool().m_strSourceName, "其他工程");
}

// The chooser offers the SQLite kind beside Access, and opens where the user chose a database
// last (the program's database folder before any choice, and again when that folder is gone).
TEST_F(SourceChoice, TheDatabaseChooserListsBothKindsAndOpensWhereTheLastWasChosen)
{
    ASSERT_TRUE(AppProfile::WriteProfileString("Folders", "SourceDatabase", "").ok());
    const fs::path made = makeSource(Edition::V9, {"import_source_holes.sql"});
    const fs::path elsewhere = m_dir / "勘察资料";
    fs::create_directories(elsewhere);
    const fs::path source = elsewhere / "source.db";
    fs::rename(made, source);
    m_files.script({source.string(), std::nullopt});
    ASSERT_EQ(tool().SelectInvestigationDatabase(), 1);
    EXPECT_EQ(tool().SelectInvestigationDatabase(), 0);
    ASSERT_EQ(m_files.requests.size(), 2u);
    EXPECT_EQ(fs::path(m_files.requests[0].folder).filename(), "Database");
    EXPECT_EQ(m_files.requests[1].folder, elsewhere.string());
    const std::string& filter = m_files.requests[0].filter;
    EXPECT_EQ(filter.substr(0, filter.find("| ")), "Sorvig数据库|*.mdb;*.db");
    EXPECT_NE(filter.find("|*.db|"), std::string::npos);
    EXPECT_NE(filter.find("All Files (*.*)|*.*||"), std::string::npos);
    EXPECT_EQ(m_messages.shown().size(), 0u);

    fs::remove_all(elsewhere);
    m_files.script({std::nullopt});
    EXPECT_EQ(tool().SelectInvestigationDatabase(), 0);
    EXPECT_EQ(m_files.requests.back().folder, m_files.requests[0].folder);
}

TEST_F(SourceChoice, ADatabaseFileWithoutProjectsOrThatIsNoDatabaseIsRefused)
{
    const fs::path empty = makeSource(Edition::V9, {}, "", "empty.db");
    ASSERT_TRUE(TextFile::WriteAtomic(m_dir / "junk.mdb", "no database").ok());
    // A genuine Access file read through libmdb, which holds no project table.
    const fs::path access = FixtureDatabase::fixture("mdb/DateTestDatabase.mdb");
    const std::string accessBytes = readBytes(access);
    fs::create_directory(m_dir / "folder.mdb");
    // Mend: a file that reads but holds no investigation project was told only "连接数据库失败!";
    // it is now also told which file and that it holds none. One that does not read gets the
    // message with the file and why.
    const struct
    {
        fs::path file;
        std::string message;
    } cases[] = {
        {empty, "连接数据库失败!\n不能从数据库 " + empty.string() + " 导入: 其中没有勘察工程(工程表x_GongCheng中没有记录)"},
        {access, "连接数据库失败!\n不能从数据库 " + access.string() + " 导入: 其中没有勘察工程(没有工程表x_GongCheng)"},
        {m_dir / "junk.mdb",
         "连接数据库失败!\n读取勘察数据库 " + (m_dir / "junk.mdb").string() + " 失败: 不是可识别的数据库文件"},
        {m_dir / "folder.mdb",
         "连接数据库失败!\n读取勘察数据库 " + (m_dir / "folder.mdb").string() + " 失败: 这是一个文件夹，不是数据库文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        m_messages.clear();
        m_files.script({c.file.string()});
        EXPECT_EQ(tool().SelectInvestigationDatabase(), 0);
        EXPECT_EQ(m_messages.texts(), Strings{c.message});
        EXPECT_EQ(g_bDatabaseOpen[0], 0);
    }
    EXPECT_EQ(readBytes(access), accessBytes);
    m_files.script({std::nullopt});
    EXPECT_EQ(tool().SelectInvestigationDatabase(), 0);
}

TEST_F(SourceChoice, AWorkPathNamesItsDamagedDatabasesOnceAndListsTheOtherProjects)
{
    DamagedAccessFile::ShortLimits limits;
    makeFolder({"a", "工程甲", "A-1"});
    makeFolder({"b", "崩溃", "B-1"});
    makeFolder({"c", "死循环", "C-1"});
    makeFolder({"d", "坏页", "D-1"});
    makeFolder({"e", "工程戊", "E-1"});
    const fs::path crashing = m_workPath / "b" / "Data" / "project.mdb";
    const fs::path endless = m_workPath / "c" / "Data" / "project.mdb";
    const fs::path damagedPage = m_workPath / "d" / "Data" / "project.mdb";
    DamagedAccessFile::write(crashing, {DamagedAccessFile::kCrashInCatalogue});
    DamagedAccessFile::write(endless, {DamagedAccessFile::kEndlessCatalogue});
    ASSERT_TRUE(FixtureDatabase::damageTable(damagedPage, "x_GongCheng"));
    const std::string before = readBytes(crashing) + readBytes(endless) + readBytes(damagedPage);

    m_folders.script({m_workPath.string()});
    ASSERT_EQ(tool().SelectWorkPath(), 1);
    EXPECT_EQ(tool().m_arrSourceCodes, (Strings{"A-1", "E-1"}));
    // One warning for the scan, naming each damaged file.
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const std::string warning = m_messages.texts()[0];
    EXPECT_EQ(warning.rfind("以下工程的数据库已损坏或无法读取，未列出:", 0), 0u) << warning;
    for (const fs::path& file : {crashing, endless, damagedPage})
        EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    EXPECT_EQ(readBytes(crashing) + readBytes(endless) + readBytes(damagedPage), before);
    EXPECT_EQ(g_bDatabaseOpen[0], 0);
}

// ---- The whole import of a new project ----

// The one note of an import of the holes fixture, whose hole without a code has one layer.
const std::string kHoleWithoutCode =
    "导入勘察数据时，以下源数据没有导入或没有完整导入：\n\n钻孔表: 1 个钻孔没有编号(ZKBH)，"
    "导入时不带编号；没有编号的 1 条土层记录(z_g_TuCeng)没有导入";

class NewProjectImport : public SourceChoice
{
protected:
    void SetUp() override
    {
        SourceChoice::SetUp();
        tool().m_nProjectOpenMode = 1;
        tool().m_nSourceMode = 1;
        m_source = makeSource(Edition::V9, {"import_source_holes.sql"});
        m_files.script({m_source.string()});
        m_projects.script({0});
    }
    fs::path m_source;
};

TEST_F(NewProjectImport, ImportsAndRenamesTheProjectWhenTheUserSaysYes)
{
    const std::string before = readBytes(m_source);
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();
    EXPECT_EQ(m_messages.texts(),
              (Strings{kHoleWithoutCode, "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"}));
    EXPECT_EQ(m_messages.shown()[0].caption, "提示");
    EXPECT_EQ(m_messages.shown()[1].caption, "信息");
    EXPECT_EQ(tool().m_strCurProjectCode, "KC-2024-01");
    EXPECT_EQ(tool().m_strCurProjectName, "滨江花园勘察");
    EXPECT_EQ(rows("SELECT GCBH, GCMC, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              (Strings{"KC-2024-01|滨江花园勘察|99.9|101.235", "KC-2024-01|滨江花园勘察|99.9|101.235"}));
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"8"});
    // The source is left open for later re-imports, and its file is as it was.
    EXPECT_EQ(g_bDatabaseOpen[0], 1);
    EXPECT_EQ(readBytes(m_source), before);
}

TEST_F(NewProjectImport, NoKeepsCodeAndNameAndSetsTheElevations)
{
    m_messages.script({Answer::No});
    tool().ImportInvestigationData();
    EXPECT_EQ(tool().m_strCurProjectCode, "TQ-001");
    EXPECT_EQ(rows("SELECT GCBH, GCMC, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              (Strings{"TQ-001|测试工程|99.9|101.235", "TQ-001|测试工程|99.9|101.235"}));
}

// The code of another project, as stored. Issue 26: the rename compared codes with letter case,
// so a project "kc-2024-01" beside "KC-2024-01" came about and one of them could never be opened.
class CodeInUse : public NewProjectImport, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(CodeInUse, IsRefusedAndOnlyTheElevationsChange)
{
    exec(std::string("INSERT INTO g_GongCheng (GongChengXuHao, BiaoZhunXuHao, GCBH, GCMC) VALUES (5, 0, '") +
         GetParam() + "', '别的工程')");
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();
    EXPECT_EQ(m_messages.texts(), (Strings{kHoleWithoutCode, "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?",
                                           "数据库中有相同的工程编号，修改失败!"}));
    EXPECT_EQ(tool().m_strCurProjectCode, "TQ-001");
    EXPECT_EQ(rows("SELECT GCBH, QiShiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              (Strings{"TQ-001|99.9", "TQ-001|99.9"}));
}

INSTANTIATE_TEST_SUITE_P(NewProjectImport, CodeInUse, ::testing::Values("KC-2024-01", " kc-2024-01"));

// Another program makes a project of the source's code after the look-up that found it free and
// before the rename is written: the rename is refused under the write lock as if the code had
// been taken before, and no two projects share the code.
TEST_F(NewProjectImport, ACodeTakenMeanwhileIsRefusedUnderTheWriteLock)
{
    int made = -2;
    session().beforeProjectWrite = [&] {
        // Once the user has answered the question of the rename.
        if (made == -2 && m_messages.texts().size() == 2)
            made = AnotherProgram::CreateProject(m_feePath, "KC-2024-01", "别的工程");
    };
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();
    ASSERT_EQ(made, 1);
    EXPECT_EQ(m_messages.texts(), (Strings{kHoleWithoutCode, "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?",
                                           "数据库中有相同的工程编号，修改失败!"}));
    EXPECT_EQ(tool().m_strCurProjectCode, "TQ-001");
    EXPECT_EQ(rows("SELECT DISTINCT GongChengXuHao, GCBH, GCMC FROM g_GongCheng WHERE GongChengXuHao >= 0"),
              (Strings{"0|TQ-001|测试工程", "1|KC-2024-01|别的工程"}));
}

// A source code no report could take as the project's folder name is refused as the rename's
// code by the rule every project code keeps (issue 40: "KC/2" became the project's code, and no
// report of the project could then be made). The project keeps its code and name, the user is
// told why once, and the elevations are still written.
struct UnusableCode
{
    std::string code;
    const char* named;
};

class UnusableSourceCode : public NewProjectImport, public ::testing::WithParamInterface<UnusableCode>
{
};

TEST_P(UnusableSourceCode, IsRefusedAndTheProjectKeepsItsOwn)
{
    const fs::path source = makeSource(Edition::V9, {"import_source_holes.sql"},
                                       "UPDATE x_GongCheng SET GCBH = '" + GetParam().code +
                                           "' WHERE GCBH = 'KC-2024-01';",
                                       "unusable.db");
    m_files.script({source.string()});
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();
    ASSERT_EQ(m_messages.texts().size(), 3u);
    EXPECT_EQ(m_messages.texts()[1], "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?");
    const std::string refusal = m_messages.texts()[2];
    EXPECT_EQ(refusal.rfind("工程编号不能修改为勘察工程的编号，修改失败!\n", 0), 0u) << refusal;
    EXPECT_NE(refusal.find(GetParam().named), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("本工程保留原来的编号“TQ-001”和名称。"), std::string::npos) << refusal;
    EXPECT_EQ(m_messages.shown()[2].caption, "警告");
    EXPECT_EQ(tool().m_strCurProjectCode, "TQ-001");
    EXPECT_EQ(tool().m_strCurProjectName, "测试工程");
    EXPECT_EQ(rows("SELECT GCBH, GCMC, QiShiGaoCheng, ZhongZhiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"),
              (Strings{"TQ-001|测试工程|99.9|101.235", "TQ-001|测试工程|99.9|101.235"}));
}

INSTANTIATE_TEST_SUITE_P(
    NewProjectImport, UnusableSourceCode,
    ::testing::Values(UnusableCode{"KC/2", "工程编号\"KC/2\"不能用作文件夹名：含有字符“/”"},
                      UnusableCode{"　　", "编号为空"},
                      UnusableCode{std::string(300, 'A'), "编号太长，有 300 字节，文件夹名最多 255 字节"}));

// The source's code becomes the project's as a code the user types would: without what shows
// nothing at its ends ("　KC-2024-09　" was stored with its full-width blanks and named another
// folder than "KC-2024-09"); one of exactly 255 bytes, the longest folder name, is taken whole.
std::string longestChineseCode()
{
    std::string code;
    for (int i = 0; i < 85; ++i)
        code += "勘";
    return code;
}

const std::pair<std::string, std::string> kTrimmedCodes[] = {
    {"KC-2024-09 ", "KC-2024-09"},
    {"　KC-2024-09\u3000", "KC-2024-09"},
    {longestChineseCode(), longestChineseCode()},
};

// By the index of its case in kTrimmedCodes (a test's name shows its parameter).
class TrimmedSourceCode : public NewProjectImport, public ::testing::WithParamInterface<int>
{
};

TEST_P(TrimmedSourceCode, IsTheProjectsNewCode)
{
    const auto& [stored, kept] = kTrimmedCodes[GetParam()];
    const fs::path source = makeSource(Edition::V9, {"import_source_holes.sql"},
                                       "UPDATE x_GongCheng SET GCBH = '" + stored + "' WHERE GCSY = 1;", "trimmed.db");
    m_files.script({source.string()});
    m_messages.script({Answer::Yes});
    tool().ImportInvestigationData();
    EXPECT_EQ(m_messages.texts(),
              (Strings{kHoleWithoutCode, "修改工程编号及工程名称使它和工程地质勘察对应的工程一致吗?"}));
    EXPECT_EQ(tool().m_strCurProjectCode, kept);
    EXPECT_EQ(column("SELECT DISTINCT GCBH FROM g_GongCheng WHERE GongChengXuHao = 0"), Strings{kept});
}

INSTANTIATE_TEST_SUITE_P(NewProjectImport, TrimmedSourceCode, ::testing::Range(0, int(std::size(kTrimmedCodes))));

TEST_F(NewProjectImport, TheSameCodeButForCaseAsksNothingAndChangesNoRecord)
{
    tool().m_strCurProjectCode = "kc-2024-01";
    tool().ImportInvestigationData();
    EXPECT_EQ(m_messages.texts(), Strings{kHoleWithoutCode});
    EXPECT_EQ(column("SELECT DISTINCT QiShiGaoCheng FROM g_GongCheng WHERE GongChengXuHao = 0"), Strings{"0.0"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong WHERE GongChengXuHao = 0"), Strings{"8"});
}

TEST_F(NewProjectImport, AProjectWithoutANumberIsRefusedWithAMessage)
{
    // The list offers it (code KC-0, no GCSY) first: a null number sorts first.
    const fs::path source = makeSource(Edition::V9, {"import_source_holes.sql"},
                                       "INSERT INTO x_GongCheng VALUES ('KC-0', '零', NULL, 0);", "unnumbered.db");
    m_files.script({source.string()});
    m_projects.script({0});
    tool().ImportInvestigationData();
    // Chosen, it imported nothing and said nothing.
    EXPECT_EQ(m_messages.texts(), Strings{"所选勘察工程没有工程序号，不能导入!"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
}

// A project number beyond 32 bits (2^32+1) was listed and imported as project 1: another
// project's rows. It is listed as one that cannot be imported, with why, in a database file and
// in a work path alike, and choosing it imports nothing.
TEST_F(NewProjectImport, AProjectNumberBeyond32BitsIsListedAsNotImportable)
{
    const fs::path source = makeSource(Edition::V9, {"import_source_holes.sql"},
                                       "INSERT INTO x_GongCheng VALUES ('KC-BIG', '大号', 4294967297, 0);", "big.db");
    m_files.script({source.string()});
    m_projects.script({1});
    tool().ImportInvestigationData();
    ASSERT_EQ(m_projects.offers.size(), 1u);
    const IProjectChooser::Offer& offer = m_projects.offers[0];
    EXPECT_EQ(offer.codes, (Strings{"KC-2024-01", "KC-BIG", "KC-2024-02"}));
    EXPECT_EQ(offer.sourceIndexes, (std::vector<int>{1, -1, 2}));
    EXPECT_EQ(offer.refusals, (Strings{"", "工程序号 4294967297 超出范围", ""}));
    EXPECT_EQ(m_messages.texts(), Strings{"所选勘察工程不能导入：工程序号 4294967297 超出范围。"});
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});

    Folder big{"big", "大号", "KC-BIG"};
    big.gcsy = "4294967297";
    makeFolder(big);
    makeFolder({"small", "小号", "KC-1"});
    ASSERT_TRUE(tool().ScanWorkPath(m_workPath.string()));
    EXPECT_EQ(tool().m_arrSourceCodes.back(), "KC-1");
    const size_t n = tool().m_arrSourceIndexes.size();
    ASSERT_GE(n, 2u);
    EXPECT_EQ(tool().m_arrSourceIndexes[n - 2], -1);
    EXPECT_EQ(tool().m_arrSourceRefusals[n - 2], "工程序号 4294967297 超出范围");
    EXPECT_EQ(tool().m_arrSourceIndexes[n - 1], 1);
    EXPECT_EQ(tool().m_arrSourceRefusals[n - 1], "");
}

TEST_F(NewProjectImport, OnlyANewProjectImportsAndACancelClosesTheSource)
{
    tool().m_nProjectOpenMode = 2;
    tool().ImportInvestigationData();
    EXPECT_EQ(m_files.requests.size(), 0u);

    tool().m_nProjectOpenMode = 1;
    m_projects.script({std::nullopt});
    tool().ImportInvestigationData();
    EXPECT_EQ(m_files.requests.size(), 1u);
    EXPECT_EQ(g_bDatabaseOpen[0], 0);
    EXPECT_EQ(column("SELECT count(*) FROM g_ZuanKong"), Strings{"0"});
}
} // namespace
