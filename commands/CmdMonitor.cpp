/*
 * Builds measurement monitors from remembered object references. CmdMonitor keeps the references
 * in m_objects, filled from the selection either at construction or on the first GetObjects. Do
 * resolves them against the tree root, drops clipped or vanished objects, asks the subclass's
 * CreateMonitor for a monitor and then calls UpdateMonitor. The geometric monitors check their
 * objects with the monitor class's CanCreate, both for menu suitability and again at run time. The
 * atom-based monitors fall back to a whole-document monitor when too few atoms are given.
 */
#include "commands/CmdMonitor.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Keeps only the Atom3d objects, in their order, and skips nulls; other selected objects such as
// bonds are dropped.
OrdCollection AtomsOf(const OrdCollection& objects)
{
    OrdCollection atoms;
    for (int i = 0; i < objects.GetSize(); ++i)
        if (objects[i] != nullptr && objects[i]->IsA(Atom3d::classType))
            atoms.Add(objects[i]);
    return atoms;
}

// The topmost selected objects, the set the menu tests.
OrdCollection TopmostSelected(const ChemDoc* doc)
{
    OrdCollection selected;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr)
        doc->GetTreeRoot()->GetSelectionSet(selected, TreeRoot::topmostObjects);
    return selected;
}

// The objects' nearest common ancestor; a lone object (a bond for a
// dihedral) is measured from its parent, never holds its own monitor.
Object* ParentOf(const OrdCollection& objects)
{
    Object* ancestor = objects.FindCommonAncestor();
    if (objects.GetSize() == 1 && ancestor != nullptr)
        return ancestor->GetParent();
    return ancestor;
}

} // namespace

void CmdMonitor::ExtractObjects(const ChemDoc& doc)
{
    if (doc.GetTreeRoot() != nullptr)
        ExtractObjects(*doc.GetTreeRoot());
}

void CmdMonitor::ExtractObjects(const TreeRoot& root)
{
    OrdCollection selected;
    // The selection set is read only; the root's query is not const.
    const_cast<TreeRoot&>(root).GetSelectionSet(selected, TreeRoot::allObjects);
    SetObjects(selected);
}

void CmdMonitor::SetObjects(const BaseCollection& objects)
{
    // Replaces any earlier references; the stored set is what every later run measures.
    m_objects = objects;
}

void CmdMonitor::GetObjects(const ChemDoc& doc, BaseCollection& objects)
{
    if (doc.GetTreeRoot() != nullptr)
        GetObjects(*doc.GetTreeRoot(), objects);
}

void CmdMonitor::GetObjects(const TreeRoot& root, BaseCollection& objects)
{
    // The selection is taken only while the store is empty, so once a non-empty selection is kept,
    // later runs ignore the current selection.
    if (m_objects.empty())
        ExtractObjects(root);
    for (const OIV& reference : m_objects) {
        Object* object = reference.GetObject(root);
        if (object != nullptr && !object->IsClipped())
            objects.Add(object);
    }
}

bool CmdMonitor::Do(ChemDoc* doc)
{
    TreeRoot* root = RootOf(doc);
    if (root == nullptr)
        return false;
    OrdCollection objects;
    GetObjects(*root, objects);
    Monitor* monitor = CreateMonitor(*doc, objects);
    if (monitor == nullptr)
        return false;
    // UpdateMonitor runs only when a monitor was made; a failed CanCreate leaves the selection as
    // it was.
    UpdateMonitor(*doc, *monitor);
    return true;
}

void CmdMonitor::UpdateMonitor(ChemDoc& doc, Monitor&) const
{
    doc.GetTreeRoot()->UnSelect(true);
}

TreeRoot* CmdMonitor::RootOf(const ChemDoc* doc)
{
    return doc != nullptr ? doc->GetTreeRoot() : nullptr;
}

bool CmdMonitor::HoldsAtom(const ChemDoc* doc)
{
    const TreeRoot* root = RootOf(doc);
    return root != nullptr && root->HasDescendent(Atom::classType);
}

// Distance, angle, dihedral and torsion.

CmdDistanceMonitor::CmdDistanceMonitor(const ChemDoc* doc)
{
    if (doc != nullptr)
        ExtractObjects(*doc);
}

Command* CmdDistanceMonitor::Create(const char*)
{
    return new CmdDistanceMonitor;
}

bool CmdDistanceMonitor::IsSuitable(const ChemDoc* doc) const
{
    // The menu test uses the topmost selected objects while the run uses every selected one, so
    // the two can see different sets.
    return RootOf(doc) != nullptr && DistanceMonitor::CanCreate(TopmostSelected(doc));
}

Monitor* CmdDistanceMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects) const
{
    if (!DistanceMonitor::CanCreate(objects))
        return nullptr;
    return new DistanceMonitor(ParentOf(objects), objects);
}

