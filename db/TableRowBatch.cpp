#include "db/TableRowBatch.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

namespace
{
// The refusal kept on what failed (the connection or the recordset): its text and SQLite's code.
template <typename Failed>
TableRowBatch::Result refused(int index, const Failed& failed)
{
    TableRowBatch::Result result;
    result.ok = false;
    result.failedIndex = index;
    result.error = failed.GetLastErrorString();
    result.sqliteCode = failed.GetSqliteErrorCode();
    return result;
}

// Adds name to tables unless it is there already or is except (names compared as SQLite does).
bool addOnce(std::vector<std::string>& tables, const std::string& name, const std::string& except)
{
    const auto same = [&](const std::string& other) { return sqlite3_stricmp(other.c_str(), name.c_str()) == 0; };
    if (same(except) || std::any_of(tables.begin(), tables.end(), same))
        return false;
    tables.push_back(name);
    return true;
}
} // namespace

TableRowBatch::Result TableRowBatch::DeleteRows(CADODataBase& database, const std::string& table,
                                                const std::vector<int64_t>& rowids)
{
    // Mend: the rows go in one transaction. Deleting them one by one left the table half deleted
    // when one delete was refused.
    ScopedTransaction tx(database);
    if (!tx.isActive())
        return refused(-1, database);
    const std::string sql = "DELETE FROM " + SqliteStatement::QuoteIdentifier(table) + " WHERE _rowid_ = ?";
    int deleted = 0;
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        if (!database.Execute(sql, {DbValue(rowids[i])}))
            return refused(int(i), database);
        deleted += sqlite3_changes(database.Handle());
    }
    if (!tx.commit())
        return refused(-1, database);
    Result done;
    done.rows = deleted;
    return done;
}

TableRowBatch::Result TableRowBatch::SetValues(CADODataBase& database, const std::string& table,
                                               const std::vector<int64_t>& rowids,
                                               const std::vector<std::pair<std::string, std::string>>& values)
{
    // Mend: all chosen rows are written in one transaction; a row refused halfway through left
    // the rows before it changed and the rows after it not.
    ScopedTransaction tx(database);
    if (!tx.isActive())
        return refused(-1, database);
    const std::string sql = "SELECT * FROM " + SqliteStatement::QuoteIdentifier(table) + " WHERE _rowid_ = ?";
    int written = 0;
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        CADORecordset rs(&database);
        if (!rs.Open(sql, CADORecordset::openQuery, {DbValue(rowids[i])}))
            return refused(int(i), rs);
        if (rs.IsEof())
            continue;
        // The row as it would have been written, for the message about a refused row.
        std::vector<std::string> fields;
        std::vector<DbValue> row;
        for (int column = 0; column < rs.GetFieldCount(); ++column) {
            FieldInfoRecord info;
            rs.GetFieldInfo(column, info);
            fields.push_back(info.m_strName);
            row.push_back(rs.GetValue(column));
        }
        rs.Edit();
        bool fits = true;
        for (const auto& [field, text] : values) {
            fits = fits && rs.SetFieldValue(field, text);
            const int column = rs.FindField(field);
            if (column >= 0)
                row[size_t(column)] = text.empty() ? DbValue() : DbValue(text);
        }
        if (!fits)
            rs.CancelUpdate();
        if (!fits || !rs.Update()) {
            Result result = refused(int(i), rs);
            result.fields = std::move(fields);
            result.values = std::move(row);
            return result;
        }
        ++written;
    }
    if (!tx.commit())
        return refused(-1, database);
    Result done;
    done.rows = written;
    return done;
}

std::vector<std::string> TableRowBatch::FollowingTables(const CADODataBase& database, const std::string& table)
{
    SqliteStatement children(database,
                             "SELECT DISTINCT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                             "WHERE m.type = 'table' AND f.\"table\" = ? COLLATE NOCASE "
                             "AND (f.on_delete IN ('CASCADE', 'SET NULL', 'SET DEFAULT') "
                             "OR f.on_update IN ('CASCADE', 'SET NULL', 'SET DEFAULT')) ORDER BY m.name");
    std::vector<std::string> following;
    if (!children.ok())
        return following;
    std::vector<std::string> parents{table};
    while (!parents.empty()) {
        const std::string parent = parents.back();
        parents.pop_back();
        children.reset();
        if (!children.bind({DbValue(parent)}))
            return {};
        while (children.step() == SQLITE_ROW) {
            const std::string child = children.column(0).toText();
            if (addOnce(following, child, table))
                parents.push_back(child);
        }
    }
    return following;
}

std::vector<std::string> TableRowBatch::FollowingTables(const CADODataBase& database, const std::string& table,
                                                        const std::vector<std::string>& updatedColumns)
{
    std::vector<std::string> following;
    if (updatedColumns.empty())
        return following;
    // A key naming no column follows the parent's primary key, which may be any of them.
    SqliteStatement children(database,
                             "SELECT DISTINCT m.name FROM sqlite_master m, pragma_foreign_key_list(m.name) f "
                             "WHERE m.type = 'table' AND f.\"table\" = ? COLLATE NOCASE "
                             "AND f.on_update IN ('CASCADE', 'SET NULL', 'SET DEFAULT') "
                             "AND (f.\"to\" = ? COLLATE NOCASE OR f.\"to\" IS NULL) ORDER BY m.name");
    if (!children.ok())
        return following;
    for (const std::string& column : updatedColumns) {
        children.reset();
        if (!children.bind({DbValue(table), DbValue(column)}))
            return {};
        while (children.step() == SQLITE_ROW) {
            const std::string child = children.column(0).toText();
            if (!addOnce(following, child, table))
                continue;
            // The child's keys changed with it: whatever follows the child may have moved too.
            for (const std::string& further : FollowingTables(database, child))
                addOnce(following, further, table);
        }
    }
    return following;
}
