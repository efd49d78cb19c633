#include "schema/FeeDatabaseBuilder.h"

#include "db/CADODataBase.h"
#include "db/ScriptDatabase.h"
#include "platform/TemporaryFiles.h"
#include "platform/FileErrorText.h"
#include "platform/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace
{

// Removes the temporary file (and SQLite's journal of it) unless released.
class TempDatabaseFile
{
public:
    // Holds the lock of the temporary open on fd until the file is removed or renamed.
    TempDatabaseFile(std::filesystem::path path, int fd) : m_path(std::move(path)), m_lock(fd) {}
    ~TempDatabaseFile()
    {
        if (m_path.empty())
            return;
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
        std::filesystem::remove(m_path.string() + "-journal", ec);
    }
    TempDatabaseFile(const TempDatabaseFile&) = delete;
    TempDatabaseFile& operator=(const TempDatabaseFile&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    std::filesystem::path m_path;
    // Declared last: let go after the file is removed (or, released, once renamed).
    TemporaryLock m_lock;
};

std::string errnoText(int err)
{
    return SystemErrorText(err);
}

// Line number (from 1) of position pos in text.
int lineAt(const char* text, const char* pos)
{
    int line = 1;
    for (const char* p = text; p < pos; ++p)
        if (*p == '\n')
            ++line;
    return line;
}

// Runs every statement of sql; on failure names the script and the line the failing
// statement starts on.
bool runScript(ScriptDatabase& db, const std::string& sql, const std::filesystem::path& script, std::string& message)
{
    std::size_t failedAt = 0;
    std::string reason;
    if (db.runScript(sql, failedAt, reason))
        return true;
    // Skip the blanks and comments before the statement for the line number.
    const char* start = sql.c_str();
    const char* p = start + failedAt;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    message = "执行脚本 " + script.filename().string() + " 出错（第" + std::to_string(lineAt(start, p)) + "行）: " + reason;
    return false;
}

bool checkDatabase(ScriptDatabase& db, std::string& message)
{
    std::vector<std::string> rows;
    if (!db.queryColumn("PRAGMA foreign_key_check", rows)) {
        message = "外键检查无法执行: " + db.sqliteText();
        return false;
    }
    if (!rows.empty()) {
        message = "外键检查不通过: 表 " + rows.front() + " 中有 " + std::to_string(rows.size()) + " 处引用了不存在的记录";
        return false;
    }
    if (!db.queryColumn("PRAGMA integrity_check", rows) || rows.size() != 1 || rows.front() != "ok") {
        message = "数据库完整性检查不通过: " + (rows.empty() ? db.sqliteText() : rows.front());
        return false;
    }
    return true;
}

// Moves from to to unless to exists. Returns 0, or the errno of the failure (EEXIST when
// something stands at to).
int renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;
    // The file system cannot rename without replacing: a hard link refuses an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    return errno;
}

// Flushes a file to disk; 0 or the errno of the failure.
int syncFile(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& dir)
{
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool targetExists(const std::filesystem::path& target)
{
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(target, ec));
}

// The fee database of the scripts in file (a new empty file beside the target, named for it in
// messages): the scripts run in order, the program's mark set, the result checked and closed.
// False with message set when any step fails.
bool buildInto(const std::filesystem::path& file, const std::string& name, const std::vector<SchemaFile>& scripts,
               std::string& message)
{
    ScriptDatabase db;
    if (Status opened = db.open(file); !opened) {
        message = "无法创建数据库文件 " + name + ": " + opened.message();
        return false;
    }
    // A build that fails is thrown away whole, so the temporary file needs no journal on
    // disk and no syncing while the scripts run (they may hold their own transactions).
    std::string error;
    if (!runScript(db, "PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF; PRAGMA foreign_keys = ON;",
                   "PRAGMA", error)) {
        message = error;
        return false;
    }
    for (const SchemaFile& script : scripts) {
        std::string sql;
        if (!TextFile::ReadAll(script.path, sql)) {
            message = "无法读取数据库脚本 " + script.path.string();
            return false;
        }
        if (!runScript(db, sql, script.path, error)) {
            message = error;
            return false;
        }
    }
    // The mark by which the program tells its fee databases from any other file.
    if (!runScript(db, "PRAGMA application_id = " + std::to_string(CADODataBase::kFeeApplicationId) + ";",
                   "PRAGMA", error)) {
        message = error;
        return false;
    }
    if (db.inTransaction()) {
        message = "数据库脚本中有未提交的事务";
        return false;
    }
    if (!checkDatabase(db, error)) {
        message = error;
        return false;
    }
    if (!db.close()) {
        message = "无法关闭数据库文件 " + file.string();
        return false;
    }
    return true;
}

} // namespace

FeeDatabaseBuilder::FeeDatabaseBuilder(std::vector<SchemaFile> scripts) : m_scripts(std::move(scripts)) {}

FeeDatabaseBuilder::Result FeeDatabaseBuilder::Create(const std::filesystem::path& target, std::string& message) const
{
    message.clear();
    const std::string name = target.string();
    if (target.empty() || target.filename().empty()) {
        message = "数据库文件名不正确: " + name;
        return Result::Failed;
    }
    if (targetExists(target)) {
        // An empty file is refused too (initdb never replaces a file: nothing can be lost between
        // a check and the rename), but the user is told that it is empty, since the program
        // refuses such a file as its fee database and sends the user here.
        std::error_code ec;
        const bool empty = std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec)) &&
                           std::filesystem::file_size(target, ec) == 0 && !ec;
        message = empty ? "文件 " + name + " 已存在（空文件），不能覆盖；如不再需要，请先删除它再创建。"
                        : "文件 " + name + " 已存在，不能覆盖。";
        return Result::TargetExists;
    }

    const std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            message = "无法创建数据库文件 " + name + ": " + SystemErrorText(ec.value());
            return Result::Failed;
        }
    }

    // A unique name beside the target: the rename stays on one file system, and a run that
    // is killed leaves only this name, never one that looks like the finished database. The
    // name carries the process id: what a killed run left is removed here by the next one.
    TemporaryFiles::RemoveStale(folder.empty() ? std::filesystem::path(".") : folder, "initdb");
    std::filesystem::path temporary;
    int fd = TemporaryFiles::Create(target, "initdb", temporary);
    if (fd < 0) {
        message = "无法创建数据库文件 " + name + ": " + errnoText(errno);
        return Result::Failed;
    }
    // SQLite builds the database in the file; the lock stays with temp while it does.
    TempDatabaseFile temp(temporary, fd);
    ::close(fd);

    if (!buildInto(temp.path(), name, m_scripts, message))
        return Result::Failed;
    if (int err = syncFile(temp.path()); err != 0) {
        message = "无法写入数据库文件 " + name + ": " + errnoText(err);
        return Result::Failed;
    }

    int err = renameNoReplace(temp.path(), target);
    if (err == EEXIST) {
        message = "文件 " + name + " 已存在，不能覆盖。";
        return Result::TargetExists;
    }
    if (err != 0) {
        message = "无法创建数据库文件 " + name + ": " + errnoText(err);
        return Result::Failed;
    }
    temp.release();
    syncFolder(folder);
    return Result::Created;
}
