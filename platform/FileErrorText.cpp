/*
 * Turns file error numbers into Chinese text by two routes. SystemErrorText words an errno
 * directly, while FileErrorCauseFromErrno first reduces it to a cause code that GetFileErrorText
 * then words. The second route is coarser: EROFS becomes code 5 and reads as plain denied access,
 * where SystemErrorText says the file system is read-only.
 */
#include "platform/FileErrorText.h"

#include <cerrno>

std::string GetFileErrorText(const int* cause)
{
    // A null pointer is read as the generic cause, which has no case here and so reaches the
    // default text.
    switch (cause ? *cause : fileErrorGeneric) {
    case fileErrorNotFound: return "文件不能找到.";
    case fileErrorBadPath: return "所给文件的路径有错.";
    case fileErrorTooManyOpenFiles: return "打开文件数太多.";
    case fileErrorAccessDenied: return "文件不允许访问.";
    case fileErrorInvalidFile: return "无效的文件.";
    case fileErrorRemoveCurrentDir: return "当前路径不能被修改.";
    // The program has always shown this text for a full directory.
    case fileErrorDirectoryFull: return "当前路径太长.";
    case fileErrorBadSeek: return "搜索文件时出错.";
    case fileErrorHardIO: return "硬件设备出错.";
    case fileErrorSharingViolation: return "该文件不允许共享.";
    case fileErrorLockViolation: return "当前区域已经被锁定.";
    case fileErrorDiskFull: return "磁盘空间已满.";
    case fileErrorEndOfFile: return "已经到达文件末尾.";
    default: return "发生了不可预料的错误.";
    }
}

std::string SystemErrorText(int error)
{
    switch (error) {
    case ENOENT: return "文件或文件夹不存在";
    case ENOTDIR: return "路径中的某一级不是文件夹";
    case EISDIR: return "这是一个文件夹，不是文件";
    case ENAMETOOLONG: return "路径或文件名太长";
    case EACCES:
    case EPERM: return "没有访问权限";
    case EROFS: return "文件系统是只读的，无法写入";
    case ENOSPC:
#if defined(EDQUOT)
    // Guarded because not every platform defines EDQUOT; a used-up quota reads the same as a full
    // disk.
    case EDQUOT:
#endif
        return "磁盘空间已满";
    case EIO: return "磁盘读写错误";
    case EEXIST: return "文件已存在";
    case ENOTEMPTY: return "文件夹不是空的";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    case EBUSY:
    case ETXTBSY: return "文件正被使用";
    case ENOLCK: return "无法锁定文件";
    case EXDEV: return "不能在两个磁盘之间移动文件";
    case ELOOP: return "路径中的链接太多";
    case EINVAL: return "无效的文件或路径";
    case ENOMEM: return "内存不足";
    case EFBIG: return "文件太大";
    // The number is kept in the text so that an unlisted error can still be identified, for
    // example 错误号 5000.
    default: return "系统错误（错误号 " + std::to_string(error) + "）";
    }
}

// Several errno values share one code, so the original number cannot be recovered from the result;
// keep the errno if SystemErrorText is needed as well.
int FileErrorCauseFromErrno(int error)
{
    switch (error) {
    case ENOENT: return fileErrorNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return fileErrorBadPath;
    case EMFILE:
    case ENFILE: return fileErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return fileErrorAccessDenied;
    case EISDIR:
    case EINVAL: return fileErrorInvalidFile;
    case EIO: return fileErrorHardIO;
    case ETXTBSY:
    case EBUSY: return fileErrorSharingViolation;
    case ENOLCK: return fileErrorLockViolation;
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return fileErrorDiskFull;
    // Zero lands here too, so "no error" gives 1 and not fileErrorNone; call this only after a
    // failure.
    default: return fileErrorGeneric;
    }
}
