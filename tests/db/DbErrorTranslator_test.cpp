// Database error texts in the Chinese the program shows, and the table a missing related row
// belongs in.

#include "db/DbErrorTranslator.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/TableNameMap.h"
#include "support/FeeDatabaseFixture.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
TEST(DbErrorTranslator, KnownTextsBecomeTheProgramsSentences)
{
    const std::string duplicate = "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。";
    const std::string nullKey = "当前记录中与其他数据表相关联的数据有空值,\n这些数据不允许为空值。\n\n请参考提示信息, 修改输入的数据。";
    // This overload has only the words to go by, so SQLite's constraint texts and the longer
    // English sentences must lead to the same Chinese. The text that begins with "Data access
    // error" breaks off in mid-sentence and must still be recognised; its ending differs, as it
    // also offers to delete the record. A text that fits no pattern, such as "disk I/O error",
    // comes back as it went in.
    const std::pair<std::string, std::string> cases[] = {
        {"UNIQUE constraint failed: g_ZuanKong.GongChengXuHao, g_ZuanKong.BiaoZhunXuHao, g_ZuanKong.ZuanKongXuHao", duplicate},
        {"NOT NULL constraint failed: g_ZuanKong.ZuanKongXuHao", nullKey},
        {"The changes you requested to the table were not successful because they would create duplicate values in "
         "the index, primary key, or relationship.  Change the data in the field or fields that contain duplicate "
         "data, remove the index, or redefine the index to permit duplicate entries and try again.",
         duplicate},
        {"Data access error, The changes you requested to the table were not successful because they would create "
         "duplicate values in the index, primary key, or relationship.  Change the data in the field or fields that "
         "contain duplicate data, remove the index, or redefine",
         "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改或删除输入的记录。"},
        {"Index or primary key can't contain a Null value.", nullKey},
        {"You can't add or change a record because a related record is required in table 'g_YuanWeiCS'.",
         "由于在“原位测试表”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"},
        {"You can't add or change a record because a related record is required in table 'u_TuZhiFZCD'.",
         "由于在“土质和岩质复杂程度表”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"},
        {"CHECK constraint failed: typeof(ShuLiang) IN ('real', 'integer', 'null') AND abs(ShuLiang) < 9e999",
         "字段“ShuLiang”的数据必须是数值（整数字段必须是整数）。\n\n请修改输入的数据。"},
        {"CHECK constraint failed: typeof(DanJia) IN ('real', 'integer') AND abs(DanJia) < 9e999 OR DanJia IS NULL",
         "字段“DanJia”的数据必须是数值（整数字段必须是整数）。\n\n请修改输入的数据。"},
        {"CHECK constraint failed: ShouFeiJiJia >= 0",
         "字段“ShouFeiJiJia”的数据不能为负数：价格、比例和系数不能小于 0。\n\n请修改输入的数据。"},
        {"disk I/O error", "disk I/O error"},
    };
    for (const auto& [error, message] : cases) {
        SCOPED_TRACE(error);
        // For a failed check the column name is taken out of the expression: ShuLiang from
        // typeof(ShuLiang), whether null is allowed inside the list or by an IS NULL at the end,
        // and ShouFeiJiJia from ShouFeiJiJia >= 0.
        EXPECT_EQ(DbErrorTranslator::Translate(error), message);
    }
}

// tqadmin never fills the window's title map: the translator reads the catalogue's titles.
TEST(DbErrorTranslator, RelatedTableIsNamedByItsTitleWithoutTheTitleMap)
{
    // The map is a global that other tests in the same process may read, so its content is set
    // aside here and put back after the loop. The loop uses only EXPECT, which carries on after a
    // failure; an ASSERT would return early and leave the map empty.
    const auto filled = std::exchange(g_TableNameByTitle, {});
    // A table without a title is shown by its raw name, as g_NoSuchTable is.
    const std::pair<std::string, std::string> cases[] = {
        {"g_ZuanKong", "钻孔表"},
        {"u_ZuanKongJJ", "钻孔基价表"}, // the user's title, not the standard library's
        {"g_NoSuchTable", "g_NoSuchTable"},
    };
    for (const auto& [table, title] : cases) {
        SCOPED_TRACE(table);
        const std::string error =
            "You can't add or change a record because a related record is required in table '" + table + "'.";
        EXPECT_EQ(DbErrorTranslator::Translate(error),
                  "由于在“" + title + "”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。");
    }
    g_TableNameByTitle = filled;
}

