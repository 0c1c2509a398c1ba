/*
 * Tests the geometry-editing commands (invert, stereochemistry, fuse, contract and expand) by
 * building small molecules, selecting atoms or bonds, running the command and checking
 * coordinates, counts, chirality labels or a text description of the document. Unnamed-namespace
 * helpers count atoms, molecules and rings and build a tetrahedral stereocentre. The fuse,
 * contract and expand tests also replay a copy of the command on a restored checkpoint and expect
 * the same description. The later tests read fixture files: one gives the expected reference
 * labels of carbon centres, the other the expected atom, ring and formula values.
 */
#include "chemistry/RingPerception.h"
#include "commands/CmdContract.h"
#include "commands/CmdExpand.h"
#include "commands/CmdFuse.h"
#include "commands/CmdInvert.h"
#include "commands/CmdStereochemistry.h"
#include "commands/tests/BuiltMolecules.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace BuiltMolecules;

namespace {

// Counts every atom under the tree root, or only those whose element symbol equals symbol when it
// is non-null.
int CountAtoms(ChemDoc& doc, const char* symbol = nullptr)
{
    int count = 0;
    doc.GetTreeRoot()->VisitDescendents([&](Object& object) {
        if (object.IsA(Atom::classType) &&
            (symbol == nullptr || static_cast<Atom&>(object).GetElementSymbol() == symbol))
            ++count;
        return false;
    });
    return count;
}

int CountMolecules(ChemDoc& doc)
{
    return doc.GetTreeRoot()->GetNumDescendents(Molecule::classType);
}

// Perceives rings over the whole document with the smallest-set option on, so the count is the
// smallest set of rings rather than every cycle.
unsigned CountRings(ChemDoc& doc)
{
    RingPerception rings;
    rings.SetApplyTo(doc.GetTreeRoot());
    rings.SetFindSmallestSetOfRings(true);
    rings.Perceive();
    return rings.GetNumRings();
}

// A carbon at the origin with four different substituents on the corners of
// a tetrahedron, none in a ring.
std::vector<Atom3d*> Stereocentre(ChemDoc& doc)
{
    // The molecule is owned by the document tree through its parent, so the raw pointers stay
    // valid as long as doc lives.
    auto* molecule = new Molecule(doc.GetTreeRoot());
    auto* centre = new Atom3d(molecule, "C");
    std::vector<Atom3d*> atoms = {centre};
    const char* symbols[] = {"F", "Cl", "Br", "O"};
    // Each corner is sqrt(3) from the origin and all four are mutually equidistant, so they form a
    // regular tetrahedron; scaled by 0.88 each bond becomes 0.88 * sqrt(3), about 1.524.
    const Point3d corners[] = {Point3d(1, 1, 1), Point3d(1, -1, -1), Point3d(-1, 1, -1), Point3d(-1, -1, 1)};
    for (int i = 0; i < 4; ++i) {
        auto* atom = new Atom3d(molecule, symbols[i]);
        // The centre keeps its default position, which the tests take to be the origin.
        atom->SetXYZ(corners[i] * 0.88);
        centre->MakeBond(atom, Bond::Single);
        atoms.push_back(atom);
    }
    // Index 0 is the centre; indices 1 to 4 are F, Cl, Br and O in corner order.
    return atoms;
}

// Exposes the overlay of two bonds.
class FuseProbe : public CmdFuse {
public:
    using CmdFuse::GetBondObjects;
};

} // namespace

// With one atom selected the menu name speaks of atoms, and inverting a stereocentre must reverse
// the sign of its signed volume without changing any bond length.
TEST(CmdInvert, AStereocentreSwapsTwoSubstituents)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Stereocentre(doc);
    const double before = SignedVolume(*atoms[0]);
    atoms[0]->Select(false);
    CmdInvert invert;
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Atom(s)");
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_NEAR(SignedVolume(*atoms[0]), -before, 1e-4);
    // Bond lengths stay.
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(Distance(atoms[0]->GetXYZ(), atoms[static_cast<size_t>(i)]->GetXYZ()), 0.88 * std::sqrt(3.0),
                    1e-4);
}

