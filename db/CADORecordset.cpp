#include "db/CADORecordset.h"

#include "db/CADODataBase.h"
#include "db/DbErrorTranslator.h"
#include "db/RecordsetData.h"
#include "db/SelectText.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace
{
// ADO's error numbers for the failures the wrapper itself detects; database errors carry
// SQLite's extended result code instead.
constexpr uint32_t kErrItemNotFound = 0x800A0CC1;
constexpr uint32_t kErrNoCurrentRecord = 0x800A0BCD;
constexpr uint32_t kErrObjectClosed = 0x800A0E78;
constexpr uint32_t kErrFeatureNotAvailable = 0x800A0CB3;
constexpr uint32_t kErrDataConversion = 0x800A0D5D;
constexpr uint32_t kErrIllegalOperation = 0x800A0C93;
// The row to update no longer holds what this result read.
constexpr uint32_t kErrRowChanged = CADORecordset::kErrRowChangedElsewhere;

// Hidden first column of an updatable result: the row's rowid.
constexpr const char* kRowidColumn = "__tq_rowid";

using AsciiText::NoCaseHash;

std::string lower(std::string_view s)
{
    return AsciiText::toLower(s);
}

std::string upper(std::string_view s)
{
    return AsciiText::toUpper(s);
}

std::string quoteIdentifier(const std::string& name)
{
    return SqliteStatement::QuoteIdentifier(name);
}

// The ADO type of a declared column type, with its defined size.
void adoTypeOf(const std::string& declared, int16_t& type, int32_t& size)
{
    std::string d = upper(declared);
    size_t paren = d.find('(');
    std::string base = d.substr(0, paren);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    int32_t n = 0;
    if (paren != std::string::npos)
        n = std::atoi(d.c_str() + paren + 1);

    struct Map
    {
        const char* name;
        int16_t type;
        int32_t size;
    };
    static const Map kMap[] = {
        {"SMALLINT", adSmallInt, 2},     {"SHORT", adSmallInt, 2},          {"INT2", adSmallInt, 2},
        {"INTEGER", adInteger, 4},       {"INT", adInteger, 4},             {"LONG", adInteger, 4},
        {"COUNTER", adInteger, 4},       {"AUTOINCREMENT", adInteger, 4},   {"BIGINT", adInteger, 4},
        {"TINYINT", adUnsignedTinyInt, 1}, {"BYTE", adUnsignedTinyInt, 1},
        {"FLOAT4", adSingle, 4},         {"SINGLE", adSingle, 4},           {"REAL4", adSingle, 4},
        {"DOUBLE", adDouble, 8},         {"FLOAT", adDouble, 8},            {"REAL", adDouble, 8},
        {"FLOAT8", adDouble, 8},         {"DOUBLE PRECISION", adDouble, 8}, {"CURRENCY", adCurrency, 8},
        {"MONEY", adCurrency, 8},        {"DATETIME", adDate, 8},           {"DATE", adDate, 8},
        {"BIT", adBoolean, 2},           {"BOOLEAN", adBoolean, 2},         {"YESNO", adBoolean, 2},
        {"LOGICAL", adBoolean, 2},       {"DECIMAL", adNumeric, 19},        {"NUMERIC", adNumeric, 19},
        {"VARCHAR", adVarWChar, 255},    {"TEXT", adVarWChar, 255},         {"CHAR", adVarWChar, 255},
        {"NVARCHAR", adVarWChar, 255},   {"LONGTEXT", adLongVarWChar, 536870910},
        {"MEMO", adLongVarWChar, 536870910}, {"LONGBINARY", adLongVarBinary, 1073741823},
        {"BLOB", adLongVarBinary, 1073741823}, {"IMAGE", adLongVarBinary, 1073741823},
    };
    for (const Map& m : kMap) {
        if (base == m.name) {
            type = m.type;
            size = (n > 0 && (m.type == adVarWChar)) ? n : m.size;
            return;
        }
    }
    // Unknown or missing declared type: typed by what each value holds.
    type = adEmpty;
    size = 0;
}

int16_t adoTypeOfCell(const RecordsetCell& v)
{
    switch (v.type) {
    case DbValue::Type::Integer:
        return adInteger;
    case DbValue::Type::Real:
        return adDouble;
    case DbValue::Type::Text:
        return adVarWChar;
    case DbValue::Type::Blob:
        return adLongVarBinary;
    default:
        return adEmpty;
    }
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

// A date kept as ISO text ("YYYY-MM-DD", optionally " HH:MM:SS" or "THH:MM:SS").
bool parseIsoDate(const std::string& text, std::tm& tm)
{
    tm = {};
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d%*1[ T]%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return false;
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return true;
}

// The OLE day number of an ISO date: days since 1899-12-30, the time as the fraction.
bool oleDate(const std::string& text, double& out)
{
    std::tm tm;
    if (!parseIsoDate(text, tm))
        return false;
    int64_t days = daysFromCivil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday)) -
                   daysFromCivil(1899, 12, 30);
    double frac = (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
    // OLE dates before 1899-12-30 keep the time as a positive fraction of a negative day.
    out = days >= 0 ? double(days) + frac : double(days) - frac;
    return true;
}

std::string formatDate(const std::string& text, const std::string& format)
{
    std::tm tm;
    if (!parseIsoDate(text, tm))
        return text;
    char buf[256];
    size_t n = std::strftime(buf, sizeof buf, format.empty() ? "%Y-%m-%d %H:%M:%S" : format.c_str(), &tm);
    return std::string(buf, n);
}

bool isBlank(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) || c == ';'; });
}

// SQLite's column affinity of a declared type ('I'nteger, 'T'ext, 'B'lob, 'R'eal, 'N'umeric).
char affinityOf(const std::string& declared)
{
    std::string d = upper(declared);
    if (d.find("INT") != std::string::npos)
        return 'I';
    if (d.find("CHAR") != std::string::npos || d.find("CLOB") != std::string::npos || d.find("TEXT") != std::string::npos)
        return 'T';
    if (d.empty() || d.find("BLOB") != std::string::npos)
        return 'B';
    if (d.find("REAL") != std::string::npos || d.find("FLOA") != std::string::npos || d.find("DOUB") != std::string::npos)
        return 'R';
    return 'N';
}

