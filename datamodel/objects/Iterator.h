#pragma once
// The walking interface shared by the tree, collection and bond-graph walks: a
// sequence of objects ended by null, that can start again and be copied where
// it stands. Iterators never own the objects they return.

namespace Orlun_MolecularDataModel {

class Enumerator;
class Object;

class Iterator {
public:
    virtual ~Iterator();

    // The next object, or null at the end.
    virtual Object* GetNext() = 0;
    virtual void Reset() = 0;
    // A new heap copy that continues from the same place; the caller deletes it.
    virtual Iterator* Copy() const = 0;

    // Feeds the enumerator the remaining objects with a running index until it
    // answers false; returns its last answer, false when there was no object or
    // its Initialize failed.
    bool Enumerate(Enumerator& enumerator);

protected:
    Iterator() = default;
    Iterator(const Iterator&) = default;
    Iterator& operator=(const Iterator&) = default;
};

} // namespace Orlun_MolecularDataModel
