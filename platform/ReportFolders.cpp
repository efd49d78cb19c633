#include "platform/ReportFolders.h"

#include "platform/ExecutableFolder.h"
#include "platform/ShellServices.h"
#include "platform/UserFolders.h"

namespace
{
bool programPathSetting(std::string& path)
{
    return ReadProgramPath(path) && !path.empty();
}
}

std::filesystem::path ReportFolders::ProgramFolder()
{
    // Mend: the program and the component used to resolve this differently (one fell back to
    // the filesystem root, the other to its own folder and a failure), and the component
    // lower-cased the path; now both share this one rule and keep the case.
    std::string path;
    if (programPathSetting(path))
        return path;
    // Mend: without the setting, results went beside the executable, a folder the user may
    // not be able to write and that a new build replaces; they go below the user's data folder.
    return UserFolders::dataFolder();
}

std::filesystem::path ReportFolders::TemplateFolder()
{
    std::string path;
    if (programPathSetting(path))
        return std::filesystem::path(path) / kTemplateFolderName;
    // Without the setting: the templates installed in the user's data folder, else the ones
    // built beside the program (only read from, never written).
    const std::filesystem::path installed = UserFolders::dataFolder() / kTemplateFolderName;
    std::error_code error;
    if (std::filesystem::is_directory(installed, error))
        return installed;
    return ExecutableFolder() / kTemplateFolderName;
}

std::filesystem::path ReportFolders::TransferFile()
{
    // Mend: "1.txt" used to live in the current folder, which may be "/" or read-only when the
    // program is started from a desktop launcher; the user's data folder is always writable.
    return UserFolders::dataFolder() / kTransferFileName;
}

Status ReportFolders::CheckProjectCode(const std::string& projectCode)
{
    // Mend: the code becomes a folder name below Output; "..", "/" or an empty code would put
    // results outside the project's folder or into Output itself.
    bool blank = true;
    bool unsafe = false;
    for (unsigned char c : projectCode) {
        if (c != ' ' && c != '\t')
            blank = false;
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            unsafe = true;
    }
    if (blank || unsafe || projectCode == "." || projectCode == "..")
        return Status::Error("工程编号\"" + projectCode +
                             "\"不能用作文件夹名: 编号不能为空, 不能是 . 或 .., 不能含有 / 或 \\。请修改工程编号后再生成。");
    return Status::Ok();
}
