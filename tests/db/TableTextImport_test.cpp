// Importing a delimited text file into a table: every record becomes a row with the window's
// project and category, all in one transaction; a bad line leaves the table as it was and is named.

#include "db/TableTextImport.h"

#include "db/CADODataBase.h"
#include "platform/DelimitedTextReader.h"
#include "platform/GbkCodec.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Texts = std::vector<std::string>;

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class TableTextImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FixtureDatabase::create(m_dir / "fee.db", {std::string(TQ_SOURCE_DIR) + "/schema/fee_schema.sql"}));
        exec("INSERT INTO g_ZuanKong (BiaoZhunXuHao, GongChengXuHao, ZuanKongXuHao, ZuanKongBianHao) "
             "VALUES (0, 1, 1, 'ZK1')");
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(m_dir / "fee.db")));
        m_request.table = "g_ZuanKong";
        m_request.fields = {"ZuanKongXuHao", "ZuanKongBianHao", "ShuiWeiShenDu", "ChangDiMiaoShu"};
        m_request.fixedValues = {{"GongChengXuHao", DbValue(1)}, {"BiaoZhunXuHao", DbValue(0)}};
    }
    Texts holes()
    {
        return FixtureDatabase::rows(m_dir / "fee.db", "SELECT GongChengXuHao, BiaoZhunXuHao, ZuanKongXuHao, "
                                                        "ZuanKongBianHao, ShuiWeiShenDu, ChangDiMiaoShu, ShiFouCanYu "
                                                        "FROM g_ZuanKong ORDER BY ZuanKongXuHao");
    }
    void exec(const std::string& sql) { ASSERT_TRUE(FixtureDatabase::exec(m_dir / "fee.db", sql)); }
    static std::string gbk(const std::string& utf8)
    {
        std::string out;
        EXPECT_TRUE(GbkCodec::fromUtf8(utf8, out).ok());
        return out;
    }

    TempDir m_dir;
    CADODataBase m_db;
    TableTextImport::Request m_request;
};
} // namespace

TEST_F(TableTextImportTest, EveryRecordBecomesARowOfTheWindowsProject)
{
    const std::string file = gbk("钻孔序号,钻孔编号,水位深度,场地描述\r\n"
                                 "2,ZK2,1.5,\"岩溶,洞穴\"\r\n"
                                 "\r\n"
                                 "3,ZK3, ,滑坡\n"
                                 "4,ZK4\n");
    const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, file);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(result.rows, 3);
    // Columns not in the file keep their defaults (ShiFouCanYu 1); " " is an empty (null) cell.
    EXPECT_EQ(holes(), (Texts{"1|0|1|ZK1|||1", "1|0|2|ZK2|1.5|岩溶,洞穴|1", "1|0|3|ZK3||滑坡|1", "1|0|4|ZK4|||1"}));
}

TEST_F(TableTextImportTest, ABadLineLeavesTheTableAsItWasAndIsNamed)
{
    using Failure = TableTextImport::Failure;
    struct Case
    {
        const char* name;
        std::string file;
        Failure failure;
        int line;
        // What a refused value's message says was refused.
        const char* fault;
    };
    const Case cases[] = {
        {"text in a number column", "h\n2,ZK2\n3,ZK3,abc\n", Failure::Value, 3,
         "第3列（ShuiWeiShenDu）的数据“abc”不是数值。"},
        {"more values than columns", "h\n2,ZK2,1,x,extra\n", Failure::Value, 2, "这一行有5个数据，多于表中显示的4列。"},
        // The database refuses the second hole 1 (one number per hole and project).
        {"duplicate key", "h\n2,ZK2\n\n1,again\n", Failure::Database, 4, ""},
        {"UTF-8 mark before bytes that are no UTF-8", "\xEF\xBB\xBFh\n2,\xD7\xEA\n", Failure::File, 0, ""},
        {"not GBK", "h\n2,ZK2\n\x81", Failure::File, 0, ""},
        {"too large for a small integer", "h\n70000,ZK\n", Failure::Value, 2,
         "第1列（ZuanKongXuHao）的数据“70000”超出该字段的范围（-32768～32767）。"},
    };
    const Texts before = holes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, c.file);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.line, c.line);
        EXPECT_EQ(result.rows, 0);
        if (c.failure == Failure::Value) {
            EXPECT_EQ(result.message, TableTextImport::ValueMessage(true, c.line, c.fault));
            EXPECT_NE(result.message.find("第" + std::to_string(c.line) + "行"), std::string::npos);
        }
        EXPECT_EQ(holes(), before);
    }
}

