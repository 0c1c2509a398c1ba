/*
 * Shares one atom list and one bond list per reference among all conformations of that reference:
 * the first Add for a reference creates its info, and the Remove that drops its use count to the
 * last use deletes it. A children-changed event from the reference marks the lists dirty; the next
 * query's UpdateInfo walks the reference's subtree, rebuilds atoms, bonds and identifier maps
 * sorted for binary search, and remaps the points of each registered conformation. UpdateBondInfo
 * works out rotatable bonds lazily with a bridge search over the atom graph. A destroyed event
 * naming the reference or a listed atom or bond deletes every conformation of the reference.
 */
#include "datamodel/molecule/ConformationInfo.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Event.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

namespace {

// The conformations of each reference, in the order they registered. Keyed by
// identifiers: an address may be reused, an identifier never is.
class ConformationRegistry {
public:
    void Register(Object* reference, Conformation* conformation)
    {
        // Null arguments and a conformation that is already registered are ignored, so each
        // conformation appears once.
        if (reference == nullptr || conformation == nullptr || m_references.contains(conformation->GetOID()))
            return;
        m_references.emplace(conformation->GetOID(), reference->GetOID());
        m_conformations[reference->GetOID()].push_back(conformation);
    }

    void Unregister(const Conformation* conformation)
    {
        auto it = m_references.find(conformation->GetOID());
        if (it == m_references.end())
            return;
        // The reference's list is dropped as soon as it is empty, so a listed reference always has
        // a conformation.
        auto set = m_conformations.find(it->second);
        if (set != m_conformations.end()) {
            std::erase(set->second, conformation);
            if (set->second.empty())
                m_conformations.erase(set);
        }
        m_references.erase(it);
    }

    // A copy: deleting one of them unregisters it.
    std::vector<Conformation*> GetConformations(uint32_t reference) const
    {
        auto it = m_conformations.find(reference);
        return it != m_conformations.end() ? it->second : std::vector<Conformation*>();
    }

    void RemoveReference(uint32_t reference)
    {
        // Only the entries are removed; the conformations themselves are not touched.
        auto it = m_conformations.find(reference);
        if (it == m_conformations.end())
            return;
        for (const Conformation* conformation : it->second)
            m_references.erase(conformation->GetOID());
        m_conformations.erase(it);
    }

private:
    std::unordered_map<uint32_t, uint32_t> m_references; // conformation -> reference
    std::unordered_map<uint32_t, std::vector<Conformation*>> m_conformations;
};

ConformationRegistry& Registry()
{
    // A function-local static, built on first use.
    static ConformationRegistry registry;
    return registry;
}

// One info per reference (by the reference's identifier): m_table.
std::unordered_map<uint32_t, ConformationInfo*>& Table()
{
    static std::unordered_map<uint32_t, ConformationInfo*> table;
    return table;
}

void* RegistrationData(uint32_t oid)
{
    // The info's identifier travels as the event's data; EventUpdate converts it back and looks
    // the info up by identifier.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(oid));
}

} // namespace

ConformationInfo::ConformationInfo(Object* reference) : m_reference(reference), m_referenceOID(reference->GetOID())
{
    // Each new info is entered under its reference's identifier so that later Adds find it.
    Table().emplace(m_referenceOID, this);
    TreeNode* node = reference;
    node->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &EventUpdate, true, RegistrationData(GetOID()));
    node->RegisterEvent(TreeNode::classType, TreeNode::eventChildrenChanged, &EventUpdate, true,
                        RegistrationData(GetOID()));
}

ConformationInfo::~ConformationInfo()
{
    // The reference may be in its destructor: it is reached as a tree node only.
    if (Base::GetObject(m_referenceOID) == m_reference) {
        TreeNode* node = m_reference;
        node->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &EventUpdate, true,
                              RegistrationData(GetOID()));
        node->UnregisterEvent(TreeNode::classType, TreeNode::eventChildrenChanged, &EventUpdate, true,
                              RegistrationData(GetOID()));
    }
    auto it = Table().find(m_referenceOID);
    // The entry is erased only while it still names this info.
    if (it != Table().end() && it->second == this)
        Table().erase(it);
}

