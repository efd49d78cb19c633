#include "editor/TableWindowController.h"

#include "db/BatchEditFields.h"
#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/DbErrorTranslator.h"
#include "db/LibraryCopy.h"
#include "db/ProjectRecords.h"
#include "db/ReadSnapshot.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "db/TableQuery.h"
#include "db/TableRowBatch.h"
#include "db/TableTextImport.h"
#include "editor/RecordsetTableModel.h"
#include "platform/DelimitedText.h"
#include "platform/DelimitedTextReader.h"
#include "platform/FileErrorText.h"
#include "platform/IMessageService.h"
#include "platform/ListSplitter.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramTitle.h"
#include "platform/TextFile.h"
#include "stats/CStatCalculator.h"
#include "stats/StatTableRegistry.h"

#include <QString>

#include <algorithm>
#include <cassert>
#include <cmath>

const char* const TableWindowController::kAppTitle = kProgramTitle;

namespace
{
// "File Path Name: <path> " and the reason for a file that could not be read or written.
std::string fileErrorText(const std::string& path, int systemError)
{
    const int cause = FileErrorCauseFromErrno(systemError);
    return "File Path Name: <" + path + "> " + GetFileErrorText(&cause);
}
} // namespace

TableWindowController::TableWindowController(RecordsetTableModel& model, CADODataBase& editor, FeeSession& fee)
    : m_model(model), m_editor(editor), m_fee(fee), m_columns(model)
{
}

TableWindowController::~TableWindowController()
{
    // The model must let go of the recordset before the recordset goes.
    m_model.setRecordset(nullptr);
}

void TableWindowController::SetMessageService(IMessageService* messages)
{
    assert(messages);
    m_messages = messages;
}

void TableWindowController::ShowStop(const std::string& text)
{
    Messages().messageBox(text, kAppTitle, IMessageService::Buttons::Ok, IMessageService::Icon::Error);
}

void TableWindowController::ShowNote(const std::string& text)
{
    Messages().messageBox(text, "提示", IMessageService::Buttons::Ok, IMessageService::Icon::Warning);
}

int TableWindowController::TableProjectNo() const
{
    return m_table.showTemplateRows ? -1 : m_table.projectNo;
}

bool TableWindowController::ProjectStillThere(CADODataBase& connection)
{
    if (m_table.showTemplateRows || m_table.projectNo < 0)
        return true;
    bool gone = false;
    const Status same =
        ProjectRecords::CheckProjectUnchanged(connection, m_table.projectNo, m_table.projectCode, &gone);
    if (!gone)
        return true;
    if (m_projectGone)
        m_projectGone(same.message());
    else
        ShowStop(same.message());
    return false;
}

bool TableWindowController::ReadProjectRows(const Layout& layout, bool& gone)
{
    ProjectRecords::BeforeProjectWrite(m_fee, m_editor);
    ReadSnapshot snapshot(m_editor);
    // Mend: a window opened or re-queried after another program had deleted its project and
    // made one that took its number showed the new project's rows under the old title.
    gone = !ProjectStillThere(m_editor);
    if (gone) {
        m_model.setRecordset(nullptr);
        m_recordset.reset();
        return false;
    }
    return OpenRows(layout);
}

int TableWindowController::IsLabTestTable(const std::string& table)
{
    return TableCatalogue::IsLaboratoryTable(table) ? 1 : 0;
}

// ---- Loading ----

bool TableWindowController::Load(const TableRequest& table, Layout& layout)
{
    m_table = table;
    m_columns.Reset(&m_editor, m_messages, table.tableName, table.projectNo);
    // Mend: the captions follow the table's own category; the old global still held the
    // category of whatever table had last started a new row.
    const int category = table.category >= 0 ? table.category : IsLabTestTable(table.tableName);
    if (!ReadFieldCaptions(category))
        ShowStop("数据表格表头映射失败!");
    layout = ReadTableLayout();
    if (!m_editor.IsOpen()) {
        ShowStop("数据库打开失败!");
        return false;
    }
    bool gone = false;
    if (!ReadProjectRows(layout, gone)) {
        if (!gone)
            ShowStop("数据表打开失败!");
        return false;
    }
    return true;
}

bool TableWindowController::Requery(Layout& layout)
{
    layout = ReadTableLayout();
    bool gone = false;
    return m_editor.IsOpen() && ReadProjectRows(layout, gone);
}

