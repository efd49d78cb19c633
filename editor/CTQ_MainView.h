#pragma once
// CTQ_MainView: the table editor's window content. One view shows one database table of the fee
// database in a grid (TableGridView over RecordsetTableModel), with the table's captions
// (g_ZiDuan), its layout (u_PeiZhi: hidden fields, sort, column widths, info lines), an info
// label, the coded-value list pane and the row of six command buttons below the grid.
//
// The application creates one view per table window and calls LoadTable once; the main frame
// calls ReloadTable when the open window is activated again by its table command. Every way out
// of the window asks CanLeaveTable first, and does not go on when it answers false: the window's
// child frame before the window closes (then CloseTable) and when another window is made active,
// the main frame before closing all windows and before a command of the menus, the toolbar or the
// workspace, and the window's own buttons before their command. The view owns its recordset on
// the editor connection it is built with until CloseTable.
//
// The window's commands: delete the selected rows, select all, the batch edit, delimited text
// import and export, and, by the kind of table, the statistics, workbook and template-restore
// buttons; a context menu over the grid offers the first five. Coded columns show their entries
// and offer them in a drop-down and in the value list pane; a window of a classification table
// rebuilds its list in g_DuiZhao when its rows change. Changes to several rows (delete, batch
// edit, import, restore) each run in one transaction and then re-query the rows.
//
// The view is the widget: it places the grid, the panes and the buttons, turns the grid's
// selection into rows, runs the dialogs and keeps the current cell across a re-query. What it
// does with the table (loading, the commands on rows, text import and export, the amounts, the
// database's refusals, the coded-value columns) is its TableWindowController's, which the
// methods below hand the work to.
//
// Every message goes through the IMessageService given to SetMessageService (a QMessageBox
// implementation when none was given); dialogs run through the dialog runner (exec unless a test
// sets another). Nothing here throws.

#include "editor/TableWindowController.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CADODataBase;
class CColorLabel;
struct FeeSession;
class CImageButton;
class CValueListBox;
class IMessageService;
class ITableCommands;
class QDialog;
class QKeySequence;
class QMenu;
class QTimer;
class RecordsetTableModel;
class TableGridView;

class CTQ_MainView : public QWidget
{
    Q_OBJECT

public:
    // What a table window shows; the shell fills it from the table command.
    using TableRequest = TableWindowController::TableRequest;

    // Command button ids, in their order on the button row.
    enum ButtonId {
        IDC_BUTTON_BATCH = 1002,      // "批量处理(&B)"
        IDC_BUTTON_STATISTICS = 1003, // "数据统计(&T)"
        IDC_BUTTON_DEFAULT = 1004,    // "默认(&D)"
        IDC_BUTTON_IMPORT = 1006,     // "导入(&I)"
        IDC_BUTTON_EXPORT = 1007,     // "导出(&O)"
        IDC_BUTTON_RESULT = 1008,     // "成果表(&X)"
    };

    // editor: the connection the window reads and writes; fee: the session whose fee connection
    // restores the standard rows. Neither is owned; both must outlive the view.
    CTQ_MainView(CADODataBase& editor, FeeSession& fee, QWidget* parent = nullptr);
    ~CTQ_MainView() override;

    // Where messages go (not owned; must outlive the view). Null restores the QMessageBox default.
    void SetMessageService(IMessageService* messages);
    // The program's statistics, workbook and workspace commands (not owned; null: the statistics
    // and workbook buttons stay disabled).
    void SetCommands(ITableCommands* commands);
    // How the window's dialogs (batch edit, export, import) run: exec unless a test sets another.
    using DialogRunner = std::function<int(QDialog&)>;
    void SetDialogRunner(DialogRunner runner);
    // How the context menu is shown: QMenu::exec at the point unless a test sets another.
    using MenuRunner = std::function<void(QMenu&, const QPoint&)>;
    void SetMenuRunner(MenuRunner runner);

