/*
 * Writes and reads the class-hierarchy header that goes before each object in the compressed
 * stream. A name list, most-derived first, is written in full only the first time its most-derived
 * name appears, and after that as its number alone. Numbers, name lists and the factory chosen for
 * each list live in one process-wide set of tables, which both writing and reading fill. They stay
 * there until DeleteClassCompression clears them. Each header written or read also makes its
 * number the current hierarchy in CompressionObject.
 */
#include "datamodel/objects/ClassHierarchy.h"

#include "datamodel/objects/AbstractFactory.h"
#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/RuntimeMap.h"
#include "platform/CArchive.h"

#include <stdexcept>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// The hierarchies of the archive being written or read.
struct HierarchyTables {
    std::unordered_map<std::string, unsigned> numbers;  // most-derived name -> number
    std::vector<std::vector<std::string>> names;        // number - 1 -> names (reading)
    std::vector<const AbstractFactory*> factories;      // number - 1 -> most known class's (reading)
};

HierarchyTables& Tables()
{
    static HierarchyTables tables;
    return tables;
}

} // namespace

void ClassHierarchy::AddClass(const std::string& name)
{
    // Built for every object written: room for a deep class at once.
    if (m_names.empty())
        m_names.reserve(8);
    // BuildClassHierarchy calls the base class first, so inserting at the front leaves the
    // most-derived name first.
    m_names.insert(m_names.begin(), name);
}

void ClassHierarchy::Serialize(CArchive& ar)
{
    HierarchyTables& tables = Tables();
    if (ar.IsStoring()) {
        if (m_names.empty())
            throw std::logic_error("a class hierarchy without names cannot be written");
        CompressionInteger::Write(m_oid, ar);
        auto it = tables.numbers.find(m_names.front());
        if (it != tables.numbers.end()) {
            CompressionObject::SetClassHierarchy(it->second);
            CompressionInteger::Write(it->second, ar);
            return;
        }
        // Zero marks a list not yet written: the new number follows, then the count and the names.
        // The new number is the table size plus one, e.g. 3 when two lists are known.
        CompressionInteger::Write(0u, ar);
        const unsigned number = static_cast<unsigned>(tables.numbers.size()) + 1;
        tables.numbers.emplace(m_names.front(), number);
        CompressionObject::SetClassHierarchy(number);
        CompressionInteger::Write(static_cast<int32_t>(number), ar);
        ar << static_cast<int32_t>(m_names.size());
        for (const std::string& name : m_names)
            ar << name;
        return;
    }

    const unsigned number = ReadHeader(ar, m_oid);
    // ReadHeader has already checked the number against the lists read, so the index is in range.
    m_names = tables.names[number - 1];
}

unsigned ClassHierarchy::ReadHeader(CArchive& ar, uint32_t& oid)
{
    HierarchyTables& tables = Tables();
    oid = CompressionInteger::ReadUnsignedInteger(ar);
    const uint32_t known = CompressionInteger::ReadUnsignedInteger(ar);
    if (known != 0) {
        // Known numbers run from 1 to the count of lists read so far; anything larger is damage.
        if (known > tables.names.size())
            ar.ThrowArchiveException(CArchiveException::badIndex);
        CompressionObject::SetClassHierarchy(known);
        return known;
    }
    // Numbers are given out in order, so a new list takes the next one.
    const int32_t number = CompressionInteger::ReadInteger(ar);
    // Numbers are checked to arrive in sequence; a list out of order is rejected rather than
    // stored under a gap.
    if (number <= 0 || static_cast<size_t>(number) != tables.names.size() + 1)
        ar.ThrowArchiveException(CArchiveException::badIndex);
    int32_t count = 0;
    ar >> count;
    if (count <= 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    ar.EnsureBytesLeft(static_cast<uint64_t>(count)); // a name takes at least its length byte
    std::vector<std::string> names(static_cast<size_t>(count));
    for (std::string& name : names)
        ar >> name;
    const AbstractFactory* factory = nullptr;
    // The factory is that of the first name the run-time map knows, most-derived first, so an
    // unknown derived class is made as its nearest known base; the factory is null when no name is
    // known.
    for (auto name = names.begin(); factory == nullptr && name != names.end(); ++name)
        factory = RuntimeMap::FindFactory(*name);
    tables.factories.push_back(factory);
    tables.numbers.emplace(names.front(), static_cast<unsigned>(number));
    tables.names.push_back(std::move(names));
    CompressionObject::SetClassHierarchy(static_cast<unsigned>(number));
    return static_cast<unsigned>(number);
}

Base* ClassHierarchy::CreateMostKnownDerivedObject() const
{
    for (const std::string& name : m_names)
        if (Base* object = RuntimeMap::CreateObject(name))
            return object;
    return nullptr;
}

Base* ClassHierarchy::CreateMostKnownDerivedObject(unsigned number)
{
    // at throws std::out_of_range for a number outside the lists read; a null factory gives null.
    const AbstractFactory* factory = Tables().factories.at(number - 1);
    return factory != nullptr ? factory->CreateObject() : nullptr;
}

void ClassHierarchy::SetAsCurrentClass() const
{
    if (!m_names.empty())
        SetAsCurrentClass(m_names.front());
}

void ClassHierarchy::SetAsCurrentClass(const std::string& className)
{
    const HierarchyTables& tables = Tables();
    auto it = tables.numbers.find(className);
    // A name not yet written or read in this archive leaves the current hierarchy unchanged.
    if (it != tables.numbers.end())
        CompressionObject::SetClassHierarchy(it->second);
}

void ClassHierarchy::DeleteClassCompression()
{
    // Clears numbers, names and factories at once, so numbering starts again at 1.
    Tables() = HierarchyTables{};
}

} // namespace Orlun_MolecularDataModel
