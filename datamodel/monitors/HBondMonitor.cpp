/*
 * Finds hydrogen-bond pairs between donor and acceptor atoms and draws each shown pair as a dashed
 * line. A tree monitor considers every atom below its parent. A selection monitor pairs its item
 * atoms with all atoms below the parent, and with each other only when internal display is on.
 * Events on the parent and on the role atoms reach the monitor. Calculate then gathers candidates,
 * registers again and calls FindPairs, which compares squared distances and drops atoms within
 * four bonds. The pair count, the criterion property and both stored forms all work on the same
 * lazily rebuilt list.
 */
#include "datamodel/monitors/HBondMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/BondReach.h"
#include "datamodel/monitors/CollectBelow.h"
#include "datamodel/monitors/ContactGrid.h"
#include "datamodel/monitors/MonitorFlag.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(HBondMonitor, GeometryMonitor)

namespace {

const char treeMonitorKey[] = "HBondMonitor Tree Monitor";
const char internalKey[] = "HBondMonitor Internal HBs";
const char distanceKey[] = "HBondMonitor DistCriterion";
const char heavyAtomKey[] = "HBondMonitor NoHDistCriterion";

constexpr int hydrogen = 1;

// The heavy-atom criterion is this share of the hydrogen one.
constexpr double heavyAtomShare = 1.65;
// The setter takes distances above 0 up to this.
constexpr double largestDistance = 100.0;
// Atoms within this many bonds of each other are never paired.
constexpr int excludedBonds = 4;

// Both IsShown and IsStyled are applied per pair: a pair is shown when either atom is visible and
// either atom has a non-zero display style.
bool IsShown(const Atom* atom)
{
    return atom->IsVisible();
}

bool IsStyled(const Atom* atom)
{
    return atom->GetDisplayStyle() != 0;
}

// A stored criterion within what the setter can give, else the default.
double CheckedCriterion(double criterion, double largest, double fallback)
{
    // Stored criteria are squared distances. Any value outside (0, largest] becomes the fallback:
    // with largest 10000, both 0 and 12000 give the default.
    return criterion > 0.0 && criterion <= largest ? criterion : fallback;
}

} // namespace

HBondMonitor::HBondMonitor()
{
    SetColor(Color::Green());
}

// Tree form: every atom below the parent is checked for a donor or acceptor role at once.
HBondMonitor::HBondMonitor(Object* parent) : GeometryMonitor(parent), m_treeMonitor(true)
{
    SetColor(Color::Green());
    RegisterOnParent();
    OrdCollection atoms;
    CollectBelow(parent, Atom::classType, atoms);
    CollectDonorAtoms(atoms);
    CollectAcceptorAtoms(atoms);
}

// Selection form: only the selected atoms get their own move registration. m_treeMonitor keeps its
// member default here.
HBondMonitor::HBondMonitor(Object* parent, const OrdCollection& selection, bool internal)
    : GeometryMonitor(parent), m_internal(internal)
{
    SetColor(Color::Green());
    RegisterOnParent();
    CollectDonorAtoms(selection);
    CollectAcceptorAtoms(selection);
}

// Copies the settings but not m_pairs. GeometryMonitor's copy leaves m_needsRecalc at its default
// of true, so the copy finds its pairs at first use.
HBondMonitor::HBondMonitor(const HBondMonitor& other)
    : GeometryMonitor(other), m_treeMonitor(other.m_treeMonitor), m_internal(other.m_internal),
      m_distanceCriterion(other.m_distanceCriterion), m_heavyAtomCriterion(other.m_heavyAtomCriterion)
{
}

