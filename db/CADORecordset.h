#pragma once
// CADORecordset: how the program reads and writes table rows: the rows a user sees and edits,
// and those the statistics, the report export and the project records read (the import reads
// through QueryRows and writes through FeeWriter, and the statistics write their rows through
// PreparedInsert). A caller builds one on the stack over a connection, opens it with a SQL
// text, walks it, reads typed values, and for writes calls AddNew or Edit, sets typed values and
// calls Update. The same object is the data source of the table editor's grid.
//
// It is a client-side cursor: Open runs the statement, reads all rows into memory and finalises
// the statement, so counts are exact and no database lock is held between user events. A SELECT
// on one table is updatable (each row remembers its rowid); rows added with AddNew/Update join the
// open result after the rows the query returned. An action statement (DELETE, UPDATE, INSERT)
// given to Open is carried out and leaves the recordset closed.
//
// Errors: Open, typed reads and writes, Update, Clone, AddNew and Delete keep the error as text and
// code ("Query = <sql>\nCADORecordset Error\n\tCode = ...", and SQLite's result code beside the
// text: GetSqliteErrorCode) and return false. Nothing is shown,
// nothing is thrown. Navigation on a closed recordset is harmless (IsEof is true, counts are 0).
//
// Copies share one recordset (as two references to one ADO object do): a Close through either
// closes it for both. The last copy to go away closes it.

#include "db/DbValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CADODataBase;
struct RecordsetCell;
struct RecordsetData;

// ADO data type numbers, as GetFieldInfo reports them.
enum : int16_t {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBoolean = 11,
    adUnsignedTinyInt = 17,
    adNumeric = 131,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adLongVarBinary = 205,
};

// ADO's AbsolutePosition answers before the first and after the last row.
enum : int32_t { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

struct FieldInfoRecord
{
    // Column name as the result names it.
    std::string m_strName;
    // ADO data type (adSmallInt, adInteger, adDouble, adVarWChar, ...).
    int16_t m_nType = adEmpty;
    // Size of the current value in bytes; 0 at the end of the result.
    int32_t m_lSize = 0;
    // Declared size (characters for VARCHAR(n), else the type's width).
    int32_t m_lDefinedSize = 0;
    // ADO field attributes (0 here).
    int32_t m_lAttributes = 0;
    // The current row's stored value (null at the end of the result).
    DbValue m_varOriginalValue;
};

class CADORecordset
{
public:
    enum { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };
    enum class EditStatus { None = 0, New = 1, Editing = 2 };

    CADORecordset();
    explicit CADORecordset(CADODataBase* database);
    ~CADORecordset();
    CADORecordset(const CADORecordset& other);
    CADORecordset& operator=(const CADORecordset& other);

    // Closes, then runs sql (an empty text reruns the stored query). Option 1 (and 0) take any
    // statement, option 2 a table name; others fail. params bind the statement's ? markers in
    // order. True when rows were read or an action statement was carried out.
    bool Open(const std::string& sql, int option = openQuery, const std::vector<DbValue>& params = {});
    bool OpenEx(CADODataBase* database, const std::string& sql, int option = openQuery,
                const std::vector<DbValue>& params = {});
    bool IsOpen() const;
    void Close();

    // Moving off a row with a pending AddNew or Edit writes it first, as ADO does (a failed write
    // is kept as the last error). A row deleted through a clone is followed: the cursor stays on
    // its own row.
    bool IsEof() const;
    bool IsBof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    // Rows of the open result (0 when closed). Leaves the cursor where it was.
    long GetRecordCount() const;
    int GetFieldCount() const;
    // 1-based position of the current row, adPosBOF/adPosEOF at the ends, adPosUnknown when closed.
    int32_t GetAbsolutePosition() const;
    void SetAbsolutePosition(int32_t position);

    bool GetFieldInfo(std::string_view field, FieldInfoRecord& info);
    bool GetFieldInfo(int index, FieldInfoRecord& info);

