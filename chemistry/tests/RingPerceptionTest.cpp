// Ring perception on drawn molecules: the unions, the per-ring sets, the
// aromatic rings by their pi electrons, and what Perceive writes back.

#include "DrawnMolecule.h"
#include "RingChecks.h"

#include "chemistry/RingPerception.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

namespace Orlun_MolecularDataModel {
namespace {

using namespace DrawnMolecule;
// Short aliases keep the bond tables of the drawings readable.
constexpr Bond::BondType S = Bond::Single;
constexpr Bond::BondType D = Bond::Double;
constexpr Bond::BondType A = Bond::Aromatic;

// Every switch is set before Perceive runs. Per-ring sets appear only when smallest or aromaticity
// is on, as the union-only test shows with both off.
std::unique_ptr<RingPerception> Perceive(Object* object, bool perception, bool aromaticity, bool smallest = false)
{
    auto perceiver = std::make_unique<RingPerception>();
    perceiver->SetApplyTo(object);
    perceiver->SetApplyPerception(perception);
    perceiver->SetApplyAromaticity(aromaticity);
    perceiver->SetFindSmallestSetOfRings(smallest);
    perceiver->Perceive();
    return perceiver;
}

// Counting bond types on the drawing shows what Perceive wrote back, apart from what it reports.
int CountOfType(const Drawn& drawn, Bond::BondType type)
{
    int count = 0;
    for (const Bond* bond : drawn.bonds)
        count += bond->GetType() == type ? 1 : 0;
    return count;
}

TEST(RingPerception, CyclohexaneIsOneRingAndNotAromatic)
{
    Object root;
    Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C", "C"}, Ring(0, 6));
    // The methyl bond is flagged as in a ring beforehand, so the test sees perception clear a
    // stale flag.
    drawn.bonds.push_back(drawn.atoms[0]->MakeBond(drawn.atoms[6], S)); // a methyl
    drawn.bonds.back()->SetIsInRing(true);

    const auto perceiver = Perceive(drawn.molecule, true, true, true);
    ASSERT_EQ(perceiver->GetNumRings(), 1u);
    EXPECT_EQ(perceiver->GetRingAtoms(0).GetSize(), 6);
    EXPECT_EQ(perceiver->GetRingBonds(0).GetSize(), 6);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 0u);
    EXPECT_TRUE(perceiver->GetAromaticBonds().IsEmpty());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(drawn.bonds[static_cast<size_t>(i)]->IsInRing());
        EXPECT_EQ(drawn.bonds[static_cast<size_t>(i)]->GetType(), S);
    }
    // The substituent's bond is no ring bond, whatever it said before.
    EXPECT_FALSE(perceiver->IsBondInARing(drawn.bonds[6]));
    EXPECT_FALSE(perceiver->IsAtomInARing(drawn.atoms[6]));
    EXPECT_FALSE(drawn.bonds[6]->IsInRing());
}

TEST(RingPerception, KekuleBenzeneTurnsAromatic)
{
    Object root;
    // Alternating double and single bonds give six pi electrons.
    Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C"}, Ring(0, 6, {D, S, D, S, D, S}));
    const auto perceiver = Perceive(drawn.molecule, true, true);
    EXPECT_EQ(perceiver->GetNumRings(), 1u);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
    EXPECT_EQ(perceiver->GetAromaticBonds().GetSize(), 6);
    EXPECT_EQ(CountOfType(drawn, A), 6);
}

TEST(RingPerception, AromaticityIsComputedButNotWrittenWithoutTheSwitch)
{
    Object root;
    Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C"}, Ring(0, 6, {D, S, D, S, D, S}));
    // Aromaticity is off but smallest is on. The aromatic ring is still counted, while the three
    // double bonds keep their type.
    const auto perceiver = Perceive(drawn.molecule, true, false, true);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
    EXPECT_EQ(CountOfType(drawn, A), 0);
    EXPECT_EQ(CountOfType(drawn, D), 3);
}

// Pyrrole drawn with aromatic bonds; its N-H counts 2.
Drawn AromaticPyrrole(Object& root)
{
    std::vector<BondLine> bonds = Ring(0, 5, {A, A, A, A, A});
    bonds.push_back({0, 5});
    return Draw(root, {"N", "C", "C", "C", "C", "H"}, bonds);
}

