#pragma once
// TableWindowController: what a table window does with its table, apart from showing it. It reads
// the table (captions of g_ZiDuan, the layout row of u_PeiZhi, the rows of the window's project or
// the template rows) into the window's grid model, and runs the window's commands on rows: the
// commit of the row being edited, delete and batch edit of chosen rows (each in one transaction),
// delimited text export and import, the restore of a library table's standard rows, the amount of
// a statistics row, the column widths kept in the layout row, and the database's refusals in the
// user's words. The coded-value lists of the columns are its CodedColumns part.
//
// It holds no widget: the window (CTQ_MainView) turns the grid's selection into row numbers, runs
// the dialogs, keeps the current cell and the selection across a re-query, and places the controls.
// Every message goes through the message service it is given; nothing here throws. It reads no
// program state: the window's creator gives it the connections and what the window shows.

#include "db/BatchEditFields.h"
#include "db/DbValue.h"
#include "db/TableLayoutStore.h"
#include "editor/CodedColumns.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CADODataBase;
class CADORecordset;
class DelimitedTextReader;
struct FeeSession;
class IMessageService;
class RecordsetTableModel;

class TableWindowController
{
public:
    // What a table window shows; the shell fills it from the table command.
    struct TableRequest
    {
        // Database name of the table ("g_ZuanKong").
        std::string tableName;
        // Chinese title of the table window ("钻孔表", "标准钻孔基价表"). A statistics table's
        // title (StatTableRegistry) makes an edit recompute the row's amount; whether the window
        // shows the template rows is showTemplateRows, not the title.
        std::string title;
        // Project whose rows the window shows and writes: the shell's current project when the
        // window is opened, with its code. Every load and every command that writes rows of it
        // checks first that the number is still the project of that code.
        int projectNo = -2;
        std::string projectCode;
        // A standard-library window: shows and edits the template rows (project number -1), at
        // the first load and at every re-query.
        bool showTemplateRows = false;
        // Category (BiaoZhunXuHao) of the g_ZiDuan captions; -1 takes it from the table itself:
        // 1 for the laboratory tables, else 0.
        int category = -1;
        // The layout table (u_PeiZhi) and the caption table (g_ZiDuan) of the database; the shell
        // gives the names it looked up at start-up.
        std::string configTable = "u_PeiZhi";
        std::string fieldTable = "g_ZiDuan";
    };
    using Layout = TableLayoutStore::Layout;

    // What a command on several rows did.
    enum class RowsChange {
        // Nothing was asked of the database (no rows, nothing chosen, the user said no).
        None,
        // The rows were written.
        Written,
        // The database refused; the user was told once and every row stayed as it was.
        Refused,
    };

    // Narrowest column, in points; a column the user makes narrower gets kRefusedColumnWidth.
    static constexpr double kMinColumnWidth = 20.0;
    static constexpr double kRefusedColumnWidth = 30.0;
    // Caption of the load and write messages: the application's title.
    static const char* const kAppTitle;

    // model shows the rows the controller reads; editor is the connection the window reads and
    // writes; fee is the session whose fee connection restores the standard rows. None is owned;
    // all must outlive the controller.
    TableWindowController(RecordsetTableModel& model, CADODataBase& editor, FeeSession& fee);
    ~TableWindowController();
    TableWindowController(const TableWindowController&) = delete;
    TableWindowController& operator=(const TableWindowController&) = delete;

    // Where messages go (not owned; must outlive the controller and must not be null).
    void SetMessageService(IMessageService* messages);
    IMessageService& Messages() const { return *m_messages; }
    // Told, instead of a message of the controller's own, when the window's project is found gone
    // (another program deleted it, or deleted it and made a project that took its number): why
    // says so. Without one the controller shows why itself.
    void SetProjectGoneHandler(std::function<void(const std::string& why)> handler)
    {
        m_projectGone = std::move(handler);
    }
    // Run before every commit of the row being edited: the window stores the text of an open cell
    // editor into the row first.
    void SetEditorFlush(std::function<void()> flush) { m_flushEditor = std::move(flush); }

    // ---- Loading ----

