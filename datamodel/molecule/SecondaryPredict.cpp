#include "datamodel/molecule/SecondaryPredict.h"

#include "core/NeighborList.h"
#include "core/Point3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// An oxygen this close to the hydrogen three residues on (squared, 4.2 A) may
// close a helical turn.
constexpr double helixReach2 = 17.64;
// The hydrogen-bond distance (squared, 3.6 A).
constexpr double hBondReach2 = 12.96;
// The neighbour search looks a little further than the hydrogen-bond distance,
// so that rounding never hides a pair: AreHBonded decides.
constexpr double searchCutoff = 3.7;
// The neighbour list's grid spans 645 cut-offs each way; a point must lie a
// cell inside it for all its neighbours to be found.
constexpr double gridReach = 644.0 * searchCutoff;

struct Backbone {
    Atom3d* oxygen = nullptr;
    Atom3d* nitrogen = nullptr;
    Atom3d* carbon = nullptr;
    Atom3d* alpha = nullptr;
    Atom3d* hydrogen = nullptr;
};

// What the residue's finders give (the first atom child of each name, "HN"
// before "H"), in one pass over its children: the predictor visits every
// residue of large structures.
Backbone FindBackbone(const AminoAcid& residue)
{
    Backbone found;
    Atom3d* plainHydrogen = nullptr;
    auto take = [](Atom3d*& slot, Atom3d* atom) {
        if (slot == nullptr)
            slot = atom;
    };
    for (int i = 0; i < residue.GetNumChildren(); ++i) {
        TreeNode* child = residue.TreeNode::GetChild(i);
        if (child == nullptr || !child->IsA(Atom3d::classType))
            continue;
        auto* atom = static_cast<Atom3d*>(child);
        const std::string label = atom->GetLabel();
        if (label == "O")
            take(found.oxygen, atom);
        else if (label == "N")
            take(found.nitrogen, atom);
        else if (label == "C")
            take(found.carbon, atom);
        else if (label == "CA")
            take(found.alpha, atom);
        else if (label == "HN")
            take(found.hydrogen, atom);
        else if (label == "H")
            take(plainHydrogen, atom);
    }
    take(found.hydrogen, plainHydrogen);
    return found;
}

using Hydrogens = std::vector<std::optional<Point3d>>;

// The hydrogen bonds found, both ways: donors[o] the residues whose amide
// hydrogen is bonded to residue o's oxygen, acceptors[h] the reverse.
struct HydrogenBonds {
    std::vector<std::vector<int>> donors;
    std::vector<std::vector<int>> acceptors;

    bool Has(int oxygen, int hydrogen) const
    {
        const std::vector<int>& bonded = donors[static_cast<size_t>(oxygen)];
        return std::find(bonded.begin(), bonded.end(), hydrogen) != bonded.end();
    }
};

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

// The amide hydrogen of residue i. Without one and without the nitrogen's
// bonds to place it by, it is placed from the peptide bond to the previous
// residue when the two atoms lie within bonding distance; else the residue
// donates no hydrogen bond.
std::optional<Point3d> AmideHydrogen(const Backbone& backbone, const Atom3d* previousCarbon)
{
    Point3d position;
    if (AminoAcid::GetAmideHydrogenPosition(backbone.hydrogen, backbone.nitrogen, position))
        return position;
    if (backbone.nitrogen == nullptr || backbone.alpha == nullptr || previousCarbon == nullptr)
        return std::nullopt;
    const Point3d nitrogen = backbone.nitrogen->GetXYZ();
    const Point3d carbon = previousCarbon->GetXYZ();
    const double reach = backbone.nitrogen->GetBondingRadius() + previousCarbon->GetBondingRadius();
    if (!(Distance2(nitrogen, carbon) <= reach * reach))
        return std::nullopt;
    return AminoAcid::PlaceAmideHydrogen(nitrogen, backbone.alpha->GetXYZ(), carbon);
}

