#include "db/CADORecordset.h"

#include "db/CADODataBase.h"
#include "db/RecordsetData.h"
#include "db/ScopedTransaction.h"
#include "support/FixtureDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <variant>

namespace
{
class CADORecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FixtureDatabase::create(path(), {FixtureDatabase::fixture("db_typezoo.sql")}));
        ASSERT_TRUE(m_db.Open(FixtureDatabase::connectionString(path())));
    }
    std::filesystem::path path() const { return m_dir / "zoo.db"; }
    std::vector<std::string> rows(const std::string& sql) const { return FixtureDatabase::rows(path(), sql); }

    TempDir m_dir;
    CADODataBase m_db;
};

// What each typed read gives for each declared type: the value and the success flag.
TEST_F(CADORecordsetTest, TypedReadsFollowTheDeclaredType)
{
    struct Expect
    {
        int row;
        const char* field;
        std::variant<double, int32_t, int16_t, std::string> value;
        bool ok;
    } cases[] = {
        // 16-bit reads take 16-bit, byte and boolean fields only; boolean true reads -1.
        {1, "S", int16_t(12), true},
        {1, "L", int16_t(0), false},
        {1, "B", int16_t(-1), true},
        {1, "Y", int16_t(200), true},
        {1, "D", int16_t(0), false},
        {3, "S", int16_t(32767), true},
        // 32-bit reads.
        {1, "L", int32_t(70000), true},
        {1, "S", int32_t(12), true},
        {3, "L", int32_t(-2147483648), true},
        {1, "M", int32_t(13), true},
        // Doubles: single widened, decimals and currency as stored, dates as OLE day numbers.
        {1, "D", 0.1, true},
        {1, "F", double(0.1f), true},
        {1, "N", 3.25, true},
        {1, "M", 12.5, true},
        {1, "L", 70000.0, true},
        {3, "DT", 0.0, true},
        {1, "DT", 46085.0 + (5 * 3600 + 6 * 60 + 7) / 86400.0, true},
        // Text: 20 significant digits for doubles, 10 for singles, the default date format.
        {1, "D", std::string("0.10000000000000000555"), true},
        {1, "F", std::string("0.1000000015"), true},
        {1, "L", std::string("70000"), true},
        {1, "B", std::string("-1"), true},
        {3, "D", std::string("1.0000000000000000525e+300"), true},
        {1, "T", std::string("中文"), true},
        {3, "T", std::string("it's, odd"), true},
        {1, "DT", std::string("2026-03-04 05:06:07"), true},
        // Text that is not a number fails a numeric read.
        {1, "T", 0.0, false},
        // Null reads as 0 or the empty text, with success.
        {2, "S", int16_t(0), true},
        {2, "L", int32_t(0), true},
        {2, "D", 0.0, true},
        {2, "T", std::string(), true},
        {2, "DT", std::string(), true},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(e.row) + " field " + e.field);
        CADORecordset rs(&m_db);
        ASSERT_TRUE(rs.Open("Select * from t_Zoo Where ID = ?", 1, {DbValue(e.row)}));
        std::visit(
            [&](const auto& expected) {
                using T = std::decay_t<decltype(expected)>;
                // The out value is written only on success.
                T got{};
                if constexpr (std::is_same_v<T, std::string>)
                    got = "untouched";
                else
                    got = T(99);
                EXPECT_EQ(rs.GetFieldValue(e.field, got), e.ok);
                if (e.ok)
                    EXPECT_EQ(got, expected);
                else if constexpr (std::is_same_v<T, int16_t>)
                    EXPECT_EQ(got, 0); // a 16-bit read of a wider field gives 0 and false
                else if constexpr (std::is_same_v<T, std::string>)
                    EXPECT_EQ(got, "untouched");
                else
                    EXPECT_EQ(got, T(99));
            },
            e.value);
    }
}

TEST_F(CADORecordsetTest, DateReadsTakeTheCallersFormat)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select DT from t_Zoo Where ID = 1"));
    std::string text;
    EXPECT_TRUE(rs.GetFieldValue(0, text, "%Y年%m月%d日"));
    EXPECT_EQ(text, "2026年03月04日");
}