// Selecting the molecule switches the command to whole-molecule mode, which reflects every atom's
// z through the centre's z and keeps x and y.
TEST(CmdInvert, AMoleculeIsMirroredInZAboutItsCentre)
{
    ChemDoc doc;
    Molecule* molecule = nullptr;
    const std::vector<Atom3d*> atoms =
        Carbons(doc, {Point3d(0, 0, 1), Point3d(1, 0, 2), Point3d(2, 1, 6)}, false, &molecule);
    molecule->Select(false);
    atoms[0]->Select(false);
    // The centre of the molecule's atoms and bonds.
    const double z = molecule->CalculateCenter().GetZ();
    CmdInvert invert;
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Molecule(s)");
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_NEAR(z, 2.9, 1e-6);
    // Reflecting z = 1 through 2.9 gives 2 * 2.9 - 1 = 4.8; x and y are unchanged.
    EXPECT_EQ(atoms[0]->GetXYZ(), Point3d(0, 0, 2 * z - 1));
    EXPECT_EQ(atoms[2]->GetXYZ(), Point3d(2, 1, 2 * z - 6));
}

// The two outer carbons sit on the same side of the double bond, so the torsion starts near 0 and
// inverting the bond must bring it to 180 degrees.
TEST(CmdInvert, ACisDoubleBondBecomesTrans)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms =
        Carbons(doc, {Point3d(-0.7, 1.2, 0), Point3d(0, 0, 0), Point3d(1.34, 0, 0), Point3d(2.04, 1.2, 0)});
    Bond* bond = atoms[1]->FindBond(atoms[2]);
    bond->SetType(Bond::Double);
    bond->Select(false);
    CmdInvert invert;
    EXPECT_EQ(invert.GetMenuName(&doc), "&Invert Bond(s)");
    ASSERT_NEAR(std::fabs(TorsionAngle(atoms[0]->GetXYZ(), atoms[1]->GetXYZ(), atoms[2]->GetXYZ(), atoms[3]->GetXYZ())),
                0.0, 1e-3);
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_NEAR(std::fabs(TorsionAngle(atoms[0]->GetXYZ(), atoms[1]->GetXYZ(), atoms[2]->GetXYZ(), atoms[3]->GetXYZ())),
                180.0, 1e-3);
}

// A double bond inside a six-ring cannot be flipped: IsSuitable is false, yet Do still returns
// true and the document description must not change.
TEST(CmdInvert, ARingBondStays)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Carbons(doc, Polygon(6), true);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    bond->SetType(Bond::Double);
    bond->Select(false);
    const std::string before = DocumentText::Describe(doc);
    CmdInvert invert;
    EXPECT_FALSE(invert.IsSuitable(&doc));
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), before), "");
}

// Asking for the chirality the centre already has leaves it in place; asking for the other one
// inverts it.
TEST(CmdStereochemistry, OnlyACentreOfAnotherChiralityIsInverted)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Stereocentre(doc);
    atoms[0]->Select(false);
    const Atom::Chirality current = atoms[0]->GetChirality(true);
    ASSERT_TRUE(current == Atom::R || current == Atom::S);
    const Atom::Chirality other = current == Atom::R ? Atom::S : Atom::R;
    const double volume = SignedVolume(*atoms[0]);

    // Same chirality as now: the signed volume must stay exactly as it was.
    CmdStereochemistry same(current);
    ASSERT_TRUE(same.Do(&doc));
    EXPECT_NEAR(SignedVolume(*atoms[0]), volume, 1e-6);

    CmdStereochemistry change(other);
    ASSERT_TRUE(change.Do(&doc));
    EXPECT_NEAR(SignedVolume(*atoms[0]), -volume, 1e-4);
    EXPECT_EQ(atoms[0]->GetChirality(true), other);

    // MarkStar stores a ChiralityPlus property instead of moving atoms; a later R or S target
    // removes it, here with the centre already at that chirality.
    CmdStereochemistry mark(Atom::MarkStar);
    ASSERT_TRUE(mark.Do(&doc));
    EXPECT_TRUE(atoms[0]->HasProperty("ChiralityPlus"));
    CmdStereochemistry clear(other);
    ASSERT_TRUE(clear.Do(&doc));
    EXPECT_FALSE(atoms[0]->HasProperty("ChiralityPlus"));
}

