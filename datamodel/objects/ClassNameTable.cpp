/*
 * Maps class names to class data through two lazily built hash maps. One goes from the lower-cased
 * registered name to its type, prototype and spelling, the other from a lower-cased common name or
 * alias to the registered key. Each lookup lower-cases the name, swaps it through the alias map,
 * then searches the first map. Types come from a counter starting at 1, so 0 means not found.
 */
#include "datamodel/objects/ClassNameTable.h"

namespace Orlun_MolecularDataModel {

// Plain pointers, zero before any initialiser runs: classes of any source file
// may register before this file's static objects are built.
ClassNameTable::NameTable* ClassNameTable::m_pClassNameIdTable = nullptr;
ClassNameTable::CommonNameTable* ClassNameTable::m_pCommonClassNameTable = nullptr;
unsigned ClassNameTable::m_uniqueClassType = 0;

namespace {

constexpr size_t hashSize = 4649;

ClassNameTable tableOwner;

// Only ASCII A to Z are folded, so lookups ignore case without depending on a locale.
std::string LowerCase(const char* text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

// Runs for tableOwner at unload; the pointers are reset so a later FindClassData sees no table and
// returns null.
ClassNameTable::~ClassNameTable()
{
    delete m_pClassNameIdTable;
    delete m_pCommonClassNameTable;
    m_pClassNameIdTable = nullptr;
    m_pCommonClassNameTable = nullptr;
}

void ClassNameTable::InitializeClassNameTable()
{
    // Classes may register before this file's statics exist, so whichever call comes first builds
    // the maps; later calls keep them and the counter.
    if (m_pClassNameIdTable != nullptr)
        return;
    m_pClassNameIdTable = new NameTable(hashSize);
    m_pCommonClassNameTable = new CommonNameTable(hashSize);
    m_uniqueClassType = 0;
}

std::string ClassNameTable::FindClassName(const char* name)
{
    // A name with no alias entry is looked up as itself: "Atom" becomes "xxatom" once XXAtom has
    // registered, while "XXAtom" is already "xxatom".
    std::string key = LowerCase(name);
    auto it = m_pCommonClassNameTable->find(key);
    return it != m_pCommonClassNameTable->end() ? it->second : key;
}

const ClassNameTable::ClassData* ClassNameTable::FindClassData(const char* name)
{
    if (name == nullptr || *name == '\0' || m_pClassNameIdTable == nullptr)
        return nullptr;
    auto it = m_pClassNameIdTable->find(FindClassName(name));
    return it != m_pClassNameIdTable->end() ? &it->second : nullptr;
}

unsigned ClassNameTable::FindType(const char* name)
{
    const ClassData* data = FindClassData(name);
    return data != nullptr ? data->classType : 0;
}

const Base* ClassNameTable::FindInstance(const char* name)
{
    const ClassData* data = FindClassData(name);
    return data != nullptr ? data->instance : nullptr;
}

unsigned ClassNameTable::AddClass(const char* name, const Base* instance)
{
    if (name == nullptr || *name == '\0')
        return 0;
    // FindType goes through aliases, so a name already registered or aliased returns that class's
    // type and uses no new number.
    if (const unsigned existing = FindType(name))
        return existing;
    InitializeClassNameTable();
    std::string key = LowerCase(name);
    // Example: "XXAtom" gives key "xxatom" and common name "atom". The common entry is assigned
    // with operator[], so a later class with the same common name takes it over.
    std::string common = key.compare(0, 2, "xx") == 0 ? key.substr(2) : key;
    const unsigned type = ++m_uniqueClassType;
    m_pClassNameIdTable->emplace(key, ClassData{type, instance, name});
    (*m_pCommonClassNameTable)[common] = key;
    return type;
}

void ClassNameTable::AddCommonClassName(const char* className, const char* commonName)
{
    if (className == nullptr || *className == '\0' || commonName == nullptr || *commonName == '\0')
        return;
    InitializeClassNameTable();
    // A concrete class's own name outranks another class's common name of the
    // same spelling: "Annotation" is a class and a text string's common name.
    // An abstract class's name may stand for a concrete one ("Atom").
    const std::string alias = LowerCase(commonName);
    auto own = m_pClassNameIdTable->find("xx" + alias);
    if (own != m_pClassNameIdTable->end() && own->second.instance != nullptr && own->first != LowerCase(className))
        return;
    (*m_pCommonClassNameTable)[alias] = LowerCase(className);
}

} // namespace Orlun_MolecularDataModel