ConformationInfo* ConformationInfo::Add(Object* reference, Conformation* conformation)
{
    if (reference == nullptr)
        return nullptr;
    // Registration comes first; a null reference returns null and registers nothing.
    Registry().Register(reference, conformation);
    auto it = Table().find(reference->GetOID());
    ConformationInfo* info = it != Table().end() ? it->second : new ConformationInfo(reference);
    // Each Add counts one use, which a Remove gives back.
    ++info->m_useCount;
    return info;
}

void ConformationInfo::Remove(Object* reference, Conformation* conformation)
{
    // The conformation is unregistered even when no reference is given.
    Registry().Unregister(conformation);
    if (reference == nullptr)
        return;
    auto it = Table().find(reference->GetOID());
    if (it == Table().end())
        return;
    ConformationInfo* info = it->second;
    if (info->m_useCount <= 1)
        delete info;
    else
        --info->m_useCount;
}

// ---- Lists

int ConformationInfo::GetNumAtoms()
{
    // Every query brings the lists up to date first, so indices always refer to the current list.
    UpdateInfo();
    return static_cast<int>(m_atoms.size());
}

Atom* ConformationInfo::GetAtom(int index)
{
    UpdateInfo();
    return index >= 0 && index < static_cast<int>(m_atoms.size()) ? m_atoms[static_cast<size_t>(index)] : nullptr;
}

int ConformationInfo::GetIndex(const Atom* atom)
{
    UpdateInfo();
    return atom != nullptr ? Find(m_atomIndex, atom->GetOID()) : -1;
}

int ConformationInfo::GetNumBonds()
{
    UpdateInfo();
    return static_cast<int>(m_bonds.size());
}

Bond* ConformationInfo::GetBond(int index)
{
    UpdateInfo();
    return index >= 0 && index < static_cast<int>(m_bonds.size()) ? m_bonds[static_cast<size_t>(index)] : nullptr;
}

int ConformationInfo::GetIndex(const Bond* bond)
{
    UpdateInfo();
    return bond != nullptr ? Find(m_bondIndex, bond->GetOID()) : -1;
}

ConformationInfo::IndexMap ConformationInfo::MakeIndexMap(const std::vector<uint32_t>& oids)
{
    IndexMap map(oids.size());
    for (size_t i = 0; i < oids.size(); ++i)
        map[i] = {oids[i], static_cast<int32_t>(i)};
    // Sorted by identifier for Find: identifiers 40, 12, 33 give (12, 1), (33, 2), (40, 0), and
    // Find(map, 33) returns 2.
    std::sort(map.begin(), map.end(), [](const IndexEntry& a, const IndexEntry& b) { return a.oid < b.oid; });
    return map;
}

int ConformationInfo::Find(const IndexMap& map, uint32_t oid)
{
    auto it = std::lower_bound(map.begin(), map.end(), oid,
                               [](const IndexEntry& entry, uint32_t key) { return entry.oid < key; });
    // -1 when the identifier is not in the map.
    return it != map.end() && it->oid == oid ? it->index : -1;
}

