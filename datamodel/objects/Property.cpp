/*
 * Implements a compact property table: a null pointer, or one heap block holding a Block header
 * followed by Entry records. Every access goes through MakeWord, View, Modify and Release. Reads
 * unpack a held value into a scratch DataStorage. Changes unpack, apply and repack, so a value can
 * move between held and boxed form. Growth doubles capacity through Reserve, and removal shifts
 * later entries down so insertion order is kept. Copying and loading build a separate Property and
 * then take its block, so a failure leaves the table as it was.
 */
#include "datamodel/objects/Property.h"

#include "datamodel/objects/ClassFrame.h"
#include "platform/CArchive.h"

#include <bit>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace Orlun_MolecularDataModel {

// One name and one word. A held value's word has bit 0 set, its type in bits
// 1-4, the unresolved mark of a reference in bit 5, the flags in bits 8-31 and
// the 4 bytes of the value in bits 32-63. Any other word is the address of
// the entry's own DataStorage, whose alignment keeps bit 0 clear.
struct Property::Entry {
    // Find(UniqueString) and the load index compare it by address; Find(std::string) compares its
    // text.
    UniqueString name;
    uint64_t word;
};

// The header of the block; the entries follow it.
struct Property::Block {
    // alignas(Entry) makes the header a multiple of Entry's alignment, so this + 1 is a properly
    // aligned first entry.
    alignas(Entry) uint32_t size;
    uint32_t capacity;

    static_assert(sizeof(Entry) == 16, "an entry is a name and one word");
    static_assert(std::is_trivially_copyable_v<Entry>, "entries move as bytes");

    // Reserve sizes each allocation as sizeof(Block) + capacity * sizeof(Entry), so capacity
    // entries fit after the header.
    Entry* Entries() { return reinterpret_cast<Entry*>(this + 1); }
};

namespace {

// The least a stored entry takes: a one-byte name length, type, count and flags.
constexpr uint64_t minimumEntryBytes = 1 + 4 + 4 + 1;

constexpr uint64_t heldMark = 1;
constexpr int typeShift = 1;
constexpr uint64_t typeMask = 0xF;
constexpr uint64_t unresolvedMark = uint64_t(1) << 5;
constexpr int flagsShift = 8;
// Flags occupy bits 8 to 31, 24 bits in all; a value with any higher flag bit is boxed instead.
constexpr unsigned widestHeldFlags = 0xFFFFFF;
constexpr int valueShift = 32;

static_assert(alignof(DataStorage) > 1, "a DataStorage address must leave bit 0 clear");

// The types whose value fits in 4 bytes, with a count that follows from the type.
bool IsHeldType(int type)
{
    // View rebuilds the count as 0 for NoData and 1 otherwise, so arrays, text and pointers must
    // stay boxed.
    return type == DataStorage::NoData || type == DataStorage::LongData || type == DataStorage::FloatData ||
           type == DataStorage::ObjectData;
}

} // namespace

const char Property::className[] = "XXProperty";
// Registered with no class instance.
const unsigned Property::classType = ClassNameTable::AddClass(Property::className, nullptr);

static_assert(sizeof(Property) == sizeof(void*), "every object has a table: it must stay one pointer");

uint64_t Property::MakeWord(DataStorage&& value)
{
    // Boxes arrays, text and other unheld types, and any value with flags above 24 bits, e.g.
    // flags 0x1000000. The new DataStorage takes over the value.
    if (!IsHeldType(value.m_type) || value.m_flags > widestHeldFlags)
        return reinterpret_cast<uintptr_t>(new DataStorage(std::move(value)));
    // NoData leaves the value bits at 0.
    uint32_t bits = 0;
    if (value.m_type == DataStorage::LongData)
        bits = static_cast<uint32_t>(value.m_value.number);
    else if (value.m_type == DataStorage::FloatData)
        bits = std::bit_cast<uint32_t>(value.m_value.real);
    else if (value.m_type == DataStorage::ObjectData)
        bits = value.m_value.oid;
    // For example, an integer 7 with flags 3 becomes 1 | type << 1 | 3 << 8 | 7 << 32.
    return heldMark | static_cast<uint64_t>(value.m_type) << typeShift | (value.m_unresolved ? unresolvedMark : 0) |
           static_cast<uint64_t>(value.m_flags) << flagsShift | static_cast<uint64_t>(bits) << valueShift;
}

DataStorage* Property::Boxed(uint64_t word)
{
    // Only meaningful when IsHeld(word) is false.
    return reinterpret_cast<DataStorage*>(static_cast<uintptr_t>(word));
}

void Property::Release(uint64_t word)
{
    // A held word owns nothing; only a boxed DataStorage is deleted.
    if (!IsHeld(word))
        delete Boxed(word);
}

