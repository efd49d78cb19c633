#include "editor/TableGridView.h"

#include "editor/RecordsetTableModel.h"
#include "editor/ValueListDelegate.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

TableGridView::TableGridView(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    // Rows are all one height, so the header never measures 50,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // The row selector: a narrow strip that selects whole rows and marks the unsaved new row.
    verticalHeader()->setMinimumWidth(16);
    horizontalHeader()->setSectionsMovable(false);
    // The window decides how narrow a column may be (it refuses and widens a too-narrow one).
    horizontalHeader()->setMinimumSectionSize(4);
}

void TableGridView::setModel(QAbstractItemModel* model)
{
    if (m_model)
        disconnect(m_model, &RecordsetTableModel::dataError, this, nullptr);
    QTableView::setModel(model);
    m_model = qobject_cast<RecordsetTableModel*>(model);
    m_selectionOrder.clear();
    if (m_model)
        connect(m_model, &RecordsetTableModel::dataError, this, [this] { m_bValueRefused = true; });
}

bool TableGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (state() == QAbstractItemView::EditingState)
        m_editCell = index;
    return true;
}

// Mend: after a refusal the refused cell stays current and in edit with its text as typed. The
// old grid made the row's first shown column current after a data error: that is the key column,
// where the digits the user typed next, believing the caret still on the refused cell, renumbered
// the hole (and its detail rows with it).
void TableGridView::editRefused(const QModelIndex& cell, const QString& text)
{
    if (!cell.isValid() || !m_model)
        return;
    m_bRestoring = true;
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    m_bRestoring = false;
    // The key or click that was refused selects the cell it went to once it returns here (the
    // base view selects after it has made a cell current, and a row header selects its row):
    // that cell was then shown as the current one while the next keys went into the refused
    // cell. Only the refused cell stays selected.
    QMetaObject::invokeMethod(
        this,
        [this, kept = QPersistentModelIndex(cell)] {
            if (kept.isValid() && currentIndex() == kept)
                selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
        },
        Qt::QueuedConnection);
    scrollTo(cell);
    setFocus();
    if (state() != QAbstractItemView::EditingState)
        edit(cell);
    QWidget* editor = openEditor();
    if (!editor)
        return;
    ValueListDelegate::SetEditorText(editor, text);
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (QLineEdit* line = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    editor->setFocus();
}

void TableGridView::editRefusedValue()
{
    editRefused(m_refusedCell.isValid() ? QModelIndex(m_refusedCell) : currentIndex(), m_refusedText);
}

void TableGridView::editRefusedRow()
{
    editRefusedRow(currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn());
}

void TableGridView::editRefusedRow(int fallbackColumn)
{
    if (!m_model || !m_model->hasPendingEdit())
        return;
    int column = m_model->refusedColumn();
    if (column < 0 || isColumnHidden(column))
        column = fallbackColumn;
    if (column < 0 || isColumnHidden(column))
        column = firstVisibleColumn();
    const QModelIndex cell = model()->index(m_model->pendingRow(), column);
    editRefused(cell, cell.data(Qt::EditRole).toString());
}

void TableGridView::storeCurrentRow()
{
    if (!storeOpenEditor())
        return;
    const int row = currentIndex().row();
    if (!m_model || !m_model->hasPendingEdit() || m_model->pendingRow() != row)
        return;
    // As with Enter: an appended row nobody typed into is not written.
    if (m_model->isNewRow(row) && !m_model->pendingEditedByUser())
        return;
    if (!m_model->commitPendingEdit())
        editRefusedRow();
}

void TableGridView::pasteIntoCurrentCell()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(model()->flags(current) & Qt::ItemIsEditable))
        return;
    // A cell takes one line: of a copied block, the first line goes in.
    QString text = QGuiApplication::clipboard()->text();
    text = text.left(text.indexOf(QLatin1Char('\n')));
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // A coded cell takes the number of a pasted entry ("1 垂直孔" stores 1), as when it is chosen.
    if (!current.data(RecordsetTableModel::ValueListRole).toStringList().isEmpty())
        text = ValueListDelegate::StoredValue(text);
    m_bValueRefused = false;
    model()->setData(current, text, Qt::EditRole);
    if (takeRefusal())
        editRefused(current, text);
}

bool TableGridView::takeRefusal()
{
    const bool refused = m_bValueRefused;
    m_bValueRefused = false;
    return refused;
}