// Field names resolved to columns, without regard to case: the result's column names, added when
// it opens, and each "table.column" name once it has been resolved. A read by name allocates
// nothing, whatever string the caller passes. A loop reads its fields in the same order on every
// row, so the name read after the last one the previous time is compared first; the hash table
// answers the rest.
class FieldNames
{
public:
    void clear()
    {
        m_slots.clear();
        m_keys.clear();
        m_next.clear();
        m_last = 0;
    }
    // The column of name; -1 when it has not been added.
    [[gnu::always_inline]] int find(std::string_view name)
    {
        if (!m_keys.empty()) [[likely]] {
            const uint32_t key = m_next[m_last];
            if (key != 0 && AsciiText::equalsNoCase(m_keys[key - 1].first, name)) [[likely]] {
                m_last = key;
                return m_keys[key - 1].second;
            }
        }
        return findAndLearn(name);
    }
    // Adds name for column unless the name is there already (the first column of a name wins).
    void add(std::string_view name, int column)
    {
        if (lookUp(name) != 0)
            return;
        // At most half the slots are taken, so a search soon meets an empty one.
        if ((m_keys.size() + 1) * 2 > m_slots.size())
            grow();
        m_keys.emplace_back(std::string(name), column);
        m_next.resize(m_keys.size() + 1, 0);
        place(hashOf(name), uint32_t(m_keys.size()));
    }

private:
    struct Slot
    {
        uint32_t hash = 0;
        // 1 + index into m_keys; 0 for an empty slot.
        uint32_t key = 0;
    };
    // find by the hash table; the key found becomes the one expected after the last.
    [[gnu::noinline]] int findAndLearn(std::string_view name)
    {
        const uint32_t key = lookUp(name);
        if (key == 0)
            return -1;
        m_next[m_last] = key;
        m_last = key;
        return m_keys[key - 1].second;
    }
    static uint32_t hashOf(std::string_view name)
    {
        const uint64_t hash = NoCaseHash()(name);
        return uint32_t(hash ^ (hash >> 32));
    }
    // 1 + index of the key of name in m_keys; 0 when none.
    uint32_t lookUp(std::string_view name) const
    {
        if (m_slots.empty())
            return 0;
        const uint32_t hash = hashOf(name);
        for (std::size_t i = hash & (m_slots.size() - 1);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot slot = m_slots[i];
            if (slot.key == 0 || (slot.hash == hash && AsciiText::equalsNoCase(m_keys[slot.key - 1].first, name)))
                return slot.key;
        }
    }
    void place(uint32_t hash, uint32_t key)
    {
        std::size_t i = hash & (m_slots.size() - 1);
        while (m_slots[i].key != 0)
            i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = {hash, key};
    }
    void grow()
    {
        m_slots.assign(std::max<std::size_t>(16, m_slots.size() * 2), Slot());
        for (std::size_t k = 0; k < m_keys.size(); ++k)
            place(hashOf(m_keys[k].first), uint32_t(k + 1));
    }

    std::vector<Slot> m_slots;
    // Each name and its column.
    std::vector<std::pair<std::string, int>> m_keys;
    // The key read after each key (index 0: before any), as 1 + index into m_keys; 0 when unknown.
    std::vector<uint32_t> m_next;
    // The key read last; 0 before any.
    uint32_t m_last = 0;
};

} // namespace

struct CADORecordset::Cursor
{
    // Connection given at construction; Open runs on it.
    CADODataBase* database = nullptr;
    // Connection the open result came from (writes go there).
    CADODataBase* openDatabase = nullptr;
    std::shared_ptr<RecordsetData> data;
    // Field names → columns.
    FieldNames names;
    // Prepared write statements by their text, kept while the result is open: a loop of
    // AddNew/Update prepares its INSERT once.
    std::unordered_map<std::string, std::shared_ptr<SqliteStatement>> statements;
    // The connection handle those statements were prepared on: a reconnect of the connection
    // makes them stale (they would write through the closed handle, outside its transactions).
    sqlite3* statementsDb = nullptr;
    // The tables and aliases of the open query, read from its text when a "table.column" name is
    // first looked up (most results are never asked for one).
    std::unordered_map<std::string, std::string> aliases;
    bool aliasesRead = false;
    // The open query named a table (Open with openTable): its text is "SELECT * FROM" the table.
    bool openedTable = false;
    // Row index; -1 before the first row, rows.size() after the last.
    long pos = 0;
    // The current row was deleted: MoveNext stays on the row that took its place.
    bool currentDeleted = false;
    // Entries of data->removedRows this cursor has followed.
    size_t removalsSeen = 0;
    EditStatus status = EditStatus::None;
    std::vector<DbValue> pendingRow;
    std::vector<bool> dirty;
    // Work buffers of Update, kept for their capacity.
    std::string statementKey;
    std::string readBack;
    // Where the cursor was when AddNew began; a dropped new row returns it there.
    long posBeforeAddNew = 0;
    bool deletedBeforeAddNew = false;
    std::string query;
    std::string lastError;
    uint32_t lastErrorCode = 0;
    // SQLite's extended result code of the kept error; 0 for the recordset's own errors.
    int lastSqliteCode = 0;

    long rowCount() const { return data ? data->rowCount() : 0; }
    bool onRow() const { return data && pos >= 0 && pos < rowCount() && !currentDeleted; }

    // Follows the rows deleted through another cursor over the same rows (a clone): the cursor
    // stays on its row, or, when that row went, has no current row until it moves on.
    void followRemovals()
    {
        if (data && removalsSeen != data->removedRows.size()) [[unlikely]]
            applyRemovals();
    }
    [[gnu::noinline]] void applyRemovals()
    {
        for (size_t i = removalsSeen; i < data->removedRows.size(); ++i) {
            const long removed = data->removedRows[i];
            if (pos > removed)
                --pos;
            else if (pos == removed)
                currentDeleted = true;
            if (posBeforeAddNew > removed)
                --posBeforeAddNew;
            else if (posBeforeAddNew == removed)
                deletedBeforeAddNew = true;
        }
        removalsSeen = data->removedRows.size();
    }
    // A dropped new row (CancelUpdate, a failed insert) returns the cursor to where AddNew found it.
    void dropNewRow()
    {
        if (data && pos >= 0 && pos < rowCount()) {
            // Usually the last row; a clone may have added one after it, and follows the removal.
            data->eraseRow(pos);
            data->removedRows.push_back(pos);
            removalsSeen = data->removedRows.size();
        }
        pos = posBeforeAddNew;
        currentDeleted = deletedBeforeAddNew;
    }

