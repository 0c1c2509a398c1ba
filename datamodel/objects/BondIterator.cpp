/*
 * Specialises GraphIterator for bonds: each constructor passes the bonds kind on with its own
 * arguments, and Copy duplicates a walk through the defaulted copy constructor.
 */
#include "datamodel/objects/BondIterator.h"

#include "datamodel/molecule/Bond.h"

namespace Orlun_MolecularDataModel {

BondIterator::BondIterator(const Bond* start, GraphIterator::Traverse traverse, const SetCollection* stop,
                           bool includeStop)
    : GraphIterator(start, bonds, traverse, stop, includeStop)
{
}

BondIterator::BondIterator(const SetCollection& set, GraphIterator::Traverse traverse, const Bond* start)
    : GraphIterator(set, bonds, traverse, start)
{
}

BondIterator::~BondIterator() = default;

Iterator* BondIterator::Copy() const
{
    // A new heap object, which the caller must delete.
    return new BondIterator(*this);
}

} // namespace Orlun_MolecularDataModel