void AssignHelices(const std::vector<AminoAcid*>& residues, const std::vector<Backbone>& backbone,
                   const Hydrogens& hydrogens)
{
    const int n = static_cast<int>(residues.size());
    int start = -1;
    int count = 0;
    for (int i = 0; i <= n - 3; ++i) {
        const Backbone& here = backbone[static_cast<size_t>(i)];
        // A residue without its oxygen neither extends nor breaks a run.
        if (here.oxygen == nullptr)
            continue;
        const std::optional<Point3d>& hydrogen = hydrogens[static_cast<size_t>(i) + 3];
        const bool turn = hydrogen && Distance2(here.oxygen->GetXYZ(), *hydrogen) < helixReach2;
        double phi = 180.0;
        double psi = 180.0;
        const bool residueComplete = here.nitrogen != nullptr && here.alpha != nullptr && here.carbon != nullptr;
        if (residueComplete && i >= 1 && backbone[static_cast<size_t>(i) - 1].carbon != nullptr)
            phi = Torsion(backbone[static_cast<size_t>(i) - 1].carbon->GetXYZ(), here.nitrogen->GetXYZ(),
                          here.alpha->GetXYZ(), here.carbon->GetXYZ());
        if (residueComplete && backbone[static_cast<size_t>(i) + 1].nitrogen != nullptr)
            psi = Torsion(here.nitrogen->GetXYZ(), here.alpha->GetXYZ(), here.carbon->GetXYZ(),
                          backbone[static_cast<size_t>(i) + 1].nitrogen->GetXYZ());
        const bool helical = std::fabs(phi) > 20.0 && std::fabs(phi) < 100.0 && std::fabs(psi) > 20.0 &&
                             std::fabs(psi) < 80.0;
        if (turn && helical) {
            if (start < 0)
                start = i;
            ++count;
            continue;
        }
        // A run still open at the chain's end is left unassigned.
        if (start >= 0 && count >= 4)
            for (int k = start + 1; k <= i + 1; ++k)
                residues[static_cast<size_t>(k)]->SetEnvironment(AminoAcid::Helix);
        start = -1;
        count = 0;
    }
}

// Every oxygen-hydrogen pair for which bonded holds. The pairs are looked up in
// a neighbour list of the oxygens; a structure too large for its grid is
// searched pair by pair, which finds the same.
template <typename Bonded>
HydrogenBonds FindHydrogenBonds(const std::vector<Backbone>& backbone, const Hydrogens& hydrogens, Bonded bonded)
{
    const size_t n = backbone.size();
    HydrogenBonds bonds;
    bonds.donors.resize(n);
    bonds.acceptors.resize(n);
    auto test = [&](size_t o, size_t h) {
        Point3d hydrogen = *hydrogens[h];
        if (bonded(backbone[o].oxygen, hydrogen)) {
            bonds.donors[o].push_back(static_cast<int>(h));
            bonds.acceptors[h].push_back(static_cast<int>(o));
        }
    };

    // Positions relative to the centre of their box, as the grid is centred on
    // the origin.
    Point3d high = Point3d::minimum;
    Point3d low = Point3d::maximum;
    auto include = [&](const Point3d& p) {
        if (IsFinite(p)) {
            high.Maximum(p);
            low.Minimum(p);
        }
    };
    for (size_t i = 0; i < n; ++i) {
        if (backbone[i].oxygen != nullptr)
            include(backbone[i].oxygen->GetXYZ());
        if (hydrogens[i])
            include(*hydrogens[i]);
    }
    if (low.GetX() > high.GetX())
        return bonds; // no finite position: nothing is bonded
    const Point3d centre = low.MidPoint(high);
    const Point3d half = high - centre;
    if (half.GetX() > gridReach || half.GetY() > gridReach || half.GetZ() > gridReach) {
        for (size_t o = 0; o < n; ++o)
            for (size_t h = 0; h < n; ++h)
                if (backbone[o].oxygen != nullptr && hydrogens[h])
                    test(o, h);
        return bonds;
    }

    // Buckets in proportion to the chain, so that a long chain's cell lookups
    // stay as short as a short one's.
    NeighborList oxygens(searchCutoff, static_cast<int>(4 * n));
    std::vector<size_t> residueOf;
    for (size_t o = 0; o < n; ++o) {
        if (backbone[o].oxygen != nullptr) {
            oxygens.Add(backbone[o].oxygen->GetXYZ() - centre);
            residueOf.push_back(o);
        }
    }
    std::vector<int> near;
    for (size_t h = 0; h < n; ++h) {
        if (!hydrogens[h])
            continue;
        near.clear();
        oxygens.GetNeighbors(*hydrogens[h] - centre, near);
        for (int id : near)
            test(residueOf[static_cast<size_t>(id)], h);
    }
    return bonds;
}

