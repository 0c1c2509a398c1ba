#include "datamodel/molecule/Bondable.h"

#include "core/ExitFunction.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/SetCollection.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(Bondable, Geometric)

namespace {

constexpr int fragmentHashSize = 47;
constexpr int fragmentBlockSize = 50;

// The bond arrays come from pools of blocks of fixed sizes: an array is an
// exact-size block without the per-block overhead of the general allocator,
// which would add half again to the one to four entries that most atoms have.
// An array grows one bond at a time, a new block each time, so a block of up
// to smallArray entries comes off a free list of its size (refilled from
// large chunks) and goes back onto it when freed; larger ones, rare, come
// from the general allocator. Created with the first array, freed when the
// library unloads. A pool would hide a block used after it is freed from the
// address sanitizer, so builds that run it take every block from the general
// allocator.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool pooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool pooled = false;
#else
constexpr bool pooled = true;
#endif
#else
constexpr bool pooled = true;
#endif

class BondArrayPool {
public:
    static constexpr int smallArray = 8;

    Bond** Allocate(int count)
    {
        if (count > smallArray)
            return new Bond*[static_cast<size_t>(count)];
        FreeBlock*& head = m_free[static_cast<size_t>(count)];
        if (head == nullptr)
            Refill(count);
        FreeBlock* block = head;
        head = block->next;
        return reinterpret_cast<Bond**>(block);
    }

