#include "stats/StatFieldReader.h"

#include "db/DepthBands.h"
#include "db/RecordsetData.h"
#include "platform/NumberFormat.h"

#include "platform/AsciiText.h"

#include <cmath>
#include <limits>

StatFieldReader::StatFieldReader(const CADORecordset& recordset, int keyField, int spareKeyField, const char* advice)
    : m_recordset(recordset), m_keyField(keyField), m_spareKeyField(spareKeyField), m_advice(advice)
{
}

namespace
{
// The cell of field in the current row, read in place (null when there is none).
RecordsetCell CellOf(const CADORecordset& recordset, int field)
{
    RecordsetCell cell;
    recordset.GetCell(field, cell);
    return cell;
}

// Text that is blank counts as no value, as null.
bool Blank(std::string_view text)
{
    return AsciiText::trim(text).empty();
}
} // namespace

int32_t StatFieldReader::Int(int field, int32_t fallback)
{
    // Read in place: every item of a computation reads several numbers, and a copy of each
    // value cost more than the check.
    const RecordsetCell value = CellOf(m_recordset, field);
    double number = 0.0;
    switch (value.type) {
    case DbValue::Type::Null:
        return fallback;
    case DbValue::Type::Integer:
        if (value.integer < std::numeric_limits<int32_t>::min() || value.integer > std::numeric_limits<int32_t>::max()) {
            Refuse(field, "超出整数范围");
            return fallback;
        }
        return static_cast<int32_t>(value.integer);
    case DbValue::Type::Real:
        number = value.real;
        break;
    case DbValue::Type::Text:
        if (Blank(value.bytes))
            return fallback;
        if (!NumberFormat::Parse(std::string(value.bytes), number)) {
            Refuse(field, "不是数值");
            return fallback;
        }
        break;
    default:
        Refuse(field, "不是数值");
        return fallback;
    }
    if (!std::isfinite(number)) {
        Refuse(field, "不是有限的数值");
        return fallback;
    }
    // Truncation keeps what lies strictly between these bounds inside 32 bits.
    if (!(number > -2147483649.0 && number < 2147483648.0)) {
        Refuse(field, "超出整数范围");
        return fallback;
    }
    return static_cast<int32_t>(number);
}

double StatFieldReader::Double(int field, double fallback)
{
    const RecordsetCell value = CellOf(m_recordset, field);
    switch (value.type) {
    case DbValue::Type::Null:
        return fallback;
    case DbValue::Type::Integer:
        return static_cast<double>(value.integer);
    case DbValue::Type::Real:
        // Mend: a value that is not finite is refused; it reached the amounts (an amount of inf,
        // a sum stored as NULL).
        if (std::isfinite(value.real))
            return value.real;
        Refuse(field, "不是有限的数值");
        return fallback;
    case DbValue::Type::Text: {
        if (Blank(value.bytes))
            return fallback;
        // Mend: text that is no number is refused; it was read as 0 and silently changed the totals.
        if (double number = 0.0; NumberFormat::Parse(std::string(value.bytes), number))
            return number;
        Refuse(field, "不是数值");
        return fallback;
    }
    default:
        Refuse(field, "不是数值");
        return fallback;
    }
}

double StatFieldReader::NonNegative(int field, double fallback, const char* what)
{
    const double value = Double(field, fallback);
    // Mend: a negative price, ratio or coefficient was taken, and gave negative amounts and fees
    // that read like real ones; no work is priced below nothing.
    if (value < 0.0 && !IsNull(field)) {
        Refuse(field, std::string("为负数，") + what + "不能为负");
        return fallback;
    }
    return value;
}

double StatFieldReader::Depth(int field, double fallback)
{
    if (IsNull(field))
        return fallback;
    const double depth = Double(field, fallback);
    // Mend: a depth is checked before anything is cut from it; an end depth of 1e6 cut a test pit
    // into 100,000 depth steps (half a minute), one of 1e308 never ended and ate all memory.
    if (!(depth >= 0.0 && depth <= DepthBands::kOpenEnd)) {
        Refuse(field, "不在0～9999米之内");
        return fallback;
    }
    return depth;
}

