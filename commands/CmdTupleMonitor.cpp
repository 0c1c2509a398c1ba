/*
 * Handles tethers, the tuple monitors that tie objects together. CmdTupleMonitor::IsSuitable
 * decides whether the selection can form a new tether or extend the one selected tether.
 * CreateMonitor then either adds the selected atoms to that tether or builds a new one under the
 * common ancestor of the other objects, copying line display from existing tethers. The hide/show
 * and line commands scan every tether below the root and set all of them one way, in the direction
 * their menu text names. TethersBelow supplies the tether list for all of them.
 */
#include "commands/CmdTupleMonitor.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<TupleMonitor*> TethersBelow(const Object* root)
{
    std::vector<TupleMonitor*> tethers;
    // The list is a snapshot taken in walk order, so callers can change tethers while looping over
    // it.
    DescendentIterator walk(root, TupleMonitor::classType, false);
    while (Object* object = walk.GetNext())
        tethers.push_back(static_cast<TupleMonitor*>(object));
    return tethers;
}

// The tethers of objects, and the rest without tethers and molecules.
void Split(const OrdCollection& objects, std::vector<TupleMonitor*>& tethers, OrdCollection& rest)
{
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* object = objects[i];
        if (object == nullptr)
            continue;
        // Molecules are dropped, not passed on, and null entries are skipped.
        if (object->IsA(TupleMonitor::classType))
            tethers.push_back(static_cast<TupleMonitor*>(object));
        else if (!object->IsA(Molecule::classType))
            rest.Add(object);
    }
}

} // namespace

CmdTupleMonitor::CmdTupleMonitor(const ChemDoc* doc)
{
    if (doc != nullptr)
        ExtractObjects(*doc);
}

Command* CmdTupleMonitor::Create(const char*)
{
    return new CmdTupleMonitor;
}

bool CmdTupleMonitor::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = RootOf(doc);
    if (root == nullptr)
        return false;
    OrdCollection selected;
    // The selection is split by hand here and keeps molecules in others, unlike Split in
    // CreateMonitor, which drops them.
    root->GetSelectionSet(selected, TreeRoot::allObjects);
    std::vector<TupleMonitor*> tethers;
    OrdCollection others;
    for (int i = 0; i < selected.GetSize(); ++i) {
        if (selected[i]->IsA(TupleMonitor::classType))
            tethers.push_back(static_cast<TupleMonitor*>(selected[i]));
        else
            others.Add(selected[i]);
    }
    if (tethers.empty())
        return TupleMonitor::CanCreate(others);
    // Two or more selected tethers cannot be combined, so the command is not offered.
    if (tethers.size() > 1)
        return false;
    // Every molecule may come up once: the tether's, then each added object's.
    const FilterType isMolecule(Molecule::classType, Filter::include);
    std::vector<Object*> molecules;
    // An object outside any molecule always passes. One whose molecule was already seen fails: a
    // tether over molecules A and B accepts an atom of C but not one of A.
    auto reachesNew = [&](const Object* object) {
        Object* molecule = object->FindAncestor(isMolecule);
        if (molecule == nullptr)
            return true;
        if (std::find(molecules.begin(), molecules.end(), molecule) != molecules.end())
            return false;
        molecules.push_back(molecule);
        return true;
    };
    const TupleMonitor& tether = *tethers.front();
    // The tether's own items register their molecules first; null items are passed over.
    for (int i = 0; i < tether.GetNumItemsMonitoring(); ++i)
        if (const Object* item = tether.GetItem(i); item != nullptr && !reachesNew(item))
            return false;
    for (int i = 0; i < others.GetSize(); ++i)
        if (!reachesNew(others[i]))
            return false;
    return true;
}

