#pragma once
// Walks the members of a collection in the collection's own order, optionally
// restricted by a filter. Null entries are skipped.

#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/Iterator.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class CollectionIterator : public Iterator {
public:
    // A null collection yields nothing.
    explicit CollectionIterator(const BaseCollection* collection);
    CollectionIterator(const BaseCollection* collection, const Filter& filter);
    CollectionIterator(const CollectionIterator& other);
    CollectionIterator& operator=(const CollectionIterator& other);
    ~CollectionIterator() override;

    Object* GetNext() override;
    void Reset() override;
    Iterator* Copy() const override;
    // What the next GetNext will return, without moving.
    virtual Object* PeekNext() const;

private:
    // The next member from pos on that passes the filter; pos moves past it.
    Object* NextFrom(POSITION& pos) const;

    const BaseCollection* m_collection;
    std::unique_ptr<Filter> m_filter;
    POSITION m_position = nullptr;
};

} // namespace Orlun_MolecularDataModel
