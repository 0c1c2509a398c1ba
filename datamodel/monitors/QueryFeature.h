#pragma once
// The mark of a pharmacophore element: features, query atoms, bonds and points
// and vector monitors carry it as their second base, so that the class-type
// machinery (filters, iterators, HasDescendent) finds them all by one type.
// It holds nothing; a class that carries it answers the class questions through
// it with its own name and type.

#include "datamodel/objects/ClassFrame.h"

#include <string>

namespace Orlun_MolecularDataModel {

class OrdCollection;

class QueryFeature {
public:
    static const char className[];
    // Entered in the class-name table without a prototype: never made alone.
    static const unsigned classType;

    QueryFeature() = default;
    QueryFeature(const QueryFeature&) = default;
    QueryFeature& operator=(const QueryFeature&) = default;
    virtual ~QueryFeature() = default;

    virtual const char* GetClassName() const;
    virtual unsigned GetClassType() const;
    virtual bool IsA(unsigned type) const;

    // For features that take a value without proposing one: true, text unchanged.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);
};

} // namespace Orlun_MolecularDataModel

// The class frame (as IMPLEMENT_MODEL_CLASS_OWN_COPY, ClassFrame.h) of a class
// whose second base is QueryFeature: its IsA also answers true for
// QueryFeature's type, before asking the first base.
#define IMPLEMENT_FEATURE_CLASS_OWN_COPY(Class, BaseClass)                                     \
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
    bool Class::IsA(unsigned type) const                                                       \
    {                                                                                          \
        return type == classType || QueryFeature::IsA(type) || BaseClass::IsA(type);           \
    }                                                                                          \
    const ::Orlun_MolecularDataModel::Base* Class::GetClassInstance() const { return &classInstance; } \
    const Class Class::classInstance{};                                                        \
    const unsigned Class::classType =                                                          \
        ::Orlun_MolecularDataModel::ClassNameTable::AddClass(Class::className, &Class::classInstance); \
    static const ::Orlun_MolecularDataModel::ClassFactory<Class> Class##ClassFactory;          \
    PLATFORM_IMPLEMENT_RUNTIME_CLASS(Class, BaseClass, Class::className, ::Orlun_MolecularDataModel::modelClassSchema)

#define IMPLEMENT_FEATURE_CLASS(Class, BaseClass)                                              \
    IMPLEMENT_FEATURE_CLASS_OWN_COPY(Class, BaseClass)                                         \
    ::Orlun_MolecularDataModel::Base* Class::ShallowCopy() const { return new Class(*this); }
