/*
 * Finds atoms whose valence is off and marks each with three rings, optionally labelled. Calculate
 * gathers candidate atoms, either every atom below the parent in tree mode or the current items.
 * It then registers them for move events so they become items, and splits the items into
 * over-valence and under-valence lists by the hydrogen add/delete rule. The monitor also registers
 * for creation, element, charge, bond-type and deletion events below its parent. NormalDisplay and
 * the count properties call Recalculate first, and the three flags are saved in both archive
 * forms.
 */
#include "datamodel/monitors/StructureMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/CollectBelow.h"
#include "datamodel/monitors/MonitorFlag.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(StructureMonitor, GeometryMonitor)

namespace {

// Exact keys, compared with == when read, unlike the string property names, which are matched
// without regard to case.
const char treeMonitorKey[] = "StructureMonitor Monitor Tree";
const char underValenceKey[] = "StructureMonitor Display Under Valence";
const char labelsKey[] = "StructureMonitor Display Labels";

} // namespace

StructureMonitor::StructureMonitor() = default;

// Tree mode: every atom and bond below parent is watched for moves from the start.
StructureMonitor::StructureMonitor(Object* parent) : GeometryMonitor(parent), m_treeMonitor(true)
{
    RegisterOnParent();
    OrdCollection objects;
    CollectBelow(parent, Atom::classType, objects);
    CollectBelow(parent, Bond::classType, objects);
    CollectAtoms(objects);
}

// Selection mode registers only creation events on the parent here; the other parent events are
// added by the first Calculate.
StructureMonitor::StructureMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    if (parent != nullptr)
        RegisterTreeEvent(parent, TreeNode::classType, eventCreated, true, nullptr);
    CollectAtoms(selection);
}

StructureMonitor::StructureMonitor(const StructureMonitor& other)
    : GeometryMonitor(other), m_treeMonitor(other.m_treeMonitor),
      m_displayUnderValence(other.m_displayUnderValence), m_displayLabels(other.m_displayLabels)
{
}

void StructureMonitor::RegisterOnParent()
{
    // A monitor without a parent registers nothing.
    auto* parent = static_cast<Object*>(GetParent());
    if (parent == nullptr)
        return;
    RegisterTreeEvent(parent, TreeNode::classType, eventCreated, true, nullptr);
    RegisterTreeEvent(parent, Atom3d::classType, Atom3d::eventElementChanged, true, nullptr);
    RegisterTreeEvent(parent, Atom3d::classType, Atom3d::eventFormalChargeChanged, true, nullptr);
    RegisterTreeEvent(parent, Bond::classType, Bond::eventTypeChanged, true, nullptr);
    // A bond deleted changes what its atoms use, whether it was watched or not.
    RegisterTreeEvent(parent, TreeNode::classType, eventDestroyed, true, nullptr);
}

// Clipped objects and existing items are skipped, so calling this again with the same list adds
// nothing twice.
void StructureMonitor::CollectAtoms(const OrdCollection& list)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        Object* object = list.GetAt(i);
        // An item is watched for moves already.
        if (object != nullptr && !object->IsClipped() && !IsItem(object))
            RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    }
}

void StructureMonitor::Calculate()
{
    SetNeedsRecalc(false);
    OrdCollection candidates;
    // Tree mode rescans below the parent on each pass, so newly created atoms join. Otherwise only
    // atoms already among the items are candidates.
    if (m_treeMonitor) {
        CollectBelow(GetParent(), Atom::classType, candidates);
    } else {
        for (int i = 0; i < GetNumItemsMonitoring(); ++i)
            if (Object* item = GetItem(i); item->IsA(Atom::classType))
                candidates.Add(item);
    }
    // Parent events are registered again on each pass, which covers selection mode, whose
    // constructor registered only creation.
    RegisterOnParent();
    CollectAtoms(candidates);
    m_overValence.clear();
    m_underValence.clear();
    for (int i = 0; i < GetNumItemsMonitoring(); ++i) {
        Object* item = GetItem(i);
        // By the rule that adds and deletes hydrogens: under-valence when
        // adding hydrogens would give the atom some, over-valence when its
        // bonds use more than its valence.
        if (item == GetParent() || !item->IsA(Atom3d::classType))
            continue;
        auto* atom = static_cast<Atom3d*>(item);
        // The else keeps the lists disjoint: an atom with hydrogens to delete is over-valence even
        // if it could also sprout some.
        if (atom->GetNumHydrogensToDelete() > 0)
            m_overValence.push_back(atom);
        else if (atom->GetNumHydrogensToSprout() > 0)
            m_underValence.push_back(atom);
    }
}

