#include "chemistry/CleanAtoms.h"

#include "chemistry/ForceFieldElements.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"

#include <algorithm>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

// The largest move of a coordinate in one step.
constexpr double maximumMove = 0.5;

// Calls visit on every Atom3d below each object of the collection, the
// object itself included, depth first.
template <typename Visit>
void ForEachAtom(const OrdCollection& objects, Visit visit)
{
    for (int i = 0; i < objects.GetSize(); ++i) {
        const Object* object = objects.GetAt(i);
        if (object == nullptr)
            continue;
        DescendentIterator walk(object, Atom3d::classType, true);
        while (Object* atom = walk.GetNext())
            visit(static_cast<Atom3d*>(atom));
    }
}

} // namespace

CleanAtoms::CleanAtoms() = default;

CleanAtoms::~CleanAtoms() = default;

void CleanAtoms::SetApplyTo(const OrdCollection* move, const OrdCollection* fixed)
{
    ClearArrays();
    m_placeHydrogens.clear();
    std::vector<Atom3d*> collected;
    if (move != nullptr) {
        // Every collected atom and its neighbours are marked as outside the
        // set: a neighbour's scratch word is read to find its number.
        ForEachAtom(*move, [&collected](Atom3d* atom) {
            collected.push_back(atom);
            SetIndex(atom, -1);
            for (int b = 0; b < atom->GetNumBonds(); ++b)
                SetIndex(atom->GetAttached(b), -1);
        });
    }
    if (!collected.empty()) {
        SetCollection fixedAtoms(47, 50);
        if (fixed != nullptr)
            ForEachAtom(*fixed, [&fixedAtoms](Atom3d* atom) { fixedAtoms.Add(atom); });
        InitArrays(static_cast<int>(collected.size()));
        for (Atom3d* atom : collected) {
            // An atom reached twice (below two objects to move) enters once.
            if (GetIndex(atom) >= 0 || SkipCarbonHydrogen(atom))
                continue;
            const bool isFixed = fixedAtoms.IsMember(atom);
            AddAtom(atom, isFixed);
            m_placeHydrogens.push_back(LeavesOutHydrogens(atom) && !(isFixed && HydrogensFixed(atom, fixedAtoms)));
        }
    }
    Setup();
}

bool CleanAtoms::LeavesOutHydrogens(Atom3d* atom) const
{
    return atom->GetAtomicNumber() == carbon && !(m_keepStereogenicCenters && IsStereogenicCarbon(atom));
}

bool CleanAtoms::HydrogensFixed(const Atom3d* atom, const SetCollection& fixed)
{
    for (int b = 0; b < atom->GetNumBonds(); ++b) {
        Bondable* neighbour = atom->GetAttached(b);
        if (IsAtomOf(neighbour, hydrogen) && !fixed.IsMember(neighbour))
            return false;
    }
    return true;
}

void CleanAtoms::SetApplyTo(Object* object)
{
    OrdCollection move;
    move.Add(object);
    SetApplyTo(&move, nullptr);
}

void CleanAtoms::PlaceLeftOutHydrogens(Atom3d* carbon)
{
    carbon->UpdateHydrogens(Atom::AllAtoms, true);
}

void CleanAtoms::UpdateCoords(double step)
{
    auto move = [step](double force) { return std::clamp(force * step, -maximumMove, maximumMove); };
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        if (m_fixed[i])
            continue;
        const Vector3d& force = m_forces[i];
        m_positions[i] += Vector3d(move(force.x), move(force.y), move(force.z));
    }
}

void CleanAtoms::Finished()
{
    // Every atom first: a carbon's hydrogens are placed from where its
    // neighbours end up.
    for (size_t i = 0; i < m_atoms.size(); ++i)
        m_atoms[i]->SetXYZ(m_positions[i].ToPoint());
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        if (m_placeHydrogens[i] && m_atoms[i]->GetNumHydrogens() > 0)
            PlaceLeftOutHydrogens(m_atoms[i]);
    }
    if (!m_updateProperty)
        return;
    // Each molecule its own slot's total (atoms under no molecule add to
    // slot 0).
    std::vector<uint8_t> written(static_cast<size_t>(std::max(m_numMolecules, 1)), 0);
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        Molecule* molecule = m_molecules[i];
        const auto slot = static_cast<size_t>(m_moleculeIndex[i]);
        if (molecule == nullptr || written[slot])
            continue;
        written[slot] = 1;
        molecule->SetProperty("Clean Energy", static_cast<float>(m_energy.GetTotalEnergy(m_moleculeIndex[i])), 0u);
    }
}

} // namespace Orlun_MolecularDataModel
