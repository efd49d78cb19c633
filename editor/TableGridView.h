#pragma once
// The table editor's grid: a QTableView over RecordsetTableModel with the old grid's keyboard
// behaviour. Enter moves to the next column and, at the last column, commits the row and goes on
// to the next row, or, on the last page of rows (row >= rows - visible rows), appends a new row,
// whose last column takes the value of the row it came from when Enter was pressed there; Esc drops the row's pending edit (an appended
// unsaved row disappears with it, a saved row stays); moving to another row commits the row that
// was edited, and a failed commit keeps the row current and in edit. Tab wraps to the first column
// from the second-to-last one; Home/End go to the first/last row; Insert edits the cell; Shift+Up
// and Shift+Down grow and shrink a row selection around the current row. Up and Down move between
// rows from an open editor too (a coded cell's list opens with Alt+Down, F4 or its button, in
// edit or not), and on the first or last row they write the row as Enter does. Ctrl+V pastes into
// the current cell as if the text were typed.
//
// After a refusal (a value the column refuses, or a row the database refuses) the refused cell
// stays current and in edit with its text as typed, all of it selected, so that the next keys
// correct it. An open cell editor hands its text over only when the grid takes the focus back or
// the current cell moves; the window's ways out (a command, another window, a menu) store it
// through storeOpenEditor first.
//
// An empty table takes its first row from Enter, Down, Insert, F2, a typed character or a click
// in the grid, as the old grid's new-row line did.
//
// Commands that belong to the window (delete the selected rows, select all, batch edit, import,
// export) are only announced by signals.

#include <QTableView>

#include <vector>

class RecordsetTableModel;

class TableGridView : public QTableView
{
    Q_OBJECT

public:
    explicit TableGridView(QWidget* parent = nullptr);
    using QTableView::edit;

    void setModel(QAbstractItemModel* model) override;
    RecordsetTableModel* recordsetModel() const { return m_model; }

    // Rows the viewport shows whole.
    int visibleRowCount() const;
    // First and last visible column (-1 when none is visible).
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;

    // Hands the text of a cell editor that is still open to the row's pending edit and closes
    // the editor (before the row is committed by a re-query or a close that cannot stop).
    void commitOpenEditor();
    // As commitOpenEditor, before the user leaves the window (a close, a command, another
    // window): false when the text was refused; the message was shown and the cell is in edit
    // again with the text as it was typed.
    bool storeOpenEditor();
    // Closes an open cell editor without handing its text over (a value chosen elsewhere
    // replaces it).
    void discardOpenEditor();
    // After the database refused the write of the row being edited: the cell it most likely
    // refused (RecordsetTableModel::refusedColumn; else the current cell) becomes current and
    // in edit with its text.
    void editRefusedRow();
    // The open cell editor (null when no cell is in edit).
    QWidget* openEditor() const;
    // The Enter key at the current cell (see above).
    void handleEnter();
    // The Esc key: drops the pending edit of the current row.
    void cancelGridEdit();
    // Shift+Up (direction 0) and Shift+Down (1).
    void extendSelection(int direction);
    // Rows selected as whole rows, ascending.
    std::vector<int> selectedRowList() const;

signals:
    void deleteSelectedRequested();
    void selectAllRequested();
    void batchEditRequested();
    void exportRequested();
    void importRequested();

protected slots:
    // Hands an editor's text to the model; a refused text keeps the caret in its row.
    void commitData(QWidget* editor) override;

protected:
    // Notes the cell whose editor opens.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void moveToRow(int row, int column);
    // In a grid without rows: appends the first row and makes its first shown cell current.
    bool startFirstRow();
    // Appends an unsaved row (see handleEnter) and returns it, -1 when none could be appended.
    int appendNewRow(int previousRow, int currentColumn);
    void handleTab();
    // F4, Alt+Down: opens the current coded cell's list, in edit or not; false for a cell without
    // a list.
    bool openValueList();
    // Up on the first row, Down on the last: the row's edit is written as Enter writes it.
    void storeCurrentRow();
    // Ctrl+V: the clipboard's first line goes into the current cell as if typed there.
    void pasteIntoCurrentCell();
    // The refused cell becomes current (without a commit) and in edit with text, all selected.
    void editRefused(const QModelIndex& cell, const QString& text);
    // The value the last commitData handed over was refused: its cell in edit with its text.
    void editRefusedValue();
    // The refused row's cell (see editRefusedRow); fallbackColumn when the user wrote none shown.
    void editRefusedRow(int fallbackColumn);
    // Whether a value was refused since the flag was last taken; clears it.
    bool takeRefusal();
    void editWithEmptyText();
    int nextVisibleColumn(int column) const;

    RecordsetTableModel* m_model = nullptr;
    // Set while the grid moves itself back to a row whose commit failed.
    bool m_bRestoring = false;
    // Set while the base class handles a change of the current cell.
    bool m_bMovingCurrent = false;
    // Set when the model refused a value since the last commit of an editor or paste.
    bool m_bValueRefused = false;
    // The cell whose editor is open, and the cell and text of the last value refused from an
    // editor.
    QPersistentModelIndex m_editCell;
    QPersistentModelIndex m_refusedCell;
    QString m_refusedText;
    // Rows added by extendSelection, in the order they were added (the last is undone first).
    std::vector<int> m_selectionOrder;
};