// The code decides, never the words: a trigger's refusal that reads like a constraint stays as it
// is, and a constraint is known whatever its text says.
TEST(DbErrorTranslator, ErrorsAreTranslatedByTheirCode)
{
    const std::string duplicate = "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。";
    const std::string nullKey = "当前记录中与其他数据表相关联的数据有空值,\n这些数据不允许为空值。\n\n请参考提示信息, 修改输入的数据。";
    struct Case
    {
        int code;
        const char* description;
        // SQLite's foreign key text names no table, so the caller has to supply it. When it is
        // empty, the sentence speaks of the related table without a name.
        const char* relatedTable;
        std::string message;
    };
    // A bound of 0 gets the sentence about negative values, while FuDongXiShu2 >= -1 carries its
    // bound into the text as 不能小于 -1. The bound has to be a number and the sign >=, so neither "<
    // 100" nor ">= x" is translated.
    const Case cases[] = {
        {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: g_ZuanKong.ZuanKongXuHao", "", duplicate},
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t_Hole.ZKBH", "", duplicate},
        {SQLITE_CONSTRAINT_UNIQUE, "索引重复", "", duplicate},
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: g_ZuanKong.ZuanKongXuHao", "", nullKey},
        {SQLITE_CONSTRAINT_CHECK,
         "CHECK constraint failed: typeof(ShuLiang) IN ('real', 'integer', 'null') AND abs(ShuLiang) < 9e999", "",
         "字段“ShuLiang”的数据必须是数值（整数字段必须是整数）。\n\n请修改输入的数据。"},
        // A price, ratio or coefficient below its least value names the column; a check of
        // another form is not the schema's and stays as it is.
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: JiShuBiLi >= 0", "",
         "字段“JiShuBiLi”的数据不能为负数：价格、比例和系数不能小于 0。\n\n请修改输入的数据。"},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: FuDongXiShu2 >= -1", "",
         "字段“FuDongXiShu2”的数据不能小于 -1。\n\n请修改输入的数据。"},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: ShuLiang < 100", "", "CHECK constraint failed: ShuLiang < 100"},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: ShuLiang >= x", "", "CHECK constraint failed: ShuLiang >= x"},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "g_ZuanKong",
         "由于在“钻孔表”中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "",
         "由于在相关数据表中没有相关数据，所以不允许增加或修改当前数据。\n\n请修改输入的数据。"},
        // Words that a sentence match would take for a duplicate or a missing row.
        {SQLITE_CONSTRAINT_TRIGGER, "UNIQUE constraint failed: 已结算的工程不能修改", "",
         "UNIQUE constraint failed: 已结算的工程不能修改"},
        {0, "FOREIGN KEY constraint failed 的记录没有当前行", "", "FOREIGN KEY constraint failed 的记录没有当前行"},
        {SQLITE_BUSY, "数据库正被其他程序或窗口写入", "", "数据库正被其他程序或窗口写入"},
        // A failure of the file is told without the statement it stopped; another code keeps it.
        {SQLITE_BUSY, "数据库正被其他程序或窗口写入。 (BEGIN IMMEDIATE)", "", "数据库正被其他程序或窗口写入。"},
        {SQLITE_FULL, "磁盘空间已满。 (INSERT INTO g_ZuanKong VALUES (?))", "", "磁盘空间已满。"},
        {SQLITE_ERROR, "数据不正确 (BEGIN IMMEDIATE)", "", "数据不正确 (BEGIN IMMEDIATE)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // The statement in the SQLITE_FULL row has parentheses of its own, so the cut must begin
        // at the outer one: of "磁盘空间已满。 (INSERT INTO g_ZuanKong VALUES (?))" only "磁盘空间已满。" may
        // remain.
        EXPECT_EQ(DbErrorTranslator::Translate(c.code, c.description, c.relatedTable), c.message);
    }
}

