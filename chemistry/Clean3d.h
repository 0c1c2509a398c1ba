#pragma once
// The force-field minimiser's common part: a working copy of the atoms
// (positions and forces in double precision, fixed flags, molecules,
// effective radii and charges), the bond, angle and torsion terms built for
// it, the pair flags that keep bonded and close neighbours out of the
// non-bonded term, and one evaluation of the energy and of every atom's
// force. A subclass chooses the atoms (SetApplyTo).
//
// Atoms are numbered 0 .. N - 1 in the working set; an atom's number is kept
// in its scratch word (-1 for an atom beside the set), so the scratch words
// of the atoms involved are overwritten. The working set keeps raw pointers:
// it is valid only while the document is not edited.

#include "chemistry/AngleTerm.h"
#include "chemistry/BondTerm.h"
#include "chemistry/CleanEnergy.h"
#include "chemistry/CleanTime.h"
#include "chemistry/TorsionTerm.h"
#include "chemistry/Vector3d.h"
#include "core/Point3d.h"
#include "core/Random.h"
#include "datamodel/objects/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom3d;
class Molecule;
class NeighborList;
class OrdCollection;

class Clean3d {
public:
    // What the pair flags record of two atoms.
    enum PairFlag : uint8_t {
        Bonded = 1,
        OneThree = 2,
        OneFour = 4,
        OneThreeBonded = 8,
        OneFourBonded = 16,
    };

    virtual ~Clean3d();

    // Relaxes the working set by steepest descent and writes it back. True
    // when there was nothing to do or the descent converged, false when it
    // stopped at the cycle limit.
    virtual bool Clean();
    // The cycle limit of the next Clean: below 0 means 1000, 0 one
    // evaluation of the energy without moving anything.
    virtual void SetNumCycles(int cycles);
    // Whether the hydrogen of a stereogenic carbon takes part (read when the
    // working set is built).
    virtual void SetKeepStereogenicCenters(bool keep);
    // Whether the write-back stores each molecule's energy as "Clean Energy".
    virtual void UpdateProperty(bool update);
    // Builds the working set from the objects to move and those to hold fixed.
    virtual void SetApplyTo(const OrdCollection* move, const OrdCollection* fixed) = 0;
    virtual void SetApplyTo(Object* object) = 0;

    // The term kinds that an evaluation runs; all on at first.
    void SetDoBondEnergy(bool on) { m_doBondEnergy = on; }
    void SetDoAngleEnergy(bool on) { m_doAngleEnergy = on; }
    void SetDoTorsionEnergy(bool on) { m_doTorsionEnergy = on; }
    void SetDoNonbondEnergy(bool on) { m_doNonbondEnergy = on; }

    // The energies of the last evaluation.
    const CleanEnergy& GetEnergy() const { return m_energy; }
    // Stopwatches for profiling; the clean-up runs none of them.
    CleanTime& GetCleanTime() { return m_cleanTime; }

    // One pair's van der Waals energy (12-6 with well depth epsilon at the
    // radius sum) and electrostatic energy (coulomb q1 q2 / r, switched off
    // smoothly over the last angstrom before the cut-off; only when both
    // charges are non-zero). The force, the exact negative gradient, is added
    // to force1 and subtracted from force2. Points closer than 0.01 A count as
    // 0.1 A apart and push each other along x.
    static void CalculateNonbondPair(const Point3d& p1, const Point3d& p2, double cutoff, double radiusSum,
                                     double q1, double q2, double epsilon, double coulomb, double& vdwEnergy,
                                     double& elecEnergy, Point3d& force1, Point3d& force2);
    static void CalculateNonbondPair(const Vector3d& p1, const Vector3d& p2, double cutoff, double radiusSum,
                                     double q1, double q2, double epsilon, double coulomb, double& vdwEnergy,
                                     double& elecEnergy, Vector3d& force1, Vector3d& force2);

protected:
    // The non-bonded cut-off and the cycles between rebuilds of the pair list.
    static constexpr double nonbondCutoff = 6.0;
    static constexpr int pairListInterval = 20;
    // The step length each descent starts from.
    static constexpr double initialStep = 0.0001;

