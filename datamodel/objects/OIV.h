#pragma once
// A lasting reference to a model object: the object's invariant tree path
// (TreeNode::GetInvariant), resolved against a tree root whenever the object is
// needed, so that it survives what a pointer or an identifier does not: a tree
// rebuilt from an undo checkpoint or reloaded. Commands keep the objects they
// act on this way.
//
// The object identifier kept with the reference serves only its equality:
// references made from one object are equal. A loaded reference has no
// identifier of this run; it equals the references with its path.
//
// Copies share one use-counted record.

#include "core/OIDArray.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Enumerator;
class Filter;
class Iterator;
class Object;
class TreeRoot;

class OIV {
public:
    // The shared record.
    struct Data {
        std::string path;
        int useCount;
        uint32_t oid; // 0 for a loaded reference
    };
    class Array;

    // Empty.
    OIV() = default;
    // Empty for null.
    explicit OIV(const Object* object);
    // The object with that identifier when it is root or below it; empty otherwise.
    OIV(const TreeRoot& root, uint32_t oid);
    OIV(const OIV& other);
    OIV& operator=(const OIV& other);
    // Moves leave other empty; arrays grow without touching every record.
    OIV(OIV&& other) noexcept;
    OIV& operator=(OIV&& other) noexcept;
    virtual ~OIV();

    // Reads a path and an int32; a non-empty path replaces the reference by a
    // new one of its own, an empty one leaves it as it was.
    virtual void Load(CArchive& ar);
    // Store or Load as the archive goes.
    virtual void Serialize(CArchive& ar);
    // Writes the path ("" when empty) and the use count as int32.
    virtual void Store(CArchive& ar);

    // The object at the path below root; null when empty or the path leads nowhere.
    Object* GetObject(const TreeRoot& root) const;
    // The same, null unless the object IsA classType.
    Object* GetObject(const TreeRoot& root, unsigned int classType) const;
    // The resolved object's current identifier, 0 when it does not resolve.
    uint32_t GetOID(const TreeRoot& root) const;
    uint32_t GetOID(const TreeRoot& root, unsigned int classType) const;
    bool IsA(const TreeRoot& root, unsigned int classType) const;
    bool IsValid(const TreeRoot& root) const;
    bool IsValid(const TreeRoot& root, unsigned int classType) const;

    // Shared records (two empty references included), or equal identifiers;
    // where one side was loaded and so has none, equal paths.
    bool operator==(const OIV& other) const;
    bool operator!=(const OIV& other) const { return !(*this == other); }

    // Appends a reference to every object of the collection, in its walk order.
    static void GetOIVArray(const BaseCollection& collection, Array& references);

private:
    void Release();

    Data* m_data = nullptr;
};

class OIV::Array : public std::vector<OIV> {
public:
    Array() = default;
    explicit Array(const BaseCollection& collection);
    explicit Array(const Iterator& iterator);
    Array(const Array& other) = default;
    Array(Array&& other) noexcept = default;
    Array& operator=(const Array& other) = default;
    Array& operator=(Array&& other) noexcept = default;
    // Emptied, then filled from the collection.
    Array& operator=(const BaseCollection& collection);

    // OIV(root, oid) for every identifier (an empty reference where one does not
    // validate); returns the new size.
    int AddObjects(const TreeRoot& root, const OIDArray& oids);
    // A reference to every object up to the first null; returns the walk's result.
    int AddObjects(const BaseCollection& collection);
    // The same over a copy of the iterator; 0 when it cannot be copied.
    int AddObjects(const Iterator& iterator);
    // A reference to each object, paths made in one pass per parent: fastest
    // with the objects in tree order.
    void AddObjects(const std::vector<const Object*>& objects);
    // A reference to an object whose path a walk down from the root has
    // made (TreeNode::AppendInvariantStep), so that no climb makes it again.
    void AddObject(const Object& object, std::string invariant);

    // Feeds the enumerator every reference that resolves, with its index in the
    // array (so indices of references that do not resolve are skipped). Returns
    // the last answer, 0 when nothing resolved or Initialize failed.
    int Enumerate(const TreeRoot& root, Enumerator& enumerator) const;
    // The resolved objects into target; returns how many were passed on.
    int GetObjects(const TreeRoot& root, BaseCollection& target) const;
    int GetObjects(const TreeRoot& root, const Filter& filter, BaseCollection& target) const;
    // Appends the current identifier of every reference that resolves; returns
    // how many were appended.
    int GetObjects(const TreeRoot& root, OIDArray& oids) const;
};

} // namespace Orlun_MolecularDataModel
