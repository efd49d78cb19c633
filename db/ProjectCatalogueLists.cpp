#include "db/ProjectCatalogueLists.h"

const std::array<CContentItems, TableCommand::DataCount> g_DataTableItems = {{
    {0, "土层表"},
    {1, "钻孔表"},
    {2, "探井表"},
    {3, "取样表"},
    {4, "原位测试表"},
    {5, "钻孔明细表"},
    {6, "探井明细表"},
    {7, "原位测试明细表一"},
    {8, "原位测试明细表二"},
    {9, "室内试验表"},
}};

const std::array<CContentItems, TableCommand::StatCount> g_StatTableItems = {{
    {0, "钻孔单孔统计表"},
    {1, "钻孔统计表"},
    {2, "探井单孔统计表"},
    {3, "探井统计表"},
    {4, "标贯统计表"},
    {5, "动探统计表"},
    {6, "静探统计表"},
    {7, "十字板剪切统计表"},
    {8, "取样统计表"},
    {9, "室内试验统计表"},
}};

const std::array<CContentItems, TableCommand::UserCount> g_UserTableItems = {{
    {0, "浮动系数表"},
    {1, "技术比例表"},
    {2, "气温调整系数表"},
    {3, "高程调整系数表"},
    {4, "各阶段比例系数表"},
    {5, "专业调整系数表"},
    {6, "作业准备比例系数表"},
    {7, "岩土工程调整系数表"},
    {8, "土质复杂程度表"},
    {9, "石质复杂程度表"},
    {10, "深度划分表"},
    {11, "压力划分表"},
    {12, "岩土工程勘察类型表"},
    {13, "室内试验项目表"},
    {14, "阶段表"},
    {15, "专业表"},
    {16, "取样器表"},
    {17, "钻孔基价表"},
    {18, "探井基价表"},
    {19, "取样基价表"},
    {20, "原位测试基价表"},
    {21, "室内试验项目增加基价表"},
    {22, "水质试验基价表"},
    {23, "土工试验基价表"},
    {24, "岩样加工基价表"},
    {25, "岩石物理力学分析基价表"},
    {26, "岩石化学分析基价表"},
}};

const std::array<CContentItems, TableCommand::StandardCount> g_StandardTableItems = {{
    {0, "标准浮动系数表"},
    {1, "标准技术比例表"},
    {2, "标准气温调整系数表"},
    {3, "标准高程调整系数表"},
    {4, "标准各阶段比例系数表"},
    {5, "标准专业调整系数表"},
    {6, "标准作业准备比例系数表"},
    {7, "标准岩土工程调整系数表"},
    {8, "标准土质复杂程度表"},
    {9, "标准石质复杂程度表"},
    {10, "标准深度划分表"},
    {11, "标准压力划分表"},
    {12, "标准岩土工程勘察类型表"},
    {13, "标准室内试验项目表"},
    {14, "标准阶段表"},
    {15, "标准专业表"},
    {16, "标准取样器表"},
    {17, "标准钻孔基价表"},
    {18, "标准探井基价表"},
    {19, "标准取样基价表"},
    {20, "标准原位测试基价表"},
    {21, "标准室内试验项目增加基价表"},
    {22, "标准水质试验基价表"},
    {23, "标准土工试验基价表"},
    {24, "标准岩样加工基价表"},
    {25, "标准岩石物理力学分析基价表"},
    {26, "标准岩石化学分析基价表"},
}};

TableOpenFlags g_bTableOpen;

int* TableOpenFlag(int commandId)
{
    using namespace TableCommand;
    if (commandId >= DataFirst && commandId < DataFirst + DataCount)
        return &g_bTableOpen.data[size_t(commandId - DataFirst)];
    if (commandId >= StatFirst && commandId < StatFirst + StatCount)
        return &g_bTableOpen.stat[size_t(commandId - StatFirst)];
    if (commandId >= UserFirst && commandId < UserFirst + UserCount)
        return &g_bTableOpen.user[size_t(commandId - UserFirst)];
    if (commandId >= StandardFirst && commandId < StandardFirst + StandardCount)
        return &g_bTableOpen.standard[size_t(commandId - StandardFirst)];
    return nullptr;
}