TEST_F(CADORecordsetTest, FieldNamesIgnoreCaseAndMayCarryTableOrAlias)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole h inner join t_Layer l on h.ZKBH = l.ZKBH and "
                        "h.GongChengXuHao = l.GongChengXuHao Where h.ZKBH = 'ZK2'"));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    double depth = 0;
    EXPECT_TRUE(rs.GetFieldValue("shendu", depth));
    EXPECT_EQ(depth, 20.25);
    EXPECT_TRUE(rs.GetFieldValue("l.DiCeng", depth));
    EXPECT_EQ(depth, 20.25);
    std::string code;
    EXPECT_TRUE(rs.GetFieldValue("t_Layer.ZKBH", code));
    EXPECT_EQ(code, "ZK2");
    EXPECT_EQ(rs.FindField("t_Layer.ZKBH"), rs.FindField("l.zkbh"));
    EXPECT_NE(rs.FindField("h.ZKBH"), rs.FindField("l.ZKBH"));
    EXPECT_FALSE(rs.GetFieldValue("NoSuchField", depth));
    EXPECT_EQ(rs.GetLastErrorString().rfind("Query = Select * from t_Hole h", 0), 0u);
    EXPECT_NE(rs.GetLastErrorString().find("CADORecordset Error\n\tCode = 800a0cc1"), std::string::npos);
    // A join is read-only.
    EXPECT_FALSE(rs.AddNew());
}

// A loop's reads by name are answered from the order of the reads before them; a name read out
// of that order, in another case, or naming a column whose name the join repeats, must still
// find its own column.
TEST_F(CADORecordsetTest, ReadsByNameFindTheirColumnInAnyOrder)
{
    CADORecordset rs(&m_db);
    // Columns: 0 GongChengXuHao, 1 ZKBH, 2 ShenDu, 3 ShiFouCanYu, 4 BiaoZhunXuHao (t_Hole), then
    // 5 GongChengXuHao, 6 ZKBH, 7 CengHao, 8 DiCeng (t_Layer).
    ASSERT_TRUE(rs.Open("Select * from t_Hole h inner join t_Layer l on h.ZKBH = l.ZKBH and "
                        "h.GongChengXuHao = l.GongChengXuHao Order by l.DiCeng"));
    ASSERT_EQ(rs.GetFieldCount(), 9);
    // After CengHao and after h.ZKBH come first the table's column, then the bare name, which
    // is the first column of that name.
    const struct
    {
        const char* name;
        int column;
    } reads[] = {
        {"CengHao", 7},          {"l.ZKBH", 6}, {"CengHao", 7},        {"ZKBH", 1},   {"l.zkbh", 6},
        {"zkbh", 1},             {"h.ZKBH", 1}, {"l.GongChengXuHao", 5}, {"h.ZKBH", 1}, {"GongChengXuHao", 0},
        {"t_Layer.ZKBH", 6},     {"SHENDU", 2}, {"DiCeng", 8},
    };
    const std::size_t n = std::size(reads);
    // Each row starts the same reads at another place, so the order learnt on one row is
    // broken on the next.
    for (std::size_t row = 0; !rs.IsEof(); ++row, rs.MoveNext()) {
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const auto& read = reads[(k + row * 5) % n];
            SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + read.name);
            EXPECT_EQ(rs.FindField(read.name), read.column);
            std::string byName, byIndex;
            EXPECT_TRUE(rs.GetFieldValue(read.name, byName));
            EXPECT_TRUE(rs.GetFieldValue(read.column, byIndex));
            EXPECT_EQ(byName, byIndex);
        }
    }
    // Layers by depth: ZK1's two, then ZK2's one.
    EXPECT_EQ(rs.GetRecordCount(), 3);
}

TEST_F(CADORecordsetTest, OpenTrimsLeadingBlanksAndAnEmptyTextReopens)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("   \n Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    EXPECT_EQ(rs.GetQuery().rfind("Select", 0), 0u);
    EXPECT_EQ(rs.GetRecordCount(), 3);
    ASSERT_TRUE(m_db.Execute("DELETE FROM t_Hole WHERE ZKBH = 'ZK3'"));
    ASSERT_TRUE(rs.Open(""));
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(CADORecordsetTest, ActionStatementsAreCarriedOutAndLeaveTheRecordsetClosed)
{
    CADORecordset rs(&m_db);
    EXPECT_TRUE(rs.Open("Delete from t_Hole Where GongChengXuHao = ?", 1, {DbValue(1)}));
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.IsEof());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM t_Hole"), std::vector<std::string>{"1"});
    EXPECT_FALSE(rs.Open("Delete from t_Nothing"));
    EXPECT_FALSE(rs.Open("Select 1; Delete from t_Hole"));
    EXPECT_FALSE(rs.Open("Select * from t_Hole", 3));
    EXPECT_EQ(rows("SELECT count(*) FROM t_Hole"), std::vector<std::string>{"1"});
}

