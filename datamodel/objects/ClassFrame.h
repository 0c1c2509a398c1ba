#pragma once
// The class file frame: one line in the class body and one in its source file
// register a model class at load and give it its identity operations.
//
//     class TreeNode : public Base {
//         DECLARE_MODEL_CLASS(TreeNode)   // leaves the access at public
//     public: ...
//     };
//
//     // TreeNode.cpp, inside the namespace:
//     IMPLEMENT_MODEL_CLASS(TreeNode, Base)
//
// The pair gives the class, in this order at load:
// - TreeNode::classInstance, the prototype (it takes an identifier like any object);
// - TreeNode::className, "XXTreeNode", and TreeNode::classType, the class type
//   that the class-name table hands out for it;
// - a factory in the run-time map under "TreeNode";
// - the run-time class record "XXTreeNode", schema 0x80000008, for the legacy form;
// and the overrides GetDepth, BuildClassHierarchy, SetCurrentClassHierarchy,
// GetClassInstance, GetClassName, GetClassType, IsA and ShallowCopy
// (new TreeNode(*this)). The class needs a public default constructor and a copy
// constructor.
//
// A class whose ShallowCopy must do more uses IMPLEMENT_MODEL_CLASS_OWN_COPY and
// defines ShallowCopy itself. An abstract class uses DECLARE_ABSTRACT_MODEL_CLASS
// and IMPLEMENT_ABSTRACT_MODEL_CLASS: a class type and a run-time class record, but
// no prototype, no factory and no ShallowCopy of its own.
//
// Class types follow the order of registration: never store one, and never read
// classType in a static initialiser of another source file (it is set when the
// class's own file initialises).

#include "datamodel/objects/AbstractFactory.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/ClassNameTable.h"
#include "datamodel/objects/RuntimeMap.h"
#include "platform/CObject.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

// The schema of every model class's run-time class record: versionable, schema 8.
constexpr uint32_t modelClassSchema = 0x80000008u;

// The factory that the frame registers for a class.
template <typename Class>
class ClassFactory : public AbstractFactory {
public:
    ClassFactory() { RuntimeMap::AddRuntimeClass(Class::className + 2, this); }
    Base* CreateObject() const override { return new Class; }
};

} // namespace Orlun_MolecularDataModel

#define DECLARE_MODEL_CLASS_IDENTITY(Class)                                                    \
public:                                                                                        \
    static const char className[];                                                             \
    static const unsigned classType;                                                           \
    PLATFORM_DECLARE_RUNTIME_CLASS(Class)                                                      \
    void GetDepth(int& depth) const override;                                                  \
    void BuildClassHierarchy(::Orlun_MolecularDataModel::ClassHierarchy& hierarchy) const override; \
    void SetCurrentClassHierarchy() const override;                                            \
    const char* GetClassName() const override;                                                 \
    unsigned GetClassType() const override;                                                    \
    bool IsA(unsigned type) const override;

#define DECLARE_MODEL_CLASS(Class)                                                             \
    DECLARE_MODEL_CLASS_IDENTITY(Class)                                                        \
    static const Class classInstance;                                                          \
    const ::Orlun_MolecularDataModel::Base* GetClassInstance() const override;                 \
    ::Orlun_MolecularDataModel::Base* ShallowCopy() const override;

#define DECLARE_ABSTRACT_MODEL_CLASS(Class) DECLARE_MODEL_CLASS_IDENTITY(Class)

#define IMPLEMENT_MODEL_CLASS_IDENTITY(Class, BaseClass)                                       \
    const char Class::className[] = "XX" #Class;                                               \
    void Class::GetDepth(int& depth) const                                                     \
    {                                                                                          \
        BaseClass::GetDepth(depth);                                                            \
        ++depth;                                                                               \
    }                                                                                          \
    void Class::BuildClassHierarchy(::Orlun_MolecularDataModel::ClassHierarchy& hierarchy) const \
    {                                                                                          \
        BaseClass::BuildClassHierarchy(hierarchy);                                             \
        hierarchy.AddClass(className + 2);                                                     \
    }                                                                                          \
    void Class::SetCurrentClassHierarchy() const                                               \
    {                                                                                          \
        ::Orlun_MolecularDataModel::ClassHierarchy::SetAsCurrentClass(className + 2);          \
    }                                                                                          \
    const char* Class::GetClassName() const { return className; }                              \
    unsigned Class::GetClassType() const { return classType; }                                 \
    bool Class::IsA(unsigned type) const { return type == classType || BaseClass::IsA(type); }

#define IMPLEMENT_MODEL_CLASS_OWN_COPY(Class, BaseClass)                                       \
    IMPLEMENT_MODEL_CLASS_IDENTITY(Class, BaseClass)                                           \
    const ::Orlun_MolecularDataModel::Base* Class::GetClassInstance() const { return &classInstance; } \
    const Class Class::classInstance{};                                                        \
    const unsigned Class::classType =                                                          \
        ::Orlun_MolecularDataModel::ClassNameTable::AddClass(Class::className, &Class::classInstance); \
    static const ::Orlun_MolecularDataModel::ClassFactory<Class> Class##ClassFactory;          \
    PLATFORM_IMPLEMENT_RUNTIME_CLASS(Class, BaseClass, Class::className, ::Orlun_MolecularDataModel::modelClassSchema)

#define IMPLEMENT_MODEL_CLASS(Class, BaseClass)                                                \
    IMPLEMENT_MODEL_CLASS_OWN_COPY(Class, BaseClass)                                           \
    ::Orlun_MolecularDataModel::Base* Class::ShallowCopy() const { return new Class(*this); }

#define IMPLEMENT_ABSTRACT_MODEL_CLASS(Class, BaseClass)                                       \
    IMPLEMENT_MODEL_CLASS_IDENTITY(Class, BaseClass)                                           \
    const unsigned Class::classType =                                                          \
        ::Orlun_MolecularDataModel::ClassNameTable::AddClass(Class::className, nullptr);       \
    PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(Class, BaseClass, Class::className, ::Orlun_MolecularDataModel::modelClassSchema)