bool TableWindowController::ReadFieldCaptions(int category)
{
    m_fieldCaptions.clear();
    if (!m_editor.IsOpen())
        return true;
    if (!TableLayoutStore::ReadCaptions(m_editor, m_table.fieldTable, category, m_fieldCaptions)) {
        ShowStop("数据库字段表打开失败!");
        return false;
    }
    return true;
}

TableWindowController::Layout TableWindowController::ReadTableLayout() const
{
    return TableLayoutStore::ReadLayout(m_editor, m_table.configTable, m_table.tableName);
}

bool TableWindowController::OpenRows(const Layout& layout)
{
    m_model.setRecordset(nullptr);
    m_recordset = std::make_unique<CADORecordset>(&m_editor);
    if (!TableQuery::IsPlainIdentifier(m_table.tableName)) {
        m_recordset.reset();
        return false;
    }
    // Mend: the sort text is used only when it names the table's own columns; an empty or foreign
    // text (no layout row, a typing error in the layout table) loads the rows unsorted instead of
    // failing or running whatever SQL the text held.
    std::string orderBy;
    if (!ListSplitter::Trim(layout.order).empty()) {
        const std::vector<std::string> names = TableLayoutStore::ColumnNames(m_editor, m_table.tableName);
        if (!names.empty())
            TableQuery::CheckOrderBy(layout.order, names, orderBy);
    }
    // Mend: a standard-library window keeps showing the template rows when it is re-queried.
    if (!m_recordset->Open(TableQuery::RowQuery(m_table.tableName, orderBy), CADORecordset::openQuery,
                           {DbValue(TableProjectNo())})) {
        m_recordset->Close();
        m_recordset.reset();
        return false;
    }
    m_model.setRecordset(m_recordset.get());
    return true;
}

void TableWindowController::ApplyTableLayout(const Layout& layout)
{
    std::vector<std::string> hidden;
    ListSplitter::SplitList(layout.hidden, hidden);
    m_hidden.assign(size_t(m_model.columnCount()), false);
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const std::string field = m_model.fieldName(column);
        auto caption = m_fieldCaptions.find(field);
        m_model.setHeaderData(column, Qt::Horizontal,
                              caption != m_fieldCaptions.end() ? QString::fromStdString(caption->second) : QString());
        m_hidden[size_t(column)] = std::find(hidden.begin(), hidden.end(), field) != hidden.end();
    }
    SetNewRowDefaults();
}

bool TableWindowController::IsColumnHidden(int column) const
{
    return column >= 0 && column < int(m_hidden.size()) && m_hidden[size_t(column)];
}

void TableWindowController::SetNewRowDefaults()
{
    std::vector<std::pair<int, DbValue>> defaults;
    const int category = IsLabTestTable(m_table.tableName);
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const std::string field = m_model.fieldName(column);
        // Mend: shown key columns get the defaults too; a table without a layout row shows them,
        // and a new row left without its project could not be saved (or vanished from the window).
        // Mend: the window's own mode decides the project, not a "标准" in its title.
        if (field == "BiaoZhunXuHao")
            defaults.emplace_back(column, DbValue(category));
        else if (field == "GongChengXuHao")
            defaults.emplace_back(column, DbValue(TableProjectNo()));
    }
    m_model.setNewRowDefaults(std::move(defaults));
}

void TableWindowController::CommitPendingEdit()
{
    // The failure was shown (ShowCommitFailure); the edit is dropped so the window can go on.
    if (!WritePendingEdit())
        m_model.discardPendingEdit();
}

bool TableWindowController::WritePendingEdit()
{
    if (m_flushEditor)
        m_flushEditor();
    if (!m_model.hasPendingEdit())
        return true;
    if (m_model.isNewRow(m_model.pendingRow()) && !m_model.pendingEditedByUser()) {
        m_model.discardPendingEdit();
        return true;
    }
    if (m_model.commitPendingEdit())
        return true;
    const CADORecordset* rows = m_model.recordset();
    if (rows && rows->GetLastError() == CADORecordset::kErrRowChangedElsewhere) {
        m_model.discardPendingEdit();
        return true;
    }
    return false;
}

void TableWindowController::Close()
{
    // Text still in a cell editor belongs to the row's edit; the window may close without the
    // editor losing its focus (toolbar, menu, the program's exit). An appended row that nobody
    // typed into is not written.
    CommitPendingEdit();
    m_model.setRecordset(nullptr);
    if (m_recordset) {
        m_recordset->Close();
        m_recordset.reset();
    }
}

