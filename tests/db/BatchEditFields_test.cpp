// The batch fields of a table window: the layout row's list, captions, coded choices.

#include "db/BatchEditFields.h"

#include "db/CADODataBase.h"
#include "support/FixtureDatabase.h"
#include "support/RecordingMessageService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(BatchEditFields, SplitsTheListByTheListRule)
{
    using Texts = std::vector<std::string>;
    // A list of blanks gives no piece at all, not one empty piece.
    EXPECT_EQ(BatchEditFields::SplitFields("  "), Texts{});
    EXPECT_EQ(BatchEditFields::SplitFields("a, b ,c"), (Texts{"a", "b", "c"}));
    // A "," in the first position ends the splitting: the rest is one (trimmed) piece.
    EXPECT_EQ(BatchEditFields::SplitFields("a,,b"), (Texts{"a", ",b"}));
}

TEST(BatchEditFields, OffersCaptionedFieldsWithTheirEntries)
{
    TempDir dir;
    // The seed script supplies the layout row changed next; an UPDATE that matches no row would
    // still succeed and leave nothing to test.
    ASSERT_TRUE(FixtureDatabase::create(dir / "fee.db", {std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql",
                                                          std::string(TQ_SOURCE_DIR) + "/schema/seed_config.sql"}));
    ASSERT_TRUE(FixtureDatabase::exec(dir / "fee.db",
                                      "UPDATE u_PeiZhi SET YuMing = 'ShiFouChuiZhi, NoCaption ,ChangDiMiaoShu,XuHao' "
                                      "WHERE BiaoMing = 'u_KanChaLX'"));
    CADODataBase db;
    ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(dir / "fee.db")));
    RecordingMessageService messages;
    // NoCaption is in the layout list but not here, so it must drop out: four names go in, three
    // fields come back in the list's order.
    const std::unordered_map<std::string, std::string> captions = {
        {"ShiFouChuiZhi", "是否垂直孔"}, {"ChangDiMiaoShu", "场地描述"}, {"XuHao", "类型序号"}};
    const std::vector<BatchEditFields::Field> fields =
        BatchEditFields::Read(db, "u_PeiZhi", "u_KanChaLX", captions, &messages);
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].caption, "是否垂直孔");
    // An entry is the code, two blanks, a tab and the meaning.
    EXPECT_EQ(fields[0].values, (std::vector<std::string>{"1  \t垂直孔", "0  \t水平孔或斜孔"}));
    EXPECT_EQ(fields[1].name, "ChangDiMiaoShu");
    EXPECT_EQ(fields[1].values.size(), 7u);
    // The table's own key is typed freely.
    EXPECT_EQ(fields[2].name, "XuHao");
    EXPECT_TRUE(fields[2].values.empty());
    // Leaving out a field without a caption is no error and shows no message.
    EXPECT_TRUE(messages.shown().empty());
}
