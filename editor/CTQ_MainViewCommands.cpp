// CTQ_MainView's commands on several rows: delete, select all, the batch edit, delimited text
// export and import, the statistics, workbook and template-restore buttons, the context menu.
// The window chooses the rows and runs the dialogs; its controller does the work.

#include "editor/CTQ_MainView.h"

#include "db/CADORecordset.h"
#include "editor/CBatchEditDialog.h"
#include "editor/CExportDialog.h"
#include "editor/CImportDialog.h"
#include "editor/ITableCommands.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/WaitCursor.h"

#include <QMenu>

#include <algorithm>

// ---- Delete, select all, batch edit ----

void CTQ_MainView::RequeryKeepingPlace()
{
    // The place is remembered by rowid because row numbers can shift over a reload: the row with
    // rowid 40 may leave from row 5 and come back at row 4. All of it must be read before
    // ReloadTable. A remembered row that has gone from the table is not found again and drops out.
    const QModelIndex current = m_grid->currentIndex();
    const qlonglong currentRowid = current.isValid() ? current.data(RecordsetTableModel::RowIdRole).toLongLong() : 0;
    const int column = current.isValid() ? current.column() : m_grid->firstVisibleColumn();
    const std::vector<int64_t> selected = m_controller->RowIds(m_grid->selectedRowList());
    ReloadTable();
    QItemSelection keep;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const qlonglong rowid = m_model->index(row, 0).data(RecordsetTableModel::RowIdRole).toLongLong();
        // 0 stands for no row to return to: currentRowid stays 0 when no cell was current, and a
        // row whose role gives no number reads as 0 too, so the two must not match.
        if (rowid != 0 && rowid == currentRowid)
            m_grid->setCurrentIndex(m_model->index(row, std::max(column, 0)));
        if (std::find(selected.begin(), selected.end(), rowid) != selected.end())
            keep.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    // This comes last because setCurrentIndex changes the selection itself. ClearAndSelect puts
    // the remembered rows, in full width, in its place and leaves the current cell alone; when
    // none was found again the selection ends empty.
    m_grid->selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect);
}

void CTQ_MainView::DeleteSelectedRecords()
{
    if (!m_grid->currentIndex().isValid())
        return;
    // None keeps the selection and only gives the grid the focus back; every other result goes on
    // to the announcement.
    if (m_controller->DeleteRows(m_grid->selectedRowList()) == TableWindowController::RowsChange::None) {
        m_grid->setFocus();
        return;
    }
    m_grid->clearSelection();
    AnnounceTableChange();
    // Cleared a second time so that no row stays selected, whatever the announcement did to the
    // selection.
    m_grid->clearSelection();
    // Only a table that is the source of a coded list gets that list rebuilt here; for other
    // tables the call changes nothing.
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
    if (!CanLeaveTable())
        return;
    m_grid->setFocus();
    if (!m_grid->currentIndex().isValid())
        return;
    if (m_grid->selectedRowList().empty()) {
        m_controller->ShowNote("请先选择数据范围.\n");
        return;
    }
    if (m_controller->RefuseWhileReadOnly())
        return;
    CBatchEditDialog dialog(this);
    // Beside the window's right edge, at its top.
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Measured from the window's last pixel column: a window at x 100 with width 1000 ends at
    // 1099, so the dialog goes to 799.
    dialog.SetPosition(QPoint(topLeft.x() + width() - 1 - 300, topLeft.y()));
    dialog.SetTableName(m_model->tableName());
    dialog.SetFields(m_controller->BatchFields());
    if (RunDialog(dialog) == QDialog::Accepted)
        ApplyBatchValues(dialog.GetResult());
}

bool CTQ_MainView::ApplyBatchValues(const std::map<std::string, std::string>& values)
{
    if (!m_grid->currentIndex().isValid())
        return false;
    // None returns true without an announcement. Any other result is announced, but only Written
    // returns true, so a caller can get false although the views were refreshed.
    const TableWindowController::RowsChange change = m_controller->ApplyBatchValues(m_grid->selectedRowList(), values);
    if (change == TableWindowController::RowsChange::None)
        return true;
    AnnounceTableChange();
    RefreshValueLists();
    setFocus();
    return change == TableWindowController::RowsChange::Written;
}

// ---- Delimited text ----

