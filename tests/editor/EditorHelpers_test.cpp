// The table editor's GUI-free helpers: the list-splitting rule, file error texts, the sort-text
// check and the translation of database error texts.

#include "EditorTestDatabase.h"

#include "editor/DbErrorTranslator.h"
#include "editor/FileErrorText.h"
#include "editor/ListSplitter.h"
#include "editor/TableQuery.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
using Pieces = std::vector<std::string>;

// A bar counts only when something stands before it in the text still left. In "a||b" the first
// bar cuts off "a"; the rest, "|b", begins with a bar and stays whole. For the same reason "|a|b"
// isn't split at all. A bar at the end leaves an empty last piece, and empty text gives one empty
// piece.
TEST(ListSplitter, SplitsAtBarsPastTheFirstPosition)
{
    struct Case
    {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"80|120|", {"80", "120", ""}},
        {"80|120", {"80", "120"}},
        {"", {""}},
        {"|a|b", {"|a|b"}},
        {"a||b", {"a", "|b"}},
        {"一行|二行", {"一行", "二行"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListSplitter::Split(c.text), c.pieces);
    }
}

// Unlike Split, this form also cuts at tabs and commas and strips blanks, so "a, b" gives "a" and
// "b". Blank text gives false and no pieces, where Split would return one empty piece.
TEST(ListSplitter, HiddenListTakesTabsAndCommasAndTrims)
{
    struct Case
    {
        const char* text;
        bool result;
        Pieces pieces;
    } cases[] = {
        {"a, b", true, {"a", "b"}},
        {"a, b, c", true, {"a", "b", "c"}},
        {"a\tb|c", true, {"a", "b", "c"}},
        {"  GongChengXuHao|BiaoZhunXuHao  ", true, {"GongChengXuHao", "BiaoZhunXuHao"}},
        {"   ", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with old content to prove that SplitList replaces it, even when it returns false.
        Pieces pieces{"stale"};
        EXPECT_EQ(ListSplitter::SplitList(c.text, pieces), c.result);
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST(FileErrorText, EachCauseHasItsSentence)
{
    // Causes 2 to 14 have sentences of their own. 0, 1 and numbers outside the range, here 15 and
    // -1, share the general one.
    const std::pair<int, const char*> cases[] = {
        {0, "发生了不可预料的错误."},  {1, "发生了不可预料的错误."}, {2, "文件不能找到."},
        {3, "所给文件的路径有错."},    {4, "打开文件数太多."},       {5, "文件不允许访问."},
        {6, "无效的文件."},            {7, "当前路径不能被修改."},   {8, "当前路径太长."},
        {9, "搜索文件时出错."},        {10, "硬件设备出错."},        {11, "该文件不允许共享."},
        {12, "当前区域已经被锁定."},   {13, "磁盘空间已满."},        {14, "已经到达文件末尾."},
        {15, "发生了不可预料的错误."}, {-1, "发生了不可预料的错误."},
    };
    for (const auto& [cause, text] : cases) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(GetFileErrorText(&cause), text);
    }
    // The cause is passed by pointer, so a caller without one may pass null and still gets the
    // general sentence.
    EXPECT_EQ(GetFileErrorText(nullptr), "发生了不可预料的错误.");
}

// Several system errors can share a cause: ENOTDIR and ENAMETOOLONG both become 3, EACCES and
// EROFS both 5. EPIPE has no closer match and becomes 1, which the test above ties to the general
// sentence.
TEST(FileErrorText, SystemErrorsMapToCauses)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {EACCES, 5}, {EROFS, 5},
        {EISDIR, 6}, {EIO, 10},    {EBUSY, 11},       {ENOLCK, 12}, {ENOSPC, 13}, {EPIPE, 1},
    };
    for (const auto& [error, cause] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(FileErrorCauseFromErrno(error), cause);
    }
}