void StatFieldReader::Interval(int startField, int endField, double fallback, double& start, double& end)
{
    start = Depth(startField, fallback);
    end = Depth(endField, fallback);
    if (!Ok() || !(start > end))
        return;
    // Mend: an interval running upward is refused; its negative quantity was merged into the
    // hole's other pieces (0-8 m and 8-3 m at 46 per metre were priced 3 m, 138 instead of 368).
    const std::string endName = ColumnName(endField);
    Refuse(startField, IsNull(endField) ? "，而" + endName + "为空，区间没有结束深度"
                                        : "大于" + endName + "的值" + m_recordset.GetValue(endField).toText() +
                                              "，开始深度不能深于结束深度");
}

double StatFieldReader::Price(int field, bool& empty)
{
    empty = IsNull(field);
    return NonNegative(field, 0.0);
}

std::string StatFieldReader::Text(int field) const
{
    const RecordsetCell value = CellOf(m_recordset, field);
    if (value.type == DbValue::Type::Text)
        return std::string(value.bytes);
    return value.isNull() ? std::string() : value.toValue().toText();
}

std::string StatFieldReader::Shown(const DbValue& value)
{
    switch (value.type()) {
    case DbValue::Type::Text:
        return "“" + value.text() + "”";
    case DbValue::Type::Blob:
        // Its bytes mean nothing to the user and need not be text at all (a 0 byte cut the
        // message short, others showed as garbage).
        return "（" + std::to_string(value.text().size()) + " 字节的二进制数据）";
    default:
        return value.toText();
    }
}

bool StatFieldReader::IsNull(int field) const
{
    return CellOf(m_recordset, field).isNull();
}

std::string StatFieldReader::ColumnName(int field) const
{
    const auto data = m_recordset.GetRecordset();
    if (!data || field < 0 || field >= int(data->columns.size()))
        return {};
    const RecordsetColumn& column = data->columns[static_cast<std::size_t>(field)];
    return column.originName.empty() ? column.name : column.originName;
}

void StatFieldReader::Refuse(int field, const std::string& why)
{
    if (!m_error.empty())
        return;
    const auto data = m_recordset.GetRecordset();
    auto columnOf = [&](int index) -> const RecordsetColumn* {
        return data && index >= 0 && index < int(data->columns.size()) ? &data->columns[static_cast<std::size_t>(index)]
                                                                        : nullptr;
    };
    const RecordsetColumn* column = columnOf(field);
    const std::string table = column ? column->table : std::string();
    const std::string name = ColumnName(field);
    // The row: by its key when the result has one, else by its position. A key of another table
    // of a join (the hole of a layer's row) names the row that led to the value.
    std::string row;
    std::string keyTable = table;
    const int keyField = columnOf(m_spareKeyField) && Text(m_keyField).empty() ? m_spareKeyField : m_keyField;
    if (const RecordsetColumn* key = columnOf(keyField)) {
        const DbValue keyValue = m_recordset.GetValue(keyField);
        const std::string keyText = keyValue.type() == DbValue::Type::Blob ? Shown(keyValue) : Text(keyField);
        row = ColumnName(keyField) + "为" + (keyText.empty() ? "空" : keyText) + "的记录";
        keyTable = key->table;
    } else {
        row = "第" + std::to_string(m_recordset.GetAbsolutePosition()) + "条记录";
    }
    std::string where;
    if (table.empty())
        where = "查询结果" + row;
    else if (keyTable.empty() || keyTable == table)
        where = "表" + table + "中" + row;
    else
        where = "表" + keyTable + "中" + row + "所对应的表" + table + "的记录";
    m_error = where + "：" + name + "的值" + Shown(m_recordset.GetValue(field)) + why + "。" + m_advice;
}
