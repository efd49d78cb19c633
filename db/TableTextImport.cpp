#include "db/TableTextImport.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "platform/DelimitedText.h"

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
        return failure(Failure::Database, 0, database.GetLastErrorString());
    CADORecordset rs(&database);
    if (!rs.Open("SELECT * FROM " + SqliteStatement::QuoteIdentifier(request.table) + " WHERE 0"))
        return failure(Failure::Database, 0, rs.GetLastErrorString());

    std::vector<std::pair<int, DbValue>> fixed;
    for (const auto& [field, value] : request.fixedValues)
        fixed.emplace_back(rs.FindField(field), value);
    std::vector<int> targets;
    for (const std::string& field : request.fields)
        targets.push_back(rs.FindField(field));

    for (const DelimitedText::Record& record : records) {
        // More values than shown columns have no field to go to: the line is refused.
        if (record.fields.size() > targets.size())
            return failure(Failure::Value, record.line, ValueMessage(request.captionLine, record.line));
        if (!rs.AddNew())
            return failure(Failure::Database, record.line, rs.GetLastErrorString());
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
            Result refused = failure(Failure::Database, record.line, rs.GetLastErrorString());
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
        return failure(Failure::Database, 0, database.GetLastErrorString());
    Result done;
    done.rows = int(records.size());
    return done;
}
