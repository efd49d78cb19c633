// CTQ_MainView's commands on several rows: delete, select all, the batch edit, delimited text
// export and import, the statistics, workbook and template-restore buttons, the context menu.

#include "editor/CTQ_MainView.h"

#include "db/BatchEditFields.h"
#include "db/CADODataBase.h"
#include "db/CADORecordset.h"
#include "db/CProjectDataTool.h"
#include "db/DbErrorTranslator.h"
#include "db/GlobalConnections.h"
#include "db/ScopedTransaction.h"
#include "db/TableCatalogue.h"
#include "db/TableRowBatch.h"
#include "db/TableTextImport.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CExportDialog.h"
#include "editor/CImportDialog.h"
#include "editor/ITableCommands.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/WaitCursor.h"
#include "platform/DelimitedText.h"
#include "platform/FileErrorText.h"
#include "platform/IMessageService.h"
#include "platform/TextFile.h"

#include <QMenu>

#include <algorithm>

namespace
{
// "File Path Name: <path> " and the reason for a file that could not be read or written.
std::string fileErrorText(const QString& path, int systemError)
{
    const int cause = FileErrorCauseFromErrno(systemError);
    return "File Path Name: <" + path.toStdString() + "> " + GetFileErrorText(&cause);
}
} // namespace

// ---- Delete, select all, batch edit ----

std::vector<int64_t> CTQ_MainView::SelectedRowIds() const
{
    std::vector<int64_t> rowids;
    for (int row : m_grid->selectedRowList()) {
        const qlonglong rowid = m_model->index(row, 0).data(RecordsetTableModel::RowIdRole).toLongLong();
        if (rowid != 0)
            rowids.push_back(rowid);
    }
    return rowids;
}

void CTQ_MainView::RequeryKeepingPlace()
{
    const QModelIndex current = m_grid->currentIndex();
    const qlonglong currentRowid = current.isValid() ? current.data(RecordsetTableModel::RowIdRole).toLongLong() : 0;
    const int column = current.isValid() ? current.column() : m_grid->firstVisibleColumn();
    const std::vector<int64_t> selected = SelectedRowIds();
    ReloadTable();
    QItemSelection keep;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const qlonglong rowid = m_model->index(row, 0).data(RecordsetTableModel::RowIdRole).toLongLong();
        if (rowid != 0 && rowid == currentRowid)
            m_grid->setCurrentIndex(m_model->index(row, std::max(column, 0)));
        if (std::find(selected.begin(), selected.end(), rowid) != selected.end())
            keep.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    m_grid->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
}

void CTQ_MainView::DeleteSelectedRecords()
{
    if (!m_grid->currentIndex().isValid())
        return;
    if (m_model->tableName().empty()) {
        Messages().messageBox("不能删除本表数据记录!", kAppTitle, IMessageService::Buttons::Ok);
        m_grid->setFocus();
        return;
    }
    const long count = long(m_grid->selectedRowList().size());
    // The row's pending edit goes first, as the grid always dropped it before deleting (an
    // appended row that was never saved goes with it).
    std::vector<int64_t> rowids = SelectedRowIds();
    m_grid->commitOpenEditor();
    m_model->discardPendingEdit();
    const IMessageService::Answer answer = Messages().messageBox(
        "你正准备删除" + std::to_string(count) +
            "条记录。\n\n假如你单击“确定”，你将不能撤销这个删除操作。\n你确认要删除这些记录吗？",
        "提示", IMessageService::Buttons::OkCancel, IMessageService::Icon::Warning, IMessageService::Answer::Ok);
    if (answer != IMessageService::Answer::Ok || rowids.empty()) {
        m_grid->setFocus();
        return;
    }
    // From the last selected row to the first, as the grid always deleted them.
    std::reverse(rowids.begin(), rowids.end());
    const TableRowBatch::Result result = TableRowBatch::DeleteRows(*m_database, m_model->tableName(), rowids);
    if (!result.ok)
        ShowStop(DescribeRefusal(DbErrorTranslator::Description(result.error), {}, {}) + "\n\n没有删除任何记录。");
    m_grid->clearSelection();
    RequeryKeepingPlace();
    m_grid->clearSelection();
    RefreshValueLists();
    m_grid->setFocus();
}

void CTQ_MainView::OnDeleteRecords()
{
    if (!m_grid->selectedRowList().empty())
        DeleteSelectedRecords();
}

void CTQ_MainView::OnSelectAll()
{
    if (m_model->rowCount() > 0)
        m_grid->selectAll();
}

