#pragma once
// PrivateCopy: a SQLite database held in memory that an investigation source is read into, so
// that the import queries (and, merging, changes) the copy and never the file. The loader fills
// it; CADODataBase::OpenPrivateCopy then takes its handle over.

#include "db/SqliteHandle.h"
#include "platform/Status.h"

#include <filesystem>
#include <string>
#include <string_view>

class PrivateCopy
{
public:
    // A new, empty database in memory; ok() is false when memory ran short.
    PrivateCopy();

    bool ok() const { return m_db != nullptr; }
    // The database, for the statements that fill it (SqliteStatement); null when !ok().
    sqlite3* get() const { return m_db.get(); }
    // Hands the database over; this object is empty afterwards.
    SqliteHandle release() { return std::move(m_db); }

    // SQLite's text of the copy's last failure; "内存不足" when there is no copy.
    std::string error() const;

    // Runs statements without parameters (CREATE TABLE, BEGIN, COMMIT).
    bool execute(const std::string& sql);

    // Copies the whole database file into this one. The file is opened read-only: never created,
    // never written. On failure the error is SQLite's reason ("不是数据库文件" for a file that is
    // none), without the file's name.
    Status copyFile(const std::filesystem::path& file);

    // Whether the copy passes SQLite's full integrity check (indexes compared with their tables).
    bool intact();

    // The copy's pages appended to out (none for an empty database); false when memory ran short.
    bool serializeTo(std::string& out);
    // Makes the copy the database of pages, as serializeTo gave them (empty pages change nothing).
    enum class Restored
    {
        Done,
        NoMemory,
        Refused // SQLite did not take the pages
    };
    Restored deserialize(std::string_view pages);

private:
    SqliteHandle m_db;
};
