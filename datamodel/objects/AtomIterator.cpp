/*
 * Specialises GraphIterator for atoms: each constructor passes the atoms kind on with its own
 * arguments, and Copy duplicates a walk through the defaulted copy constructor.
 */
#include "datamodel/objects/AtomIterator.h"

#include "datamodel/molecule/Atom.h"

namespace Orlun_MolecularDataModel {

AtomIterator::AtomIterator(const Atom* start, GraphIterator::Traverse traverse, const SetCollection* stop,
                           bool includeStop)
    : GraphIterator(start, atoms, traverse, stop, includeStop)
{
}

AtomIterator::AtomIterator(const SetCollection& set, GraphIterator::Traverse traverse, const Atom* start)
    : GraphIterator(set, atoms, traverse, start)
{
}

AtomIterator::~AtomIterator() = default;

Iterator* AtomIterator::Copy() const
{
    // A new heap object; BaseCollection::Add holds such a copy in a unique_ptr while it walks it.
    return new AtomIterator(*this);
}

} // namespace Orlun_MolecularDataModel
