/*
 * Registers a model class under its bare name. PlainClassFactory's constructor adds itself to
 * RuntimeMap under Class::className. IMPLEMENT_PLAIN_MODEL_CLASS defines the class's name, depth,
 * hierarchy, type test, class instance and shallow copy. Each query asks BaseClass first and then
 * adds this class. Each expansion creates one static factory and one class instance.
 */
#pragma once
// The class file frame for a class known by its plain name: "AtomFrame" as the
// class name, in the class-name table, as factory, run-time class record and
// hierarchy name, with no "XX" in front. Declared with DECLARE_MODEL_CLASS;
// defined with IMPLEMENT_PLAIN_MODEL_CLASS(Class, BaseClass) inside the namespace.

#include "datamodel/objects/ClassFrame.h"

namespace Orlun_MolecularDataModel {

// The macro makes one static instance per class, so the class is registered in RuntimeMap during
// static initialisation, before main runs.
template <typename Class>
class PlainClassFactory : public AbstractFactory {
public:
    PlainClassFactory() { RuntimeMap::AddRuntimeClass(Class::className, this); }
    // Default-constructs a Class on the heap and hands ownership to the caller through the Base
    // pointer.
    Base* CreateObject() const override { return new Class; }
};

} // namespace Orlun_MolecularDataModel

// Statics in one file are initialised in the order they are defined, so classInstance exists
// before ClassNameTable::AddClass takes its address and returns classType. Depth adds one to
// BaseClass's count. Hierarchy names go in base first, then this class. IsA walks up the chain
// until some level's classType matches.
#define IMPLEMENT_PLAIN_MODEL_CLASS(Class, BaseClass)                                          \
    const char Class::className[] = #Class;                                                    \
    void Class::GetDepth(int& depth) const                                                     \
    {                                                                                          \
        BaseClass::GetDepth(depth);                                                            \
        ++depth;                                                                               \
    }                                                                                          \
    void Class::BuildClassHierarchy(::Orlun_MolecularDataModel::ClassHierarchy& hierarchy) const \
    {                                                                                          \
        BaseClass::BuildClassHierarchy(hierarchy);                                             \
        hierarchy.AddClass(className);                                                         \
    }                                                                                          \
    void Class::SetCurrentClassHierarchy() const                                               \
    {                                                                                          \
        ::Orlun_MolecularDataModel::ClassHierarchy::SetAsCurrentClass(className);              \
    }                                                                                          \
    const char* Class::GetClassName() const { return className; }                              \
    unsigned Class::GetClassType() const { return classType; }                                 \
    bool Class::IsA(unsigned type) const { return type == classType || BaseClass::IsA(type); } \
    const ::Orlun_MolecularDataModel::Base* Class::GetClassInstance() const { return &classInstance; } \
    const Class Class::classInstance{};                                                        \
    const unsigned Class::classType =                                                          \
        ::Orlun_MolecularDataModel::ClassNameTable::AddClass(Class::className, &Class::classInstance); \
    static const ::Orlun_MolecularDataModel::PlainClassFactory<Class> Class##ClassFactory;     \
    PLATFORM_IMPLEMENT_RUNTIME_CLASS(Class, BaseClass, Class::className, ::Orlun_MolecularDataModel::modelClassSchema) \
    ::Orlun_MolecularDataModel::Base* Class::ShallowCopy() const { return new Class(*this); }
