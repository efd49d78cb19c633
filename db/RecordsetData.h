#pragma once
// The rows of an open CADORecordset, shared by the recordset, its clones and the table editor's
// grid model. The grid reads cells from here without touching the database; writes go through
// the recordset (SetAbsolutePosition, Edit, SetFieldValue, Update) so the database and the rows
// stay in step.

#include "db/DbValue.h"

#include <cstdint>
#include <string>
#include <vector>

struct RecordsetColumn
{
    // Column name as the result names it.
    std::string name;
    // Lower-case name, for look-ups without regard to case.
    std::string lowerName;
    // Table the column comes from (empty for an expression).
    std::string table;
    // Column name in that table (empty for an expression).
    std::string originName;
    // Declared type in the schema ("SMALLINT", "VARCHAR(50)", ...); empty for an expression.
    std::string declaredType;
    // ADO type derived from the declared type (adSmallInt, adInteger, ...); adEmpty for an
    // expression, whose values are then typed by what they hold.
    int16_t adoType = 0;
    // Declared size: n of VARCHAR(n), else the type's width in bytes.
    int32_t definedSize = 0;
    // The column is a column of the update table and can be written back.
    bool writable = false;
    // SQLite's affinity of the declared type: 'I'nteger, 'T'ext, 'B'lob, 'R'eal, 'N'umeric.
    char affinity = 'B';
};

struct RecordsetData
{
    std::vector<RecordsetColumn> columns;
    // One vector of values per row, in the order the query returned them, then rows added.
    std::vector<std::vector<DbValue>> rows;
    // rowid of each row in its table; 0 where the result is not updatable.
    std::vector<int64_t> rowids;
    // The table rows are written back to; empty when the result is read-only.
    std::string updateTable;
    // Index of each row deleted from rows, in the order of deletion: every cursor over these rows
    // (a recordset and its clones) follows it to stay on its own row.
    std::vector<long> removedRows;
};
