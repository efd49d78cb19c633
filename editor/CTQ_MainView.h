#pragma once
// CTQ_MainView: the table editor's window content. One view shows one database table of the fee
// database in a grid (TableGridView over RecordsetTableModel), with the table's captions
// (g_ZiDuan), its layout (u_PeiZhi: hidden fields, sort, column widths, info lines), an info
// label, the coded-value list pane and the row of six command buttons below the grid.
//
// The shell's child frame creates one view per table window, calls LoadTable once, ReloadTable
// when the open window is activated again by its table command, OnActivateView when the window
// becomes active, OnDeactivateView when another window does, and CloseTable before the window
// closes. The view owns its recordset on the editor's connection (g_EditorDatabase unless
// SetDatabase names another) until CloseTable.
//
// The window's commands: delete the selected rows, select all, the batch edit, delimited text
// import and export, and, by the kind of table, the statistics, workbook and template-restore
// buttons; a context menu over the grid offers the first five. Coded columns show their entries
// and offer them in a drop-down and in the value list pane; a window of a classification table
// rebuilds its list in g_DuiZhao when its rows change. Changes to several rows (delete, batch
// edit, import, restore) each run in one transaction and then re-query the rows.
//
// Every message goes through the IMessageService given to SetMessageService (a QMessageBox
// implementation when none was given); dialogs run through the dialog runner (exec unless a test
// sets another). Nothing here throws.

#include "db/CodedValueLists.h"
#include "db/DbValue.h"
#include "db/TableLayoutStore.h"
#include "platform/ProgramTitle.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CADODataBase;
class CADORecordset;
class CColorLabel;
class CImageButton;
class CValueListBox;
class IMessageService;
class ITableCommands;
class QDialog;
class QMenu;
class QTimer;
class RecordsetTableModel;
class TableGridView;

class CTQ_MainView : public QWidget
{
    Q_OBJECT

public:
    // What a table window shows; the shell fills it from the table command.
    struct TableRequest
    {
        // Database name of the table ("g_ZuanKong"); the shell also keeps it in g_CurrentTableName.
        std::string tableName;
        // Chinese title of the table window ("钻孔表", "标准钻孔基价表"); a title containing "标准"
        // marks a standard-library window, one containing "统计" a statistics window.
        std::string title;
        // Project whose rows the window shows and writes (g_nViewProjectNo, copied from
        // g_nCurProjectNo when the window is opened).
        int projectNo = -2;
        // A standard-library window: shows and edits the template rows (project number -1), at
        // the first load and at every re-query.
        bool showTemplateRows = false;
        // Category (BiaoZhunXuHao) of the g_ZiDuan captions; -1 takes it from the table itself:
        // 1 for the laboratory tables, else 0.
        int category = -1;
    };

    // Command button ids, in their order on the button row.
    enum ButtonId {
        IDC_BUTTON_BATCH = 1002,      // "批量处理(&B)"
        IDC_BUTTON_STATISTICS = 1003, // "数据统计(&T)"
        IDC_BUTTON_DEFAULT = 1004,    // "默认(&D)"
        IDC_BUTTON_IMPORT = 1006,     // "导入(&I)"
        IDC_BUTTON_EXPORT = 1007,     // "导出(&O)"
        IDC_BUTTON_RESULT = 1008,     // "成果表(&X)"
    };

    explicit CTQ_MainView(QWidget* parent = nullptr);
    ~CTQ_MainView() override;

    // Where messages go (not owned; must outlive the view). Null restores the QMessageBox default.
    void SetMessageService(IMessageService* messages);
    // The connection the view reads and writes (not owned); g_EditorDatabase by default.
    void SetDatabase(CADODataBase* database);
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
    // Before the window closes: commits a pending row edit (a failed commit is shown and the edit
    // dropped; a new row that was never saved is dropped) and closes the recordset.
    void CloseTable();
    // The window became the active table window: commits a pending row edit (a failure is shown)
    // and sets g_CurrentTableName to this view's table. The shell keeps g_CurrentTableTitle.
    void OnActivateView();
    // Another window became active: the row edit left in this one is committed (a failure is
    // shown and the edit dropped), so that what the user typed is stored when they move on.
    void OnDeactivateView();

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
    // The lines of an export: captions first when asked, then one line per row, each the stored
    // values of the shown columns in grid order. False ("当前表为空.\n" shown) for a grid without
    // columns; an export of all rows of a table without rows gives no lines and false.
    bool BuildExportLines(bool selectedOnly, bool captionLine, std::vector<std::vector<std::string>>& lines);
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
    // The menu itself: 删除, 全选, 批量处理, 导入, 导出 with their commands connected.
    std::unique_ptr<QMenu> CreateContextMenu();

