#pragma once
// The serialisable object base and its run-time class records. A record with a
// creation function is entered in a process-wide table by name when it is built
// (that is, when its library loads) and leaves it when destroyed, so that the
// archive can create stored objects by class name.

#include <cstdint>
#include <string>

class CArchive;
class CObject;

struct CRuntimeClass {
    using CreateFunction = CObject* (*)();

    CRuntimeClass(const char* name, int objectSize, uint32_t schema, CreateFunction create,
                  const CRuntimeClass* base);
    ~CRuntimeClass();
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    // A new object of the class, or null for a class without creation function.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The registered class of that exact name, or null.
    static const CRuntimeClass* FromName(const std::string& name);

    const char* m_className;
    int m_objectSize;
    uint32_t m_schema;
    CreateFunction m_createObject;
    const CRuntimeClass* m_baseClass;
};

class CObject {
public:
    virtual ~CObject() = default;

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // The binary member layout; the base writes and reads nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass runtimeClass;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Declares the run-time class record of a class (inside the class body).
#define PLATFORM_DECLARE_RUNTIME_CLASS(Class)              \
public:                                                    \
    static const CRuntimeClass runtimeClass;               \
    const CRuntimeClass* GetRuntimeClass() const override;

// Defines the record of a class that the archive can create by name.
#define PLATFORM_IMPLEMENT_RUNTIME_CLASS(Class, BaseClass, name, schema)                       \
    const CRuntimeClass Class::runtimeClass(name, static_cast<int>(sizeof(Class)), schema,     \
                                            []() -> CObject* { return new Class; },           \
                                            &BaseClass::runtimeClass);                         \
    const CRuntimeClass* Class::GetRuntimeClass() const { return &runtimeClass; }

// Defines the record of a class that is never created by name (abstract classes).
#define PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(Class, BaseClass, name, schema)              \
    const CRuntimeClass Class::runtimeClass(name, static_cast<int>(sizeof(Class)), schema,     \
                                            nullptr, &BaseClass::runtimeClass);                \
    const CRuntimeClass* Class::GetRuntimeClass() const { return &runtimeClass; }
