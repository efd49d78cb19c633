#include "ooxml/ZipPackage.h"

#include "platform/FileErrorText.h"
#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"

#include <zip.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace
{
// libzip's error in Chinese: what failed, and the system's reason when there is one.
std::string zipErrorText(const zip_error_t* error)
{
    std::string text;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP: text = "不是有效的 Office 文件（不是压缩包）"; break;
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ZLIB: text = "文件已损坏"; break;
    case ZIP_ER_NOENT: text = "文件不存在"; break;
    case ZIP_ER_EXISTS: text = "文件已存在"; break;
    case ZIP_ER_OPEN: text = "无法打开文件"; break;
    case ZIP_ER_TMPOPEN: text = "无法创建临时文件"; break;
    case ZIP_ER_READ: text = "读取出错"; break;
    case ZIP_ER_SEEK: text = "读写出错"; break;
    case ZIP_ER_WRITE: text = "写入出错"; break;
    case ZIP_ER_CLOSE: text = "无法关闭文件"; break;
    case ZIP_ER_RENAME: text = "无法改名"; break;
    case ZIP_ER_REMOVE: text = "无法删除文件"; break;
    case ZIP_ER_MEMORY: text = "内存不足"; break;
    case ZIP_ER_RDONLY: text = "文件是只读的"; break;
    default: text = "压缩包操作失败（错误代码 " + std::to_string(zip_error_code_zip(error)) + "）"; break;
    }
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += "：" + SystemErrorText(zip_error_code_system(error));
    return text;
}

std::string zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

std::string zipError(zip_t* archive)
{
    return zipErrorText(zip_get_error(archive));
}

// The save's temporary beside the target (".tqtemp-tmp-<pid>-XXXXXX"), made
// with O_EXCL and removed on every way out unless it became the target. It names the process,
// so that the next report can remove what a killed one left (TemporaryFiles::RemoveStale).
class TemporaryBeside
{
public:
    explicit TemporaryBeside(const std::filesystem::path& target)
    {
        const int fd = TemporaryFiles::Create(target, TextFile::kTemporaryTag, m_path);
        if (fd < 0) {
            m_error = errno;
            m_path.clear();
        } else {
            // libzip gives the result the temporary's mode; mkstemp made it 0600. A replaced
            // result keeps its mode, a new one is readable by all, as TextFile's are.
            struct stat st {};
            ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
            ::close(fd);
        }
    }
    ~TemporaryBeside()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove(m_path, ignored);
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    bool made() const { return !m_path.empty(); }
    int error() const { return m_error; }
    const std::filesystem::path& path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    std::filesystem::path m_path;
    int m_error = 0;
};
}

Status ZipPackage::Open(const std::filesystem::path& path)
{
    m_parts.clear();
    m_index.clear();
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive)
        return Status::Error("无法打开文件 " + path.string() + ": " + zipError(code));
    std::unique_ptr<zip_t, decltype(&zip_discard)> owner(archive, &zip_discard);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            return Status::Error("文件 " + path.string() + " 已损坏: " + zipError(archive));
        std::string name = stat.name;
        if (!name.empty() && name.back() == '/')
            continue; // folder entries carry nothing
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file)
            return Status::Error("文件 " + path.string() + " 的部件 " + name + " 无法读取: " + zipError(archive));
        std::string bytes(stat.size, '\0');
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (got < 0 || zip_uint64_t(got) != stat.size)
            return Status::Error("文件 " + path.string() + " 的部件 " + name + " 无法读取");
        m_index.try_emplace(name, m_parts.size()); // a name stored twice: the first is the one found
        m_parts.push_back({std::move(name), std::move(bytes)});
    }
    return Status::Ok();
}

const std::string* ZipPackage::Find(const std::string& name) const
{
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_parts[it->second].bytes;
}

void ZipPackage::Put(const std::string& name, std::string bytes)
{
    if (const auto it = m_index.find(name); it != m_index.end()) {
        m_parts[it->second].bytes = std::move(bytes);
        return;
    }
    m_index[name] = m_parts.size();
    m_parts.push_back({name, std::move(bytes)});
}

void ZipPackage::Remove(const std::string& name)
{
    std::erase_if(m_parts, [&](const Part& part) { return part.name == name; });
    m_index.clear();
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        m_index.try_emplace(m_parts[i].name, i);
}

std::vector<std::string> ZipPackage::Names() const
{
    std::vector<std::string> names;
    for (const Part& part : m_parts)
        names.push_back(part.name);
    return names;
}

Status ZipPackage::SaveAs(const std::filesystem::path& path) const
{
    TemporaryBeside temp(path);
    if (!temp.made())
        return Status::Error("无法写入文件 " + path.string() + ": " + SystemErrorText(temp.error()));
    const std::filesystem::path& temporary = temp.path();
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return Status::Error("无法写入文件 " + path.string() + ": " + zipError(code));

    // Office wants the content types first; the rest keep their order.
    std::vector<const Part*> order;
    for (const Part& part : m_parts)
        if (part.name == "[Content_Types].xml")
            order.push_back(&part);
    for (const Part& part : m_parts)
        if (part.name != "[Content_Types].xml")
            order.push_back(&part);

    for (const Part* part : order) {
        zip_source_t* source = zip_source_buffer(archive, part->bytes.data(), part->bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, part->name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            const std::string why = zipError(archive);
            zip_discard(archive);
            return Status::Error("无法写入文件 " + path.string() + ": " + why);
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) {
        const std::string why = zipError(archive);
        zip_discard(archive);
        return Status::Error("无法写入文件 " + path.string() + ": " + why);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
        return Status::Error("无法写入文件 " + path.string() + ": " + SystemErrorText(error.value()));
    temp.release();
    return Status::Ok();
}