void TableGridView::commitData(QWidget* editor)
{
    m_bValueRefused = false;
    const QString typed = ValueListDelegate::EditorText(editor);
    QTableView::commitData(editor);
    if (m_bValueRefused) {
        m_refusedCell = m_editCell;
        m_refusedText = typed;
    }
}

int TableGridView::firstVisibleColumn() const
{
    const int count = model() ? model()->columnCount() : 0;
    for (int c = 0; c < count; ++c) {
        if (!isColumnHidden(c))
            return c;
    }
    return -1;
}

int TableGridView::lastVisibleColumn() const
{
    const int count = model() ? model()->columnCount() : 0;
    for (int c = count - 1; c >= 0; --c) {
        if (!isColumnHidden(c))
            return c;
    }
    return -1;
}

int TableGridView::nextVisibleColumn(int column) const
{
    const int count = model() ? model()->columnCount() : 0;
    for (int c = column + 1; c < count; ++c) {
        if (!isColumnHidden(c))
            return c;
    }
    return -1;
}

void TableGridView::moveToRow(int row, int column)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    if (column < 0 || isColumnHidden(column))
        column = firstVisibleColumn();
    const QModelIndex target = model()->index(row, column);
    setCurrentIndex(target);
    scrollTo(target);
}

int TableGridView::visibleRowCount() const
{
    const int rowHeight = std::max(verticalHeader()->defaultSectionSize(), 1);
    return viewport()->height() / rowHeight;
}

int TableGridView::appendNewRow(int previousRow, int currentColumn)
{
    const int row = m_model->appendRow();
    if (row < 0)
        return row;
    // A new row started while the grid's last column is current takes that column's stored
    // value from the row that was current: the last column carries down.
    const int lastColumn = model()->columnCount() - 1;
    if (previousRow >= 0 && currentColumn == lastColumn && !isColumnHidden(lastColumn))
        m_model->setValue(row, lastColumn, m_model->storedValue(previousRow, lastColumn), false);
    return row;
}

bool TableGridView::startFirstRow()
{
    if (!m_model || m_model->rowCount() != 0 || !m_model->allowAppend() || firstVisibleColumn() < 0)
        return false;
    const int row = m_model->appendRow();
    if (row < 0)
        return false;
    moveToRow(row, firstVisibleColumn());
    return true;
}

void TableGridView::mousePressEvent(QMouseEvent* event)
{
    // The old grid always showed its new-row line; without rows a click there starts the first row.
    if (event->button() == Qt::LeftButton && startFirstRow())
        return;
    QTableView::mousePressEvent(event);
    // A click that left the current cell where it was (beside the rows, say) gives the focus back
    // to the cell still in edit.
    if (QWidget* editor = openEditor(); editor && !editor->hasFocus())
        editor->setFocus(Qt::MouseFocusReason);
}

