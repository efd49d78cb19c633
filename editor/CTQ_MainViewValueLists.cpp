// CTQ_MainView's coded-value columns: the lists themselves are the controller's CodedColumns; the
// window shows the current column's entries in the value list pane and stores the one chosen there.

#include "editor/CTQ_MainView.h"

#include "editor/CValueListBox.h"
#include "editor/RecordsetTableModel.h"
#include "editor/TableGridView.h"
#include "editor/ValueListDelegate.h"

void CTQ_MainView::ApplyAllValueLists()
{
    m_controller->Columns().ApplyAll();
}

void CTQ_MainView::ApplyValueListForColumn(int column)
{
    m_controller->Columns().ApplyForColumn(column);
}

void CTQ_MainView::OnGridRowColChange(int row, int column)
{
    m_nCurrentColumn = column;
    if (!m_controller->Columns().Lists())
        return;
    m_controller->Columns().OnCellMoved(row, column);
    ShowValueListPopup(column);
}

void CTQ_MainView::ShowValueListPopup(int column)
{
    m_valueList->ClearEntries();
    if (!m_model->columnOffersValueList(column))
        return;
    const QModelIndex current = m_grid->currentIndex();
    const QString cell =
        current.isValid() ? m_model->index(current.row(), column).data(Qt::EditRole).toString() : QString();
    for (const QString& entry : m_model->columnValueList(column)) {
        const int index = m_valueList->FitWidth(entry);
        // Mend: the entry whose value is the cell's is selected; the old test of the text's start
        // took "10  …" for a cell holding "1".
        if (!cell.isEmpty() && ValueListDelegate::StoredValue(entry) == cell)
            m_valueList->setCurrentRow(index);
    }
}

void CTQ_MainView::OnValueListDblClk()
{
    const QListWidgetItem* item = m_valueList->currentItem();
    const QModelIndex current = m_grid->currentIndex();
    if (!item || !current.isValid() || m_nCurrentColumn < 0)
        return;
    // The chosen entry replaces whatever the cell's editor still held.
    m_grid->discardOpenEditor();
    m_model->setData(m_model->index(current.row(), m_nCurrentColumn), ValueListDelegate::StoredValue(item->text()),
                     Qt::EditRole);
}

void CTQ_MainView::RefreshValueLists()
{
    m_controller->Columns().RefreshTableList();
}
