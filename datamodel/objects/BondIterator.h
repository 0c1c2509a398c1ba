#pragma once
// The bond-graph walk over bonds: from a bond over the bonds of its atoms.

#include "datamodel/objects/GraphIterator.h"

namespace Orlun_MolecularDataModel {

class Bond;

class BondIterator : public GraphIterator {
public:
    BondIterator(const Bond* start, GraphIterator::Traverse traverse, const SetCollection* stop, bool includeStop);
    BondIterator(const SetCollection& set, GraphIterator::Traverse traverse, const Bond* start);
    BondIterator(const BondIterator& other) = default;
    ~BondIterator() override;

    Iterator* Copy() const override;
};

} // namespace Orlun_MolecularDataModel
