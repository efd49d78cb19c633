#include "import/SourceDatabaseLoader.h"

#include "db/PrivateCopy.h"
#include "db/SqliteStatement.h"
#include "platform/AsciiText.h"
#include "platform/NumberFormat.h"

#include <mdbtools.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace
{
struct MdbCloser
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableCloser
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
struct GFree
{
    void operator()(char* text) const { g_free(text); }
};

Status failure(const std::filesystem::path& file, const std::string& reason)
{
    return Status::Error("读取勘察数据库 " + file.string() + " 失败: " + reason);
}

// Whether the copy is sound, before any query reads it: a damaged source queried as it is gives
// fewer rows or none, and the import would replace the project's rows with them.
// Mend: a full integrity check rather than the quick one, which does not compare an index with its
// table; a stale index is exactly what made a hole query find no row. On the in-memory copy it
// costs little.
Status checkIntact(const std::filesystem::path& file, PrivateCopy& copy)
{
    if (copy.intact())
        return Status::Ok();
    return failure(file, "数据库文件已损坏(完整性检查未通过)，未导入任何数据");
}

// ---- SQLite source ----

Status loadSqlite(const std::filesystem::path& file, SqliteHandle& out)
{
    PrivateCopy copy;
    if (Status copied = copy.copyFile(file); !copied)
        return failure(file, copied.message());
    Status intact = checkIntact(file, copy);
    if (!intact)
        return intact;
    out = copy.release();
    return Status::Ok();
}

// ---- Access source ----

// The declared type of a column of the copy (see the header).
std::string declaredType(const MdbHandle* mdb, const MdbColumn* col)
{
    switch (col->col_type) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT:
    case MDB_COMPLEX: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT: return "SINGLE";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_NUMERIC: return "NUMERIC";
    case MDB_DATETIME: return "DATETIME";
    case MDB_TEXT: {
        // Jet 4 keeps two bytes per character.
        int chars = mdb->f->jet_version == MDB_VER_JET3 ? col->col_size : col->col_size / 2;
        return "VARCHAR(" + std::to_string(std::max(chars, 1)) + ") COLLATE NOCASE";
    }
    case MDB_MEMO: return "LONGTEXT COLLATE NOCASE";
    case MDB_REPID: return "VARCHAR(38)";
    default: return "LONGBINARY";
    }
}

// Text that libmdb makes of a stored value (UTF-8; dates in the handle's date format).
DbValue libmdbText(MdbHandle* mdb, int start, int type, int length)
{
    std::unique_ptr<char, GFree> text(mdb_col_to_string(mdb, mdb->pg_buf, start, type, length));
    return text ? DbValue(std::string(text.get())) : DbValue();
}

