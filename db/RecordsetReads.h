#pragma once
// Field reads of a recordset's current row with the value to use when the field is null or cannot
// be read as asked (a missing field, text that is no number, a whole number beyond 32 bits): the
// project records, the library look-ups and the report export read their rows this way. The conversion is the
// recordset's own (GetFieldValue: a real read as a whole number is rounded); a failed read leaves
// its reason on the recordset, as GetFieldValue does.
//
// The statistics read their numbers otherwise (StatFieldReader): a value that cannot be read stops
// the computation there, and a real is truncated, so those reads are not these.

#include "db/CADORecordset.h"

#include <cstdint>
#include <string>

namespace RecordsetReads
{
inline std::string TextOr(CADORecordset& rs, const char* field, const std::string& fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    std::string value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}

inline int32_t IntOr(CADORecordset& rs, const char* field, int32_t fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    int32_t value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}

inline double DoubleOr(CADORecordset& rs, const char* field, double fallback)
{
    if (rs.IsFieldNull(field))
        return fallback;
    double value = fallback;
    return rs.GetFieldValue(field, value) ? value : fallback;
}
} // namespace RecordsetReads
