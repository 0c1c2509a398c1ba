#pragma once
// Finds hydrogen bonds between donor and acceptor atoms and draws each as a
// dashed line: over every atom below its parent, or between the atoms of a
// selection and the rest of the parent's atoms (and, when asked, among the
// selected atoms). The atoms say themselves whether they are donors or
// acceptors; an atom may be both, and a pair is drawn and counted once.
//
// The pairs are found by a neighbour search when the monitor is recalculated
// and kept; a drawing and the count show those of them with a visible atom.
// Any atom made, deleted, recharged, re-elemented, (de)activated or rebonded
// below the parent marks the pairs stale, so that none outlives its atoms.

#include "datamodel/monitors/GeometryMonitor.h"

#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;

class HBondMonitor : public GeometryMonitor {
    DECLARE_MODEL_CLASS(HBondMonitor)

public:
    static constexpr double defaultDistanceCriterion = 6.25;
    static constexpr double defaultHeavyAtomCriterion = 10.25;

    HBondMonitor();
    // Tree-wide: every atom below parent.
    explicit HBondMonitor(Object* parent);
    // The donors and acceptors of the selection, paired with the other atoms
    // below parent, and with each other when internal.
    HBondMonitor(Object* parent, const OrdCollection& selection, bool internal);

    // The GeometryMonitor form, then the tree-wide flag as a byte.
    void Serialize(CArchive& ar) override;
    // "HBondMonitor Tree Monitor", "HBondMonitor Internal HBs",
    // "HBondMonitor DistCriterion", "HBondMonitor NoHDistCriterion".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void NormalDisplay(DisplayList3D& list) override;

    // Object's, then "Hydrogen Bonds" (read-only) and "Distance Criterion".
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // "Hydrogen Bonds": "%d", what a drawing now shows; "Distance Criterion": "%.2f".
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Distance Criterion": above 0 and at most 100; the heavy-atom criterion
    // follows as 1.65 times its square.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    virtual bool GetDisplayInternalHBonds() const { return m_internal; }
    virtual void SetDisplayInternalHBonds(bool internal);

    bool IsTreeMonitor() const { return m_treeMonitor; }
    // Squared distances: with a hydrogen as donor, and with a heavy atom.
    double GetDistanceCriterion() const { return m_distanceCriterion; }
    double GetHeavyAtomCriterion() const { return m_heavyAtomCriterion; }

protected:
    HBondMonitor(const HBondMonitor& other);

    void Calculate() override;
    bool ShouldDeleteMonitor() const override { return false; }
    // Whether the two atoms, at these positions, form a hydrogen bond: one of
    // them shown, within the criterion, more than four bonds apart.
    bool IsHBondingPair(const Point3d& acceptorPosition, const Point3d& donorPosition, Atom* acceptor,
                        Atom* donor);
    // Watches the unclipped donors (acceptors) of list for moves.
    void CollectDonorAtoms(const OrdCollection& list);
    void CollectAcceptorAtoms(const OrdCollection& list);

private:
    void RegisterOnParent();
    // Watches the unclipped atoms of list that play the role for moves.
    void CollectAtomsInRole(const OrdCollection& list, bool (Atom::*inRole)() const);
    void FindPairs();
    // The criterion is the donor's: a hydrogen's or a heavy atom's.
    bool IsWithinCriterion(const Point3d& acceptorPosition, const Point3d& donorPosition, const Atom* donor) const;
    int CountShown() const;

    bool m_treeMonitor = false;
    bool m_internal = false;
    double m_distanceCriterion = defaultDistanceCriterion;
    double m_heavyAtomCriterion = defaultHeavyAtomCriterion;
    // Donor, acceptor.
    std::vector<std::pair<Atom*, Atom*>> m_pairs;
};

} // namespace Orlun_MolecularDataModel
