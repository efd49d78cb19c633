#pragma once
// The transfer file "1.txt" between the report export and the report component: comma-separated
// lines, GBK, CR LF line ends, numbers with "." whatever the locale. Fields are never quoted, so
// a text put in a line must not hold a comma: Field() makes it safe.
//
// An object of this class is one export's own transfer file: a new file of a unique name in the
// user's data folder (".tqtemp-export-<pid>-XXXXXX", made with O_EXCL), whose path the export
// hands to the report component, removed when the object goes, locked while it exists. Two
// exports at once (the program beside "tqadmin report") never read or remove each other's file.

#include "platform/Status.h"
#include "platform/TemporaryFiles.h"

#include <filesystem>
#include <string>
#include <vector>

class TransferFile
{
public:
    // A group of a priced block without data.
    static constexpr const char* kEmptyGroup = "0.0,0.0,1.0,0.0,";

    // A user's text as one field: "," becomes the full-width "，", line breaks are dropped.
    static std::string Field(const std::string& text);
    // The number with `decimals` decimals, "." as separator ("%.3lf" without the locale).
    static std::string Number(double value, int decimals);
    // "q,p,c,a," with three decimals each: quantity, unit price, coefficient, amount.
    static std::string Group(double quantity, double unitPrice, double coefficient, double amount);

    // Writes the lines (UTF-8, each ending in "\n") to path as GBK with CR LF line ends,
    // replacing the file at once. An empty array is an error ("nothing to write"), and so is a
    // character that GBK cannot hold: the message names it.
    static Status WriteLinesToFile(const std::filesystem::path& path, const std::vector<std::string>& lines);
    // Removes the shared "1.txt" that an earlier version of the program left; a missing file is
    // no error.
    static void Remove();
    // Removes the transfer files of exports that were killed before they could remove their own.
    static void RemoveStale();
    // The tag of an export's transfer file name (see TemporaryFiles).
    static constexpr const char* kTemporaryTag = "export";

    TransferFile() = default;
    ~TransferFile() { Discard(); }
    TransferFile(const TransferFile&) = delete;
    TransferFile& operator=(const TransferFile&) = delete;

    // Makes this export's file and writes the lines into it, as WriteLinesToFile does.
    Status Write(const std::vector<std::string>& lines);
    // Makes this export's file and writes the bytes (GBK already) into it.
    Status WriteBytes(const std::string& bytes);
    // The file's path; empty before a write.
    const std::filesystem::path& Path() const { return m_path; }
    // Removes the file now (the destructor does it otherwise).
    void Discard();

private:
    // The lines as the file's bytes: GBK, CR LF; an error names a character GBK cannot hold.
    static Status Encode(const std::vector<std::string>& lines, std::string& gbk);

    std::filesystem::path m_path;
    // The file's lock, held while it exists (a clean-up of another process leaves it alone).
    TemporaryLock m_lock;
};
