#include "db/TableNameMap.h"

#include <iterator>

std::unordered_map<std::string, std::string> g_TableNameByTitle;
std::string g_CurrentTableName = "g_TuCeng";
std::string g_strConfigTableName;
std::string g_strFieldTableName;
std::string g_strLookupTableName;

namespace
{
struct TitleRow
{
    const char* title;
    const char* table;
};

// The order of adding: the library titles, the same titles for the standard library (标准...,
// the same tables: whether a window shows the user's or the template rows is its caller's
// choice), the project and statistics tables, the system tables.
const TitleRow kTitleRows[] = {
        {"浮动系数表", "u_FuDongXS"},
        {"技术比例表", "u_JiShuBL"},
        {"气温调整系数表", "u_QiWenXS"},
        {"高程调整系数表", "u_GaoChengXS"},
        {"各阶段比例系数表", "u_TiaoZhengSX"},
        {"专业调整系数表", "u_ZhuanYeTZXS"},
        {"作业准备比例系数表", "u_ZhunBeiBL"},
        {"岩土工程调整系数表", "u_YTKTYYWFJTZXS"},
        {"土质复杂程度表", "u_TuZhiFZCD"},
        {"石质复杂程度表", "u_YanShiFZCD"},
        {"深度划分表", "u_ShenDuHF"},
        {"压力划分表", "u_YaLiHF"},
        {"岩土工程勘察类型表", "u_KanChaLX"},
        {"室内试验项目表", "u_ShiNeiSYXM"},
        {"阶段表", "u_JieDuan"},
        {"专业表", "u_ZhuanYe"},
        {"取样器表", "u_QuYangQi"},
        {"钻孔基价表", "u_ZuanKongJJ"},
        {"探井基价表", "u_TanJingJJ"},
        {"取样基价表", "u_QuYangJJ"},
        {"原位测试基价表", "u_YuanWeiCSJJ"},
        {"室内试验项目增加基价表", "u_ShiNeiSYZJJJ"},
        {"水质试验基价表", "u_ShuiZhiFXJJ"},
        {"土工试验基价表", "u_TuGongSYJJ"},
        {"岩样加工基价表", "u_YanYangJGJJ"},
        {"岩石物理力学分析基价表", "u_YanShiWLFXJJ"},
        {"岩石化学分析基价表", "u_YanShiHXFXJJ"},
        {"标准浮动系数表", "u_FuDongXS"},
        {"标准技术比例表", "u_JiShuBL"},
        {"标准气温调整系数表", "u_QiWenXS"},
        {"标准高程调整系数表", "u_GaoChengXS"},
        {"标准各阶段比例系数表", "u_TiaoZhengSX"},
        {"标准专业调整系数表", "u_ZhuanYeTZXS"},
        {"标准作业准备比例系数表", "u_ZhunBeiBL"},
        {"标准岩土工程调整系数表", "u_YTKTYYWFJTZXS"},
        {"标准土质复杂程度表", "u_TuZhiFZCD"},
        {"标准石质复杂程度表", "u_YanShiFZCD"},
        {"标准深度划分表", "u_ShenDuHF"},
        {"标准压力划分表", "u_YaLiHF"},
        {"标准岩土工程勘察类型表", "u_KanChaLX"},
        {"标准室内试验项目表", "u_ShiNeiSYXM"},
        {"标准阶段表", "u_JieDuan"},
        {"标准专业表", "u_ZhuanYe"},
        {"标准取样器表", "u_QuYangQi"},
        {"标准钻孔基价表", "u_ZuanKongJJ"},
        {"标准探井基价表", "u_TanJingJJ"},
        {"标准取样基价表", "u_QuYangJJ"},
        {"标准原位测试基价表", "u_YuanWeiCSJJ"},
        {"标准室内试验项目增加基价表", "u_ShiNeiSYZJJJ"},
        {"标准水质试验基价表", "u_ShuiZhiFXJJ"},
        {"标准土工试验基价表", "u_TuGongSYJJ"},
        {"标准岩样加工基价表", "u_YanYangJGJJ"},
        {"标准岩石物理力学分析基价表", "u_YanShiWLFXJJ"},
        {"标准岩石化学分析基价表", "u_YanShiHXFXJJ"},
        {"土层表", "g_TuCeng"},
        {"钻孔表", "g_ZuanKong"},
        {"探井表", "g_TanJing"},
        {"取样表", "g_QuYang"},
        {"原位测试表", "g_YuanWeiCS"},
        {"钻孔明细表", "g_ZuanKongMX"},
        {"探井明细表", "g_TanJingMX"},
        {"原位测试明细表一", "g_YuanWeiMX1"},
        {"原位测试明细表二", "g_YuanWeiMX2"},
        {"室内试验表", "g_ShiNeiSY"},
        {"钻孔单孔统计表", "g_ZuanKongDKTJ"},
        {"钻孔统计表", "g_ZuanKongTJ"},
        {"探井单孔统计表", "g_TanJingDKTJ"},
        {"探井统计表", "g_TanJingTJ"},
        {"标贯统计表", "g_BiaoGuanTJ"},
        {"动探统计表", "g_DongTanTJ"},
        {"静探统计表", "g_JingTanTJ"},
        {"十字板剪切统计表", "g_ShiZiBanTJ"},
        {"取样统计表", "g_QuYangTJ"},
        {"室内试验统计表", "g_ShiNeiSYTJ"},
        {"数据库配置表", "u_PeiZhi"},
        {"数据库字段表", "g_ZiDuan"},
        {"数据库对照表", "g_DuiZhao"},
};
} // namespace

void InitTableNameMap()
{
    static_assert(std::size(kTitleRows) == 77, "27 library titles twice, 20 project titles, 3 system titles");
    for (const TitleRow& row : kTitleRows)
        g_TableNameByTitle[row.title] = row.table;
}

bool LookupTableName(const std::string& title, std::string& tableName)
{
    auto it = g_TableNameByTitle.find(title);
    if (it == g_TableNameByTitle.end())
        return false;
    tableName = it->second;
    return true;
}