    void reportError(uint32_t code, const std::string& meaning, const std::string& description)
    {
        char head[16];
        std::snprintf(head, sizeof head, "%08lx", static_cast<unsigned long>(code));
        lastError = "Query = " + query + "\n" + "CADORecordset Error\n\tCode = " + head +
                    "\n\tCode meaning = " + meaning + "\n\tSource = " + (code >> 16 == 0x800A || code >> 16 == 0x8004 ? "ADODB.Recordset" : "SQLite") +
                    "\n\tDescription = " + description + "\n";
        lastErrorCode = code;
        lastSqliteCode = 0;
    }
    void reportSqlite(sqlite3* db)
    {
        int ext = sqlite3_extended_errcode(db);
        reportError(uint32_t(ext), DbErrorTranslator::SqliteCodeMeaning(ext), DbErrorTranslator::SqliteMessage(db));
        lastSqliteCode = ext;
    }
    // The value of column index of the current row as a read sees it (the pending value while an
    // edit is pending), with its ADO type, in cell. False with the error kept on failure.
    [[gnu::always_inline]] bool cellAt(int index, RecordsetCell& cell, int16_t& type)
    {
        followRemovals();
        if (!data || index < 0 || index >= int(data->columns.size()) || !onRow()) [[unlikely]]
            return noCell(index);
        cell = status != EditStatus::None && size_t(index) < pendingRow.size()
                   ? RecordsetCell::of(pendingRow[size_t(index)])
                   : data->cell(pos, index);
        type = data->columns[size_t(index)].adoType;
        if (type == adEmpty)
            type = adoTypeOfCell(cell);
        return true;
    }
    // Why cellAt has no cell for column index, kept as the error; false.
    [[gnu::cold]] bool noCell(int index)
    {
        if (!data)
            reportError(kErrObjectClosed, "Operation is not allowed when the object is closed.", "结果集未打开。");
        else if (index < 0 || index >= int(data->columns.size()))
            reportError(kErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.",
                        "找不到字段(序号 " + std::to_string(index) + ")。");
        else
            reportError(kErrNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.",
                        "没有当前记录。");
        return false;
    }
    // A typed read of column index: convert(cell, type, why) turns the cell into the caller's
    // value, or says why it cannot; the error is kept on failure.
    template <typename Convert>
    bool read(int index, Convert&& convert)
    {
        int16_t type = adEmpty;
        RecordsetCell cell;
        if (!cellAt(index, cell, type))
            return false;
        std::string why;
        if (!convert(cell, type, why)) [[unlikely]]
            return conversionFailed(index, why);
        return true;
    }
    [[gnu::cold]] bool conversionFailed(int index, const std::string& why)
    {
        reportError(kErrDataConversion, "Application uses a value of the wrong type for the current operation.",
                    data->columns[size_t(index)].name + ": " + why);
        return false;
    }
    // The column of a field name; -1 when none. A "table.column" name is resolved once.
    [[gnu::always_inline]] int findField(std::string_view field)
    {
        const int index = names.find(field);
        return index >= 0 ? index : findQualified(field);
    }
    // The column of a "table.column" name (the table may be an alias of the query), learnt for
    // the next look-up; -1 when none.
    [[gnu::noinline]] int findQualified(std::string_view field);
    int findQualifiedColumn(std::string_view field) const;
    // Keeps the error of an unknown field name; false.
    [[gnu::cold]] bool fieldNotFound(std::string_view field)
    {
        reportError(kErrItemNotFound, "Item cannot be found in the collection corresponding to the requested name or ordinal.",
                    "找不到字段 " + std::string(field) + "。");
        return false;
    }
    void close()
    {
        data.reset();
        names.clear();
        aliases.clear();
        aliasesRead = false;
        openedTable = false;
        statements.clear();
        statementsDb = nullptr;
        pos = 0;
        currentDeleted = false;
        removalsSeen = 0;
        status = EditStatus::None;
        pendingRow.clear();
        dirty.clear();
    }
};

CADORecordset::CADORecordset() : m_cursor(std::make_shared<Cursor>()) {}

CADORecordset::CADORecordset(CADODataBase* database) : m_cursor(std::make_shared<Cursor>())
{
    m_cursor->database = database;
}

CADORecordset::~CADORecordset() = default;
CADORecordset::CADORecordset(const CADORecordset& other) = default;
CADORecordset& CADORecordset::operator=(const CADORecordset& other) = default;

bool CADORecordset::Open(const std::string& sql, int option, const std::vector<DbValue>& params)
{
    return OpenEx(m_cursor->database, sql, option, params);
}

namespace
{
// The result's columns as the statement describes them (the first after the rowid when the
// query was given one). The result may be written only when every named column comes from one
// table and the rowid was added: then that table takes its edits.
void describeColumns(sqlite3_stmt* h, int first, bool withRowid, RecordsetData& data, FieldNames& names)
{
    const int columns = sqlite3_column_count(h);
    std::string table;
    bool singleTable = withRowid;
    for (int i = first; i < columns; ++i) {
        RecordsetColumn col;
        col.name = sqlite3_column_name(h, i);
        col.lowerName = lower(col.name);
        const char* t = sqlite3_column_table_name(h, i);
        const char* o = sqlite3_column_origin_name(h, i);
        const char* d = sqlite3_column_decltype(h, i);
        col.table = t ? t : "";
        col.originName = o ? o : "";
        col.declaredType = d ? d : "";
        adoTypeOf(col.declaredType, col.adoType, col.definedSize);
        col.affinity = affinityOf(col.declaredType);
        if (!col.table.empty()) {
            if (table.empty())
                table = col.table;
            else if (lower(table) != lower(col.table))
                singleTable = false;
        }
        names.add(col.name, int(data.columns.size()));
        data.columns.push_back(std::move(col));
    }
    if (singleTable && !table.empty()) {
        data.updateTable = table;
        for (RecordsetColumn& col : data.columns)
            col.writable = !col.originName.empty() && lower(col.table) == lower(table);
    }
}

// Steps the statement to its end, each row into data; SQLITE_DONE when every row was read.
int readRows(SqliteStatement& st, int first, RecordsetData& data)
{
    sqlite3_stmt* h = st.get();
    const int columns = sqlite3_column_count(h);
    const bool withRowid = first == 1;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        const RecordsetData::RowCells row = data.appendRow(withRowid ? sqlite3_column_int64(h, 0) : 0);
        for (int i = first; i < columns; ++i) {
            const int column = i - first;
            // One call for the cell, then its parts read from the value: each sqlite3_column_*
            // call checks the statement again.
            sqlite3_value* value = sqlite3_column_value(h, i);
            switch (sqlite3_value_type(value)) {
            case SQLITE_INTEGER:
                RecordsetData::setInteger(row, column, sqlite3_value_int64(value));
                break;
            case SQLITE_FLOAT:
                RecordsetData::setReal(row, column, sqlite3_value_double(value));
                break;
            case SQLITE_TEXT: {
                const char* chars = reinterpret_cast<const char*>(sqlite3_value_text(value));
                data.setBytes(row, column, DbValue::Type::Text,
                              std::string_view(chars ? chars : "", size_t(sqlite3_value_bytes(value))));
                break;
            }
            case SQLITE_BLOB: {
                const char* bytes = static_cast<const char*>(sqlite3_value_blob(value));
                data.setBytes(row, column, DbValue::Type::Blob,
                              std::string_view(bytes ? bytes : "", size_t(sqlite3_value_bytes(value))));
                break;
            }
            default:
                break;
            }
        }
    }
    return rc;
}
} // namespace

