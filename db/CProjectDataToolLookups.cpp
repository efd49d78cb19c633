// Library item look-ups by description and the renumbering of sequence columns, shared by the
// import, the statistics engine and the report export.

#include "db/CProjectDataTool.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/ProjectCatalogueSql.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>

using namespace ProjectCatalogueSql;

namespace
{
// The item number of the first row that matches; -1 when none does or the query fails.
// Mend: the descriptions were pasted into the SQL text, so an item with a quote in its name was
// never found; they are bound now, and compared without regard to letter case as Jet compared them.
int findItem(CADODataBase& db, const char* withSecond, const char* firstOnly, const char* keyField,
             const std::string& d1, const std::string& d2, int32_t project, int category)
{
    const std::string first = TrimBlanks(d1);
    const std::string second = TrimBlanks(d2);
    CADORecordset rs(&db);
    bool opened = second.empty()
                      ? rs.Open(firstOnly, CADORecordset::openQuery, {project, category, first})
                      : rs.Open(withSecond, CADORecordset::openQuery, {project, category, first, second});
    if (!opened || rs.GetRecordCount() == 0)
        return -1;
    rs.MoveFirst();
    return IntOr(rs, keyField, -1);
}

// Keeps SQLite's last error on the connection, where every caller looks for it.
bool failed(CADODataBase& db)
{
    db.ReportSqliteError();
    return false;
}

// An integer value as stored; a null (or a value that is no number) gives fallback.
int64_t integerOr(const DbValue& value, int64_t fallback)
{
    switch (value.type()) {
    case DbValue::Type::Integer:
        return value.integer();
    case DbValue::Type::Real:
        return int64_t(value.real());
    default:
        return fallback;
    }
}

// Numbers the rows (given by rowid, in order) first from above + 1 upwards, then from 1, so that
// no two rows ever share a number: 5, 9, 12 become 13, 14, 15 and then 1, 2, 3.
// Mend: the numbers were written as 16-bit values, so a first pass above 32767 failed halfway.
bool numberTwice(CADODataBase& db, const std::string& table, const std::string& column,
                 const std::vector<int64_t>& rowids, int64_t above)
{
    SqliteStatement update(db.Handle(),
                           "UPDATE " + QuoteIdentifier(table) + " SET " + QuoteIdentifier(column) + " = ? WHERE rowid = ?");
    if (!update.ok())
        return failed(db);
    for (int64_t start : {above + 1, int64_t(1)}) {
        int64_t number = start;
        for (int64_t rowid : rowids) {
            update.reset();
            if (!update.bind({number++, rowid}) || update.step() != SQLITE_DONE)
                return failed(db);
        }
    }
    return true;
}

// Rowids (and the values of up to one more column) of a query, in its order.
bool readRows(CADODataBase& db, const std::string& sql, const std::vector<DbValue>& params,
              std::vector<int64_t>& rowids, std::vector<DbValue>* values)
{
    SqliteStatement query(db.Handle(), sql);
    if (!query.ok() || !query.bind(params))
        return failed(db);
    int rc;
    while ((rc = query.step()) == SQLITE_ROW) {
        rowids.push_back(query.column(0).integer());
        if (values)
            values->push_back(query.column(1));
    }
    return rc == SQLITE_DONE || failed(db);
}

// The first column of the first row of a query (null when there is no row).
bool readValue(CADODataBase& db, const std::string& sql, const std::vector<DbValue>& params, DbValue& value)
{
    SqliteStatement query(db.Handle(), sql);
    if (!query.ok() || !query.bind(params))
        return failed(db);
    int rc = query.step();
    if (rc == SQLITE_ROW)
        value = query.column(0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE || failed(db);
}
} // namespace

int CProjectDataTool::FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category)
{
    return findItem(m_session.fee, "Select * from u_ShiNeiSYXM Where GongChengXuHao=? AND BiaoZhunXuHao=? AND \t\t\t"
                    "XiangMuMiaoShu1=? COLLATE NOCASE AND XiangMuMiaoShu2=? COLLATE NOCASE ORDER BY rowid",
                    "Select * from u_ShiNeiSYXM Where GongChengXuHao=? AND BiaoZhunXuHao=? AND \t\t\t"
                    "XiangMuMiaoShu1=? COLLATE NOCASE ORDER BY rowid",
                    "ShiYanXiangMuXuHao", d1, d2, project, category);
}