// The code travels with the text from the database: kept on the recordset and the connection that
// failed, and 0 for the recordset's own errors.
TEST(DbErrorTranslator, TheWrappersKeepSqlitesCodeBesideTheText)
{
    TempDir dir;
    // The trigger copies SQLite's own duplicate message word for word, so only the code can tell
    // the refusal of a = 9 from a real duplicate. The row (1, 'x') is there for a = 1 to collide
    // with.
    ASSERT_TRUE(FixtureDatabase::createFromSql(
        dir / "t.db", "CREATE TABLE t (a INTEGER UNIQUE, b TEXT NOT NULL);"
                      "CREATE TRIGGER refuse BEFORE INSERT ON t WHEN new.a = 9 "
                      "BEGIN SELECT RAISE(ABORT, 'UNIQUE constraint failed: t.a'); END;"
                      "INSERT INTO t VALUES (1, 'x');"));
    CADODataBase database;
    ASSERT_TRUE(database.Open(FixtureDatabase::connectionString(dir / "t.db"))) << database.GetLastErrorString();

    struct Case
    {
        int a;
        const char* b;
        int code;
    };
    // Each row breaks exactly one rule of the table. The second expects a NOT NULL failure from an
    // empty string, which means that the recordset must write empty text as null.
    const Case cases[] = {{1, "y", SQLITE_CONSTRAINT_UNIQUE}, {2, "", SQLITE_CONSTRAINT_NOTNULL}, {9, "y", SQLITE_CONSTRAINT_TRIGGER}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        CADORecordset rs(&database);
        ASSERT_TRUE(rs.Open("SELECT * FROM t"));
        ASSERT_TRUE(rs.AddNew());
        rs.SetFieldValue("a", int32_t(c.a));
        rs.SetFieldValue("b", c.b);
        EXPECT_FALSE(rs.Update());
        EXPECT_EQ(rs.GetSqliteErrorCode(), c.code) << rs.GetLastErrorString();
        // The three extended codes share one primary code, which sits in the low byte:
        // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(rs.GetSqlitePrimaryErrorCode(), SQLITE_CONSTRAINT);

        // The connection keeps a code of its own, so the same row is sent once more without a
        // recordset. Here the test itself turns the empty b into a null DbValue to meet the same
        // refusal.
        EXPECT_FALSE(database.Execute("INSERT INTO t VALUES (?, ?)", {DbValue(c.a), *c.b ? DbValue(c.b) : DbValue()}));
        EXPECT_EQ(database.GetSqliteErrorCode(), c.code) << database.GetLastErrorString();
    }
    // The trigger's words stay the trigger's.
    CADORecordset rs(&database);
    ASSERT_TRUE(rs.Open("SELECT * FROM t"));
    ASSERT_TRUE(rs.AddNew());
    rs.SetFieldValue("a", int32_t(9));
    rs.SetFieldValue("b", "y");
    ASSERT_FALSE(rs.Update());
    // The recordset keeps its error inside a frame of other lines, so Description has to take out
    // the bare reason first. With the code of a unique constraint, Translate would turn these same
    // words into the duplicate sentence; the trigger's code is what keeps them as they are.
    EXPECT_EQ(DbErrorTranslator::TranslateRefusal(&database, "t", rs.GetSqliteErrorCode(),
                                                  DbErrorTranslator::Description(rs.GetLastErrorString()), {"a", "b"},
                                                  {9, "y"}),
              "UNIQUE constraint failed: t.a");

    rs.Close();
    std::string value;
    EXPECT_FALSE(rs.GetFieldValue("a", value));
    // The failure before this one left SQLITE_CONSTRAINT_TRIGGER on rs. Reading from a closed
    // recordset fails in the wrapper, without SQLite, so the old code must give way to 0;
    // otherwise it would be paired with a text it does not belong to.
    EXPECT_EQ(rs.GetSqliteErrorCode(), 0) << rs.GetLastErrorString();
}

TEST(DbErrorTranslator, DescriptionIsTakenFromTheKeptError)
{
    // The reason is what follows "Description = ", without the line break at its end. The code in
    // the frame is hexadecimal: 813 is 2067, SQLITE_CONSTRAINT_UNIQUE. A text without a frame is
    // taken whole.
    EXPECT_EQ(DbErrorTranslator::Description("Query = SELECT 1\nCADORecordset Error\n\tCode = 00000813\n\tCode meaning = x\n"
                                             "\tSource = SQLite\n\tDescription = UNIQUE constraint failed: t.a\n"),
              "UNIQUE constraint failed: t.a");
    EXPECT_EQ(DbErrorTranslator::Description("plain text"), "plain text");
}

