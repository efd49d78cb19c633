#include "db/TableTextImport.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "platform/DelimitedText.h"
#include "platform/Utf8Text.h"

namespace
{
TableTextImport::Result failure(TableTextImport::Failure kind, int line, std::string message)
{
    TableTextImport::Result result;
    result.failure = kind;
    result.line = line;
    result.message = std::move(message);
    return result;
}

// A database refusal, kept on what failed (the connection or the recordset): its text and SQLite's code.
template <typename Failed>
TableTextImport::Result refusal(int line, const Failed& failed)
{
    TableTextImport::Result result = failure(TableTextImport::Failure::Database, line, failed.GetLastErrorString());
    result.sqliteCode = failed.GetSqliteErrorCode();
    return result;
}

// What is wrong with a value for its column, or "" when it may be stored: text that holds a NUL
// character, or has more characters than a text column of declared width holds.
std::string valueFault(const std::string& value, const FieldInfoRecord& column)
{
    if (value.find('\0') != std::string::npos)
        return "含有空字符（NUL）";
    const std::size_t length = Utf8Text::countChars(value);
    if (column.m_nType == adVarWChar && column.m_lDefinedSize > 0 && length > std::size_t(column.m_lDefinedSize))
        return "有" + std::to_string(length) + "个字符，超过该字段可以保存的" + std::to_string(column.m_lDefinedSize) +
               "个字符";
    return {};
}
} // namespace

std::string TableTextImport::LineNote(int line)
{
    return "出错的是文件第" + std::to_string(line) + "行，没有导入任何数据。";
}

std::string TableTextImport::ValueMessage(bool captionLine, int line)
{
    return std::string(captionLine ? "导入文件中的数据不正确。\n可能文件中不包含表头信息。\n\n请检查重新导入。"
                                   : "导入文件中的数据不正确。\n可能文件中包含表头信息。\n\n请检查重新导入。") +
           "\n\n" + LineNote(line);
}

TableTextImport::Result TableTextImport::Run(CADODataBase& database, const Request& request,
                                             std::string_view fileBytes)
{
    std::vector<DelimitedText::Record> records;
    if (Status status = DelimitedText::Parse(fileBytes, records); !status)
        return failure(Failure::File, 0, status.message() + "\n\n没有导入任何数据。");
    if (request.captionLine && !records.empty())
        records.erase(records.begin());

    // Mend: the whole file goes in one transaction. Rows written before a bad line used to stay,
    // and importing the corrected file again, as the message asks, doubled them.
    ScopedTransaction tx(database);
    if (!tx.isActive())
        return refusal(0, database);
    CADORecordset rs(&database);
    if (!rs.Open("SELECT * FROM " + SqliteStatement::QuoteIdentifier(request.table) + " WHERE 0"))
        return refusal(0, rs);

    std::vector<std::pair<int, DbValue>> fixed;
    for (const auto& [field, value] : request.fixedValues)
        fixed.emplace_back(rs.FindField(field), value);
    std::vector<int> targets;
    std::vector<FieldInfoRecord> columns;
    for (const std::string& field : request.fields) {
        targets.push_back(rs.FindField(field));
        columns.emplace_back();
        if (targets.back() >= 0)
            rs.GetFieldInfo(targets.back(), columns.back());
    }

    for (const DelimitedText::Record& record : records) {
        // More values than shown columns have no field to go to: the line is refused.
        if (record.fields.size() > targets.size())
            return failure(Failure::Value, record.line, ValueMessage(request.captionLine, record.line));
        // Mend: a value longer than its text column's width was stored whole (the database does
        // not hold to the width) and a NUL character cut the value short in every later read.
        for (std::size_t j = 0; j < record.fields.size(); ++j) {
            if (const std::string fault = valueFault(record.fields[j], columns[j]); !fault.empty()) {
                const std::string& caption =
                    j < request.captions.size() && !request.captions[j].empty() ? request.captions[j] : request.fields[j];
                return failure(Failure::Value, record.line,
                               "导入文件第" + std::to_string(record.line) + "行第" + std::to_string(j + 1) + "列（" +
                                   caption + "）的数据" + fault + "。\n\n" + LineNote(record.line));
            }
        }
        if (!rs.AddNew())
            return refusal(record.line, rs);
        bool fits = true;
        for (const auto& [column, value] : fixed)
            fits = fits && column >= 0 && rs.SetValue(column, value);
        for (std::size_t j = 0; fits && j < record.fields.size(); ++j)
            fits = targets[j] >= 0 && rs.SetFieldValue(targets[j], record.fields[j]);
        if (!fits) {
            // Mend: only the new row is dropped; the old code deleted the grid's current row,
            // which could be a stored one.
            rs.CancelUpdate();
            return failure(Failure::Value, record.line, ValueMessage(request.captionLine, record.line));
        }
        if (!rs.Update()) {
            Result refused = refusal(record.line, rs);
            for (const auto& [field, value] : request.fixedValues) {
                refused.fields.push_back(field);
                refused.values.push_back(value);
            }
            for (std::size_t j = 0; j < record.fields.size(); ++j) {
                refused.fields.push_back(request.fields[j]);
                refused.values.push_back(record.fields[j].empty() ? DbValue() : DbValue(record.fields[j]));
            }
            return refused;
        }
    }
    if (!tx.commit())
        return refusal(0, database);
    Result done;
    done.rows = int(records.size());
    return done;
}
