#pragma once
// Lists the distinct class types of the objects it is fed, in order of first
// appearance.

#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/FilterType.h"

#include <unordered_map>

namespace Orlun_MolecularDataModel {

class ClassTypeEnumerator : public Enumerator {
public:
    // types is owned by the caller; without it the walk ends at Initialize.
    ClassTypeEnumerator(ClassTypeArray* types, const Filter* filter);
    ClassTypeEnumerator(const ClassTypeEnumerator& other) = default;
    ClassTypeEnumerator& operator=(const ClassTypeEnumerator& other) = default;
    ~ClassTypeEnumerator() override;

    // Empties the output and the types met.
    bool Initialize() override;
    bool Enumerate(Object* object, int index) override;
    void Finalize() override;
    // Appends type unless it is 0 (no class) or already listed.
    virtual void AddType(unsigned int type, Object* object);

private:
    ClassTypeArray* m_types;
    // Each type met -> the first object of it.
    std::unordered_map<unsigned int, Object*> m_map;
    int m_count = 0;
};

} // namespace Orlun_MolecularDataModel