bool CADORecordset::OpenEx(CADODataBase* database, const std::string& sql, int option,
                           const std::vector<DbValue>& params)
{
    Cursor& c = *m_cursor;
    c.close();
    if (!sql.empty())
        c.query = sql;
    size_t start = c.query.find_first_not_of(" \t\r\n");
    c.query = start == std::string::npos ? std::string() : c.query.substr(start);

    std::string text;
    if (option == openUnknown || option == openQuery)
        text = c.query;
    else if (option == openTable)
        text = "SELECT * FROM " + quoteIdentifier(c.query);
    else
        return false;

    if (!database || !database->IsOpen()) {
        c.reportError(kErrObjectClosed, "Operation is not allowed when the object is closed.", "数据库连接未打开。");
        return false;
    }
    sqlite3* db = database->Handle();

    std::unique_ptr<SqliteStatement> st;
    bool withRowid = false;
    if (SelectText::CanAddRowid(text)) {
        size_t afterSelect = text.find_first_of(" \t\r\n");
        std::string rewritten = text.substr(0, afterSelect) + " _rowid_ AS " + kRowidColumn + "," + text.substr(afterSelect);
        st = std::make_unique<SqliteStatement>(db, rewritten);
        withRowid = st->ok();
    }
    if (!withRowid)
        st = std::make_unique<SqliteStatement>(db, text);
    if (!st->ok()) {
        c.reportSqlite(db);
        return false;
    }
    if (!isBlank(st->tail())) {
        c.reportError(kErrIllegalOperation, "Operation is not allowed in this context.", "一次只能执行一条 SQL 语句。");
        return false;
    }
    if (!st->bind(params)) {
        c.reportError(kErrIllegalOperation, "Operation is not allowed in this context.", "SQL 参数个数不符。");
        return false;
    }

    sqlite3_stmt* h = st->get();
    int columns = sqlite3_column_count(h);
    if (columns == 0) {
        // An action statement: carried out, and the recordset stays closed.
        int rc;
        while ((rc = st->step()) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            c.reportSqlite(db);
            return false;
        }
        return true;
    }

    auto data = std::make_shared<RecordsetData>();
    const int first = withRowid ? 1 : 0;
    describeColumns(h, first, withRowid, *data, c.names);
    const int rc = readRows(*st, first, *data);
    if (rc != SQLITE_DONE) {
        c.reportSqlite(db);
        c.names.clear();
        return false;
    }
    c.openedTable = option == openTable;
    c.data = std::move(data);
    c.openDatabase = database;
    c.pos = 0;
    return true;
}

bool CADORecordset::IsOpen() const
{
    return m_cursor->data != nullptr;
}

void CADORecordset::Close()
{
    m_cursor->close();
}

bool CADORecordset::IsEof() const
{
    Cursor& c = *m_cursor;
    c.followRemovals();
    return !c.data || c.pos >= c.rowCount();
}

bool CADORecordset::IsBof() const
{
    Cursor& c = *m_cursor;
    c.followRemovals();
    return !c.data || c.pos < 0 || c.rowCount() == 0;
}

// Leaving a row with a pending edit writes the edit first, as ADO does: a later Update would
// otherwise write it into the row the cursor moved to. A failed write is kept as the last error.
#define TQ_LEAVE_ROW(c)                                                                                                \
    if ((c).status != EditStatus::None)                                                                                \
        Update();                                                                                                      \
    (c).followRemovals();

void CADORecordset::MoveFirst()
{
    Cursor& c = *m_cursor;
    TQ_LEAVE_ROW(c)
    c.pos = 0;
    c.currentDeleted = false;
}

void CADORecordset::MoveNext()
{
    Cursor& c = *m_cursor;
    TQ_LEAVE_ROW(c)
    if (c.currentDeleted) {
        c.currentDeleted = false;
        return;
    }
    if (c.pos < c.rowCount())
        ++c.pos;
}

void CADORecordset::MovePrevious()
{
    Cursor& c = *m_cursor;
    TQ_LEAVE_ROW(c)
    c.currentDeleted = false;
    if (c.pos >= 0)
        --c.pos;
}

void CADORecordset::MoveLast()
{
    Cursor& c = *m_cursor;
    TQ_LEAVE_ROW(c)
    c.currentDeleted = false;
    c.pos = c.rowCount() > 0 ? c.rowCount() - 1 : 0;
}

long CADORecordset::GetRecordCount() const
{
    return m_cursor->rowCount();
}

int CADORecordset::GetFieldCount() const
{
    return m_cursor->data ? int(m_cursor->data->columns.size()) : 0;
}

int32_t CADORecordset::GetAbsolutePosition() const
{
    Cursor& c = *m_cursor;
    c.followRemovals();
    if (!c.data)
        return adPosUnknown;
    if (c.pos < 0)
        return adPosBOF;
    if (c.pos >= c.rowCount())
        return adPosEOF;
    return int32_t(c.pos + 1);
}

void CADORecordset::SetAbsolutePosition(int32_t position)
{
    Cursor& c = *m_cursor;
    if (!c.data || position < 1 || position > c.rowCount())
        return;
    TQ_LEAVE_ROW(c)
    // The write may have dropped a new row or followed a deletion: the position counts again.
    if (position > c.rowCount())
        return;
    c.pos = position - 1;
    c.currentDeleted = false;
}
#undef TQ_LEAVE_ROW

int CADORecordset::FindField(std::string_view field) const
{
    return m_cursor->findField(field);
}

int CADORecordset::Cursor::findQualified(std::string_view field)
{
    if (data && !aliasesRead) {
        aliases = SelectText::TableAliases(openedTable ? "SELECT * FROM " + quoteIdentifier(query) : query);
        aliasesRead = true;
    }
    const int index = findQualifiedColumn(field);
    if (index >= 0)
        names.add(field, index);
    return index;
}

