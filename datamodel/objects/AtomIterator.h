#pragma once
// The bond-graph walk over atoms: from an atom over its neighbours.

#include "datamodel/objects/GraphIterator.h"

namespace Orlun_MolecularDataModel {

class Atom;

class AtomIterator : public GraphIterator {
public:
    AtomIterator(const Atom* start, GraphIterator::Traverse traverse, const SetCollection* stop, bool includeStop);
    AtomIterator(const SetCollection& set, GraphIterator::Traverse traverse, const Atom* start);
    AtomIterator(const AtomIterator& other) = default;
    ~AtomIterator() override;

    Iterator* Copy() const override;
};

} // namespace Orlun_MolecularDataModel