// What the import's summary and tqadmin show: no kept error's frame, no English sentence of
// SQLite or of the system, no statement after the reason.
TEST(DbErrorTranslator, UserTextIsChinese)
{
    // The program's own words in front, such as "钻孔表: ", stay, and only the reason after them is
    // replaced. A framed error shrinks to its description: the connection string and the query go,
    // while line breaks at the end remain. Names within a reason are kept, so "no such column:
    // ZKBG" still tells the reader about ZKBG.
    const std::pair<std::string, std::string> cases[] = {
        {"连接概算数据库错误!\nConnection String = Provider=x;Data Source=a.db;\nCADODataBase Error\n\tCode = 0000000e\n"
         "\tCode meaning = 无法打开数据库文件\n\tSource = SQLite\n\tDescription = 无法打开数据库文件 a.db: 原因\n\n",
         "连接概算数据库错误!\n无法打开数据库文件 a.db: 原因\n\n"},
        {"失败。\nQuery = SELECT 1\nCADORecordset Error\n\tCode = 0000000b\n\tCode meaning = x\n\tSource = SQLite\n"
         "\tDescription = database disk image is malformed (DELETE FROM t WHERE a = ?)\n",
         "失败。\n数据库文件已损坏，无法读取。请用备份的数据库文件替换它。\n"},
        {"读取勘察数据库失败: unable to open database file", "读取勘察数据库失败: 无法打开数据库文件：文件不存在，或没有访问权限。请检查文件路径和权限。"},
        {"无法写入文件 a: Not a directory", "无法写入文件 a: 路径中的某一级不是文件夹"},
        {"无法复制到 ro/x.docx: Read-only file system", "无法复制到 ro/x.docx: 文件系统是只读的，无法写入"},
        {"x: No space left on device", "x: 磁盘空间已满"},
        {"钻孔表: no such table: z_ZuanKong", "钻孔表: 数据库中没有数据表z_ZuanKong"},
        {"钻孔表: no such column: ZKBG (SELECT ZKBG FROM z_ZuanKong)", "钻孔表: 数据表中没有字段ZKBG"},
        {"土层表: UNIQUE constraint failed: g_TuCeng.a", "土层表: 当前记录存在着重复数据, 当前数据表不允许存在重复的数据。"},
        {"工程高程: not an error", "工程高程: 数据库没有给出原因"},
        {"保存失败 (第3行)", "保存失败 (第3行)"},
    };
    for (const auto& [text, shown] : cases) {
        SCOPED_TRACE(text);
        // Parentheses go when they hold a statement, as in (SELECT ZKBG FROM z_ZuanKong), but
        // (第3行) belongs to the message and stays. A duplicate is told here by its first sentence
        // alone, without the request to change the input that Translate adds.
        EXPECT_EQ(DbErrorTranslator::UserText(text), shown);
    }
}

TEST(DbErrorTranslator, MissingRelatedTableIsFoundByTheRowsKey)
{
    TempDir dir;
    ASSERT_TRUE(FeeDatabaseFixture::Create(dir / "fee.db", FeeDatabaseFixture::Content::Configuration,
                                           {"editor_rows.sql"}));
    CADODataBase database;
    ASSERT_TRUE(database.Open(FixtureDatabase::connectionString(dir / "fee.db"))) << database.GetLastErrorString();
    // The values in the calls below run parallel to these names, so {0, 1, 9, 1} means
    // YuanWeiXuHao 9 in project 1.
    const std::vector<std::string> columns = {"BiaoZhunXuHao", "GongChengXuHao", "YuanWeiXuHao", "CengXuHao"};
    // No g_YuanWeiCS row has the number 9, so that table is reported. With 1 in its place the
    // parent exists and the result is empty.
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(database, "g_YuanWeiMX1", columns, {0, 1, 9, 1}), "g_YuanWeiCS");
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(database, "g_YuanWeiMX1", columns, {0, 1, 1, 1}), "");
    // A null in the key names no parent at all. SQLite does not enforce a foreign key whose child
    // columns hold a null, so nothing counts as missing.
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(database, "g_YuanWeiMX1", columns, {0, 1, DbValue(), 1}), "");
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(database, "g_ZuanKong", {"GongChengXuHao"}, {1}), "");
}
} // namespace