void CTQ_MainView::OnButtonBatch()
{
    m_grid->setFocus();
    if (!m_grid->currentIndex().isValid())
        return;
    if (m_grid->selectedRowList().empty()) {
        ShowNote("请先选择数据范围.\n");
        return;
    }
    CBatchEditDialog dialog(this);
    // Beside the window's right edge, at its top.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    dialog.SetPosition(QPoint(topLeft.x() + width() - 1 - 300, topLeft.y()));
    dialog.SetTableName(m_model->tableName());
    dialog.SetFields(BatchEditFields::Read(*m_database, ConfigTableName(), m_table.tableName, m_fieldCaptions,
                                           &Messages()));
    if (RunDialog(dialog) == QDialog::Accepted)
        ApplyBatchValues(dialog.GetResult());
}

bool CTQ_MainView::ApplyBatchValues(const std::map<std::string, std::string>& values)
{
    if (!m_grid->currentIndex().isValid())
        return false;
    // The rows' own edits are stored first (an appended row gets its rowid so).
    CommitPendingEdit();
    std::vector<std::pair<std::string, std::string>> fields;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const std::string caption = m_model->headerData(column, Qt::Horizontal).toString().toStdString();
        const auto value = values.find(caption);
        if (value != values.end() && value->second != CBatchEditDialog::kUnchanged)
            fields.emplace_back(m_model->fieldName(column), value->second);
    }
    const std::vector<int64_t> rowids = SelectedRowIds();
    if (fields.empty() || rowids.empty())
        return true;
    // Mend: every selected row is written in one transaction; a refused row left the rows before
    // it changed and the rest not.
    const TableRowBatch::Result result = TableRowBatch::SetValues(*m_database, m_model->tableName(), rowids, fields);
    if (!result.ok)
        ShowStop(DescribeRefusal(DbErrorTranslator::Description(result.error), result.fields, result.values) +
                 "\n\n没有修改任何记录。");
    RequeryKeepingPlace();
    RefreshValueLists();
    setFocus();
    return result.ok;
}

// ---- Delimited text ----

void CTQ_MainView::OnButtonExport()
{
    const size_t selected = m_grid->selectedRowList().size();
    const long stored = m_recordset ? m_recordset->GetRecordCount() : 0;
    ExportToFile(selected >= 1 && long(selected) != stored);
}

bool CTQ_MainView::BuildExportLines(bool selectedOnly, bool captionLine, std::vector<std::vector<std::string>>& lines)
{
    lines.clear();
    if (m_model->columnCount() == 0) {
        ShowNote("当前表为空.\n");
        return false;
    }
    std::vector<int> columns;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (!m_grid->isColumnHidden(column))
            columns.push_back(column);
    }
    std::vector<int> rows;
    if (selectedOnly) {
        rows = m_grid->selectedRowList();
    } else {
        // The table's rows; a row appended in the grid and never saved is none of them.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            if (!m_model->isNewRow(row))
                rows.push_back(row);
        }
        if (rows.empty())
            return false;
    }
    if (captionLine) {
        std::vector<std::string> captions;
        for (int column : columns)
            captions.push_back(m_model->headerData(column, Qt::Horizontal).toString().toStdString());
        lines.push_back(std::move(captions));
    }
    // The stored values, not the texts of coded cells, so that the file imports again.
    for (int row : rows) {
        std::vector<std::string> cells;
        for (int column : columns)
            cells.push_back(m_model->index(row, column).data(Qt::EditRole).toString().toStdString());
        lines.push_back(std::move(cells));
    }
    return true;
}