    // Loads the table: captions, layout, the rows of table.projectNo (or the template rows), widths,
    // hidden columns, then selects the first row. Failures are shown ("数据表打开失败!",
    // "数据库打开失败!", ...) and leave the window open with an empty grid; the result tells
    // whether the rows were read.
    bool LoadTable(const TableRequest& table);
    // Re-query on re-activation: commits a pending row edit, re-reads the layout and the rows of
    // the same project (template rows in a standard-library window). Captions stay. False when
    // the query failed (the grid is then empty; no message, as before).
    bool ReloadTable();
    // The program's notification that rows of these tables (database names) changed: a window of
    // one of them reads its rows again, keeping its current row and column where they still exist.
    // A window in edit (a cell editor open, or a row not yet written, a refused value included)
    // keeps its edit and reads the rows once the row is written or the window is activated again.
    void OnTablesChanged(const QStringList& tables);
    // Reads the rows that changed while the window was in edit, once it is not (the window
    // became active again).
    void ReadStaleRows();
    // A standard-library window while the library is locked: the rows can be seen and exported,
    // not changed (no cell editor, no new row; delete, batch edit, text import and restore
    // refuse; their buttons disabled). False makes the window editable again. The caller writes
    // the window's edit first (CanLeaveTable).
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    // Asked before the user leaves the window (it closes, with the program or the project;
    // another window becomes active; a command runs): the text of an open cell and the row being
    // edited are written. False when the column or the database refused them: the message was
    // shown, the refused cell is current and in edit again with its text as typed, and whatever
    // asked must not go on.
    bool CanLeaveTable();
    // The window's project is gone (another program deleted or replaced it): the text of an open
    // cell and the row being edited are dropped unwritten, so that the close writes nothing into
    // whatever project has the number now.
    void DiscardPendingEdit();
    // Before the window closes: commits a pending row edit (a failed commit is shown and the edit
    // dropped; a new row that was never saved is dropped) and closes the recordset.
    void CloseTable();

    // ---- Delete, select all, batch edit ----

    // Asks "你正准备删除%ld条记录。..." and deletes the selected rows in one transaction; a refusal
    // is told once and every row stays. "不能删除本表数据记录!" for a table whose rows cannot be
    // deleted. Nothing without a current row.
    void DeleteSelectedRecords();
    // Context menu command: deletes only when rows are selected.
    void OnDeleteRecords();
    // Selects every row (nothing for a table without rows).
    void OnSelectAll();
    // The batch edit of the selected rows ("请先选择数据范围.\n" without a selection).
    void OnButtonBatch();
    // Writes every value of caption -> value other than "不修改" into the column of that caption in
    // every selected row, all rows in one transaction. False without a current row or when the
    // write was refused (told once; every row stays).
    bool ApplyBatchValues(const std::map<std::string, std::string>& values);

    // ---- Delimited text ----

    // Exports the selected rows, or all rows when none or all are selected.
    void OnButtonExport();
    // Runs the export dialog and writes the shown columns of the rows to the chosen file (all at
    // once, so a failure leaves no file). True when the file was written.
    bool ExportToFile(bool selectedOnly);
    void OnButtonImport();
    // Runs the import dialog and imports the chosen file into the shown columns, in one
    // transaction; a failure is told once, naming the line, and the table stays as it was.
    bool ImportFromFile();

    // ---- Command buttons ----

    void OnButtonStatistics();
    void OnButtonResultTable();
    // Asks "你正准备用标准基价表覆盖当前基价表。..." and restores the standard rows (only with a
    // project open).
    void OnButtonDefault();
    // Replaces the project's rows of the window's library table by the standard rows, all in one
    // transaction; a failure is told and the rows stay. True when restored.
    bool RestoreStandardTable();
    // The grid's context menu (only with selected rows): shown at globalPos; false when not shown.
    bool OnContextMenu(const QPoint& globalPos);

    // ---- Coded-value columns ----

    // Loads into every column the entries of its list in g_DuiZhao (a classification table's own
    // key column keeps no drop-down).
    void ApplyAllValueLists();
    void ApplyValueListForColumn(int column);
    // The cell moved: the coded column's list is rebuilt or re-read (see CodedColumns) and the
    // value list pane shows it, with the cell's entry selected.
    void OnGridRowColChange(int row, int column);
    // The value list pane's entries for a column (emptied when the column offers none).
    void ShowValueListPopup(int column);
    // A double click in the value list pane stores the chosen entry's value in the current cell.
    void OnValueListDblClk();
    // A window of a classification table rebuilds its list in g_DuiZhao from its rows.
    void RefreshValueLists();
    CValueListBox* GetValueList() const { return m_valueList; }

    // The info pane (table information lines) and the coded-value pane below the button row;
    // both shown at first. The child frame's "表信息" / "选择信息" commands toggle them.
    bool GetShowTableInfo() const { return m_bShowTableInfo; }
    void SetShowTableInfo(bool show);
    bool GetShowLookupInfo() const { return m_bShowLookupInfo; }
    void SetShowLookupInfo(bool show);

