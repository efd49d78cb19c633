#include "reportcomp/ReportRoutines.h"

#include "ooxml/CellAddress.h"
#include "platform/FileErrorText.h"
#include "platform/GbkCodec.h"
#include "platform/NumberFormat.h"
#include "platform/ReportFolders.h"
#include "platform/TemporaryFiles.h"
#include "platform/TextFile.h"
#include "reportcomp/PordexState.h"

#include <cerrno>
#include <system_error>

namespace
{
std::string trimBlanks(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The result's path: the project's output folder and "Res" + the template's name.
bool prepareResult(ReportTemplate which)
{
    const std::filesystem::path folder = GetOutputFolder();
    if (folder.empty())
        return false;
    State().resultPath = folder / ResultFileName(which);
    return true;
}
}

std::filesystem::path GetOutputFolder()
{
    PordexState& state = State();
    if (Status s = ReportFolders::CheckProjectCode(state.strGCBH); !s) {
        AbortAndCleanUp(s.message());
        return {};
    }
    const std::filesystem::path folder = ReportFolders::ProjectOutputFolder(state.strGCBH);
    // Mend: "Output" itself is made when missing, and a folder that cannot be made is said.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        AbortAndCleanUp("无法创建输出文件夹 " + folder.string() +
                        (error ? ": " + SystemErrorText(error.value()) : std::string()));
        return {};
    }
    // A report that was killed while saving left its temporary in its project's folder; the
    // next report, of whichever project, removes it.
    TemporaryFiles::RemoveStale(ReportFolders::OutputFolder(), TextFile::kTemporaryTag);
    for (std::filesystem::directory_iterator it(ReportFolders::OutputFolder(), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        if (it->is_directory(ignored))
            TemporaryFiles::RemoveStale(it->path(), TextFile::kTemporaryTag);
    }
    return folder;
}

namespace
{
// The template of a report opened into memory, with the result's path set; null (failure
// routine run) when the output folder or the template cannot be had.
template <typename Package>
std::unique_ptr<Package> openTemplate(ReportTemplate which)
{
    State().workbook.reset();
    State().document.reset();
    if (!prepareResult(which))
        return nullptr;
    const std::filesystem::path path = ReportFolders::TemplateFolder() / TemplateFileName(which);
    auto package = std::make_unique<Package>();
    if (Status s = package->Open(path); !s) {
        AbortAndCleanUp("模板文件 " + path.string() + " 无法打开: " + s.message());
        return nullptr;
    }
    return package;
}
}

bool OpenTemplateCopy(ReportTemplate which)
{
    State().workbook = openTemplate<XlsxWorkbook>(which);
    return State().workbook != nullptr;
}

bool OpenReportTemplateCopy(ReportTemplate which)
{
    State().document = openTemplate<DocxDocument>(which);
    return State().document != nullptr;
}

bool SaveResult()
{
    PordexState& state = State();
    if (!ReportRunning())
        return false;
    Status saved = Status::Error("没有打开的报表文件");
    if (state.workbook) {
        // Mend: the template's empty page "备用" stays in the result but hidden, so that it no
        // longer prints as a blank page after the report's own pages.
        const int spare = state.workbook->SheetIndex("备用");
        saved = spare > 1 ? state.workbook->SetSheetHidden(spare, true) : Status::Ok();
        if (saved)
            saved = state.workbook->Save(state.resultPath);
    }
    else if (state.document)
        saved = state.document->Save(state.resultPath);
    state.workbook.reset();
    state.document.reset();
    if (!saved) {
        // Mend: a full disk or a read-only folder was met with the advice to close the program
        // that holds the file; the advice stands only where no such cause is named.
        const std::string& why = saved.message();
        bool causeNamed = false;
        for (const int error : {ENOSPC, EROFS, EACCES, ENOTDIR, ENOENT, EIO})
            causeNamed = causeNamed || why.find(SystemErrorText(error)) != std::string::npos;
        AbortAndCleanUp(causeNamed ? why : why + " 请关闭打开该文件的程序后再试。");
        return false;
    }
    return true;
}

int SplitLine(const std::string& line, std::vector<std::string>& fields)
{
    fields.assign(1, std::string());
    std::string rest = trimBlanks(line);
    if (rest.empty())
        return 0;
    for (auto comma = rest.find(','); comma != std::string::npos; comma = rest.find(',')) {
        fields.push_back(comma == 0 ? std::string(" ") : trimBlanks(rest.substr(0, comma)));
        rest = trimBlanks(rest.substr(comma + 1));
    }
    fields.push_back(rest);
    return int(fields.size()) - 1;
}

bool ReadTransferLines(std::vector<std::string>& lines)
{
    lines.clear();
    const std::string& put = State().transferFile;
    const std::filesystem::path path = put.empty() ? ReportFolders::TransferFile() : std::filesystem::path(put);
    std::string bytes;
    if (!TextFile::ReadAll(path, bytes)) {
        AbortAndCleanUp("数据文件 " + path.string() + " 不存在或无法读取");
        return false;
    }
    std::string text;
    if (Status s = GbkCodec::toUtf8(bytes, text); !s) {
        AbortAndCleanUp("数据文件 " + path.string() + " 无法读取: " + s.message());
        return false;
    }
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

std::string ColumnLetter(int code)
{
    // Mend: past "AZ" the letters go on as a sheet names its columns ("BA"), not "A[".
    return CellAddress::ColumnName(code - 'A' + 1);
}

bool ClearZeroCells(int sheet, const std::string& firstColumn, int firstRow, const std::string& lastColumn,
                    int lastRow)
{
    PordexState& state = State();
    const int first = CellAddress::ColumnNumber(firstColumn);
    const int last = CellAddress::ColumnNumber(lastColumn);
    if (!state.workbook || first == 0 || last == 0) {
        AbortAndCleanUp("清除零值单元格失败: 区域 " + firstColumn + std::to_string(firstRow) + ":" + lastColumn +
                        std::to_string(lastRow) + " 无效");
        return false;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = first; column <= last; ++column) {
            const std::string address = CellAddress{row, column}.ToString();
            XlsxWorkbook::CellValue value;
            if (Status s = state.workbook->GetCell(sheet, address, value); !s) {
                AbortAndCleanUp(s.message());
                return false;
            }
            // Mend: only zeros are cleared; a label such as "合计" in the rectangle stays.
            double number = 1;
            const bool zero = (value.kind == XlsxWorkbook::CellValue::Kind::Number && value.number == 0) ||
                              (value.kind == XlsxWorkbook::CellValue::Kind::Text &&
                               NumberFormat::Parse(value.text, number) && number == 0);
            if (zero)
                if (Status s = state.workbook->Clear(sheet, address); !s) {
                    AbortAndCleanUp(s.message());
                    return false;
                }
        }
    return true;
}

void AbortAndCleanUp(const std::string& message)
{
    PordexState& state = State();
    state.status = 0;
    // Mend: one failure gives one message, the first; the program shows it (it used to be
    // several boxes, or none at all).
    if (state.lastError.empty())
        state.lastError = message.empty() ? std::string("报表生成失败") : message;
    // Mend: nothing is saved on failure, so the previous result stays as it was.
    state.workbook.reset();
    state.document.reset();
}

bool ReportRunning()
{
    return State().status != 0;
}
