// The fee report's transfer file: the project's work categories, the workbooks made, the fee
// subtotal of every statistics table in both passes, the technical-work ratios, the floating
// coefficient and the fee worked out from them.

#include "export/CStatReportEngine.h"

#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "export/TransferFile.h"
#include "platform/IMessageService.h"
#include "platform/IProgress.h"
#include "platform/NumberFormat.h"
#include "platform/ProgressMeter.h"
#include "platform/ReportFileNames.h"
#include "platform/ReportFolders.h"
#include "stats/StatFieldReader.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
struct FeeCategory
{
    const char* name;  // as the report names it
    const char* table; // its statistics table in g_TJResult
    int category;      // BiaoZhunXuHao
};

constexpr FeeCategory kFeeCategories[8] = {
    {"钻孔", "g_ZuanKongDKTJ", 0}, {"探井", "g_TanJingDKTJ", 0}, {"取样", "g_QuYangTJ", 0},
    {"室内试验", "g_ShiNeiSYTJ", 1}, {"标贯", "g_BiaoGuanTJ", 0},  {"动探", "g_DongTanTJ", 0},
    {"静探", "g_JingTanTJ", 0},     {"十字板", "g_ShiZiBanTJ", 0},
};

const char* const kCategoryTexts[15] = {
    "岩土工程勘察,", "室内试验,",  "工程测量,",     "岩土工程设计与检测监测,", "水文地质勘察,",
    "工程水文气象勘察,", "工程物探,", "煤炭专业,",   "水利水电专业,",          "电力专业,",
    "长输管道专业,",   "铁路专业,", "公路专业,",     "通信专业,",              "海洋专业,",
};

// x to whole cents, as a person reads "%.2lf" back.
double r2(double x)
{
    return NumberFormat::RoundDecimal(x, 2);
}

std::string f2(double x)
{
    return TransferFile::Number(x, 2);
}

const char* gradeText(int grade)
{
    return grade == 0 ? "甲级" : grade == 1 ? "乙级" : grade == 2 ? "丙级" : "";
}

// Beyond this a double no longer holds whole cents (its step passes 0.01 above 2^46, about
// 7e13): "%.2lf" would print digits that mean nothing.
constexpr double kLargestPrintable = 1e13;

// What the user is told to do about a library row, or a sum, the report cannot read.
const char* const kCorrectAdvice = "请改正后重新生成报告。";
const char* const kRecomputeAdvice = "请重新统计后再生成报告。";

// The report cannot work out the figure labelled so: reader says which row holds what value.
Status cannotWorkOut(const std::string& label, const StatFieldReader& reader)
{
    return Status::Error("报告中的“" + label + "”无法得出：" + reader.Error());
}

// A figure the report prints with two decimals, and the rows it comes from ("" for none).
struct PrintedFigure
{
    std::string label;
    double value;
    std::vector<std::string> from;
};

// An error naming the first figure that is no finite number or too large to print, and its rows.
Status CheckPrintable(const std::vector<PrintedFigure>& figures)
{
    for (const PrintedFigure& figure : figures) {
        if (std::isfinite(figure.value) && std::fabs(figure.value) < kLargestPrintable)
            continue;
        std::string rows;
        for (const std::string& row : figure.from)
            if (!row.empty())
                rows += (rows.empty() ? "" : "、") + row;
        return Status::Error("报告中的“" + figure.label + "”为 " + NumberFormat::Shortest(figure.value) +
                             "，超出可以打印的数值范围" + (rows.empty() ? "" : "。它由 " + rows + " 得出") +
                             "。请改正后重新生成报告。");
    }
    return Status::Ok();
}
}

std::string CStatReportEngine::GetWorkCategoryList(int list) const
{
    std::string text;
    const int first = list == 0 ? 0 : 7;
    const int last = list == 0 ? 6 : 14;
    if (list != 0 && !m_bSpecialStandards)
        return text;
    for (int i = first; i <= last; ++i)
        if (m_session.categories[std::size_t(i)])
            text += kCategoryTexts[i];
    return text;
}

std::string CStatReportEngine::GetProducedTableList() const
{
    std::string text;
    const std::filesystem::path folder = ReportFolders::ProjectOutputFolder(m_projectCode);
    for (const ReportTemplateInfo& info : AllReportTemplates()) {
        std::error_code error;
        if (info.id != ReportTemplate::Report && std::filesystem::is_regular_file(folder / ResultFileName(info.id), error))
            text += std::string(info.title) + ",";
    }
    return text;
}

