#include "db/LibraryLookups.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/LibraryCopy.h"
#include "db/ProjectCatalogueSql.h"
#include "db/RecordsetReads.h"
#include "db/ScopedTransaction.h"
#include "db/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

using namespace ProjectCatalogueSql;
using namespace RecordsetReads;

namespace
{
// Keeps SQLite's last error on the connection, where callers of the facade look for it, and says why.
Status failed(CADODataBase& db)
{
    Status why = Status::Error("重新编号失败：" + FailureReason(db));
    db.ReportSqliteError();
    return why;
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

// Numbers rows on one prepared statement (made when the first row has to move).
class RowNumbering
{
public:
    RowNumbering(CADODataBase& db, const std::string& table, const std::string& column)
        : m_db(db), m_sql("UPDATE " + QuoteIdentifier(table) + " SET " + QuoteIdentifier(column) + " = ? WHERE rowid = ?")
    {
    }

    // Numbers the rows (given by rowid, in order) first from above + 1 upwards, then from 1, so
    // that no two rows ever share a number: 5, 9, 12 become 13, 14, 15 and then 1, 2, 3.
    // Mend: the numbers were written as 16-bit values, so a first pass above 32767 failed halfway.
    // Only the rows whose number changes (numbers: each row's number now) are written: a row that
    // has its number already was written twice to come back to it, its detail rows following it
    // each time (a project's thousands of in-situ segments).
    Status numberTwice(const std::vector<int64_t>& rowids, const std::vector<DbValue>& numbers, int64_t above)
    {
        m_moved.clear();
        for (size_t i = 0; i < rowids.size(); ++i) {
            const int64_t number = int64_t(i) + 1;
            if (numbers[i].type() != DbValue::Type::Integer || numbers[i].integer() != number)
                m_moved.emplace_back(rowids[i], number);
        }
        if (m_moved.empty())
            return Status::Ok();
        if (!m_update)
            m_update.emplace(m_db.Handle(), m_sql);
        if (!m_update->ok())
            return failed(m_db);
        int64_t number = above + 1;
        for (const auto& [rowid, final] : m_moved)
            if (Status s = write(number++, rowid); !s)
                return s;
        for (const auto& [rowid, final] : m_moved)
            if (Status s = write(final, rowid); !s)
                return s;
        return Status::Ok();
    }

private:
    Status write(int64_t number, int64_t rowid)
    {
        m_update->reset();
        if (!m_update->bindAt(1, number) || !m_update->bindAt(2, rowid) || m_update->step() != SQLITE_DONE)
            return failed(m_db);
        return Status::Ok();
    }

    CADODataBase& m_db;
    const std::string m_sql;
    std::optional<SqliteStatement> m_update;
    // The rows that move, with their final numbers.
    std::vector<std::pair<int64_t, int64_t>> m_moved;
};

// Rowids (and the values of up to one more column) of a query, in its order.
Status readRows(CADODataBase& db, const std::string& sql, const std::vector<DbValue>& params,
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
    return rc == SQLITE_DONE ? Status::Ok() : failed(db);
}

// The first column of the first row of a query (null when there is no row).
Status readValue(CADODataBase& db, const std::string& sql, const std::vector<DbValue>& params, DbValue& value)
{
    SqliteStatement query(db.Handle(), sql);
    if (!query.ok() || !query.bind(params))
        return failed(db);
    int rc = query.step();
    if (rc == SQLITE_ROW)
        value = query.column(0);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Status::Ok() : failed(db);
}

// Runs a renumbering of project's rows in one transaction: nothing of it stays unless all of it
// went through.
// Mend: an unset target renumbered a random project, -1 the template rows; a failed write left
// the rows half renumbered.
Status renumbered(CADODataBase& db, int project, const std::function<Status()>& work)
{
    if (project < 0)
        return Status::Error("重新编号失败：没有工程。");
    ScopedTransaction tx(db);
    if (!tx.isActive())
        return Status::Error("重新编号失败：" + FailureReason(db));
    if (Status done = work(); !done)
        return done;
    if (!tx.commit())
        return Status::Error("重新编号失败：" + FailureReason(db));
    return Status::Ok();
}
} // namespace

namespace
{
// An item table and its columns.
struct ItemTable
{
    const char* table;
    const char* numberColumn;
    const char* description1;
    // nullptr: the item has one description.
    const char* description2;
};

const ItemTable& tableOf(LibraryLookups::Item item)
{
    static const ItemTable tables[] = {
        {"u_ShiNeiSYXM", "ShiYanXiangMuXuHao", "XiangMuMiaoShu1", "XiangMuMiaoShu2"},
        {"u_KanChaLX", "XuHao", "LeiXingMiaoShu1", "LeiXingMiaoShu2"},
        {"u_QuYangQi", "QuYangQiXuHao", "XiangMuMingCheng", nullptr},
    };
    return tables[static_cast<int>(item)];
}

// The statement of a look-up: "Select * from u_KanChaLX Where GongChengXuHao=? AND
// BiaoZhunXuHao=? AND LeiXingMiaoShu1=? COLLATE NOCASE ORDER BY rowid", with the second
// description when asked for, and without the collation clause for ColumnCollation.
std::string itemQuery(const ItemTable& table, bool withSecond, LibraryLookups::Matching matching)
{
    const char* compare = matching == LibraryLookups::Matching::IgnoreCase ? "=? COLLATE NOCASE" : "=?";
    std::string sql = std::string("Select * from ") + table.table + " Where GongChengXuHao=? AND BiaoZhunXuHao=? AND " +
                      table.description1 + compare;
    if (withSecond)
        sql += std::string(" AND ") + table.description2 + compare;
    // The first row as they were added.
    return sql + " ORDER BY rowid";
}
} // namespace

const char* LibraryLookups::NumberColumn(Item item)
{
    return tableOf(item).numberColumn;
}

// Mend: the descriptions were pasted into the SQL text, so an item with a quote in its name was
// never found; they are bound now.
int LibraryLookups::OpenItem(CADORecordset& recordset, Item item, const std::string& d1, const std::string& d2,
                             int32_t project, int category, Matching matching)
{
    const ItemTable& table = tableOf(item);
    const std::string first = TrimBlanks(d1);
    const std::string second = table.description2 ? TrimBlanks(d2) : std::string();
    const std::string sql = itemQuery(table, !second.empty(), matching);
    const bool opened = second.empty()
                            ? recordset.Open(sql, CADORecordset::openQuery, {project, category, first})
                            : recordset.Open(sql, CADORecordset::openQuery, {project, category, first, second});
    if (!opened || recordset.IsEof())
        return -1;
    return recordset.FindField(table.numberColumn);
}

namespace
{
// The item's number as the project data tool reads it; -1 when there is none.
int findNumber(LibraryLookups::Item item, CADODataBase& db, const std::string& d1, const std::string& d2,
               int32_t project, int category)
{
    CADORecordset rs(&db);
    if (LibraryLookups::OpenItem(rs, item, d1, d2, project, category, LibraryLookups::Matching::IgnoreCase) < 0)
        return -1;
    return IntOr(rs, LibraryLookups::NumberColumn(item), -1);
}
} // namespace

// Letter case is ignored as Jet ignored it, also in a database whose columns lack the collation.
int LibraryLookups::FindLabTestItem(const std::string& d1, const std::string& d2, int32_t project, int category)
{
    return findNumber(Item::LabTest, m_session.fee, d1, d2, project, category);
}

int LibraryLookups::FindInvestigationType(const std::string& d1, const std::string& d2, int32_t project,
                                          int category)
{
    return findNumber(Item::InvestigationType, m_session.fee, d1, d2, project, category);
}

namespace
{
// RenumberColumn inside its transaction.
Status renumberColumn(CADODataBase& db, int project, const std::string& table, const std::string& column,
                      const std::string& orderBy)
{
    const std::string source = QuoteIdentifier(table);

    DbValue maximum;
    if (Status read =
            readValue(db, "Select Max(" + QuoteIdentifier(column) + ") As MAX1 from " + source + " Where GongchengXuhao=?",
                      {project}, maximum);
        !read)
        return read;
    const int64_t above = integerOr(maximum, 0);

    // rowid last: rows with equal order values keep the order they were added in.
    std::vector<int64_t> rowids;
    std::vector<DbValue> numbers;
    if (Status read = readRows(db,
                               "Select rowid, " + QuoteIdentifier(column) + " from " + source +
                                   " Where GongchengXuhao=? Order by " + orderBy + ", rowid",
                               {project}, rowids, &numbers);
        !read)
        return read;
    if (rowids.empty())
        return Status::Ok();
    return RowNumbering(db, table, column).numberTwice(rowids, numbers, above);
}

// The largest number of a group's rows (a null counting as -1; -1 for none).
int64_t largestOf(const std::vector<DbValue>& numbers)
{
    int64_t largest = -1;
    for (const DbValue& value : numbers)
        largest = std::max(largest, integerOr(value, -1));
    return largest;
}

// The group of a group value: its number, or -1 for a null, a -1, text, and a real that is not
// a whole number (2.5 names group 2, as the value was once read, but equals no group's number).
int64_t groupOf(const DbValue& value, bool& member)
{
    member = value.type() == DbValue::Type::Integer;
    if (value.type() != DbValue::Type::Real)
        return integerOr(value, -1);
    const double real = value.real();
    // Beyond 64 bits a real names no group.
    if (!(real > -9.2e18 && real < 9.2e18))
        return -1;
    member = std::trunc(real) == real;
    return int64_t(real);
}

// RenumberColumnByGroup inside its transaction. One read of the project's rows in the order of
// orderColumn: each group's rows keep that order, and the groups are numbered one by one in the
// order they were first met (by rowid), each lifted above its own largest number first. A row
// belongs to the group whose number its value equals (3 and 3.0 alike). A query per group read
// all the project's rows each time: the clean-up of 8,000 boreholes read 80,000 rows 8,000 times.
Status renumberColumnByGroup(CADODataBase& db, int project, const std::string& table, const std::string& groupColumn,
                             const std::string& orderColumn, const std::string& numberColumn)
{
    const std::string source = QuoteIdentifier(table);
    const std::string number = QuoteIdentifier(numberColumn);
    RowNumbering numbering(db, table, numberColumn);

    if (groupColumn.empty()) {
        std::vector<int64_t> rowids;
        std::vector<DbValue> numbers;
        if (Status read = readRows(db,
                                   "Select rowid, " + number + " from " + source + " Where GongchengXuhao=? Order By " +
                                       orderColumn + ", rowid",
                                   {project}, rowids, &numbers);
            !read)
            return read;
        return numbering.numberTwice(rowids, numbers, largestOf(numbers));
    }

    SqliteStatement query(db.Handle(), "Select rowid, " + QuoteIdentifier(groupColumn) + ", " + number + " from " +
                                           source + " Where GongchengXuhao=? Order By " + orderColumn + ", rowid");
    if (!query.ok() || !query.bind({project}))
        return failed(db);
    struct Group
    {
        // The smallest rowid whose value names the group: where it was first met.
        int64_t firstMet = 0;
        std::vector<int64_t> rowids;
        std::vector<DbValue> numbers;
    };
    std::vector<Group> groups;
    std::unordered_map<int64_t, size_t> groupIndex;
    int rc;
    while ((rc = query.step()) == SQLITE_ROW) {
        const int64_t rowid = query.column(0).integer();
        bool member = false;
        // Mend: the group was read as a 16-bit value, so a 32-bit group column gave no groups.
        const int64_t group = groupOf(query.column(1), member);
        if (group == -1)
            continue;
        const auto [at, added] = groupIndex.try_emplace(group, groups.size());
        if (added)
            groups.push_back(Group{rowid, {}, {}});
        Group& g = groups[at->second];
        g.firstMet = std::min(g.firstMet, rowid);
        if (member) {
            g.rowids.push_back(rowid);
            g.numbers.push_back(query.column(2));
        }
    }
    if (rc != SQLITE_DONE)
        return failed(db);
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.firstMet < b.firstMet; });
    for (const Group& g : groups)
        if (Status numbered = numbering.numberTwice(g.rowids, g.numbers, largestOf(g.numbers)); !numbered)
            return numbered;
    return Status::Ok();
}
} // namespace

Status LibraryLookups::RenumberColumn(const std::string& table, const std::string& column, const std::string& orderBy)
{
    return renumbered(m_session.fee, m_session.projectNo,
                      [&] { return renumberColumn(m_session.fee, m_session.projectNo, table, column, orderBy); });
}

Status LibraryLookups::RenumberColumnByGroup(const std::string& table, const std::string& groupColumn,
                                             const std::string& orderColumn, const std::string& numberColumn)
{
    return renumbered(m_session.fee, m_session.projectNo, [&] {
        return renumberColumnByGroup(m_session.fee, m_session.projectNo, table, groupColumn, orderColumn, numberColumn);
    });
}
