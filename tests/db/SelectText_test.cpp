// The scan of a query's text that the recordset makes before it opens it: the same answers as the
// patterns it replaces, which the recordset ran on every open.

#include "db/SelectText.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
// The patterns as the recordset ran them, the reference of the scan.
bool canAddRowidByPattern(const std::string& sql)
{
    // White space must follow the word, so "select" alone is turned down while "select " passes
    // with nothing after it.
    static const std::regex kSelect(R"(^select\s+)", std::regex::icase);
    // The closing \b asks for whole words: "DISTINCT(a)" counts, "select distinctly" and "select
    // allx" do not.
    static const std::regex kDistinct(R"(^select\s+(distinct|all)\b)", std::regex::icase);
    // A number after BY names a result column by its position, which an added column can shift.
    // The search covers the whole text, so 'by 3' inside a quoted literal counts too, while "by1"
    // and "By a1" do not.
    static const std::regex kByNumber(R"(\bby\s+[0-9])", std::regex::icase);
    return std::regex_search(sql, kSelect) && !std::regex_search(sql, kDistinct) && !std::regex_search(sql, kByNumber);
}

std::map<std::string, std::string> aliasesByPattern(const std::string& sql)
{
    // A keyword behind a table name is not taken as its alias, yet the match has used it up. In
    // "from a join b" the search goes on after join, so b is not found; in "from a inner join b"
    // only inner is used up and b is found. The scan has to give the same answers.
    static const std::unordered_set<std::string> kKeywords = {
        "where", "inner", "left", "right", "outer", "join", "on", "order", "group", "having", "union",
        "limit", "cross", "natural", "full", "as", "select", "from", "and", "or", "using"};
    // A comma opens a source only with white space behind it: ", b" gives b, ",c" gives nothing.
    static const std::regex kSource(
        R"((?:\bfrom|\bjoin|,)\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+(?:as\s+)?([A-Za-z_][A-Za-z0-9_]*))?)",
        std::regex::icase);
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::map<std::string, std::string> out;
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), kSource); it != std::sregex_iterator(); ++it) {
        std::string table = lower((*it)[1].str());
        // A table's own name does not replace an entry that is there, but an alias does. In "from
        // a b, b" the alias b stands for a, and the later table b leaves it so.
        out.emplace(table, table);
        if ((*it)[2].matched) {
            std::string alias = lower((*it)[2].str());
            if (!kKeywords.count(alias))
                out[alias] = table;
        }
    }
    return out;
}

std::map<std::string, std::string> aliasesByScan(const std::string& sql)
{
    const auto found = SelectText::TableAliases(sql);
    return {found.begin(), found.end()};
}

void expectSameAsPatterns(const std::string& sql)
{
    SCOPED_TRACE(sql);
    EXPECT_EQ(canAddRowidByPattern(sql), SelectText::CanAddRowid(sql));
    EXPECT_EQ(aliasesByPattern(sql), aliasesByScan(sql));
}
} // namespace

TEST(SelectText, AnswersAsThePatterns)
{
    // Near misses stand beside the texts that match, since a scan written by hand goes wrong at
    // word ends, at commas and at the rarer white space such as \v and \f.
    const char* const texts[] = {
        "",
        "select",
        "select ",
        "SELECT * FROM g_ZuanKong",
        "Select * from g_ZuanKong Where GongChengXuHao=? ORDER BY rowid",
        "select\t*\nfrom\r\"t\"",
        "selectx * from t",
        "select distinct a from t",
        "SELECT DISTINCT(a) from t",
        "select distinctly from t",
        "select all a from t",
        "select allx from t",
        "select all",
        "Select a from t Order By 1",
        "Select a from t Order By\n 2, a",
        "Select a from t group by1",
        "Select a from t Order By a1",
        "Select a from t Order Bye 1",
        "select a from t where b='by 3'",
        "select a from t where xby 3",
        "select * from t_by 1",
        "Select j.ZKBH, z.ZKLX from z_y_JingTan j, z_ZuanKong z Where j.GCSY=z.GCSY",
        "Select * from z_y_JingTan AS j inner join z_ZuanKong as z on j.ZKBH = z.ZKBH",
        "select * from a join b",
        "select * from a inner join b on a.x=b.x left outer join c c2 using (x)",
        "Select a, b from t",
        "select * from a as , b",
        "select * from a as where x",
        "select * from a asb",
        "select * from a as\tb",
        "select * from a ask",
        "select * from a as 1",
        "select * from  a   aa  ,  b bb,c",
        "select * from 1a, _b _c",
        "select x from t, (select y from u) v",
        "select x from t where y in ('from z w', 'join q r')",
        "select x fromage y, joint z",
        "select x from\nt\nas\nu",
        "SELECT g_YuanWeiMX1.YuanWeiXuHao FROM g_YuanWeiMX1, g_YuanWeiCS WHERE g_YuanWeiMX1.GongChengXuHao=?",
        "select 中文 from 表 t, u 别名",
        "select * from t\xe4\xb8\xad u",
        "delete from t where a = 1",
        "update t set a = 1 from u join v",
        "select * from t,",
        "select * from t as",
        "select * from t ,u",
        "select * from T As U, V aS w JOIN X",
        "select * from a from b",
        "select * from a b c",
        "select * from a\vb\fc",
    };
    for (const char* text : texts)
        expectSameAsPatterns(text);
}

// Texts made of the words and marks the patterns look at, in random order.
TEST(SelectText, RandomTextsAnswerAsThePatterns)
{
    const char* const pieces[] = {"select", "SELECT", "from", "FROM", "join", "as", "AS", "by", "BY", "order",
                                  "distinct", "all", "where", "on", "t", "u", "_v", "x1", "1", "9a", ",", ", ",
                                  " ", "  ", "\t", "\n", "(", ")", "'", ".", "=", "?", "*", "中", "ax", "fromx",
                                  "xjoin", "bye", "_"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    uint32_t seed = 7;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after few steps, so they are shifted out before
        // the remainder is taken.
        return (seed >> 8) % below;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // From 0 to 13 pieces, so the empty text can come up as well.
        const uint32_t length = next(14);
        for (uint32_t n = 0; n < length; ++n) {
            text += pieces[next(sizeof pieces / sizeof *pieces)];
            // About half the pieces get no space behind them, which also runs words together.
            if (next(2))
                text += ' ';
        }
        expectSameAsPatterns(text);
        // The expectations do not stop the test by themselves; without this, one difference could
        // be reported for thousands of texts.
        if (HasFailure())
            return;
    }
}