// Pyrrole drawn with two double bonds; its N-H counts 2 through its lone pair.
Drawn KekulePyrrole(Object& root)
{
    std::vector<BondLine> bonds = Ring(0, 5, {S, D, S, D, S});
    bonds.push_back({0, 5});
    return Draw(root, {"N", "C", "C", "C", "C", "H"}, bonds);
}

TEST(RingPerception, PyrroleNitrogenIsMarkedAsALonePairDonor)
{
    // The aromatic and the Kekule drawing must both give the same ring, bond types and donor mark.
    for (const auto draw : {AromaticPyrrole, KekulePyrrole}) {
        Object root;
        const Drawn drawn = draw(root);
        const auto perceiver = Perceive(drawn.molecule, true, true);
        EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
        EXPECT_EQ(CountOfType(drawn, A), 5);
        int32_t mark = 0;
        // GetProperty reports whether the property exists and, when it does, fills mark.
        EXPECT_TRUE(drawn.atoms[0]->GetProperty("nLP", mark));
        EXPECT_EQ(mark, 2);
        // The mark keeps the donor's hydrogen: its aromatic bonds count 3 of its valence.
        EXPECT_EQ(drawn.atoms[0]->GetNumHydrogensToDelete(), 0);
        EXPECT_FALSE(drawn.atoms[1]->HasProperty("nLP"));
    }
}

TEST(RingPerception, KekulePyrroleNeedsTheLonePairsOfAromaticity)
{
    Object root;
    const Drawn drawn = KekulePyrrole(root);
    // Kekule benzene is found aromatic with the switch off, but the Kekule pyrrole is not. Its
    // nitrogen's lone pair counts only when aromaticity is on.
    const auto perceiver = Perceive(drawn.molecule, true, false, true);
    EXPECT_EQ(perceiver->GetNumRings(), 1u);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 0u);
    EXPECT_FALSE(drawn.atoms[0]->HasProperty("nLP"));
}

TEST(RingPerception, WithoutPerceptionNothingIsWritten)
{
    Object root;
    const Drawn drawn = KekulePyrrole(root);
    // The flag is cleared before the run, so a still-false flag afterwards shows perception wrote
    // nothing.
    drawn.bonds[1]->SetIsInRing(false);
    const auto perceiver = Perceive(drawn.molecule, false, true);
    // The aromatic ring is still counted, yet no bond type, flag or nLP mark changes.
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
    EXPECT_FALSE(drawn.atoms[0]->HasProperty("nLP"));
    EXPECT_FALSE(drawn.bonds[1]->IsInRing());
    EXPECT_EQ(CountOfType(drawn, A), 0);
}

TEST(RingPerception, PyridineNitrogenCountsOne)
{
    Object root;
    std::vector<BondLine> bonds = Ring(0, 6, {A, A, A, A, A, A});
    const Drawn drawn = Draw(root, {"N", "C", "C", "C", "C", "C"}, bonds);
    const auto perceiver = Perceive(drawn.molecule, true, true);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
    EXPECT_FALSE(drawn.atoms[0]->HasProperty("nLP"));
}