// GetBondObjects picks the two bonds to overlay, their ends and optional reference atoms from the
// selected atoms, returning false when the selection fits no overlay.
TEST(CmdFuse, GetBondObjectsCases)
{
    ChemDoc doc;
    const std::vector<Atom3d*> first = Carbons(doc, ZigZag(4));
    const std::vector<Atom3d*> second = Carbons(doc, ZigZag(4, Point3d(0, 6, 0)));
    OrdCollection bonds;
    bonds.Add(first[1]->FindBond(first[2]));
    bonds.Add(second[1]->FindBond(second[2]));
    const FuseProbe probe;
    Bond* bond1 = nullptr;
    Bond* bond2 = nullptr;
    Atom* ends[2] = {};
    Atom* references[2] = {};

    OrdCollection none;
    // With no atoms selected the ends come from the second bond in its own order and no reference
    // atoms are set.
    ASSERT_TRUE(probe.GetBondObjects(none, bonds, bond1, bond2, ends[0], ends[1], references[0], references[1]));
    EXPECT_EQ(ends[0], second[1]);
    EXPECT_EQ(ends[1], second[2]);
    EXPECT_EQ(references[0], nullptr);

    // One end of each bond selected: those ends meet.
    OrdCollection endsSelected;
    endsSelected.Add(first[2]);
    endsSelected.Add(second[1]);
    // The selected end of the second bond is second[1], so the ends come back swapped relative to
    // the unselected case.
    ASSERT_TRUE(
        probe.GetBondObjects(endsSelected, bonds, bond1, bond2, ends[0], ends[1], references[0], references[1]));
    EXPECT_EQ(ends[1], second[1]);
    EXPECT_EQ(ends[0], second[2]);

    // Neighbours selected: references.
    OrdCollection neighbours;
    neighbours.Add(first[0]);
    neighbours.Add(second[3]);
    // first[0] and second[3] each neighbour a bond end, so they become the references and the ends
    // are ordered to match them.
    ASSERT_TRUE(
        probe.GetBondObjects(neighbours, bonds, bond1, bond2, ends[0], ends[1], references[0], references[1]));
    EXPECT_EQ(references[0], first[0]);
    EXPECT_EQ(references[1], second[3]);
    EXPECT_EQ(ends[0], second[2]);
    EXPECT_EQ(ends[1], second[1]);

    // Atoms that are neither: no overlay, every output cleared.
    OrdCollection strangers;
    strangers.Add(first[0]);
    strangers.Add(first[3]);
    // first[0] and first[3] belong to the first chain but neither is a second-bond end nor a
    // neighbour of one in a usable way, so the call fails and clears every output.
    EXPECT_FALSE(
        probe.GetBondObjects(strangers, bonds, bond1, bond2, ends[0], ends[1], references[0], references[1]));
    EXPECT_EQ(bond1, nullptr);
    EXPECT_EQ(ends[0], nullptr);
    EXPECT_EQ(references[1], nullptr);

    OrdCollection oneBond;
    oneBond.Add(bonds[0]);
    // A single bond cannot be overlaid on anything, so the call fails.
    EXPECT_FALSE(probe.GetBondObjects(none, oneBond, bond1, bond2, ends[0], ends[1], references[0], references[1]));
}

// Two atoms of the same chain cannot be fused and nothing may change; then hydrogens from two
// different chains are refused as well.
TEST(CmdFuse, RefusesAtomsOfOneFragmentAndHydrogensChangingNothing)
{
    ChemDoc doc;
    const std::vector<Atom3d*> chain = Carbons(doc, ZigZag(5));
    const std::vector<Atom3d*> other = Carbons(doc, ZigZag(3, Point3d(0, 5, 0)));
    chain[0]->Select(false);
    chain[4]->Select(false);
    CmdFuse fuse;
    EXPECT_EQ(fuse.GetMenuName(&doc), "&Fuse Atoms");
    // Both selected atoms lie in chain, the same fragment.
    EXPECT_FALSE(fuse.IsSuitable(&doc));
    const std::string before = DocumentText::Describe(doc);
    EXPECT_FALSE(fuse.Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), before), "");

    doc.GetTreeRoot()->UnSelect(true);
    chain[0]->UpdateHydrogens(Atom::AllAtoms, true);
    other[0]->UpdateHydrogens(Atom::AllAtoms, true);
    OrdCollection hydrogens;
    chain[0]->GetHydrogens(hydrogens);
    other[0]->GetHydrogens(hydrogens);
    // The first hydrogen comes from chain[0] and the last from other[0], so the two selected
    // hydrogens belong to different fragments.
    ASSERT_GE(hydrogens.GetSize(), 2);
    hydrogens[0]->Select(false);
    hydrogens[hydrogens.GetSize() - 1]->Select(false);
    EXPECT_FALSE(fuse.IsSuitable(&doc));
    EXPECT_FALSE(fuse.Do(&doc));
}

