/*
 * Implements the typed property value. Each constructor fixes m_type, and that type decides which
 * member of the m_value union is in use and whether a buffer is owned. Copy, move, Release and
 * Serialize all switch on that type. Owned buffers are new[] arrays, made by Duplicate or by the
 * read path and freed with delete[] in Release: a copy makes fresh buffers, while a move hands the
 * pointer over and empties the source. References keep identifiers, not pointers. The keyed
 * archive form marks a reference it reads as unresolved until ResolveReference maps it, and
 * ReferToCopy retargets references into a tree copy.
 */
#include "datamodel/objects/DataStorage.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/TreeNode.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// Returns a new[] copy of count elements, or null for a count below 1 or a null source; Release
// frees the copy with delete[].
template <typename T>
T* Duplicate(int32_t count, const T* values)
{
    if (count <= 0 || values == nullptr)
        return nullptr;
    T* copy = new T[static_cast<size_t>(count)];
    std::copy(values, values + count, copy);
    return copy;
}

// The types whose value sits inside the union rather than in an owned buffer; after reading, their
// count is forced to 1.
bool IsScalar(int type)
{
    return type == DataStorage::PointerData || type == DataStorage::LongData || type == DataStorage::FloatData ||
           type == DataStorage::ObjectData;
}

} // namespace

DataStorage::DataStorage() : m_count(0), m_type(NoData), m_flags(Readable), m_value{.pointer = nullptr} {}

DataStorage::DataStorage(void* pointer, unsigned flags)
    : m_count(1), m_type(PointerData), m_flags(flags), m_value{.pointer = pointer}
{
}

DataStorage::DataStorage(int32_t value, unsigned flags)
    : m_count(1), m_type(LongData), m_flags(flags), m_value{.number = value}
{
}

// m_count uses the same test as Duplicate, so a count of 0 always goes with a null buffer, and a
// positive count with an allocated one.
DataStorage::DataStorage(int32_t count, const int32_t* values, unsigned flags)
    : m_count(values != nullptr && count > 0 ? count : 0), m_type(LongArrayData), m_flags(flags),
      m_value{.numbers = Duplicate(count, values)}
{
}

DataStorage::DataStorage(float value, unsigned flags)
    : m_count(1), m_type(FloatData), m_flags(flags), m_value{.real = value}
{
}

DataStorage::DataStorage(int32_t count, const float* values, unsigned flags)
    : m_count(values != nullptr && count > 0 ? count : 0), m_type(FloatArrayData), m_flags(flags),
      m_value{.reals = Duplicate(count, values)}
{
}

// SetText computes the count from the text, so the 0 given here remains only for a null text.
DataStorage::DataStorage(const char* text, unsigned flags)
    : m_count(0), m_type(TextData), m_flags(flags), m_value{.text = nullptr}
{
    SetText(text);
}

DataStorage::DataStorage(int32_t count, const unsigned char* bytes, unsigned flags)
    : m_count(bytes != nullptr && count > 0 ? count : 0), m_type(ByteArrayData), m_flags(flags),
      m_value{.bytes = Duplicate(count, bytes)}
{
}

// Only the identifier is kept; Get(Base*&) looks the object up again on every call.
DataStorage::DataStorage(const Base* object, unsigned flags)
    : m_count(1), m_type(ObjectData), m_flags(flags), m_value{.oid = object != nullptr ? object->GetOID() : 0}
{
}

DataStorage::DataStorage(const DataStorage& other) : m_value{.pointer = nullptr}
{
    CopyValue(other);
}

DataStorage::DataStorage(DataStorage&& other) noexcept
    : m_count(other.m_count), m_type(other.m_type), m_flags(other.m_flags), m_unresolved(other.m_unresolved),
      m_value(other.m_value)
{
    // The source is left as NoData with a null slot, so its destructor's Release frees nothing
    // that this storage now owns.
    other.m_type = NoData;
    other.m_count = 0;
    other.m_value.pointer = nullptr;
}