    Clean3d();

    // Before the descent: flat centres lifted, then every free atom jittered
    // by up to 0.0005 A a coordinate, which takes flat input out of its
    // plane. Neither at 0 cycles: the atoms keep their places.
    virtual void InitializeCoords();
    // Writes the working set back to the atoms.
    virtual void Finished() = 0;
    // Moves every free atom along its force by step.
    virtual void UpdateCoords(double step) = 0;
    // The free atoms' positions and forces, kept for a step taken back.
    virtual void SaveCoords();
    virtual void RestoreCoords();

    // The descent; cycles = 0 evaluates once, below 0 does nothing.
    bool SteepestDescent(int cycles);
    // An sp3 centre whose neighbours lie within 0.2 A of a plane; normal is
    // the plane's unit normal.
    bool IsFlatCenter(Atom3d* atom, Point3d& normal) const;
    // Lifts one neighbour of each flat centre above its plane and another
    // below, in the working positions.
    void FixFlatCenters();

    // Empties the working set, its terms and its pair list.
    void ClearArrays();
    // Room for count atoms.
    void InitArrays(int count);
    // Enters atom as the next of the working set: its number in its scratch
    // word, its molecule (numbered in order of first appearance; atoms under
    // no molecule share slot 0), position, effective radius and charge.
    void AddAtom(Atom3d* atom, bool fixed);
    // Builds the terms (bonds, angles, torsions), the pair flags and the
    // energy record's molecule slots.
    void Setup();
    // The terms of one atom: its bonds to later atoms, the angles it is the
    // centre of, the torsions about its bonds to earlier atoms, and its
    // out-of-plane term (added to outOfPlane, three times).
    void BondSetup(int atom);
    void AngleSetup(int atom);
    void TorsionSetup(int atom, std::vector<TorsionTerm>& outOfPlane);

    // A carbon with 4 bonds and exactly one hydrogen.
    bool IsStereogenicCarbon(Atom3d* atom) const;
    // A hydrogen on a carbon, which the carbon stands for, unless stereogenic
    // centres are kept and the carbon is one.
    bool SkipCarbonHydrogen(Atom3d* atom) const;

    // The flags of atoms i and j (in either order), 0 for none. Inline: the
    // pair list's rebuild asks it for every pair found.
    int GetPairFlags(int i, int j) const;

    // One evaluation: every force from zero, then the terms that are on. The
    // caller starts the energy record for the cycle first.
    void TotalEnergy();
    void BondEnergy();
    void AngleEnergy();
    void TorsionEnergy();
    // The non-bonded pairs within the cut-off, found again every 20th cycle
    // and whenever there are none for this working set yet; between
    // rebuilds the pairs found serve whatever their distance.
    void NonbondPairs();
    void NonbondEnergy();

    // The working-set number of atom, -1 when it is not in the set (its
    // scratch word is checked against the set).
    int FindIndex(const Object* atom) const;

    // The working-set number kept in an object's scratch word.
    static int GetIndex(const Object* object)
    {
        return static_cast<int>(reinterpret_cast<intptr_t>(object->GetTempData()));
    }
    static void SetIndex(Object* object, int index)
    {
        object->SetTempData(reinterpret_cast<void*>(static_cast<intptr_t>(index)), false);
    }

    int GetNumAtoms() const { return static_cast<int>(m_atoms.size()); }

    // The working set, by atom number.
    std::vector<Atom3d*> m_atoms;
    std::vector<Vector3d> m_positions;
    std::vector<Vector3d> m_forces;
    std::vector<uint8_t> m_fixed;
    std::vector<Molecule*> m_molecules;
    std::vector<int> m_moleculeIndex;
    std::vector<double> m_vdwRadius;
    std::vector<double> m_charge;
    int m_numMolecules = 0;

