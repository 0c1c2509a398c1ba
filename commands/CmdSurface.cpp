/*
 * Creates a SolidSurface monitor over the atoms among the objects passed in, or over every atom in
 * the tree when none of them is an atom. CreateMonitor chooses a parent: the atoms' common
 * ancestor, raised to an enclosing Molecule when there is one and moved above a lone atom. It then
 * keeps only the visible, unclipped atoms, recomputes Gasteiger charges on the parent and the
 * molecules below it, and builds and styles the surface. UpdateMonitor does nothing.
 */
#include "commands/CmdSurface.h"

#include "chemistry/GasteigerCharge.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

Command* CmdSurface::Create(const char*)
{
    return new CmdSurface;
}

bool CmdSurface::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = RootOf(doc);
    if (root == nullptr)
        return false;
    // Any selected atom is enough, even when other objects are also selected.
    if (root->GetNumSelected(Atom3d::classType, TreeRoot::allObjects) > 0)
        return true;
    return !root->IsAnySelected() && root->HasDescendent(Atom3d::classType);
}

Monitor* CmdSurface::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    OrdCollection atoms;
    for (int i = 0; i < objects.GetSize(); ++i)
        if (objects[i] != nullptr && objects[i]->IsA(Atom::classType))
            atoms.Add(objects[i]);
    if (atoms.GetSize() == 0) {
        // The fallback walks the whole tree from its root.
        DescendentIterator walk(doc.GetTreeRoot(), Atom::classType, false);
        while (Object* atom = walk.GetNext())
            atoms.Add(atom);
    }
    if (atoms.GetSize() == 0)
        return nullptr;

    Object* parent = atoms.FindCommonAncestor();
    // A non-Molecule ancestor is replaced by the nearest enclosing Molecule when one exists;
    // otherwise it stays as it is.
    if (!parent->IsA(Molecule::classType))
        if (Object* molecule = parent->FindAncestor(FilterType(Molecule::classType, Filter::include)))
            parent = molecule;
    // A lone atom is its own common ancestor; its surface goes beside it.
    if (parent->IsA(Atom::classType))
        parent = parent->GetParent();

    OrdCollection shown;
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (atoms[i]->IsVisible() && !atoms[i]->IsClipped())
            shown.Add(atoms[i]);
    // Nothing visible: no surface, and the charges stay as they were.
    if (shown.GetSize() == 0)
        return nullptr;

    std::vector<Object*> molecules;
    // The parent counts when it is a Molecule itself, along with every Molecule the iterator finds
    // below it.
    if (parent->IsA(Molecule::classType))
        molecules.push_back(parent);
    DescendentIterator walk(parent, Molecule::classType, false);
    while (Object* molecule = walk.GetNext())
        molecules.push_back(molecule);
    for (Object* molecule : molecules)
        if (!molecule->HasProperty("KeepCharges"))
            GasteigerCharge(molecule, true);

    // The surface gets shown rather than atoms, so hidden and clipped atoms are left out of it.
    auto* surface = new SolidSurface(parent, shown);
    surface->SetDisplayStyle(m_style);
    // The colour scheme is chosen by its name string.
    surface->SetColorScheme("Electrostatic Potential");
    surface->SetTransparent(false);
    // The undo checkpoint copies the surface, which builds it: build it now so
    // that the document reads the same (centre, volume) before and after.
    surface->GetPropertyAsString("Volume");
    return surface;
}

void CmdSurface::UpdateMonitor(ChemDoc&, Monitor&) const {}
