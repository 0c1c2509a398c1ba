#pragma once
// Walks the subtree like a DescendentIterator but returns only the objects
// that have children (passing a condition, when one is given). It goes down
// only into objects with grandchildren, since no deeper object could qualify
// otherwise.

#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterChildren.h"

namespace Orlun_MolecularDataModel {

class ParentIterator : public DescendentIterator {
public:
    ParentIterator(const Object* start, bool includeRoot);
    // The objects that have a child passing childFilter.
    ParentIterator(const Object* start, const Filter& childFilter, bool includeRoot);
    // The same among the objects of classType.
    ParentIterator(const Object* start, unsigned int classType, const Filter& childFilter, bool includeRoot);
    // The same among the objects passing filter.
    ParentIterator(const Object* start, const Filter& filter, const Filter& childFilter, bool includeRoot);
    ParentIterator(const ParentIterator& other) = default;
    ParentIterator& operator=(const ParentIterator& other) = default;
    ~ParentIterator() override;

    Object* GetNext() override;
    Iterator* Copy() const override;

protected:
    bool Continue(const Object* object) const override;

private:
    FilterChildren m_children;
};

} // namespace Orlun_MolecularDataModel
