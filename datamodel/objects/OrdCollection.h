#pragma once
// An ordered list of model objects: items keep their insertion order, an object
// may appear several times and an entry may be null (after SetSize or SetAt past
// the end, or when filled from a validating set whose member has gone). A
// contiguous pointer array: indexed access is constant-time.
//
// Stored in the keyed form as the array "OrdCollection Array" of object
// references, one per item in index order.

#include "datamodel/objects/BaseCollection.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class SetCollection;

class OrdCollection : public BaseCollection {
    DECLARE_MODEL_CLASS(OrdCollection)

public:
    // size null entries; growBy is the class library's allocation step, which a
    // vector does not need.
    explicit OrdCollection(int size = 0, int growBy = -1);
    // Filled from a copy of iterator, in iteration order.
    explicit OrdCollection(const Iterator& iterator, int size = 0, int growBy = -1);
    // A value copy stands alone: the items, without the source's place in a tree.
    OrdCollection(const OrdCollection& other);
    explicit OrdCollection(const SetCollection& set);
    ~OrdCollection() override;

    OrdCollection& operator=(const OrdCollection& other);
    // The set's walk results at indices 0, 1, ...: a member of a validating set
    // that has gone leaves a null entry.
    OrdCollection& operator=(const SetCollection& set);

    // Object's form, then the count and each item as an object reference.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: an item under the copied root becomes its copy, at the
    // same index; any other entry, null included, is removed.
    void DeepenShallowCopy() override;

    bool Copy(BaseCollection& target) const override;
    void SetSize(int size, int growBy = -1) override;
    bool IsEmpty() const override;
    using BaseCollection::Add;
    // Appends; always true.
    bool Add(const Object* object) override;
    int GetSize() const override;
    int GetNumItems() const override;
    void RemoveAll() override;
    using BaseCollection::ApplyFilter;
    // Walks from the last index to the first; null entries stay.
    void ApplyFilter(const Filter& filter, FilterMode mode) override;
    // Every item in index order, null entries included.
    bool Enumerate(Enumerator& enumerator) const override;
    POSITION GetStartPosition() const override;
    Object* GetNext(POSITION& pos) const override;

    // The items for which the filter is true.
    virtual int GetNumItems(const Filter& filter) const;
    // The non-null items of that class type.
    virtual int GetNumItems(unsigned int type) const;
    // Null outside 0 .. size - 1.
    virtual Object* GetAt(int index) const;
    // Inserts at index (0 .. size), shifting the rest up; other indices are ignored.
    virtual void InsertAt(int index, Object* object);
    // Grows the array to index + 1 first when index is at or past the end;
    // negative indices are ignored.
    virtual void SetAt(int index, Object* object);
    // Removes the entries index .. index + count - 1 that exist.
    virtual void RemoveAt(int index, int count = 1);

    // Valid indices are 0 .. size - 1 (std::out_of_range otherwise).
    Object*& operator[](int index);
    Object* operator[](int index) const;

    using Object::FindCommonAncestor;
    // The common ancestor of all items, item 0 for one item; null when empty.
    Object* FindCommonAncestor() const;

protected:
    OrdCollection(const OrdCollection& other, ShallowCopyTag tag);

private:
    std::vector<Object*> m_items;
};

// Same size and the same object at every index.
bool operator==(const OrdCollection& a, const OrdCollection& b);
bool operator!=(const OrdCollection& a, const OrdCollection& b);

} // namespace Orlun_MolecularDataModel
