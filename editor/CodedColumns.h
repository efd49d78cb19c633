#pragma once
// CodedColumns: the coded-value columns of one table window. Which list each column of the
// window's table offers (CodedValueLists::ListForColumn), the lists put into the grid model's
// columns when the table loads and rebuilt as the current cell moves, and the rules a few tables
// add: soil or rock of a row picks the complexity levels and the layer property lists (g_TuCeng),
// the category chosen row by row picks the grades (u_JiShuBL). A window of a classification table
// rebuilds that table's list in g_DuiZhao when its rows change, for the other windows.
//
// It works on the model only; the window shows the current column's entries in its value list
// pane. Messages go through the message service given at Reset.

#include "db/CodedValueLists.h"
#include "db/FeeSession.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CADODataBase;
class IMessageService;
class RecordsetTableModel;

class CodedColumns
{
public:
    explicit CodedColumns(RecordsetTableModel& model) : m_model(model) {}

    // A new table: every column's list goes, and the lists of the window start again with their
    // nine rebuild-pending flags set (no lists without a database).
    void Reset(CADODataBase* database, IMessageService* messages, const std::string& table, int projectNo);

    // Loads into every column the entries of its list in g_DuiZhao (a classification table's own
    // key column keeps no drop-down).
    void ApplyAll();
    void ApplyForColumn(int column);
    // The cell moved to row, column: a coded column's list is rebuilt or re-read and put into the
    // column ("请先选择土石类型.\n" in g_TuCeng for a row of neither kind).
    void OnCellMoved(int row, int column);
    // A window of a classification table rebuilds its list in g_DuiZhao from its rows.
    void RefreshTableList();
    // The window's lists (null before the first Reset with a database).
    CodedValueLists* Lists() const { return m_lists.get(); }

private:
    void SetColumnList(int column, const std::vector<std::string>& texts, bool offers = true);
    // The column that tells a complexity column's rows soil from rock.
    int ComplexityKindColumn(int column) const;
    // A complexity column: its rows described by the levels of their own kind, as g_DuiZhao keeps them.
    void ApplyComplexityKindLists(int column);
    void SetColumnKindList(int column, int kindColumn, const std::string& kind, const std::vector<std::string>& texts);
    // Soil/rock of a row for the complexity lists: 1 soil, 0 rock, -1 unknown, read from the cell
    // of column (as text).
    int SoilOrRock(int row, int column) const;
    void ApplyLayerPropertyLists(int row, int column);
    void ApplyFeeRatioLists(int row, int column);
    void ShowNote(const std::string& text);

    RecordsetTableModel& m_model;
    IMessageService* m_messages = nullptr;
    std::string m_table;
    // The lists' session: the window's connection, its table's project, its message service.
    std::optional<FeeSession> m_session;
    std::unique_ptr<CodedValueLists> m_lists;
};