TEST_F(CADORecordsetTest, NavigationOverAnEmptyOrClosedResultIsHarmless)
{
    CADORecordset rs(&m_db);
    EXPECT_TRUE(rs.IsEof());
    rs.MoveNext();
    rs.MoveFirst();
    EXPECT_EQ(rs.GetAbsolutePosition(), adPosUnknown);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 99"));
    EXPECT_TRUE(rs.IsEof());
    EXPECT_TRUE(rs.IsBof());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    std::string text = "x";
    EXPECT_FALSE(rs.GetFieldValue("ZKBH", text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(rs.IsFieldNull("ZKBH"));
}

TEST_F(CADORecordsetTest, WritesNeedAPendingEditAndAnEmptyTextStoresNull)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    EXPECT_FALSE(rs.SetFieldValue("ZKBH", "ZK9"));
    // Nothing pending: Update succeeds and writes nothing.
    EXPECT_TRUE(rs.Update());

    rs.Edit();
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::EditStatus::Editing);
    EXPECT_TRUE(rs.SetFieldValue("ShenDu", std::string()));
    EXPECT_TRUE(rs.SetFieldValue("ZKBH", "Z'K,1"));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::EditStatus::None);
    EXPECT_TRUE(rs.IsFieldNull("ShenDu"));
    EXPECT_EQ(rows("SELECT ZKBH, ShenDu IS NULL FROM t_Hole WHERE GongChengXuHao=1 ORDER BY rowid"),
              (std::vector<std::string>{"Z'K,1|1", "ZK2|0", "ZK3|0"}));
}

TEST_F(CADORecordsetTest, SixteenBitColumnsRefuseValuesThatDoNotFit)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Layer"));
    rs.Edit();
    EXPECT_FALSE(rs.SetFieldValue("CengHao", int32_t(40000)));
    EXPECT_TRUE(rs.SetFieldValue("CengHao", int32_t(-5)));
    EXPECT_TRUE(rs.SetFieldValue("CengHao", int16_t(7)));
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(rows("SELECT CengHao FROM t_Layer ORDER BY rowid LIMIT 1"), std::vector<std::string>{"7"});
}

TEST_F(CADORecordsetTest, AddedRowsJoinTheResultWithTheirDefaults)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1"));
    ASSERT_EQ(rs.GetRecordCount(), 3);
    ASSERT_TRUE(rs.AddNew());
    EXPECT_TRUE(rs.SetFieldValue("GongChengXuHao", int32_t(1)));
    EXPECT_TRUE(rs.SetFieldValue("ZKBH", "ZK4"));
    EXPECT_TRUE(rs.SetFieldValue("ShenDu", 4.5));
    ASSERT_TRUE(rs.Update()) << rs.GetLastErrorString();
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(rs.GetAbsolutePosition(), 4);
    int16_t flag = 0;
    EXPECT_TRUE(rs.GetFieldValue("ShiFouCanYu", flag));
    EXPECT_EQ(flag, -1); // the column's default, read back as boolean true

    // Text written into a number column is held as the number the database made of it.
    rs.Edit();
    EXPECT_TRUE(rs.SetFieldValue("ShenDu", "4.75"));
    EXPECT_TRUE(rs.SetFieldValue("BiaoZhunXuHao", "3"));
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(rs.GetValue(rs.FindField("ShenDu")), DbValue(4.75));
    EXPECT_EQ(rs.GetValue(rs.FindField("BiaoZhunXuHao")), DbValue(3));

    rs.SetAbsolutePosition(2);
    std::string code;
    rs.GetFieldValue("ZKBH", code);
    EXPECT_EQ(code, "ZK2");
    rs.MoveLast();
    rs.GetFieldValue("ZKBH", code);
    EXPECT_EQ(code, "ZK4");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEof());
}

