// Coded-value lists: entry texts built from the classification tables, their rewrite into
// g_DuiZhao (one transaction per list, tags kept apart), the read-back when the rebuild flag is
// clear, and which list a column offers.

#include "db/CodedValueLists.h"

#include "db/CADODataBase.h"
#include "db/FeeSession.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
using Texts = std::vector<std::string>;
using Source = CodedValueLists::Source;

class CodedValueListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The schema stands first in the list because the seed and fixture rows go into its
        // tables.
        ASSERT_TRUE(FixtureDatabase::create(m_dir / "fee.db", {std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql",
                                                               std::string(TQ_SOURCE_DIR) + "/schema/seed_config.sql",
                                                               FixtureDatabase::fixture("coded_lists.sql")}));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_dir / "fee.db")));
        m_session.projectNo = 1;
        m_session.messages = &m_messages;
    }
    std::vector<std::string> rows(const std::string& sql) { return FixtureDatabase::rows(m_dir / "fee.db", sql); }
    void exec(const std::string& sql) { ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", sql)); }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. m_session takes m_db and m_lists takes m_session, so each has to follow what it is
    // built from, and m_dir is removed last, after the connection to the file inside it is gone.
    TempDir m_dir;
    CADODataBase m_db;
    RecordingMessageService m_messages;
    FeeSession m_session{m_db};
    CodedValueLists m_lists{m_session};
};
} // namespace

