/*
 * Finds atom pairs closer than a share of their summed van der Waals radii and draws each pair as
 * a dashed line. It skips pairs where neither atom is visible or neither is styled, hydrogen-bond
 * donor-acceptor pairs, and atoms within four bonds of each other. Calculate picks the candidates
 * (every Atom3d below the parent for a tree monitor, otherwise the Atom items) and makes them
 * items watched for moves; FindBumps then rebuilds the pair lists from the items through the
 * contact grid. m_firstAtoms and m_secondAtoms run in parallel, and drawing and the "Bumps"
 * property recalculate first.
 */
#include "datamodel/monitors/BumpMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/monitors/BondReach.h"
#include "datamodel/monitors/CollectBelow.h"
#include "datamodel/monitors/ContactGrid.h"
#include "datamodel/monitors/MonitorFlag.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(BumpMonitor, GeometryMonitor)

namespace {

const char treeMonitorKey[] = "BumpMonitor Tree Monitor";

// Two atoms bump when their squared distance is at most this share of the
// squared sum of their radii.
constexpr double bumpShare = 0.7;
// An atom still lacking hydrogens is taken as this much larger.
constexpr float missingHydrogenScale = 1.08f;
// Atoms within this many bonds of each other never bump.
constexpr int excludedBonds = 4;

// A snapshot of one atom, taken once per search, so the pair test reads fields instead of calling
// both atoms for every pair.
struct Candidate {
    Atom3d* atom;
    Point3d position;
    float radius;
    bool visible;
    bool styled;
    bool donor;
    bool acceptor;
};

Candidate Describe(Atom3d* atom)
{
    float radius = atom->GetVDWRadius();
    // An atom still expecting hydrogens grows: a radius of 1.7 becomes 1.836.
    if (atom->GetNumHydrogensToAdd() > 0)
        radius *= missingHydrogenScale;
    return Candidate{atom,
                     atom->GetXYZ(),
                     radius,
                     atom->IsVisible(),
                     atom->GetDisplayStyle() != 0,
                     atom->IsHBondDonor(),
                     atom->IsHBondAcceptor()};
}

bool Bumps(const Candidate& a, const Candidate& b, BondReach& reach)
{
    // Visibility and style may come from different atoms: one visible unstyled atom and one hidden
    // styled atom still pass.
    if (!(a.visible || b.visible) || !(a.styled || b.styled))
        return false;
    const double radii = static_cast<double>(a.radius + b.radius);
    // Radii 1.7 and 1.5 sum to 3.2, giving a limit of 0.7 × 10.24 = 7.168, a distance of about
    // 2.68; the negated test also rejects a NaN distance.
    if (!(Distance2(a.position, b.position) <= bumpShare * radii * radii))
        return false;
    if ((a.acceptor && b.donor) || (b.acceptor && a.donor))
        return false;
    // The bond walk comes last, as the dearest test; the grid visits all partners of one atom in a
    // row, so the reach keeps its gathered list across them.
    return !reach.Reaches(a.atom, b.atom);
}

} // namespace

BumpMonitor::BumpMonitor()
{
    SetColor(Color::Magenta());
}

BumpMonitor::BumpMonitor(Object* parent) : GeometryMonitor(parent), m_treeMonitor(true)
{
    SetColor(Color::Magenta());
    RegisterOnParent();
    OrdCollection atoms;
    CollectBelow(parent, Atom::classType, atoms);
    CollectAtoms(atoms);
}

BumpMonitor::BumpMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    SetColor(Color::Magenta());
    // Unlike the tree-wide form, this registers for creations only; Calculate later adds element
    // changes through RegisterOnParent.
    if (parent != nullptr)
        RegisterTreeEvent(parent, TreeNode::classType, eventCreated, true, nullptr);
    CollectAtoms(selection);
}

BumpMonitor::BumpMonitor(const BumpMonitor& other) : GeometryMonitor(other), m_treeMonitor(other.m_treeMonitor) {}

void BumpMonitor::RegisterOnParent()
{
    auto* parent = static_cast<Object*>(GetParent());
    if (parent == nullptr)
        return;
    RegisterTreeEvent(parent, TreeNode::classType, eventCreated, true, nullptr);
    RegisterTreeEvent(parent, Atom3d::classType, Atom3d::eventElementChanged, true, nullptr);
}