// Saturated rings with lone pairs: no ring is aromatic, so no atom is a
// donor, even one counted before the ring's first carbon.
TEST(RingPerception, SaturatedHeterocyclesMarkNoDonor)
{
    // first is the drawing index of the atom expected first in ring 0's atom set. hydrogenOn is
    // the atom that gets a hydrogen, or -1 for none.
    const struct {
        const char* name;
        std::vector<std::string> ring;
        int first; // the heteroatom that the ring's count starts with
        int hydrogenOn;
    } rows[] = {
        {"tetrahydrofuran", {"C", "C", "O", "C", "C"}, 2, -1},
        {"morpholine", {"N", "C", "C", "O", "C", "C"}, 3, 0},
        {"piperidine", {"C", "C", "C", "N", "C", "C"}, 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        const int size = static_cast<int>(row.ring.size());
        std::vector<std::string> atoms = row.ring;
        std::vector<BondLine> bonds = Ring(0, size);
        // The hydrogen is appended at index size, just after the ring atoms.
        if (row.hydrogenOn >= 0) {
            atoms.push_back("H");
            bonds.push_back({row.hydrogenOn, size});
        }
        const Drawn drawn = Draw(root, atoms, bonds);
        const auto perceiver = Perceive(drawn.molecule, true, true);
        ASSERT_EQ(perceiver->GetNumRings(), 1u);
        // The ring's atom set must start at the heteroatom, even when that atom is not the
        // drawing's atom 0.
        EXPECT_EQ(perceiver->GetRingAtoms(0).GetFirstItem(), drawn.atoms[static_cast<size_t>(row.first)]);
        EXPECT_EQ(perceiver->GetNumAromaticRings(), 0u);
        for (const Atom3d* atom : drawn.atoms)
            EXPECT_FALSE(atom->HasProperty("nLP")) << atom->GetLabel();
    }
}

TEST(RingPerception, PyridiniumStaysAromaticWhenPerceivedAgain)
{
    Object root;
    std::vector<BondLine> bonds = Ring(0, 6, {D, S, D, S, D, S});
    bonds.push_back({0, 6});
    const Drawn drawn = Draw(root, {"N+", "C", "C", "C", "C", "C", "H"}, bonds);
    // After the first run all six bonds are aromatic. The second run starts from that state and
    // must still find one aromatic ring and no donor.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const auto perceiver = Perceive(drawn.molecule, true, true);
        EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
        EXPECT_EQ(CountOfType(drawn, A), 6);
        EXPECT_FALSE(drawn.atoms[0]->HasProperty("nLP"));
    }
}

TEST(RingPerception, CyclopropenylCationIsAromatic)
{
    Object root;
    // A three-ring with one double bond and a cation carries two pi electrons.
    const Drawn drawn = Draw(root, {"C+", "C", "C"}, Ring(0, 3, {S, D, S}));
    const auto perceiver = Perceive(drawn.molecule, true, true);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 1u);
    EXPECT_EQ(CountOfType(drawn, A), 3);
}

// Naphthalene in a Kekule form whose first ring has its fusion atoms' double
// bonds in the second ring: the first ring turns aromatic only in a second
// pass, through the fusion bond the second ring made aromatic.
TEST(RingPerception, FusedRingTurnsAromaticInALaterPass)
{
    Object root;
    // The first ring runs 0-1-2-3-4-5 with only two double bonds, 1-2 and 3-4. Fusion atoms 0 and
    // 5 have their double bonds 0-6 and 9-5 in the second ring 0-6-7-8-9-5. At the end all eleven
    // bonds must be aromatic.
    const Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C", "C", "C", "C", "C"},
                             {{0, 1, S}, {1, 2, D}, {2, 3, S}, {3, 4, D}, {4, 5, S}, {5, 0, S},
                              {0, 6, D}, {6, 7, S}, {7, 8, D}, {8, 9, S}, {9, 5, D}});
    const auto perceiver = Perceive(drawn.molecule, true, true);
    ASSERT_EQ(perceiver->GetNumRings(), 2u);
    // The ring counted first is the one waiting for its neighbour.
    EXPECT_TRUE(perceiver->GetRingAtoms(0).IsMember(drawn.atoms[2]));
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 2u);
    EXPECT_EQ(CountOfType(drawn, A), 11);
}

TEST(RingPerception, UnionsWithoutPerRingSets)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C"}, Ring(0, 6, {D, S, D, S, D, S}));
    // Perception is on but aromaticity and smallest are off. The unions and the bond flags are
    // filled, but no per-ring sets.
    const auto perceiver = Perceive(drawn.molecule, true, false, false);
    EXPECT_EQ(perceiver->GetNumRings(), 0u);
    EXPECT_EQ(perceiver->GetNumAromaticRings(), 0u);
    EXPECT_EQ(perceiver->GetRingAtoms().GetSize(), 6);
    EXPECT_EQ(perceiver->GetRingBonds().GetSize(), 6);
    for (const Bond* bond : drawn.bonds)
        EXPECT_TRUE(bond->IsInRing());
}