const DataStorage& Property::View(const Entry& entry, DataStorage& scratch)
{
    const uint64_t word = entry.word;
    // A boxed value is returned directly and scratch is left alone. A held result lives in scratch
    // and is valid only while scratch is.
    if (!IsHeld(word))
        return *Boxed(word);
    scratch.m_type = static_cast<int32_t>((word >> typeShift) & typeMask);
    scratch.m_count = scratch.m_type == DataStorage::NoData ? 0 : 1;
    scratch.m_flags = static_cast<unsigned>((word >> flagsShift) & widestHeldFlags);
    scratch.m_unresolved = (word & unresolvedMark) != 0;
    const auto bits = static_cast<uint32_t>(word >> valueShift);
    if (scratch.m_type == DataStorage::LongData)
        scratch.m_value.number = static_cast<int32_t>(bits);
    else if (scratch.m_type == DataStorage::FloatData)
        scratch.m_value.real = std::bit_cast<float>(bits);
    else
        scratch.m_value.oid = bits;
    return scratch;
}

template <typename Change>
void Property::Modify(Entry& entry, Change change)
{
    // A boxed value is changed in place and stays boxed, even if it would now fit in a word.
    if (!IsHeld(entry.word)) {
        change(*Boxed(entry.word));
        return;
    }
    DataStorage scratch;
    View(entry, scratch);
    change(scratch);
    // Repacking may box the value if the change made its type unheld or widened its flags past 24
    // bits.
    entry.word = MakeWord(std::move(scratch));
}

Property::Property(const Property& other)
{
    // Built apart, so that a copy that fails half-way frees what it made.
    Property copy;
    copy.Reserve(static_cast<uint32_t>(other.GetNumProperties()));
    for (const Entry* entry = other.Begin(); entry != other.End(); ++entry) {
        // Held words are copied as they are. Boxed values get a fresh DataStorage copy, so the two
        // tables never share one.
        const uint64_t word = IsHeld(entry->word) ? entry->word : MakeWord(DataStorage(*Boxed(entry->word)));
        new (copy.End()) Entry{entry->name, word};
        // Size grows after each entry is built, so if a later MakeWord throws, copy's destructor
        // releases only what was made.
        ++copy.m_block->size;
    }
    // copy is left empty, so its destructor frees nothing.
    m_block = std::exchange(copy.m_block, nullptr);
}

Property::Property(Property&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}

Property& Property::operator=(const Property& other)
{
    if (this != &other) {
        // If the copy throws, this table is unchanged. After the swap, copy's destructor frees the
        // old block.
        Property copy(other);
        std::swap(m_block, copy.m_block);
    }
    return *this;
}

Property& Property::operator=(Property&& other) noexcept
{
    if (this != &other) {
        // Our own entries are released before we take other's block, which leaves other empty.
        Clear();
        m_block = std::exchange(other.m_block, nullptr);
    }
    return *this;
}

Property::~Property()
{
    Clear();
}

void Property::Clear()
{
    if (m_block == nullptr)
        return;
    // Boxed values are deleted before the block that points to them.
    for (const Entry* entry = Begin(); entry != End(); ++entry)
        Release(entry->word);
    ::operator delete(m_block);
    m_block = nullptr;
}

Property::Entry* Property::Begin() const
{
    // With no block, Begin and End are both null, so every loop over entries runs zero times.
    return m_block != nullptr ? m_block->Entries() : nullptr;
}

Property::Entry* Property::End() const
{
    return m_block != nullptr ? m_block->Entries() + m_block->size : nullptr;
}

void Property::Reserve(uint32_t count)
{
    // Never shrinks; a table with no block counts as capacity 0.
    if (count <= (m_block != nullptr ? m_block->capacity : 0))
        return;
    const uint32_t size = m_block != nullptr ? m_block->size : 0;
    // The header is built with the current size and the new capacity; the entry slots are raw
    // memory.
    auto* block = new (::operator new(sizeof(Block) + count * sizeof(Entry))) Block{size, count};
    // Entries are a name and a word: they move as bytes, the owned values with them.
    if (m_block != nullptr) {
        // The boxed pointers move with the bytes. The old block is freed without Release, so each
        // DataStorage still has exactly one owner.
        std::memcpy(static_cast<void*>(block->Entries()), Begin(), size * sizeof(Entry));
        ::operator delete(m_block);
    }
    m_block = block;
}

Property::Entry* Property::Find(const std::string& name) const
{
    // Linear scan comparing text, for callers that hold a plain std::string.
    for (Entry* entry = Begin(); entry != End(); ++entry)
        if (entry->name.String() == name)
            return entry;
    return nullptr;
}