// A cell read in place is the value GetValue reads: stored, pending in an edit, or none.
TEST_F(CADORecordsetTest, ACellReadInPlaceIsTheValueRead)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Order by ZKBH"));
    const int columns = rs.GetFieldCount();
    long cells = 0;
    for (; !rs.IsEof(); rs.MoveNext())
        for (int i = 0; i < columns; ++i, ++cells) {
            RecordsetCell cell;
            EXPECT_TRUE(rs.GetCell(i, cell));
            EXPECT_EQ(cell.toValue(), rs.GetValue(i));
        }
    EXPECT_GT(cells, 0);
    RecordsetCell cell;
    cell.type = DbValue::Type::Integer;
    EXPECT_FALSE(rs.GetCell(0, cell)); // past the last row
    EXPECT_TRUE(cell.isNull());

    rs.MoveFirst();
    rs.Edit();
    ASSERT_TRUE(rs.SetFieldValue("ZKBH", "ZK-edited"));
    ASSERT_TRUE(rs.GetCell(rs.FindField("ZKBH"), cell));
    EXPECT_EQ(cell.bytes, "ZK-edited");
    cell.type = DbValue::Type::Integer;
    EXPECT_FALSE(rs.GetCell(columns, cell));
    EXPECT_TRUE(cell.isNull());
    rs.CancelUpdate();
}

TEST_F(CADORecordsetTest, AFailedInsertDropsTheNewRowAndKeepsTheError)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1"));
    rs.SetAbsolutePosition(2);
    ASSERT_TRUE(rs.AddNew());
    rs.SetFieldValue("GongChengXuHao", int32_t(1));
    rs.SetFieldValue("ZKBH", "zk1"); // the key ignores case: a duplicate
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(rs.GetEditStatus(), CADORecordset::EditStatus::None);
    EXPECT_NE(rs.GetLastErrorString().find("UNIQUE constraint failed"), std::string::npos) << rs.GetLastErrorString();
    EXPECT_EQ(rs.GetLastError(), 1555u); // SQLITE_CONSTRAINT_PRIMARYKEY
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);

    // CancelUpdate drops a pending new row the same way.
    ASSERT_TRUE(rs.AddNew());
    rs.CancelUpdate();
    EXPECT_EQ(rs.GetRecordCount(), 3);
    EXPECT_EQ(rs.GetAbsolutePosition(), 2);
}

TEST_F(CADORecordsetTest, DeleteRemovesTheRowAndMoveNextReachesTheOneAfterIt)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    rs.MoveNext();
    ASSERT_TRUE(rs.Delete());
    std::string code;
    EXPECT_FALSE(rs.GetFieldValue("ZKBH", code)); // no current row until the cursor moves
    rs.MoveNext();
    EXPECT_TRUE(rs.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK3");
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(rows("SELECT ZKBH FROM t_Hole WHERE GongChengXuHao = 1 ORDER BY ZKBH"),
              (std::vector<std::string>{"ZK1", "ZK3"}));
}

// The template copy walks a fixed number of rows, appending copies to the same result and
// returning to the template row's position after each insert: every row is copied once.
TEST_F(CADORecordsetTest, CopyingRowsIntoTheOpenResultCopiesEachRowOnce)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1"));
    long count = rs.GetRecordCount();
    rs.MoveFirst();
    for (long i = 0; i < count; ++i) {
        int32_t position = rs.GetAbsolutePosition();
        std::string code;
        double depth = 0;
        rs.GetFieldValue("ZKBH", code);
        rs.GetFieldValue("ShenDu", depth);
        ASSERT_TRUE(rs.AddNew());
        rs.SetFieldValue("GongChengXuHao", int32_t(5));
        rs.SetFieldValue("ZKBH", code);
        rs.SetFieldValue("ShenDu", depth);
        ASSERT_TRUE(rs.Update()) << rs.GetLastErrorString();
        rs.SetAbsolutePosition(position);
        rs.MoveNext();
    }
    EXPECT_EQ(rs.GetRecordCount(), 6);
    EXPECT_EQ(rows("SELECT ZKBH || ':' || ShenDu FROM t_Hole WHERE GongChengXuHao = 5 ORDER BY ZKBH"),
              (std::vector<std::string>{"ZK1:10.5", "ZK2:20.25", "ZK3:30.0"}));
}