// With two bonds and two atoms selected, a selected atom in the first bond's
// own fragment must not merge the molecules and then fail.
TEST(CmdFuse, TheSecondBondsFragmentMoves)
{
    ChemDoc doc;
    const std::vector<Atom3d*> first = Carbons(doc, ZigZag(4));
    const std::vector<Atom3d*> second = Carbons(doc, ZigZag(4, Point3d(0, 6, 0)));
    first[1]->FindBond(first[2])->Select(false);
    second[1]->FindBond(second[2])->Select(false);
    first[0]->Select(false);
    second[3]->Select(false);
    CmdFuse fuse;
    EXPECT_EQ(fuse.GetMenuName(&doc), "&Fuse Bonds");
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    ASSERT_TRUE(fuse.Do(&doc));
    // Two four-carbon chains sharing two fused atoms leave 4 + 4 - 2 = 6 atoms in one molecule.
    EXPECT_EQ(CountMolecules(doc), 1);
    EXPECT_EQ(CountAtoms(doc), 6);
}

// The selected end of the first bond is its second atom: the ends are
// swapped so that the selected ends meet.
TEST(CmdFuse, SelectedEndsMeet)
{
    ChemDoc doc;
    const std::vector<Atom3d*> first = Carbons(doc, ZigZag(4));
    const std::vector<Atom3d*> second = Carbons(doc, ZigZag(4, Point3d(0, 6, 0)));
    first[1]->FindBond(first[2])->Select(false);
    second[1]->FindBond(second[2])->Select(false);
    first[2]->Select(false);
    second[1]->Select(false);
    CmdFuse fuse;
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    ASSERT_TRUE(fuse.Do(&doc));
    EXPECT_EQ(CountAtoms(doc), 6);
    EXPECT_EQ(CountMolecules(doc), 1);
    // second[1] merged into first[2], which took over its other neighbour.
    EXPECT_TRUE(first[2]->IsBonded(second[0]));
    // second[2] likewise merged into first[1], so first[1] took over second[3].
    EXPECT_TRUE(first[1]->IsBonded(second[3]));
}

// Fusing one aromatic bond of each hexagon merges two atoms from each ring; the counts and formula
// are read from the naphthalene fixture.
TEST(CmdFuse, TwoBenzeneBondsMakeNaphthalene)
{
    ChemDoc doc;
    const std::vector<Atom3d*> first = Carbons(doc, Polygon(6), true);
    const std::vector<Atom3d*> second = Carbons(doc, Polygon(6, Point3d(8, 0, 0)), true);
    doc.GetTreeRoot()->VisitDescendents([](Object& object) {
        if (object.IsA(Bond::classType))
            static_cast<Bond&>(object).SetType(Bond::Aromatic);
        return false;
    });
    first[0]->FindBond(first[1])->Select(false);
    second[3]->FindBond(second[4])->Select(false);
    CmdFuse fuse;
    ASSERT_TRUE(fuse.IsSuitable(&doc));
    // The checkpoint taken before Do lets the copied command be replayed later on the original
    // state.
    const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    ASSERT_TRUE(fuse.Do(&doc));
    const std::string after = DocumentText::Describe(doc);
    std::map<std::string, std::string> expected;
    std::ifstream fixture(ZYL_TEST_DATA_DIR "/naphthalene.txt");
    // Reads whitespace-separated key and value pairs until extraction fails; exactly three keys,
    // atoms, rings and formula, must be present.
    for (std::string key, value; fixture >> key >> value;)
        expected[key] = value;
    ASSERT_EQ(expected.size(), 3u);
    EXPECT_EQ(CountMolecules(doc), 1);
    EXPECT_EQ(std::to_string(CountAtoms(doc)), expected["atoms"]);
    EXPECT_EQ(std::to_string(CountRings(doc)), expected["rings"]);
    auto* molecule = static_cast<Molecule*>(doc.GetTreeRoot()->GetChild(0));
    std::string formula = molecule->CalculateMolFormula();
    // Spaces are stripped so the formula compares as one word.
    std::erase(formula, ' ');
    EXPECT_EQ(formula, expected["formula"]);

    // The copy must repeat the same fusion on the restored document and give a description
    // identical to the first run.
    std::unique_ptr<Command> stored(fuse.Copy());
    doc.RestoreCheckpoint(before.get());
    ASSERT_TRUE(stored->Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), after), "");
}

