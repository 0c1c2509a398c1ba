/*
 * Minimises the geometry of the molecules concerned. Do first chooses the atoms (visible ones with
 * intermolecular forces, applicable ones otherwise) and the molecules that hold them. It then
 * prepares charges, rings and hydrogens, groups the atoms into one or more runs with optional held
 * sets, and minimises each run through CleanIt. The file-level free set links the minimisation to
 * the final pass, which assigns secondary structure again to protein chains with at least one atom
 * that a run could move.
 */
#include "commands/CmdClean.h"

#include "chemistry/CleanAtoms.h"
#include "chemistry/GasteigerCharge.h"
#include "chemistry/RingPerception.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/SecondaryPredict.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The warm-up pass length used by CleanIt when the clean-up is fresh.
constexpr int freshCycles = 50;

// Collects every Atom descendant of the object, in the order the iterator yields them.
std::vector<Object*> AtomsBelow(const Object* object)
{
    std::vector<Object*> atoms;
    DescendentIterator walk(object, Atom::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.push_back(atom);
    return atoms;
}

bool Contains(const std::vector<Object*>& objects, const Object* object)
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// One minimisation: what moves, what is held, and the atoms left free to move.
struct Run {
    OrdCollection move;
    OrdCollection fixed;
    // This decides whether fixed is passed to SetApplyTo at all; when it is false, nothing in the
    // run is held.
    bool hasFixed = false;
};

} // namespace

Command* CmdClean::Create(const char*)
{
    return new CmdClean;
}

bool CmdClean::DisplayWaitCursor(ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    // The selected atom count is used, falling back to every atom under the root when nothing is
    // selected.
    int atoms = root->GetNumSelected(Atom::classType, TreeRoot::allObjects);
    if (atoms == 0)
        atoms = root->GetNumDescendents(Atom::classType);
    return atoms > GetWaitThreshold();
}

bool CmdClean::IsSuitable(const ChemDoc* doc) const
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    OrdCollection atoms;
    // Bonds are counted only when no atom is applicable.
    if (root->GetApplicableObjects(atoms, Atom::classType) > 0)
        return true;
    OrdCollection bonds;
    return root->GetApplicableObjects(bonds, Bond::classType) > 0;
}

void CmdClean::CleanIt(CleanAtoms& clean, bool fresh)
{
    if (fresh) {
        clean.SetNumCycles(freshCycles);
        clean.SetDoTorsionEnergy(false);
        clean.SetDoNonbondEnergy(false);
        clean.Clean();
    }
    // The main pass always runs, after the warm-up when there is one.
    clean.SetNumCycles(m_cycles);
    clean.SetDoTorsionEnergy(true);
    clean.SetDoNonbondEnergy(true);
    // Only the main pass can clear m_converged; the warm-up result is ignored.
    if (!clean.Clean())
        m_converged = false;
}

