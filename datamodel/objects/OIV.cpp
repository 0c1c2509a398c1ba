/*
 * Builds, stores, compares and resolves references that name an object by its invariant path
 * rather than by pointer. A single OIV holds a shared Data record that copies increment and
 * Release decrements, deleting the record at zero. OIV::Array builds many references at once:
 * identifiers are turned into paths through their parent's path, and object lists go through
 * PathMaker, which works out each parent's path only once. Resolving always goes through
 * TreeRoot::FindInvariant, so an array of references can be fed back to enumerators and
 * collections after the tree has been rebuilt.
 */
#include "datamodel/objects/OIV.h"

#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/CopyEnumerator.h"
#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/Iterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// Gathers the objects it is fed; a null object ends the walk.
class ObjectCollector : public Enumerator {
public:
    explicit ObjectCollector(std::vector<const Object*>& objects) : Enumerator(nullptr), m_objects(objects) {}

    // Returning false on a null object ends the walk, so only the objects before the first null
    // are gathered.
    bool Enumerate(Object* object, int) override
    {
        if (object == nullptr)
            return false;
        m_objects.push_back(object);
        return true;
    }

private:
    std::vector<const Object*>& m_objects;
};

// The invariant paths of many objects. Each parent's path is made once, and
// its children are found by scanning on from the last one found: objects
// come in tree order, so a parent's children cost one pass, not one scan each.
class PathMaker {
public:
    std::string PathOf(const TreeNode& node)
    {
        // A node with no parent is the root, and its path is "/".
        const TreeNode* parent = node.GetParent();
        if (parent == nullptr)
            return "/";
        // The same parent as last time reuses the cached entry, and its scan carries on from the
        // child after the last one found.
        if (parent != m_last.node) {
            // The nearest ancestor already known, the ones below it made
            // downwards: no recursion, trees may be of any depth.
            std::vector<const TreeNode*> unknown;
            for (const TreeNode* above = parent; above != nullptr && m_parents.count(above) == 0;
                 above = above->GetParent())
                unknown.push_back(above);
            for (auto it = unknown.rbegin(); it != unknown.rend(); ++it) {
                const TreeNode* above = (*it)->GetParent();
                // The topmost unknown ancestor hangs either under the root (parent null, path "/")
                // or under a known parent. Each later ancestor in the list hangs under the one
                // just added, so m_parents[above] always finds a filled entry.
                std::string path = above != nullptr ? ChildPath(m_parents[above], *above, **it) : "/";
                m_parents[*it].path = std::move(path);
            }
            // The pointer into the map stays valid as entries are added, because unordered_map
            // never moves its elements.
            m_last = {parent, &m_parents[parent]};
        }
        return ChildPath(*m_last.parent, *parent, node);
    }

private:
    struct Parent {
        std::string path;
        int next = 0; // where the scan for the next child starts
    };

    static std::string ChildPath(Parent& known, const TreeNode& parent, const TreeNode& child)
    {
        // The scan wraps around from known.next. With 5 children and next 3, it tries 3, 4, 0, 1,
        // 2, so children that come in order are each found on the first try.
        const int count = parent.GetNumChildren();
        int index = -1;
        for (int scanned = 0; scanned < count; ++scanned) {
            const int i = (known.next + scanned) % count;
            if (parent.GetChild(i) == &child) {
                index = i;
                break;
            }
        }
        // The next scan starts just after the child found, which is where the following sibling
        // sits when objects come in tree order.
        known.next = index + 1;
        std::string path = known.path;
        TreeNode::AppendInvariantStep(path, index);
        return path;
    }

    // Map entries stay where they are: the last parent's is kept at hand,
    // as objects mostly come a parent's children at a time.
    std::unordered_map<const TreeNode*, Parent> m_parents;
    struct {
        const TreeNode* node = nullptr;
        Parent* parent = nullptr;
    } m_last;
};

} // namespace

OIV::OIV(const Object* object)
{
    // The path is taken once, now, so this reference keeps naming the same place even if the
    // object's identifier changes later.
    if (object != nullptr)
        m_data = new Data{object->GetInvariant(), 1, object->GetOID()};
}

OIV::OIV(const TreeRoot& root, uint32_t oid)
{
    if (oid == 0)
        return;
    const Object* object = Object::GetObject(oid);
    // An identifier that exists but lies outside root gives an empty reference, exactly like an
    // unknown one.
    if (object != nullptr && (object == &root || object->HasAncestor(&root)))
        m_data = new Data{object->GetInvariant(), 1, oid};
}

