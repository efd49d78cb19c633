/*
 * Reads and writes what the database keeps about how a table is shown, and lists a table's column
 * names. ReadLayout and SaveWidths reach their row through the same openLayoutRow, so the widths
 * saved are the ones the next load reads. A table name cannot be a bound parameter, so each one
 * pasted into SQL here passes IsPlainIdentifier first.
 */
#include "db/TableLayoutStore.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/RecordsetData.h"
#include "db/TableQuery.h"

namespace
{
// The layout scheme in use has always been -1.
constexpr int kLayoutScheme = -1;

// True only with rs standing on the row. A bad name, a failed query and a missing row all give
// false, so SaveWidths leaves error empty for each of them.
bool openLayoutRow(CADORecordset& rs, const std::string& configTable, const std::string& tableName)
{
    // The name test must stay first: && then stops before an unchecked name is joined into the
    // SQL.
    return TableQuery::IsPlainIdentifier(configTable) &&
           rs.Open("SELECT * FROM " + configTable + " WHERE FangAn = ? AND BiaoMing = ?", CADORecordset::openQuery,
                   {DbValue(kLayoutScheme), DbValue(tableName)}) &&
           !rs.IsEof();
}
} // namespace

TableLayoutStore::Layout TableLayoutStore::ReadLayout(CADODataBase& database, const std::string& configTable,
                                                      const std::string& tableName)
{
    Layout layout;
    if (!database.IsOpen())
        return layout;
    CADORecordset rs(&database);
    if (openLayoutRow(rs, configTable, tableName)) {
        rs.GetFieldValue("ShiFouXianShi", layout.hidden);
        rs.GetFieldValue("PaiXu", layout.order);
        rs.GetFieldValue("KuanDu", layout.widths);
        rs.GetFieldValue("TableInfo", layout.info);
    }
    return layout;
}

bool TableLayoutStore::ReadCaptions(CADODataBase& database, const std::string& fieldTable, int category,
                                    std::unordered_map<std::string, std::string>& captions)
{
    captions.clear();
    CADORecordset rs(&database);
    if (!TableQuery::IsPlainIdentifier(fieldTable) ||
        !rs.Open("SELECT MingCheng,ShuoMing,ZiDuanKuanDu FROM " + fieldTable + " WHERE BiaoZhunXuHao = ?",
                 CADORecordset::openQuery, {DbValue(category)}))
        return false;
    for (; !rs.IsEof(); rs.MoveNext()) {
        std::string name, caption;
        rs.GetFieldValue("MingCheng", name);
        rs.GetFieldValue("ShuoMing", caption);
        // When a field name comes twice, the row read last gives the caption.
        captions[name] = caption;
    }
    return true;
}

bool TableLayoutStore::SaveWidths(CADODataBase& database, const std::string& configTable,
                                  const std::string& tableName, const std::string& widths, std::string& error,
                                  int* sqliteCode)
{
    error.clear();
    if (sqliteCode)
        *sqliteCode = 0;
    if (!database.IsOpen())
        return false;
    CADORecordset rs(&database);
    if (!openLayoutRow(rs, configTable, tableName))
        return false;
    rs.Edit();
    // A refused value skips Update, so nothing is written; either failure leaves its text and code
    // on rs, which must be read before rs goes out of scope.
    if (!rs.SetFieldValue("KuanDu", widths) || !rs.Update()) {
        error = rs.GetLastErrorString();
        if (sqliteCode)
            *sqliteCode = rs.GetSqliteErrorCode();
        return false;
    }
    return true;
}

std::vector<std::string> TableLayoutStore::ColumnNames(CADODataBase& database, const std::string& table)
{
    std::vector<std::string> names;
    CADORecordset columns(&database);
    // WHERE 0 matches no row, yet the opened recordset still describes the columns.
    if (TableQuery::IsPlainIdentifier(table) && columns.Open("SELECT * FROM " + table + " WHERE 0")) {
        for (const RecordsetColumn& column : columns.GetRecordset()->columns)
            names.push_back(column.name);
    }
    return names;
}