Status CStatReportEngine::GetTableSum(int k, int pass, double& sum)
{
    const FeeCategory& c = kFeeCategories[k - 1];
    CADORecordset set(&Database());
    // Mend: a g_TJResult (or a column of it) that is not there counted as no sum, and the report
    // showed a fee of 0.00 as if nothing had been computed; the database is damaged, so say it.
    if (!set.Open("Select ShunXuHao, dSum from g_TJResult Where GongChengXuHao=? AND BiaoZhunXuHao=? AND TableName=? "
                  "AND HaveJiuZuanKong=? Order by ShunXuHao",
                  CADORecordset::openQuery, {m_session.projectNo, c.category, std::string(c.table), pass}))
        return Status::Error("统计结果表 g_TJResult 无法读取，数据库已损坏或不完整：\n" +
                             DbErrorTranslator::UserText(set.GetLastErrorString()));
    // Mend: a sum that is text (a database made before the number columns refused it) counted
    // as 0 and its subtotal line vanished, and a negative sum lowered the fee; both are refused,
    // naming the row. A new computation writes the sums again.
    StatFieldReader reader(set, 0, -1, kRecomputeAdvice);
    sum = 0;
    for (; !set.IsEof(); set.MoveNext()) {
        sum += reader.NonNegative(1, 0.0, "概算小计");
        if (!reader.Ok())
            return cannotWorkOut(std::string(c.name) + (pass ? "" : "(仅新孔)") + "概算小计", reader);
    }
    return Status::Ok();
}

Status CStatReportEngine::GetTechRatio(int grade, int category, double& ratio, bool& found)
{
    ratio = 1.0;
    found = false;
    CADORecordset set(&Database());
    const bool opened =
        category == 0 ? set.Open("Select XiangMu1, BiaoZhunXuHao, JiShuBiLi from u_JiShuBL Where GongChengXuHao=? AND "
                                 "BiaoZhunXuHao=0 AND XiangMu1=?",
                                 CADORecordset::openQuery, {m_session.projectNo, std::string(gradeText(grade))})
                      : set.Open("Select XiangMu1, BiaoZhunXuHao, JiShuBiLi from u_JiShuBL Where GongChengXuHao=? AND "
                                 "BiaoZhunXuHao=1",
                                 CADORecordset::openQuery, {m_session.projectNo});
    if (!opened || set.IsEof())
        return Status::Ok();
    found = true;
    // Mend: a ratio that is text counted as 0, and a negative one gave a negative technical fee.
    StatFieldReader reader(set, 0, 1, kCorrectAdvice);
    ratio = reader.NonNegative(2, 0.0);
    return reader.Ok() ? Status::Ok()
                       : cannotWorkOut(category == 0 ? "岩土勘察技术比例系数" : "室内试验技术比例系数", reader);
}

Status CStatReportEngine::GetFloatCoefficient(double investment, double& coefficient, std::string* row)
{
    coefficient = 1.0;
    CADORecordset set(&Database());
    if (!set.Open("Select TouZiQiShiZhi, TouZiZhongZhiZhi, FuDongXiShu, FuDongXiShu2 from u_FuDongXS Where "
                  "GongChengXuHao=? AND BiaoZhunXuHao=0 Order by rowid",
                  CADORecordset::openQuery, {m_session.projectNo}))
        return Status::Ok();
    // Mend: a bound or fraction that is text counted as 0 and could pick another row; it is
    // refused, as is a fraction below -1, whose factor (1 + fraction) would turn the fee negative.
    StatFieldReader reader(set, 0, -1, kCorrectAdvice);
    const char* columns[4] = {"TouZiQiShiZhi", "TouZiZhongZhiZhi", "FuDongXiShu", "FuDongXiShu2"};
    for (; !set.IsEof(); set.MoveNext()) {
        // Mend: each row is read afresh and a null reads as 0, as every other null read does; a
        // null used to keep the row before's value, so a stale rate could raise the fee.
        double values[4] = {};
        for (int i = 0; i < 4; ++i)
            values[i] = reader.Double(i, 0.0);
        if (!reader.Ok())
            return cannotWorkOut("该工程浮动系数", reader);
        const bool open = std::fabs(values[1] + 1) < 0.001;
        if (investment >= values[0] && (open || investment < values[1])) {
            for (int i = 2; i < 4; ++i)
                if (values[i] < -1)
                    reader.Refuse(i, "小于 -1，浮动系数 (1 + " + std::string(columns[i]) + ") 为负");
            if (!reader.Ok())
                return cannotWorkOut("该工程浮动系数", reader);
            if (row)
                *row = "u_FuDongXS 中投资额 " + NumberFormat::Shortest(values[0]) +
                       (open ? " 以上" : " 至 " + NumberFormat::Shortest(values[1])) + " 一行的 FuDongXiShu " +
                       NumberFormat::Shortest(values[2]) + "、FuDongXiShu2 " + NumberFormat::Shortest(values[3]);
            coefficient = (1 + values[2]) * (1 + values[3]);
            return Status::Ok();
        }
    }
    return Status::Ok();
}