// ---- What the window offers ----

void TableWindowController::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    m_model.setReadOnly(readOnly);
}

bool TableWindowController::RefuseWhileReadOnly()
{
    if (!m_bReadOnly)
        return false;
    ShowNote("标准基价库已加密，不能修改本表的数据。\n\n需要修改时，请先用“标准基价表解密”解密。");
    return true;
}

std::vector<std::string> TableWindowController::ChangedTables() const
{
    std::vector<std::string> tables{m_table.tableName};
    for (std::string& following : TableRowBatch::FollowingTables(m_editor, m_table.tableName))
        tables.push_back(std::move(following));
    return tables;
}

std::vector<std::string> TableWindowController::TablesFollowingRow(const std::vector<std::string>& fields) const
{
    return TableRowBatch::FollowingTables(m_editor, m_table.tableName, fields);
}

bool TableWindowController::IsStatisticsTable() const
{
    return StatTableRegistry::Find(m_table.tableName) != nullptr;
}

bool TableWindowController::CanRestoreStandardRows() const
{
    const TableInfo* info = TableCatalogue::Find(m_table.tableName);
    const bool dataTable = info && info->group == TableGroup::ProjectData;
    // Mend: the configuration tables (layouts, captions and coded-value lists) have no standard
    // rows; restoring them only failed, unseen.
    const bool systemTable = info && info->group == TableGroup::System;
    return !IsStatisticsTable() && !dataTable && !systemTable && !m_table.showTemplateRows;
}

// ---- Column widths ----

std::vector<double> TableWindowController::StoredWidths(const std::string& list, int columns)
{
    // An empty list is one empty piece: the first column gets the narrowest width, as it always
    // did; the other columns keep the grid's own.
    const std::vector<std::string> pieces = ListSplitter::Split(list);
    std::vector<double> widths;
    for (int i = 0; i < columns && i < int(pieces.size()); ++i) {
        double points = 0;
        if (!NumberFormat::Parse(pieces[size_t(i)], points) || !std::isfinite(points))
            points = 0;
        widths.push_back(std::max(points, kMinColumnWidth));
    }
    return widths;
}

std::string TableWindowController::WidthList(const std::vector<double>& points)
{
    std::string list;
    for (double width : points)
        list += NumberFormat::Fixed(std::max(width, kMinColumnWidth), 0) + "|";
    return list;
}

bool TableWindowController::SaveColumnWidths(const std::string& list)
{
    std::string error;
    int code = 0;
    if (TableLayoutStore::SaveWidths(m_editor, m_table.configTable, m_table.tableName, list, error, &code))
        return true;
    if (!error.empty())
        ShowStop(DbErrorTranslator::Translate(code, DbErrorTranslator::Description(error)));
    return false;
}

// ---- Database refusals ----

std::string TableWindowController::TranslateDbError(const std::string& error) const
{
    // The grid's recordset kept the refusal's code beside the text the model shows.
    const CADORecordset* rows = m_model.recordset();
    const int code = rows ? rows->GetSqliteErrorCode() : 0;
    if (!m_model.hasPendingEdit())
        return DescribeRefusal(code, error, {}, {});
    std::vector<std::string> fields;
    for (int c = 0; c < m_model.columnCount(); ++c)
        fields.push_back(m_model.fieldName(c));
    return DescribeRefusal(code, error, fields, m_model.rowValues(m_model.pendingRow()));
}

std::string TableWindowController::DescribeRefusal(int sqliteCode, const std::string& description,
                                                   const std::vector<std::string>& fields,
                                                   const std::vector<DbValue>& values) const
{
    std::string message =
        DbErrorTranslator::TranslateRefusal(&m_editor, m_table.tableName, sqliteCode, description, fields, values);
    // The database names a refused column by its name ("字段“JiShuBiLi”"); the user knows it by
    // the caption the grid shows above it.
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const std::string named = "字段“" + m_model.fieldName(column) + "”";
        const std::string caption = m_model.headerData(column, Qt::Horizontal).toString().toStdString();
        if (const auto at = message.find(named); at != std::string::npos && !caption.empty()) {
            message.replace(at, named.size(), "“" + caption + "”");
            break;
        }
    }
    return message;
}