// Column names can't be bound as SQL parameters, so the sort text must be checked against the
// table's columns before it joins a query. What comes out is rebuilt, not copied: " [shunxuhao]
// asc " loses its brackets and spare blanks, takes the spelling from the column list and becomes
// "ShunXuHao ASC". One bad item, even the empty one after a trailing comma, refuses the whole
// text.
TEST(TableQuery, SortTextMustListTheTablesColumns)
{
    const std::vector<std::string> columns = {"GongChengXuHao", "ShunXuHao", "TuShiHuaFen", "TuShiLeiBie"};
    struct Case
    {
        const char* text;
        bool ok;
        const char* orderBy;
    } cases[] = {
        {"ShunXuHao", true, "ShunXuHao"},
        {"TuShiHuaFen DESC,TuShiLeiBie,ShunXuHao", true, "TuShiHuaFen DESC, TuShiLeiBie, ShunXuHao"},
        {" [shunxuhao]  asc ", true, "ShunXuHao ASC"},
        {"\"TuShiLeiBie\" desc", true, "TuShiLeiBie DESC"},
        {"", false, ""},
        {"KongHao", false, ""},
        {"ShunXuHao,", false, ""},
        {"ShunXuHao; DROP TABLE u_PeiZhi", false, ""},
        {"ShunXuHao DESC DESC", false, ""},
        {"(SELECT 1)", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A refused text must leave this empty, so that a caller can't go on with an older sort
        // order.
        std::string orderBy = "stale";
        EXPECT_EQ(TableQuery::CheckOrderBy(c.text, columns, orderBy), c.ok);
        EXPECT_EQ(orderBy, c.orderBy);
    }
    // Without a sort text the ORDER BY part is left out altogether. The key value stays a "?" to
    // be bound later.
    EXPECT_EQ(TableQuery::RowQuery("g_ZuanKong", ""), "SELECT * FROM g_ZuanKong WHERE GongChengXuHao = ?");
    EXPECT_EQ(TableQuery::RowQuery("g_ZuanKong", "ZuanKongXuHao"),
              "SELECT * FROM g_ZuanKong WHERE GongChengXuHao = ? ORDER BY ZuanKongXuHao");
    // A plain identifier is not empty, doesn't begin with a digit and holds no blanks or
    // punctuation such as a semicolon; an underscore is allowed.
    EXPECT_TRUE(TableQuery::IsPlainIdentifier("u_PeiZhi"));
    EXPECT_FALSE(TableQuery::IsPlainIdentifier("g_ZuanKong; DROP"));
    EXPECT_FALSE(TableQuery::IsPlainIdentifier("1abc"));
    EXPECT_FALSE(TableQuery::IsPlainIdentifier(""));
}

TEST(DbErrorTranslator, KnownTextsBecomeTheProgramsSentences)
{
    const std::string duplicate = "当前记录存在着重复数据, 当前数据表不允许存在重复的数据。\n\n请修改输入的数据。";
    const std::string nullKey = "当前记录中与其他数据表相关联的数据有空值,\n这些数据不允许为空值。\n\n请参考提示信息, 修改输入的数据。";
    // Both SQLite's wording and the older long sentences lead to the same messages. The duplicate
    // text behind the "Data access error, " prefix gets a slightly different ending, a
    // related-record error has its table name replaced by a readable one, and an unknown text such
    // as "disk I/O error" passes through unchanged.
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
        {"disk I/O error", "disk I/O error"},
    };
    for (const auto& [error, message] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(DbErrorTranslator::Translate(error), message);
    }
}

// The kept error is a block of several lines. Only what follows "Description = " is returned,
// without the closing newline; text that has no such part comes back whole.
TEST(DbErrorTranslator, DescriptionIsTakenFromTheKeptError)
{
    EXPECT_EQ(DbErrorTranslator::Description("Query = SELECT 1\nCADORecordset Error\n\tCode = 00000813\n\tCode meaning = x\n"
                                             "\tSource = SQLite\n\tDescription = UNIQUE constraint failed: t.a\n"),
              "UNIQUE constraint failed: t.a");
    EXPECT_EQ(DbErrorTranslator::Description("plain text"), "plain text");
}

TEST(DbErrorTranslator, MissingRelatedTableIsFoundByTheRowsKey)
{
    EditorTestDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    // The values in each call follow this order, so in {0, 1, 9, 1} the 1 belongs to
    // GongChengXuHao and the 9 to YuanWeiXuHao.
    const std::vector<std::string> columns = {"BiaoZhunXuHao", "GongChengXuHao", "YuanWeiXuHao", "CengXuHao"};
    // No row of g_YuanWeiCS has the key 1, 9, so that table is named. With 1, 1 in the next call
    // the row exists and the result is empty.
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(db.database(), "g_YuanWeiMX1", columns, {0, 1, 9, 1}), "g_YuanWeiCS");
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(db.database(), "g_YuanWeiMX1", columns, {0, 1, 1, 1}), "");
    // A null in the key reports no missing table, much as SQL doesn't check a foreign key that has
    // a null part.
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(db.database(), "g_YuanWeiMX1", columns, {0, 1, DbValue(), 1}), "");
    EXPECT_EQ(DbErrorTranslator::MissingRelatedTable(db.database(), "g_ZuanKong", {"GongChengXuHao"}, {1}), "");
}
} // namespace