OIV::OIV(const OIV& other) : m_data(other.m_data)
{
    if (m_data != nullptr)
        ++m_data->useCount;
}

OIV& OIV::operator=(const OIV& other)
{
    // Shared records, including two empty references, are left alone. Otherwise, on
    // self-assignment, Release could delete the record before it was counted again.
    if (m_data == other.m_data)
        return *this;
    Release();
    m_data = other.m_data;
    if (m_data != nullptr)
        ++m_data->useCount;
    return *this;
}

OIV::OIV(OIV&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}

OIV& OIV::operator=(OIV&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
}

OIV::~OIV()
{
    Release();
}

void OIV::Release()
{
    // Only the last holder deletes the record; every caller ends up empty.
    if (m_data != nullptr && --m_data->useCount == 0)
        delete m_data;
    m_data = nullptr;
}

void OIV::Load(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    std::string path;
    int32_t stored = 0;
    ar >> path >> stored;
    if (path.empty())
        return;
    // The stored count belongs to the writer's references: this one is alone,
    // and has no identifier of this run.
    Release();
    // The oid is 0, so operator== compares this reference by path.
    m_data = new Data{std::move(path), 1, 0};
}

void OIV::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        Load(ar);
    else
        Store(ar);
}

void OIV::Store(CArchive& ar)
{
    if (!ar.IsStoring())
        return;
    if (m_data == nullptr) {
        ar << std::string() << int32_t(0);
        return;
    }
    // The use count written here is only read back and dropped by Load.
    ar << m_data->path << static_cast<int32_t>(m_data->useCount);
}

Object* OIV::GetObject(const TreeRoot& root) const
{
    if (m_data == nullptr || m_data->path.empty())
        return nullptr;
    // FindInvariant is not const, hence the cast. Only a node that is an Object is returned.
    TreeNode* node = const_cast<TreeRoot&>(root).FindInvariant(m_data->path.c_str());
    return node != nullptr && node->IsA(Object::classType) ? static_cast<Object*>(node) : nullptr;
}

Object* OIV::GetObject(const TreeRoot& root, unsigned int classType) const
{
    Object* object = GetObject(root);
    return object != nullptr && object->IsA(classType) ? object : nullptr;
}

uint32_t OIV::GetOID(const TreeRoot& root) const
{
    const Object* object = GetObject(root);
    return object != nullptr ? object->GetOID() : 0;
}

uint32_t OIV::GetOID(const TreeRoot& root, unsigned int classType) const
{
    const Object* object = GetObject(root, classType);
    return object != nullptr ? object->GetOID() : 0;
}

bool OIV::IsA(const TreeRoot& root, unsigned int classType) const
{
    const Object* object = GetObject(root);
    return object != nullptr && object->IsA(classType);
}

bool OIV::IsValid(const TreeRoot& root) const
{
    return GetObject(root) != nullptr;
}

bool OIV::IsValid(const TreeRoot& root, unsigned int classType) const
{
    return GetObject(root, classType) != nullptr;
}

bool OIV::operator==(const OIV& other) const
{
    if (m_data == other.m_data)
        return true;
    if (m_data == nullptr || other.m_data == nullptr)
        return false;
    // Two live identifiers decide equality on their own, even when the paths differ. The path
    // comparison applies only when one side was loaded.
    if (m_data->oid != 0 && other.m_data->oid != 0)
        return m_data->oid == other.m_data->oid;
    return m_data->path == other.m_data->path;
}

void OIV::GetOIVArray(const BaseCollection& collection, Array& references)
{
    references.AddObjects(collection);
}

// ---- OIV::Array

OIV::Array::Array(const BaseCollection& collection)
{
    AddObjects(collection);
}

OIV::Array::Array(const Iterator& iterator)
{
    AddObjects(iterator);
}

OIV::Array& OIV::Array::operator=(const BaseCollection& collection)
{
    clear();
    AddObjects(collection);
    return *this;
}