    void Free(Bond** block, int count)
    {
        if (count > smallArray) {
            delete[] block;
            return;
        }
        FreeBlock*& head = m_free[static_cast<size_t>(count)];
        head = new (block) FreeBlock{head};
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t chunkBytes = 16384;

    void Refill(int count)
    {
        const size_t blockBytes = static_cast<size_t>(count) * sizeof(Bond*);
        m_chunks.push_back(std::make_unique<Bond*[]>(chunkBytes / sizeof(Bond*)));
        auto* chunk = reinterpret_cast<std::byte*>(m_chunks.back().get());
        FreeBlock*& head = m_free[static_cast<size_t>(count)];
        for (size_t offset = chunkBytes / blockBytes * blockBytes; offset >= blockBytes; offset -= blockBytes)
            head = new (chunk + offset - blockBytes) FreeBlock{head};
    }

    std::array<FreeBlock*, smallArray + 1> m_free{};
    std::vector<std::unique_ptr<Bond*[]>> m_chunks;
};

BondArrayPool* bondArrays = nullptr;

void FreeBondArrays()
{
    delete bondArrays;
    bondArrays = nullptr;
}

const ExitFunction bondArraysExit(&FreeBondArrays);

Bond** AllocateBonds(int count)
{
    if (count == 0)
        return nullptr;
    if (!pooled)
        return new Bond*[static_cast<size_t>(count)];
    if (bondArrays == nullptr)
        bondArrays = new BondArrayPool;
    return bondArrays->Allocate(count);
}

void FreeBonds(Bond** block, int count)
{
    if (block == nullptr)
        return;
    if (!pooled)
        delete[] block;
    else
        bondArrays->Free(block, count);
}

// True when bonds lists a bond twice.
bool HasDuplicates(std::vector<Bond*> bonds)
{
    // Sorted by address only to find equal entries: nothing depends on the order.
    std::sort(bonds.begin(), bonds.end());
    return std::adjacent_find(bonds.begin(), bonds.end()) != bonds.end();
}

} // namespace

Bondable::Bondable() = default;

Bondable::Bondable(Object* parent) : Geometric(parent) {}

Bondable::Bondable(const Bondable& other) : Geometric(other), m_atomEventMask(other.m_atomEventMask) {}

Bondable::~Bondable()
{
    if (IsLoading()) {
        ReplaceBonds(nullptr, 0);
        return;
    }
    // Each entry leaves the array before its bond is deleted, so that the array
    // shrinks whatever the bond does on its way out.
    while (m_numBonds > 0) {
        Bond* bond = m_bonds[m_numBonds - 1];
        RemoveBond(m_numBonds - 1);
        delete bond;
    }
}

void Bondable::ResizeBonds(int count)
{
    Bond** block = AllocateBonds(count);
    const int kept = std::min<int>(count, m_numBonds);
    std::copy_n(m_bonds, kept, block);
    std::fill(block + kept, block + count, nullptr);
    ReplaceBonds(block, count);
}

void Bondable::ReplaceBonds(Bond** block, int count)
{
    FreeBonds(m_bonds, m_numBonds);
    m_bonds = block;
    m_numBonds = static_cast<uint16_t>(count);
}

void Bondable::InsertBond(Bond* bond, int index)
{
    const int count = m_numBonds;
    index = std::clamp(index, 0, count);
    Bond** block = AllocateBonds(count + 1);
    std::copy_n(m_bonds, index, block);
    block[index] = bond;
    std::copy(m_bonds + index, m_bonds + count, block + index + 1);
    ReplaceBonds(block, count + 1);
}

void Bondable::AddBond(Bond* bond)
{
    InsertBond(bond, m_numBonds);
}

void Bondable::RemoveBond(int index)
{
    const int count = m_numBonds;
    if (index < 0 || index >= count)
        return;
    Bond** block = AllocateBonds(count - 1);
    std::copy_n(m_bonds, index, block);
    std::copy(m_bonds + index + 1, m_bonds + count, block + index);
    ReplaceBonds(block, count - 1);
}

void Bondable::RemoveBond(Bond* bond)
{
    Bond** end = m_bonds + m_numBonds;
    Bond** found = std::find(m_bonds, end, bond);
    if (found != end)
        RemoveBond(static_cast<int>(found - m_bonds));
}

void Bondable::RemoveAllBonds()
{
    ResizeBonds(0);
}

bool Bondable::IsTerminal() const
{
    return m_numBonds < 2;
}

bool Bondable::IsInRing() const
{
    if (m_numBonds < 2)
        return false;
    for (int i = 0; i < m_numBonds; ++i)
        if (m_bonds[i]->IsInRing())
            return true;
    return false;
}

Bondable* Bondable::GetAttached(int index) const
{
    const Bond* bond = m_bonds[index];
    Bondable* first = bond->GetAtom1();
    return first == this ? bond->GetAtom2() : first;
}

int Bondable::GetAttached(const Bondable** out, int max) const
{
    const int count = std::min<int>(m_numBonds, std::max(max, 0));
    for (int i = 0; i < count; ++i)
        out[i] = GetAttached(i);
    return count;
}

void Bondable::GetAttached(BaseCollection& neighbours) const
{
    for (int i = 0; i < m_numBonds; ++i)
        neighbours.Add(GetAttached(i));
}

void Bondable::GetAttached(BaseCollection& neighbours, const Filter& filter) const
{
    for (int i = 0; i < m_numBonds; ++i)
        if (Bondable* neighbour = GetAttached(i); filter(neighbour))
            neighbours.Add(neighbour);
}

int Bondable::GetAttachedPosition(Bondable* other) const
{
    for (int i = 0; i < m_numBonds; ++i)
        if (GetAttached(i) == other)
            return i;
    return -1;
}

Bond* Bondable::FindBond(const Bondable* other) const
{
    for (int i = 0; i < m_numBonds; ++i)
        if (m_bonds[i]->FindBond(this, other))
            return m_bonds[i];
    return nullptr;
}

Bond* Bondable::FindBond(const Bondable* other, LatticeOffset offset) const
{
    for (int i = 0; i < m_numBonds; ++i)
        if (m_bonds[i]->FindBond(this, other, offset))
            return m_bonds[i];
    return nullptr;
}

bool Bondable::IsBonded(const Bondable* other) const
{
    return FindBond(other) != nullptr;
}

bool Bondable::HasNoVisibleBonds() const
{
    for (int i = 0; i < m_numBonds; ++i)
        if (m_bonds[i]->IsVisible() && m_bonds[i]->IsActive())
            return false;
    return true;
}

Bond* Bondable::MakeBond(Bondable* other, Bond::BondType type)
{
    if (other == nullptr || other == this)
        return nullptr;
    if (Bond* bond = FindBond(other)) {
        bond->SetType(type);
        return bond;
    }
    if (!HasRoomForBond() || !other->HasRoomForBond() || Bond::CommonParent(this, other) == nullptr)
        return nullptr;
    return new Bond(this, other, type);
}

Bond* Bondable::MakeBond(Bondable* other, LatticeOffset offset, Bond::BondType type)
{
    if (other == nullptr || other == this)
        return nullptr;
    if (Bond* bond = FindBond(other, offset)) {
        bond->SetType(type);
        return bond;
    }
    if (!HasRoomForBond() || !other->HasRoomForBond() || Bond::CommonParent(this, other) == nullptr)
        return nullptr;
    return new Bond(this, other, offset, type);
}

Bond* Bondable::MakeBond(Object* parent, Bondable* other, Bond::BondType type)
{
    if (parent == nullptr)
        return MakeBond(other, type);
    if (other == nullptr || other == this)
        return nullptr;
    if (Bond* bond = FindBond(other)) {
        bond->SetType(type);
        return bond;
    }
    // The bond must be in the atoms' tree, or a stored tree would refer to atoms
    // that nothing in it owns.
    Object* common = Bond::CommonParent(this, other);
    if (!HasRoomForBond() || !other->HasRoomForBond() || common == nullptr ||
        parent->TreeNode::GetRoot() != common->TreeNode::GetRoot())
        return nullptr;
    return new Bond(parent, this, other, type);
}

void Bondable::Fuse(Bondable* other)
{
    // An ancestor would take this object with it.
    if (other == nullptr || other == this || HasAncestor(other))
        return;
    struct Neighbour {
        Bondable* object;
        uint32_t oid;
        Bond::BondType type;
        bool inRing;
    };
    std::vector<Neighbour> neighbours;
    for (int i = 0; i < other->GetNumBonds(); ++i) {
        Bondable* neighbour = other->GetAttached(i);
        // A bond between the two would become a bond from this object to itself.
        if (neighbour == this)
            continue;
        const Bond* bond = other->GetBond(i);
        neighbours.push_back({neighbour, neighbour->GetOID(), bond->GetType(), bond->IsInRing()});
    }
    const uint32_t oid = GetOID();
    delete other;
    // Listeners of the deletion may have deleted more.
    if (GetObject(oid) != this)
        return;
    for (const Neighbour& neighbour : neighbours) {
        if (GetObject(neighbour.oid) != neighbour.object)
            continue;
        Bond* bond = MakeBond(neighbour.object, Bond::Single);
        if (bond == nullptr)
            continue;
        if (neighbour.type != Bond::Single)
            bond->SetType(neighbour.type);
        bond->SetIsInRing(neighbour.inRing);
    }
}

void Bondable::GetFragment(SetCollection* atoms, SetCollection* bonds, const SetCollection* stopAtoms,
                           const SetCollection* stopBonds, bool includeStops) const
{
    fragmentDescent(atoms, bonds, stopAtoms, stopBonds, includeStops);
}

void Bondable::fragmentDescent(SetCollection* atoms, SetCollection* bonds, const SetCollection* stopAtoms,
                               const SetCollection* stopBonds, bool includeStops) const
{
    // The crossed bonds keep the walk from crossing a bond twice.
    std::unique_ptr<SetCollection> crossed;
    if (bonds == nullptr) {
        crossed = std::make_unique<SetCollection>(fragmentHashSize, fragmentBlockSize);
        bonds = crossed.get();
    }
    // The places of the depth-first walk: an object and its next bond. An object
    // is entered once for each bond that reaches it, as the recursive walk does,
    // so the order is that of the recursion.
    struct Place {
        const Bondable* object;
        int next;
    };
    std::vector<Place> places;
    auto enter = [&](const Bondable* object) {
        if (stopAtoms != nullptr && stopAtoms->IsMember(object)) {
            if (includeStops && atoms != nullptr)
                atoms->Add(object);
            return;
        }
        if (atoms != nullptr)
            atoms->Add(object);
        places.push_back({object, 0});
    };
    enter(this);
    while (!places.empty()) {
        Place& place = places.back();
        if (place.next >= place.object->GetNumBonds()) {
            places.pop_back();
            continue;
        }
        const int i = place.next++;
        Bond* bond = place.object->GetBond(i);
        Bondable* neighbour = place.object->GetAttached(i);
        if (stopBonds != nullptr && stopBonds->IsMember(bond)) {
            if (includeStops)
                bonds->Add(bond);
            continue;
        }
        if (bonds->Add(bond))
            enter(neighbour);
    }
}

bool Bondable::IsInSameFragment(const Bondable* other) const
{
    SetCollection atoms(fragmentHashSize, fragmentBlockSize);
    SetCollection bonds(fragmentHashSize, fragmentBlockSize);
    GetFragment(&atoms, &bonds, nullptr, nullptr, false);
    return atoms.IsMember(other);
}

bool Bondable::HasPathOfLength(const Bondable* other, int n, bool allowShorter) const
{
    // Level by level: the objects that walks of k steps reach, with n - k
    // objects still to go. A walk that meets other early ends there.
    std::vector<const Bondable*> level{this};
    std::vector<const Bondable*> next;
    std::unordered_set<const Bondable*> seen;
    for (int remaining = n;; --remaining) {
        const bool reached = std::find(level.begin(), level.end(), other) != level.end();
        if (remaining <= 1)
            return reached;
        if (reached) {
            if (allowShorter)
                return true;
            std::erase(level, other);
        }
        if (level.empty())
            return false;
        next.clear();
        seen.clear();
        for (const Bondable* object : level)
            for (int i = 0; i < object->GetNumBonds(); ++i)
                if (const Bondable* neighbour = object->GetAttached(i); seen.insert(neighbour).second)
                    next.push_back(neighbour);
        level.swap(next);
    }
}

void Bondable::Activate()
{
    for (int i = 0; i < m_numBonds; ++i)
        m_bonds[i]->Activate();
    Geometric::Activate();
}

void Bondable::Deactivate()
{
    for (int i = 0; i < m_numBonds; ++i)
        m_bonds[i]->Deactivate();
    Geometric::Deactivate();
}

void Bondable::Select(bool recurse)
{
    const bool wasSelected = IsSelected();
    const uint32_t oid = GetOID();
    Geometric::Select(recurse);
    // Listeners may have deleted the object.
    if (wasSelected || GetObject(oid) != this || !IsSelected())
        return;
    for (int i = 0; i < m_numBonds; ++i)
        if (GetAttached(i)->IsSelected())
            m_bonds[i]->Select(true);
}

void Bondable::SetClipped(bool clipped)
{
    const uint32_t oid = GetOID();
    Geometric::SetClipped(clipped);
    if (GetObject(oid) == this)
        PostProcess();
}

void Bondable::PostProcess()
{
    for (int i = 0; i < m_numBonds; ++i)
        if (m_bonds[i] != nullptr)
            m_bonds[i]->UpdateClipped();
}

void Bondable::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_numBonds);
        for (int i = 0; i < m_numBonds; ++i)
            ar.WriteObject(m_bonds[i]);
    } else {
        ReadLegacyBonds(ar);
    }
    PostProcess();
}

