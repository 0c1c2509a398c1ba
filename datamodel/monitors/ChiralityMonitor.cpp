/*
 * Finds the chiral carbons below the monitor's parent and draws the chirality text of each shown
 * one at its position. Calculate rebuilds the set from every Atom3d below the parent. It registers
 * for creations, deletions, moves, element changes and bond-type changes there. m_chiralAtoms
 * keeps drawing order and m_chiralIndex keeps each atom once, so every insert and erase touches
 * both. The drawing and the "Chiral atoms" count recalculate first and take only atoms that are
 * visible with a nonzero display style.
 */
#include "datamodel/monitors/ChiralityMonitor.h"

#include "core/DisplayList3D.h"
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

IMPLEMENT_MODEL_CLASS(ChiralityMonitor, GeometryMonitor)

namespace {

const char treeMonitorKey[] = "ChiralityMonitor Tree Monitor";
constexpr int carbon = 6;

bool IsShown(const Atom3d* atom)
{
    // Drawing and counting share this test, so the count equals the number of labels drawn.
    return atom->IsVisible() && atom->GetDisplayStyle() != 0;
}

} // namespace

ChiralityMonitor::ChiralityMonitor() = default;

ChiralityMonitor::ChiralityMonitor(Object* parent) : GeometryMonitor(parent), m_treeMonitor(true)
{
    OrdCollection atoms;
    CollectBelow(parent, Atom3d::classType, atoms);
    // Atoms are collected before the parent is watched; CollectChiralAtoms also watches the parent
    // of each chiral atom it adds.
    CollectChiralAtoms(atoms);
    RegisterBelow(parent);
}

ChiralityMonitor::ChiralityMonitor(const ChiralityMonitor& other)
    : GeometryMonitor(other), m_treeMonitor(other.m_treeMonitor)
{
}

void ChiralityMonitor::RegisterBelow(Object* node)
{
    if (node == nullptr)
        return;
    RegisterTreeEvent(node, Atom3d::classType, Atom3d::eventElementChanged, true, nullptr);
    RegisterTreeEvent(node, TreeNode::classType, eventCreated, true, nullptr);
    RegisterTreeEvent(node, Bond::classType, Bond::eventTypeChanged, true, nullptr);
    RegisterTreeEvent(node, Geometric::classType, eventMoved, true, nullptr);
    // A deleted chiral atom must leave the set before the next drawing.
    RegisterTreeEvent(node, TreeNode::classType, eventDestroyed, true, nullptr);
}

void ChiralityMonitor::CollectChiralAtoms(const OrdCollection& list)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        Object* object = list.GetAt(i);
        if (object == nullptr || !object->IsA(Atom3d::classType))
            continue;
        auto* atom = static_cast<Atom3d*>(object);
        // Non-carbons are skipped, and so is a carbon with fewer than four attachments and more
        // than one hydrogen: three attached with two hydrogens is skipped, while three attached
        // with one hydrogen is examined.
        if (atom->GetElementType() != carbon || (atom->GetNumAttached() < 4 && atom->GetNumHydrogens() > 1))
            continue;
        const Atom::Chirality chirality = atom->GetChirality(true);
        if (chirality == Atom::Undetermined || chirality == Atom::NotStereocentre) {
            // The vector is searched only when the index held the atom, keeping the two in step.
            if (m_chiralIndex.erase(atom) != 0)
                std::erase(m_chiralAtoms, atom);
            continue;
        }
        // A repeated atom fails the insert and is not appended twice.
        if (m_chiralIndex.insert(atom).second)
            m_chiralAtoms.push_back(atom);
        // The atom's direct parent is watched as well as the monitor's parent.
        RegisterBelow(static_cast<Object*>(atom->GetParent()));
    }
}

void ChiralityMonitor::Calculate()
{
    SetNeedsRecalc(false);
    // Rebuilding from scratch drops atoms that were deleted or are no longer chiral.
    m_chiralAtoms.clear();
    m_chiralIndex.clear();
    OrdCollection atoms;
    CollectBelow(GetParent(), Atom3d::classType, atoms);
    CollectChiralAtoms(atoms);
    // Again after a read or a copy, which watch the items only for moves.
    RegisterBelow(static_cast<Object*>(GetParent()));
}

int ChiralityMonitor::CountShown() const
{
    Recalculate();
    return static_cast<int>(std::count_if(m_chiralAtoms.begin(), m_chiralAtoms.end(), IsShown));
}

void ChiralityMonitor::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    const Color color = GetDrawColor();
    for (Atom3d* atom : m_chiralAtoms) {
        // Hidden or unstyled atoms stay in the set and reappear once shown.
        if (!IsShown(atom))
            continue;
        const Point3d position = atom->GetXYZ();
        list.Add(Text3DPrimitive(atom->GetChiralityAsString().c_str(), position,
                                 Distance(position, atom->GetAnnotationXYZ()), color, TextPrimitive::Helvetica, 12,
                                 GetOID()));
    }
}

int ChiralityMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    // Geometric's list, then one entry; the return is the new total.
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Chiral atoms"));
    return static_cast<int>(properties.size());
}

ObjectProperty ChiralityMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Chiral atoms"))
        return ObjectProperty("Chiral atoms", static_cast<int32_t>(CountShown()), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string ChiralityMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Chiral atoms"))
        return NumberText::Format("%d", CountShown());
    return GeometryMonitor::GetPropertyAsString(name);
}

bool ChiralityMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Read-only: setting fails.
    if (EqualsNoCase(name, "Chiral atoms"))
        return false;
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void ChiralityMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    SerializeFlag(ar, m_treeMonitor);
    // The set is not archived; a loaded monitor finds it again on first use.
    if (ar.IsLoading())
        SetNeedsRecalc(true);
}

void ChiralityMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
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
        // Reading the flag marks the set stale, so it is found again.
        m_treeMonitor = storage->GetNumber<bool>();
        SetNeedsRecalc(true);
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
