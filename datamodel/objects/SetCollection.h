#pragma once
// A hashed set of model objects with set algebra. Each member is kept with its
// object identifier:
// - an address can be reused by a new object once a member has been deleted,
//   so a member counts only while its identifier still names it: the new object
//   is never taken for the dead member (and can be added in its place);
// - a validating set re-resolves its members through their identifiers when
//   walked, so a deleted member yields null instead of a dangling pointer.
// Members are walked in insertion order, never in an order that follows
// addresses. The bucket count is set when the table is made (FindBestHashSize);
// sets filled wholesale (copies, set algebra results, loading) are sized for
// what they receive, and a set that outgrows its table gets a bigger one.
//
// Stored in the keyed form as the array "SetCollection Map" of object references.

#include "datamodel/objects/BaseCollection.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class OrdCollection;

class SetCollection : public BaseCollection {
    DECLARE_MODEL_CLASS(SetCollection)

public:
    // hashSize goes through FindBestHashSize; blockSize is the class library's
    // allocation step, which the member array does not need.
    explicit SetCollection(int hashSize = 47, int blockSize = 50);
    // Filled from a copy of iterator.
    explicit SetCollection(const Iterator& iterator, int hashSize = 47, int blockSize = 50);
    explicit SetCollection(const OrdCollection& items);
    // A value copy stands alone (no place in a tree, no validation) and takes
    // every non-null walk result of other: a validating source gives only its
    // live members.
    SetCollection(const SetCollection& other);
    ~SetCollection() override;

    // RemoveAll, then |= (nothing for self-assignment).
    SetCollection& operator=(const SetCollection& other);
    // RemoveAll, then Add of every item.
    SetCollection& operator=(const OrdCollection& items);

    // The first of 17, 47, 107, 227, 337, 479, 757, 1049, 2011, 3001, 4649, 7507,
    // 10007, 25111 not below size; a larger size unchanged.
    static int FindBestHashSize(int size);

    // Object's form, then the count and each member (object reference, then its
    // identifier). Members that have gone are dropped before storing.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: the live members under the copied root become their
    // copies, in the same order; the others are dropped.
    void DeepenShallowCopy() override;

    bool Copy(BaseCollection& target) const override;
    // Only while the set is empty: a new table of FindBestHashSize(size) buckets.
    void SetSize(int size, int growBy = 50) override;
    // Also the member array's room beyond the members.
    void FreeExtra() override;
    bool IsEmpty() const override;
    using BaseCollection::Add;
    // False for null and for a member; a dead member at the same address is
    // replaced.
    bool Add(const Object* object) override;
    // Members, live or not.
    int GetSize() const override;
    int GetNumItems() const override;
    void RemoveAll() override;
    using BaseCollection::ApplyFilter;
    void ApplyFilter(const Filter& filter, FilterMode mode) override;
    // The non-null walk results.
    bool Enumerate(Enumerator& enumerator) const override;
    POSITION GetStartPosition() const override;
    // When validating, null for a member that has gone.
    Object* GetNext(POSITION& pos) const override;

    // Every non-null member of other is a member here (true for an empty other).
    virtual bool IsSubset(const SetCollection& other) const;
    // A live member: never a new object at a dead member's address.
    virtual bool IsMember(const Object* object) const;
    // False when object was no member.
    virtual bool Remove(const Object* object);
    // The first non-null walk result, null when there is none.
    virtual Object* GetFirstItem() const;

    void SetValidate(bool validate) { m_validate = validate; }

    // In place; each walks the non-null members of other.
    SetCollection& operator|=(const SetCollection& other);
    SetCollection& operator-=(const SetCollection& other);
    SetCollection& operator&=(const SetCollection& other);
    SetCollection& operator^=(const SetCollection& other);

    friend SetCollection operator&(const SetCollection& a, const SetCollection& b);
    friend SetCollection operator|(const SetCollection& a, const SetCollection& b);
    friend SetCollection operator^(const SetCollection& a, const SetCollection& b);
    friend SetCollection operator-(const SetCollection& a, const SetCollection& b);

protected:
    // A set under parent (a named group in the tree).
    SetCollection(Object* parent, int hashSize, int blockSize);
    SetCollection(const SetCollection& other, ShallowCopyTag tag);

    // The identifiers of the live members in walk order: a snapshot to act on
    // when acting may change the set or delete objects.
    std::vector<uint32_t> GetLiveMemberOIDs() const;

private:
    static constexpr int32_t none = -1;

    // One slot of the member array: a member in the insertion-order list and in
    // its bucket's chain, or a free slot (object null) in the free list.
    struct Slot {
        Object* object;
        uint32_t oid;
        int32_t chain;    // next slot of the bucket
        int32_t previous; // insertion order
        int32_t next;     // insertion order; the free list
    };

    size_t Bucket(const Object* object) const;
    // The slot holding object's address, live or not; none when there is none.
    int32_t Find(const Object* object) const;
    // The member's identifier still names it.
    bool IsLive(int32_t slot) const;
    // object with identifier oid is a member (live or not).
    bool HasEntry(const Object* object, uint32_t oid) const;
    // What a walk yields for the slot: when validating, null for a dead member.
    Object* WalkResult(int32_t slot) const;
    // Adds the member as it stands in another set: nothing when already here; a
    // live member replaces a dead one at the same address.
    void AddEntry(Object* object, uint32_t oid);
    // Appends a member that is not in the table.
    void Insert(Object* object, uint32_t oid);
    void Erase(int32_t slot);
    // A new table of hashSize buckets for the members. A set that outgrows its
    // table gets a bigger one (maxLoad members per bucket at most), so that
    // sets filled member by member (the fragment of a large structure) stay
    // linear; the walk order is the insertion order either way.
    void Rehash(int hashSize);
    static constexpr int maxLoad = 2;
    // While empty: a table big enough for count members.
    void SizeTable(int count);
    // While empty: the table and the room for count members.
    void Reserve(int count);
    void DropDeadMembers();

    std::vector<Slot> m_slots;
    std::vector<int32_t> m_buckets; // made at the first insertion
    int m_hashSize;
    int32_t m_first = none;
    int32_t m_last = none;
    int32_t m_free = none;
    int m_count = 0;
    bool m_validate = false;
};

// Equal sizes, and a is a superset of b.
bool operator==(const SetCollection& a, const SetCollection& b);
bool operator!=(const SetCollection& a, const SetCollection& b);

} // namespace Orlun_MolecularDataModel