DataStorage& DataStorage::operator=(DataStorage&& other) noexcept
{
    // Without the self check, Release would free the very buffer that is about to be taken over.
    if (this != &other) {
        Release();
        m_count = other.m_count;
        m_type = other.m_type;
        m_flags = other.m_flags;
        m_unresolved = other.m_unresolved;
        m_value = other.m_value;
        other.m_type = NoData;
        other.m_count = 0;
        other.m_value.pointer = nullptr;
    }
    return *this;
}

DataStorage& DataStorage::operator=(const DataStorage& other)
{
    if (this != &other) {
        // Release frees the old buffer before CopyValue overwrites the slot; the self check stops
        // it from freeing the buffer being copied.
        Release();
        CopyValue(other);
    }
    return *this;
}

DataStorage::~DataStorage()
{
    Release();
}

// Expects no buffer to be held. Owned buffers are duplicated so that each storage frees its own,
// and the in-place types copy the union whole.
void DataStorage::CopyValue(const DataStorage& other)
{
    m_count = other.m_count;
    m_type = other.m_type;
    m_flags = other.m_flags;
    m_unresolved = other.m_unresolved;
    switch (m_type) {
    case LongArrayData:
        m_value.numbers = Duplicate(m_count, other.m_value.numbers);
        break;
    case FloatArrayData:
        m_value.reals = Duplicate(m_count, other.m_value.reals);
        break;
    case TextData:
        m_value.text = Duplicate(m_count, other.m_value.text);
        break;
    case ByteArrayData:
        m_value.bytes = Duplicate(m_count, other.m_value.bytes);
        break;
    default:
        m_value = other.m_value;
        break;
    }
}

// Frees according to m_type but leaves m_type and m_count as they are; callers either overwrite
// them at once or are destroying the object.
void DataStorage::Release()
{
    switch (m_type) {
    case LongArrayData:
        delete[] m_value.numbers;
        break;
    case FloatArrayData:
        delete[] m_value.reals;
        break;
    case TextData:
        delete[] m_value.text;
        break;
    case ByteArrayData:
        delete[] m_value.bytes;
        break;
    default:
        break;
    }
    m_value.pointer = nullptr;
}

// For "abc" the count is 4 and the buffer holds a, b, c and the NUL.
void DataStorage::SetText(const char* text)
{
    if (text == nullptr) {
        m_count = 0;
        m_value.text = nullptr;
        return;
    }
    const size_t length = std::strlen(text);
    // The +1 makes Duplicate copy the terminating NUL as well.
    m_count = static_cast<int32_t>(length + 1);
    m_value.text = Duplicate(m_count, text);
}

void* DataStorage::Buffer() const
{
    switch (m_type) {
    case LongArrayData:
        return m_value.numbers;
    case FloatArrayData:
        return m_value.reals;
    case TextData:
        return m_value.text;
    case ByteArrayData:
        return m_value.bytes;
    default:
        return nullptr;
    }
}

// A long array of count 3 gives 12 bytes, and the text "abc" (count 4) gives 4.
int32_t DataStorage::GetSize() const
{
    switch (m_type) {
    case NoData:
        return 0;
    case LongArrayData:
    case FloatArrayData:
        return m_count * 4;
    case TextData:
    case ByteArrayData:
        return m_count;
    default:
        return 4;
    }
}

bool DataStorage::Get(int32_t& value) const
{
    if (m_type != LongData)
        return false;
    value = m_value.number;
    return true;
}

bool DataStorage::Get(int32_t& count, int32_t*& values) const
{
    if (m_type != LongArrayData)
        return false;
    count = m_count;
    values = m_value.numbers;
    return true;
}

bool DataStorage::Get(float& value) const
{
    if (m_type != FloatData)
        return false;
    value = m_value.real;
    return true;
}

bool DataStorage::Get(int32_t& count, float*& values) const
{
    if (m_type != FloatArrayData)
        return false;
    count = m_count;
    values = m_value.reals;
    return true;
}

bool DataStorage::Get(void*& pointer) const
{
    if (m_type != PointerData)
        return false;
    pointer = m_value.pointer;
    return true;
}

