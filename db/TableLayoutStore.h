#pragma once
// TableLayoutStore: what a table window keeps in the fee database about how it shows a table: the
// layout row of the configuration table (hidden fields, sort text, column widths, info lines; the
// layout scheme in use is always -1) and the field captions of the field table. The window reads
// them when it loads a table and writes the column widths back; it runs no SQL itself.
//
// The configuration and field table names come from the title map, which users can edit, so each
// must be a plain identifier before it reaches SQL; values are bound.

#include <unordered_map>
#include <string>
#include <vector>

class CADODataBase;

class TableLayoutStore
{
public:
    // The layout row of one table; each list is one text column ("80|120|", ...).
    struct Layout
    {
        // ShiFouXianShi: the hidden fields.
        std::string hidden;
        // PaiXu: the sort text.
        std::string order;
        // KuanDu: the column widths in points.
        std::string widths;
        // TableInfo: the lines of the information pane.
        std::string info;
    };

    // The layout row of tableName in configTable; an empty layout when there is none or it cannot
    // be read (the window then shows the table plain).
    static Layout ReadLayout(CADODataBase& database, const std::string& configTable, const std::string& tableName);

    // Field name (MingCheng) -> caption (ShuoMing) of the category's rows of fieldTable. False when
    // the table cannot be read (captions then empty).
    static bool ReadCaptions(CADODataBase& database, const std::string& fieldTable, int category,
                             std::unordered_map<std::string, std::string>& captions);

    // Writes widths into KuanDu of tableName's layout row. False when there is no such row (error
    // empty: nothing to store) or the write fails (error: the recordset's kept error text; and
    // SQLite's result code of it in *sqliteCode when given).
    static bool SaveWidths(CADODataBase& database, const std::string& configTable, const std::string& tableName,
                           const std::string& widths, std::string& error, int* sqliteCode = nullptr);

    // The column names of a table, in order; empty when it cannot be read.
    static std::vector<std::string> ColumnNames(CADODataBase& database, const std::string& table);
};