Property::Entry* Property::Find(const UniqueString& name) const
{
    for (Entry* entry = Begin(); entry != End(); ++entry)
        if (entry->name.StringPtr() == name.StringPtr())
            return entry;
    return nullptr;
}

void Property::Add(const UniqueString& name, DataStorage&& value)
{
    // The new word is made before the old one is released, so if MakeWord throws, the old value
    // stays.
    if (Entry* entry = Find(name)) {
        const uint64_t old = entry->word;
        entry->word = MakeWord(std::move(value));
        Release(old);
        return;
    }
    // One entry fits the block first made, two the next: most objects never hold more.
    const uint32_t size = m_block != nullptr ? m_block->size : 0;
    if (m_block == nullptr || size == m_block->capacity)
        Reserve(size == 0 ? 1 : 2 * size);
    new (End()) Entry{name, MakeWord(std::move(value))};
    ++m_block->size;
}

void Property::SetProperty(const std::string& name)
{
    Add(name, DataStorage());
}

void Property::SetProperty(const std::string& name, int32_t value, unsigned flags)
{
    Add(name, DataStorage(value, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const int32_t* values, unsigned flags)
{
    Add(name, DataStorage(count, values, flags));
}

void Property::SetProperty(const std::string& name, float value, unsigned flags)
{
    Add(name, DataStorage(value, flags));
}

void Property::SetProperty(const std::string& name, void* pointer, unsigned flags)
{
    Add(name, DataStorage(pointer, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const float* values, unsigned flags)
{
    Add(name, DataStorage(count, values, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const unsigned char* bytes, unsigned flags)
{
    Add(name, DataStorage(count, bytes, flags));
}

void Property::SetProperty(const std::string& name, const char* text, unsigned flags)
{
    Add(name, DataStorage(text, flags));
}

void Property::SetProperty(const std::string& name, const Base* object, unsigned flags)
{
    Add(name, DataStorage(object, flags));
}

Property::PropertyStatus Property::SetPropertyFromString(const std::string& name, const std::string& text,
                                                         unsigned flags)
{
    bool taken = false;
    // Only an existing value is parsed. Modify then repacks it, so a value that changes type may
    // become boxed.
    if (ChangeValue(name, [&](DataStorage& value) { taken = value.SetFromString(text, flags); }))
        return taken ? Replaced : Failed;
    Add(name, DataStorage(text.c_str(), flags));
    return Created;
}

template <typename Result, typename Read>
Result Property::ReadValue(const std::string& name, Result absent, Read read) const
{
    const Entry* entry = Find(name);
    if (entry == nullptr)
        return absent;
    // scratch outlives read's call, but read must return by value and not keep a reference to it.
    DataStorage scratch;
    return read(View(*entry, scratch));
}

template <typename Change>
bool Property::ChangeValue(const std::string& name, Change change)
{
    Entry* entry = Find(name);
    if (entry == nullptr)
        return false;
    Modify(*entry, change);
    return true;
}

bool Property::GetProperty(const std::string& name, int32_t& value) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(value); });
}

bool Property::GetProperty(const std::string& name, int32_t& count, int32_t*& values) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(count, values); });
}

bool Property::GetProperty(const std::string& name, float& value) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(value); });
}

bool Property::GetProperty(const std::string& name, int32_t& count, float*& values) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(count, values); });
}

bool Property::GetProperty(const std::string& name, void*& pointer) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(pointer); });
}

bool Property::GetProperty(const std::string& name, char*& text) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(text); });
}

bool Property::GetProperty(const std::string& name, int32_t& count, unsigned char*& bytes) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(count, bytes); });
}

bool Property::GetProperty(const std::string& name, Base*& object) const
{
    return ReadValue(name, false, [&](const DataStorage& stored) { return stored.Get(object); });
}

std::string Property::GetPropertyAsString(const std::string& name) const
{
    return ReadValue(name, std::string(), [](const DataStorage& stored) { return stored.GetAsString(); });
}

std::string Property::GetPropertyAsString(const std::string& name, int32_t width, int32_t precision) const
{
    return ReadValue(name, std::string(),
                     [&](const DataStorage& stored) { return stored.GetAsString(width, precision); });
}

int Property::GetNumProperties() const
{
    return m_block != nullptr ? static_cast<int>(m_block->size) : 0;
}

bool Property::RemoveProperty(const std::string& name)
{
    Entry* entry = Find(name);
    if (entry == nullptr)
        return false;
    Release(entry->word);
    // Closes the gap and keeps the order. For example, removing index 1 of 4 shifts the last 2
    // entries down one.
    std::memmove(static_cast<void*>(entry), entry + 1, static_cast<size_t>(End() - (entry + 1)) * sizeof(Entry));
    // An emptied table gives its block back: the object is as if it never had one.
    if (--m_block->size == 0) {
        ::operator delete(m_block);
        // With no block, GetNumProperties answers 0 and Begin and End are null again.
        m_block = nullptr;
    }
    return true;
}

