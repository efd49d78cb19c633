#include "db/TableTextImport.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"
#include "db/DbErrorTranslator.h"
#include "platform/DelimitedTextReader.h"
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

// A column as the messages name it: its place in the line, its caption and its field,
// "第2列（钻孔编号，ZuanKongBianHao）".
std::string columnText(const TableTextImport::Request& request, std::size_t j)
{
    const std::string& field = request.fields[j];
    const std::string caption = j < request.captions.size() ? request.captions[j] : std::string();
    return "第" + std::to_string(j + 1) + "列（" + (caption.empty() || caption == field ? field : caption + "，" + field) +
           "）";
}

// A value as a message quotes it: at most 40 characters.
std::string quotedValue(const std::string& value)
{
    const std::string_view shown = Utf8Text::leftChars(value, 40);
    return "“" + std::string(shown) + (shown.size() < value.size() ? "…" : "") + "”";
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

std::string TableTextImport::ValueMessage(bool captionLine, int line, const std::string& fault)
{
    return std::string(captionLine ? "导入文件中的数据不正确。\n可能文件中不包含表头信息。\n\n请检查重新导入。"
                                   : "导入文件中的数据不正确。\n可能文件中包含表头信息。\n\n请检查重新导入。") +
           "\n\n" + (fault.empty() ? std::string() : fault + "\n") + LineNote(line);
}

TableTextImport::Result TableTextImport::Run(CADODataBase& database, const Request& request,
                                             std::string_view fileBytes)
{
    DelimitedTextReader reader(fileBytes);
    return Run(database, request, reader);
}

TableTextImport::Result TableTextImport::Run(CADODataBase& database, const Request& request,
                                             DelimitedTextReader& reader)
{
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

    int rows = 0;
    bool captionLeft = request.captionLine;
    DelimitedText::Record record;
    for (;;) {
        const DelimitedTextReader::Step step = reader.Next(record);
        if (step == DelimitedTextReader::Step::End)
            break;
        if (step == DelimitedTextReader::Step::Failed)
            return failure(Failure::File, 0, reader.Error() + "\n\n没有导入任何数据。");
        if (captionLeft) {
            captionLeft = false;
            continue;
        }
        // More values than shown columns have no field to go to: the line is refused.
        if (record.fields.size() > targets.size())
            return failure(Failure::Value, record.line,
                           ValueMessage(request.captionLine, record.line,
                                        "这一行有" + std::to_string(record.fields.size()) + "个数据，多于表中显示的" +
                                            std::to_string(targets.size()) + "列。"));
        // Mend: a value longer than its text column's width was stored whole (the database does
        // not hold to the width) and a NUL character cut the value short in every later read.
        for (std::size_t j = 0; j < record.fields.size(); ++j) {
            if (const std::string fault = valueFault(record.fields[j], columns[j]); !fault.empty())
                return failure(Failure::Value, record.line,
                               "导入文件第" + std::to_string(record.line) + "行" + columnText(request, j) + "的数据" +
                                   fault + "。\n\n" + LineNote(record.line));
        }
        if (!rs.AddNew())
            return refusal(record.line, rs);
        bool fits = true;
        for (const auto& [column, value] : fixed)
            fits = fits && column >= 0 && rs.SetValue(column, value);
        std::string fault;
        for (std::size_t j = 0; fits && j < record.fields.size(); ++j) {
            fits = targets[j] >= 0 && rs.SetFieldValue(targets[j], record.fields[j]);
            // Mend: the message named only the line; the user could not tell which value of a
            // line with its caption line in place was refused, nor why.
            if (!fits) {
                const std::string reason = targets[j] < 0 ? "数据表中没有这个字段"
                                                          : CADORecordset::NumberFault(columns[j].m_nType, record.fields[j]);
                fault = columnText(request, j) + "的数据" + quotedValue(record.fields[j]) +
                        (reason.empty() ? "不能写入：" + DbErrorTranslator::Description(rs.GetLastErrorString())
                                        : reason + "。");
            }
        }
        if (!fits) {
            // Mend: only the new row is dropped; the old code deleted the grid's current row,
            // which could be a stored one.
            rs.CancelUpdate();
            return failure(Failure::Value, record.line, ValueMessage(request.captionLine, record.line, fault));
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
        ++rows;
    }
    if (!tx.commit())
        return refusal(0, database);
    Result done;
    done.rows = rows;
    return done;
}