bool CTQ_MainView::ExportToFile(bool selectedOnly)
{
    CExportDialog dialog(QString::fromUtf8(selectedOnly ? "导出所选数据" : "导出表中所有数据"), this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.OnFileNameOK();
    if (!dialog.GetProfileError().empty())
        ShowNote("导出选项未能保存：" + dialog.GetProfileError());
    const QString path = dialog.GetPath();
    // The whole file is made in memory and written at once: a failure never leaves part of a file.
    std::vector<std::vector<std::string>> lines;
    std::string bytes;
    std::string reason;
    bool made = BuildExportLines(selectedOnly, dialog.GetColumnNames(), lines);
    if (made) {
        const Status built = DelimitedText::Build(lines, dialog.GetSeparator(), bytes);
        made = built.ok();
        reason = built.message();
    }
    if (!made) {
        ShowNote("导出数据文件出错.\n" + (reason.empty() ? std::string() : "\n" + reason));
        return false;
    }
    int systemError = 0;
    if (!TextFile::WriteAtomic(path.toStdString(), bytes, &systemError)) {
        ShowNote(fileErrorText(path, systemError));
        return false;
    }
    return true;
}

void CTQ_MainView::OnButtonImport()
{
    ImportFromFile();
}

bool CTQ_MainView::ImportFromFile()
{
    CImportDialog dialog(this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.OnFileNameOK();
    if (!dialog.GetProfileError().empty())
        ShowNote("导入选项未能保存：" + dialog.GetProfileError());
    const QString path = dialog.GetPath();
    std::string bytes;
    int systemError = 0;
    if (!TextFile::ReadAll(path.toStdString(), bytes, &systemError)) {
        ShowNote(fileErrorText(path, systemError));
        return false;
    }
    CommitPendingEdit();

    TableTextImport::Request request;
    request.table = m_model->tableName();
    request.captionLine = dialog.GetColumnNames();
    bool categoryShown = false;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        if (m_grid->isColumnHidden(column))
            continue;
        request.fields.push_back(m_model->fieldName(column));
        request.captions.push_back(m_model->headerData(column, Qt::Horizontal).toString().toStdString());
        categoryShown = categoryShown || request.fields.back() == "BiaoZhunXuHao";
    }
    if (!categoryShown)
        request.fixedValues.emplace_back("BiaoZhunXuHao", DbValue(IsLabTestTable(m_table.tableName)));
    // Mend: a standard-library window imports template rows (-1), as its new rows are; the old
    // import stamped the current project into them and they vanished from the window.
    request.fixedValues.emplace_back("GongChengXuHao", DbValue(m_table.showTemplateRows ? -1 : m_table.projectNo));

    const TableTextImport::Result result = TableTextImport::Run(*m_database, request, bytes);
    if (!result.ok()) {
        std::string text = result.message;
        if (result.failure == TableTextImport::Failure::Database)
            text = DescribeRefusal(DbErrorTranslator::Description(result.message), result.fields, result.values) +
                   "\n\n" + (result.line > 0 ? TableTextImport::LineNote(result.line) : "没有导入任何数据。");
        ShowNote(text);
        return false;
    }
    RequeryKeepingPlace();
    RefreshValueLists();
    return true;
}

// ---- Command buttons ----

void CTQ_MainView::OnButtonStatistics()
{
    if (!m_commands)
        return;
    CommitPendingEdit();
    m_commands->ComputeStatistics(m_table.tableName);
    // The rows just written are read at once (no wait: a commit is visible when it returns).
    ReloadTable();
}

void CTQ_MainView::OnButtonResultTable()
{
    if (!m_commands)
        return;
    CommitPendingEdit();
    m_commands->MakeResultTable(m_table.tableName);
}

void CTQ_MainView::OnButtonDefault()
{
    if (m_table.projectNo < 0)
        return;
    const IMessageService::Answer answer = Messages().messageBox(
        "你正准备用标准基价表覆盖当前基价表。\n\n如果您单击“是”，你将不能撤销默认操作，\n您确认要覆盖当前基价表吗？", "提示",
        IMessageService::Buttons::YesNo, IMessageService::Icon::Warning, IMessageService::Answer::Yes);
    if (answer != IMessageService::Answer::Yes)
        return;
    WaitCursor wait;
    RestoreStandardTable();
}

bool CTQ_MainView::RestoreStandardTable()
{
    CommitPendingEdit();
    const std::string& table = m_table.tableName;
    CProjectDataTool tool;
    // Mend: the copy goes to the window's project; the tool was built without one and copied nowhere.
    tool.m_nTargetProjectNo = m_table.projectNo;
    bool restored = false;
    {
        // A table of two categories (u_JiShuBL) takes both or neither.
        ScopedTransaction tx(g_Databases[2]);
        restored = tx.isActive();
        for (int category : TableCatalogue::RestoreCategories(table))
            restored = restored && tool.CopyTemplateRows(table, category, nullptr) == 1;
        restored = restored && tx.commit();
    }
    // Mend: a restore that did not happen is told; the old program said nothing.
    if (!restored)
        ShowNote("未能用标准基价表覆盖当前基价表，当前基价表保持不变。");
    if (m_commands)
        m_commands->RefreshWorkspace();
    RequeryKeepingPlace();
    RefreshValueLists();
    return restored;
}

std::unique_ptr<QMenu> CTQ_MainView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QStringLiteral("删除(&D)\tDel"), this, &CTQ_MainView::OnDeleteRecords);
    menu->addSeparator();
    menu->addAction(QStringLiteral("全选(&A) \tCtrl+A"), this, &CTQ_MainView::OnSelectAll);
    menu->addSeparator();
    menu->addAction(QStringLiteral("批量处理\tCtrl+B"), this, &CTQ_MainView::OnButtonBatch);
    menu->addSeparator();
    menu->addAction(QStringLiteral("导入(&I)\tCtrl+I"), this, &CTQ_MainView::OnButtonImport);
    menu->addAction(QStringLiteral("导出(&E)\tCtrl+E"), this, &CTQ_MainView::OnButtonExport);
    return menu;
}

bool CTQ_MainView::OnContextMenu(const QPoint& globalPos)
{
    const QPoint gridCorner = m_grid->mapToGlobal(QPoint(m_grid->width(), m_grid->height()));
    if (globalPos.x() > gridCorner.x() || globalPos.y() > gridCorner.y() || m_grid->selectedRowList().empty())
        return false;
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (m_runMenu)
        m_runMenu(*menu, globalPos);
    else
        menu->exec(globalPos);
    return true;
}