void ConformationInfo::UpdateInfo()
{
    // Nothing is rebuilt until an event or a load marks the list dirty.
    if (!m_atomsDirty)
        return;
    std::vector<Atom*> atoms;
    std::vector<Bond*> bonds;
    std::vector<uint32_t> atomOIDs;
    std::vector<uint32_t> bondOIDs;
    DescendentIterator walk(m_reference, false);
    while (Object* object = walk.GetNext()) {
        if (object->IsA(Atom::classType)) {
            atoms.push_back(static_cast<Atom*>(object));
            atomOIDs.push_back(object->GetOID());
        } else if (object->IsA(Bond::classType)) {
            bonds.push_back(static_cast<Bond*>(object));
            bondOIDs.push_back(object->GetOID());
        }
    }
    IndexMap previous = MakeIndexMap(atomOIDs);
    // The swap puts the new map in place and leaves the old one in previous for remapping.
    previous.swap(m_atomIndex);
    bool changed = atoms.size() != m_atoms.size();
    for (size_t j = 0; j < atoms.size() && !changed; ++j)
        changed = Find(previous, atomOIDs[j]) != static_cast<int>(j);
    m_atoms.swap(atoms);
    m_bonds.swap(bonds);
    m_bondIndex = MakeIndexMap(bondOIDs);
    m_atomsDirty = false;
    // The bond data is recomputed on its next use rather than here.
    m_bondsDirty = true;

    // Each conformation's points are remapped once: by tree position after a read, by the copies'
    // identifiers after a copy, by position on the first build, and otherwise by the old map when
    // order or count changed.
    for (Conformation* conformation : Registry().GetConformations(m_referenceOID)) {
        if (conformation->m_pointsInTreeOrder) {
            RemapPoints(*conformation, nullptr);
        } else if (!conformation->m_pendingAtoms.empty()) {
            const IndexMap pending = MakeIndexMap(conformation->m_pendingAtoms);
            RemapPoints(*conformation, &pending);
        } else if (!m_built) {
            RemapPoints(*conformation, nullptr);
        } else if (changed || conformation->m_points.size() != m_atoms.size()) {
            RemapPoints(*conformation, &previous);
        }
        // The hints are used up so that later updates map by the old list.
        conformation->m_pointsInTreeOrder = false;
        conformation->m_pendingAtoms.clear();
    }
    m_built = true;
}

void ConformationInfo::RemapPoints(Conformation& conformation, const IndexMap* from) const
{
    const Point3d::Array& points = conformation.m_points;
    // An atom without a point takes its current position: old list A, B, C and new list A, X, C
    // give A's point, X's position, C's point.
    Point3d::Array mapped(m_atoms.size());
    for (size_t j = 0; j < m_atoms.size(); ++j) {
        const int i = from != nullptr ? Find(*from, m_atoms[j]->GetOID()) : static_cast<int>(j);
        mapped[j] = i >= 0 && static_cast<size_t>(i) < points.size() ? points[static_cast<size_t>(i)]
                                                                     : m_atoms[j]->GetXYZ();
    }
    conformation.m_points.swap(mapped);
}

// ---- Rotatable bonds

template <typename Act>
void ConformationInfo::ForEachNeighbour(int atom, Act act) const
{
    const Atom* center = m_atoms[static_cast<size_t>(atom)];
    for (int i = 0; i < center->GetNumBonds(); ++i)
        act(Find(m_atomIndex, center->GetAttached(i)->GetOID()), center->GetBond(i));
}

