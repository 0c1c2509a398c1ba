/*
 * Maps a script word to a hybridization and applies it to the atoms Do picks. Do gathers object
 * identifiers first, then looks each atom up again, sets the value, optionally makes its hydrogens
 * again and sets the value once more.
 */
#include "commands/CmdHybridization.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct HybridizationWord {
    const char* word;
    Atom::HybridizationType value;
};

// Searched in order by Create; several words share one value, and the first entry whose word
// matches wins.
const HybridizationWord hybridizationWords[] = {
    {"sp", Atom::Sp},
    {"linear", Atom::Sp},
    {"sp2", Atom::Sp2},
    {"trigonal", Atom::Sp2},
    {"sp3", Atom::Sp3},
    {"tetrahedral", Atom::Sp3},
    {"squareplanar", Atom::SquarePlanar},
    {"trigonalbipyramid", Atom::TrigonalBipyramid},
    {"squarepyramid", Atom::SquarePyramid},
    {"trigonalantiprism", Atom::TrigonalAntiprism},
    {"trigonalprism", Atom::TrigonalPrism},
    {"octahedral", Atom::Octahedral},
    {"pentagonalbipyramid", Atom::PentagonalBipyramid},
    {"squareantiprism", Atom::SquareAntiprism},
};

} // namespace

CmdHybridization::CmdHybridization(Atom::HybridizationType hybridization) : m_hybridization(hybridization) {}

CmdHybridization::~CmdHybridization() = default;

Command* CmdHybridization::Create(const char* args)
{
    const std::string word = args != nullptr ? args : "";
    for (const HybridizationWord& entry : hybridizationWords)
        if (ScriptWords::IsKeyword(word, entry.word))
            return new CmdHybridization(entry.value);
    // No match, including a null or empty argument, gives the perceiving value.
    return new CmdHybridization(Atom::Perceive);
}

Command* CmdHybridization::Copy() const
{
    return new CmdHybridization(*this);
}

std::string CmdHybridization::GetName() const
{
    return "Change Hybridization";
}

bool CmdHybridization::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // Starts from the document setting; the loop below may turn it on but never off.
    bool update = doc->GetUpdateHydrogens();
    OrdCollection atoms;
    root->GetSelectionSet(atoms, Atom::classType, TreeRoot::allObjects);
    std::vector<uint32_t> ids;
    // With no atom selected, every atom below the root is taken.
    if (atoms.GetSize() == 0) {
        DescendentIterator walk(root, Atom::classType, false);
        while (Object* atom = walk.GetNext())
            ids.push_back(atom->GetOID());
    } else {
        for (int i = 0; i < atoms.GetSize(); ++i)
            ids.push_back(atoms.GetAt(i)->GetOID());
    }

    const auto value = static_cast<Atom::HybridizationType>(m_hybridization);
    // Hydrogen updates delete hydrogens: every atom is found again.
    for (uint32_t id : ids) {
        // An identifier whose atom is gone, such as a hydrogen removed by an earlier update, is
        // skipped.
        auto* atom = dynamic_cast<Atom*>(Object::GetObject(id));
        if (atom == nullptr)
            continue;
        // Example: with updating off and atoms A (no hydrogens), B (two) and C (none) in that
        // order, A is not updated but B and C are.
        if (atom->GetNumHydrogens() > 0)
            update = true;
        atom->SetHybridization(value);
        if (update)
            atom->UpdateHydrogens(Atom::AllAtoms, true);
        // The hydrogen update may have perceived another one.
        atom->SetHybridization(value);
    }
    return true;
}
