/*
 * Turns a script word into a marker command and runs it. Do first collects the ids of the selected
 * atoms. For each id that still gives an atom with a parent and at most one heavy neighbour, it
 * makes the marker under the same parent, copies the atom's place and display style, removes the
 * atom's hydrogens, deletes the atom and bonds its former neighbours to the marker with single
 * bonds. Ids rather than pointers are kept, and each is looked up again just before use.
 */
#include "commands/CmdAddMarker.h"

#include "commands/ScriptWords.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Head.h"
#include "datamodel/molecule/RGroup.h"
#include "datamodel/molecule/Tail.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A marker stands this far from its one neighbour.
const double markerBondLength = 1.55;

// Counts the attached neighbours that are not hydrogen atoms; null entries are skipped, and a
// non-atom Bondable counts as heavy.
int CountHeavyNeighbours(const Atom& atom)
{
    int count = 0;
    for (int i = 0; i < atom.GetNumBonds(); ++i) {
        const Bondable* neighbour = atom.GetAttached(i);
        if (neighbour != nullptr &&
            !(neighbour->IsA(Atom::classType) && static_cast<const Atom*>(neighbour)->GetAtomicNumber() == 1))
            ++count;
    }
    return count;
}

// Returns null for a type outside the three markers; Do rejects such types before it gets here.
Atom3d* MakeMarker(CmdAddMarker::MarkerType type, Object* parent)
{
    switch (type) {
    case CmdAddMarker::RGroupMarker:
        return new RGroup(parent);
    case CmdAddMarker::HeadMarker:
        return new Head(parent);
    case CmdAddMarker::TailMarker:
        return new Tail(parent);
    }
    return nullptr;
}

} // namespace

CmdAddMarker::CmdAddMarker(MarkerType type) : m_type(type) {}

CmdAddMarker::~CmdAddMarker() = default;

Command* CmdAddMarker::Create(const char* args)
{
    // Null args read as empty text, which gives an R-group.
    const std::string word = args != nullptr ? args : "";
    if (ScriptWords::IsKeyword(word, "Head"))
        return new CmdAddMarker(HeadMarker);
    if (ScriptWords::IsKeyword(word, "Tail"))
        return new CmdAddMarker(TailMarker);
    return new CmdAddMarker(RGroupMarker);
}

Command* CmdAddMarker::Copy() const
{
    return new CmdAddMarker(*this);
}

std::string CmdAddMarker::GetName() const
{
    switch (m_type) {
    case RGroupMarker:
        return "Add RGroup(s)";
    case HeadMarker:
        return "Add Head Marker";
    case TailMarker:
        return "Add Tail Marker";
    default:
        return "Add Marker Atom";
    }
}

bool CmdAddMarker::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    return root != nullptr && root->GetNumSelected(Geometric::classType, TreeRoot::allObjects) > 0;
}

bool CmdAddMarker::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr || m_type < RGroupMarker || m_type > TailMarker)
        return false;
    OrdCollection selected;
    root->GetSelectionSet(selected, Atom::classType, TreeRoot::allObjects);
    std::vector<uint32_t> ids;
    for (int i = 0; i < selected.GetSize(); ++i)
        ids.push_back(selected.GetAt(i)->GetOID());

    int made = 0;
    for (uint32_t id : ids) {
        auto* atom = dynamic_cast<Atom*>(Object::GetObject(id));
        // Skipped: ids that no longer give an atom, atoms without a parent, and atoms with two or
        // more heavy neighbours.
        if (atom == nullptr || atom->GetParent() == nullptr || CountHeavyNeighbours(*atom) > 1)
            continue;
        Atom3d* marker = MakeMarker(static_cast<MarkerType>(m_type), atom->GetParent());
        marker->SetXYZ(atom->GetXYZ());
        marker->SetDisplayStyle(atom->GetDisplayStyle());
        // Hydrogens are removed before the neighbours are listed, so they are not rebonded to the
        // marker.
        atom->RemoveHydrogens(Atom::AllAtoms);
        // The neighbours are collected before the atom is deleted, so they can then be bonded to
        // the marker.
        std::vector<Bondable*> neighbours;
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            neighbours.push_back(atom->GetAttached(i));
        delete atom;
        for (Bondable* neighbour : neighbours)
            marker->MakeBond(neighbour, Bond::Single);
        // Only a marker with exactly one bond is moved, along the line from its neighbour to 1.55
        // away; for example, a neighbour at the origin and a marker at (3, 0, 0) gives (1.55, 0,
        // 0).
        if (marker->GetNumBonds() == 1) {
            const Point3d from = marker->GetAttached(0)->GetXYZ();
            marker->SetXYZ(from + ChangeLength(marker->GetXYZ() - from, markerBondLength));
        }
        ++made;
    }
    // False only when no atom was replaced.
    return made > 0;
}