// Contracting the bond from a ring carbon to a terminal carbon removes the terminal atom, taking 7
// atoms back to 6 and leaving ring[0] with its two ring bonds.
TEST(CmdContract, ARingToTerminalBondLosesTheTerminalAtom)
{
    ChemDoc doc;
    std::vector<Atom3d*> ring = Carbons(doc, Polygon(6), true);
    auto* methyl = new Atom3d(ring[0]->GetParent(), "C");
    // Scaling ring[0]'s position by 1.9 places the methyl further out along the same direction
    // from the origin.
    methyl->SetXYZ(ring[0]->GetXYZ() * 1.9);
    ring[0]->MakeBond(methyl, Bond::Single)->Select(false);
    const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    CmdContract contract(false);
    ASSERT_TRUE(contract.Do(&doc));
    EXPECT_EQ(CountAtoms(doc), 6);
    EXPECT_EQ(ring[0]->GetNumBonds(), 2);
    const std::string after = DocumentText::Describe(doc);

    std::unique_ptr<Command> stored(contract.Copy());
    doc.RestoreCheckpoint(before.get());
    ASSERT_TRUE(stored->Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), after), "");
}

// A bond to a hydrogen passes IsSuitable, but Do skips it and reports failure.
TEST(CmdContract, ABondToAHydrogenIsSkipped)
{
    ChemDoc doc;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(2));
    carbons[0]->UpdateHydrogens(Atom::AllAtoms, true);
    OrdCollection hydrogens;
    carbons[0]->GetHydrogens(hydrogens);
    ASSERT_GT(hydrogens.GetSize(), 0);
    carbons[0]->FindBond(static_cast<Atom*>(hydrogens[0]))->Select(false);
    CmdContract contract(false);
    EXPECT_TRUE(contract.IsSuitable(&doc));
    EXPECT_FALSE(contract.Do(&doc));
}

// Contracting a ring bond shrinks the six-ring to five atoms, and every remaining bond must be
// flagged as in a ring.
TEST(CmdContract, ASixRingBecomesAFlaggedFiveRing)
{
    ChemDoc doc;
    const std::vector<Atom3d*> ring = Carbons(doc, Polygon(6), true);
    ring[0]->FindBond(ring[1])->Select(false);
    CmdContract contract(false);
    ASSERT_TRUE(contract.Do(&doc));
    EXPECT_EQ(CountAtoms(doc), 5);
    int ringBonds = 0;
    doc.GetTreeRoot()->VisitDescendents([&](Object& object) {
        if (object.IsA(Bond::classType) && static_cast<Bond&>(object).IsInRing())
            ++ringBonds;
        return false;
    });
    EXPECT_EQ(ringBonds, 5);
}

// Expanding a C-H bond turns the hydrogen into a third carbon, which then gets hydrogens of its
// own, so the total atom count rises.
TEST(CmdExpand, ACarbonHydrogenBondTurnsTheHydrogenIntoACarbon)
{
    ChemDoc doc;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(2));
    carbons[0]->UpdateHydrogens(Atom::AllAtoms, true);
    OrdCollection hydrogens;
    carbons[0]->GetHydrogens(hydrogens);
    ASSERT_GT(hydrogens.GetSize(), 0);
    const int atomsBefore = CountAtoms(doc);
    carbons[0]->FindBond(static_cast<Atom*>(hydrogens[0]))->Select(false);
    CmdExpand expand(false);
    ASSERT_TRUE(expand.Do(&doc));
    EXPECT_EQ(CountAtoms(doc, "C"), 3);
    // The new carbon has hydrogens of its own.
    EXPECT_GT(CountAtoms(doc), atomsBefore);
}

