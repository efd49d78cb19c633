#pragma once
// StatFieldReader: how the engine reads the numbers of its input rows. Every value is checked as
// it is read: a number must be finite, a whole number must fit 32 bits, text must be a number
// (blank text counts as no value, as null) and a depth must lie between 0 and 9999 m. A value that cannot be
// read stops the computation: the reader keeps the first such value, named by its table, its row
// and its column, and meanwhile hands out the caller's fallback, so the routine carries on safely
// to the point where it fails with that message.
//   g_TuCeng.JiBieXuHao = 1e300 -> "表g_TuCeng中TuCengLeiXingXuHao为1的记录：JiBieXuHao的值1e+300
//   超出整数范围。请改正后重新统计。"
// A price, ratio or coefficient of the library cannot be negative (NonNegative, Price): the
// schema refuses such a value at entry, and a database made before is refused here. Nor can a
// quantity the engine reads (a per-hole row edited by hand, a laboratory test's number of items).
//
// The engine's, and the report export's for the figures it prints (with advice of its own).

#include "db/CADORecordset.h"

#include <cstdint>
#include <string>

class StatFieldReader
{
public:
    // Reads the current row of recordset. keyField: the column whose value names the row in a
    // message (spareKeyField the one that does when the first is empty); -1 names it by its
    // position in the result.
    // advice ends the message ("请改正后重新统计。").
    explicit StatFieldReader(const CADORecordset& recordset, int keyField = -1, int spareKeyField = -1,
                             const char* advice = "请改正后重新统计。");

    // A whole number: null gives fallback, a real is truncated toward zero. A value outside the
    // 32-bit range (1e300, 2147483648), not finite, or text that is no number fails (fallback).
    int32_t Int(int field, int32_t fallback);
    // A number: null gives fallback. A value that is not finite (inf) or text that is no number
    // fails (fallback).
    double Double(int field, double fallback);
    // A price, ratio or coefficient (what the message calls it, "价格、比例和系数"): read as
    // Double; a negative value fails (fallback). 0 is read as it is (a coefficient of 0 may be
    // meant).
    double NonNegative(int field, double fallback, const char* what = "价格、比例和系数");
    // A depth (m): null gives fallback. A depth below 0, not finite or beyond the open end of the
    // depth bands (9999 m) fails (fallback): no band prices it, and the cutting into depth steps
    // would run on without end.
    double Depth(int field, double fallback);
    // A depth interval: start and end each read as Depth, an empty one as fallback. An interval
    // whose start lies deeper than its end (8 -> 3 m, or 8 m -> empty) fails, naming both values:
    // its quantity would be negative and would be taken off the other pieces of its hole. A
    // zero-length interval is read as it is.
    void Interval(int startField, int endField, double fallback, double& start, double& end);
    // A library price: 0 when the column is empty, and empty says so (a gap of the library); read
    // as NonNegative.
    double Price(int field, bool& empty);
    // Text of the value, "" for null.
    std::string Text(int field) const;
    bool IsNull(int field) const;
    // A value as a message shows it: text in quotes, a blob by its size, a number as it is.
    static std::string Shown(const DbValue& value);

    // Fails on the value of field for a reason of the caller (a depth out of range, say).
    void Refuse(int field, const std::string& why);

    bool Ok() const { return m_error.empty(); }
    // The first value that could not be read, as the user is told of it; "" while none.
    const std::string& Error() const { return m_error; }

private:
    // The column's name as stored ("" for a field outside the result).
    std::string ColumnName(int field) const;

    const CADORecordset& m_recordset;
    int m_keyField;
    int m_spareKeyField;
    const char* m_advice;
    std::string m_error;
};