// Issue 26: a value longer than its text column's width was stored whole, a NUL character went
// in and cut the value short in every later read; a quote that never closed refused the file.
TEST_F(TableTextImportTest, AValueTooWideOrHoldingANulIsRefusedWithLineAndColumn)
{
    m_request.captions = {"钻孔序号", "钻孔编号", "水位深度", "场地描述"};
    struct Case
    {
        const char* name;
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {"51 characters for 50", "h\n2,ZK2\n3," + std::string(51, 'x') + "\n",
         "导入文件第3行第2列（钻孔编号，ZuanKongBianHao）的数据有51个字符，超过该字段可以保存的50个字符。"},
        {"256 Chinese characters for 255", "h\n2,ZK2,1," + gbk(repeated("深", 256)) + "\n",
         "导入文件第2行第4列（场地描述，ChangDiMiaoShu）的数据有256个字符，超过该字段可以保存的255个字符。"},
        {"a NUL", std::string("h\n2,ZK\0 2\n", 11), "导入文件第2行第2列（钻孔编号，ZuanKongBianHao）的数据含有空字符（NUL）。"},
    };
    const Texts before = holes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, c.file);
        EXPECT_EQ(result.failure, TableTextImport::Failure::Value);
        EXPECT_EQ(result.message.rfind(c.message, 0), 0u) << result.message;
        EXPECT_NE(result.message.find("没有导入任何数据"), std::string::npos) << result.message;
        EXPECT_EQ(holes(), before);
    }
    // Exactly as wide as the column, in Chinese characters, goes in; so does a field that opens a
    // quote it never closes, as it stands.
    const std::string wide = repeated("钻", 50);
    const TableTextImport::Result stored = TableTextImport::Run(m_db, m_request, gbk("h\n2," + wide + "\n3,\"ZK3\n"));
    ASSERT_TRUE(stored.ok()) << stored.message;
    EXPECT_EQ(holes(), (Texts{"1|0|1|ZK1|||1", "1|0|2|" + wide + "|||1", "1|0|3|\"ZK3|||1"}));
}

// Issue 40: a value out of range or not a number in 钻孔序号 was told with the caption-line hint
// and the line only, though the caption line was there. The hint stays; the column (caption and
// field) and the reason (with the column's range) follow it, then the line.
TEST_F(TableTextImportTest, AValueItsColumnCannotTakeIsNamedWithItsColumnAndWhy)
{
    m_request.captions = {"钻孔序号", "钻孔编号", "水位深度", "场地描述"};
    const std::string hint = "导入文件中的数据不正确。\n可能文件中不包含表头信息。\n\n请检查重新导入。\n\n";
    struct Case
    {
        const char* value;
        std::string fault;
    };
    const Case cases[] = {
        {"40000", "第1列（钻孔序号，ZuanKongXuHao）的数据“40000”超出该字段的范围（-32768～32767）。"},
        {"-32769", "第1列（钻孔序号，ZuanKongXuHao）的数据“-32769”超出该字段的范围（-32768～32767）。"},
        {"abc", "第1列（钻孔序号，ZuanKongXuHao）的数据“abc”不是数值。"},
        {"1e999", "第1列（钻孔序号，ZuanKongXuHao）的数据“1e999”不是数值。"},
        // A long value is quoted by its first 40 characters.
        {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十多余",
         "第1列（钻孔序号，ZuanKongXuHao）的数据“一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七"
         "八九十…”不是数值。"},
    };
    const Texts before = holes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TableTextImport::Result result =
            TableTextImport::Run(m_db, m_request, gbk("钻孔序号,钻孔编号\n2,ZK2\n" + std::string(c.value) + ",ZK\n"));
        EXPECT_EQ(result.failure, TableTextImport::Failure::Value);
        EXPECT_EQ(result.line, 3);
        EXPECT_EQ(result.message, hint + c.fault + "\n出错的是文件第3行，没有导入任何数据。");
        EXPECT_EQ(holes(), before);
    }
    // The edges of the range go in.
    const TableTextImport::Result stored =
        TableTextImport::Run(m_db, m_request, gbk("钻孔序号,钻孔编号\n32767,ZK2\n-32768,ZK3\n"));
    ASSERT_TRUE(stored.ok()) << stored.message;
    EXPECT_EQ(stored.rows, 2);
}

