#pragma once
// Small helpers shared by the engine's source files: text comparison as the database compares
// its NOCASE columns, typed reads of raw field values with the routine's value for null, and the
// look-up of a result's column positions once per query. Internal to stats/.

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbValue.h"
#include "platform/AsciiText.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace statdetail
{
// Blanks trimmed from both ends.
inline std::string Trim(const std::string& text)
{
    return std::string(AsciiText::trim(text));
}
// Equal without regard to ASCII letter case.
inline bool EqualsNoCase(const std::string& a, const std::string& b)
{
    return AsciiText::equalsNoCase(a, b);
}

// A whole number (reals truncated), or fallback for null.
int32_t AsInt(const DbValue& value, int32_t fallback);
double AsDouble(const DbValue& value, double fallback);
// Text of the value, "" for null.
std::string AsText(const DbValue& value);

struct FieldSlot
{
    const char* name;
    int* index;
};
// Finds each named column of the open result; false with a message naming the first one missing.
bool ResolveFields(const CADORecordset& recordset, std::initializer_list<FieldSlot> fields, std::string& error);
// The recordset's last error text.
std::string RecordsetError(const CADORecordset& recordset);
// Keeps the connection's current SQLite error (of a statement of sql) as its last error and
// returns that text.
std::string DatabaseError(CADODataBase& database, const std::string& sql);
} // namespace statdetail
