#pragma once
// The abstract collection of model objects. A collection only refers to its
// members: clearing or destroying it leaves the objects alone. Collections are
// Objects themselves, so they can live in the tree (named groups), be copied
// with it and be stored in the keyed form.
//
// Any collection is walked with positions:
//     for (POSITION pos = c.GetStartPosition(); pos != nullptr;)
//         Object* object = c.GetNext(pos);
// A set allows removing the member just returned during such a walk.

#include "datamodel/objects/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Enumerator;
class Filter;
class Iterator;

// A place in the walk of a collection; null is the end. Only the collection
// that handed it out can read it.
struct CollectionPosition;
using POSITION = CollectionPosition*;

class BaseCollection : public Object {
    DECLARE_ABSTRACT_MODEL_CLASS(BaseCollection)

public:
    // How ApplyFilter uses its filter (note: the opposite sense of Filter::FilterMode).
    enum FilterMode : int {
        keepPassing = 0, // keep the members that pass the filter
        keepFailing = 1, // remove the members that pass the filter
    };

    BaseCollection(const BaseCollection&) = delete;
    BaseCollection& operator=(const BaseCollection&) = delete;
    ~BaseCollection() override;

    using Base::Copy;
    // Empties target, then adds this collection's objects to it in walk order.
    virtual bool Copy(BaseCollection& target) const = 0;
    virtual void SetSize(int size, int growBy) = 0;
    virtual bool IsEmpty() const = 0;
    // False when the collection refuses the object.
    virtual bool Add(const Object* object) = 0;
    // Adds every object of a copy of iterator; true.
    virtual bool Add(const Iterator& iterator);
    // Adds the objects of other (each once); true when at least one was passed on.
    virtual bool Add(const BaseCollection& other);
    virtual int GetSize() const = 0;
    virtual int GetNumItems() const = 0;
    virtual void RemoveAll() = 0;
    // Keeps (or removes) the objects of those class types.
    virtual void ApplyFilter(const unsigned int* types, int count, FilterMode mode);
    virtual void ApplyFilter(unsigned int type, FilterMode mode);
    virtual void ApplyFilter(const Filter& filter, FilterMode mode) = 0;
    // Adds the objects that pass filter to target (not emptied first); returns
    // the target's size afterwards.
    virtual int GetFilteredObjects(BaseCollection& target, const Filter& filter) const;
    // Feeds the objects to the enumerator with a running index: Initialize (false
    // ends at once), Enumerate while it answers true, Finalize. Returns the last
    // answer (the Initialize result when there was no object). False here.
    virtual bool Enumerate(Enumerator& enumerator) const;
    virtual POSITION GetStartPosition() const = 0;
    // The object at pos; pos moves on, to null after the last one.
    virtual Object* GetNext(POSITION& pos) const = 0;

protected:
    BaseCollection();
    explicit BaseCollection(TreeNode* parent);
    // Selects the constructors that make the shallow copy of a tree copy: they
    // keep the tree links for DeepenShallowCopy. A collection's plain copy
    // constructor makes a value copy that stands alone.
    struct ShallowCopyTag {};
    BaseCollection(const BaseCollection& other, ShallowCopyTag);

    // Writes the objects as the array property key of the keyed form. A
    // collection that lives in a tree stores only the objects of that tree (as a
    // tree copy keeps only those), since nothing would own the others once read.
    void WriteReferences(CArchive& ar, int& index, const char* key, const std::vector<Object*>& objects) const;

    // Positions are indices + 1, so that null ends the walk.
    static POSITION ToPosition(size_t index) { return reinterpret_cast<POSITION>(index + 1); }
    static size_t ToIndex(POSITION pos) { return reinterpret_cast<uintptr_t>(pos) - 1; }
};

} // namespace Orlun_MolecularDataModel
