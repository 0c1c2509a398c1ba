#pragma once
// The atoms and the bonds below an object, in depth-first tree order with the
// children in order, gathered in one walk. The walk keeps a stack of its own
// (trees read from files may be of any depth) and, unlike the tree iterators,
// does not check each node's identifier: the algorithms gather the objects
// before they change anything.

#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Bond;
class Object;

class AtomsAndBonds {
public:
    // Nothing for a null object.
    explicit AtomsAndBonds(const Object* object);

    std::vector<Atom*> atoms;
    std::vector<Bond*> bonds;
};

} // namespace Orlun_MolecularDataModel