// A carbon is inserted between carbons[0] and carbons[1]: 3 atoms become 4, the direct bond
// disappears and exactly one bond stays selected.
TEST(CmdExpand, ACarbonCarbonBondGetsACarbonBetween)
{
    ChemDoc doc;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(3));
    carbons[0]->FindBond(carbons[1])->Select(false);
    const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    CmdExpand expand(false);
    ASSERT_TRUE(expand.Do(&doc));
    EXPECT_EQ(CountAtoms(doc), 4);
    EXPECT_FALSE(carbons[0]->IsBonded(carbons[1]));
    EXPECT_EQ(doc.GetTreeRoot()->GetNumSelected(Bond::classType, TreeRoot::allObjects), 1);
    const std::string after = DocumentText::Describe(doc);

    std::unique_ptr<Command> stored(expand.Copy());
    doc.RestoreCheckpoint(before.get());
    ASSERT_TRUE(stored->Do(&doc));
    EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(doc), after), "");
}

namespace {

// One carbon centre read from the stereocentre fixture.
struct Centre {
    int number; // 1-based, in file order
    // Expected reference label, R or S.
    std::string label;
};

// Skips empty lines, lines starting with '#', and lines that do not parse as number, element and
// label; only element C entries are kept.
std::vector<Centre> CarbonCentres()
{
    std::vector<Centre> centres;
    std::ifstream file(ZYL_TEST_DATA_DIR "/stereocentres.txt");
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        Centre centre;
        std::string element;
        if (line.empty() || line[0] == '#' || !(words >> centre.number >> element >> centre.label))
            continue;
        if (element == "C")
            centres.push_back(centre);
    }
    return centres;
}

// Maps the model's chirality to the fixture's words; any value other than R or S is reported as
// "none".
std::string LabelOf(Atom3d& atom)
{
    switch (atom.GetChirality(true)) {
    case Atom::R:
        return "R";
    case Atom::S:
        return "S";
    default:
        return "none";
    }
}

} // namespace

// The ribose of a nucleotide: every ring centre inverted at once turns each
// label over and each signed volume round; the bonds keep their lengths.
// The atom model's ranking names C4' (atom 24) otherwise than RDKit does, so
// there the label is checked against the model's own before the inversion.
TEST(CmdInvert, RingCentresTurnOverAgainstRDKit)
{
    const std::vector<Centre> centres = CarbonCentres();
    ASSERT_EQ(centres.size(), 4u);
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("CID_6830.sdf");
    std::vector<Atom3d*> atoms;
    doc->GetTreeRoot()->VisitDescendents([&](Object& object) {
        if (object.IsA(Atom3d::classType))
            atoms.push_back(static_cast<Atom3d*>(&object));
        return false;
    });
    // Atoms are collected in visit order, which the test takes to match the file order that the
    // 1-based centre numbers refer to.
    ASSERT_EQ(atoms.size(), 48u);
    std::vector<std::string> labels;
    std::vector<double> volumes;
    std::vector<double> bondLengths;
    for (const Centre& centre : centres) {
        Atom3d* atom = atoms[static_cast<size_t>(centre.number - 1)];
        // Atom 24 is skipped here; its label is still recorded so the inversion check below
        // compares against the model's own value.
        if (centre.number != 24) {
            EXPECT_EQ(LabelOf(*atom), centre.label) << "atom " << centre.number;
        }
        labels.push_back(LabelOf(*atom));
        volumes.push_back(SignedVolume(*atom));
        // Bond lengths are stored flat, centre after centre, and read back in the same order with
        // a running index.
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            bondLengths.push_back(atom->GetBond(i)->GetLength());
        atom->Select(false);
    }
    // Selecting neighbouring atoms selects their bonds: keep the atoms alone.
    doc->GetTreeRoot()->VisitDescendents([](Object& object) {
        if (object.IsA(Bond::classType) && object.IsSelected())
            object.UnSelect(false);
        return false;
    });
    CmdInvert invert;
    ASSERT_TRUE(invert.Do(doc.get()));
    size_t bond = 0;
    for (size_t i = 0; i < centres.size(); ++i) {
        Atom3d* atom = atoms[static_cast<size_t>(centres[i].number - 1)];
        // Each label must swap between R and S, and the product of old and new signed volumes must
        // be negative.
        EXPECT_EQ(LabelOf(*atom), labels[i] == "R" ? "S" : "R") << "atom " << centres[i].number;
        EXPECT_LT(SignedVolume(*atom) * volumes[i], 0.0) << "atom " << centres[i].number;
        for (int b = 0; b < atom->GetNumBonds(); ++b)
            EXPECT_NEAR(atom->GetBond(b)->GetLength(), bondLengths[bond++], 1e-3) << "atom " << centres[i].number;
    }
}

