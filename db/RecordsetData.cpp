/*
 * Stores result rows in large blocks drawn from a process-wide pool and returns the blocks there
 * when the result closes. appendRow() fixes the block layout at the first row and hands out a
 * row's cells to fill, while storeBytes() puts text and blob bytes elsewhere and gives the cell a
 * packed reference to them. Later edits go through setValue(), and eraseRow() changes the list of
 * row places without moving cells. The columns must be set before the first row, and their number
 * must not change afterwards, since it decides where each cell lies.
 */
#include "db/RecordsetData.h"

#include <algorithm>
#include <mutex>
#include <numeric>

DbValue RecordsetCell::toValue() const
{
    switch (type) {
    case DbValue::Type::Integer: return DbValue(integer);
    case DbValue::Type::Real: return DbValue(real);
    // The bytes are copied, so the DbValue stays valid after the rows change or close.
    case DbValue::Type::Text: return DbValue(std::string(bytes));
    case DbValue::Type::Blob: return DbValue::blob(std::string(bytes));
    default: return DbValue();
    }
}

RecordsetCell RecordsetCell::of(const DbValue& value)
{
    RecordsetCell c;
    c.type = value.type();
    switch (c.type) {
    case DbValue::Type::Integer: c.integer = value.integer(); break;
    case DbValue::Type::Real: c.real = value.real(); break;
    case DbValue::Type::Text:
    case DbValue::Type::Blob: c.bytes = value.text(); break;
    default: break;
    }
    return c;
}

void RecordsetData::rowValues(long row, std::vector<DbValue>& out) const
{
    out.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i)
        out[i] = value(row, int(i));
}

namespace
{
// Blocks of closed results waiting for the next one, up to kKeptBytes of them.
class BlockPool
{
public:
    // Bytes kept in all.
    static constexpr std::size_t kKeptBytes = std::size_t(64) << 20;

    // A block of bytes: a kept one of that size, else a new one.
    std::unique_ptr<std::byte[]> take(std::size_t bytes)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Searches from the block given last. Sizes must match exactly, because row blocks
            // vary in size with the number of columns.
            for (std::size_t i = m_free.size(); i-- > 0;) {
                if (m_free[i].bytes == bytes) {
                    std::unique_ptr<std::byte[]> block = std::move(m_free[i].block);
                    m_free.erase(m_free.begin() + std::ptrdiff_t(i));
                    m_keptBytes -= bytes;
                    return block;
                }
            }
        }
        // Neither a new nor a kept block is cleared, so the taker must write what it will read.
        // The lock is already released here.
        return std::make_unique_for_overwrite<std::byte[]>(bytes);
    }
    // Keeps the block unless kKeptBytes are kept already.
    void give(std::unique_ptr<std::byte[]> block, std::size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A block over the limit is freed with the parameter that owns it. The limit equals 256
        // text blocks of 256 KB.
        if (m_keptBytes + bytes > kKeptBytes)
            return;
        m_free.push_back({std::move(block), bytes});
        m_keptBytes += bytes;
    }

private:
    struct Kept
    {
        std::unique_ptr<std::byte[]> block;
        std::size_t bytes;
    };
    std::mutex m_mutex;
    std::vector<Kept> m_free;
    std::size_t m_keptBytes = 0;
};

BlockPool& pool()
{
    static BlockPool blocks;
    return blocks;
}
} // namespace

RecordsetData::~RecordsetData()
{
    // The sizes given must be those the blocks were taken with, as take() matches on them.
    for (Block& block : m_blocks)
        pool().give(std::move(block), m_rowBlockBytes);
    for (Block& block : m_arena)
        pool().give(std::move(block), kBlockBytes);
}