    // Reads the captions ("数据表格表头映射失败!"), the layout row and the rows of the table
    // ("数据库打开失败!", "数据表打开失败!" shown on failure; the model is then empty). The value
    // lists of the columns start afresh. The rows of a project are read only while it is still the
    // project of its code (read in the same snapshot); otherwise the project-gone handler is told
    // and nothing is read. True when the rows were read.
    bool Load(const TableRequest& table, Layout& layout);
    // Re-reads the layout row and the rows of the same table, silently (but for a project found
    // gone, as Load). False when the rows could not be read (the model is then empty).
    bool Requery(Layout& layout);
    // The captions of g_ZiDuan into the model's headers, the columns the layout hides noted, and
    // the values every new row starts with (its category, and its project: -1 in a
    // standard-library window).
    void ApplyTableLayout(const Layout& layout);
    // Writes the row being edited; a new row nobody typed into is dropped, and a refused one is
    // dropped after its message was shown (so the window can go on).
    void CommitPendingEdit();
    // Writes the row being edited (a new row nobody typed into is dropped). False when the
    // database refused it: the failure was shown (through the model's commitFailed) and the edit
    // stays for the user to correct, as before a close. A row changed by someone else since it
    // was read can never be written: its edit is dropped and the answer is true.
    bool WritePendingEdit();
    // Before the window closes: the row being edited is written as above, the rows are let go.
    void Close();

    const TableRequest& Table() const { return m_table; }
    // The rows read (null when none are).
    CADORecordset* Rows() const { return m_recordset.get(); }
    // Column hidden by the layout row.
    bool IsColumnHidden(int column) const;
    // 1 for the nine laboratory tables (their captions and rows are category 1), else 0.
    static int IsLabTestTable(const std::string& table);
    // The window's coded-value columns.
    CodedColumns& Columns() { return m_columns; }

    // ---- Read-only (a standard-library window while the library is locked) ----

    // The rows can be seen and exported, not changed: the model takes no cell and no new row, and
    // the commands on rows (delete, batch edit, text import, restore) refuse. False makes the
    // window editable again.
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return m_bReadOnly; }
    // While read-only: tells the user that the table cannot be changed now and answers true; the
    // caller then does nothing. False (nothing shown) while the rows may be changed.
    bool RefuseWhileReadOnly();

    // ---- What the window offers ----

    // The tables a change of the window's rows changes: its own and those whose rows follow it
    // (钻孔明细表's rows go with the holes of 钻孔表), for the windows that show them.
    std::vector<std::string> ChangedTables() const;
    // The tables a write of these fields of one row changed besides the window's own: those whose
    // keys follow the fields (a hole's new number moves its rows in 钻孔明细表).
    std::vector<std::string> TablesFollowingRow(const std::vector<std::string>& fields) const;
    // A statistics table: the statistics and workbook commands apply.
    bool IsStatisticsTable() const;
    // A library table of the project: its standard rows can be restored.
    bool CanRestoreStandardRows() const;

    // ---- Column widths ----

    // Widths in points read from a stored list ("80|120|"), one per column while the list has
    // pieces (an empty or unreadable piece and one below kMinColumnWidth give kMinColumnWidth).
    static std::vector<double> StoredWidths(const std::string& list, int columns);
    // The list stored for widths in points: each whole number followed by "|"; below
    // kMinColumnWidth counts as kMinColumnWidth.
    static std::string WidthList(const std::vector<double>& points);
    // Writes list into the KuanDu field of the table's layout row; false when there is no layout
    // row or the write failed (told).
    bool SaveColumnWidths(const std::string& list);

    // ---- Database refusals ----

    // The grid's refused write (error: its description) in the Chinese the user sees, told by the
    // result code the grid's recordset kept (DbErrorTranslator::Translate); any other text is
    // returned unchanged. A missing related row is looked up among the foreign keys of the table,
    // with the values of the row being edited.
    std::string TranslateDbError(const std::string& error) const;
    // A refused commit of the row being edited, told once. True when the row was changed by
    // someone else since it was read: the window must then read the rows again.
    bool ShowCommitFailure(const std::string& error);

    // ---- Commands on rows (rows are model rows) ----

    // The rowids of the saved rows among rows, in order.
    std::vector<int64_t> RowIds(const std::vector<int>& rows) const;
    // Drops the row being edited, asks "你正准备删除%ld条记录。..." for rows and deletes them, from
    // the last to the first, in one transaction. "不能删除本表数据记录!" for rows that cannot be
    // deleted (nothing is asked then).
    RowsChange DeleteRows(const std::vector<int>& rows);
    // The fields the batch edit offers, from the layout row's YuMing.
    std::vector<BatchEditFields::Field> BatchFields() const;
    // Writes every value of caption -> value other than "不修改" into the column of that caption
    // in each of rows, all in one transaction, after the row being edited was written.
    RowsChange ApplyBatchValues(const std::vector<int>& rows, const std::map<std::string, std::string>& values);
    // The lines of an export: captions first when asked, then one line per row (rows, or every
    // saved row when null), each the stored values of the shown columns. False ("当前表为空.\n"
    // shown) without columns; an export of all rows of a table without rows gives false.
    bool BuildExportLines(const std::vector<int>* rows, bool captionLine, std::vector<std::vector<std::string>>& lines);
    // Writes those lines to path, all at once (a failure leaves no file); failures are told.
    bool WriteExportFile(const std::string& path, const std::string& separator, bool captionLine,
                         const std::vector<int>* rows);
    // Imports the lines of the delimited text file at path into the shown columns, as new rows of
    // the window's project, in one transaction; a failure is told once, naming the line (and the
    // column and why, for a value), and the table stays. The file is read record by record; one
    // that cannot be opened is told as "File Path Name: <…> " and the reason. A project found
    // gone in that transaction gets nothing (its handler is told).
    bool ImportFile(const std::string& path, bool captionLine);
    // The same for the file's bytes.
    bool ImportText(const std::string& bytes, bool captionLine);
    // Asks "你正准备用标准基价表覆盖当前基价表。..." (only with a project open); true on Yes.
    bool ConfirmRestore();
    // Whether the window's project is still the project of its code (always so for template rows
    // or no project); a project found gone is told to the handler. A command that writes the
    // project's rows asks it first, before its question, its file dialog or the commit of the row
    // being edited; its write checks again in its transaction.
    bool ProjectStillThere() { return ProjectStillThere(m_editor); }
    // Replaces the project's rows of the library table by the standard rows in one transaction; a
    // failure is told and the rows stay; a project found gone in that transaction gets nothing
    // (its handler is told). True when restored.
    bool RestoreStandardRows();
    // A statistics window's amount JinE after a cell of row was written: the engine's amount of
    // XiShu, DanJia and ShuLiang (1 for an absent column); a value whose amount is no finite
    // number is refused and the cell keeps its stored value.
    void RecomputeAmount(int row, int column);

    // ---- Messages of the window ----

    // Stop icon, the application's title as caption.
    void ShowStop(const std::string& text);
    // Exclamation icon, caption "提示".
    void ShowNote(const std::string& text);

