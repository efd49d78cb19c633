#pragma once
// The table editor's grid model: a QAbstractTableModel over the rows of an open CADORecordset
// (its RecordsetData). Cells are served from memory; the model never queries. Writes follow the
// row-buffer way of the old grid: the edits of one row are kept as that row's pending edit and
// written to the database in one Update when the row is committed (on row change, Enter at the
// last column, re-query or close). A row appended with appendRow exists only in the model until
// its first successful commit.
//
// A failed commit keeps the pending edit (so the user can correct it) and emits commitFailed with
// the database's description; the view turns that into one message. discardPendingEdit drops the
// edit: a saved row shows its stored values again, an appended unsaved row disappears. A saved
// row is never removed by it.

#include "db/DbValue.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CADORecordset;
struct RecordsetData;

class RecordsetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        // The row's rowid (the bookmark of a saved row; 0 for an unsaved one).
        RowIdRole = Qt::UserRole + 1,
        // The column's database field name.
        FieldNameRole,
        // The entries of the column's coded-value list (QStringList; empty when the column offers
        // none), for the cell's drop-down.
        ValueListRole,
    };

    explicit RecordsetTableModel(QObject* parent = nullptr);
    ~RecordsetTableModel() override;

    // Shows the rows of recordset (not owned; null shows nothing). Drops any pending edit and
    // resets the model; captions start as the field names.
    void setRecordset(CADORecordset* recordset);
    CADORecordset* recordset() const { return m_recordset; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole and EditRole: the cell as text (numbers without locale, null as ""); for a
    // pending edit the edited value. In a column with a coded-value list, DisplayRole shows the
    // entry whose value is the cell's ("1" shows "1 垂直孔"); EditRole stays the stored value.
    // An amount (JinE) shows two decimals ("8.40"), as the fee tables print it.
    // RowIdRole, FieldNameRole, ValueListRole as above.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontal DisplayRole: the caption; FieldNameRole: the field name.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Horizontal DisplayRole/EditRole sets a column's caption.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role = Qt::EditRole) override;
    // EditRole: the text the user typed, converted to the column's type, into the row's pending
    // edit. A text that is not a number for a number column, a text longer than its text column
    // holds, and a value outside the list of a column that offers a coded list, are refused
    // (false, dataError).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Deletes saved rows from the database (and an unsaved appended row from the model).
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Field name of a column ("" outside the range); column of a field name (case-insensitive), -1 when none.
    std::string fieldName(int column) const;
    int findField(const std::string& field) const;
    // The table rows are written back to (empty for a read-only result).
    std::string tableName() const;

    // The value a cell shows (the pending value when the row is in edit), and the stored one.
    DbValue value(int row, int column) const;
    DbValue storedValue(int row, int column) const;
    // All values of a row as shown.
    std::vector<DbValue> rowValues(int row) const;
    // Writes a value into the row's pending edit, as setData does with text; no conversion.
    // userEdit false marks a value the program filled in (a default, a computed amount).
    bool setValue(int row, int column, const DbValue& value, bool userEdit = true);

    bool hasPendingEdit() const { return m_pendingRow >= 0; }
    // Row of the pending edit, -1 when none.
    int pendingRow() const { return m_pendingRow; }
    // True for the appended row that has not been saved yet.
    bool isNewRow(int row) const { return m_pendingNew && row == storedRowCount(); }
    // True when the user (not only the defaults) changed the pending row.
    bool pendingEditedByUser() const { return m_pendingUserEdit; }
    // The column of the pending row that a refused write of the row most likely failed on: of
    // the cells the user wrote, the last one whose field the database's description (lastError)
    // names, else the last one written; -1 when the user wrote none.
    int refusedColumn() const;

    // Writes the pending edit (Update of the edited fields; a new row is added). True when
    // nothing was pending or the write succeeded; false with the edit kept and commitFailed
    // emitted.
    bool commitPendingEdit();
    // Drops the pending edit as described above.
    void discardPendingEdit();

    // No cell takes a value and no row is appended or removed (flags without ItemIsEditable;
    // setData, setValue, appendRow and removeRows refuse); false makes the rows editable again.
    // Kept across setRecordset.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return m_readOnly; }

    // New rows may be appended (the result must be updatable too).
    void setAllowAppend(bool allow) { m_allowAppend = allow; }
    bool allowAppend() const;
    // Values every appended row starts with (column, value).
    void setNewRowDefaults(std::vector<std::pair<int, DbValue>> defaults) { m_newRowDefaults = std::move(defaults); }
    // Appends an unsaved row with the defaults and returns its index; -1 when appending is not
    // allowed or a pending edit could not be committed first.
    int appendRow();

    // A column's coded-value list (entries "1  <TAB>垂直孔"); offers false keeps the entries for the
    // cell texts but gives the cell no drop-down (a classification table's own key column).
    void setColumnValueList(int column, const QStringList& entries, bool offers = true);
    // Entries that describe the cells of a column by each row's own kind, for a column whose list
    // depends on another cell of the row (a grade is a soil grade on a soil row, a rock grade on a
    // rock row): a row whose cell in kindColumn holds kind shows its cell by these entries. The
    // entries of kind "" describe the rows of a kind without entries of their own. The column's
    // own list (setColumnValueList: the current row's drop-down, rebuilt as the cell moves) then
    // describes no row while "" has entries, and only the rows of other kinds while it has none.
    void setColumnKindList(int column, int kindColumn, const QString& kind, const QStringList& entries);
    // The column's entries (empty when it has none), and whether its cells offer them.
    QStringList columnValueList(int column) const;
    bool columnOffersValueList(int column) const;
    void setColumnOffersValueList(int column, bool offers);
    // Drops every column's list (a new table).
    void clearValueLists();

    // The database description of the last failed commit or delete.
    QString lastError() const { return m_lastError; }

signals:
    // A commit or delete failed; error is the database's description of the failure.
    void commitFailed(const QString& error);
    // A typed text was refused (message in Chinese).
    void dataError(const QString& message);
    // The user wrote a cell (after the pending edit took the value).
    void cellEdited(int row, int column);
    // A row's pending edit was written to the database (a new row included). changedFields: the
    // fields of a saved row whose stored values the write changed (none for a new row, whose
    // insert changes no other row).
    void rowCommitted(int row, const QStringList& changedFields);

private:
    int storedRowCount() const;
    bool convertText(int column, const QString& text, DbValue& out, QString& message) const;
    // The caption of a column, its field name while it has none.
    QString columnCaption(int column) const;
    // Whether a coded column offering its list may hold value: a value of the list, or an empty
    // cell; a column without a list, or with one of descriptions alone, takes any value.
    bool isListValue(int column, const DbValue& value) const;
    void clearPending();
    // The whole column repaints (its entries changed).
    void emitColumnChanged(int column);

    CADORecordset* m_recordset = nullptr;
    std::shared_ptr<RecordsetData> m_data;
    std::vector<QString> m_captions;
    // The amount column JinE, -1 when the table has none.
    int m_amountColumn = -1;
    // Pending edit: its row, whether it is an appended unsaved row, and the edited values.
    int m_pendingRow = -1;
    // The row count the view was last told while a delete runs (-1 otherwise): the rows are gone
    // from the recordset before the removal may be announced.
    int m_announcedRowCount = -1;
    bool m_pendingNew = false;
    bool m_pendingUserEdit = false;
    std::map<int, DbValue> m_pendingValues;
    // The columns of the pending row the user wrote, the last written last.
    std::vector<int> m_pendingUserColumns;
    bool m_allowAppend = true;
    bool m_readOnly = false;
    std::vector<std::pair<int, DbValue>> m_newRowDefaults;
    QString m_lastError;
    // Entry shown for each stored value; values that two entries share are left out (shown as
    // they are), as are entries without a value.
    using DisplayMap = QHash<QString, QString>;

    // Coded-value list of each column that has one.
    struct ValueList
    {
        QStringList entries;
        DisplayMap display;
        bool offers = true;
        // The column whose cell gives a row's kind (-1: the rows are described by display), and
        // the maps of each kind.
        int kindColumn = -1;
        QHash<QString, DisplayMap> displayByKind;
    };
    static DisplayMap displayMapOf(const QStringList& entries);
    // The map that describes the cell of row in a column with list.
    const DisplayMap& displayMapFor(const ValueList& list, int row) const;
    std::map<int, ValueList> m_valueLists;
};