void HBondMonitor::RegisterOnParent()
{
    // A monitor without a parent registers nothing here.
    auto* parent = static_cast<Object*>(GetParent());
    if (parent == nullptr)
        return;
    // Creating atoms below the parent or changing an element can add or remove a donor or
    // acceptor, so these events are watched on the whole subtree.
    RegisterTreeEvent(parent, TreeNode::classType, eventCreated, true, nullptr);
    RegisterTreeEvent(parent, Atom3d::classType, Atom3d::eventElementChanged, true, nullptr);
    // What else changes the pairs or the roles: kept pairs must not outlive
    // their atoms, nor an atom its role.
    RegisterTreeEvent(parent, TreeNode::classType, eventDestroyed, true, nullptr);
    RegisterTreeEvent(parent, Atom3d::classType, Atom3d::eventFormalChargeChanged, true, nullptr);
    RegisterTreeEvent(parent, Bond::classType, Bond::eventTypeChanged, true, nullptr);
    RegisterTreeEvent(parent, TreeNode::classType, eventActivationChanged, true, nullptr);
    // Over a selection, the partners are any atoms below the parent, watched or not.
    if (!m_treeMonitor)
        RegisterTreeEvent(parent, Geometric::classType, eventMoved, true, nullptr);
}

void HBondMonitor::CollectDonorAtoms(const OrdCollection& list)
{
    CollectAtomsInRole(list, &Atom::IsHBondDonor);
}

void HBondMonitor::CollectAcceptorAtoms(const OrdCollection& list)
{
    CollectAtomsInRole(list, &Atom::IsHBondAcceptor);
}

// The member-function pointer lets donors and acceptors share one loop. An atom in both roles is
// passed to RegisterTreeEvent in both passes.
void HBondMonitor::CollectAtomsInRole(const OrdCollection& list, bool (Atom::*inRole)() const)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        Object* object = list.GetAt(i);
        // An item is watched for moves already.
        if (object != nullptr && !object->IsClipped() && !IsItem(object) && object->IsA(Atom::classType) &&
            (static_cast<Atom*>(object)->*inRole)())
            RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    }
}

void HBondMonitor::SetDisplayInternalHBonds(bool internal)
{
    m_internal = internal;
    // The pairs are kept: found again at the next use.
    SetNeedsRecalc(true);
}

void HBondMonitor::Calculate()
{
    // Cleared first, so a MarkStale that arrives while the pairs are being rebuilt leaves the
    // monitor stale for the next use.
    SetNeedsRecalc(false);
    OrdCollection candidates;
    if (m_treeMonitor) {
        CollectBelow(GetParent(), Atom::classType, candidates);
    } else {
        for (int i = 0; i < GetNumItemsMonitoring(); ++i) {
            Object* item = GetItem(i);
            // Hydrogen items are skipped because each heavy-atom item brings its own hydrogens: a
            // selected N carrying two H gives three candidates. The candidates only decide move
            // registrations; FindPairs reads the items directly.
            if (!item->IsA(Atom::classType) || static_cast<Atom*>(item)->GetElementType() == hydrogen)
                continue;
            candidates.Add(item);
            OrdCollection hydrogens;
            static_cast<Atom*>(item)->GetHydrogens(hydrogens);
            for (int h = 0; h < hydrogens.GetSize(); ++h)
                candidates.Add(hydrogens.GetAt(h));
        }
    }
    // Registrations are made again on every calculation, for the parent and for each candidate in
    // a role, before the pairs are found.
    RegisterOnParent();
    CollectDonorAtoms(candidates);
    CollectAcceptorAtoms(candidates);
    FindPairs();
}