void ConformationInfo::UpdateBondInfo()
{
    // UpdateInfo comes first because a rebuilt atom list also marks the bonds dirty.
    UpdateInfo();
    if (!m_bondsDirty)
        return;
    const int count = static_cast<int>(m_atoms.size());
    // The bond graph of the listed atoms, each atom's neighbours in bond order.
    struct Edge {
        int32_t atom;
        const Bond* bond;
    };
    // The neighbours of atom a are edges firstEdge[a] up to firstEdge[a + 1]; atom 0 bonded to 1
    // and 2, and atom 1 to 0, give 0, 2, 3.
    std::vector<int32_t> firstEdge(static_cast<size_t>(count) + 1, 0);
    std::vector<Edge> edges;
    for (int a = 0; a < count; ++a) {
        ForEachNeighbour(a, [&](int other, const Bond* bond) {
            // Unlisted neighbours and bonds of an atom to itself are left out of the graph.
            if (other >= 0 && other != a)
                edges.push_back({other, bond});
        });
        firstEdge[static_cast<size_t>(a) + 1] = static_cast<int32_t>(edges.size());
    }

    // One depth-first pass (with a stack of its own) numbers the atoms in
    // discovery order; the lowest number an atom's subtree reaches over a
    // non-tree bond tells whether the tree bond above it is a bridge, and the
    // subtree's size is the size of the bond's far side.
    std::vector<int32_t> discovered(static_cast<size_t>(count), -1);
    std::vector<int32_t> low(static_cast<size_t>(count), 0);
    std::vector<int32_t> subtree(static_cast<size_t>(count), 0);
    std::vector<int32_t> parent(static_cast<size_t>(count), -1);
    std::vector<const Bond*> treeBond(static_cast<size_t>(count), nullptr);
    std::vector<int32_t> component(static_cast<size_t>(count), 0);
    std::vector<int32_t> order;
    order.reserve(static_cast<size_t>(count));
    struct Place {
        int32_t atom;
        int32_t next; // next edge to follow
    };
    std::vector<Place> stack;
    for (int root = 0; root < count; ++root) {
        if (discovered[static_cast<size_t>(root)] >= 0)
            continue;
        const size_t firstOfComponent = order.size();
        auto discover = [&](int32_t atom) {
            // Discovery numbers run across all components, so a bond never compares numbers from
            // two different walks.
            discovered[static_cast<size_t>(atom)] = low[static_cast<size_t>(atom)] = static_cast<int32_t>(order.size());
            subtree[static_cast<size_t>(atom)] = 1;
            order.push_back(atom);
            stack.push_back({atom, firstEdge[static_cast<size_t>(atom)]});
        };
        discover(root);
        while (!stack.empty()) {
            // The top is fetched again on every pass because discover pushes onto the stack, which
            // may reallocate it.
            Place& top = stack.back();
            const auto v = static_cast<size_t>(top.atom);
            if (top.next < firstEdge[v + 1]) {
                const Edge& edge = edges[static_cast<size_t>(top.next++)];
                const auto w = static_cast<size_t>(edge.atom);
                // Only the very bond the walk came down is skipped: a second bond to the parent
                // counts as a non-tree bond and marks a ring.
                if (edge.bond == treeBond[v])
                    continue;
                if (discovered[w] < 0) {
                    parent[w] = static_cast<int32_t>(v);
                    treeBond[w] = edge.bond;
                    discover(edge.atom);
                } else {
                    low[v] = std::min(low[v], discovered[w]);
                }
                continue;
            }
            stack.pop_back();
            // A finished atom hands its lowest reach and its subtree size up to its parent.
            if (parent[v] >= 0) {
                const auto p = static_cast<size_t>(parent[v]);
                low[p] = std::min(low[p], low[v]);
                subtree[p] += subtree[v];
            }
        }
        // Every atom of the finished walk records its component's size, from which the far side of
        // each bond is derived.
        const auto size = static_cast<int32_t>(order.size() - firstOfComponent);
        for (size_t i = firstOfComponent; i < order.size(); ++i)
            component[static_cast<size_t>(order[i])] = size;
    }

    // Every bond starts as not rotatable; only bridges with more than one atom on each side are
    // marked.
    m_movingSides.assign(m_bonds.size(), noSide);
    for (size_t k = 0; k < m_bonds.size(); ++k) {
        const Bond* bond = m_bonds[k];
        // Bonds lacking an atom, or joining unlisted atoms or one atom to itself, stay not
        // rotatable.
        if (bond->GetAtom1() == nullptr || bond->GetAtom2() == nullptr)
            continue;
        const int a1 = Find(m_atomIndex, bond->GetAtom1()->GetOID());
        const int a2 = Find(m_atomIndex, bond->GetAtom2()->GetOID());
        if (a1 < 0 || a2 < 0 || a1 == a2)
            continue;
        // The atom below the bond in the walk's tree; none for a ring bond
        // that the walk did not take.
        int below = -1;
        if (treeBond[static_cast<size_t>(a2)] == bond && parent[static_cast<size_t>(a2)] == a1)
            below = a2;
        else if (treeBond[static_cast<size_t>(a1)] == bond && parent[static_cast<size_t>(a1)] == a2)
            below = a1;
        if (below < 0)
            continue;
        const auto b = static_cast<size_t>(below);
        // The bond lies in a ring when the lower subtree reaches its parent or above by another
        // bond.
        if (low[b] <= discovered[static_cast<size_t>(parent[b])])
            continue; // in a ring
        const int32_t belowSide = subtree[b];
        const int32_t aboveSide = component[b] - belowSide;
        const int32_t side1 = below == a1 ? belowSide : aboveSide;
        const int32_t side2 = below == a2 ? belowSide : aboveSide;
        if (side1 > 1 && side2 > 1)
            m_movingSides[k] = side2 < side1 ? secondAtomSide : firstAtomSide;
    }
    m_bondsDirty = false;
}