int OIV::Array::AddObjects(const TreeRoot& root, const OIDArray& oids)
{
    // Reserves space for every identifier up front; each identifier appends exactly one entry,
    // empty or not.
    reserve(size() + oids.size());
    // Objects picked together share their parents and come mostly in their
    // order: each parent's path is made once, the next sibling tried first.
    const TreeNode* parent = nullptr;
    std::string parentPath;
    int index = -1;
    for (uint32_t oid : oids) {
        const Object* object = oid != 0 ? Object::GetObject(oid) : nullptr;
        const TreeNode* up = object != nullptr ? object->TreeNode::GetParent() : nullptr;
        // Without a parent (an unknown oid, the root, or a parentless object), the (root, oid)
        // constructor decides, which gives the root itself a reference.
        if (up == nullptr) {
            emplace_back(root, oid);
            continue;
        }
        if (up != parent) {
            parent = up;
            // Empty for a parent outside root: no reference.
            parentPath = up == &root || up->HasAncestor(&root) ? up->GetInvariant() : std::string();
            // A new parent restarts the sibling guess at child 0.
            index = -1;
        }
        OIV& reference = emplace_back();
        // The parent lies outside root: the entry stays an empty reference.
        if (parentPath.empty())
            continue;
        // The guess is the child after the last one found. For picks at indices 4 then 5,
        // GetChild(5) matches and no search is needed; otherwise FindChildIndex searches.
        index = up->GetChild(index + 1) == object ? index + 1 : up->FindChildIndex(object);
        std::string path = parentPath;
        TreeNode::AppendInvariantStep(path, index);
        reference.m_data = new Data{std::move(path), 1, oid};
    }
    return static_cast<int>(size());
}

int OIV::Array::AddObjects(const BaseCollection& collection)
{
    std::vector<const Object*> objects;
    ObjectCollector collector(objects);
    const bool result = collection.Enumerate(collector);
    AddObjects(objects);
    // The walk's own answer is passed on as 1 or 0, whatever number of references was added.
    return result ? 1 : 0;
}

int OIV::Array::AddObjects(const Iterator& iterator)
{
    // The walk runs on a copy, so the caller's iterator keeps its position.
    std::unique_ptr<Iterator> walk(iterator.Copy());
    if (walk == nullptr)
        return 0;
    std::vector<const Object*> objects;
    ObjectCollector collector(objects);
    const bool result = walk->Enumerate(collector);
    AddObjects(objects);
    return result ? 1 : 0;
}

void OIV::Array::AddObject(const Object& object, std::string invariant)
{
    emplace_back().m_data = new Data{std::move(invariant), 1, object.GetOID()};
}

void OIV::Array::AddObjects(const std::vector<const Object*>& objects)
{
    PathMaker paths;
    // A single PathMaker serves the whole list, so parents shared across the list cost one path
    // each.
    reserve(size() + objects.size());
    for (const Object* object : objects) {
        OIV& reference = emplace_back();
        reference.m_data = new Data{paths.PathOf(*object), 1, object->GetOID()};
    }
}

int OIV::Array::Enumerate(const TreeRoot& root, Enumerator& enumerator) const
{
    // If Initialize fails, Finalize is not called and nothing is fed.
    if (!enumerator.Initialize())
        return 0;
    bool result = false;
    for (size_t i = 0; i < size(); ++i) {
        Object* object = (*this)[i].GetObject(root);
        if (object == nullptr)
            continue;
        // The array index is passed, not a count of resolved objects, so with references 0 and 2
        // resolving the enumerator sees 0 and 2.
        result = enumerator.Enumerate(object, static_cast<int>(i));
        if (!result)
            break;
    }
    // Runs after a stop as well as after a full walk.
    enumerator.Finalize();
    return result ? 1 : 0;
}

int OIV::Array::GetObjects(const TreeRoot& root, BaseCollection& target) const
{
    CopyEnumerator copier(target, nullptr);
    Enumerate(root, copier);
    // The count comes from the copier, so references that do not resolve (or that the filter
    // rejects) are not counted.
    return copier.GetCount();
}

int OIV::Array::GetObjects(const TreeRoot& root, const Filter& filter, BaseCollection& target) const
{
    CopyEnumerator copier(target, &filter);
    Enumerate(root, copier);
    return copier.GetCount();
}

int OIV::Array::GetObjects(const TreeRoot& root, OIDArray& oids) const
{
    int appended = 0;
    for (const OIV& reference : *this)
        if (const uint32_t oid = reference.GetOID(root)) {
            oids.push_back(oid);
            ++appended;
        }
    return appended;
}

} // namespace Orlun_MolecularDataModel