int CADORecordset::Cursor::findQualifiedColumn(std::string_view field) const
{
    const Cursor& c = *this;
    if (!c.data)
        return -1;
    std::string name = lower(field);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return -1;
    std::string prefix = name.substr(0, dot);
    std::string column = name.substr(dot + 1);
    auto alias = c.aliases.find(prefix);
    std::string table = alias != c.aliases.end() ? alias->second : prefix;
    int firstMatch = -1;
    for (size_t i = 0; i < c.data->columns.size(); ++i) {
        const RecordsetColumn& col = c.data->columns[i];
        if (col.lowerName != column && lower(col.originName) != column)
            continue;
        if (lower(col.table) == table)
            return int(i);
        if (firstMatch < 0 && col.lowerName == column)
            firstMatch = int(i);
    }
    return firstMatch;
}

namespace
{
// Conversions of a stored value by the caller's type. Each returns false with a reason when the
// value cannot be read that way; out is then not written. They are built into each typed read,
// where the cell stays in registers: a loop of reads spends a fifth less time.
[[gnu::always_inline]] inline bool readDouble(const RecordsetCell& v, int16_t type, double& out, std::string& why)
{
    switch (v.type) {
    case DbValue::Type::Null:
        out = 0.0;
        return true;
    case DbValue::Type::Integer:
        out = type == adBoolean ? (v.integer ? -1.0 : 0.0) : double(v.integer);
        return true;
    case DbValue::Type::Real:
        out = type == adSingle ? double(float(v.real)) : v.real;
        return true;
    case DbValue::Type::Text: {
        const std::string text(v.bytes);
        double d;
        if (type == adDate ? oleDate(text, d) : NumberFormat::Parse(text, d)) {
            out = d;
            return true;
        }
        why = "文本“" + text + "”不是数值。";
        return false;
    }
    default:
        why = "二进制字段不能读作数值。";
        return false;
    }
}

[[gnu::always_inline]] inline bool readLong(const RecordsetCell& v, int16_t type, int32_t& out, std::string& why)
{
    double d = 0.0;
    if (v.type == DbValue::Type::Integer) {
        int64_t i = type == adBoolean ? (v.integer ? -1 : 0) : v.integer;
        if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
            why = "数值 " + std::to_string(i) + " 超出长整数范围。";
            return false;
        }
        out = int32_t(i);
        return true;
    }
    if (!readDouble(v, type, d, why))
        return false;
    double r = std::round(d);
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())) {
        why = "数值超出长整数范围。";
        return false;
    }
    out = int32_t(r);
    return true;
}

[[gnu::always_inline]] inline bool readShort(const RecordsetCell& v, int16_t declaredType, int16_t type, int16_t& out, std::string& why)
{
    if (v.isNull()) {
        out = 0;
        return true;
    }
    // A 16-bit read takes only 16-bit, byte and boolean fields. A computed column (Max(...), no
    // declared type) cannot tell its width, so it is read when its value fits.
    bool narrow = type == adSmallInt || type == adUnsignedTinyInt || type == adBoolean;
    bool computed = declaredType == adEmpty && v.type == DbValue::Type::Integer;
    if (!narrow && !computed) {
        out = 0;
        why = "该字段不是短整数字段。";
        return false;
    }
    if (v.type != DbValue::Type::Integer) {
        out = 0;
        why = "该字段的值不是整数。";
        return false;
    }
    int64_t i = type == adBoolean ? (v.integer ? -1 : 0) : v.integer;
    if (i < std::numeric_limits<int16_t>::min() || i > std::numeric_limits<int16_t>::max()) {
        out = 0;
        why = "数值 " + std::to_string(i) + " 超出短整数范围。";
        return false;
    }
    out = int16_t(i);
    return true;
}

[[gnu::always_inline]] inline bool readText(const RecordsetCell& v, int16_t type, const std::string& dateFormat, std::string& out, std::string& why)
{
    switch (v.type) {
    case DbValue::Type::Null:
        out.clear();
        return true;
    case DbValue::Type::Integer:
        out = type == adBoolean ? (v.integer ? "-1" : "0") : std::to_string(v.integer);
        return true;
    case DbValue::Type::Real:
        out = type == adSingle ? NumberFormat::Gcvt(double(float(v.real)), 10) : NumberFormat::Gcvt(v.real, 20);
        return true;
    case DbValue::Type::Text:
        if (type == adDate)
            out = formatDate(std::string(v.bytes), dateFormat);
        else
            out.assign(v.bytes);
        return true;
    default:
        out.clear();
        why = "二进制字段不能读作文本。";
        return false;
    }
}
} // namespace

// Every typed read: the cell of the column, converted by CONVERT (of v, type and why). A read by
// name resolves the name first.
#define TQ_READ(CONVERT)                                                                                               \
    return m_cursor->read(index, [&](const RecordsetCell& v, int16_t type, std::string& why) { return CONVERT; });
#define TQ_RESOLVE_NAME                                                                                                \
    const int index = m_cursor->findField(field);                                                                      \
    if (index < 0) [[unlikely]]                                                                                        \
        return m_cursor->fieldNotFound(field);

bool CADORecordset::GetFieldValue(int index, double& value)
{
    TQ_READ(readDouble(v, type, value, why))
}

bool CADORecordset::GetFieldValue(int index, int32_t& value)
{
    TQ_READ(readLong(v, type, value, why))
}

bool CADORecordset::GetFieldValue(int index, int16_t& value)
{
    TQ_READ(readShort(v, m_cursor->data->columns[size_t(index)].adoType, type, value, why))
}

bool CADORecordset::GetFieldValue(int index, std::string& value, const std::string& dateFormat)
{
    TQ_READ(readText(v, type, dateFormat, value, why))
}

bool CADORecordset::GetFieldValue(std::string_view field, double& value)
{
    TQ_RESOLVE_NAME
    TQ_READ(readDouble(v, type, value, why))
}

bool CADORecordset::GetFieldValue(std::string_view field, int32_t& value)
{
    TQ_RESOLVE_NAME
    TQ_READ(readLong(v, type, value, why))
}

bool CADORecordset::GetFieldValue(std::string_view field, int16_t& value)
{
    TQ_RESOLVE_NAME
    TQ_READ(readShort(v, m_cursor->data->columns[size_t(index)].adoType, type, value, why))
}

bool CADORecordset::GetFieldValue(std::string_view field, std::string& value, const std::string& dateFormat)
{
    TQ_RESOLVE_NAME
    TQ_READ(readText(v, type, dateFormat, value, why))
}
#undef TQ_READ

// Other calls by name: resolve the name, then call by index.
#define TQ_BY_NAME(CALL)                                                                                               \
    TQ_RESOLVE_NAME                                                                                                    \
    return CALL;