// The bytes a value of the type is read from, at least (libmdb reads them whatever the length).
int bytesRead(int type)
{
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT:
    case MDB_COMPLEX:
    case MDB_FLOAT: return 4;
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_DATETIME: return 8;
    case MDB_MEMO: return 12;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

// Whether the value of the row just fetched lies inside the page: a damaged row can place it
// anywhere, and it is read straight from the page.
bool valueInPage(const MdbHandle* mdb, const MdbColumn* col)
{
    if (col->col_type == MDB_BOOL || col->col_type == MDB_OLE || col->cur_value_len == 0)
        return true;
    const long page = std::min<long>(long(mdb->fmt->pg_size), MDB_PGSIZE);
    const long start = col->cur_value_start, length = col->cur_value_len;
    return start >= 0 && length > 0 && start + std::max<long>(length, bytesRead(col->col_type)) <= page;
}

// The value of a column of the row just fetched, read from the page as libmdb found it.
DbValue columnValue(MdbHandle* mdb, const MdbColumn* col)
{
    const int start = col->cur_value_start;
    const int length = col->cur_value_len;
    const unsigned char* page = mdb->pg_buf;
    // A yes/no value lives in the row's null mask: libmdb leaves the "is null" bit as the length.
    if (col->col_type == MDB_BOOL)
        return DbValue(length == 0 ? -1 : 0);
    if (length == 0)
        return DbValue();
    switch (col->col_type) {
    case MDB_BYTE: return DbValue(int(page[start]));
    case MDB_INT: return DbValue(int(int16_t(mdb_get_int16(mdb->pg_buf, start))));
    case MDB_LONGINT:
    case MDB_COMPLEX: return DbValue(int64_t(int32_t(mdb_get_int32(mdb->pg_buf, start))));
    case MDB_FLOAT: return DbValue(double(mdb_get_single(mdb->pg_buf, start)));
    case MDB_DOUBLE: return DbValue(mdb_get_double(mdb->pg_buf, start));
    case MDB_MONEY: {
        // A signed 64-bit count of ten-thousandths, little-endian.
        uint64_t bits = 0;
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | page[start + i];
        return DbValue(double(int64_t(bits)) / 10000.0);
    }
    case MDB_NUMERIC: {
        std::unique_ptr<char, GFree> text(mdb_numeric_to_string(mdb, start, col->col_scale, col->col_prec));
        double number = 0;
        if (text && NumberFormat::Parse(text.get(), number))
            return DbValue(number);
        return text ? DbValue(std::string(text.get())) : DbValue();
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_DATETIME:
    case MDB_REPID: return libmdbText(mdb, start, col->col_type, length);
    case MDB_BINARY: return DbValue::blob(std::string(reinterpret_cast<const char*>(page + start), size_t(length)));
    default: return DbValue(); // OLE objects: nothing the import reads
    }
}

bool wanted(const std::string& name, const std::vector<std::string>& tables)
{
    if (tables.empty())
        return true;
    return std::any_of(tables.begin(), tables.end(),
                       [&](const std::string& t) { return AsciiText::equalsNoCase(t, name); });
}

// Every result of libmdb is checked: a damaged file gives tables without columns, columns
// without definitions and rows that point outside their page.
Status copyTable(const std::filesystem::path& file, MdbHandle* mdb, MdbCatalogEntry* entry, PrivateCopy& copy)
{
    const std::string name = entry->object_name;
    std::unique_ptr<MdbTableDef, TableCloser> table(mdb_read_table(entry));
    if (!table)
        return failure(file, "无法读取表 " + name);
    // Mend: the columns were used without a check; a damaged definition leaves none while the
    // table still counts them.
    const GPtrArray* read = mdb_read_columns(table.get());
    if (!read || read != table->columns || table->columns->len < table->num_cols)
        return failure(file, "表 " + name + " 的列定义已损坏");
    if (mdb_rewind_table(table.get()) != 0)
        return failure(file, "无法读取表 " + name + " 的记录");

    std::vector<const MdbColumn*> columns;
    std::string create = "CREATE TABLE " + SqliteStatement::QuoteIdentifier(name) + " (";
    std::string insert = "INSERT INTO " + SqliteStatement::QuoteIdentifier(name) + " VALUES (";
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (!col)
            return failure(file, "表 " + name + " 的列定义已损坏");
        columns.push_back(col);
        create += (i ? ", " : "") + SqliteStatement::QuoteIdentifier(col->name) + " " + declaredType(mdb, col);
        insert += i ? ",?" : "?";
    }
    if (columns.empty())
        return Status::Ok();
    if (!copy.execute(create + ")"))
        return failure(file, "表 " + name + " 的列定义已损坏");
    SqliteStatement statement(copy.get(), insert + ")");
    if (!statement.ok())
        return failure(file, copy.error());
    std::vector<DbValue> row(columns.size());
    while (mdb_fetch_row(table.get())) {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!valueInPage(mdb, columns[i]))
                return failure(file, "表 " + name + " 的记录已损坏");
            row[i] = columnValue(mdb, columns[i]);
        }
        statement.reset();
        if (!statement.bind(row) || !statement.stepDone())
            return failure(file, copy.error());
    }
    return Status::Ok();
}

// Reads the Access file into a new in-memory database; runs in the child process.
Status readAccess(const std::filesystem::path& file, PrivateCopy& out, const std::vector<std::string>& tables)
{
    // Access 97 files keep their text in the Windows code page; the sibling product wrote Chinese.
    setenv("MDB_JET3_CHARSET", "CP936", 0);
    std::unique_ptr<MdbHandle, MdbCloser> mdb(mdb_open(file.c_str(), MDB_NOFLAGS));
    if (!mdb || !mdb->fmt)
        return failure(file, "无法打开 Access 数据库");
    mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
    const GPtrArray* catalog = mdb_read_catalog(mdb.get(), MDB_TABLE);
    if (!catalog || catalog != mdb->catalog || mdb->num_catalog > catalog->len)
        return failure(file, "无法读取数据库的表目录");

    PrivateCopy copy;
    if (!copy.ok() || !copy.execute("BEGIN"))
        return failure(file, copy.error());
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry) ||
            !wanted(entry->object_name, tables))
            continue;
        Status copied = copyTable(file, mdb.get(), entry, copy);
        if (!copied)
            return copied;
    }
    if (!copy.execute("COMMIT"))
        return failure(file, copy.error());
    out = std::move(copy);
    return Status::Ok();
}

