// pordex_probe: drives the report component from the command line, for checks and tests.
//
//   pordex_probe call METHOD --transfer FILE [--code CODE] [--money 0|1] [--type N] [--yuanwei N]
//                    [--utf8 1]
//       Loads the component through the dispatch layer by its ProgID, writes a transfer file of
//       its own (as an export does), puts its path and the properties and calls the report method (fnCreateZK, fnCreateZK_DK,
//       fnCreateQY, fnCreateShNSY, fnCreateYuanWei or fnCreateReport). The transfer file is
//       GBK as the program writes it, or UTF-8 with LF line ends given --utf8 1. Prints the result folder
//       or the component's error; exit 0 when the report was produced, 1 when not.
//
//   pordex_probe sheets WORKBOOK
//       Prints the number of sheets a print of the workbook shows (the sheets not hidden), then
//       one line per sheet: its name and "hidden" for a hidden one.
//
//   pordex_probe fill TEMPLATE OUT
//       Fills a copy of a workbook template's page sheet with a header and sample values (or a
//       document template's placeholders with sample texts) and saves it as OUT: a quick look at
//       a template as a filled report.

#include "export/TransferFile.h"
#include "ooxml/CellAddress.h"
#include "platform/DispatchDriver.h"
#include "platform/GbkCodec.h"
#include "platform/PordexDispIds.h"
#include "platform/ReportFileNames.h"
#include "platform/ReportFolders.h"
#include "platform/TextFile.h"
#include "reportcomp/PordexState.h"
#include "reportcomp/ReportRoutines.h"
#include "reportcomp/SheetRoutines.h"
#include "reportcomp/TemplateLayout.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
namespace fs = std::filesystem;

int usage()
{
    std::fprintf(stderr, "usage: pordex_probe call METHOD --transfer FILE [--code CODE] [--money 0|1] [--type N] "
                         "[--yuanwei N]\n       pordex_probe fill TEMPLATE OUT\n       pordex_probe sheets WORKBOOK\n");
    return 2;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "pordex_probe: %s\n", message.c_str());
    return 1;
}