void CTQ_MainView::OnButtonExport()
{
    if (!CanLeaveTable())
        return;
    const size_t selected = m_grid->selectedRowList().size();
    const CADORecordset* rows = m_controller->Rows();
    const long stored = rows ? rows->GetRecordCount() : 0;
    // With 5 stored rows, 3 selected export just those 3, while 0 or all 5 selected export the
    // whole table.
    ExportToFile(selected >= 1 && long(selected) != stored);
}

bool CTQ_MainView::ExportToFile(bool selectedOnly)
{
    CExportDialog dialog(QString::fromUtf8(selectedOnly ? "导出所选数据" : "导出表中所有数据"), this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Runs only after the dialog was accepted and before its choices are read. Options that could
    // not be saved are reported, and the export still goes ahead.
    dialog.OnFileNameOK();
    if (!dialog.GetProfileError().empty())
        m_controller->ShowNote("导出选项未能保存：" + dialog.GetProfileError());
    const std::vector<int> selected = selectedOnly ? m_grid->selectedRowList() : std::vector<int>();
    // A null row list asks for the whole table, which keeps that case apart from an empty
    // selection.
    return m_controller->WriteExportFile(dialog.GetPath().toStdString(), dialog.GetSeparator(), dialog.GetColumnNames(),
                                         selectedOnly ? &selected : nullptr);
}

void CTQ_MainView::OnButtonImport()
{
    if (m_controller->ProjectStillThere() && CanLeaveTable())
        ImportFromFile();
}

bool CTQ_MainView::ImportFromFile()
{
    // Tested before the dialog opens, so no file is chosen for a table that refuses changes.
    if (m_controller->RefuseWhileReadOnly())
        return false;
    CImportDialog dialog(this);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    dialog.OnFileNameOK();
    if (!dialog.GetProfileError().empty())
        m_controller->ShowNote("导入选项未能保存：" + dialog.GetProfileError());
    // A failed import leaves here, so neither the announcement nor the list refresh runs.
    if (!m_controller->ImportFile(dialog.GetPath().toStdString(), dialog.GetColumnNames()))
        return false;
    AnnounceTableChange();
    RefreshValueLists();
    return true;
}

// ---- Command buttons ----

void CTQ_MainView::OnButtonStatistics()
{
    // The tests stop at the first that fails, so CanLeaveTable is not called when there are no
    // commands to run or the project is gone.
    if (!m_commands || !m_controller->ProjectStillThere() || !CanLeaveTable())
        return;
    // The program has this window, and every other of the tables computed, read the rows just
    // written at once (no wait: a commit is visible when it returns).
    m_commands->ComputeStatistics(m_controller->Table().tableName);
}

void CTQ_MainView::OnButtonResultTable()
{
    if (!m_commands || !m_controller->ProjectStillThere() || !CanLeaveTable())
        return;
    m_commands->MakeResultTable(m_controller->Table().tableName);
}

void CTQ_MainView::OnButtonDefault()
{
    // The question comes last, asked only when the restore could start; the wait cursor is created
    // after the answer and lives until the restore returns.
    if (!m_controller->ProjectStillThere() || !CanLeaveTable() || !m_controller->ConfirmRestore())
        return;
    WaitCursor wait;
    RestoreStandardTable();
}

bool CTQ_MainView::RestoreStandardTable()
{
    const bool restored = m_controller->RestoreStandardRows();
    // After a failure the rows are read again, so the grid shows what the table now holds with the
    // place kept. The value lists are refreshed in both cases.
    if (restored)
        AnnounceTableChange();
    else
        RequeryKeepingPlace();
    RefreshValueLists();
    return restored;
}

std::unique_ptr<QMenu> CTQ_MainView::CreateContextMenu()
{
    // The caller owns the menu although the window is its parent, so it must be destroyed before
    // the window is.
    auto menu = std::make_unique<QMenu>(this);
    // Text after the tab is only shown in the menu's shortcut column; it does not make the key
    // work.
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
    // Without a selected row, or for a point right of or below the grid, no menu opens and the
    // caller gets false.
    if (globalPos.x() > gridCorner.x() || globalPos.y() > gridCorner.y() || m_grid->selectedRowList().empty())
        return false;
    std::unique_ptr<QMenu> menu = CreateContextMenu();
    // A set m_runMenu takes the place of the blocking exec. The menu dies when this method
    // returns, so m_runMenu must not keep it.
    if (m_runMenu)
        m_runMenu(*menu, globalPos);
    else
        menu->exec(globalPos);
    return true;
}