bool ConformationInfo::IsBondRotatable(int bond)
{
    // The bond data is brought up to date before the index is checked.
    UpdateBondInfo();
    return bond >= 0 && bond < static_cast<int>(m_movingSides.size()) &&
           m_movingSides[static_cast<size_t>(bond)] != noSide;
}

std::vector<int32_t> ConformationInfo::GetSmallestPath(int bond)
{
    std::vector<int32_t> path;
    if (!IsBondRotatable(bond))
        return path;
    const Bond* turned = m_bonds[static_cast<size_t>(bond)];
    const bool second = m_movingSides[static_cast<size_t>(bond)] == secondAtomSide;
    const int start = Find(m_atomIndex, (second ? turned->GetAtom2() : turned->GetAtom1())->GetOID());
    // The walk starts at the moving end and never enters the fixed end; as the bond is a bridge,
    // it collects exactly the moving side, its start first.
    const int stop = Find(m_atomIndex, (second ? turned->GetAtom1() : turned->GetAtom2())->GetOID());
    std::vector<bool> visited(m_atoms.size(), false);
    std::vector<int32_t> pending{start};
    while (!pending.empty()) {
        const int32_t atom = pending.back();
        pending.pop_back();
        if (atom == stop || visited[static_cast<size_t>(atom)])
            continue;
        visited[static_cast<size_t>(atom)] = true;
        path.push_back(atom);
        ForEachNeighbour(atom, [&](int other, const Bond*) {
            if (other >= 0 && !visited[static_cast<size_t>(other)])
                pending.push_back(other);
        });
    }
    return path;
}

// ---- Events

void ConformationInfo::EventUpdate(Event& event)
{
    // The data is the identifier of the info that registered: a registration
    // that outlived its info finds nothing.
    const auto oid = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(event.GetData()));
    Base* found = Base::GetObject(oid);
    if (found == nullptr)
        return;
    auto* info = static_cast<ConformationInfo*>(found);
    if (event.GetEventType() == TreeNode::eventChildrenChanged) {
        // Both lists are only marked dirty here; the rebuild waits for the next query.
        info->m_atomsDirty = true;
        info->m_bondsDirty = true;
        return;
    }
    // The node being destroyed is compared by identifier only: its own
    // destructors have run.
    const uint32_t node = event.GetTreeNodeOID();
    // The destroyed node's identifier is looked up in the old maps; any listed atom or bond, or
    // the reference itself, ends every conformation.
    if (node == info->m_referenceOID || Find(info->m_atomIndex, node) >= 0 || Find(info->m_bondIndex, node) >= 0)
        info->DeleteConformations();
}

void ConformationInfo::DeleteConformations()
{
    // This info is deleted with the last conformation.
    const uint32_t reference = m_referenceOID;
    // Identifiers are gathered first because each deletion unregisters a conformation and the last
    // one deletes this info.
    std::vector<uint32_t> oids;
    for (const Conformation* conformation : Registry().GetConformations(reference))
        oids.push_back(conformation->GetOID());
    for (uint32_t oid : oids)
        delete Base::GetObject(oid);
    // Only the local copy of the reference identifier is used here, since this info may already be
    // gone.
    Registry().RemoveReference(reference);
}

} // namespace Orlun_MolecularDataModel
