/*
 * Validates a compound file's bytes in a fixed order of steps before any library sees them. The
 * header sets the sector size and the count of whole sectors, and the FAT is gathered from the
 * header list and the DIFAT chain. The directory and mini stream chains are then followed through
 * the FAT, the mini FAT is gathered, and the directory tree is walked from the root. Each step
 * stores what later steps need (m_shift, m_sectorCount, m_fat, m_directory, m_miniSectorCount,
 * m_miniFat), so Run must call them in this order, and it stops at the first failure. Every chain
 * walk is cut off after as many steps as there are sectors.
 */
#include "platform/storage/CompoundFileCheck.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace CompoundFileCheck {

namespace {

constexpr uint32_t endOfChain = 0xFFFFFFFEu;
// The values from here up mark sectors of the tables themselves, chain ends
// and free sectors.
constexpr uint32_t firstMark = 0xFFFFFFFCu;
constexpr uint32_t noEntry = 0xFFFFFFFFu;
constexpr size_t headerSize = 512;
constexpr size_t headerDifatEntries = 109;
constexpr size_t entrySize = 128;
// Mini sectors are 1 << 6 = 64 bytes.
constexpr uint32_t miniShift = 6;
// Streams shorter than this many bytes live in the mini stream (CheckStream), and the header must
// state this same cutoff.
constexpr uint32_t miniCutoff = 4096;

enum EntryType : uint8_t { emptyEntry = 0, storageEntry = 1, streamEntry = 2, rootEntry = 5 };

uint16_t Read16(const uint8_t* p)
{
    // Little-endian: the bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Read32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16
           | static_cast<uint32_t>(p[3]) << 24;
}

class Checker {
public:
    explicit Checker(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    bool Run()
    {
        return ReadHeader() && ReadFat() && ReadDirectory() && ReadMiniFat() && CheckTree();
    }

private:
    // The header takes the first sector-sized slot, so with 512-byte sectors sector 0 starts at
    // byte 512 and sector 3 at (3 + 1) << 9 = 2048. Callers check sector < m_sectorCount first,
    // which keeps the slot inside the bytes.
    const uint8_t* Sector(uint32_t sector) const
    {
        return m_bytes.data() + ((size_t(sector) + 1) << m_shift);
    }

    bool ReadHeader()
    {
        if (m_bytes.size() < headerSize || !HasSignature(m_bytes))
            return false;
        const uint8_t* h = m_bytes.data();
        const uint16_t major = Read16(h + 0x1A);
        m_shift = Read16(h + 0x1E);
        // These header fields must carry fixed values: a mini sector shift of 6 and a cutoff of
        // 4096, or the file is refused.
        if (Read16(h + 0x1C) != 0xFFFE || Read16(h + 0x20) != miniShift || Read32(h + 0x38) != miniCutoff)
            return false;
        // Only version 3 with 512-byte sectors and version 4 with 4096-byte sectors pass, so
        // m_shift is 9 or 12 from here on.
        if (!((major == 3 && m_shift == 9) || (major == 4 && m_shift == 12)))
            return false;
        // Only whole sectors count: a chain into a cut last sector leaves the file.
        m_sectorCount = m_bytes.size() >> m_shift;
        // Example: 1100 bytes with shift 9 give 2 whole slots, and without the header slot that
        // leaves 1 sector.
        m_sectorCount = m_sectorCount == 0 ? 0 : m_sectorCount - 1;
        return true;
    }

    // The FAT sectors are listed in the header and then in the DIFAT chain.
    bool ReadFat()
    {
        const uint8_t* h = m_bytes.data();
        const uint32_t fatSectors = Read32(h + 0x2C);
        // No count can exceed the number of sectors, and bounding fatSectors here also bounds the
        // reserve below by the file's size.
        if (fatSectors > m_sectorCount || Read32(h + 0x28) > m_sectorCount || Read32(h + 0x40) > m_sectorCount)
            return false;
        const size_t perSector = (size_t(1) << m_shift) / 4;
        m_fat.reserve(fatSectors * perSector);
        uint32_t difat = Read32(h + 0x44);
        uint32_t difatLeft = Read32(h + 0x48);
        if (difatLeft > m_sectorCount)
            return false;
        const uint8_t* list = h + 0x4C;
        size_t listLeft = headerDifatEntries;
        for (uint32_t i = 0; i < fatSectors; ++i) {
            // Once the header's 109 entries are used up, each DIFAT sector supplies perSector - 1
            // entries and its last slot names the next DIFAT sector (127 entries and one link with
            // 512-byte sectors). difatLeft caps how many DIFAT sectors are followed, so a looping
            // DIFAT chain still ends.
            if (listLeft == 0) {
                if (difatLeft == 0 || difat >= m_sectorCount)
                    return false;
                --difatLeft;
                list = Sector(difat);
                listLeft = perSector - 1;
                difat = Read32(list + listLeft * 4);
            }
            const uint32_t sector = Read32(list);
            list += 4;
            --listLeft;
            // A listed FAT sector outside the whole sectors would make Sector read past the bytes.
            if (sector >= m_sectorCount)
                return false;
            const uint8_t* entries = Sector(sector);
            for (size_t e = 0; e < perSector; ++e)
                m_fat.push_back(Read32(entries + 4 * e));
        }
        return EveryEntryInRange(m_fat, m_sectorCount);
    }

    // Also the entries of sectors on no chain: the library reads them all.
    static bool EveryEntryInRange(const std::vector<uint32_t>& table, uint32_t limit)
    {
        // Entries below limit name a sector and entries from firstMark up are marks; anything in
        // between is refused.
        return std::all_of(table.begin(), table.end(), [limit](uint32_t e) { return e < limit || e >= firstMark; });
    }

    // The sectors of the chain from start; false when it loops or leaves the
    // file or the table.
    static bool Chain(const std::vector<uint32_t>& table, uint32_t limit, uint32_t start, std::vector<uint32_t>& sectors)
    {
        sectors.clear();
        // table[s] is read only after s passed both bounds. Every mark except endOfChain fails the
        // first bound. A chain longer than limit must repeat a sector, so the length test catches
        // loops.
        for (uint32_t s = start; s != endOfChain; s = table[s]) {
            if (s >= limit || s >= table.size() || sectors.size() >= limit)
                return false;
            sectors.push_back(s);
        }
        return true;
    }

    bool ReadDirectory()
    {
        std::vector<uint32_t> sectors;
        // A directory without sectors has no root entry to read.
        if (!Chain(m_fat, m_sectorCount, Read32(m_bytes.data() + 0x30), sectors) || sectors.empty())
            return false;
        m_directory = std::move(sectors);
        m_entriesPerSector = (size_t(1) << m_shift) / entrySize;
        // The root has no siblings (libgsf would follow them).
        const uint8_t* root = Entry(0);
        if (root[0x42] != rootEntry || Read32(root + 0x44) != noEntry || Read32(root + 0x48) != noEntry)
            return false;
        // The mini stream is the root entry's stream in regular sectors.
        const uint32_t miniBytes = Read32(root + 0x78);
        // An empty mini stream is given endOfChain so its start field is not followed; otherwise
        // its chain must hold at least miniBytes bytes.
        if (!Chain(m_fat, m_sectorCount, miniBytes == 0 ? endOfChain : Read32(root + 0x74), sectors)
            || (size_t(sectors.size()) << m_shift) < miniBytes)
            return false;
        // Whole mini sectors only: 1000 bytes give 1000 >> 6 = 15, so a chain into the partial
        // sixteenth is refused later.
        m_miniSectorCount = miniBytes >> miniShift;
        return true;
    }

    bool ReadMiniFat()
    {
        std::vector<uint32_t> sectors;
        const uint32_t start = Read32(m_bytes.data() + 0x3C);
        const uint32_t count = Read32(m_bytes.data() + 0x40);
        // With a count of zero the start field is ignored, as for the mini stream.
        if (!Chain(m_fat, m_sectorCount, count == 0 ? endOfChain : start, sectors))
            return false;
        // Only the sectors the header counts hold the table.
        if (sectors.size() > count)
            sectors.resize(count);
        const size_t perSector = (size_t(1) << m_shift) / 4;
        m_miniFat.reserve(sectors.size() * perSector);
        for (uint32_t sector : sectors)
            for (size_t e = 0; e < perSector; ++e)
                m_miniFat.push_back(Read32(Sector(sector) + 4 * e));
        // Mini FAT entries must name a mini sector inside the mini stream or be a mark.
        return EveryEntryInRange(m_miniFat, m_miniSectorCount);
    }

    // 4 entries per 512-byte sector, 32 per 4096-byte sector.
    size_t EntryCount() const { return m_directory.size() * m_entriesPerSector; }

    const uint8_t* Entry(size_t index) const
    {
        // Example with 4 entries per sector: entry 6 lies in the directory's second sector at
        // offset 2 * 128 = 256. index must be below EntryCount.
        return Sector(m_directory[index / m_entriesPerSector]) + (index % m_entriesPerSector) * entrySize;
    }

    bool CheckStream(const uint8_t* entry)
    {
        // Only the low half of the size counts in files of 512-byte sectors.
        const uint32_t size = Read32(entry + 0x78);
        const uint32_t start = Read32(entry + 0x74);
        // An empty stream has no chain to check, whatever its start says.
        if (size == 0)
            return true;
        std::vector<uint32_t> sectors;
        // Example: a 100-byte stream needs at least 2 mini sectors, since 2 << 6 = 128 >= 100.
        if (size < miniCutoff)
            return Chain(m_miniFat, m_miniSectorCount, start, sectors) && (sectors.size() << miniShift) >= size;
        return Chain(m_fat, m_sectorCount, start, sectors) && (size_t(sectors.size()) << m_shift) >= size;
    }

    // Walks the directory tree with a stack: every entry is reached at most
    // once, so a link back to an entry already seen is damage.
    bool CheckTree()
    {
        // The root, entry 0, counts as seen before the walk, so any link back to it fails; the
        // walk begins at the root's child link.
        std::vector<bool> seen(EntryCount(), false);
        seen[0] = true;
        std::vector<uint32_t> pending{Read32(Entry(0) + 0x4C)};
        while (!pending.empty()) {
            const uint32_t index = pending.back();
            pending.pop_back();
            if (index == noEntry)
                continue;
            // An index past the directory or one already visited means a loop or a link outside
            // the table.
            if (index >= seen.size() || seen[index])
                return false;
            seen[index] = true;
            const uint8_t* entry = Entry(index);
            const uint16_t nameBytes = Read16(entry + 0x40);
            // The name length must be even and from 2 to 64 bytes.
            if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2 != 0)
                return false;
            pending.push_back(Read32(entry + 0x44));
            pending.push_back(Read32(entry + 0x48));
            // Only storages push a child link. Any other type, including empty entries and a
            // second root, is refused, and a stream needs a chain that covers its size.
            if (entry[0x42] == storageEntry)
                pending.push_back(Read32(entry + 0x4C));
            else if (entry[0x42] != streamEntry || Read32(entry + 0x4C) != noEntry || !CheckStream(entry))
                return false; // a stream has no children
        }
        return true;
    }

    std::span<const uint8_t> m_bytes;
    uint32_t m_shift = 9;
    uint32_t m_sectorCount = 0;
    uint32_t m_miniSectorCount = 0;
    size_t m_entriesPerSector = 4;
    std::vector<uint32_t> m_fat;
    std::vector<uint32_t> m_miniFat;
    std::vector<uint32_t> m_directory;
};

} // namespace

bool HasSignature(std::span<const uint8_t> bytes)
{
    // Input shorter than the signature is simply not a compound file.
    return bytes.size() >= sizeof signature && std::memcmp(bytes.data(), signature, sizeof signature) == 0;
}

bool IsSound(std::span<const uint8_t> bytes)
{
    // A fresh Checker per call, so no state carries over between files.
    return Checker(bytes).Run();
}

} // namespace CompoundFileCheck