// A line far longer than any row is refused as the reader passes the limit, naming its line.
TEST_F(TableTextImportTest, ALineTooLongForATableIsRefused)
{
    const std::string file = "h\n2,ZK2\n3," + std::string(DelimitedTextReader::kMaxRecordBytes, 'x') + "\n";
    const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, file);
    EXPECT_EQ(result.failure, TableTextImport::Failure::File);
    EXPECT_EQ(result.message, "导入文件第3行超过1MB，不是数据表的数据，不能导入。\n\n没有导入任何数据。");
    EXPECT_EQ(holes().size(), 1u);
}

TEST_F(TableTextImportTest, ARefusedRowCarriesItsValuesForTheMessage)
{
    const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, "h\n1,dup\n");
    ASSERT_EQ(result.failure, TableTextImport::Failure::Database);
    EXPECT_NE(result.message.find("UNIQUE"), std::string::npos) << result.message;
    EXPECT_EQ(result.fields, (Texts{"GongChengXuHao", "BiaoZhunXuHao", "ZuanKongXuHao", "ZuanKongBianHao"}));
    EXPECT_EQ(result.values, (std::vector<DbValue>{DbValue(1), DbValue(0), DbValue("1"), DbValue("dup")}));
}

TEST_F(TableTextImportTest, ACaptionLineTakenAsDataPointsAtTheCaptionChoice)
{
    m_request.captionLine = false;
    const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, gbk("钻孔序号,钻孔编号\n2,ZK2\n"));
    ASSERT_EQ(result.failure, TableTextImport::Failure::Value);
    EXPECT_NE(result.message.find("可能文件中包含表头信息"), std::string::npos) << result.message;
    EXPECT_EQ(holes().size(), 1u);
}

// Random bytes, invalid GBK, lone quotes and huge lines: every import either stores every record
// or nothing. Bounded by a count of rounds, not by time.
TEST_F(TableTextImportTest, ArbitraryFilesAreImportedWhollyOrNotAtAll)
{
    std::mt19937 random(7919u);
    const std::string pieces[] = {",", ";", "|", "\t", "\"", "\r\n", "\n", " ", "5", "12", "3.5", "ZK", "abc",
                                  "\x81", "\xB5\xC4", "\xFF", "\"\"", "-1", "99999"};
    int next = 10;
    for (int round = 0; round < 400; ++round) {
        std::string file = "h\n";
        const int length = round % 40 == 0 ? 20000 : int(random() % 60);
        for (int i = 0; i < length; ++i)
            file += pieces[random() % std::size(pieces)];
        // Some rounds are well-formed rows with fresh numbers, so that successes happen too.
        if (round % 4 == 0)
            file = "h\n" + std::to_string(next++) + ",R" + std::to_string(round) + "\n";
        const size_t before = holes().size();
        const TableTextImport::Result result = TableTextImport::Run(m_db, m_request, file);
        const size_t after = holes().size();
        if (result.ok())
            ASSERT_EQ(after, before + size_t(result.rows)) << round;
        else
            ASSERT_EQ(after, before) << round;
    }
}