Monitor* CmdTupleMonitor::CreateMonitor(ChemDoc& doc, OrdCollection& objects) const
{
    std::vector<TupleMonitor*> tethers;
    OrdCollection rest;
    Split(objects, tethers, rest);
    // With exactly one tether, only atoms are added to it, other objects are ignored, and the
    // existing tether is returned instead of a new one.
    if (tethers.size() == 1) {
        for (int i = 0; i < rest.GetSize(); ++i)
            if (rest[i]->IsA(Atom::classType))
                tethers.front()->AddMonitoredItem(rest[i]);
        return tethers.front();
    }
    // With no tether or several, the tethers are set aside and a new one is built from the rest,
    // but only if TupleMonitor::CanCreate allows it.
    if (!TupleMonitor::CanCreate(rest))
        return nullptr;
    Object* parent = rest.FindCommonAncestor();
    // Line display is read before the new tether exists, so it reflects only the existing tethers;
    // if one of them shows lines, the new one does too.
    const bool showLines = ShouldShowLines(doc.GetTreeRoot());
    auto* tether = new TupleMonitor(parent, rest);
    if (showLines)
        tether->SetDisplayLines(true);
    // The count, not a free number: identifiers repeat after deletions.
    tether->SetID(static_cast<int32_t>(TethersBelow(parent).size()));
    return tether;
}

std::string CmdTupleMonitor::GetMenuName(const ChemDoc* doc) const
{
    TreeRoot* root = RootOf(doc);
    // Any selected tether switches the caption to adding objects, matching the branch
    // CreateMonitor takes.
    if (root != nullptr && root->GetNumSelected(TupleMonitor::classType, TreeRoot::allObjects) > 0)
        return "Add &Objects to Tether";
    return "&Create Tether";
}

bool CmdTupleMonitor::ShouldShowLines(const Object* root) const
{
    for (const TupleMonitor* tether : TethersBelow(root))
        if (tether->GetDisplayLines())
            return true;
    return false;
}

// Showing and hiding all tethers.

Command* CmdHideShowAlignments::Create(const char*)
{
    return new CmdHideShowAlignments;
}

bool CmdHideShowAlignments::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // One hidden tether is enough to make this run show all of them; only when all are visible
    // does it hide them.
    const bool show = AnyTuplesInvisible(root);
    for (TupleMonitor* tether : TethersBelow(root)) {
        if (show)
            tether->SetVisible(true);
        else
            tether->SetInvisible(false);
    }
    return true;
}

bool CmdHideShowAlignments::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr &&
           doc->GetTreeRoot()->HasDescendent(TupleMonitor::classType);
}

std::string CmdHideShowAlignments::GetMenuName(const ChemDoc* doc) const
{
    // The caption uses the same test as Do, so the menu names the action a run will take.
    if (doc != nullptr && doc->GetTreeRoot() != nullptr && AnyTuplesInvisible(doc->GetTreeRoot()))
        return "Show &Tethers";
    return "Hide &Tethers";
}

bool CmdHideShowAlignments::AnyTuplesInvisible(Object* root) const
{
    for (const TupleMonitor* tether : TethersBelow(root))
        if (!tether->IsVisible())
            return true;
    return false;
}

// Showing and hiding all tether lines.

Command* CmdToggleTupleLines::Create(const char*)
{
    return new CmdToggleTupleLines;
}

bool CmdToggleTupleLines::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // If one tether hides its lines, all are set to show them; otherwise all are set to hide them.
    const bool show = AnyLinesInvisible(root);
    for (TupleMonitor* tether : TethersBelow(root))
        tether->SetDisplayLines(show);
    return true;
}

bool CmdToggleTupleLines::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection applicable;
    // Suitability looks only at tethers among the applicable objects, while Do acts on every
    // tether below the root.
    root->GetApplicableObjects(applicable, TupleMonitor::classType);
    return applicable.GetSize() > 0;
}

std::string CmdToggleTupleLines::GetMenuName(const ChemDoc* doc) const
{
    // Same test as Do, so the caption matches the run.
    if (doc != nullptr && doc->GetTreeRoot() != nullptr && AnyLinesInvisible(doc->GetTreeRoot()))
        return "Show Tether &Lines";
    return "Hide Tether &Lines";
}

bool CmdToggleTupleLines::AnyLinesInvisible(Object* root) const
{
    for (const TupleMonitor* tether : TethersBelow(root))
        if (!tether->GetDisplayLines())
            return true;
    return false;
}
