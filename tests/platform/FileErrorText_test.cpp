// The sentences that say why a text file for import or export could not be opened.

#include "platform/FileErrorText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace
{
// The cause goes in by pointer, and null gives the same general sentence as 0 and 1. The values 15
// and -1, just past each end of the known 0 to 14, fall back to it too, so an unknown cause still
// yields text.
TEST(FileErrorText, EachCauseHasItsSentence)
{
    const std::pair<int, const char*> cases[] = {
        {0, "发生了不可预料的错误."},  {1, "发生了不可预料的错误."}, {2, "文件不能找到."},
        {3, "所给文件的路径有错."},    {4, "打开文件数太多."},       {5, "文件不允许访问."},
        {6, "无效的文件."},            {7, "当前路径不能被修改."},   {8, "当前路径太长."},
        {9, "搜索文件时出错."},        {10, "硬件设备出错."},        {11, "该文件不允许共享."},
        {12, "当前区域已经被锁定."},   {13, "磁盘空间已满."},        {14, "已经到达文件末尾."},
        {15, "发生了不可预料的错误."}, {-1, "发生了不可预料的错误."},
    };
    for (const auto& [cause, text] : cases) {
        SCOPED_TRACE(cause);
        EXPECT_EQ(GetFileErrorText(&cause), text);
    }
    EXPECT_EQ(GetFileErrorText(nullptr), "发生了不可预料的错误.");
}

// The system's reasons in Chinese, never its English texts; a full disk and a read-only place
// are named as such.
TEST(FileErrorText, SystemErrorsHaveChineseSentences)
{
    const std::pair<int, const char*> cases[] = {
        {EROFS, "文件系统是只读的，无法写入"}, {ENOTDIR, "路径中的某一级不是文件夹"}, {ENOSPC, "磁盘空间已满"},
        {ENOENT, "文件或文件夹不存在"},        {EACCES, "没有访问权限"},              {EPIPE, "系统错误（错误号 32）"},
    };
    for (const auto& [error, text] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(SystemErrorText(error), text);
    }
    // Sweeps 1 to 133, beyond the table above: a number without its own sentence, as 32 (EPIPE)
    // is, must not let the system's wording through either.
    for (int error = 1; error < 134; ++error) {
        const std::string text = SystemErrorText(error);
        EXPECT_EQ(text.find(std::generic_category().message(error)), std::string::npos) << error;
        EXPECT_EQ(text.find("关闭"), std::string::npos) << error;
    }
}

// The causes returned are the numbers GetFileErrorText takes, so EROFS gives 5 and from there
// "文件不允许访问.". Several errors may share a cause, and EPIPE, which matches none, gives 1, the
// general sentence.
TEST(FileErrorText, SystemErrorsMapToCauses)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4}, {EACCES, 5}, {EROFS, 5},
        {EISDIR, 6}, {EIO, 10},    {EBUSY, 11},       {ENOLCK, 12}, {ENOSPC, 13}, {EPIPE, 1},
    };
    for (const auto& [error, cause] : cases) {
        SCOPED_TRACE(error);
        EXPECT_EQ(FileErrorCauseFromErrno(error), cause);
    }
}
} // namespace
