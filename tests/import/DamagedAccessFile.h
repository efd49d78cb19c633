#pragma once
// Damaged copies of the one real Access file of the tests (mdb/DateTestDatabase.mdb, Jet 4, 4096-byte
// pages), made by flipping bits of it: the known flips on which libmdb fails in each of its ways, and
// seeded random flips for a bounded sweep. Also the reading limits shortened for a test, so that a
// file that libmdb reads for ever costs a second, not ten.
#include "import/SourceDatabaseLoader.h"
#include "support/FileBytes.h"
#include "support/FixtureDatabase.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace DamagedAccessFile
{
struct BitFlip
{
    std::size_t offset;
    std::uint8_t mask;
};

// The undamaged file.
inline std::filesystem::path original()
{
    return FixtureDatabase::fixture("mdb/DateTestDatabase.mdb");
}

// Page 18 holds the definition of table DateTest, page 2 that of the catalogue table, page 17 the
// catalogue's rows.
// The column count of DateTest becomes 518 (six are defined): libmdb reads no column definition
// and leaves the table without columns while it still counts them.
constexpr BitFlip kNoColumns{18 * 4096 + 46, 0x02};
// The index count of DateTest becomes huge: libmdb crashes (SIGSEGV) reading its rows.
constexpr BitFlip kCrashInRows{18 * 4096 + 55, 0x08};
// The same in the catalogue table: libmdb crashes reading the list of tables.
constexpr BitFlip kCrashInCatalogue{2 * 4096 + 55, 0x20};
// A catalogue row that libmdb reads for ever, printing warnings by the megabyte.
constexpr BitFlip kEndlessCatalogue{17 * 4096 + 1417, 0x01};

// Writes the undamaged file with the flips applied to path.
inline void write(const std::filesystem::path& path, const std::vector<BitFlip>& flips)
{
    std::string bytes = readBytes(original());
    for (const BitFlip& flip : flips) {
        ASSERT_LT(flip.offset, bytes.size());
        bytes[flip.offset] = char(std::uint8_t(bytes[flip.offset]) ^ flip.mask);
    }
    ASSERT_TRUE(TextFile::WriteAtomic(path, bytes).ok()) << path;
}

// The flips of one variant of a seeded sweep: one to four bits, each in a byte that is not zero
// of the pages that say what the file holds (the catalogue's definition and rows, the definition
// of DateTest). Elsewhere most flips land in unused page space or in a value and change nothing
// that libmdb could trip over.
inline std::vector<BitFlip> randomFlips(const std::string& bytes, std::uint32_t seed)
{
    std::vector<std::size_t> used;
    for (std::size_t page : {2, 17, 18})
        for (std::size_t i = page * 4096; i < (page + 1) * 4096 && i < bytes.size(); ++i)
            if (bytes[i])
                used.push_back(i);
    // The raw engine output, not a distribution: the same variants with every standard library.
    std::mt19937 random(seed);
    std::vector<BitFlip> flips(1 + random() % 4);
    for (BitFlip& flip : flips) {
        flip.offset = used[random() % used.size()];
        flip.mask = std::uint8_t(1u << (random() % 8));
    }
    return flips;
}

// Shortens the time an Access file may take to read to one second, for one test.
class ShortLimits
{
public:
    ShortLimits() : m_saved(SourceDatabaseLoader::AccessLimits())
    {
        BoundedChild::Limits limits = m_saved;
        limits.time = std::chrono::milliseconds(1000);
        SourceDatabaseLoader::SetAccessLimits(limits);
    }
    ~ShortLimits() { SourceDatabaseLoader::SetAccessLimits(m_saved); }
    ShortLimits(const ShortLimits&) = delete;
    ShortLimits& operator=(const ShortLimits&) = delete;

private:
    BoundedChild::Limits m_saved;
};
} // namespace DamagedAccessFile