void TableGridView::keyPressEvent(QKeyEvent* event)
{
    QModelIndex current = currentIndex();
    if (!current.isValid() && model() && model()->rowCount() == 0 && event->modifiers() == Qt::NoModifier) {
        // Without rows there is no cell to enter; these keys start the first row. A typed
        // character then goes on into the new row's first cell.
        const int key = event->key();
        const bool typed = !event->text().isEmpty() && event->text().at(0).isPrint();
        const bool entering = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down ||
                              key == Qt::Key_Insert || key == Qt::Key_F2;
        if ((typed || entering) && startFirstRow()) {
            if (!typed)
                return;
            current = currentIndex();
        }
    }
    if (!current.isValid() || !model()) {
        QTableView::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const int lastRow = model()->rowCount() - 1;

    if (event->matches(QKeySequence::Paste)) {
        pasteIntoCurrentCell();
        return;
    }
    // F4 and Alt+Down open a coded cell's list from the cell itself, not only from its editor.
    if ((key == Qt::Key_F4 && modifiers == Qt::NoModifier) || (key == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        if (openValueList())
            return;
    }
    // A key that moves the caret out of a cell in edit hands the editor's text over first, once:
    // the base view takes the focus from the editor before it moves, and the editor, losing it,
    // handed the text over, then the move did it again (a refusal was told twice). Refused, the
    // caret stays.
    const bool rowKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (((rowKey && modifiers == Qt::NoModifier) || key == Qt::Key_Backtab) && openEditor() && !storeOpenEditor())
        return;
    if (modifiers == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // With no row to move to, the row is stored where it is, as Enter stores it (a new
            // row in a table of one row was otherwise only written once the window closed).
            if (current.row() == (key == Qt::Key_Up ? 0 : lastRow)) {
                storeCurrentRow();
                return;
            }
            break;
        case Qt::Key_Backspace: editWithEmptyText(); return;
        case Qt::Key_Tab: handleTab(); return;
        case Qt::Key_End: moveToRow(lastRow, current.column()); return;
        case Qt::Key_Home: moveToRow(0, current.column()); return;
        case Qt::Key_Insert: edit(current); return;
        case Qt::Key_Delete:
            if (!selectedRowList().empty())
                emit deleteSelectedRequested();
            else
                editWithEmptyText();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // In an open editor the delegate commits the cell and closes the editor; closeEditor
            // then moves on.
            if (state() != QAbstractItemView::EditingState)
                handleEnter();
            return;
        case Qt::Key_Escape: cancelGridEdit(); return;
        default: break;
        }
    } else if (modifiers == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A: emit selectAllRequested(); return;
        case Qt::Key_B: emit batchEditRequested(); return;
        case Qt::Key_E: emit exportRequested(); return;
        case Qt::Key_I: emit importRequested(); return;
        case Qt::Key_PageUp:
        case Qt::Key_Home: moveToRow(0, current.column()); return;
        case Qt::Key_PageDown:
        case Qt::Key_End: moveToRow(lastRow, current.column()); return;
        case Qt::Key_Up:
        case Qt::Key_Down: return;
        default: break;
        }
    } else if (modifiers == Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_Up: extendSelection(0); return;
        case Qt::Key_Down: extendSelection(1); return;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: return;
        default: break;
        }
    }
    // Any other key the base view moves the caret by (Alt+Up, Alt+Left, Ctrl+Shift+End, Alt+Down
    // in a cell without a list) hands the editor's text over first too: the base takes the focus
    // from the editor before it moves, and the refusal was told twice.
    const bool movesCaret = rowKey || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home ||
                            key == Qt::Key_End || key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (movesCaret && openEditor() && !storeOpenEditor())
        return;
    QTableView::keyPressEvent(event);
}

bool TableGridView::openValueList()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(model()->flags(current) & Qt::ItemIsEditable) ||
        current.data(RecordsetTableModel::ValueListRole).toStringList().isEmpty())
        return false;
    if (state() != QAbstractItemView::EditingState)
        edit(current);
    auto* combo = qobject_cast<QComboBox*>(openEditor());
    if (!combo)
        return false;
    combo->showPopup();
    return true;
}

QWidget* TableGridView::openEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    // The delegate's editors live on the viewport; a released one is hidden until it is deleted.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isHidden())
            return editor;
    }
    return nullptr;
}

void TableGridView::handleTab()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // The wrap comes one column early, as it always has: the last column is reached by Enter.
    const int column = current.column() >= model()->columnCount() - 2 ? firstVisibleColumn()
                                                                       : nextVisibleColumn(current.column());
    if (column >= 0)
        setCurrentIndex(model()->index(current.row(), column));
}

void TableGridView::editWithEmptyText()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(model()->flags(current) & Qt::ItemIsEditable))
        return;
    if (state() != QAbstractItemView::EditingState)
        edit(current);
    for (QLineEdit* editor : viewport()->findChildren<QLineEdit*>()) {
        if (editor->isVisible())
            editor->clear();
    }
}

void TableGridView::handleEnter()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !m_model)
        return;
    const int row = current.row();
    const int last = lastVisibleColumn();
    if (current.column() < last) {
        const int next = nextVisibleColumn(current.column());
        setCurrentIndex(model()->index(row, next));
        return;
    }
    if (m_model->hasPendingEdit()) {
        // An appended row the user has not typed into yet is not written (it would only fail).
        if (m_model->isNewRow(m_model->pendingRow()) && !m_model->pendingEditedByUser())
            return;
        // Mend: a refused row stays as typed for correction, as it does when the user leaves it
        // with an arrow key; the old grid deleted the current row here (the saved row whose edit
        // had failed), and dropping the edit instead lost everything typed into it.
        if (!m_model->commitPendingEdit()) {
            editRefusedRow();
            return;
        }
    }
    // On the last page of rows (the row at or below rows - visible rows) Enter appends a row, as
    // it always has; above it, Enter goes one row down.
    if (row >= model()->rowCount() - visibleRowCount()) {
        if (!m_model->allowAppend())
            return;
        const int appended = appendNewRow(row, current.column());
        if (appended >= 0) {
            moveToRow(appended, firstVisibleColumn());
            setFocus();
        }
        return;
    }
    moveToRow(row + 1, firstVisibleColumn());
}

