#pragma once
// The import of a delimited text file (platform/DelimitedText.h) into one table, as a table
// window offers it: every record of the file, the caption line left out, becomes one new row;
// the record's values go in order into the given fields (the window's shown columns), after the
// fixed values of the window (its project and category) have gone into the row.
//
// All rows are written in one transaction: either every record is stored, or none is and the
// table stays as it was; the result then names the line of the file that failed, and for a value
// the column and why. The file is read record by record (DelimitedTextReader): a line too long
// for a table is refused before the rest of it is read. Shows nothing.

#include "db/DbValue.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CADODataBase;
class DelimitedTextReader;

class TableTextImport
{
public:
    struct Request
    {
        // Table the rows go into.
        std::string table;
        // Fields that take a record's values, in order.
        std::vector<std::string> fields;
        // The captions the user knows the fields by, in the same order, for the messages; a
        // field without one is named by its field name.
        std::vector<std::string> captions;
        // Values written into every new row before the record's own values (field, value).
        std::vector<std::pair<std::string, DbValue>> fixedValues;
        // The file's first record is a line of captions and is not imported.
        bool captionLine = true;
    };

    enum class Failure {
        None,
        // The file cannot be read as delimited text (not GBK, a line too long, a read error).
        File,
        // A record has more values than there are fields, or a value its field cannot take
        // (not a number for a number field, longer than a text field's width, a NUL character).
        Value,
        // The database refused a row or the transaction.
        Database,
    };

    struct Result
    {
        Failure failure = Failure::None;
        // Rows written: the number of records when the import succeeded, else 0.
        int rows = 0;
        // Line of the file (from 1) on which the failing record begins; 0 when no record is at fault.
        int line = 0;
        // File and Value: the Chinese message for the user, naming the line. Database: the
        // recordset's or connection's error text.
        std::string message;
        // Database: SQLite's result code of the error (GetSqliteErrorCode); 0 otherwise.
        int sqliteCode = 0;
        // Database: the fields and values of the row that was refused (to name a missing related row).
        std::vector<std::string> fields;
        std::vector<DbValue> values;

        bool ok() const { return failure == Failure::None; }
    };

    // Imports the records reader gives into request.table on database, as described above.
    static Result Run(CADODataBase& database, const Request& request, DelimitedTextReader& reader);
    // The same for fileBytes, the whole file.
    static Result Run(CADODataBase& database, const Request& request, std::string_view fileBytes);

    // The message for a record whose values do not fit: the caption-line choice tells which hint
    // is given (with the choice set, that the file may lack the caption line; without it, that
    // it may hold one), then what was refused (fault: which column and why, or that the line has
    // too many values; may be empty), and the line is named.
    static std::string ValueMessage(bool captionLine, int line, const std::string& fault = {});
    // " 出错的是文件第N行，没有导入任何数据。" as it ends every failure message.
    static std::string LineNote(int line);
};
