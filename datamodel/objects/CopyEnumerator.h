#pragma once
// Adds the objects it is fed to a target collection, each object once.

#include "datamodel/objects/Enumerator.h"

#include <unordered_set>

namespace Orlun_MolecularDataModel {

class BaseCollection;

class CopyEnumerator : public Enumerator {
public:
    CopyEnumerator(BaseCollection& target, const Filter* filter);
    CopyEnumerator(const CopyEnumerator& other) = default;
    ~CopyEnumerator() override;

    bool Enumerate(Object* object, int index) override;
    // Passes object to the target unless it is null or was passed on before.
    virtual void AddObject(Object* object);

    // The objects passed on to the target, whether or not it took them.
    int GetCount() const { return m_count; }

private:
    BaseCollection& m_target;
    // Lookups only; never iterated.
    std::unordered_set<const Object*> m_passed;
    int m_count = 0;
};

} // namespace Orlun_MolecularDataModel