bool TableWindowController::ShowCommitFailure(const std::string& error)
{
    const CADORecordset* rows = m_model.recordset();
    if (rows && rows->GetLastError() == CADORecordset::kErrRowChangedElsewhere) {
        ShowStop(CADORecordset::kRowChangedText);
        return true;
    }
    ShowStop(TranslateDbError(DbErrorTranslator::Description(error)));
    return false;
}

// ---- Commands on rows ----

std::vector<int64_t> TableWindowController::RowIds(const std::vector<int>& rows) const
{
    std::vector<int64_t> rowids;
    for (int row : rows) {
        const qlonglong rowid = m_model.index(row, 0).data(RecordsetTableModel::RowIdRole).toLongLong();
        if (rowid != 0)
            rowids.push_back(rowid);
    }
    return rowids;
}

TableWindowController::RowsChange TableWindowController::DeleteRows(const std::vector<int>& rows)
{
    if (RefuseWhileReadOnly())
        return RowsChange::None;
    if (m_model.tableName().empty()) {
        Messages().messageBox("不能删除本表数据记录!", kAppTitle, IMessageService::Buttons::Ok);
        return RowsChange::None;
    }
    const long count = long(rows.size());
    // The row's pending edit goes first, as the grid always dropped it before deleting (an
    // appended row that was never saved goes with it).
    std::vector<int64_t> rowids = RowIds(rows);
    if (m_flushEditor)
        m_flushEditor();
    m_model.discardPendingEdit();
    // Mend: 取消 is the default button; Enter on the question deleted the rows.
    const IMessageService::Answer answer =
        Messages().messageBox("你正准备删除" + std::to_string(count) +
                                  "条记录。\n\n假如你单击“确定”，你将不能撤销这个删除操作。\n你确认要删除这些记录吗？",
                              "提示", IMessageService::Buttons::OkCancel, IMessageService::Icon::Warning,
                              IMessageService::Answer::Cancel);
    if (answer != IMessageService::Answer::Ok || rowids.empty())
        return RowsChange::None;
    // From the last selected row to the first, as the grid always deleted them.
    std::reverse(rowids.begin(), rowids.end());
    const TableRowBatch::Result result = TableRowBatch::DeleteRows(m_editor, m_model.tableName(), rowids);
    if (result.ok)
        return RowsChange::Written;
    ShowStop(DescribeRefusal(result.sqliteCode, DbErrorTranslator::Description(result.error), {}, {}) +
             "\n\n没有删除任何记录。");
    return RowsChange::Refused;
}

std::vector<BatchEditFields::Field> TableWindowController::BatchFields() const
{
    return BatchEditFields::Read(m_editor, m_table.configTable, m_table.tableName, m_fieldCaptions, m_messages);
}

TableWindowController::RowsChange
TableWindowController::ApplyBatchValues(const std::vector<int>& rows, const std::map<std::string, std::string>& values)
{
    if (RefuseWhileReadOnly())
        return RowsChange::None;
    // The rows' own edits are stored first (an appended row gets its rowid so).
    CommitPendingEdit();
    std::vector<std::pair<std::string, std::string>> fields;
    for (int column = 0; column < m_model.columnCount(); ++column) {
        const std::string caption = m_model.headerData(column, Qt::Horizontal).toString().toStdString();
        const auto value = values.find(caption);
        if (value != values.end() && value->second != BatchEditFields::kUnchanged)
            fields.emplace_back(m_model.fieldName(column), value->second);
    }
    const std::vector<int64_t> rowids = RowIds(rows);
    if (fields.empty() || rowids.empty())
        return RowsChange::None;
    // Mend: every selected row is written in one transaction; a refused row left the rows before
    // it changed and the rest not.
    const TableRowBatch::Result result = TableRowBatch::SetValues(m_editor, m_model.tableName(), rowids, fields);
    if (result.ok)
        return RowsChange::Written;
    ShowStop(DescribeRefusal(result.sqliteCode, DbErrorTranslator::Description(result.error), result.fields,
                             result.values) +
             "\n\n没有修改任何记录。");
    return RowsChange::Refused;
}

