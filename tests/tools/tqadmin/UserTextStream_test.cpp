// tqadmin's error stream: what the commands write reaches the user as Chinese, a kept database
// error held until its description has come.
#include "tools/tqadmin/UserTextStream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
TEST(UserTextStream, AKeptErrorWrittenPieceByPieceBecomesItsDescription)
{
    std::ostringstream target;
    {
        UserTextStream err(target);
        err << "连接概算数据库错误!\n";
        EXPECT_EQ(target.str(), "连接概算数据库错误!\n");
        err << "Connection String = Data Source=a.db;\nCADODataBase Error\n\tCode = 0000000e\n";
        // Held: its description has not come yet.
        EXPECT_EQ(target.str(), "连接概算数据库错误!\n");
        err << "\tCode meaning = x\n\tSource = SQLite\n\tDescription = unable to open database file\n";
        err << "no newline at the end: Read-only file system";
    }
    EXPECT_EQ(target.str(), "连接概算数据库错误!\n无法打开数据库文件：文件不存在，或没有访问权限。请检查文件路径和权限。\n"
                            "no newline at the end: 文件系统是只读的，无法写入");
}
} // namespace