bool DataStorage::Get(char*& text) const
{
    if (m_type != TextData)
        return false;
    text = m_value.text;
    return true;
}

bool DataStorage::Get(int32_t& count, unsigned char*& bytes) const
{
    if (m_type != ByteArrayData)
        return false;
    count = m_count;
    bytes = m_value.bytes;
    return true;
}

bool DataStorage::Get(Base*& object) const
{
    if (m_type != ObjectData)
        return false;
    // An unresolved identifier is still the one from the archive, so looking it up could find some
    // other live object; null is given instead.
    object = m_unresolved ? nullptr : Base::GetObject(m_value.oid);
    return true;
}

std::string DataStorage::GetAsString() const
{
    switch (m_type) {
    case LongData:
        return NumberText::Format("%d", m_value.number);
    case FloatData:
        return NumberText::Format("%f", static_cast<double>(m_value.real));
    case TextData:
        return m_value.text != nullptr ? std::string(m_value.text) : std::string();
    default:
        return {};
    }
}

// Width 5 turns the integer 42 into "   42"; precision is used only for floats.
std::string DataStorage::GetAsString(int32_t width, int32_t precision) const
{
    switch (m_type) {
    case LongData:
        return NumberText::Format("%*d", width, m_value.number);
    case FloatData:
        return NumberText::Format("%*.*f", width, precision, static_cast<double>(m_value.real));
    case TextData:
        return NumberText::Format("%*s", width, m_value.text != nullptr ? m_value.text : "");
    default:
        return {};
    }
}

// Integers and floats are scanned into a local first, so a failed scan leaves both the value and
// the flags as they were.
bool DataStorage::SetFromString(const std::string& text, unsigned flags)
{
    switch (m_type) {
    case LongData: {
        int32_t value = 0;
        if (!ObjectProperty::ScanInteger(text, value))
            return false;
        m_value.number = value;
        break;
    }
    case FloatData: {
        float value = 0;
        if (!ObjectProperty::ScanFloat(text, value))
            return false;
        m_value.real = value;
        break;
    }
    case TextData:
        // The old text is freed before SetText allocates the new one, and a text from a
        // std::string is never null.
        Release();
        SetText(text.c_str());
        break;
    default:
        return false;
    }
    m_flags = flags;
    return true;
}

void DataStorage::SetPrivate(bool isPrivate)
{
    // Clearing every bit is what IsPrivate tests for.
    if (isPrivate)
        m_flags = 0;
}

// With flags 6, SetFlag(Writable, false) leaves 2.
void DataStorage::SetFlag(unsigned flag, bool on)
{
    if (on)
        m_flags |= flag;
    else
        m_flags &= ~flag;
}

void DataStorage::Serialize(CArchive& ar)
{
    Serialize(ar, false);
}

void DataStorage::SerializeLegacy(CArchive& ar)
{
    Serialize(ar, true);
}

// Only a reference read in keyed form is changed. The flag is cleared even when no entry is found,
// so a second call does nothing.
void DataStorage::ResolveReference()
{
    if (m_type != ObjectData || !m_unresolved)
        return;
    uint32_t current = 0;
    // An identifier missing from the map becomes 0, a reference to no object.
    if (!PropertyStorageObject::FindOIDMapEntry(m_value.oid, current))
        current = 0;
    m_value.oid = current;
    m_unresolved = false;
}

void DataStorage::ReferToCopy(const TreeNode* root)
{
    // An unresolved identifier does not name a live object, so there is nothing to retarget.
    if (m_type != ObjectData || m_unresolved || root == nullptr)
        return;
    Base* object = Base::GetObject(m_value.oid);
    // Only tree nodes can be inside root's subtree; references to other objects stay as they are.
    if (object == nullptr || !object->IsA(TreeNode::classType))
        return;
    const auto* node = static_cast<const TreeNode*>(object);
    // A node outside the subtree has no copy, so the reference keeps pointing at the original.
    if (node != root && !node->HasAncestor(root))
        return;
    // If Copy gives null, the original identifier is kept.
    if (const Base* copy = node->Copy())
        m_value.oid = copy->GetOID();
}