TEST_F(CodedValueListsTest, EntriesShowNumberAndDescription)
{
    struct Case
    {
        Source source;
        // Varies only in the LabItems rows: 1 gives the two entries whose text begins with 1—, and
        // kAllLabItems adds the third one, which begins with 2—.
        int labKind;
        Texts expected;
    };
    // An entry is its number, a separator and a text. The separator is two spaces and a tab, or a
    // tab alone in the bands written with >= and <=. Both kinds are blanks to EntryValue, so
    // either way the number can be cut off the front again.
    const Case cases[] = {
        // Sorted by number; band 2 reaches 9999 and shows no end, band 4 has a start sign of no kind.
        {Source::DepthBands, 0,
         {"1  \t0.0≤D＜2.0", "2  \t2.0≤D", "3  \t2.0＜D≤5.5", "4\tD5.5,D<=10.0"}},
        {Source::Samplers, 0, {"1  \t1—薄壁取土器", "2  \t2—取岩芯样"}},
        {Source::PressureBands, 0, {"1\tD>=0.0,D<=1600.0"}},
        // An empty (or null) second description leaves out its "-".
        {Source::LabItems, 1, {"1  \t1—含水量", "2  \t1—标准固结-快速法"}},
        {Source::LabItems, CodedValueLists::kAllLabItems,
         {"1  \t1—含水量", "2  \t1—标准固结-快速法", "3  \t2—简分析"}},
        // A level without description shows its symbol alone.
        {Source::SoilComplexity, 0, {"1  \tⅠ—流塑软土", "2  \tⅡ"}},
        {Source::RockComplexity, 0, {"5  \tⅤ—极软岩"}},
        {Source::Layers, 0, {"1  \t土-[1]-2", "2  \t石-[3-2]-5"}},
        {Source::SurveyTypes, 0, {"1  \t标准贯入试验", "2  \t静力触探试验—双桥"}},
        {Source::InSituTests, 0, {"1  \tZK1-标准贯入"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.source));
        Texts list;
        // LabItems comes up twice with the same m_lists. The second call must give three entries
        // and not the two that the first call built, so one lab kind's list may not be handed out
        // for another.
        EXPECT_EQ(m_lists.Build(c.source, list, c.labKind), 1);
        EXPECT_EQ(list, c.expected);
    }
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(CodedValueListsTest, ARebuildReplacesTheListAndLaterReadsTakeItBack)
{
    Texts list;
    // The rebuild flag is set from the start: no SetRebuildPending comes before this first build,
    // yet it writes the list to g_DuiZhao and then clears the flag.
    ASSERT_EQ(m_lists.BuildSamplerValueList(list), 1);
    EXPECT_FALSE(m_lists.IsRebuildPending(Source::Samplers));
    // Columns are joined with "|", so the bar at the end of each line stands before an empty
    // FuJiaXinXi1: this list carries no tag.
    EXPECT_EQ(rows("SELECT BiaoZhunXuHao, BianHao, MingCheng, FuJiaXinXi1 FROM g_DuiZhao WHERE YuMing = "
                   "'QuYangQiXuHao' ORDER BY BianHao"),
              (Texts{"0|1|1  \t1—薄壁取土器|", "0|2|2  \t2—取岩芯样|"}));

    // With the flag clear the list comes from g_DuiZhao, not from the table.
    exec("DELETE FROM u_QuYangQi");
    ASSERT_EQ(m_lists.BuildSamplerValueList(list), 1);
    EXPECT_EQ(list, (Texts{"1  \t1—薄壁取土器", "2  \t2—取岩芯样"}));

    // A rebuild from a table without rows writes nothing and keeps the flag set.
    m_lists.SetRebuildPending(Source::Samplers, true);
    EXPECT_EQ(m_lists.BuildSamplerValueList(list), 0);
    EXPECT_TRUE(list.empty());
    // With the flag still set, the next call tries the table again. The two rows of the first
    // build also stay in g_DuiZhao, so an empty table does not wipe out the stored list.
    EXPECT_TRUE(m_lists.IsRebuildPending(Source::Samplers));
    EXPECT_EQ(rows("SELECT count(*) FROM g_DuiZhao WHERE YuMing = 'QuYangQiXuHao'"), (Texts{"2"}));
}

TEST_F(CodedValueListsTest, ATaggedRewriteLeavesTheOtherTags)
{
    // Soil and rock levels share the YuMing JiBieXuHao and are told apart by FuJiaXinXi1 alone,
    // '1' for soil and '0' for rock. The old soil rows have the same numbers as the new entries
    // and must be replaced, while rock row 7 must survive.
    exec("INSERT INTO g_DuiZhao (BiaoZhunXuHao, YuMing, BianHao, MingCheng, FuJiaXinXi1) VALUES "
         "(0, 'JiBieXuHao', 1, 'old soil', '1'), (0, 'JiBieXuHao', 2, 'old soil 2', '1'), "
         "(0, 'JiBieXuHao', 7, 'rock', '0')");
    Texts list;
    ASSERT_EQ(m_lists.BuildComplexityValueList(1, list), 1);
    EXPECT_EQ(rows("SELECT BianHao, MingCheng, FuJiaXinXi1 FROM g_DuiZhao WHERE YuMing = 'JiBieXuHao' "
                   "ORDER BY FuJiaXinXi1, BianHao"),
              (Texts{"7|rock|0", "1|1  \tⅠ—流塑软土|1", "2|2  \tⅡ|1"}));

    // An untagged rewrite of three entries leaves exactly three rows numbered 1, 2, 3.
    exec("INSERT INTO g_DuiZhao (YuMing, BianHao, MingCheng) VALUES ('XuHao', 9, 'stale')");
    // The third argument runs parallel to the texts and is stored as BiaoZhunXuHao, while BianHao
    // is the position counted from 1: "c" with 1 becomes 1|3|c. The stale row has number 9, so
    // removing just the numbers about to be written would leave it behind.
    ASSERT_EQ(m_lists.RewriteLookupRows("XuHao", {"a", "b", "c"}, {0, 0, 1}), 1);
    EXPECT_EQ(rows("SELECT BiaoZhunXuHao, BianHao, MingCheng FROM g_DuiZhao WHERE YuMing = 'XuHao' ORDER BY BianHao"),
              (Texts{"0|1|a", "0|2|b", "1|3|c"}));
}

TEST_F(CodedValueListsTest, AFailedRewriteKeepsTheOldListAndSaysSo)
{
    exec("INSERT INTO g_DuiZhao (YuMing, BianHao, MingCheng) VALUES ('XuHao', 1, 'kept')");
    // The third entry is refused by the database; the first two must not stay either.
    exec("CREATE TRIGGER refuse BEFORE INSERT ON g_DuiZhao WHEN NEW.MingCheng = 'bad' "
         "BEGIN SELECT RAISE(ABORT, 'refused entry'); END");
    EXPECT_EQ(m_lists.RewriteLookupRows("XuHao", {"a", "b", "bad"}, {0, 0, 0}), 0);
    // Finding "kept" alone proves that the list is rewritten as a whole or not at all: neither the
    // loss of the old row nor the inserts of "a" and "b" may outlast the refusal of the third
    // entry.
    EXPECT_EQ(rows("SELECT MingCheng FROM g_DuiZhao WHERE YuMing = 'XuHao'"), (Texts{"kept"}));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].caption, "提示");
    // Only the trigger's words are looked for, so the message may put text of its own around them.
    EXPECT_NE(m_messages.shown()[0].text.find("refused entry"), std::string::npos) << m_messages.shown()[0].text;
}

