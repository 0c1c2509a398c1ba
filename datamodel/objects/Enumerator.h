#pragma once
// A visitor fed objects one by one by whoever walks them (iterators,
// collections, reference arrays). It decides per object whether to act and
// whether the walk goes on. An optional filter, kept as an own copy, restricts
// the objects it acts on.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class Object;

class Enumerator {
public:
    virtual ~Enumerator();

    // Before the first object; false ends the walk at once.
    virtual bool Initialize();
    // Returns whether the walk goes on. index counts the objects fed so far.
    virtual bool Enumerate(Object* object, int index) = 0;
    // After the last object.
    virtual void Finalize();
    // Non-null and passing the filter, when there is one.
    virtual bool IsValidObject(Object* object) const;

protected:
    // No filter when filter is null.
    explicit Enumerator(const Filter* filter);
    Enumerator(const Enumerator& other);
    Enumerator& operator=(const Enumerator& other);

private:
    std::unique_ptr<Filter> m_filter;
};

} // namespace Orlun_MolecularDataModel