void DataStorage::Serialize(CArchive& ar, bool legacy)
{
    if (ar.IsStoring()) {
        // Only the low byte of the flags is stored: flags 0x106 are written as 0x06.
        ar << static_cast<int32_t>(m_type) << m_count << static_cast<uint8_t>(m_flags & 0xFF);
        switch (m_type) {
        case PointerData:
            // An address means nothing in a file, and must not make it differ from run to run.
            ar << static_cast<uint32_t>(0);
            break;
        case LongData:
            ar << m_value.number;
            break;
        case FloatData:
            ar << m_value.real;
            break;
        case LongArrayData:
        case FloatArrayData:
        case TextData:
        case ByteArrayData:
            // An empty array or text writes no bytes; the count of 0 already written tells the
            // reader to read none.
            if (m_count > 0)
                ar.Write(Buffer(), static_cast<unsigned>(GetSize()));
            break;
        case ObjectData: {
            // An unresolved reference is written as no object, which is 0 in the keyed form and
            // null in the legacy form.
            Base* object = m_unresolved ? nullptr : Base::GetObject(m_value.oid);
            if (legacy)
                ar.WriteObject(object);
            else
                ar << (object != nullptr ? object->GetOID() : 0u);
            break;
        }
        default:
            break;
        }
        return;
    }

    int32_t type = 0;
    int32_t count = 0;
    uint8_t flags = 0;
    ar >> type >> count >> flags;
    // A type outside 0 .. 8 or a negative count throws before anything is allocated.
    if (type < NoData || type > ObjectData || count < 0)
        ar.ThrowArchiveException(CArchiveException::badClass);
    DataStorage value;
    value.m_type = type;
    value.m_flags = flags;
    // The stored count is trusted only for buffers: a LongData entry stored with count 5 reads
    // back as count 1, and NoData as 0.
    value.m_count = type == NoData ? 0 : IsScalar(type) ? 1 : count;
    switch (type) {
    case PointerData: {
        uint32_t ignored = 0;
        ar >> ignored;
        break;
    }
    case LongData:
        ar >> value.m_value.number;
        break;
    case FloatData:
        ar >> value.m_value.real;
        break;
    case LongArrayData:
    case FloatArrayData:
        ar.EnsureBytesLeft(static_cast<uint64_t>(count), 4);
        if (count > 0) {
            if (type == LongArrayData)
                value.m_value.numbers = new int32_t[static_cast<size_t>(count)];
            else
                value.m_value.reals = new float[static_cast<size_t>(count)];
            ar.ReadExact(value.Buffer(), static_cast<size_t>(count) * 4);
        }
        break;
    case TextData: {
        ar.EnsureBytesLeft(static_cast<uint64_t>(count));
        std::string text(static_cast<size_t>(count), '\0');
        ar.ReadExact(text.data(), text.size());
        // The text ends at its first NUL; one missing at the end is supplied.
        if (count > 0)
            value.SetText(text.c_str());
        break;
    }
    case ByteArrayData:
        ar.EnsureBytesLeft(static_cast<uint64_t>(count));
        if (count > 0) {
            value.m_value.bytes = new unsigned char[static_cast<size_t>(count)];
            ar.ReadExact(value.m_value.bytes, static_cast<size_t>(count));
        }
        break;
    case ObjectData:
        if (legacy) {
            CObject* object = ar.ReadObject(&Base::runtimeClass);
            // The legacy form gives the object at once, so the reference is never marked
            // unresolved.
            value.m_value.oid = object != nullptr ? static_cast<Base*>(object)->GetOID() : 0;
        } else {
            ar >> value.m_value.oid;
            // Identifier 0 means no object, so there is nothing left to resolve.
            value.m_unresolved = value.m_value.oid != 0;
        }
        break;
    default:
        break;
    }
    *this = std::move(value);
}

} // namespace Orlun_MolecularDataModel