TEST_F(CADORecordsetTest, ComputedColumnsAreTypedByTheirValue)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select Max(CengHao) As MAX1, count(*) AS N, Max(DiCeng) AS D from t_Layer Where GongchengXuhao=?",
                        1, {DbValue(1)}));
    int32_t max = 0;
    int16_t max16 = 0;
    double d = 0;
    EXPECT_TRUE(rs.GetFieldValue("MAX1", max));
    EXPECT_TRUE(rs.GetFieldValue("max1", max16));
    EXPECT_EQ(max, 2);
    EXPECT_EQ(max16, 2);
    EXPECT_TRUE(rs.GetFieldValue("D", d));
    EXPECT_EQ(d, 20.25);
    FieldInfoRecord info;
    EXPECT_TRUE(rs.GetFieldInfo("N", info));
    EXPECT_EQ(info.m_nType, adInteger);
    EXPECT_TRUE(rs.GetFieldInfo(2, info));
    EXPECT_EQ(info.m_nType, adDouble);
}

TEST_F(CADORecordsetTest, FieldInfoReportsTypesAndSizes)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Zoo Order by ID"));
    struct Case
    {
        const char* field;
        int16_t type;
        int32_t definedSize;
    } cases[] = {{"S", adSmallInt, 2},  {"L", adInteger, 4},      {"B", adBoolean, 2},     {"Y", adUnsignedTinyInt, 1},
                 {"F", adSingle, 4},    {"D", adDouble, 8},       {"M", adCurrency, 8},    {"N", adNumeric, 19},
                 {"T", adVarWChar, 50}, {"LT", adLongVarWChar, 536870910}, {"DT", adDate, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        FieldInfoRecord info;
        ASSERT_TRUE(rs.GetFieldInfo(c.field, info));
        EXPECT_EQ(info.m_strName, c.field);
        EXPECT_EQ(info.m_nType, c.type);
        EXPECT_EQ(info.m_lDefinedSize, c.definedSize);
    }
    FieldInfoRecord info;
    rs.GetFieldInfo("T", info);
    EXPECT_EQ(info.m_lSize, 6); // "中文" in UTF-8 bytes
    EXPECT_EQ(info.m_varOriginalValue, DbValue("中文"));
}

TEST_F(CADORecordsetTest, ClonesHaveTheirOwnCursorAndCopiesShareOne)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    CADORecordset clone;
    ASSERT_TRUE(rs.Clone(clone));
    rs.MoveNext();
    std::string a, b;
    rs.GetFieldValue("ZKBH", a);
    clone.GetFieldValue("ZKBH", b);
    EXPECT_EQ(a, "ZK2");
    EXPECT_EQ(b, "ZK1");

    CADORecordset copy = rs;
    copy.MoveNext();
    rs.GetFieldValue("ZKBH", a);
    EXPECT_EQ(a, "ZK3");
    copy.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(clone.IsOpen());
}

// Every row of an open result as "ZKBH:ShenDu", walked from the first; the cursor ends at the end.
std::vector<std::string> walk(CADORecordset& rs)
{
    std::vector<std::string> out;
    for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
        std::string code, depth;
        rs.GetFieldValue("ZKBH", code);
        rs.GetFieldValue("ShenDu", depth);
        out.push_back(code + ":" + depth);
    }
    return out;
}