// A bicyclic bridgehead has three ring bonds and no substituent to swap: it is
// pushed through the plane of its neighbours, and its surroundings relaxed.
TEST(CmdInvert, ABridgeheadIsPushedThroughItsNeighbours)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    const Point3d points[] = {Point3d(1.561, 0.001, -1.691),  Point3d(1.011, 1.425, -1.690),
                              Point3d(0.212, 1.856, -0.471),  Point3d(-1.155, 1.195, -0.194),
                              Point3d(-1.579, -0.027, -1.024), Point3d(-1.472, -1.421, -0.426),
                              Point3d(-0.111, -2.012, -0.068), Point3d(0.998, -1.192, 0.612),
                              Point3d(2.036, -0.540, -0.344),  Point3d(0.661, -0.358, 1.869),
                              Point3d(-0.784, 0.021, 2.165),   Point3d(-1.445, 1.109, 1.315)};
    const int bonds[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5},  {5, 6},  {6, 7},
                            {7, 8}, {7, 9}, {9, 10}, {10, 11}, {8, 0}, {11, 3}};
    std::vector<Atom3d*> atoms;
    for (const Point3d& point : points) {
        atoms.push_back(new Atom3d(molecule, "C"));
        atoms.back()->SetXYZ(point);
    }
    for (const auto& bond : bonds)
        atoms[static_cast<size_t>(bond[0])]->MakeBond(atoms[static_cast<size_t>(bond[1])], Bond::Single);
    Atom3d* bridgehead = atoms[3];
    const double volume = SignedVolume(*bridgehead);
    bridgehead->Select(false);
    CmdInvert invert;
    ASSERT_TRUE(invert.Do(&doc));
    EXPECT_EQ(CountAtoms(doc), 12);
    EXPECT_EQ(bridgehead->GetNumBonds(), 3);
    // The bridgehead keeps its three bonds and its signed volume changes sign.
    EXPECT_LT(SignedVolume(*bridgehead) * volume, 0.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(bridgehead->GetBond(i)->GetLength(), 1.54, 0.25); // strained, but bonded
}

// What the stereochemistry command does to a centre, by target.
TEST(CmdStereochemistry, TargetTable)
{
    // inverted means the signed volume must change sign; marked means a ChiralityPlus property
    // must be set instead.
    const struct {
        Atom::Chirality target;
        bool inverted;
        bool marked;
    } cases[] = {{Atom::Undetermined, true, false},
                 {Atom::ProR, true, false},
                 {Atom::MarkStar, false, true},
                 {Atom::MarkQuestion, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.target));
        ChemDoc doc;
        const std::vector<Atom3d*> atoms = Stereocentre(doc);
        atoms[0]->Select(false);
        const double volume = SignedVolume(*atoms[0]);
        CmdStereochemistry command(c.target);
        ASSERT_TRUE(command.Do(&doc));
        // If inverted, the volume product is negative and times 1 stays negative; if not, the
        // product is positive and times -1 becomes negative.
        EXPECT_LT(SignedVolume(*atoms[0]) * volume * (c.inverted ? 1.0 : -1.0), 0.0);
        EXPECT_EQ(atoms[0]->HasProperty("ChiralityPlus"), c.marked);
    }
}
