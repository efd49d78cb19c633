/*
 * Holds a zip archive in memory as an ordered list of parts, with an index from name to position.
 * Open reads the parts and lets go of the archive, so Find, Put and Remove work on memory alone
 * and reach the disk only through SaveAs. The index must agree with the positions in the list, so
 * whatever changes the list's make-up updates the index too. SaveAs builds a new archive in a
 * memory buffer and hands the finished bytes to TextFile.
 */
#include "ooxml/ZipPackage.h"

#include "platform/FileErrorText.h"
#include "platform/TextFile.h"

#include <zip.h>

#include <memory>
#include <vector>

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
    // The second code is a system error number only for ZIP_ET_SYS; for zlib errors it is a zlib
    // code, which SystemErrorText would misread.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        text += "：" + SystemErrorText(zip_error_code_system(error));
    return text;
}

// For a failed zip_open, which leaves a bare code and no archive to ask.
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

}

Status ZipPackage::Open(const std::filesystem::path& path)
{
    m_parts.clear();
    m_index.clear();
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive)
        return Status::Error("无法打开文件 " + path.string() + ": " + zipError(code));
    // zip_discard closes without writing, on each way out from here.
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
        // stat.size is the uncompressed size, so the buffer takes the whole part. An empty part
        // reads 0 bytes and passes the check below.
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

// The pointer aims into m_parts, so a later Put, Remove or Open can make it dangle. An unknown
// name gives nullptr.
const std::string* ZipPackage::Find(const std::string& name) const
{
    const auto it = m_index.find(name);
    return it == m_index.end() ? nullptr : &m_parts[it->second].bytes;
}

void ZipPackage::Put(const std::string& name, std::string bytes)
{
    if (const auto it = m_index.find(name); it != m_index.end()) {
        // Replacing in place keeps the part's position in the saved archive; a new name goes to
        // the end.
        m_parts[it->second].bytes = std::move(bytes);
        return;
    }
    m_index[name] = m_parts.size();
    m_parts.push_back({name, std::move(bytes)});
}

void ZipPackage::Remove(const std::string& name)
{
    std::erase_if(m_parts, [&](const Part& part) { return part.name == name; });
    // Erasing moves later parts down, so the positions are built afresh: with A, B, C, removing A
    // takes C from 2 to 1. As in Open, the first of equal names wins.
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
    const auto failed = [&path](const std::string& why) { return Status::Error("无法写入文件 " + path.string() + ": " + why); };
    // Mend: libzip saved into a file of its own made from the temporary's name and renamed it over
    // the temporary, so the file then renamed into place was not the one whose lock kept the
    // clean-ups of other processes away. The package is now built in memory and written by
    // TextFile, through one locked temporary renamed into place when complete.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!archive) {
        const std::string why = zipErrorText(&error);
        zip_error_fini(&error);
        // The archive takes over the buffer only when zip_open_from_source succeeds, so after a
        // failure it is still ours to free.
        if (buffer)
            zip_source_free(buffer);
        return failed(why);
    }
    zip_error_fini(&error);
    // The buffer outlives the archive: its bytes are read after the archive is written.
    zip_source_keep(buffer);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> bufferOwner(buffer, &zip_source_free);

    // Office wants the content types first; the rest keep their order.
    std::vector<const Part*> order;
    // Two passes: A, [Content_Types].xml, B is written as [Content_Types].xml, A, B.
    for (const Part& part : m_parts)
        if (part.name == "[Content_Types].xml")
            order.push_back(&part);
    for (const Part& part : m_parts)
        if (part.name != "[Content_Types].xml")
            order.push_back(&part);

    for (const Part* part : order) {
        // The final 0 leaves the bytes owned by m_parts. libzip reads them only in zip_close, so
        // they must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, part->bytes.data(), part->bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, part->name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source passes to the archive only when zip_file_add succeeds. The error text is
            // fetched before zip_discard frees the archive that holds it.
            if (source)
                zip_source_free(source);
            const std::string why = zipError(archive);
            zip_discard(archive);
            return failed(why);
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    // The parts are compressed and written to the buffer here. Success frees the archive; failure
    // leaves it open, hence the discard.
    if (zip_close(archive) != 0) {
        const std::string why = zipError(archive);
        zip_discard(archive);
        return failed(why);
    }

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer, &stat) != 0 || zip_source_open(buffer) != 0)
        return failed(zipErrorText(zip_source_error(buffer)));
    std::string bytes(stat.size, '\0');
    const zip_int64_t got = zip_source_read(buffer, bytes.data(), stat.size);
    zip_source_close(buffer);
    if (got < 0 || zip_uint64_t(got) != stat.size)
        return failed(zipErrorText(zip_source_error(buffer)));
    // Nothing touches path before this call, so any earlier failure leaves an existing file as it
    // was.
    return TextFile::WriteAtomic(path, bytes);
}
