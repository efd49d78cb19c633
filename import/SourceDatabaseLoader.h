#pragma once
// SourceDatabaseLoader: reads an investigation database file into a private SQLite database held
// in memory, which the import then queries. The file itself is opened read-only and never
// written: whatever the import does to its source (the cone-penetration merge of edition 9.0)
// happens to the private copy.
//
// Two kinds of file are read, told apart by their first bytes and not by their names:
//   - an Access database (Jet 3 or Jet 4, "Standard Jet DB"), table by table through libmdb;
//   - a SQLite database, copied whole with SQLite's backup API.
//
// A damaged file is refused, never imported in part or as empty: libmdb reads an Access file in a
// child process bounded in time and memory (a damaged file can make libmdb crash, loop for ever
// or grow without end, printing warnings by the megabyte), and every copy must pass SQLite's
// integrity check before anything queries it.
//
// The copy of an Access table keeps its name, its column names and, per table, the rows in the
// order the file stores them (the copy's rowid order), which is the order an unordered query of
// the old program met them in. Declared types are chosen so that the recordset reports the
// Access types: text VARCHAR(n) and memo LONGTEXT (both COLLATE NOCASE, as Access compares and
// sorts text without regard to case), byte BYTE, integer SMALLINT, long integer INTEGER, single
// SINGLE, double DOUBLE, currency CURRENCY, yes/no BIT (true -1, false 0), date DATETIME (text
// "YYYY-MM-DD hh:mm:ss" as libmdb converts it), binary LONGBINARY; OLE objects are left null.
// Numbers are read from the stored bytes, never through printed text, so no locale can touch them.

#include "db/SqliteHandle.h"
#include "platform/BoundedChild.h"
#include "platform/Status.h"

#include <filesystem>
#include <string>
#include <vector>

class SourceDatabaseLoader
{
public:
    enum class Kind { Unknown, Access, Sqlite };

    // The kind of database file by its first bytes; Unknown also when it cannot be read.
    static Kind DetectKind(const std::filesystem::path& file);

    // Loads file into a new in-memory database and hands it over in out (for
    // CADODataBase::OpenPrivateCopy). tables, when not empty, limits an Access file to the named
    // tables (compared without regard to case; a name that is missing is no error); a SQLite file
    // is always copied whole. On failure out is null and the error names the file and the reason
    // in Chinese.
    static Status Load(const std::filesystem::path& file, SqliteHandle& out, const std::vector<std::string>& tables = {});

    // How long (10 s) and with how much memory (1 GiB, plus four times the file's size) an
    // Access file may be read before it is refused. Tests shorten the time.
    static BoundedChild::Limits AccessLimits();
    static void SetAccessLimits(const BoundedChild::Limits& limits);
};