// Nothing is drawn for hidden, inactive or style-0 atoms.
void StructureMonitor::DisplayAtoms(DisplayList3D& list, const std::vector<Atom*>& atoms, const Color& color,
                                    const char* label) const
{
    for (const Atom* atom : atoms) {
        if (!atom->IsVisible() || atom->GetDisplayStyle() == 0 || !atom->IsActive())
            continue;
        const Point3d p = atom->GetXYZ();
        const Point3d q = atom->GetAnnotationXYZ();
        // The ring radius clears the annotation point by 0.1 but is at least 0.3: an annotation
        // 0.5 away gives 0.6, and one at the atom gives 0.3.
        const double r = std::max(static_cast<float>(Distance(p, q)) + 0.1f, 0.3f);
        const Point3d alongX = p + Point3d(r, 0.0, 0.0);
        const Point3d alongY = p + Point3d(0.0, r, 0.0);
        // Three full circles of 20 segments about the y, z and x axes, lying in the xz, xy and yz
        // planes through the atom.
        list.Add(ArcPrimitive(p, Point3d::jVector, alongX, 360.0, 20, color, 1, GetOID()));
        list.Add(ArcPrimitive(p, Point3d::kVector, alongX, 360.0, 20, color, 1, GetOID()));
        list.Add(ArcPrimitive(p, Point3d::iVector, alongY, 360.0, 20, color, 1, GetOID()));
        // The label is placed at the annotation point, inside the rings.
        if (m_displayLabels)
            list.Add(Text3DPrimitive(label, q, 0.0, color, TextPrimitive::Helvetica, 8, GetOID()));
    }
}

void StructureMonitor::NormalDisplay(DisplayList3D& list)
{
    // A hidden monitor neither draws nor recalculates.
    if (!IsVisible())
        return;
    Recalculate();
    // Over-valence rings are always drawn, under-valence rings only when the flag is set;
    // selection recolors both.
    DisplayAtoms(list, m_overValence, IsSelected() ? Color::Selected() : Color::Red(), "Over");
    if (m_displayUnderValence)
        DisplayAtoms(list, m_underValence, IsSelected() ? Color::Selected() : Color::Cyan(), "Under");
}

int StructureMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    // Appends the two counts and the two flags, in this order, after Geometric's list.
    for (const char* name : {"Over-valence Atoms", "Under-valence Atoms", "Show under-valence", "Show labels"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

ObjectProperty StructureMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    for (const char* count : {"Over-valence Atoms", "Under-valence Atoms"})
        if (EqualsNoCase(name, count)) {
            Recalculate();
            // The first letter tells the two count names apart.
            const auto& atoms = count[0] == 'O' ? m_overValence : m_underValence;
            // Counts are read-only, and asking for either may recalculate first.
            return ObjectProperty(count, static_cast<int32_t>(atoms.size()), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
        }
    // The flags are built from their string form, "true" or "false".
    for (const char* flag : {"Show under-valence", "Show labels"})
        if (EqualsNoCase(name, flag))
            return ObjectProperty(flag, GetPropertyAsString(flag), ObjectProperty::Readable | ObjectProperty::Writable,
                                  ObjectProperty::BooleanProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string StructureMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Over-valence Atoms")) {
        Recalculate();
        return NumberText::Format("%d", GetNumOverValenceAtoms());
    }
    if (EqualsNoCase(name, "Under-valence Atoms")) {
        Recalculate();
        return NumberText::Format("%d", GetNumUnderValenceAtoms());
    }
    if (EqualsNoCase(name, "Show under-valence"))
        return GetDisplayUnderValence() ? "true" : "false";
    if (EqualsNoCase(name, "Show labels"))
        return GetDisplayLabels() ? "true" : "false";
    return GeometryMonitor::GetPropertyAsString(name);
}

bool StructureMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // The counts cannot be set, and an empty name is refused before reaching the base class.
    if (name.empty() || EqualsNoCase(name, "Over-valence Atoms") || EqualsNoCase(name, "Under-valence Atoms"))
        return false;
    if (EqualsNoCase(name, "Show under-valence")) {
        SetDisplayUnderValence(ReadsAsTrue(value));
        return true;
    }
    if (EqualsNoCase(name, "Show labels")) {
        SetDisplayLabels(ReadsAsTrue(value));
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void StructureMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    // The order on disk is tree mode, under-valence display, then labels.
    for (bool* flag : {&m_treeMonitor, &m_displayUnderValence, &m_displayLabels})
        SerializeFlag(ar, *flag);
    // The lists are not saved, so loading marks the monitor stale.
    if (ar.IsLoading())
        SetNeedsRecalc(true);
}

void StructureMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                              Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Three flag entries are added to the base count.
        index += 3;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, treeMonitorKey, Storage::BoolStorage, m_treeMonitor);
        Storage::WriteProperty(ar, index, underValenceKey, Storage::BoolStorage, m_displayUnderValence);
        Storage::WriteProperty(ar, index, labelsKey, Storage::BoolStorage, m_displayLabels);
    } else if (mode == modeValue && key == treeMonitorKey) {
        m_treeMonitor = storage->GetNumber<bool>();
        // Tree mode changes which atoms are candidates, so it forces a recalculation; the two
        // display flags do not.
        SetNeedsRecalc(true);
    } else if (mode == modeValue && key == underValenceKey) {
        m_displayUnderValence = storage->GetNumber<bool>();
    } else if (mode == modeValue && key == labelsKey) {
        m_displayLabels = storage->GetNumber<bool>();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
