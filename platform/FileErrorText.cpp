#include "platform/FileErrorText.h"

#include <cerrno>

std::string GetFileErrorText(const int* cause)
{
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
    default: return fileErrorGeneric;
    }
}