// Moving off a row with a pending edit writes the edit to that row (as ADO does), never to the
// row the cursor moved to, and reads of the new row show that row's own values.
TEST_F(CADORecordsetTest, MovingOffAPendingEditWritesItToItsOwnRow)
{
    struct Move
    {
        const char* name;
        void (*move)(CADORecordset&);
        const char* landsOn; // ZKBH of the row the move lands on
    } moves[] = {
        {"MoveNext", [](CADORecordset& rs) { rs.MoveNext(); }, "ZK3"},
        {"MovePrevious", [](CADORecordset& rs) { rs.MovePrevious(); }, "ZK1"},
        {"MoveFirst", [](CADORecordset& rs) { rs.MoveFirst(); }, "ZK1"},
        {"MoveLast", [](CADORecordset& rs) { rs.MoveLast(); }, "ZK3"},
        {"SetAbsolutePosition", [](CADORecordset& rs) { rs.SetAbsolutePosition(3); }, "ZK3"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        ASSERT_TRUE(FixtureDatabase::exec(path(), "UPDATE t_Hole SET ShenDu = CASE ZKBH WHEN 'ZK1' THEN 10.5 "
                                                  "WHEN 'ZK2' THEN 20.25 ELSE 30 END WHERE GongChengXuHao = 1"));
        CADORecordset rs(&m_db);
        ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
        rs.SetAbsolutePosition(2);
        rs.Edit();
        ASSERT_TRUE(rs.SetFieldValue("ShenDu", 99.0));
        m.move(rs);
        EXPECT_EQ(rs.GetEditStatus(), CADORecordset::EditStatus::None);
        std::string code;
        double depth = 0;
        EXPECT_TRUE(rs.GetFieldValue("ZKBH", code));
        EXPECT_TRUE(rs.GetFieldValue("ShenDu", depth));
        EXPECT_EQ(code, m.landsOn);
        EXPECT_NE(depth, 99.0);
        EXPECT_TRUE(rs.Update());
        EXPECT_EQ(walk(rs), (std::vector<std::string>{"ZK1:10.5", "ZK2:99", "ZK3:30"}));
        EXPECT_EQ(rows("SELECT ZKBH || ':' || ShenDu FROM t_Hole WHERE GongChengXuHao = 1 ORDER BY ZKBH"),
                  (std::vector<std::string>{"ZK1:10.5", "ZK2:99.0", "ZK3:30.0"}));
    }

    // A new row is written when the cursor leaves it, and stays a row of its own.
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    ASSERT_TRUE(rs.AddNew());
    rs.SetFieldValue("GongChengXuHao", int32_t(1));
    rs.SetFieldValue("ZKBH", "ZK4");
    rs.SetFieldValue("ShenDu", 4.5);
    rs.MoveFirst();
    std::string code;
    EXPECT_TRUE(rs.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK1");
    EXPECT_TRUE(rs.Update());
    EXPECT_EQ(walk(rs), (std::vector<std::string>{"ZK1:10.5", "ZK2:99", "ZK3:30", "ZK4:4.5"}));
    EXPECT_EQ(rows("SELECT count(*) FROM t_Hole WHERE GongChengXuHao = 1 AND ZKBH = 'ZK4'"),
              std::vector<std::string>{"1"});
}

// A walk that deletes rows loses none, whatever is added and dropped again on the way.
TEST_F(CADORecordsetTest, DeletingWhileWalkingReachesEveryRowAfterADroppedNewRow)
{
    enum class Drop { Cancel, FailedUpdate };
    for (Drop drop : {Drop::Cancel, Drop::FailedUpdate}) {
        SCOPED_TRACE(drop == Drop::Cancel ? "CancelUpdate" : "failed Update");
        ASSERT_TRUE(FixtureDatabase::exec(path(), "DELETE FROM t_Hole; INSERT INTO t_Hole (GongChengXuHao, ZKBH, ShenDu) "
                                                  "VALUES (1, 'ZK1', 1), (1, 'ZK2', 2), (1, 'ZK3', 3)"));
        CADORecordset rs(&m_db);
        ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
        std::vector<std::string> seen;
        for (rs.MoveFirst(); !rs.IsEof(); rs.MoveNext()) {
            std::string code;
            ASSERT_TRUE(rs.GetFieldValue("ZKBH", code));
            seen.push_back(code);
            if (code != "ZK1")
                continue;
            ASSERT_TRUE(rs.Delete());
            ASSERT_TRUE(rs.AddNew());
            if (drop == Drop::Cancel) {
                rs.CancelUpdate();
            } else {
                rs.SetFieldValue("GongChengXuHao", int32_t(1));
                rs.SetFieldValue("ZKBH", "zk3"); // a duplicate key
                EXPECT_FALSE(rs.Update());
            }
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"ZK1", "ZK2", "ZK3"}));
        EXPECT_EQ(rs.GetRecordCount(), 2);
    }
}