void BumpMonitor::CollectAtoms(const OrdCollection& list)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        Object* object = list.GetAt(i);
        // An item is watched for moves already.
        if (object != nullptr && !object->IsClipped() && !IsItem(object))
            RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    }
}

void BumpMonitor::Calculate()
{
    SetNeedsRecalc(false);
    OrdCollection candidates;
    if (m_treeMonitor) {
        CollectBelow(GetParent(), Atom3d::classType, candidates);
    } else {
        // Without the tree-wide flag, the candidates are the Atom items already watched.
        for (int i = 0; i < GetNumItemsMonitoring(); ++i)
            if (Object* item = GetItem(i); item->IsA(Atom::classType))
                candidates.Add(item);
    }
    // Registering again here gives a monitor that was read from a file or copied its parent events
    // too.
    RegisterOnParent();
    CollectAtoms(candidates);
    // FindBumps reads the items, so it must follow CollectAtoms, which makes new candidates into
    // items.
    FindBumps();
}

void BumpMonitor::FindBumps()
{
    m_firstAtoms.clear();
    m_secondAtoms.clear();
    // The working list: the atoms among the items (the parent, item 0, is none).
    std::vector<Candidate> atoms;
    float largest = 0.0f;
    for (int i = 0; i < GetNumItemsMonitoring(); ++i) {
        Object* item = GetItem(i);
        if (item == GetParent() || !item->IsA(Atom3d::classType))
            continue;
        atoms.push_back(Describe(static_cast<Atom3d*>(item)));
        // The largest radius includes the hydrogen scale, so the search width covers grown atoms.
        largest = std::max(largest, atoms.back().radius);
    }

    // The search reaches just past the widest possible bump, between two of
    // the largest atoms.
    const double widest = std::sqrt(bumpShare) * 2.0 * static_cast<double>(largest);
    BondReach reach(excludedBonds);
    // A largest radius of 1.836 gives widest = √0.7 × 2 × 1.836 ≈ 3.07; no pair of atoms that size
    // or smaller can bump farther apart.
    ForEachContact(atoms, widest, [&](const Candidate& a, const Candidate& b) {
        if (!Bumps(a, b, reach))
            return;
        // Both orders are kept, so one clash adds two entries and counts twice.
        m_firstAtoms.push_back(a.atom);
        m_secondAtoms.push_back(b.atom);
        m_firstAtoms.push_back(b.atom);
        m_secondAtoms.push_back(a.atom);
    });
}

void BumpMonitor::NormalDisplay(DisplayList3D& list)
{
    if (!IsVisible())
        return;
    Recalculate();
    const Color color = GetDrawColor();
    for (size_t i = 0; i < m_firstAtoms.size(); ++i) {
        const Atom3d* first = m_firstAtoms[i];
        const Atom3d* second = m_secondAtoms[i];
        // Pairs with an inactive atom are not drawn, but they still count in Bumps.
        if (first->IsActive() && second->IsActive())
            list.Add(DashedLinePrimitive(first->GetXYZ(), second->GetXYZ(), color, 1, 5, true, GetOID()));
    }
}

int BumpMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Bumps"));
    return static_cast<int>(properties.size());
}

ObjectProperty BumpMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Bumps")) {
        Recalculate();
        return ObjectProperty("Bumps", static_cast<int32_t>(m_firstAtoms.size()), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    }
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string BumpMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Bumps")) {
        Recalculate();
        return NumberText::Format("%d", static_cast<int>(m_firstAtoms.size()));
    }
    return GeometryMonitor::GetPropertyAsString(name);
}

bool BumpMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Bumps is read-only: setting it fails without reaching the base.
    if (EqualsNoCase(name, "Bumps"))
        return false;
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void BumpMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    SerializeFlag(ar, m_treeMonitor);
    // The pairs are not archived; a loaded monitor finds them again on first use.
    if (ar.IsLoading())
        SetNeedsRecalc(true);
}

void BumpMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                         Storage* storage)
{
    // Counting adds one slot for the tree-wide flag.
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, treeMonitorKey, Storage::BoolStorage, m_treeMonitor);
    } else if (mode == modeValue && key == treeMonitorKey) {
        m_treeMonitor = storage->GetNumber<bool>();
        SetNeedsRecalc(true);
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
