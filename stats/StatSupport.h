#pragma once
// Small helpers shared by the engine's source files: text comparison as the database compares
// its NOCASE columns, the look-up of a result's column positions once per query and the reading
// of depth bands (numbers are read through StatFieldReader). Internal to stats/.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbValue.h"
#include "db/DepthBands.h"
#include "platform/AsciiText.h"
#include "stats/StatFieldReader.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Which columns of a statistics table keep which StatRow fields (null: not kept). ShunXuHao,
// ShuLiang, DanJia, XiShu and JinE are kept by every table.
struct StatTableLayout
{
    // StatRow::itemNo (ZuanKongXuHao, ShiNeiXiangMuXuHao, ...).
    const char* itemColumn = nullptr;
    // StatRow::gradeNo (TuShiLeiXingXuHao, QuYangQiXuHao).
    const char* gradeColumn = nullptr;
    // StatRow::depthNo (ShenDuHuaFenXuHao, ShenDuXuHao).
    const char* depthColumn = nullptr;
    // StatRow::soilRock (TuShiLeiXing).
    const char* soilRockColumn = nullptr;
    // A number written unchanged to every row (LeiXingXuHao of the in-situ tables).
    const char* typeColumn = nullptr;
    int typeValue = 0;
};

namespace statdetail
{
// Blanks trimmed from both ends.
inline std::string Trim(const std::string& text)
{
    return std::string(AsciiText::trim(text));
}
// Equal without regard to ASCII letter case.
inline bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return AsciiText::equalsNoCase(a, b);
}

// Text of the value, "" for null.
std::string AsText(const DbValue& value);

struct FieldSlot
{
    const char* name;
    int* index;
};
// Finds each named column of the open result; false with a message naming the first one missing.
bool ResolveFields(const CADORecordset& recordset, std::initializer_list<FieldSlot> fields, std::string& error);
// Positions of the u_ShenDuHF columns of a price query joined with its depth bands.
struct BandFields
{
    int start = -1;
    int startSign = -1;
    int end = -1;
    int endSign = -1;
};
// Finds the four band columns as "u_ShenDuHF.<column>"; false with a message as ResolveFields.
bool ResolveBandFields(const CADORecordset& recordset, BandFields& fields, std::string& error);
// The band of the reader's current row, numbered number: empty bounds read -1, empty signs have
// no kind.
DepthDivision ReadBand(StatFieldReader& reader, const BandFields& fields, int number);

// The recordset's last error text.
std::string RecordsetError(const CADORecordset& recordset);
// Keeps the connection's current SQLite error (of a statement of sql) as its last error and
// returns that text.
std::string DatabaseError(CADODataBase& database, const std::string& sql);
} // namespace statdetail