int CProjectDataTool::FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project,
                                            int category)
{
    return findItem(m_session.fee, "Select * from u_KanChaLX Where GongChengXuHao=? AND BiaoZhunXuHao=? AND \t\t\t"
                    "LeiXingMiaoShu1=? COLLATE NOCASE AND LeiXingMiaoShu2=? COLLATE NOCASE ORDER BY rowid",
                    "Select * from u_KanChaLX Where GongChengXuHao=? AND BiaoZhunXuHao=? AND \t\t\t"
                    "LeiXingMiaoShu1=? COLLATE NOCASE ORDER BY rowid",
                    "XuHao", d1, d2, project, category);
}

bool CProjectDataTool::RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy)
{
    // Mend: an unset target renumbered a random project, -1 the template rows.
    if (m_nTargetProjectNo < 0)
        return false;
    CADODataBase& db = m_session.fee;
    // Mend: a failed write left the rows half renumbered; the whole renumbering is one transaction.
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return false;
    const std::string source = QuoteIdentifier(table);

    DbValue maximum;
    if (!readValue(db, "Select Max(" + QuoteIdentifier(column) + ") As MAX1 from " + source + " Where GongchengXuhao=?",
                   {m_nTargetProjectNo}, maximum))
        return false;
    const int64_t above = integerOr(maximum, 0);

    // rowid last: rows with equal order values keep the order they were added in.
    std::vector<int64_t> rowids;
    if (!readRows(db, "Select rowid from " + source + " Where GongchengXuhao=? Order by " + orderBy + ", rowid",
                  {m_nTargetProjectNo}, rowids, nullptr))
        return false;
    if (rowids.empty())
        return true;
    return numberTwice(db, table, column, rowids, above) && tx.commit();
}

bool CProjectDataTool::RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                                             const std::string& orderColumn, const std::string& numberColumn)
{
    if (m_nTargetProjectNo < 0)
        return false;
    CADODataBase& db = m_session.fee;
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return false;
    const std::string source = QuoteIdentifier(table);
    const std::string number = QuoteIdentifier(numberColumn);

    // The groups in the order first met; a null or -1 group is no group.
    std::vector<int64_t> groups;
    if (!groupColumn.empty()) {
        std::vector<int64_t> rowids;
        std::vector<DbValue> values;
        if (!readRows(db, "Select rowid, " + QuoteIdentifier(groupColumn) + " from " + source +
                              " Where GongchengXuhao=? Order by rowid",
                      {m_nTargetProjectNo}, rowids, &values))
            return false;
        // Mend: the group was read as a 16-bit value, so a 32-bit group column gave no groups.
        for (const DbValue& value : values) {
            int64_t group = integerOr(value, -1);
            if (group != -1 && std::find(groups.begin(), groups.end(), group) == groups.end())
                groups.push_back(group);
        }
    } else {
        groups.push_back(0);
    }

    for (int64_t group : groups) {
        std::vector<int64_t> rowids;
        std::vector<DbValue> numbers;
        const bool read =
            groupColumn.empty()
                ? readRows(db, "Select rowid, " + number + " from " + source + " Where GongchengXuhao=? Order By " +
                                   orderColumn + ", rowid",
                           {m_nTargetProjectNo}, rowids, &numbers)
                : readRows(db, "Select rowid, " + number + " from " + source + " Where GongchengXuhao=? AND " +
                                   QuoteIdentifier(groupColumn) + " = ? Order By " + orderColumn + ", rowid",
                           {m_nTargetProjectNo, group}, rowids, &numbers);
        if (!read)
            return false;
        int64_t largest = -1;
        for (const DbValue& value : numbers)
            largest = std::max(largest, integerOr(value, -1));
        if (!numberTwice(db, table, numberColumn, rowids, largest))
            return false;
    }
    return tx.commit();
}