void HBondMonitor::FindPairs()
{
    // Rebuilt from scratch: no pair survives from the previous calculation.
    m_pairs.clear();
    struct Candidate {
        Atom* atom;
        Point3d position;
        bool donor;
        bool acceptor;
        bool selected; // a donor or acceptor among the items
    };
    std::vector<Candidate> atoms;
    std::unordered_set<const Object*> selected;
    auto consider = [&](Object* object, bool isItem) {
        auto* atom = static_cast<Atom*>(object);
        const bool donor = atom->IsHBondDonor();
        const bool acceptor = atom->IsHBondAcceptor();
        if (!donor && !acceptor)
            return;
        if (isItem)
            selected.insert(atom);
        atoms.push_back(Candidate{atom, atom->GetXYZ(), donor, acceptor, isItem});
    };
    for (int i = 0; i < GetNumItemsMonitoring(); ++i) {
        Object* item = GetItem(i);
        // The parent itself is never a candidate, and an atom listed twice among the items enters
        // only once.
        if (item != GetParent() && item->IsA(Atom::classType) && !selected.contains(item))
            consider(item, true);
    }
    // Over a selection, the selected atoms meet every other atom below the parent.
    if (!m_treeMonitor && GetParent() != nullptr) {
        // Selected atoms are already in the set, so each other atom below the parent enters once,
        // marked as not selected.
        DescendentIterator walk(static_cast<const Object*>(GetParent()), Atom::classType, false);
        while (Object* atom = walk.GetNext())
            if (!selected.contains(atom))
                consider(atom, false);
    }

    // The criteria are squared, so the grid reach is the larger real distance. A 2.5 setting
    // stores 6.25 and 10.3125, giving a reach of about 3.21.
    const double reach = std::sqrt(std::max(m_distanceCriterion, m_heavyAtomCriterion));
    BondReach reach4(excludedBonds);
    const auto paired = [&](const Candidate& donor, const Candidate& acceptor) {
        if (!donor.donor || !acceptor.acceptor)
            return false;
        // A tree monitor allows any donor–acceptor pair. A selection monitor needs one selected
        // atom and one unselected, or two selected atoms when internal display is on; two
        // unselected atoms never pair.
        const bool allowed = m_treeMonitor || donor.selected != acceptor.selected ||
                             (m_internal && donor.selected && acceptor.selected);
        if (!allowed)
            return false;
        // Distance is judged with the criterion that matches the donor's element, and then pairs
        // within four bonds are dropped.
        return IsWithinCriterion(acceptor.position, donor.position, donor.atom) &&
               !reach4.Reaches(acceptor.atom, donor.atom);
    };
    // Each contact is tried with a as donor first and then b as donor; at most one pair is kept
    // per contact.
    ForEachContact(atoms, reach, [&](const Candidate& a, const Candidate& b) {
        if (paired(a, b))
            m_pairs.emplace_back(a.atom, b.atom);
        else if (paired(b, a))
            m_pairs.emplace_back(b.atom, a.atom);
    });
}

bool HBondMonitor::IsWithinCriterion(const Point3d& acceptorPosition, const Point3d& donorPosition,
                                     const Atom* donor) const
{
    // Hydrogen donors use the hydrogen criterion and heavy donors 1.65 times it. With a 2.5
    // setting, that compares against 6.25 or 10.3125, about 2.5 or 3.21 in distance.
    const double criterion = donor->GetElementType() == hydrogen ? m_distanceCriterion : m_heavyAtomCriterion;
    return Distance2(acceptorPosition, donorPosition) <= criterion;
}

bool HBondMonitor::IsHBondingPair(const Point3d& acceptorPosition, const Point3d& donorPosition, Atom* acceptor,
                                  Atom* donor)
{
    // Applies the drawing's visibility and style rule first, then distance by the donor's element,
    // then rejects atoms linked by HasPathOfLength(donor, 5, true).
    if (!(IsShown(acceptor) || IsShown(donor)) || !(IsStyled(acceptor) || IsStyled(donor)))
        return false;
    return IsWithinCriterion(acceptorPosition, donorPosition, donor) &&
           !acceptor->HasPathOfLength(donor, excludedBonds + 1, true);
}

int HBondMonitor::CountShown() const
{
    Recalculate();
    // Counts only the pairs NormalDisplay would draw, so the property matches what is on screen.
    return static_cast<int>(std::count_if(m_pairs.begin(), m_pairs.end(), [](const auto& pair) {
        return (IsShown(pair.first) || IsShown(pair.second)) && (IsStyled(pair.first) || IsStyled(pair.second));
    }));
}