TEST_F(CodedValueListsTest, AnUnreadableTableIsNamed)
{
    exec("DROP TABLE u_KanChaLX");
    // The old element shows that a failed build empties the caller's list, so that no outdated
    // entries are offered.
    Texts list{"old"};
    EXPECT_EQ(m_lists.BuildSurveyTypeValueList(list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(m_messages.texts(), (Texts{"勘察类型表打开失败!"}));
}

// The lists read the session at every call: its project's classification rows, and no message
// when it has no message service.
TEST_F(CodedValueListsTest, TheSessionGivesTheProjectAndTheMessageService)
{
    m_session.projectNo = 2;
    Texts list;
    ASSERT_EQ(m_lists.BuildDepthValueList(list), 1);
    EXPECT_EQ(list, (Texts{"1  \t0.0≤D＜30.0"}));

    // Without a service the failure is told by the return value 0 alone, and the null pointer must
    // not be followed.
    m_session.messages = nullptr;
    exec("DROP TABLE u_KanChaLX");
    EXPECT_EQ(m_lists.BuildSurveyTypeValueList(list), 0);
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(CodedValueListsTest, ColumnsOfferTheListsOfTheirTable)
{
    using Kind = CodedValueLists::ColumnList::Kind;
    struct Case
    {
        const char* table;
        const char* field;
        Kind kind;
        Source source;
        int labKind;
    };
    // Table and field decide together. ShiYanXiangMuXuHao gives the lab items of kind 2 in
    // u_ShuiZhiFXJJ, those of all kinds in g_ShiNeiSY, and None in u_ShiNeiSYXM, so a match on the
    // field name alone would be wrong.
    const Case cases[] = {
        {"g_ZuanKongTJ", "ShenDuHuaFenXuHao", Kind::List, Source::DepthBands, 0},
        {"u_ShenDuHF", "ShenDuXuHao", Kind::NoList, Source::DepthBands, 0},
        {"u_YaLiHF", "YaLiHuaFenXuHao", Kind::NoList, Source::DepthBands, 0},
        {"g_YuanWeiCS", "XuHao", Kind::List, Source::SurveyTypes, 0},
        {"u_ShuiZhiFXJJ", "ShiYanXiangMuXuHao", Kind::List, Source::LabItems, 2},
        {"g_ShiNeiSY", "ShiYanXiangMuXuHao", Kind::List, Source::LabItems, CodedValueLists::kAllLabItems},
        {"u_ShiNeiSYXM", "ShiYanXiangMuXuHao", Kind::None, Source::DepthBands, 0},
        {"g_TuCeng", "JiBieXuHao", Kind::List, Source::SoilComplexity, 0},
        {"u_TuZhiFZCD", "JiBieXuHao", Kind::NoList, Source::SoilComplexity, 0},
        {"u_ZuanKongJJ", "TuShiLeiBie", Kind::List, Source::SoilComplexity, 0},
        {"g_ZuanKongTJ", "TuShiLeiXingXuHao", Kind::List, Source::SoilComplexity, 0},
        {"g_ZuanKong", "ShiFouChuiZhi", Kind::None, Source::DepthBands, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const CodedValueLists::ColumnList list = CodedValueLists::ListForColumn(c.table, c.field);
        EXPECT_EQ(list.kind, c.kind);
        // The source and lab kind in the NoList and None rows are fillers and are not compared.
        if (c.kind == Kind::List) {
            EXPECT_EQ(list.source, c.source);
            EXPECT_EQ(list.labKind, c.labKind);
        }
    }
}

TEST(CodedValueListsSplit, TheStoredValueIsTheTextBeforeTheFirstBlank)
{
    // Blanks in front are skipped before the cut, so "  7 " gives "7". A text without any blank is
    // its own value, and one made of blanks alone gives an empty value.
    const std::pair<const char*, const char*> cases[] = {
        {"3  \t0.0≤D＜10.0", "3"}, {"12\tD>=0.0,D<=1600.0", "12"}, {"  7 ", "7"},
        {"松散", "松散"},          {"   ", ""},                     {"甲级 乙", "甲级"},
    };
    for (const auto& [entry, value] : cases)
        EXPECT_EQ(CodedValueLists::EntryValue(entry), value) << entry;
    std::vector<std::string> pieces;
    // Only the first run of blanks splits. The two spaces and the tab after 1 vanish together, the
    // space inside the description stays, and the one at the end is trimmed.
    EXPECT_TRUE(CodedValueLists::SplitAtBlank("1  \t1—标准固结 快速法 ", pieces));
    EXPECT_EQ(pieces, (Texts{"1", "1—标准固结 快速法"}));
}
