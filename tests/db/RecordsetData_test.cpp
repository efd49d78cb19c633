// The compact rows of a result: every kind of value comes back as stored, across the blocks the
// rows fill, after deletions, for texts longer than a block and for results that reuse the blocks
// of closed ones.

#include "db/RecordsetData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
std::unique_ptr<RecordsetData> withColumns(int count)
{
    auto data = std::make_unique<RecordsetData>();
    data->columns.resize(size_t(count));
    return data;
}

// Row r of the test rows: an integer, a double, a text, a blob and a null.
DbValue expected(long r, int column)
{
    switch (column) {
    case 0: return DbValue(int64_t(-r * 1000003));
    case 1: return DbValue(r * 0.25 - 7.5);
    case 2: return DbValue("钻孔ZK" + std::to_string(r));
    case 3: return DbValue::blob(std::string("\0b", 2) + std::to_string(r));
    default: return DbValue();
    }
}

TEST(RecordsetData, EveryKindOfValueComesBackAcrossBlocksAndDeletions)
{
    auto data = withColumns(5);
    const long rows = 5000; // several row blocks and text blocks
    for (long r = 0; r < rows; ++r) {
        data->appendRow(r + 1);
        for (int c = 0; c < 5; ++c)
            data->setValue(r, c, expected(r, c));
    }
    ASSERT_EQ(data->rowCount(), rows);
    for (long r : {0L, 1L, 1023L, 1024L, 2500L, rows - 1}) {
        SCOPED_TRACE(r);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(data->value(r, c), expected(r, c));
        EXPECT_EQ(data->rowid(r), r + 1);
    }
    // Deleting rows moves the later ones up; an edit writes one cell.
    data->eraseRow(0);
    data->eraseRow(1000);
    EXPECT_EQ(data->rowCount(), rows - 2);
    EXPECT_EQ(data->value(0, 2), expected(1, 2));
    EXPECT_EQ(data->value(1000, 2), expected(1002, 2));
    EXPECT_EQ(data->rowid(1000), 1003);
    data->setValue(1000, 2, DbValue("改"));
    data->setValue(1000, 0, DbValue());
    EXPECT_EQ(data->value(1000, 2), DbValue("改"));
    EXPECT_TRUE(data->value(1000, 0).isNull());
    EXPECT_EQ(data->value(1001, 2), expected(1003, 2));
    // A row added after the deletions comes last, with its own rowid and values.
    data->appendRow(9999);
    data->setValue(rows - 2, 2, expected(rows, 2));
    EXPECT_EQ(data->rowCount(), rows - 1);
    EXPECT_EQ(data->rowid(rows - 2), 9999);
    EXPECT_EQ(data->value(rows - 2, 2), expected(rows, 2));
    EXPECT_EQ(data->rowid(rows - 3), rows);
    EXPECT_EQ(data->value(rows - 3, 2), expected(rows - 1, 2));
}

TEST(RecordsetData, LongAndEmptyTextsAndReusedBlocks)
{
    const std::string longText(700000, 'x'); // longer than a block: kept whole
    {
        auto first = withColumns(3);
        for (long r = 0; r < 3000; ++r) {
            first->appendRow(r);
            first->setValue(r, 0, DbValue(std::string(100, char('a' + r % 26))));
            first->setValue(r, 1, DbValue(int64_t(r)));
        }
    }
    // The blocks of the closed result are filled again: nothing of it shows through.
    auto data = withColumns(3);
    for (long r = 0; r < 3000; ++r)
        data->appendRow(0);
    data->setValue(0, 0, DbValue(longText));
    data->setValue(1, 0, DbValue(""));
    data->setValue(2, 1, DbValue(2.5));
    EXPECT_EQ(data->value(0, 0), DbValue(longText));
    EXPECT_EQ(data->value(1, 0), DbValue(""));
    EXPECT_EQ(data->value(2, 1), DbValue(2.5));
    for (long r : {3L, 1500L, 2999L})
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(data->value(r, c).isNull()) << r << "," << c;
    EXPECT_GE(data->memoryBytes(), longText.size());
}
} // namespace