bool CADORecordset::IsFieldNull(std::string_view field)
{
    TQ_BY_NAME(IsFieldNull(index))
}

bool CADORecordset::IsFieldNull(int index)
{
    int16_t type;
    RecordsetCell cell;
    return m_cursor->cellAt(index, cell, type) && cell.isNull();
}

DbValue CADORecordset::GetValue(int index) const
{
    int16_t type;
    RecordsetCell cell;
    return m_cursor->cellAt(index, cell, type) ? cell.toValue() : DbValue();
}

int16_t CADORecordset::DeclaredAdoType(const std::string& declared)
{
    int16_t type = adEmpty;
    int32_t size = 0;
    adoTypeOf(declared, type, size);
    return type;
}

bool CADORecordset::GetCell(int index, RecordsetCell& cell) const
{
    int16_t type;
    if (m_cursor->cellAt(index, cell, type))
        return true;
    cell = RecordsetCell();
    return false;
}

bool CADORecordset::GetFieldInfo(std::string_view field, FieldInfoRecord& info)
{
    TQ_BY_NAME(GetFieldInfo(index, info))
}

bool CADORecordset::GetFieldInfo(int index, FieldInfoRecord& info)
{
    Cursor& c = *m_cursor;
    c.followRemovals();
    info = FieldInfoRecord();
    if (!c.data || index < 0 || index >= int(c.data->columns.size())) {
        c.fieldNotFound(std::to_string(index));
        return false;
    }
    const RecordsetColumn& col = c.data->columns[size_t(index)];
    info.m_strName = col.name;
    info.m_nType = col.adoType;
    info.m_lDefinedSize = col.definedSize;
    if (c.onRow()) {
        const RecordsetCell v = c.data->cell(c.pos, index);
        info.m_varOriginalValue = v.toValue();
        if (info.m_nType == adEmpty)
            info.m_nType = adoTypeOfCell(v);
        switch (v.type) {
        case DbValue::Type::Text:
        case DbValue::Type::Blob:
            info.m_lSize = int32_t(v.bytes.size());
            break;
        case DbValue::Type::Null:
            break;
        default:
            info.m_lSize = col.definedSize > 0 ? col.definedSize : 8;
        }
    } else if (info.m_nType == adEmpty && c.data->rowCount() > 0) {
        info.m_nType = adoTypeOfCell(c.data->cell(0, index));
    }
    return true;
}

bool CADORecordset::SetValue(int index, const DbValue& value)
{
    Cursor& c = *m_cursor;
    if (c.status == EditStatus::None) {
        c.reportError(kErrIllegalOperation, "Operation is not allowed in this context.", "没有调用 AddNew 或 Edit，不能写入字段。");
        return false;
    }
    if (!c.data || index < 0 || index >= int(c.data->columns.size())) {
        c.fieldNotFound(std::to_string(index));
        return false;
    }
    const RecordsetColumn& col = c.data->columns[size_t(index)];
    if (!col.writable) {
        c.reportError(kErrFeatureNotAvailable, "Object or provider is not capable of performing requested operation.",
                      "字段 " + col.name + " 不能写入(计算字段或其他表的字段)。");
        return false;
    }
    c.pendingRow[size_t(index)] = value;
    c.dirty[size_t(index)] = true;
    return true;
}

namespace
{
bool isIntegerType(int16_t type)
{
    return type == adSmallInt || type == adInteger || type == adUnsignedTinyInt;
}

bool isNumberType(int16_t type)
{
    return isIntegerType(type) || type == adSingle || type == adDouble || type == adCurrency || type == adNumeric;
}

// Why an integer column cannot hold value rounded to a whole number ("超出该字段的范围（-32768～32767）"
// for SMALLINT); empty when it can, or when the column is no integer column.
std::string integerRangeFault(int16_t type, double value)
{
    if (!isIntegerType(type))
        return {};
    const double lowest = type == adSmallInt          ? std::numeric_limits<int16_t>::min()
                          : type == adUnsignedTinyInt ? 0.0
                                                      : std::numeric_limits<int32_t>::min();
    const double highest = type == adSmallInt          ? std::numeric_limits<int16_t>::max()
                           : type == adUnsignedTinyInt ? 255.0
                                                       : std::numeric_limits<int32_t>::max();
    const double whole = std::nearbyint(value);
    if (whole >= lowest && whole <= highest)
        return {};
    return "超出该字段的范围（" + NumberFormat::Shortest(lowest) + "～" + NumberFormat::Shortest(highest) + "）";
}
} // namespace

std::string CADORecordset::NumberFault(int16_t adoType, const std::string& text)
{
    if (text.empty() || !isNumberType(adoType))
        return {};
    double number = 0.0;
    if (!NumberFormat::Parse(text, number))
        return "不是数值";
    return integerRangeFault(adoType, number);
}

// The number a number column takes from a double, as Jet converted it: integer columns round half
// to even and refuse a value outside their range. SQLite would keep 3.7 in a SMALLINT column.
// False with the error kept.
bool CADORecordset::SetFieldValue(int index, double value)
{
    Cursor& c = *m_cursor;
    if (c.status == EditStatus::None || !c.data || index < 0 || index >= int(c.data->columns.size()) ||
        !isIntegerType(c.data->columns[size_t(index)].adoType))
        return SetValue(index, DbValue(value));
    const RecordsetColumn& col = c.data->columns[size_t(index)];
    if (const std::string fault = integerRangeFault(col.adoType, value); !fault.empty()) {
        c.reportError(kErrDataConversion, "Application uses a value of the wrong type for the current operation.",
                      col.name + ": 数值 " + NumberFormat::Shortest(value) + " " + fault + "。");
        return false;
    }
    return SetValue(index, DbValue(int64_t(std::nearbyint(value))));
}

bool CADORecordset::SetFieldValue(int index, const std::string& value)
{
    if (value.empty())
        return SetValue(index, DbValue());
    Cursor& c = *m_cursor;
    if (c.status == EditStatus::None || !c.data || index < 0 || index >= int(c.data->columns.size()) ||
        !isNumberType(c.data->columns[size_t(index)].adoType))
        return SetValue(index, DbValue(value));

    // Text for a number column is converted to the column's type, as Jet converted it; SQLite
    // would keep text that is no number as text in the column.
    double number = 0.0;
    if (!NumberFormat::Parse(value, number)) {
        c.reportError(kErrDataConversion, "Application uses a value of the wrong type for the current operation.",
                      c.data->columns[size_t(index)].name + ": 文本“" + value + "”不是数值。");
        return false;
    }
    return SetFieldValue(index, number);
}

