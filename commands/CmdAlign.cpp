/*
 * Builds and runs the align command. Do collects every TupleMonitor (tether) below the root and
 * hands them to AlignAtoms. It then sets each surface's display style to 0 and back to its value,
 * so that each surface is rebuilt around the moved atoms, and finally refits the view.
 */
#include "commands/CmdAlign.h"

#include "chemistry/AlignAtoms.h"
#include "datamodel/graphics/Surface.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

Command* CmdAlign::Create(const char*)
{
    return new CmdAlign;
}

bool CmdAlign::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection applicable;
    // Suitability asks only whether an applicable tether exists, while Do walks all descendants.
    root->GetApplicableObjects(applicable, TupleMonitor::classType);
    return applicable.GetSize() > 0;
}

bool CmdAlign::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection tethers;
    DescendentIterator walk(root, TupleMonitor::classType, false);
    while (Object* tether = walk.GetNext())
        tethers.Add(tether);
    // With no tethers, nothing is changed, yet the command counts as done.
    if (tethers.GetSize() == 0)
        return true;
    AlignAtoms align;
    align.SetApplyTo(&tethers);
    align.Align();
    // Collected first: a rebuild must not disturb the walk.
    std::vector<Object*> surfaces;
    DescendentIterator surfaceWalk(root, Surface::classType, false);
    while (Object* surface = surfaceWalk.GetNext())
        surfaces.push_back(surface);
    for (Object* surface : surfaces) {
        // Setting the style to 0 and then restoring it forces the surface to rebuild while keeping
        // the style it had.
        const int style = surface->GetDisplayStyle();
        surface->SetDisplayStyle(0);
        surface->SetDisplayStyle(style);
    }
    doc->FitToScreen(false);
    return true;
}