int call(int argc, char** argv)
{
    const std::map<std::string, DispId> methods = {
        {"fnCreateZK", PordexDispIds::fnCreateZK},           {"fnCreateZK_DK", PordexDispIds::fnCreateZK_DK},
        {"fnCreateQY", PordexDispIds::fnCreateQY},           {"fnCreateShNSY", PordexDispIds::fnCreateShNSY},
        {"fnCreateYuanWei", PordexDispIds::fnCreateYuanWei}, {"fnCreateReport", PordexDispIds::fnCreateReport}};
    const auto method = methods.find(argv[2]);
    if (method == methods.end())
        return usage();
    std::map<std::string, std::string> options = {{"--code", "PROBE"}, {"--money", "0"}, {"--type", "1"},
                                                  {"--yuanwei", "1"}};
    for (int i = 3; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    if (!options.count("--transfer"))
        return usage();

    std::string bytes;
    if (!TextFile::ReadAll(options["--transfer"], bytes))
        return fail("cannot read " + options["--transfer"]);
    if (options["--utf8"] == "1") {
        std::string crlf;
        for (char c : bytes) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        if (Status s = GbkCodec::fromUtf8(crlf, bytes); !s)
            return fail(s.message());
    }
    TransferFile transfer;
    if (Status s = transfer.WriteBytes(bytes); !s)
        return fail(s.message());

    DispatchDriver component;
    if (Status s = component.CreateDispatch(PordexDispIds::kProgId); !s)
        return fail(s.message());
    using namespace PordexDispIds;
    const std::pair<DispId, Variant> puts[] = {
        {strGCBH, Variant::String(options["--code"])},
        {nGongChengXuHao, Variant::I4(1)},
        {nBiaoZhunXuHao, Variant::I4(0)},
        {bWithMoney, Variant::I4(std::atoi(options["--money"].c_str()))},
        {nZK_TJ_Type, Variant::I4(std::atoi(options["--type"].c_str()))},
        {nYuanWeiLX, Variant::I4(std::atoi(options["--yuanwei"].c_str()))},
        {strTransferFile, Variant::String(transfer.Path().string())},
    };
    for (const auto& [id, value] : puts)
        if (Status s = component.SetProperty(id, value); !s)
            return fail(s.message());
    Variant result;
    const Status called = component.InvokeHelper(method->second, result);
    transfer.Discard();
    std::int16_t produced = 0;
    if (!called || !result.toInt16(produced) || produced == 0) {
        const std::string error = called ? component.GetProperty(strLastError).toString() : called.message();
        return fail("report not produced: " + error);
    }
    std::printf("%s\n", ReportFolders::ProjectOutputFolder(options["--code"]).c_str());
    return 0;
}

int sheets(const fs::path& path)
{
    XlsxWorkbook book;
    if (Status s = book.Open(path); !s)
        return fail(s.message());
    int shown = 0;
    for (int i = 1; i <= book.SheetCount(); ++i)
        shown += book.SheetHidden(i) ? 0 : 1;
    std::printf("%d\n", shown);
    for (int i = 1; i <= book.SheetCount(); ++i)
        std::printf("%s%s\n", book.SheetName(i).c_str(), book.SheetHidden(i) ? " hidden" : "");
    return 0;
}

int fill(const fs::path& templatePath, const fs::path& out)
{
    const ReportTemplateInfo* info = nullptr;
    for (const ReportTemplateInfo& t : AllReportTemplates())
        if (templatePath.filename() == t.fileName)
            info = &t;
    if (!info)
        return fail("not a report template: " + templatePath.string());
    PordexState& state = State();
    state.status = 1;
    state.strGCBH = "GC-2024-017";
    state.projectName = "滨江新区综合楼岩土工程勘察";
    state.team = "勘察一队";
    state.techLead = "王工";
    state.date = "2024年 3月 5日";

    if (info->id == ReportTemplate::Report) {
        DocxDocument doc;
        if (Status s = doc.Open(templatePath); !s)
            return fail(s.message());
        std::vector<std::pair<std::string, std::string>> words;
        for (const char* word :
             {"g_strgcmc", "g_strgcbh", "g_strcommonbiaozhun", "g_strspecialbiaozhun", "g_strtablenames", "g_strsums",
              "g_strsumTwo", "g_strjishuxishu", "g_eachJiShuShoufei", "g_jiShuHeJi", "g_shiWuShouFei",
              "g_ShouFeiJiZhunJia", "g_strfudongxishu", "g_strall"})
            words.emplace_back(word, std::string("样例 ") + word);
        if (Status s = doc.ReplaceWords(words); !s)
            return fail(s.message());
        if (Status s = doc.Save(out); !s)
            return fail(s.message());
        return 0;
    }

    const TemplateLayout* layout = TemplateLayoutOf(info->id);
    state.workbook = std::make_unique<XlsxWorkbook>();
    XlsxWorkbook& book = *state.workbook;
    if (Status s = book.Open(templatePath); !s)
        return fail(s.message());
    if (Status s = book.CopySheetBefore(1, 1); !s)
        return fail(s.message());
    if (Status s = book.RenameSheet(1, "样例"); !s)
        return fail(s.message());
    if (!FillSheetHeader(layout->headerLayout, 1))
        return fail(state.lastError);
    if (*layout->pageTextCell)
        (void)book.SetText(1, layout->pageTextCell, "第 1 页  共 1  页");
    const int first = CellAddress::ColumnNumber(layout->firstValueColumn);
    const int last = CellAddress::ColumnNumber(layout->lastValueColumn);
    for (int row = layout->firstDataRow; row < layout->firstDataRow + 3; ++row) {
        (void)book.SetText(1, CellAddress{int(row), 1}.ToString(), row == layout->firstDataRow ? "0.0≤D＜10.0" : "10.0≤D");
        for (int column = first; column <= last; ++column)
            (void)book.SetNumber(1, CellAddress{row, column}.ToString(), row * 10 + column + 0.5);
    }
    for (int column = first; column <= last; ++column)
        (void)book.SetNumber(1, CellAddress{layout->pageTotalRow, column}.ToString(), 1234.5);
    if (Status s = book.Save(out); !s)
        return fail(s.message());
    return 0;
}
}

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "fill")
        return fill(argv[2], argv[3]);
    if (argc >= 3 && std::string(argv[1]) == "sheets")
        return sheets(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "call")
        return call(argc, argv);
    return usage();
}