void TableGridView::commitOpenEditor()
{
    if (QWidget* editor = openEditor()) {
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool TableGridView::storeOpenEditor()
{
    QWidget* editor = openEditor();
    const QModelIndex cell = m_editCell.isValid() ? QModelIndex(m_editCell) : currentIndex();
    if (!editor || !cell.isValid())
        return true;
    const QString typed = ValueListDelegate::EditorText(editor);
    // The editor is let go before its text is handed over: the message about a refused text takes
    // the focus, and an editor still open would hand the text over once more as it lost it.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_bValueRefused = false;
    itemDelegateForIndex(cell)->setModelData(editor, model(), cell);
    if (!takeRefusal())
        return true;
    editRefused(cell, typed);
    return false;
}

void TableGridView::discardOpenEditor()
{
    if (QWidget* editor = openEditor())
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TableGridView::cancelGridEdit()
{
    if (!m_model || !m_model->hasPendingEdit())
        return;
    const int row = m_model->pendingRow();
    const bool appended = m_model->isNewRow(row);
    const int column = currentIndex().isValid() ? currentIndex().column() : firstVisibleColumn();
    // Mend: only an appended row that was never saved goes away; a saved row keeps its place and
    // shows its stored values again.
    m_model->discardPendingEdit();
    if (appended && row > 0)
        moveToRow(row - 1, column);
}

void TableGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base closes an open editor here; that close is a move, not an Enter.
    m_bMovingCurrent = true;
    m_bValueRefused = false;
    QTableView::currentChanged(current, previous);
    m_bMovingCurrent = false;
    if (m_bRestoring || !m_model)
        return;
    if (takeRefusal() && previous.isValid()) {
        // The value the editor held was refused: the caret goes back to it.
        editRefusedValue();
        return;
    }
    if (current.row() != previous.row())
        m_selectionOrder.clear();
    if (!previous.isValid() || current.row() == previous.row() || !m_model->hasPendingEdit() ||
        m_model->pendingRow() != previous.row())
        return;
    if (m_model->isNewRow(previous.row()) && !m_model->pendingEditedByUser()) {
        m_model->discardPendingEdit();
        return;
    }
    if (m_model->commitPendingEdit())
        return;
    // The row whose write failed stays current and in edit, on the cell it was refused for.
    editRefusedRow(previous.column());
}

void TableGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (m_bMovingCurrent) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    if (hint != QAbstractItemDelegate::RevertModelCache && takeRefusal()) {
        // Enter or Tab after a refused value: the caret does not move on.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        editRefusedValue();
        return;
    }
    switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        handleEnter();
        return;
    case QAbstractItemDelegate::RevertModelCache:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        cancelGridEdit();
        return;
    case QAbstractItemDelegate::EditNextItem:
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        handleTab();
        return;
    default:
        QTableView::closeEditor(editor, hint);
    }
}

std::vector<int> TableGridView::selectedRowList() const
{
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TableGridView::extendSelection(int direction)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    const int anchor = current.row();
    const int rows = model()->rowCount();
    QItemSelectionModel* selection = selectionModel();
    std::erase_if(m_selectionOrder, [&](int r) { return r >= rows || !selection->isRowSelected(r, QModelIndex()); });
    if (m_selectionOrder.empty()) {
        selection->select(model()->index(anchor, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_selectionOrder.push_back(anchor);
    }
    const int last = m_selectionOrder.back();
    const int target = last + (direction == 0 ? -1 : 1);
    if (target < 0 || target >= rows)
        return;
    const bool beyond = direction == 0 ? target < anchor : target > anchor;
    if (beyond) {
        selection->select(model()->index(target, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_selectionOrder.push_back(target);
    } else {
        selection->select(model()->index(last, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        m_selectionOrder.pop_back();
    }
}