bool CmdClean::Do(ChemDoc* doc)
{
    TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    if (root == nullptr)
        return false;
    const bool updateHydrogens = doc->GetUpdateHydrogens();
    const bool intermolecular = doc->GetIncludeIntermolecularForces();
    const bool selectedOnly = doc->GetCleanSelectedAtoms();

    OrdCollection concerned;
    if (intermolecular)
        root->GetVisibleSet(concerned, Atom::classType, TreeRoot::allObjects);
    else
        root->GetApplicableObjects(concerned, Atom::classType);

    // Molecules in order of first appearance; atoms under none stay out.
    const FilterType isMolecule(Molecule::classType, Filter::include);
    std::vector<Object*> molecules;
    std::vector<Object*> selectedMolecules;
    bool anySelected = false;
    for (int i = 0; i < concerned.GetSize(); ++i) {
        Object* molecule = concerned[i]->FindAncestor(isMolecule);
        if (molecule == nullptr)
            continue;
        if (!Contains(molecules, molecule))
            molecules.push_back(molecule);
        if (concerned[i]->IsSelected()) {
            anySelected = true;
            if (!Contains(selectedMolecules, molecule))
                selectedMolecules.push_back(molecule);
        }
    }
    // No molecule means nothing is minimised and m_converged is left as it was.
    if (molecules.empty())
        return false;

    // One flag covers every run: if any prepared molecule has "Clean Energy", no run gets the
    // warm-up. With one fresh and one earlier-cleaned molecule, both skip it.
    bool fresh = true;
    for (Object* molecule : molecules) {
        // When something is selected, only the molecules with a selected atom get charges, rings
        // and hydrogens.
        if (!selectedMolecules.empty() && !Contains(selectedMolecules, molecule))
            continue;
        if (!molecule->HasProperty("KeepCharges"))
            GasteigerCharge(molecule, true);
        if (molecule->HasProperty("Clean Energy"))
            fresh = false;
        RingPerception rings;
        rings.SetApplyPerception(true);
        rings.SetApplyAromaticity(doc->GetPerceiveAromaticity());
        rings.SetApplyTo(molecule);
        rings.Perceive();
        // Hydrogens are added before the runs are built, so AtomsBelow places the new hydrogens in
        // the runs.
        if (updateHydrogens)
            static_cast<Molecule*>(molecule)->AddHydrogens(Atom::AllAtoms);
    }

    // Unselected atoms are held only when something is selected.
    const auto held = [&](const Object* atom) { return anySelected && !atom->IsSelected(); };
    std::vector<Run> runs;
    // Every atom that some run leaves movable; the chain pass below reads it.
    std::unordered_set<const Object*> free;
    // This gives one run over the atoms of every molecule, with the unselected atoms held when a
    // selection exists.
    if (intermolecular && selectedOnly) {
        Run& run = runs.emplace_back();
        for (Object* molecule : molecules) {
            for (Object* atom : AtomsBelow(molecule)) {
                run.move.Add(atom);
                if (held(atom))
                    run.fixed.Add(atom);
                else
                    free.insert(atom);
            }
        }
        run.hasFixed = anySelected;
    } else if (intermolecular) {
        Run& run = runs.emplace_back();
        for (Object* molecule : molecules) {
            run.move.Add(molecule);
            const bool fixed = anySelected && !Contains(selectedMolecules, molecule);
            if (fixed)
                run.fixed.Add(molecule);
            for (Object* atom : AtomsBelow(molecule))
                if (!fixed)
                    free.insert(atom);
        }
        run.hasFixed = anySelected;
    } else {
        for (Object* molecule : molecules) {
            Run& run = runs.emplace_back();
            for (Object* atom : AtomsBelow(molecule)) {
                run.move.Add(atom);
                if (selectedOnly && held(atom))
                    run.fixed.Add(atom);
                else
                    free.insert(atom);
            }
            run.hasFixed = selectedOnly && anySelected;
        }
    }

    CleanAtoms clean;
    clean.UpdateProperty(true);
    // The flag is reset to true, and any run whose main pass fails to converge clears it.
    m_converged = true;
    for (Run& run : runs) {
        clean.SetApplyTo(&run.move, run.hasFixed ? &run.fixed : nullptr);
        CleanIt(clean, fresh);
    }

    // Only chains it could move: a chain held still keeps the helices and
    // sheets its file gave it.
    std::vector<AminoAcidChain*> chains;
    // Every amino-acid chain under the root is listed first and processed afterwards.
    DescendentIterator walk(root, AminoAcidChain::classType, false);
    while (Object* chain = walk.GetNext())
        chains.push_back(static_cast<AminoAcidChain*>(chain));
    for (AminoAcidChain* chain : chains) {
        const std::vector<Object*> atoms = AtomsBelow(chain);
        // A chain with no atom in free is left untouched.
        if (std::none_of(atoms.begin(), atoms.end(), [&](const Object* atom) { return free.count(atom) != 0; }))
            continue;
        SecondaryPredict assign(chain);
        // The chain's current colour scheme is set again.
        chain->SetColorScheme(chain->GetColorScheme());
    }
    // True even when some run did not converge; IsConverged reports that separately.
    return true;
}