TEST(RingPerception, NothingWithoutBondsOrObject)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "O", "N"}, {});
    const auto lone = Perceive(drawn.molecule, true, true, true);
    EXPECT_EQ(lone->GetNumRings(), 0u);
    EXPECT_TRUE(lone->GetRingAtoms().IsEmpty());
    // Atoms without bonds give no rings, yet GetAtoms still lists all three in drawing order.
    EXPECT_EQ(lone->GetAtoms(), std::vector<Atom*>(drawn.atoms.begin(), drawn.atoms.end())); // found all the same

    // A null object gives empty results rather than a failed run.
    const auto none = Perceive(nullptr, true, true, true);
    EXPECT_EQ(none->GetNumRings(), 0u);
    EXPECT_TRUE(none->GetRingBonds().IsEmpty());
    EXPECT_TRUE(none->GetAtoms().empty());
}

TEST(RingPerception, RingIndexOutsideTheListGivesAnEmptySet)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "C", "C"}, Ring(0, 3));
    const auto perceiver = Perceive(drawn.molecule, false, false, true);
    ASSERT_EQ(perceiver->GetNumRings(), 1u);
    // Each of -1, 1 and 1000 lies outside the single ring's index 0.
    for (int ring : {-1, 1, 1000}) {
        EXPECT_TRUE(perceiver->GetRingAtoms(ring).IsEmpty());
        EXPECT_TRUE(perceiver->GetRingBonds(ring).IsEmpty());
        OrdCollection atoms;
        perceiver->GetRingAtoms(ring, atoms);
        EXPECT_TRUE(atoms.IsEmpty());
    }
    OrdCollection atoms;
    perceiver->GetRingAtoms(0, atoms);
    EXPECT_EQ(atoms.GetSize(), 3);
}

TEST(RingPerception, ASecondRunStartsAnew)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "C", "C", "C", "C", "C"}, Ring(0, 6, {D, S, D, S, D, S}));
    // Perception is left at its default and Perceive runs twice. The counts below show that the
    // second run replaces the first run's results rather than adding to them.
    RingPerception perceiver;
    perceiver.SetApplyTo(drawn.molecule);
    perceiver.SetApplyAromaticity(true);
    perceiver.Perceive();
    perceiver.Perceive();
    EXPECT_EQ(perceiver.GetNumRings(), 1u);
    EXPECT_EQ(perceiver.GetNumAromaticRings(), 1u);
    EXPECT_EQ(perceiver.GetRingAtoms().GetSize(), 6);
    EXPECT_EQ(perceiver.GetAromaticBonds().GetSize(), 6);
    EXPECT_EQ(perceiver.GetAtoms(), std::vector<Atom*>(drawn.atoms.begin(), drawn.atoms.end()));
}

// Fused and bridged ring systems: every set is a cycle, the sets cover the
// ring bonds, and there are never more of them than independent cycles.
TEST(RingPerception, EachSetIsACycle)
{
    const struct {
        const char* name;
        int atoms;
        std::vector<BondLine> bonds;
    } rows[] = {
        {"cubane", 8, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}},
        {"norbornane", 7, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 6}, {6, 3}}},
        {"spiro and fused", 11, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {4, 5}, {5, 0}, {3, 6}, {6, 7}, {7, 8},
                                 {8, 9}, {9, 10}, {10, 6}, {8, 3}}},
        {"tetrahedrane", 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        // Every atom is carbon, so only the graph shape matters.
        const Drawn drawn = Draw(root, std::vector<std::string>(static_cast<size_t>(row.atoms), "C"), row.bonds);
        const auto perceiver = Perceive(drawn.molecule, true, false, true);
        // For a connected graph, bonds − atoms + 1 counts independent cycles: cubane 12 − 8 + 1 =
        // 5, norbornane 8 − 7 + 1 = 2, the spiro system 14 − 11 + 1 = 4, tetrahedrane 6 − 4 + 1 =
        // 3.
        const int cyclomatic = static_cast<int>(row.bonds.size()) - row.atoms + 1;
        RingChecks::ExpectCyclesCoveringTheRingBonds(*perceiver, cyclomatic);
        // Every bond of these molecules lies in some ring.
        EXPECT_EQ(perceiver->GetRingBonds().GetSize(), static_cast<int>(row.bonds.size()));
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