BoundedChild::Limits g_accessLimits;

// The child's answer: "K" and the copy's pages, or "E" and the message.
std::string readAccessInChild(const std::filesystem::path& file, const std::vector<std::string>& tables)
{
    PrivateCopy copy;
    Status read = readAccess(file, copy, tables);
    if (!read)
        return "E" + read.message();
    std::string answer = "K";
    if (!copy.serializeTo(answer))
        return "E" + failure(file, "内存不足").message();
    return answer;
}

// Mend: libmdb read the file in the program's own process, where a damaged file crashed the
// program or hung it (and the work-path scan with it); it now reads it in a child process, which
// is killed when it takes too long or too much memory.
Status loadAccess(const std::filesystem::path& file, SqliteHandle& out, const std::vector<std::string>& tables)
{
    BoundedChild::Limits limits = g_accessLimits;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec)
        limits.memory += 4 * std::uint64_t(size);
    BoundedChild::Result result = BoundedChild::Run([&] { return readAccessInChild(file, tables); }, limits);
    switch (result.outcome) {
    case BoundedChild::Outcome::Done: break;
    case BoundedChild::Outcome::TimedOut: {
        const long seconds = std::lround(double(limits.time.count()) / 1000.0);
        return failure(file, "读取超过 " + std::to_string(std::max(seconds, 1L)) + " 秒仍未结束，文件可能已损坏，已停止读取");
    }
    case BoundedChild::Outcome::TooLarge: return failure(file, "读取所需内存超过上限，文件可能已损坏，已停止读取");
    case BoundedChild::Outcome::NotStarted: return failure(file, "无法启动读取进程");
    case BoundedChild::Outcome::Failed:
    default: return failure(file, "文件已损坏，读取时出错中止");
    }
    const std::string& answer = result.bytes;
    if (answer.empty() || (answer[0] != 'K' && answer[0] != 'E'))
        return failure(file, "文件已损坏，读取时出错中止");
    if (answer[0] == 'E')
        return Status::Error(answer.substr(1));

    PrivateCopy copy;
    if (!copy.ok())
        return failure(file, "内存不足");
    switch (copy.deserialize(std::string_view(answer).substr(1))) {
    case PrivateCopy::Restored::Done: break;
    case PrivateCopy::Restored::NoMemory: return failure(file, "内存不足");
    case PrivateCopy::Restored::Refused: return failure(file, "文件已损坏，读取时出错中止");
    }
    Status intact = checkIntact(file, copy);
    if (!intact)
        return intact;
    out = copy.release();
    return Status::Ok();
}
} // namespace

SourceDatabaseLoader::Kind SourceDatabaseLoader::DetectKind(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char head[32] = {};
    if (!in.read(head, sizeof head))
        return Kind::Unknown;
    if (std::memcmp(head, "SQLite format 3", 16) == 0)
        return Kind::Sqlite;
    if (std::memcmp(head + 4, "Standard Jet DB", 15) == 0)
        return Kind::Access;
    return Kind::Unknown;
}

Status SourceDatabaseLoader::Load(const std::filesystem::path& file, SqliteHandle& out, const std::vector<std::string>& tables)
{
    out.reset();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    // Mend: a folder or a device was said not to exist; it does, but it is no file to read.
    if (std::filesystem::is_directory(status))
        return failure(file, "这是一个文件夹，不是数据库文件");
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return failure(file, "这不是普通文件(如设备或管道)，不是数据库文件");
    if (!std::filesystem::is_regular_file(status))
        return failure(file, "文件不存在");
    switch (DetectKind(file)) {
    case Kind::Sqlite: return loadSqlite(file, out);
    case Kind::Access: return loadAccess(file, out, tables);
    default: return failure(file, "不是可识别的数据库文件");
    }
}

BoundedChild::Limits SourceDatabaseLoader::AccessLimits()
{
    return g_accessLimits;
}

void SourceDatabaseLoader::SetAccessLimits(const BoundedChild::Limits& limits)
{
    g_accessLimits = limits;
}
