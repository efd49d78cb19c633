#pragma once
// The rows of an open CADORecordset, shared by the recordset, its clones and the table editor's
// grid model. The grid reads cells from here without touching the database; writes go through
// the recordset (SetAbsolutePosition, Edit, SetFieldValue, Update) so the database and the rows
// stay in step.
//
// Cells are stored compactly: 8 bytes of payload and one kind byte per cell, and the row's rowid,
// in blocks of 256 KB; the bytes of texts and blobs live in blocks of the same size. So a result
// of 100,000 rows × 30 columns holds no heap string per cell, and reading it never copies what it
// has stored to grow. A row keeps its place in the blocks: until a row is deleted, row r is in
// place r; the first delete makes the list of row places, which deletes then shorten. A deleted
// row, or a text overwritten by an edit, leaves its bytes unused until the result closes (edits
// and deletes are few against the rows read).
//
// Blocks of a closed result are kept (up to 64 MB in all) for the next result to fill:
// touching fresh memory costs more than reading the rows, and a window re-queries its table often.

#include "db/DbValue.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct RecordsetColumn
{
    // Column name as the result names it.
    std::string name;
    // Lower-case name, for look-ups without regard to case.
    std::string lowerName;
    // Table the column comes from (empty for an expression).
    std::string table;
    // Column name in that table (empty for an expression).
    std::string originName;
    // Declared type in the schema ("SMALLINT", "VARCHAR(50)", ...); empty for an expression.
    std::string declaredType;
    // ADO type derived from the declared type (adSmallInt, adInteger, ...); adEmpty for an
    // expression, whose values are then typed by what they hold.
    int16_t adoType = 0;
    // Declared size: n of VARCHAR(n), else the type's width in bytes.
    int32_t definedSize = 0;
    // The column is a column of the update table and can be written back.
    bool writable = false;
    // SQLite's affinity of the declared type: 'I'nteger, 'T'ext, 'B'lob, 'R'eal, 'N'umeric.
    char affinity = 'B';
};

// One stored cell read in place: its text or bytes are a view into the rows (valid until the
// rows change), so a read copies nothing it does not hand out.
struct RecordsetCell
{
    DbValue::Type type = DbValue::Type::Null;
    int64_t integer = 0;
    double real = 0.0;
    // The bytes of a Text or Blob cell.
    std::string_view bytes;

    bool isNull() const { return type == DbValue::Type::Null; }
    DbValue toValue() const;
    // The same view over a DbValue (which must outlive it).
    static RecordsetCell of(const DbValue& value);
};

struct RecordsetData
{
    RecordsetData() = default;
    ~RecordsetData();
    RecordsetData(const RecordsetData&) = delete;
    RecordsetData& operator=(const RecordsetData&) = delete;

    std::vector<RecordsetColumn> columns;
    // The table rows are written back to; empty when the result is read-only.
    std::string updateTable;
    // Index of each row deleted from the rows, in the order of deletion: every cursor over these
    // rows (a recordset and its clones) follows it to stay on its own row.
    std::vector<long> removedRows;

    long rowCount() const { return m_rowCount; }
    // rowid of the row in its table; 0 where the result is not updatable.
    int64_t rowid(long row) const
    {
        const Place at = place(row, 0);
        return rowidsOf(at.block)[at.row];
    }
    void setRowid(long row, int64_t rowid)
    {
        const Place at = place(row, 0);
        rowidsOf(at.block)[at.row] = rowid;
    }
    [[gnu::always_inline]] RecordsetCell cell(long row, int column) const
    {
        const Place at = place(row, column);
        const uint64_t payload = cellsOf(at.block)[at.cell];
        const uint8_t kind = kindsOf(at.block)[at.cell];
        RecordsetCell c;
        switch (kind) {
        case kInteger:
            c.type = DbValue::Type::Integer;
            std::memcpy(&c.integer, &payload, sizeof payload);
            break;
        case kReal:
            c.type = DbValue::Type::Real;
            std::memcpy(&c.real, &payload, sizeof payload);
            break;
        case kText:
        case kBlob:
            c.type = kind == kText ? DbValue::Type::Text : DbValue::Type::Blob;
            c.bytes = std::string_view(reinterpret_cast<const char*>(m_arena[payload >> 44].get()) +
                                           ((payload >> 24) & 0xfffff),
                                       payload & 0xffffff);
            break;
        case kLargeText:
        case kLargeBlob:
            c.type = kind == kLargeText ? DbValue::Type::Text : DbValue::Type::Blob;
            c.bytes = m_large[payload];
            break;
        default:
            break;
        }
        return c;
    }
    DbValue value(long row, int column) const { return cell(row, column).toValue(); }
    // All values of a row, into out (its capacity is reused).
    void rowValues(long row, std::vector<DbValue>& out) const;