bool TableWindowController::BuildExportLines(const std::vector<int>* selectedRows, bool captionLine,
                                             std::vector<std::vector<std::string>>& lines)
{
    lines.clear();
    if (m_model.columnCount() == 0) {
        ShowNote("当前表为空.\n");
        return false;
    }
    std::vector<int> columns;
    for (int column = 0; column < m_model.columnCount(); ++column) {
        if (!IsColumnHidden(column))
            columns.push_back(column);
    }
    std::vector<int> rows;
    if (selectedRows) {
        rows = *selectedRows;
    } else {
        // The table's rows; a row appended in the grid and never saved is none of them.
        for (int row = 0; row < m_model.rowCount(); ++row) {
            if (!m_model.isNewRow(row))
                rows.push_back(row);
        }
        if (rows.empty())
            return false;
    }
    if (captionLine) {
        std::vector<std::string> captions;
        for (int column : columns)
            captions.push_back(m_model.headerData(column, Qt::Horizontal).toString().toStdString());
        lines.push_back(std::move(captions));
    }
    // The stored values, not the texts of coded cells, so that the file imports again.
    for (int row : rows) {
        std::vector<std::string> cells;
        for (int column : columns)
            cells.push_back(m_model.index(row, column).data(Qt::EditRole).toString().toStdString());
        lines.push_back(std::move(cells));
    }
    return true;
}

bool TableWindowController::WriteExportFile(const std::string& path, const std::string& separator, bool captionLine,
                                            const std::vector<int>* rows)
{
    // The whole file is made in memory and written at once: a failure never leaves part of a file.
    std::vector<std::vector<std::string>> lines;
    std::string bytes;
    std::string reason;
    bool made = BuildExportLines(rows, captionLine, lines);
    if (made) {
        const Status built = DelimitedText::Build(lines, separator, bytes);
        made = built.ok();
        reason = built.message();
    }
    if (!made) {
        ShowNote("导出数据文件出错.\n" + (reason.empty() ? std::string() : "\n" + reason));
        return false;
    }
    int systemError = 0;
    if (!TextFile::WriteAtomic(path, bytes, &systemError)) {
        ShowNote(fileErrorText(path, systemError));
        return false;
    }
    return true;
}

bool TableWindowController::ImportFile(const std::string& path, bool captionLine)
{
    // Mend: the file was read whole before its first line was looked at; a line of 500 MB took
    // gigabytes (and kept hundreds of megabytes) before it was refused.
    DelimitedTextReader reader;
    int systemError = 0;
    if (!reader.OpenFile(path, systemError)) {
        ShowNote(fileErrorText(path, systemError));
        return false;
    }
    return ImportRecords(reader, captionLine);
}

bool TableWindowController::ImportText(const std::string& bytes, bool captionLine)
{
    DelimitedTextReader reader(bytes);
    return ImportRecords(reader, captionLine);
}

bool TableWindowController::ImportRecords(DelimitedTextReader& reader, bool captionLine)
{
    if (RefuseWhileReadOnly())
        return false;
    CommitPendingEdit();
    TableTextImport::Request request;
    request.table = m_model.tableName();
    request.captionLine = captionLine;
    bool categoryShown = false;
    for (int column = 0; column < m_model.columnCount(); ++column) {
        if (IsColumnHidden(column))
            continue;
        request.fields.push_back(m_model.fieldName(column));
        request.captions.push_back(m_model.headerData(column, Qt::Horizontal).toString().toStdString());
        categoryShown = categoryShown || request.fields.back() == "BiaoZhunXuHao";
    }
    if (!categoryShown)
        request.fixedValues.emplace_back("BiaoZhunXuHao", DbValue(IsLabTestTable(m_table.tableName)));
    // Mend: a standard-library window imports template rows (-1), as its new rows are; the old
    // import stamped the current project into them and they vanished from the window.
    request.fixedValues.emplace_back("GongChengXuHao", DbValue(TableProjectNo()));

    // The check and the rows in one transaction: nothing can change the project in between.
    ProjectRecords::BeforeProjectWrite(m_fee, m_editor);
    ScopedTransaction transaction(m_editor);
    // A transaction that cannot begin (another program holds the write lock) is told as the
    // import's own would be, after one wait, not two.
    if (!transaction.isActive()) {
        ShowNote(DescribeRefusal(m_editor.GetSqliteErrorCode(), DbErrorTranslator::Description(m_editor.GetLastErrorString()),
                                 {}, {}) +
                 "\n\n没有导入任何数据。");
        return false;
    }
    if (!ProjectStillThere(m_editor))
        return false;
    const TableTextImport::Result result = TableTextImport::Run(m_editor, request, reader);
    if (result.ok() && transaction.commit())
        return true;
    std::string text = result.ok() ? "导入失败，没有导入任何数据。\n" +
                                         DbErrorTranslator::Description(m_editor.GetLastErrorString())
                                   : result.message;
    if (result.failure == TableTextImport::Failure::Database)
        text = DescribeRefusal(result.sqliteCode, DbErrorTranslator::Description(result.message), result.fields,
                               result.values) +
               "\n\n" +
               (result.line > 0 ? TableTextImport::LineNote(result.line) : "没有导入任何数据。");
    ShowNote(text);
    return false;
}