Status CStatReportEngine::BuildReportText(std::vector<std::string>& lines)
{
    lines.clear();
    // Mend: the subtotals, ratios and coefficient come from one snapshot of the database, so
    // that a statistics run beside the report never gives it half old, half new figures.
    std::optional<ReadSnapshot> snapshot;
    if (Status s = BeginSnapshot(snapshot); !s)
        return s;
    // Shown on until the report is made; the export hides it however it ends.
    ProgressMeter progress(m_session.progress);
    progress.start("正在生成勘察报告Word文件...", 10);
    progress.keepShown();
    progress.position(1);
    const auto step = [&](int position) { progress.position(static_cast<std::size_t>(position)); };
    lines.push_back(TransferFile::Field(m_projectName) + "," + TransferFile::Field(m_projectCode) + "\n");
    step(2);
    lines.push_back(GetWorkCategoryList(0) + "\n");
    step(3);
    lines.push_back(GetWorkCategoryList(1) + "\n");
    step(4);
    lines.push_back(GetProducedTableList() + "\n");
    step(5);

    double totalAll = 0, totalNew = 0, labAll = 0, labNew = 0;
    // The subtotals of each category, all holes and new holes.
    double sums[8][2] = {};
    for (int k = 1; k <= 8; ++k) {
        for (int pass : {1, 0})
            if (Status s = GetTableSum(k, pass, sums[k - 1][1 - pass]); !s)
                return s;
        const double all = sums[k - 1][0], fresh = sums[k - 1][1];
        // A category with a nonzero all-holes subtotal always has a new-holes line too.
        if (k == 4 && std::fabs(all) > 0.001) {
            labAll = all;
            labNew = fresh;
        }
        totalAll += all;
        totalNew += fresh;
    }

    // Mend: a ratio that is not in the library (or a project without a grade) used to count as
    // 100 % without a word; the user is asked before such a report is made.
    bool geoFound = true, labFound = true;
    double rg = 1.0, rl = 1.0, f = 1.0;
    std::string floatRow;
    if (Status s = GetTechRatio(m_nProjectGrade, 0, rg, geoFound); !s)
        return s;
    if (Status s = GetTechRatio(m_nProjectGrade, 1, rl, labFound); !s)
        return s;
    if (Status s = GetFloatCoefficient(m_dProjectInvestment, f, &floatRow); !s)
        return s;
    const double geoTech = (r2(totalAll) - r2(labAll)) * r2(rg);
    const double labTech = r2(labAll) * r2(rl);
    const double techTotal = r2(geoTech) + r2(labTech);
    // The base price adds the technical fee unrounded, so its middle figure may differ by a
    // cent from the technical fee's line: as the fee has always been worked out.
    const double techExact = (totalAll - labAll) * rg + labAll * rl;
    const double base = r2(totalNew) + r2(techExact);
    const double fee = r2(base) * r2(f);

    // Mend: a figure that is no finite number, or too large for two decimals to hold its cents,
    // is refused with the rows it came from; a finite ratio of 1e308 printed "inf％" and a fee
    // of "inf" as if the report were sound.
    {
        const std::string sumsRow = "g_TJResult 中各统计表的合计";
        const std::string geoRow = geoFound ? "u_JiShuBL 中岩土工程勘察" + std::string(gradeText(m_nProjectGrade)) +
                                                  "一行的 JiShuBiLi " + NumberFormat::Shortest(rg)
                                            : std::string();
        const std::string labRow =
            labFound ? "u_JiShuBL 中室内试验一行的 JiShuBiLi " + NumberFormat::Shortest(rl) : std::string();
        std::vector<PrintedFigure> figures;
        for (int k = 1; k <= 8; ++k)
            for (int pass : {1, 0}) {
                const FeeCategory& c = kFeeCategories[k - 1];
                figures.push_back({std::string(c.name) + (pass ? "" : "(仅新孔)") + "概算小计",
                                   sums[k - 1][1 - pass],
                                   {"g_TJResult 中 " + std::string(c.table) + " 的合计（HaveJiuZuanKong 为 " +
                                    std::to_string(pass) + "）"}});
            }
        figures.push_back({"岩土勘察技术比例系数", rg * 100, {geoRow}});
        figures.push_back({"室内试验技术比例系数", rl * 100, {labRow}});
        figures.push_back({"该工程浮动系数", (f - 1) * 100, {floatRow}});
        figures.push_back({"所有合计", totalAll, {sumsRow}});
        figures.push_back({"所有合计(仅新孔)", totalNew, {sumsRow}});
        figures.push_back({"岩土勘察技术费用", geoTech, {sumsRow, geoRow}});
        figures.push_back({"室内试验技术费用", labTech, {sumsRow, labRow}});
        figures.push_back({"总计工程勘察技术工作收费", techTotal, {sumsRow, geoRow, labRow}});
        figures.push_back({"总计工程勘察收费基准价", techExact, {sumsRow, geoRow, labRow}});
        figures.push_back({"总计工程勘察收费基准价", base, {sumsRow, geoRow, labRow}});
        figures.push_back({"总计工程勘察收费", fee, {sumsRow, geoRow, labRow, floatRow}});
        if (Status s = CheckPrintable(figures); !s)
            return s;
    }

    for (int k = 1; k <= 8; ++k) {
        const double all = sums[k - 1][0], fresh = sums[k - 1][1];
        const std::string name = kFeeCategories[k - 1].name;
        if (std::fabs(all) > 0.001) {
            lines.push_back(name + "概算小计：" + f2(all) + " (元)\n");
            lines.push_back(name + "(仅新孔)概算小计：" + f2(fresh) + " (元)\n");
        }
    }
    step(6);

    std::string missing;
    if (!geoFound && std::fabs(totalAll - labAll) > 0.001)
        missing += *gradeText(m_nProjectGrade) ? std::string("岩土工程勘察 ") + gradeText(m_nProjectGrade) +
                                                     " 的技术工作比例 (u_JiShuBL) 没有记录。\n"
                                               : std::string("工程没有勘察等级 (甲级、乙级或丙级), 找不到岩土工程勘察的技术工作比例。\n");
    if (!labFound && std::fabs(labAll) > 0.001)
        missing += "室内试验的技术工作比例 (u_JiShuBL) 没有记录。\n";
    if (!missing.empty() &&
        Ask(missing + "\n按 100% 计算技术工作费用并继续生成报告吗?", "警告", IMessageService::Buttons::YesNo,
            IMessageService::Icon::Warning, IMessageService::Answer::No) != IMessageService::Answer::Yes)
        return Status::Error({});

    lines.push_back("所有合计：" + f2(totalAll) + " (元)\n");
    step(7);
    lines.push_back("所有合计(仅新孔)：" + f2(totalNew) + " (元)\n");
    step(8);
    lines.push_back("室内试验合计：" + f2(labAll) + " (元)\n");
    step(9);
    lines.push_back("室内试验合计(仅新孔)：" + f2(labNew) + " (元)\n");
    step(10);
    lines.push_back("岩土勘察技术比例系数：" + f2(rg * 100) + "％\n");
    lines.push_back("室内试验技术比例系数：" + f2(rl * 100) + "％\n");
    lines.push_back("岩土勘察技术费用 = (" + f2(totalAll) + " - " + f2(labAll) + ") × " + f2(rg) + " = " + f2(geoTech) +
                    "(元)\n");
    lines.push_back("室内试验技术费用 = " + f2(labAll) + " × " + f2(rl) + " = " + f2(labTech) + "(元)\n");
    lines.push_back("总计工程勘察技术工作收费 = " + f2(geoTech) + " + " + f2(labTech) + " = " + f2(techTotal) + "(元)\n");
    lines.push_back("总计工程勘察实物工作收费 = " + f2(totalNew) + "(元)\n");
    lines.push_back("总计工程勘察收费基准价 = " + f2(totalNew) + " + " + f2(techExact) + " = " + f2(base) + " (元)\n");
    lines.push_back("该工程浮动系数为 = " + f2((f - 1) * 100) + "％\n");
    lines.push_back("总计工程勘察收费 = " + f2(base) + " × " + f2(f) + " = " + f2(fee) + "(元) \n");
    return Status::Ok();
}