void Bondable::ReadLegacyBonds(CArchive& ar)
{
    const uint32_t count = ar.ReadCount();
    ar.EnsureBytesLeft(count, 2); // every reference takes at least its 16-bit tag
    if (count > maxBonds)
        ar.ThrowArchiveException(CArchiveException::badIndex);
    std::vector<Bond*> stored;
    stored.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto* bond = static_cast<Bond*>(ar.ReadObject(&Bond::runtimeClass));
        if (bond == nullptr)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        stored.push_back(bond);
    }
    if (HasDuplicates(stored))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    // The bonds that end here join the array as their reads complete, some of
    // them only after this object's: compare once everything is read.
    ar.AfterObjectsRead([this, &ar, oid = GetOID(), stored = std::move(stored)] {
        if (GetObject(oid) != this)
            return;
        std::vector<Bond*> joined(m_bonds, m_bonds + m_numBonds);
        std::vector<Bond*> listed = stored;
        std::sort(joined.begin(), joined.end());
        std::sort(listed.begin(), listed.end());
        if (joined != listed)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        std::copy(stored.begin(), stored.end(), m_bonds);
    });
}

void Bondable::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
        return;
    }
    if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        const int property = Storage::WriteArrayProperty(ar, index, "Bond Array", m_numBonds);
        for (int i = 0; i < m_numBonds; ++i) {
            PropertyStorageObject bond(m_bonds[i]);
            Storage::WriteElement(ar, property, bond);
        }
        return;
    }
    if (mode == modeArraySize && key == "Bond Array"sv) {
        // Given twice, or more than an object can carry.
        if (m_numBonds != 0 || index < 0 || index > maxBonds)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        ResizeBonds(index);
        return;
    }
    if (mode == modeValue && key == "Bond Array"sv) {
        if (index < 0 || index >= m_numBonds || m_bonds[index] != nullptr)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        m_bonds[index] = storage->GetObjectAs<Bond>();
        return;
    }
    Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeAfter:
        PostProcess();
        break;
    case modeDropLinks:
        // Forgets the bonds without touching them: they are deleted on their own.
        ReplaceBonds(nullptr, 0);
        break;
    case modeReadComplete:
        CheckLoadedBonds(ar);
        break;
    default:
        break;
    }
}

void Bondable::CheckLoadedBonds(CArchive& ar) const
{
    for (int i = 0; i < m_numBonds; ++i) {
        const Bond* bond = m_bonds[i];
        if (bond == nullptr || (bond->GetAtom1() != this && bond->GetAtom2() != this))
            ar.ThrowArchiveException(CArchiveException::badIndex);
    }
    if (HasDuplicates(std::vector<Bond*>(m_bonds, m_bonds + m_numBonds)))
        ar.ThrowArchiveException(CArchiveException::badIndex);
}

} // namespace Orlun_MolecularDataModel