    // Typed reads of the current row. True on success; a null field reads as 0 or "" with true.
    // "long" reads are int32_t, "int" reads int16_t: a 16-bit read of a 32-bit (or any
    // non-16-bit) field gives 0 and false. Text reads of numbers give up to 20 significant digits
    // (10 for single); dates use dateFormat, or "%Y-%m-%d %H:%M:%S" when it is empty. Field names
    // compare without regard to case and may carry their table or alias ("j.ZKBH").
    // On failure the out value is left unchanged and the error kept.
    bool GetFieldValue(std::string_view field, double& value);
    bool GetFieldValue(std::string_view field, int32_t& value);
    bool GetFieldValue(std::string_view field, int16_t& value);
    bool GetFieldValue(std::string_view field, std::string& value, const std::string& dateFormat = {});
    bool GetFieldValue(int index, double& value);
    bool GetFieldValue(int index, int32_t& value);
    bool GetFieldValue(int index, int16_t& value);
    bool GetFieldValue(int index, std::string& value, const std::string& dateFormat = {});
    // True when the field is null; false when it is not, or on an error (no current row, unknown field).
    bool IsFieldNull(std::string_view field);
    bool IsFieldNull(int index);
    // The ADO type a column of this declared type ("SMALLINT", "VARCHAR(50)", ...) is read as;
    // adEmpty for a type it does not know or none (typed then by each value).
    static int16_t DeclaredAdoType(const std::string& declared);
    // The raw stored value of a field of the current row (null on an error).
    DbValue GetValue(int index) const;
    // The same value read in place, copying nothing: text and bytes are a view into the rows,
    // valid until the recordset moves, is changed or closes. False (and cell null) on an error.
    bool GetCell(int index, RecordsetCell& cell) const;

    // Typed writes: only while an edit is pending (after AddNew or Edit), otherwise false.
    // An empty string writes null. int16_t writes a 16-bit integer (false when the column is
    // 16-bit and the value does not fit), int32_t a 32-bit integer, double an 8-byte float.
    // As Jet did, a number column converts what it is given: a double for an integer column is
    // rounded half to even, text is read as a number; text that is no number, or a value outside
    // an integer column's range, gives false (conversion error) and writes nothing.
    bool SetFieldValue(std::string_view field, const std::string& value);
    bool SetFieldValue(std::string_view field, const char* value);
    bool SetFieldValue(std::string_view field, int16_t value);
    bool SetFieldValue(std::string_view field, int32_t value);
    bool SetFieldValue(std::string_view field, double value);
    bool SetFieldValue(int index, const std::string& value);
    bool SetFieldValue(int index, const char* value);
    bool SetFieldValue(int index, int16_t value);
    bool SetFieldValue(int index, int32_t value);
    bool SetFieldValue(int index, double value);
    // Writes a raw value (null, number or text) into a field of the pending row.
    bool SetValue(int index, const DbValue& value);
    // Why SetFieldValue(index, text) refuses text for a column of ADO type adoType, in Chinese:
    // "不是数值" for text that is no number in a number column, "超出该字段的范围（-32768～32767）"
    // for a number an integer column cannot hold. Empty when the column takes it (empty text,
    // a text column).
    static std::string NumberFault(int16_t adoType, const std::string& text);

    // Starts a new row at the end of the result; it becomes the current row. False when the result
    // cannot take rows (closed, not a single-table SELECT).
    bool AddNew();
    // Starts editing the current row (no database call).
    void Edit();
    // Writes the pending new or edited row. True when nothing was pending or the write succeeded
    // (the row is read back, with the defaults the database gave it); false with the error kept.
    // The edit status is none afterwards in every case; a new row whose write failed is dropped
    // from the result and the cursor returns to the row that was current before AddNew.
    bool Update();
    // Drops the pending values (and a pending new row).
    void CancelUpdate();
    // Deletes the current row from the database and the result; MoveNext then reaches the row after it.
    bool Delete();
    // target becomes an independent cursor over the same rows.
    bool Clone(CADORecordset& target);

    EditStatus GetEditStatus() const;

    // The rows, for the table editor's grid (shared with this recordset; null while closed).
    std::shared_ptr<RecordsetData> GetRecordset() const;

    std::string GetLastErrorString() const;
    uint32_t GetLastError() const;
    // SQLite's extended result code of the kept error (SQLITE_CONSTRAINT_UNIQUE, SQLITE_BUSY...),
    // which tells what failed where the text is only words; 0 when the kept error is the
    // recordset's own (closed, no current row, a value of the wrong type...) or none was kept.
    int GetSqliteErrorCode() const;
    // Its primary code (the low byte: SQLITE_CONSTRAINT, SQLITE_BUSY...); 0 as above.
    int GetSqlitePrimaryErrorCode() const { return GetSqliteErrorCode() & 0xff; }
    // GetLastError after an Update that found its row changed or deleted by another program: an
    // edited row is found by its rowid and the original values of the fields the edit changes,
    // and nothing is written when they differ. Its description is kRowChangedText.
    static constexpr uint32_t kErrRowChangedElsewhere = 0x80040E38;
    static constexpr const char* kRowChangedText = "记录已被其他程序修改或删除，请刷新后重试。";
    const std::string& GetQuery() const;

    // Column index of a field name (case-insensitive, "table.column" or "alias.column" allowed); -1 when none.
    int FindField(std::string_view field) const;

private:
    struct Cursor;
    std::shared_ptr<Cursor> m_cursor;
};