    const TableRequest& GetTableRequest() const { return m_controller->Table(); }
    // The info text: one "\n"-prefixed line per TableInfo piece.
    QString GetInfoText() const;
    // A command button by id (null for an unknown id). The button handlers are connected by the
    // code that implements them; the view itself only places the buttons and enables them.
    CImageButton* GetButton(int id) const;
    // Alt+letter while the focus is in this window: the enabled button whose mnemonic it is gets
    // pressed, as a click would press it. False when no enabled button of the window has it.
    bool PressMnemonic(const QKeySequence& key);

    RecordsetTableModel* GetModel() const { return m_model; }
    TableGridView* GetGrid() const { return m_grid; }
    // What the window does with its table.
    TableWindowController& Controller() const { return *m_controller; }

    // Database error texts in the Chinese the user sees (TableWindowController::TranslateDbError).
    std::string TranslateDbError(const std::string& error) const;

    // 1 for the nine laboratory tables (their captions and rows are category 1), else 0.
    static int IsLabTestTable(const std::string& table);
    // The column widths as stored in the layout row: one whole number of points per column,
    // each followed by "|" ("80|120|20|"); hidden columns keep the width they were loaded with.
    std::string BuildColumnWidthList() const;
    // Writes list into the KuanDu field of the table's layout row; false when there is no layout
    // row or the write failed.
    bool SaveColumnWidths(const std::string& list);
    // A column width changed by the user (in pixels on this screen): below 20 points it is refused
    // with "表格宽度太小。" and set to 30 points, otherwise the widths are saved.
    void OnGridColumnResize(int column);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Layout = TableWindowController::Layout;

    // The six command buttons with their handlers; the grid's and the model's signals.
    void CreateButtons();
    void ConnectGrid();
    // The info pane's lines from the layout row's TableInfo.
    void SetInfoText(const Layout& layout);
    void ApplyColumnWidths(const Layout& layout);
    // Captions and hidden columns.
    void ApplyTableLayout(const Layout& layout);
    void SetupGridAppearance();
    void EnableButtonsForTable();
    void LayoutControls();
    void CommitPendingEdit();
    void OnCommitFailed(const QString& error);
    void OnDataError(const QString& message);
    void OnGridAfterEdit(int row, int column);
    void OnSectionResized(int column, int oldSize, int newSize);
    void FlushColumnResizes();
    // Re-reads the rows after a change of several rows, keeping the current row (by rowid) and
    // the current column where they still exist.
    void RequeryKeepingPlace();
    // The window changed rows of its table: the program tells every window of the table and of
    // the tables whose rows follow it (a detail table), this one included, which read them again;
    // without the program the window reads them itself.
    void AnnounceTableChange();
    // One row of the window was written: when the write moved rows of other tables through their
    // keys (a hole renumbered in 钻孔表 moves its rows in 钻孔明细表), the program tells their
    // windows, which read them again; the window itself shows its row already.
    void AnnounceRowChange(const QStringList& changedFields);
    // A cell editor is open or the row being edited is not written yet.
    bool IsEditing() const;

    // The menu itself: 删除, 全选, 批量处理, 导入, 导出 with their commands connected.
    std::unique_ptr<QMenu> CreateContextMenu();
    int RunDialog(QDialog& dialog);
    double PixelsToPoints(int pixels) const;
    int PointsToPixels(double points) const;

    bool m_bLoaded = false;
    // Rows of the table changed while the window was in edit: they are read once it is not.
    bool m_bRowsStale = false;
    // Width of each column in points (hidden columns keep theirs here).
    std::vector<double> m_widthPoints;
    bool m_bApplyingLayout = false;
    QTimer* m_resizeTimer = nullptr;
    std::vector<int> m_resizedColumns;

    CValueListBox* m_valueList = nullptr;
    // The column of the grid's current cell.
    int m_nCurrentColumn = -1;
    QString m_strInfo;
    TableGridView* m_grid = nullptr;
    CColorLabel* m_infoLabel = nullptr;
    std::array<CImageButton*, 6> m_buttons{};
    bool m_bShowLookupInfo = true;
    bool m_bShowTableInfo = true;

    RecordsetTableModel* m_model = nullptr;
    // The QMessageBox messages used while no service was given.
    std::unique_ptr<IMessageService> m_defaultMessages;
    std::unique_ptr<TableWindowController> m_controller;
    ITableCommands* m_commands = nullptr;
    DialogRunner m_runDialog;
    MenuRunner m_runMenu;
};
