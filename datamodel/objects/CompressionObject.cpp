/*
 * Keeps the per-archive class dictionaries in one lazily created instance. SetClassHierarchy picks
 * a dictionary by number and SetPropertyIndex picks a property. Each write or read of a count,
 * key, storage tag or array flag touches the archive only while its slot is unknown, then fills
 * it, so later objects of the same hierarchy reuse it. The count must be settled first, since it
 * sizes the tag and flag slots and bounds the property numbers. Writer mismatches throw
 * logic_error; bad archive data raises the archive's own exception.
 */
#include "datamodel/objects/CompressionObject.h"

#include "datamodel/objects/CompressionInteger.h"
#include "platform/CArchive.h"

#include <stdexcept>

namespace Orlun_MolecularDataModel {

namespace {

// Storage tags run from 0 to 14; any other tag, written or read, is rejected.
constexpr int lastStorageType = 14;

[[noreturn]] void Inconsistent(const char* what)
{
    throw std::logic_error(std::string("keyed form: ") + what);
}

} // namespace

CompressionObject* CompressionObject::m_pInstance = nullptr;

CompressionObject& CompressionObject::CreateInstance()
{
    // Only Instance calls this, when no instance exists; after DeleteInstance the next call starts
    // with empty dictionaries.
    m_pInstance = new CompressionObject;
    return *m_pInstance;
}

void CompressionObject::DeleteInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

CompressionObject::Dictionary& CompressionObject::Current()
{
    // Hierarchy 0 leaves m_current null, so a dictionary call made before a nonzero
    // SetClassHierarchy throws.
    if (m_current == nullptr)
        Inconsistent("no class hierarchy is current");
    return *m_current;
}

size_t CompressionObject::CurrentProperty(const Dictionary& dictionary) const
{
    if (m_property < 0 || m_property >= dictionary.count)
        Inconsistent("property number outside the class's properties");
    return static_cast<size_t>(m_property);
}

void CompressionObject::ChangeClassHierarchy(unsigned number)
{
    // Growing may move the dictionaries. m_current is reset below, and the keys sit behind
    // unique_ptr, so key references already returned stay valid.
    if (number >= m_dictionaries.size())
        m_dictionaries.resize(size_t(number) + 1);
    m_hierarchy = number;
    m_current = number != 0 ? &m_dictionaries[number] : nullptr;
}

void CompressionObject::WriteNumberOfProperties(int count, CArchive& ar)
{
    Dictionary& dictionary = Instance().Current();
    // The first object of a hierarchy writes the count; later ones write nothing and must match
    // it.
    if (dictionary.count >= 0) {
        if (dictionary.count != count)
            Inconsistent("objects of one class count different numbers of properties");
        return;
    }
    if (count < 0)
        Inconsistent("negative number of properties");
    CompressionInteger::Write(static_cast<int32_t>(count), ar);
    dictionary.count = count;
    // Type and array slots start at -1 (unknown), one per property; keys grow from empty in
    // property order.
    dictionary.types.assign(static_cast<size_t>(count), -1);
    dictionary.arrays.assign(static_cast<size_t>(count), -1);
}

int CompressionObject::ReadNumberOfProperties(CArchive& ar)
{
    Dictionary& dictionary = Instance().Current();
    if (dictionary.count >= 0)
        return dictionary.count;
    const int32_t count = CompressionInteger::ReadInteger(ar);
    if (count < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    ar.EnsureBytesLeft(static_cast<uint64_t>(count)); // each property takes at least its key
    dictionary.count = count;
    dictionary.types.assign(static_cast<size_t>(count), -1);
    dictionary.arrays.assign(static_cast<size_t>(count), -1);
    return count;
}

void CompressionObject::WritePropertyName(std::string_view key, int index, CArchive& ar)
{
    Dictionary& dictionary = Instance().Current();
    if (index < 0 || index >= dictionary.count)
        Inconsistent("property number outside the class's properties");
    const size_t known = dictionary.keys.size();
    // Keys go in property order. An index equal to the number known appends and writes the key, an
    // earlier index must repeat the stored key, and a later one throws. Example: with keys 0 and 1
    // known, index 2 writes and index 3 throws.
    if (known == static_cast<size_t>(index)) {
        dictionary.keys.push_back(std::make_unique<const std::string>(key));
        ar << *dictionary.keys.back();
    } else if (known < static_cast<size_t>(index) || *dictionary.keys[static_cast<size_t>(index)] != key) {
        Inconsistent("objects of one class write different keys");
    }
}

const std::string& CompressionObject::ReadNewPropertyName(int index, CArchive& ar)
{
    Dictionary& dictionary = Current();
    if (index < 0 || index >= dictionary.count)
        Inconsistent("property number outside the class's properties");
    const size_t known = dictionary.keys.size();
    if (known > static_cast<size_t>(index))
        return *dictionary.keys[static_cast<size_t>(index)];
    // Properties are read in order, so the next unknown key is the one asked for.
    if (known < static_cast<size_t>(index))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    std::string key;
    ar >> key;
    dictionary.keys.push_back(std::make_unique<const std::string>(std::move(key)));
    return *dictionary.keys.back();
}

void CompressionObject::WritePropertyType(int type, CArchive& ar)
{
    CompressionObject& self = Instance();
    Dictionary& dictionary = self.Current();
    // CurrentProperty checks m_property against the count, so SetPropertyIndex and the count must
    // come before this call.
    int8_t& slot = dictionary.types[self.CurrentProperty(dictionary)];
    if (slot >= 0) {
        if (slot != type)
            Inconsistent("objects of one class write one property with different storage types");
        return;
    }
    if (type < 0 || type > lastStorageType)
        Inconsistent("unknown storage type");
    CompressionInteger::Write(static_cast<int32_t>(type), ar);
    slot = static_cast<int8_t>(type);
}

int CompressionObject::ReadNewPropertyType(CArchive& ar)
{
    Dictionary& dictionary = Current();
    int8_t& slot = dictionary.types[CurrentProperty(dictionary)];
    // A known tag comes from the dictionary and nothing is read.
    if (slot >= 0)
        return slot;
    const int32_t type = CompressionInteger::ReadInteger(ar);
    if (type < 0 || type > lastStorageType)
        ar.ThrowArchiveException(CArchiveException::genericException);
    slot = static_cast<int8_t>(type);
    return type;
}

void CompressionObject::WritePropertyArrayValue(bool isArray, CArchive& ar)
{
    CompressionObject& self = Instance();
    Dictionary& dictionary = self.Current();
    int8_t& slot = dictionary.arrays[self.CurrentProperty(dictionary)];
    if (slot >= 0) {
        if (slot != (isArray ? 1 : 0))
            Inconsistent("objects of one class write one property as array and as single value");
        return;
    }
    CompressionInteger::Write(static_cast<int32_t>(isArray ? 1 : 0), ar);
    slot = isArray ? 1 : 0;
}

bool CompressionObject::ReadNewPropertyArrayValue(CArchive& ar)
{
    Dictionary& dictionary = Current();
    int8_t& slot = dictionary.arrays[CurrentProperty(dictionary)];
    if (slot < 0) {
        const int32_t flag = CompressionInteger::ReadInteger(ar);
        // Only 0 or 1 is accepted, so once set the slot is never -1 again.
        if (flag != 0 && flag != 1)
            ar.ThrowArchiveException(CArchiveException::genericException);
        slot = static_cast<int8_t>(flag);
    }
    return slot == 1;
}

} // namespace Orlun_MolecularDataModel
