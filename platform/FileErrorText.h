#pragma once
// The Chinese sentence that tells the user why a text file for import or export could not be
// opened. The cause codes are those the file routines have always reported (2 file not found ...
// 14 end of file); FileErrorCauseFromErrno turns a system error number into such a code.

#include <string>

// File error causes.
enum FileErrorCause {
    fileErrorNone = 0,
    fileErrorGeneric = 1,
    fileErrorNotFound = 2,
    fileErrorBadPath = 3,
    fileErrorTooManyOpenFiles = 4,
    fileErrorAccessDenied = 5,
    fileErrorInvalidFile = 6,
    fileErrorRemoveCurrentDir = 7,
    fileErrorDirectoryFull = 8,
    fileErrorBadSeek = 9,
    fileErrorHardIO = 10,
    fileErrorSharingViolation = 11,
    fileErrorLockViolation = 12,
    fileErrorDiskFull = 13,
    fileErrorEndOfFile = 14,
};

// The text for *cause; causes without a text of their own (0, 1, 15, negative, a null pointer)
// give "发生了不可预料的错误.".
std::string GetFileErrorText(const int* cause);

// What a system error number (errno) means, in Chinese, as the user is told why a file or folder
// could not be read or written: EROFS "文件系统是只读的，无法写入", ENOTDIR "路径中的某一级不是
// 文件夹", ENOSPC "磁盘空间已满" ...; a number without a sentence of its own gives
// "系统错误（错误号 N）". The system's own English text never reaches the user.
std::string SystemErrorText(int error);

// The cause code of a system error number (errno): ENOENT 2, ENOTDIR/ENAMETOOLONG 3,
// EMFILE/ENFILE 4, EACCES/EPERM/EROFS 5, EISDIR/EINVAL 6, EIO 10, ETXTBSY/EBUSY 11, ENOLCK 12,
// ENOSPC/EDQUOT 13; anything else 1.
int FileErrorCauseFromErrno(int error);
