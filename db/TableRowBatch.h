#pragma once
// Changes a table window makes to several chosen rows at once: deleting them, or writing the
// same values into some of their fields (the batch edit). The rows are named by their rowids.
// Each change runs in one transaction: either every row is changed, or none is and the result
// says why. Shows nothing.

#include "db/DbValue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CADODataBase;

class TableRowBatch
{
public:
    struct Result
    {
        bool ok = true;
        // Rows deleted or written (0 unless ok).
        int rows = 0;
        // Position in the rowid list of the row that was refused; -1 when no row is at fault.
        int failedIndex = -1;
        // The recordset's or connection's error text, and SQLite's result code beside it
        // (GetSqliteErrorCode; 0 for a recordset's own error).
        std::string error;
        int sqliteCode = 0;
        // The refused row's fields and values (as they would have been written), to name a
        // missing related row in the message.
        std::vector<std::string> fields;
        std::vector<DbValue> values;
    };

    // Deletes the rows of table with the given rowids. A rowid that names no row is passed over.
    static Result DeleteRows(CADODataBase& database, const std::string& table, const std::vector<int64_t>& rowids);

    // Writes each (field, text) into every row of rowids, the text converted by the field's type
    // as a typed cell is ("" writes null). A text a number field cannot take fails like a
    // database refusal, with the recordset's conversion error.
    static Result SetValues(CADODataBase& database, const std::string& table, const std::vector<int64_t>& rowids,
                            const std::vector<std::pair<std::string, std::string>>& values);

    // The tables whose rows follow a change of table's rows through their foreign keys (a deleted
    // hole takes its detail rows, a renumbered one moves them), and the tables that follow those,
    // by name as the database has them; table itself is not among them. Empty when none does
    // or the database cannot say.
    static std::vector<std::string> FollowingTables(const CADODataBase& database, const std::string& table);
    // The same for an update of these columns of one row of table: the tables with a key that
    // follows one of the columns on update (a hole given a new number moves its detail rows),
    // and the tables that follow those. Empty when no such key is among the columns (a new water
    // depth moves nothing) or the database cannot say.
    static std::vector<std::string> FollowingTables(const CADODataBase& database, const std::string& table,
                                                    const std::vector<std::string>& updatedColumns);
};