bool CADORecordset::SetFieldValue(int index, const char* value)
{
    return SetFieldValue(index, std::string(value ? value : ""));
}

bool CADORecordset::SetFieldValue(int index, int16_t value)
{
    return SetValue(index, DbValue(int64_t(value)));
}

bool CADORecordset::SetFieldValue(int index, int32_t value)
{
    Cursor& c = *m_cursor;
    // Mend: a 32-bit value that does not fit a 16-bit column is refused instead of stored whole,
    // so the column never holds what a 16-bit read cannot give back.
    if (c.data && index >= 0 && index < int(c.data->columns.size()) &&
        c.data->columns[size_t(index)].adoType == adSmallInt &&
        (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())) {
        c.reportError(kErrDataConversion, "Application uses a value of the wrong type for the current operation.",
                      c.data->columns[size_t(index)].name + ": 数值 " + std::to_string(value) + " 超出短整数范围。");
        return false;
    }
    return SetValue(index, DbValue(int64_t(value)));
}

bool CADORecordset::SetFieldValue(std::string_view field, const std::string& value)
{
    TQ_BY_NAME(SetFieldValue(index, value))
}

bool CADORecordset::SetFieldValue(std::string_view field, const char* value)
{
    TQ_BY_NAME(SetFieldValue(index, value))
}

bool CADORecordset::SetFieldValue(std::string_view field, int16_t value)
{
    TQ_BY_NAME(SetFieldValue(index, value))
}

bool CADORecordset::SetFieldValue(std::string_view field, int32_t value)
{
    TQ_BY_NAME(SetFieldValue(index, value))
}

bool CADORecordset::SetFieldValue(std::string_view field, double value)
{
    TQ_BY_NAME(SetFieldValue(index, value))
}
#undef TQ_BY_NAME
#undef TQ_RESOLVE_NAME

bool CADORecordset::AddNew()
{
    Cursor& c = *m_cursor;
    // A pending row is written first, as ADO does when AddNew is called during an edit.
    if (c.status != EditStatus::None && !Update())
        return false;
    if (!c.data) {
        c.reportError(kErrObjectClosed, "Operation is not allowed when the object is closed.", "结果集未打开。");
        return false;
    }
    if (c.data->updateTable.empty()) {
        c.reportError(kErrFeatureNotAvailable, "Object or provider is not capable of performing requested operation.",
                      "该查询的结果不能添加记录(只有单表查询可以)。");
        return false;
    }
    c.followRemovals();
    size_t n = c.data->columns.size();
    c.posBeforeAddNew = c.pos;
    c.deletedBeforeAddNew = c.currentDeleted;
    c.data->appendRow(0);
    c.pos = c.rowCount() - 1;
    c.currentDeleted = false;
    c.pendingRow.assign(n, DbValue());
    c.dirty.assign(n, false);
    c.status = EditStatus::New;
    return true;
}

void CADORecordset::Edit()
{
    Cursor& c = *m_cursor;
    if (c.status != EditStatus::None)
        return;
    c.followRemovals();
    if (c.onRow())
        c.data->rowValues(c.pos, c.pendingRow);
    else
        c.pendingRow.assign(c.data ? c.data->columns.size() : 0, DbValue());
    c.dirty.assign(c.pendingRow.size(), false);
    c.status = EditStatus::Editing;
}