CmdAngleMonitor::CmdAngleMonitor(const ChemDoc* doc)
{
    if (doc != nullptr)
        ExtractObjects(*doc);
}

Command* CmdAngleMonitor::Create(const char*)
{
    return new CmdAngleMonitor;
}

bool CmdAngleMonitor::IsSuitable(const ChemDoc* doc) const
{
    return RootOf(doc) != nullptr && AngleMonitor::CanCreate(TopmostSelected(doc));
}

Monitor* CmdAngleMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects) const
{
    if (!AngleMonitor::CanCreate(objects))
        return nullptr;
    return new AngleMonitor(ParentOf(objects), objects);
}

CmdDihedralMonitor::CmdDihedralMonitor(const ChemDoc* doc)
{
    if (doc != nullptr)
        ExtractObjects(*doc);
}

bool CmdDihedralMonitor::IsSuitable(const ChemDoc* doc) const
{
    return RootOf(doc) != nullptr && DihedralMonitor::CanCreate(TopmostSelected(doc));
}

Monitor* CmdDihedralMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects) const
{
    if (!DihedralMonitor::CanCreate(objects))
        return nullptr;
    return new DihedralMonitor(ParentOf(objects), objects);
}

Monitor* CmdBondDihedralMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    if (!DihedralMonitor::CanCreate(objects))
        return nullptr;
    return new DihedralMonitor(doc.GetTreeRoot(), objects);
}

void CmdBondDihedralMonitor::UpdateMonitor(ChemDoc&, Monitor& monitor) const
{
    monitor.UnSelect(false);
}

// Shares the dihedral command's selection capture and suitability test; only the monitor class
// differs.
CmdTorsionMonitor::CmdTorsionMonitor(const ChemDoc* doc) : CmdDihedralMonitor(doc) {}

Command* CmdTorsionMonitor::Create(const char*)
{
    return new CmdTorsionMonitor;
}

Monitor* CmdTorsionMonitor::CreateMonitor(ChemDoc&, OrdCollection& objects) const
{
    if (!DihedralMonitor::CanCreate(objects))
        return nullptr;
    return new TorsionMonitor(ParentOf(objects), objects);
}

// Monitors of atoms, or of the whole document.

Command* CmdHBondMonitor::Create(const char*)
{
    return new CmdHBondMonitor;
}

Monitor* CmdHBondMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    TreeRoot* root = doc.GetTreeRoot();
    const OrdCollection atoms = AtomsOf(objects);
    // With 0 or 1 atoms, for example one atom plus a bond selected, the monitor covers the whole
    // document instead.
    if (atoms.GetSize() < 2)
        return new HBondMonitor(root);
    return new HBondMonitor(root, atoms, true);
}

Command* CmdBumpMonitor::Create(const char*)
{
    return new CmdBumpMonitor;
}

Monitor* CmdBumpMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    TreeRoot* root = doc.GetTreeRoot();
    const OrdCollection atoms = AtomsOf(objects);
    if (atoms.GetSize() < 2)
        return new BumpMonitor(root);
    return new BumpMonitor(root, atoms);
}

Command* CmdStructureMonitor::Create(const char*)
{
    return new CmdStructureMonitor;
}

Monitor* CmdStructureMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    TreeRoot* root = doc.GetTreeRoot();
    const OrdCollection atoms = AtomsOf(objects);
    if (atoms.GetSize() < 2)
        return new StructureMonitor(root);
    return new StructureMonitor(root, atoms);
}

Command* CmdChiralityMonitor::Create(const char*)
{
    return new CmdChiralityMonitor;
}

Monitor* CmdChiralityMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    const OrdCollection atoms = AtomsOf(objects);
    // Here the cutoff is zero atoms, not two: a single selected atom still gets its molecule's
    // monitor.
    if (atoms.GetSize() == 0)
        return new ChiralityMonitor(doc.GetTreeRoot());
    // Molecules in the order of their first selected atom.
    std::vector<Object*> molecules;
    const FilterType isMolecule(Molecule::classType, Filter::include);
    for (int i = 0; i < atoms.GetSize(); ++i) {
        Object* molecule = atoms[i]->FindAncestor(isMolecule);
        // Atoms with no Molecule ancestor are skipped, and a molecule reached again is not added
        // twice: atoms A1, B1, A2 in molecules A and B give A then B.
        if (molecule != nullptr && std::find(molecules.begin(), molecules.end(), molecule) == molecules.end())
            molecules.push_back(molecule);
    }
    Monitor* last = nullptr;
    for (Object* molecule : molecules)
        last = new ChiralityMonitor(molecule);
    // Only the last monitor reaches Do and so goes through UpdateMonitor; if no atom had a
    // molecule the result is null and Do returns false.
    return last;
}