private:
    bool ReadFieldCaptions(int category);
    Layout ReadTableLayout() const;
    bool OpenRows(const Layout& layout);
    void SetNewRowDefaults();
    // A database refusal of a row in the user's words, told by SQLite's result code kept with it,
    // a column it names called by its caption; fields and values name the row (to find a missing
    // related row).
    std::string DescribeRefusal(int sqliteCode, const std::string& description, const std::vector<std::string>& fields,
                                const std::vector<DbValue>& values) const;
    int TableProjectNo() const;
    // Whether the window's project is still the project of its code, read on connection (inside
    // the caller's transaction or snapshot); a window of template rows or of no project always
    // is. A project found gone is told to the handler; a table that cannot be read is left to the
    // caller's own reads.
    bool ProjectStillThere(CADODataBase& connection);
    // OpenRows, in one snapshot with the check that the window's project is still there; false
    // (nothing read) with gone set when it is not.
    bool ReadProjectRows(const Layout& layout, bool& gone);
    // ImportFile and ImportText: the records of reader imported.
    bool ImportRecords(DelimitedTextReader& reader, bool captionLine);

    RecordsetTableModel& m_model;
    CADODataBase& m_editor;
    FeeSession& m_fee;
    IMessageService* m_messages = nullptr;
    std::function<void()> m_flushEditor;
    std::function<void(const std::string&)> m_projectGone;
    TableRequest m_table;
    // Caption of each field, for the table's own category.
    std::unordered_map<std::string, std::string> m_fieldCaptions;
    // Columns the layout row hides.
    std::vector<bool> m_hidden;
    std::unique_ptr<CADORecordset> m_recordset;
    CodedColumns m_columns;
    bool m_bReadOnly = false;
};
