/*
 * Keeps a process-wide name-to-record table. Run-time class records join it when built, if they
 * have a creation function, and leave it when destroyed. FromName looks a name up there, and
 * IsDerivedFrom walks the chain of base records. CObject's own record has no creation function, so
 * it is never in the table.
 */
#include "platform/CObject.h"

#include <unordered_map>

namespace {

std::unordered_map<std::string, const CRuntimeClass*>& ClassTable()
{
    // A function-local static exists before the first record that needs it, whatever order the
    // static records are built in.
    static std::unordered_map<std::string, const CRuntimeClass*> table;
    return table;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* name, int objectSize, uint32_t schema, CreateFunction create,
                             const CRuntimeClass* base)
    : m_className(name), m_objectSize(objectSize), m_schema(schema), m_createObject(create), m_baseClass(base)
{
    if (m_createObject != nullptr)
        ClassTable()[m_className] = this;
}

CRuntimeClass::~CRuntimeClass()
{
    // Only records with a creation function were entered, after the table existed.
    if (m_createObject == nullptr)
        return;
    auto& table = ClassTable();
    auto it = table.find(m_className);
    // The entry is erased only while it still points to this record, so a record that was replaced
    // does not remove its successor.
    if (it != table.end() && it->second == this)
        table.erase(it);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_createObject != nullptr ? m_createObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself; a null base
    // gives false.
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_baseClass)
        if (cls == base)
            return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const std::string& name)
{
    const auto& table = ClassTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// Without a creation function, CObject is not entered in the table and cannot be created by name.
const CRuntimeClass CObject::runtimeClass("CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr, nullptr);

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &runtimeClass;
}

void CObject::Serialize(CArchive&)
{
}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}
