/*
 * Walks a collection by POSITION. Reset fetches the start, and GetNext advances through NextFrom,
 * which skips null members and those the filter rejects. PeekNext runs NextFrom on a copy of the
 * position. Copies clone the filter and keep the position, so they resume where the original
 * stands.
 */
#include "datamodel/objects/CollectionIterator.h"

namespace Orlun_MolecularDataModel {

CollectionIterator::CollectionIterator(const BaseCollection* collection) : m_collection(collection)
{
    Reset();
}

CollectionIterator::CollectionIterator(const BaseCollection* collection, const Filter& filter)
    : m_collection(collection), m_filter(collection != nullptr ? filter.Copy() : nullptr)
{
    Reset();
}

CollectionIterator::CollectionIterator(const CollectionIterator& other)
    : Iterator(other), m_collection(other.m_collection), m_filter(Filter::CopyOf(other.m_filter.get())),
      m_position(other.m_position)
{
}

CollectionIterator& CollectionIterator::operator=(const CollectionIterator& other)
{
    if (this != &other) {
        m_collection = other.m_collection;
        m_filter = Filter::CopyOf(other.m_filter.get());
        m_position = other.m_position;
    }
    return *this;
}

CollectionIterator::~CollectionIterator() = default;

Object* CollectionIterator::NextFrom(POSITION& pos) const
{
    while (pos != nullptr) {
        // Rejected members still move pos, so the loop ends only at a match or when the collection
        // hands back a null position.
        Object* object = m_collection->GetNext(pos);
        if (object != nullptr && (!m_filter || (*m_filter)(object)))
            return object;
    }
    return nullptr;
}

Object* CollectionIterator::GetNext()
{
    return NextFrom(m_position);
}

Object* CollectionIterator::PeekNext() const
{
    POSITION pos = m_position;
    return NextFrom(pos);
}

void CollectionIterator::Reset()
{
    m_position = m_collection != nullptr ? m_collection->GetStartPosition() : nullptr;
}

Iterator* CollectionIterator::Copy() const
{
    return new CollectionIterator(*this);
}

} // namespace Orlun_MolecularDataModel