    // The cells of one row, for filling it: the payloads and kinds of its columns.
    struct RowCells
    {
        uint64_t* cells;
        uint8_t* kinds;
    };
    // A row of nulls at the end, with its rowid; its cells, valid until the next appendRow.
    RowCells appendRow(int64_t rowid);
    // Fill a row given by appendRow (column within the columns).
    static void setInteger(RowCells row, int column, int64_t value)
    {
        std::memcpy(&row.cells[column], &value, sizeof value);
        row.kinds[column] = kInteger;
    }
    static void setReal(RowCells row, int column, double value)
    {
        std::memcpy(&row.cells[column], &value, sizeof value);
        row.kinds[column] = kReal;
    }
    void setBytes(RowCells row, int column, DbValue::Type type, std::string_view bytes)
    {
        assert(column >= 0 && std::size_t(column) < columns.size());
        assert(type == DbValue::Type::Text || type == DbValue::Type::Blob);
        const auto [kind, payload] = storeBytes(type, bytes);
        row.cells[column] = payload;
        row.kinds[column] = kind;
    }
    void eraseRow(long row);
    void setNull(long row, int column) { store(row, column, kNull, 0); }
    void setInteger(long row, int column, int64_t value)
    {
        uint64_t payload;
        std::memcpy(&payload, &value, sizeof payload);
        store(row, column, kInteger, payload);
    }
    void setReal(long row, int column, double value)
    {
        uint64_t payload;
        std::memcpy(&payload, &value, sizeof payload);
        store(row, column, kReal, payload);
    }
    // type is Text or Blob.
    void setBytes(long row, int column, DbValue::Type type, std::string_view bytes)
    {
        assert(type == DbValue::Type::Text || type == DbValue::Type::Blob);
        const auto [kind, payload] = storeBytes(type, bytes);
        store(row, column, kind, payload);
    }
    void setValue(long row, int column, const DbValue& value);

    // Bytes the rows take: cells, kinds, rowids and arena.
    std::size_t memoryBytes() const;

private:
    // Kinds of stored cells: the first five are DbValue::Type's; a text or blob too long for a
    // block is kept whole on its own.
    enum : uint8_t { kNull, kInteger, kReal, kText, kBlob, kLargeText, kLargeBlob };
    // Bytes of a text block, and about those of a row block (the payloads, the rowids, then the
    // kinds of a power of two of rows).
    static constexpr std::size_t kBlockBytes = std::size_t(256) << 10;

    using Block = std::unique_ptr<std::byte[]>;
    struct Place
    {
        std::size_t block;
        // The row within its block, and the cell within the block.
        std::size_t row;
        std::size_t cell;
    };
    Place place(long row, int column) const
    {
        const uint32_t slot = m_placed ? m_slots[std::size_t(row)] : uint32_t(row);
        const std::size_t inBlock = slot & (m_rowsPerBlock - 1);
        return {slot >> m_blockShift, inBlock, inBlock * columns.size() + std::size_t(column)};
    }
    uint64_t* cellsOf(std::size_t block) const { return reinterpret_cast<uint64_t*>(m_blocks[block].get()); }
    int64_t* rowidsOf(std::size_t block) const
    {
        return reinterpret_cast<int64_t*>(m_blocks[block].get()) + m_rowsPerBlock * columns.size();
    }
    uint8_t* kindsOf(std::size_t block) const
    {
        return reinterpret_cast<uint8_t*>(m_blocks[block].get()) + m_rowsPerBlock * (columns.size() + 1) * sizeof(uint64_t);
    }
    // Copies bytes into the arena (or keeps them whole when large): the kind and payload of the cell.
    std::pair<uint8_t, uint64_t> storeBytes(DbValue::Type type, std::string_view bytes);
    void store(long row, int column, uint8_t kind, uint64_t payload)
    {
        const Place at = place(row, column);
        kindsOf(at.block)[at.cell] = kind;
        cellsOf(at.block)[at.cell] = payload;
    }

    // Row blocks: m_rowsPerBlock rows each, a power of two (1 << m_blockShift), so that finding a
    // cell takes no division.
    std::vector<Block> m_blocks;
    std::size_t m_rowsPerBlock = 0;
    unsigned m_blockShift = 0;
    // Bytes of each row block.
    std::size_t m_rowBlockBytes = kBlockBytes;
    // Rows of the result (deleted ones not counted).
    long m_rowCount = 0;
    // The place of each row in the blocks, in row order, once a row has been deleted
    // (m_placed); until then row r is in place r.
    std::vector<uint32_t> m_slots;
    bool m_placed = false;
    // Places taken in the blocks so far (deleted rows' places included).
    uint32_t m_slotsUsed = 0;
    // Text blocks; bytes used in the last one.
    std::vector<Block> m_arena;
    std::size_t m_arenaUsed = 0;
    std::vector<std::string> m_large;
};