    // ---- Coded-value columns ----

    // Loads into every column the entries of its list in g_DuiZhao (a classification table's own
    // key column keeps no drop-down).
    void ApplyAllValueLists();
    void ApplyValueListForColumn(int column);
    // The cell moved: the coded column's list is rebuilt or re-read (see CodedValueLists) and the
    // value list pane shows it, with the cell's entry selected.
    void OnGridRowColChange(int row, int column);
    // The value list pane's entries for a column (emptied when the column offers none).
    void ShowValueListPopup(int column);
    // A double click in the value list pane stores the chosen entry's value in the current cell.
    void OnValueListDblClk();
    // A window of a classification table rebuilds its list in g_DuiZhao from its rows.
    void RefreshValueLists();
    CValueListBox* GetValueList() const { return m_valueList; }
    // The window's lists (null before the first load).
    CodedValueLists* GetLists() const { return m_lists.get(); }

    // The info pane (table information lines) and the coded-value pane below the button row;
    // both shown at first. The child frame's "表信息" / "选择信息" commands toggle them.
    bool GetShowTableInfo() const { return m_bShowTableInfo; }
    void SetShowTableInfo(bool show);
    bool GetShowLookupInfo() const { return m_bShowLookupInfo; }
    void SetShowLookupInfo(bool show);

    const TableRequest& GetTableRequest() const { return m_table; }
    // The info text: one "\n"-prefixed line per TableInfo piece.
    QString GetInfoText() const;
    // A command button by id (null for an unknown id). The button handlers are connected by the
    // code that implements them; the view itself only places the buttons and enables them.
    CImageButton* GetButton(int id) const;

    RecordsetTableModel* GetModel() const { return m_model; }
    TableGridView* GetGrid() const { return m_grid; }

    // Database error texts (SQLite's constraint messages, and the old provider texts) in the
    // Chinese the user sees; any other text is returned unchanged. A missing related row is looked
    // up among the foreign keys of this view's table to name the related table.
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
    using Layout = TableLayoutStore::Layout;
    // Caption of the load and write messages: the application's title.
    static constexpr const char* kAppTitle = kProgramTitle;

    bool ReadFieldCaptions(int category);
    void ReadTableLayout(Layout& layout);
    bool OpenRows(const Layout& layout);
    void ApplyColumnWidths(const Layout& layout);
    void ApplyTableLayout(const Layout& layout);
    void SetupGridAppearance();
    void SetNewRowDefaults();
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
    // The rowids of the selected saved rows, in grid order.
    std::vector<int64_t> SelectedRowIds() const;
    // A database refusal of a row in the user's words; fields and values name the row (to find a
    // missing related row).
    std::string DescribeRefusal(const std::string& error, const std::vector<std::string>& fields,
                                const std::vector<DbValue>& values) const;
    void ShowNote(const std::string& text);
    // Soil/rock of a row for the complexity lists: 1 soil, 0 rock, -1 unknown, read from the cell
    // of column (as text).
    int SoilOrRock(int row, int column) const;
    void ApplyLayerPropertyLists(int row, int column);
    void ApplyFeeRatioLists(int row, int column);
    void SetColumnList(int column, const std::vector<std::string>& texts, bool offers = true);
    // The column that tells a complexity column's rows soil from rock.
    int ComplexityKindColumn(int column) const;
    // A complexity column: its rows described by the levels of their own kind, as g_DuiZhao keeps them.
    void ApplyComplexityKindLists(int column);
    void SetColumnKindList(int column, int kindColumn, const std::string& kind, const std::vector<std::string>& texts);
    int RunDialog(QDialog& dialog);
    void ShowStop(const std::string& text);
    double PixelsToPoints(int pixels) const;
    int PointsToPixels(double points) const;
    IMessageService& Messages() const;
    std::string ConfigTableName() const;
    std::string FieldTableName() const;

    TableRequest m_table;
    int m_nCategory = 0;
    bool m_bLoaded = false;
    // Caption of each field, for the table's own category.
    std::unordered_map<std::string, std::string> m_fieldCaptions;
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

    std::unique_ptr<CADORecordset> m_recordset;
    RecordsetTableModel* m_model = nullptr;
    CADODataBase* m_database = nullptr;
    IMessageService* m_messages = nullptr;
    std::unique_ptr<IMessageService> m_defaultMessages;
    ITableCommands* m_commands = nullptr;
    DialogRunner m_runDialog;
    MenuRunner m_runMenu;
    // The window's coded-value lists with its nine rebuild-pending flags (all set at each load).
    std::unique_ptr<CodedValueLists> m_lists;
};