void HBondMonitor::NormalDisplay(DisplayList3D& list)
{
    // An invisible monitor neither recalculates nor draws.
    if (!IsVisible())
        return;
    Recalculate();
    const Color color = GetDrawColor();
    for (const auto& [donor, acceptor] : m_pairs)
        if ((IsShown(donor) || IsShown(acceptor)) && (IsStyled(donor) || IsStyled(acceptor)))
            list.Add(DashedLinePrimitive(donor->GetXYZ(), acceptor->GetXYZ(), color, 1, 5, true, GetOID()));
}

int HBondMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    // Starts from Geometric's property list, then adds the two HBondMonitor names.
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Hydrogen Bonds"));
    properties.push_back(GetPropertyAsObjectProperty("Distance Criterion"));
    return static_cast<int>(properties.size());
}

ObjectProperty HBondMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Hydrogen Bonds"))
        return ObjectProperty("Hydrogen Bonds", static_cast<int32_t>(CountShown()), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Distance Criterion"))
        return ObjectProperty("Distance Criterion", std::sqrt(m_distanceCriterion),
                              ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string HBondMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Hydrogen Bonds"))
        return NumberText::Format("%d", CountShown());
    if (EqualsNoCase(name, "Distance Criterion"))
        return NumberText::Format("%.2f", std::sqrt(m_distanceCriterion));
    return GeometryMonitor::GetPropertyAsString(name);
}

bool HBondMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // The bond count is read-only, and an empty name is refused outright.
    if (name.empty() || EqualsNoCase(name, "Hydrogen Bonds"))
        return false;
    if (!EqualsNoCase(name, "Distance Criterion"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    double distance = 0.0;
    // Accepts 0 < d ≤ 100; the negated test also refuses NaN.
    if (ObjectProperty::ScanReals(value, &distance, 1) != 1 || !(distance > 0.0) || distance > largestDistance)
        return false;
    // Both criteria are set together: 3.0 gives 9.0 and 14.85.
    m_distanceCriterion = distance * distance;
    m_heavyAtomCriterion = m_distanceCriterion * heavyAtomShare;
    SetNeedsRecalc(true);
    return true;
}

void HBondMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    // The object form stores only the tree flag after the monitor's form; on load, internal
    // display and both criteria keep their current values.
    SerializeFlag(ar, m_treeMonitor);
    if (ar.IsLoading())
        SetNeedsRecalc(true);
}

void HBondMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    // Squared limit of 10000, since the stored criteria are squared.
    const double largest = largestDistance * largestDistance;
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Four keys are added: the tree flag, the internal flag and both criteria.
        index += 4;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, treeMonitorKey, Storage::BoolStorage, m_treeMonitor);
        Storage::WriteProperty(ar, index, internalKey, Storage::BoolStorage, m_internal);
        Storage::WriteProperty(ar, index, distanceKey, Storage::DoubleStorage, m_distanceCriterion);
        Storage::WriteProperty(ar, index, heavyAtomKey, Storage::DoubleStorage, m_heavyAtomCriterion);
    } else if (mode == modeValue && key == treeMonitorKey) {
        m_treeMonitor = storage->GetNumber<bool>();
        // The tree flag changes which atoms are candidates, so the pairs are marked stale.
        SetNeedsRecalc(true);
    } else if (mode == modeValue && key == internalKey) {
        m_internal = storage->GetNumber<bool>();
    } else if (mode == modeValue && key == distanceKey) {
        m_distanceCriterion = CheckedCriterion(storage->GetNumber<double>(), largest, defaultDistanceCriterion);
        SetNeedsRecalc(true);
    } else if (mode == modeValue && key == heavyAtomKey) {
        // The heavy-atom limit is scaled by the same share, to 16500.
        m_heavyAtomCriterion =
            CheckedCriterion(storage->GetNumber<double>(), largest * heavyAtomShare, defaultHeavyAtomCriterion);
        SetNeedsRecalc(true);
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