bool IsBridge(const HydrogenBonds& bonds, int i, int j)
{
    // Two parallel patterns, then two antiparallel ones.
    return (bonds.Has(i - 1, j) && bonds.Has(j, i + 1)) || (bonds.Has(j - 1, i) && bonds.Has(i, j + 1)) ||
           (bonds.Has(i, j) && bonds.Has(j, i)) || (bonds.Has(i - 1, j + 1) && bonds.Has(j - 1, i + 1));
}

// Pairs every coiled residue i with each coiled residue j >= i + 2 that forms a
// bridge with it. Only a j whose hydrogen bond to i's neighbourhood starts one
// of the patterns can form one: those are visited in ascending order, which
// gives what visiting every j would.
void AssignStrands(const std::vector<AminoAcid*>& residues, const HydrogenBonds& bonds)
{
    const int n = static_cast<int>(residues.size());
    std::vector<int> partners;
    for (int i = 1; i <= n - 2; ++i) {
        if (residues[static_cast<size_t>(i)]->GetEnvironment() != AminoAcid::Coil)
            continue;
        partners.clear();
        for (int h : bonds.donors[static_cast<size_t>(i) - 1]) {
            partners.push_back(h);
            partners.push_back(h - 1);
        }
        for (int h : bonds.donors[static_cast<size_t>(i)])
            partners.push_back(h);
        for (int o : bonds.acceptors[static_cast<size_t>(i)])
            partners.push_back(o + 1);
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
        for (int j : partners) {
            if (j < i + 2 || j > n - 2 || residues[static_cast<size_t>(j)]->GetEnvironment() != AminoAcid::Coil)
                continue;
            if (IsBridge(bonds, i, j)) {
                residues[static_cast<size_t>(i)]->SetEnvironment(AminoAcid::Sheet);
                residues[static_cast<size_t>(j)]->SetEnvironment(AminoAcid::Sheet);
            }
        }
    }
}

// A residue whose structure neither neighbour shares goes back to Coil.
void RemoveLoneResidues(const std::vector<AminoAcid*>& residues)
{
    const size_t n = residues.size();
    std::vector<AminoAcid*> lone;
    for (size_t i = 0; i < n; ++i) {
        const AminoAcid::SecondaryStructure structure = residues[i]->GetEnvironment();
        if (structure == AminoAcid::Coil)
            continue;
        const bool sharedBefore = i > 0 && residues[i - 1]->GetEnvironment() == structure;
        const bool sharedAfter = i + 1 < n && residues[i + 1]->GetEnvironment() == structure;
        if (!sharedBefore && !sharedAfter)
            lone.push_back(residues[i]);
    }
    for (AminoAcid* residue : lone)
        residue->SetEnvironment(AminoAcid::Coil);
}

} // namespace

SecondaryPredict::SecondaryPredict(AminoAcidChain* chain) : m_chain(chain)
{
    Predict();
}

SecondaryPredict::~SecondaryPredict() = default;

bool SecondaryPredict::Predict()
{
    std::vector<AminoAcid*> residues;
    for (int i = 0; i < m_chain->GetNumChildren(); ++i) {
        Object* child = m_chain->GetChild(i);
        if (child != nullptr && child->IsA(AminoAcid::classType))
            residues.push_back(static_cast<AminoAcid*>(child));
    }
    const size_t n = residues.size();
    if (n <= 3)
        return false;

    std::vector<Backbone> backbone(n);
    // Three more than residues: the helix scan looks three residues on.
    Hydrogens hydrogens(n + 3);
    for (size_t i = 0; i < n; ++i) {
        backbone[i] = FindBackbone(*residues[i]);
        hydrogens[i] = AmideHydrogen(backbone[i], i > 0 ? backbone[i - 1].carbon : nullptr);
        residues[i]->SetEnvironment(AminoAcid::Coil);
    }
    AssignHelices(residues, backbone, hydrogens);
    const HydrogenBonds bonds = FindHydrogenBonds(
        backbone, hydrogens, [this](Atom3d* oxygen, Point3d& hydrogen) { return AreHBonded(oxygen, hydrogen); });
    AssignStrands(residues, bonds);
    RemoveLoneResidues(residues);
    m_chain->SetHasSecondaryStructure(true);
    return true;
}

bool SecondaryPredict::AreHBonded(Atom3d* oxygen, Point3d& hydrogen)
{
    return oxygen != nullptr && Distance2(oxygen->GetXYZ(), hydrogen) < hBondReach2;
}

} // namespace Orlun_MolecularDataModel