    std::vector<BondTerm> m_bondTerms;
    std::vector<AngleTerm> m_angleTerms;
    std::vector<TorsionTerm> m_torsionTerms;

    // Positions and forces as SaveCoords kept them.
    std::vector<Vector3d> m_savedPositions;
    std::vector<Vector3d> m_savedForces;

    int m_numCycles = 1000;
    int m_cycle = 0;
    bool m_doBondEnergy = true;
    bool m_doAngleEnergy = true;
    bool m_doTorsionEnergy = true;
    bool m_doNonbondEnergy = true;
    bool m_keepStereogenicCenters = true;
    bool m_updateProperty = true;

    CleanEnergy m_energy;
    CleanTime m_cleanTime;
    // Each clean-up draws its own sequence: the same state cleans to the same
    // result whatever ran before.
    RandomInteger m_random;

    // The non-bonded pairs, i < j, ordered by i, with their flags (0 or 1-4).
    std::unique_ptr<NeighborList> m_neighborList;
    std::vector<int> m_pairFirst;
    std::vector<int> m_pairSecond;
    std::vector<uint8_t> m_pairFlags;
    // Scratch of the rebuild, kept between rebuilds: the pairs the list
    // finds, in rows by the smaller atom.
    std::vector<int> m_foundRowStart;
    std::vector<int> m_foundPartners;
    // Scratch of the non-bonded evaluation, kept to spare an allocation per
    // cycle: each atom's and each molecule slot's pair energies.
    std::vector<double> m_atomVdwEnergy;
    std::vector<double> m_atomElecEnergy;
    std::vector<double> m_moleculeVdwEnergy;
    std::vector<double> m_moleculeElecEnergy;

private:
    // The table of each atom's neighbours by working-set number, in bond order
    // (-1 for those outside the set), kept while the terms are built; rows
    // are added in atom order.
    void AddNeighborRow(int atom);
    std::span<const int> Neighbors(int atom) const;
    // Every one of the atoms is fixed.
    bool IsFixed(std::initializer_list<int> atoms) const;
    // Records flag for the pair a, b; Setup merges the records into rows.
    void AddPairFlag(int a, int b, PairFlag flag);
    void BuildPairFlagRows();

    // The number of each molecule of the working set.
    std::unordered_map<const Molecule*, int> m_moleculeNumbers;

    std::vector<int> m_neighborStart;
    std::vector<int> m_neighbor;

    // The flags are kept only for the pairs that have some (a few per atom),
    // in rows: row i lists the partners j > i with their flags, by j.
    struct PairRecord {
        int low;
        int high;
        uint8_t flag;
    };
    struct FlaggedPartner {
        int partner;
        uint8_t flags;
    };
    std::vector<PairRecord> m_pairRecords;
    std::vector<int> m_flagRowStart;
    std::vector<FlaggedPartner> m_flagged;
    // Scratch of the pair list's rebuild, by atom: what leaves its pairs
    // out (fixed, no radius), and its flags with the atom of the row at hand
    // (those marked for an earlier row are stale). One load per pair.
    struct PartnerMark {
        int row;
        uint8_t flags;
        bool fixed;
        bool noRadius;
    };
    std::vector<PartnerMark> m_partnerMarks;
};

inline int Clean3d::GetPairFlags(int i, int j) const
{
    const int low = std::min(i, j);
    const int high = std::max(i, j);
    if (low < 0 || static_cast<size_t>(low) + 1 >= m_flagRowStart.size())
        return 0;
    const auto row = static_cast<size_t>(low);
    for (int k = m_flagRowStart[row]; k < m_flagRowStart[row + 1]; ++k) {
        if (m_flagged[static_cast<size_t>(k)].partner == high)
            return m_flagged[static_cast<size_t>(k)].flags;
    }
    return 0;
}

} // namespace Orlun_MolecularDataModel