RecordsetData::RowCells RecordsetData::appendRow(int64_t rowid)
{
    const std::size_t width = columns.size();
    if (m_rowsPerBlock == 0) {
        // Each cell takes 9 bytes and the rowid 8. With 30 columns a row takes 278 bytes: 512 rows
        // give 142,336 bytes, too few, so a block holds 1,024 rows in 284,672 bytes.
        const std::size_t rowBytes = width * (sizeof(uint64_t) + 1) + sizeof(int64_t);
        // The fewest rows, a power of two, that fill kBlockBytes: at most twice that per block.
        m_blockShift = 0;
        while ((std::size_t(1) << m_blockShift) * rowBytes < kBlockBytes)
            ++m_blockShift;
        m_rowsPerBlock = std::size_t(1) << m_blockShift;
        m_rowBlockBytes = m_rowsPerBlock * rowBytes;
    }
    // Places are not reused after a delete. With 1,024 rows per block, place 1,030 is row 6 of
    // block 1, and with 30 columns its cells start at 180.
    const uint32_t slot = m_slotsUsed++;
    if ((slot >> m_blockShift) >= m_blocks.size())
        m_blocks.push_back(pool().take(m_rowBlockBytes));
    const std::size_t inBlock = slot & (m_rowsPerBlock - 1);
    const std::size_t first = inBlock * width;
    RowCells row{cellsOf(m_blocks.size() - 1) + first, kindsOf(m_blocks.size() - 1) + first};
    // A pooled block still holds old kinds, which would make unfilled cells read as stale values.
    // The payloads can stay as they are, since a null cell's payload is not used.
    std::memset(row.kinds, kNull, width);
    rowidsOf(m_blocks.size() - 1)[inBlock] = rowid;
    // Once the list of places exists, row numbers and places differ, so a new row must be listed
    // to be found.
    if (m_placed)
        m_slots.push_back(slot);
    ++m_rowCount;
    return row;
}

void RecordsetData::eraseRow(long row)
{
    // Until now row r was in place r, so the list starts as 0, 1, 2 and so on. Deleting row 1 of
    // four leaves 0, 2, 3: row 1 is then found in place 2. The row must exist; removedRows is left
    // to the caller.
    if (!m_placed) {
        m_slots.resize(std::size_t(m_rowCount));
        std::iota(m_slots.begin(), m_slots.end(), uint32_t(0));
        m_placed = true;
    }
    m_slots.erase(m_slots.begin() + row);
    --m_rowCount;
}

std::pair<uint8_t, uint64_t> RecordsetData::storeBytes(DbValue::Type type, std::string_view bytes)
{
    const bool text = type == DbValue::Type::Text;
    // For a large value the payload is its index in m_large instead of a packed position.
    if (bytes.size() >= kBlockBytes) {
        m_large.emplace_back(bytes);
        return {text ? kLargeText : kLargeBlob, m_large.size() - 1};
    }
    // A value does not straddle two blocks: with 262,000 bytes used, 200 more would pass 262,144,
    // so a new block begins and the tail stays unused. The test for no block matters for an empty
    // text too, which still needs a valid block index.
    if (m_arena.empty() || m_arenaUsed + bytes.size() > kBlockBytes) {
        m_arena.push_back(pool().take(kBlockBytes));
        m_arenaUsed = 0;
    }
    // An empty view may have a null data pointer, which memcpy must not be given.
    if (!bytes.empty())
        std::memcpy(m_arena.back().get() + m_arenaUsed, bytes.data(), bytes.size());
    // Block index from bit 44, offset in bits 24 to 43, length in the low 24 bits, as cell()
    // unpacks them. Offset and length are at most 262,144 and so fit their fields.
    const uint64_t payload = uint64_t(m_arena.size() - 1) << 44 | uint64_t(m_arenaUsed) << 24 | bytes.size();
    m_arenaUsed += bytes.size();
    return {text ? kText : kBlob, payload};
}

void RecordsetData::setValue(long row, int column, const DbValue& value)
{
    switch (value.type()) {
    case DbValue::Type::Integer: setInteger(row, column, value.integer()); break;
    case DbValue::Type::Real: setReal(row, column, value.real()); break;
    case DbValue::Type::Text:
    case DbValue::Type::Blob: {
        // An unchanged text keeps its bytes: an edit of one column writes the whole row back.
        const RecordsetCell old = cell(row, column);
        // The type is compared as well, so a blob with the same bytes as the old text is still
        // stored as a blob.
        if (old.type != value.type() || old.bytes != value.text())
            setBytes(row, column, value.type(), value.text());
        break;
    }
    default: setNull(row, column); break;
    }
}

std::size_t RecordsetData::memoryBytes() const
{
    // Blocks count in full, including the parts not yet used or left behind by deletes and edits.
    std::size_t bytes = m_blocks.size() * m_rowBlockBytes + m_arena.size() * kBlockBytes + m_slots.capacity() * sizeof(uint32_t);
    for (const std::string& large : m_large)
        bytes += large.capacity();
    return bytes;
}