namespace
{
// True when the database stores value in a column of that affinity exactly as given, so the
// written row need not be read back for it.
bool storedAsWritten(const DbValue& value, char affinity)
{
    switch (value.type()) {
    case DbValue::Type::Null:
        return true;
    case DbValue::Type::Integer:
        return affinity == 'I' || affinity == 'N' || affinity == 'B';
    case DbValue::Type::Real:
        return affinity == 'R' || affinity == 'B';
    case DbValue::Type::Text:
        return affinity == 'T' || affinity == 'B';
    default:
        return affinity == 'B';
    }
}

// " RETURNING ..." of the columns marked '1' in readBack, then the rowid: what the database
// made of defaults and conversions shows in the result without a second query.
std::string returningClause(const RecordsetData& data, const std::string& readBack)
{
    std::string sql = " RETURNING ";
    for (size_t i = 0; i < data.columns.size(); ++i) {
        if (readBack[i] == '1')
            sql += quoteIdentifier(data.columns[i].originName) + ", ";
    }
    return sql + "_rowid_";
}

// The INSERT of the columns marked in dirty, or the UPDATE that sets them on the row of a rowid;
// its parameters are the values set, then (an UPDATE) the rowid and each set column's value as
// the result read it.
std::string writeStatement(const RecordsetData& data, bool insert, const std::vector<bool>& dirty)
{
    const std::string table = quoteIdentifier(data.updateTable);
    if (insert) {
        std::string names, marks;
        for (size_t i = 0; i < dirty.size(); ++i) {
            if (!dirty[i])
                continue;
            names += (names.empty() ? "" : ", ") + quoteIdentifier(data.columns[i].originName);
            marks += marks.empty() ? "?" : ", ?";
        }
        return names.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                             : "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    }
    std::string sets;
    for (size_t i = 0; i < dirty.size(); ++i) {
        if (dirty[i])
            sets += (sets.empty() ? "" : ", ") + quoteIdentifier(data.columns[i].originName) + " = ?";
    }
    // Mend: the row is found by its rowid and the values the edit changes as this result read
    // them. A rowid alone is reused once the table is rewritten elsewhere (a statistics run), and
    // the edit then went into another row.
    std::string criteria;
    for (size_t i = 0; i < dirty.size(); ++i) {
        if (dirty[i])
            criteria += " AND " + quoteIdentifier(data.columns[i].originName) + " IS ? COLLATE BINARY";
    }
    return "UPDATE " + table + " SET " + sets + " WHERE _rowid_ = ?" + criteria;
}
} // namespace

bool CADORecordset::Update()
{
    Cursor& c = *m_cursor;
    EditStatus status = c.status;
    if (status == EditStatus::None)
        return true;
    c.status = EditStatus::None;
    // The values stay in the cursor's buffers, whose capacity serves the next edit; with the
    // status none they are no longer pending.
    std::vector<DbValue>& pending = c.pendingRow;
    const std::vector<bool>& dirty = c.dirty;

    c.followRemovals();
    if (!c.data || !c.openDatabase || !c.openDatabase->IsOpen()) {
        c.reportError(kErrObjectClosed, "Operation is not allowed when the object is closed.", "结果集未打开。");
        if (status == EditStatus::New)
            c.dropNewRow();
        return false;
    }
    sqlite3* db = c.openDatabase->Handle();
    RecordsetData& data = *c.data;

    if (status == EditStatus::Editing && !c.onRow()) {
        c.reportError(kErrNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.",
                      "没有当前记录。");
        return false;
    }
    // The statement depends only on which columns were set and which must be read back.
    std::string& key = c.statementKey;
    key.assign(1, status == EditStatus::New ? 'I' : 'U');
    std::string& readBack = c.readBack;
    readBack.assign(dirty.size(), '0');
    bool anyDirty = false;
    for (size_t i = 0; i < dirty.size(); ++i) {
        const RecordsetColumn& col = data.columns[i];
        if (col.writable && (!dirty[i] || !storedAsWritten(pending[i], col.affinity)))
            readBack[i] = '1';
        key += dirty[i] ? '1' : '0';
        anyDirty = anyDirty || dirty[i];
    }
    key += readBack;
    if (status == EditStatus::Editing && !anyDirty)
        return true;
    // A row whose every value is stored as written needs nothing read back: the insert's rowid
    // and the update's count of changed rows tell the rest.
    const bool returning = readBack.find('1') != std::string::npos;
    if (c.statementsDb != db) {
        c.statements.clear();
        c.statementsDb = db;
    }
    std::shared_ptr<SqliteStatement>& st = c.statements[key];
    if (!st) {
        const std::string sql = writeStatement(data, status == EditStatus::New, dirty);
        st = std::make_shared<SqliteStatement>(db, returning ? sql + returningClause(data, readBack) : sql);
    }
    bool bound = st->ok();
    int position = 0;
    for (size_t i = 0; bound && i < dirty.size(); ++i) {
        if (dirty[i])
            bound = st->bindAt(++position, pending[i]);
    }
    if (bound && status == EditStatus::Editing) {
        bound = st->bindAt(++position, DbValue(data.rowid(c.pos)));
        for (size_t i = 0; bound && i < dirty.size(); ++i) {
            if (dirty[i])
                bound = st->bindAt(++position, data.value(c.pos, int(i)));
        }
    }

    int rc = SQLITE_ERROR;
    bool written = false;
    int64_t rowid = data.rowid(c.pos);
    if (bound) {
        rc = st->step();
        if (rc == SQLITE_ROW) {
            // The row as stored: the values set, then what was read back over them.
            int column = 0;
            for (size_t i = 0; i < dirty.size(); ++i) {
                if (readBack[i] == '1')
                    pending[i] = st->column(column++);
                else if (!data.columns[i].writable && status == EditStatus::New)
                    pending[i] = DbValue(); // the query never computed this row's expressions
            }
            rowid = sqlite3_column_int64(st->get(), column);
            written = true;
            rc = st->step();
        } else if (rc == SQLITE_DONE && !returning) {
            written = sqlite3_changes(db) > 0;
            if (status == EditStatus::New) {
                rowid = sqlite3_last_insert_rowid(db);
                for (size_t i = 0; i < dirty.size(); ++i) {
                    if (!data.columns[i].writable)
                        pending[i] = DbValue();
                }
            }
        }
    }
    if (rc != SQLITE_DONE) {
        c.reportSqlite(db);
        if (st->ok())
            st->reset();
        if (status == EditStatus::New)
            c.dropNewRow();
        return false;
    }
    st->reset();
    if (!written) {
        // An UPDATE that touched no row: the row was deleted or changed behind this result's back.
        c.reportError(kErrRowChanged, "Row cannot be located for updating. Some values may have been changed since it was last read.",
                      kRowChangedText);
        return false;
    }
    data.setRowid(c.pos, rowid);
    for (size_t i = 0; i < pending.size(); ++i)
        data.setValue(c.pos, int(i), pending[i]);
    return true;
}

void CADORecordset::CancelUpdate()
{
    Cursor& c = *m_cursor;
    c.followRemovals();
    if (c.status == EditStatus::New)
        c.dropNewRow();
    c.status = EditStatus::None;
    c.pendingRow.clear();
    c.dirty.clear();
}

bool CADORecordset::Delete()
{
    Cursor& c = *m_cursor;
    if (c.status == EditStatus::New) {
        CancelUpdate();
        return true;
    }
    c.status = EditStatus::None;
    c.pendingRow.clear();
    c.dirty.clear();
    c.followRemovals();
    if (!c.onRow()) {
        c.reportError(kErrNoCurrentRecord, "Either BOF or EOF is True, or the current record has been deleted.", "没有当前记录。");
        return false;
    }
    if (c.data->updateTable.empty() || !c.openDatabase || !c.openDatabase->IsOpen()) {
        c.reportError(kErrFeatureNotAvailable, "Object or provider is not capable of performing requested operation.",
                      "该查询的结果不能删除记录(只有单表查询可以)。");
        return false;
    }
    sqlite3* db = c.openDatabase->Handle();
    SqliteStatement st(db, "DELETE FROM " + quoteIdentifier(c.data->updateTable) + " WHERE _rowid_ = ?");
    if (!st.ok() || !st.bind({DbValue(c.data->rowid(c.pos))}) || st.step() != SQLITE_DONE) {
        c.reportSqlite(db);
        return false;
    }
    c.data->eraseRow(c.pos);
    c.data->removedRows.push_back(c.pos);
    c.removalsSeen = c.data->removedRows.size();
    c.currentDeleted = true;
    return true;
}

bool CADORecordset::Clone(CADORecordset& target)
{
    Cursor& c = *m_cursor;
    if (!c.data) {
        c.reportError(kErrObjectClosed, "Operation is not allowed when the object is closed.", "结果集未打开。");
        return false;
    }
    c.followRemovals();
    auto copy = std::make_shared<Cursor>(c);
    copy->status = EditStatus::None;
    copy->pendingRow.clear();
    copy->dirty.clear();
    copy->pos = 0;
    copy->currentDeleted = false;
    target.m_cursor = std::move(copy);
    return true;
}

CADORecordset::EditStatus CADORecordset::GetEditStatus() const
{
    return m_cursor->status;
}

std::shared_ptr<RecordsetData> CADORecordset::GetRecordset() const
{
    return m_cursor->data;
}

std::string CADORecordset::GetLastErrorString() const
{
    return m_cursor->lastError;
}

uint32_t CADORecordset::GetLastError() const
{
    return m_cursor->lastErrorCode;
}

int CADORecordset::GetSqliteErrorCode() const
{
    return m_cursor->lastSqliteCode;
}

const std::string& CADORecordset::GetQuery() const
{
    return m_cursor->query;
}
