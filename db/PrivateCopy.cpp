/*
 * Holds one in-memory SQLite database and fills it by statements, by a backup from a file or from
 * serialized pages. The methods share the handle m_db, so ok() must hold before statements are run
 * or pages serialized.
 */
#include "db/PrivateCopy.h"

#include "db/SqliteStatement.h"

#include <sqlite3.h>

#include <cstring>

PrivateCopy::PrivateCopy()
{
    sqlite3* db = nullptr;
    // SQLite leaves the handle null only when it cannot allocate one, so a null m_db means memory
    // ran short.
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    m_db.reset(db);
}

std::string PrivateCopy::error() const
{
    return m_db ? sqlite3_errmsg(m_db.get()) : "内存不足";
}

bool PrivateCopy::execute(const std::string& sql)
{
    return sqlite3_exec(m_db.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status PrivateCopy::copyFile(const std::filesystem::path& file)
{
    sqlite3* raw = nullptr;
    // Read-only, and without SQLITE_OPEN_CREATE: the source file is never changed.
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before rc is tested: a failed open can still leave a handle, which holds the error
    // text.
    SqliteHandle source(raw);
    if (rc != SQLITE_OK)
        return Status::Error(source ? sqlite3_errmsg(source.get()) : "内存不足");
    if (!m_db)
        return Status::Error("内存不足");
    sqlite3_backup* backup = sqlite3_backup_init(m_db.get(), "main", source.get(), "main");
    if (!backup)
        return Status::Error(error());
    // -1 copies all pages in one step, so success is SQLITE_DONE, not SQLITE_OK.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return Status::Error(rc == SQLITE_NOTADB ? "不是数据库文件" : sqlite3_errstr(rc));
    return Status::Ok();
}

bool PrivateCopy::intact()
{
    // The 1 stops the check at the first problem; a sound database gives the single row "ok".
    SqliteStatement check(m_db.get(), "PRAGMA integrity_check(1)");
    return check.ok() && check.step() == SQLITE_ROW && check.column(0).toText() == "ok";
}

bool PrivateCopy::serializeTo(std::string& out)
{
    sqlite3_int64 size = 0;
    unsigned char* pages = sqlite3_serialize(m_db.get(), "main", &size, 0);
    // Null with size 0 is an empty database, which appends nothing and succeeds.
    if (!pages && size > 0)
        return false;
    if (pages)
        out.append(reinterpret_cast<const char*>(pages), size_t(size));
    sqlite3_free(pages);
    return true;
}

PrivateCopy::Restored PrivateCopy::deserialize(std::string_view pages)
{
    if (pages.empty())
        return Restored::Done;
    // Must come from SQLite's allocator, because the flags below let SQLite resize and free the
    // buffer itself.
    auto* buffer = static_cast<unsigned char*>(sqlite3_malloc64(pages.size()));
    if (!buffer)
        return Restored::NoMemory;
    std::memcpy(buffer, pages.data(), pages.size());
    // SQLite owns the buffer from here, also when it refuses it.
    const int rc = sqlite3_deserialize(m_db.get(), "main", buffer, sqlite3_int64(pages.size()),
                                       sqlite3_int64(pages.size()),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    return rc == SQLITE_OK ? Restored::Done : Restored::Refused;
}
