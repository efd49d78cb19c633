#pragma once
// tqadmin report: a statistics workbook of a project, headlessly, as the statistics tab's
// "生成表格" makes it, or with --fee-report the fee report document: the transfer file, the
// report component, the result below the program folder's Output/<project code>. An existing
// result is replaced; nothing is opened; a question about a missing ratio is answered No.

#include <ostream>
#include <string>
#include <vector>

class ReportCommand
{
public:
    static const char* Usage();
    // args: DB PROJECT (TABLE | --fee-report) [--money 0|1] [--out DIR] [--team T] [--lead L] [--date D]
    //       [--transfer-out FILE], the options in any place, each at most once. TABLE is a statistics
    //       table's name or its title ("g_ZuanKongTJ" or "钻孔统计表"). Prints the result's path; 0
    //       when it was produced.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

    enum Result
    {
        kDone = 0,
        kFailed = 1,
        kUsage = 64
    };
};