// A clone and its original walk the same rows: a row deleted through one leaves the other on
// the row it was on, and a clone whose row went on reaches the row after it.
TEST_F(CADORecordsetTest, ARowDeletedThroughOneCursorMovesNoOtherCursorOffItsRow)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    CADORecordset onLast, onFirst;
    ASSERT_TRUE(rs.Clone(onLast));
    ASSERT_TRUE(rs.Clone(onFirst));
    onLast.MoveLast();
    rs.SetAbsolutePosition(2);
    ASSERT_TRUE(onFirst.Delete()); // ZK1, through a clone

    std::string code;
    EXPECT_TRUE(rs.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK2");
    EXPECT_EQ(rs.GetAbsolutePosition(), 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK3");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEof());

    EXPECT_TRUE(onLast.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK3");

    // The original deletes the row a clone stands on: the clone has no current row until it moves.
    CADORecordset onSecond;
    ASSERT_TRUE(rs.Clone(onSecond));
    rs.MoveFirst();
    ASSERT_TRUE(rs.Delete()); // ZK2
    EXPECT_FALSE(onSecond.GetFieldValue("ZKBH", code));
    onSecond.MoveNext();
    EXPECT_TRUE(onSecond.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK3");
    EXPECT_TRUE(onLast.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK3");
    onLast.MoveNext();
    EXPECT_TRUE(onLast.IsEof());

    // Two cursors add a row each; the first one's is dropped, the second one's is written.
    ASSERT_TRUE(rs.AddNew());
    ASSERT_TRUE(onLast.AddNew());
    onLast.SetFieldValue("GongChengXuHao", int32_t(1));
    onLast.SetFieldValue("ZKBH", "ZK5");
    rs.CancelUpdate();
    ASSERT_TRUE(onLast.Update()) << onLast.GetLastErrorString();
    EXPECT_TRUE(onLast.GetFieldValue("ZKBH", code));
    EXPECT_EQ(code, "ZK5");
    EXPECT_EQ(walk(rs), (std::vector<std::string>{"ZK3:30", "ZK5:"}));
}

// Updating a row keeps the values of the result's computed columns; only a new row, which the
// query never computed, has them null.
// Regression: an edit found its row by rowid alone. Once the table was rewritten elsewhere (its
// rowids reused) it went into another row; now the row must still hold the values the edit
// changes, as this result read them, or nothing is written.
TEST_F(CADORecordsetTest, AnEditIsWrittenOnlyToTheRowItWasReadFrom)
{
    struct Case
    {
        const char* elsewhere;
        bool written;
    };
    const Case cases[] = {
        {"UPDATE t_Hole SET ShenDu = ShenDu WHERE 0", true},
        // A field the edit leaves alone may change.
        {"UPDATE t_Hole SET BiaoZhunXuHao = 5 WHERE GongChengXuHao = 1 AND ZKBH = 'ZK1'", true},
        {"UPDATE t_Hole SET ShenDu = 11 WHERE GongChengXuHao = 1 AND ZKBH = 'ZK1'", false},
        {"DELETE FROM t_Hole WHERE GongChengXuHao = 1 AND ZKBH = 'ZK1'", false},
        // Rewritten: rowid 1 is now another hole's row.
        {"DELETE FROM t_Hole; INSERT INTO t_Hole (GongChengXuHao, ZKBH, ShenDu) VALUES (3, 'X1', 7), (3, 'X2', 8)",
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elsewhere);
        const std::filesystem::path file = m_dir / ("case" + std::to_string(++n) + ".db");
        ASSERT_TRUE(FixtureDatabase::create(file, {FixtureDatabase::fixture("db_typezoo.sql")}));
        CADODataBase db;
        ASSERT_TRUE(db.Open(FixtureDatabase::connectionString(file)));
        CADORecordset rs(&db);
        ASSERT_TRUE(rs.Open("Select * from t_Hole Order by _rowid_"));
        ASSERT_TRUE(FixtureDatabase::exec(file, c.elsewhere));
        rs.Edit();
        ASSERT_TRUE(rs.SetFieldValue("ShenDu", 12.0));
        EXPECT_EQ(rs.Update(), c.written);
        const std::vector<std::string> twelve = FixtureDatabase::rows(file, "SELECT ZKBH FROM t_Hole WHERE ShenDu = 12");
        if (c.written) {
            EXPECT_EQ(twelve, std::vector<std::string>{"ZK1"});
            continue;
        }
        EXPECT_EQ(twelve, std::vector<std::string>{});
        EXPECT_EQ(rs.GetLastError(), CADORecordset::kErrRowChangedElsewhere);
        EXPECT_NE(rs.GetLastErrorString().find("记录已被其他程序修改或删除，请刷新后重试。"), std::string::npos);
        // The result still shows what it read.
        double depth = 0;
        EXPECT_TRUE(rs.GetFieldValue("ShenDu", depth));
        EXPECT_EQ(depth, 10.5);
    }
}

TEST_F(CADORecordsetTest, AnUpdateKeepsTheComputedColumnsOfTheRow)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select *, ShenDu * 2 AS Doubled from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    rs.Edit();
    ASSERT_TRUE(rs.SetFieldValue("BiaoZhunXuHao", int16_t(3)));
    ASSERT_TRUE(rs.Update()) << rs.GetLastErrorString();
    EXPECT_FALSE(rs.IsFieldNull("Doubled"));
    double doubled = 0;
    EXPECT_TRUE(rs.GetFieldValue("Doubled", doubled));
    EXPECT_EQ(doubled, 21.0);
}

// Text and doubles written into a number column are converted to the column's type as Jet
// converted them (integers rounded half to even); text that is no number and values outside an
// integer column's range are refused with a conversion error, never stored as they are.
TEST_F(CADORecordsetTest, ValuesForNumberColumnsAreConvertedOrRefused)
{
    struct Case
    {
        const char* field;
        std::variant<std::string, double> value;
        bool ok;
        DbValue stored;
    } cases[] = {
        {"ShenDu", std::string(" 4.75 "), true, DbValue(4.75)},
        {"ShenDu", std::string("abc"), false, DbValue(10.5)},
        {"ShenDu", std::string("4,5"), false, DbValue(10.5)},
        {"BiaoZhunXuHao", std::string("3"), true, DbValue(3)},
        {"BiaoZhunXuHao", std::string("x3"), false, DbValue()},
        {"BiaoZhunXuHao", std::string("2.5"), true, DbValue(2)},
        {"BiaoZhunXuHao", std::string("40000"), false, DbValue()},
        {"GongChengXuHao", std::string("1.0"), true, DbValue(1)},
        {"BiaoZhunXuHao", 3.7, true, DbValue(4)},
        {"BiaoZhunXuHao", 3.5, true, DbValue(4)},
        {"BiaoZhunXuHao", -40000.0, false, DbValue()},
        {"ShenDu", 3.7, true, DbValue(3.7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " +
                     std::visit([](const auto& v) {
                         if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                             return "'" + v + "'";
                         else
                             return std::to_string(v);
                     }, c.value));
        ASSERT_TRUE(FixtureDatabase::exec(path(), "UPDATE t_Hole SET ShenDu = 10.5, BiaoZhunXuHao = NULL WHERE ZKBH = 'ZK1'"));
        CADORecordset rs(&m_db);
        ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
        rs.Edit();
        EXPECT_EQ(std::visit([&](const auto& v) { return rs.SetFieldValue(c.field, v); }, c.value), c.ok);
        if (!c.ok) {
            EXPECT_EQ(rs.GetLastError(), 0x800A0D5Du);
        }
        ASSERT_TRUE(rs.Update());
        EXPECT_EQ(rs.GetValue(rs.FindField(c.field)), c.stored);
        ASSERT_TRUE(rs.Open(""));
        EXPECT_EQ(rs.GetValue(rs.FindField(c.field)), c.stored);
    }
}

// A result that outlives a reconnect of its connection writes through the new connection (and
// so inside its transaction), never through the one that was closed.
TEST_F(CADORecordsetTest, WritesAfterAReconnectGoThroughTheNewConnection)
{
    m_db.SetBusyTimeout(100);
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    for (const char* code : {"ZK7", "ZK8"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(m_db.Open(""));
        ScopedTransaction tx(m_db);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(rs.AddNew());
        rs.SetFieldValue("GongChengXuHao", int32_t(1));
        rs.SetFieldValue("ZKBH", code);
        EXPECT_TRUE(rs.Update()) << rs.GetLastErrorString();
        rs.Edit();
        rs.SetFieldValue("ShenDu", 7.0);
        EXPECT_TRUE(rs.Update()) << rs.GetLastErrorString();
        // no commit: the rows written go with the transaction
    }
    EXPECT_EQ(rows("SELECT count(*) FROM t_Hole WHERE ZKBH IN ('ZK7', 'ZK8')"), std::vector<std::string>{"0"});
}

TEST_F(CADORecordsetTest, TheGridReadsTheSharedRows)
{
    CADORecordset rs(&m_db);
    ASSERT_TRUE(rs.Open("Select * from t_Hole Where GongChengXuHao = 1 Order by ZKBH"));
    std::shared_ptr<RecordsetData> data = rs.GetRecordset();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->updateTable, "t_Hole");
    ASSERT_EQ(data->rowCount(), 3);
    EXPECT_EQ(data->columns[1].name, "ZKBH");
    EXPECT_EQ(data->value(2, 1), DbValue("ZK3"));
    rs.SetAbsolutePosition(3);
    rs.Edit();
    rs.SetFieldValue("ShenDu", 31.5);
    ASSERT_TRUE(rs.Update());
    EXPECT_EQ(data->value(2, 2), DbValue(31.5));
}
} // namespace
