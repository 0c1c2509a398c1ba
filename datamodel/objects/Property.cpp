#include "datamodel/objects/Property.h"

#include "datamodel/objects/ClassFrame.h"
#include "platform/CArchive.h"

#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// The least a stored entry takes: a one-byte name length, type, count and flags.
constexpr uint64_t minimumEntryBytes = 1 + 4 + 4 + 1;

} // namespace

const char Property::className[] = "XXProperty";
const unsigned Property::classType = ClassNameTable::AddClass(Property::className, nullptr);
PLATFORM_IMPLEMENT_RUNTIME_CLASS(Property, CObject, Property::className, modelClassSchema)

Property::Property(const Property& other) : CObject()
{
    m_entries.reserve(other.m_entries.size());
    for (const Entry& entry : other.m_entries)
        m_entries.push_back(Entry{entry.name, std::make_unique<DataStorage>(*entry.value)});
}

Property& Property::operator=(const Property& other)
{
    if (this != &other) {
        Property copy(other);
        m_entries.swap(copy.m_entries);
    }
    return *this;
}

Property::~Property() = default;

DataStorage* Property::Find(const std::string& name) const
{
    for (const Entry& entry : m_entries)
        if (entry.name.String() == name)
            return entry.value.get();
    return nullptr;
}

void Property::Add(const std::string& name, std::unique_ptr<DataStorage> value)
{
    for (Entry& entry : m_entries) {
        if (entry.name.String() == name) {
            entry.value = std::move(value);
            return;
        }
    }
    m_entries.push_back(Entry{UniqueString(name), std::move(value)});
}

void Property::SetProperty(const std::string& name)
{
    Add(name, std::make_unique<DataStorage>());
}

void Property::SetProperty(const std::string& name, int32_t value, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(value, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const int32_t* values, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(count, values, flags));
}

void Property::SetProperty(const std::string& name, float value, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(value, flags));
}

void Property::SetProperty(const std::string& name, void* pointer, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(pointer, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const float* values, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(count, values, flags));
}

void Property::SetProperty(const std::string& name, int32_t count, const unsigned char* bytes, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(count, bytes, flags));
}

void Property::SetProperty(const std::string& name, const char* text, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(text, flags));
}

void Property::SetProperty(const std::string& name, const Base* object, unsigned flags)
{
    Add(name, std::make_unique<DataStorage>(object, flags));
}

Property::PropertyStatus Property::SetPropertyFromString(const std::string& name, const std::string& text,
                                                         unsigned flags)
{
    if (DataStorage* value = Find(name))
        return value->SetFromString(text, flags) ? Replaced : Failed;
    Add(name, std::make_unique<DataStorage>(text.c_str(), flags));
    return Created;
}

bool Property::GetProperty(const std::string& name, int32_t& value) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(value);
}

bool Property::GetProperty(const std::string& name, int32_t& count, int32_t*& values) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(count, values);
}

bool Property::GetProperty(const std::string& name, float& value) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(value);
}

bool Property::GetProperty(const std::string& name, int32_t& count, float*& values) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(count, values);
}

bool Property::GetProperty(const std::string& name, void*& pointer) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(pointer);
}

bool Property::GetProperty(const std::string& name, char*& text) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(text);
}

bool Property::GetProperty(const std::string& name, int32_t& count, unsigned char*& bytes) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(count, bytes);
}

bool Property::GetProperty(const std::string& name, Base*& object) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->Get(object);
}

std::string Property::GetPropertyAsString(const std::string& name) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr ? storage->GetAsString() : std::string();
}

std::string Property::GetPropertyAsString(const std::string& name, int32_t width, int32_t precision) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr ? storage->GetAsString(width, precision) : std::string();
}

bool Property::RemoveProperty(const std::string& name)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->name.String() == name) {
            m_entries.erase(it);
            return true;
        }
    }
    return false;
}

std::string Property::GetPropertyName(int index) const
{
    if (index < 0 || index >= GetNumProperties())
        return {};
    return m_entries[static_cast<size_t>(index)].name.String();
}

bool Property::SetTemporary(const std::string& name, bool on)
{
    DataStorage* storage = Find(name);
    if (storage == nullptr)
        return false;
    storage->SetTemporary(on);
    return true;
}

bool Property::SetReadable(const std::string& name, bool on)
{
    DataStorage* storage = Find(name);
    if (storage == nullptr)
        return false;
    storage->SetReadable(on);
    return true;
}

bool Property::SetWritable(const std::string& name, bool on)
{
    DataStorage* storage = Find(name);
    if (storage == nullptr)
        return false;
    storage->SetWritable(on);
    return true;
}

bool Property::IsTemporary(const std::string& name) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->IsTemporary();
}

bool Property::IsReadable(const std::string& name) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->IsReadable();
}

bool Property::IsWritable(const std::string& name) const
{
    const DataStorage* storage = Find(name);
    return storage != nullptr && storage->IsWritable();
}

int Property::GetNumTemporaries() const
{
    int count = 0;
    for (const Entry& entry : m_entries)
        if (entry.value->IsTemporary())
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
    for (Entry& entry : m_entries)
        entry.value->ResolveReference();
}

void Property::ReferToCopies(const TreeNode* root)
{
    for (Entry& entry : m_entries)
        entry.value->ReferToCopy(root);
}

void Property::Serialize(CArchive& ar, bool legacy)
{
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(GetNumProperties() - GetNumTemporaries());
        for (const Entry& entry : m_entries) {
            if (entry.value->IsTemporary())
                continue;
            ar << entry.name.String();
            if (legacy)
                entry.value->SerializeLegacy(ar);
            else
                entry.value->Serialize(ar);
        }
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    ar.EnsureBytesLeft(static_cast<uint64_t>(count), minimumEntryBytes);
    // A later value under a name replaces the earlier one, as Add does; the
    // index keeps that linear in the number of values read.
    std::vector<Entry> read;
    std::unordered_map<const std::string*, size_t> indexOf;
    for (int32_t i = 0; i < count; ++i) {
        std::string text;
        ar >> text;
        UniqueString name(text);
        auto value = std::make_unique<DataStorage>();
        if (legacy)
            value->SerializeLegacy(ar);
        else
            value->Serialize(ar);
        auto [it, added] = indexOf.emplace(name.StringPtr(), read.size());
        if (added)
            read.push_back(Entry{name, std::move(value)});
        else
            read[it->second].value = std::move(value);
    }
    m_entries.swap(read);
}

} // namespace Orlun_MolecularDataModel