std::string Property::GetPropertyName(int index) const
{
    // Covers negative indexes and an empty table, where GetNumProperties is 0.
    if (index < 0 || index >= GetNumProperties())
        return {};
    return Begin()[index].name.String();
}

bool Property::SetTemporary(const std::string& name, bool on)
{
    return ChangeValue(name, [on](DataStorage& value) { value.SetTemporary(on); });
}

bool Property::SetReadable(const std::string& name, bool on)
{
    return ChangeValue(name, [on](DataStorage& value) { value.SetReadable(on); });
}

bool Property::SetWritable(const std::string& name, bool on)
{
    return ChangeValue(name, [on](DataStorage& value) { value.SetWritable(on); });
}

bool Property::IsTemporary(const std::string& name) const
{
    return ReadValue(name, false, [](const DataStorage& stored) { return stored.IsTemporary(); });
}

bool Property::IsReadable(const std::string& name) const
{
    return ReadValue(name, false, [](const DataStorage& stored) { return stored.IsReadable(); });
}

bool Property::IsWritable(const std::string& name) const
{
    return ReadValue(name, false, [](const DataStorage& stored) { return stored.IsWritable(); });
}

int Property::GetNumTemporaries() const
{
    int count = 0;
    // One scratch is reused; each View refills it when the entry is held.
    DataStorage scratch;
    for (const Entry* entry = Begin(); entry != End(); ++entry)
        if (View(*entry, scratch).IsTemporary())
            ++count;
    return count;
}

void Property::Serialize(CArchive& ar)
{
    Serialize(ar, false);
}

void Property::SerializeLegacy(CArchive& ar)
{
    Serialize(ar, true);
}

void Property::ResolveReferences()
{
    // The unresolved mark may change, and Modify repacks it into bit 5 of a held word.
    for (Entry* entry = Begin(); entry != End(); ++entry)
        Modify(*entry, [](DataStorage& value) { value.ResolveReference(); });
}

void Property::ReferToCopies(const TreeNode* root)
{
    for (Entry* entry = Begin(); entry != End(); ++entry)
        Modify(*entry, [root](DataStorage& value) { value.ReferToCopy(root); });
}

void Property::Serialize(CArchive& ar, bool legacy)
{
    if (ar.IsStoring()) {
        // The count excludes temporaries, matching exactly the entries the loop below writes.
        ar << static_cast<int32_t>(GetNumProperties() - GetNumTemporaries());
        for (Entry* entry = Begin(); entry != End(); ++entry) {
            // Writing changes nothing: a held value is written from its scratch copy.
            Modify(*entry, [&](DataStorage& value) {
                if (value.IsTemporary())
                    return;
                ar << entry->name.String();
                if (legacy)
                    value.SerializeLegacy(ar);
                else
                    value.Serialize(ar);
            });
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    // A negative count makes the archive throw before any allocation.
    if (count < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    // The count is checked with EnsureBytesLeft, at minimumEntryBytes per value, before Reserve
    // sizes the block from it.
    ar.EnsureBytesLeft(static_cast<uint64_t>(count), minimumEntryBytes);
    // A later value under a name replaces the earlier one, as Add does; the
    // index keeps that linear in the number of values read.
    Property read;
    // A repeated name replaces rather than appends, so the size never passes count and the appends
    // below stay within capacity.
    read.Reserve(static_cast<uint32_t>(count));
    // Keyed by interned string address, so equal names share one key.
    std::unordered_map<const std::string*, uint32_t> indexOf;
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        ar >> text;
        UniqueString name(text);
        DataStorage value;
        if (legacy)
            value.SerializeLegacy(ar);
        else
            value.Serialize(ar);
        const uint64_t word = MakeWord(std::move(value));
        // Maps each name to the index its first entry took. For example, names a, b, a give
        // entries 0 and 1, and the second a replaces entry 0.
        auto [it, added] = indexOf.emplace(name.StringPtr(), read.m_block != nullptr ? read.m_block->size : 0);
        if (added) {
            new (read.End()) Entry{name, word};
            ++read.m_block->size;
        } else {
            Entry& earlier = read.Begin()[it->second];
            // The earlier boxed value is freed before its word is overwritten.
            Release(earlier.word);
            earlier.word = word;
        }
    }
    // The old entries pass to read and are released by its destructor. A count of 0 leaves the
    // table empty, with no block.
    std::swap(m_block, read.m_block);
}

} // namespace Orlun_MolecularDataModel