bool TableWindowController::ConfirmRestore()
{
    if (m_table.projectNo < 0)
        return false;
    // Mend: 否 is the default button; Enter on the question overwrote the project's base prices.
    return Messages().messageBox("你正准备用标准基价表覆盖当前基价表。\n\n如果您单击“是”，你将不能撤销默认操作，\n您确"
                                 "认要覆盖当前基价表吗？",
                                 "提示", IMessageService::Buttons::YesNo, IMessageService::Icon::Warning,
                                 IMessageService::Answer::No) == IMessageService::Answer::Yes;
}

bool TableWindowController::RestoreStandardRows()
{
    if (RefuseWhileReadOnly())
        return false;
    CommitPendingEdit();
    const std::string& table = m_table.tableName;
    // Mend: the copy goes to the window's project; the tool was built without one and copied nowhere.
    FeeSession session(m_fee.fee);
    session.projectNo = m_table.projectNo;
    LibraryCopy library(session);
    bool restored = false;
    ProjectRecords::BeforeProjectWrite(m_fee, session.fee);
    // Why the database refused the restore (a lock another program held, a full disk...).
    std::string reason;
    {
        // A table of two categories (u_JiShuBL) takes both or neither.
        ScopedTransaction tx(session.fee);
        restored = tx.isActive();
        if (!restored)
            reason = session.fee.GetLastErrorString();
        // Mend: a project another program had replaced got the standard rows under the old
        // project's window.
        if (restored && !ProjectStillThere(session.fee))
            return false;
        for (int category : TableCatalogue::RestoreCategories(table)) {
            if (!restored)
                break;
            // A category without template rows restores nothing, which is no restore either.
            int copied = 0;
            const Status copy = library.CopyTemplateRows(table, category, copied);
            restored = copy.ok() && copied > 0;
            reason = copy.message();
        }
        if (restored && !tx.commit()) {
            restored = false;
            reason = session.fee.GetLastErrorString();
        }
    }
    // Mend: a restore that did not happen is told, with the database's reason when it gave one;
    // the old program said nothing.
    if (!restored)
        ShowNote("未能用标准基价表覆盖当前基价表，当前基价表保持不变。" +
                 (reason.empty() ? std::string() : "\n\n" + DbErrorTranslator::UserMessage(reason)));
    return restored;
}

void TableWindowController::RecomputeAmount(int row, int column)
{
    // A statistics window is known by its title, as the old program knew it.
    if (!StatTableRegistry::FindByTitle(m_table.title))
        return;
    // Any edit of the row, the amount's own cell included, leaves the amount the product of its
    // factors: a typed-over amount would no longer match the quantity, price and coefficient.
    const int amountColumn = m_model.findField("JinE");
    if (amountColumn < 0)
        return;
    auto factor = [&](const char* field) {
        const int c = m_model.findField(field);
        return c < 0 ? 1.0 : m_model.value(row, c).toDouble();
    };
    // Mend: the amount is the engine's amount (factors to 3 decimals, amount to 1), not the
    // product rounded to 2 places, so a row never carries two rounding rules (1.23456 at 117 is
    // 144.5, not 144.44).
    const double amount = CStatCalculator::StatAmount(factor("XiShu"), factor("DanJia"), factor("ShuLiang"));
    // Mend: a value whose amount is no finite number (a quantity of 1e308 at any price) is refused
    // as a value the column cannot take; the amount showed "inf" and was stored.
    if (!std::isfinite(amount)) {
        m_model.setValue(row, column, m_model.storedValue(row, column), false);
        const QString caption = m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        ShowStop(QStringLiteral("“%1”的数据超出范围：金额无法计算。").arg(caption).toStdString());
        return;
    }
    // Mend: the amount is stored as a number, not as the padded text "%10.2f", which the
    // statistics and the report could not read back as a number.
    m_model.setValue(row, amountColumn, DbValue(amount), false);
}
