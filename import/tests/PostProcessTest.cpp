// The pass over an import's molecules: flatness decided before hydrogens are
// added, conformations hidden, hydrogens, rings and charges by the options,
// and the display of the cells directly below the import parent.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/tests/AtomTestSupport.h"
#include "import/formats/Importer.h"
#include "import/tests/PlainImporter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using AtomTest::NewAtom;

// Records the molecules that reach the chemistry steps, and whether each was
// found flat.
class ChemistryRecorder : public PlainImporter {
public:
    // One entry per call, in the order PostProcess reached the molecules.
    std::vector<std::pair<const Molecule*, bool>> m_seen;

private:
    // Replaces the chemistry step, so for this handler rings, charges and hydrogens are not
    // touched by it, only recorded.
    void ProcessChemistry(Molecule& molecule, bool flat) override { m_seen.emplace_back(&molecule, flat); }
};

// Three bonded carbons at a right angle, the last one at height z.
Molecule* NewPropane(Object* parent, double z)
{
    // All three atoms have z = 0 unless z is non-zero, so z decides whether the molecule lies in
    // one plane.
    auto* molecule = new Molecule(parent);
    Atom3d* a = NewAtom(*molecule, "C", 0, 0, 0);
    Atom3d* b = NewAtom(*molecule, "C", 1.54, 0, 0);
    Atom3d* c = NewAtom(*molecule, "C", 1.54, 1.54, z);
    a->MakeBond(b, Bond::Single);
    b->MakeBond(c, Bond::Single);
    return molecule;
}

// Benzene drawn with alternating bonds; its bonds in drawing order.
Molecule* NewBenzene(Object* parent, std::vector<Bond*>& bonds)
{
    auto* molecule = new Molecule(parent);
    std::vector<Atom3d*> atoms;
    // The atoms lie on a line: the ring exists only through its bonds, not its geometry.
    for (int i = 0; i < 6; ++i)
        atoms.push_back(NewAtom(*molecule, "C", i, 0, 0));
    for (int i = 0; i < 6; ++i)
        bonds.push_back(atoms[static_cast<size_t>(i)]->MakeBond(atoms[static_cast<size_t>((i + 1) % 6)],
                                                                 i % 2 == 0 ? Bond::Double : Bond::Single));
    return molecule;
}

// A handler of PDB files.
class PdbImporter : public PlainImporter {
public:
    // Changes only the file type the base sees, which is what takes the PDB path in the
    // aromaticity test.
    std::string GetFileType() const override { return "pdb"; }
};

int CountAtoms(const Molecule* molecule)
{
    // Counts every descendant atom, including those of molecules nested inside this one.
    return molecule->GetNumDescendents(Atom3d::classType);
}

// The options are one library-wide record: each test leaves it as it found it.
class PostProcessTest : public testing::Test {
protected:
    // The options are saved before each test and put back after it, so a setter called in one test
    // cannot leak into the next.
    void SetUp() override { Importer::GetOptions(m_saved); }
    void TearDown() override { Importer::SetOptions(m_saved); }

    ChemDoc m_doc;
    // m_doc is declared before m_root, so it is built first and its root exists when m_root is
    // set.
    TreeRoot* m_root = m_doc.GetTreeRoot();

private:
    ImportOptions m_saved;
};

TEST_F(PostProcessTest, FlatnessIsDecidedBeforeHydrogensAreAdded)
{
    const struct {
        const char* name;
        double z;
        bool marked3D;
        bool flat;
    } cases[] = {
        {"all atoms at z = 0", 0.0, false, true},
        {"one atom at z = 0.001", 0.001, false, false},
        {"all atoms at z = 0, marked 3DMol", 0.0, true, false},
    };
    // With hydrogens added, propane's 3 carbons gain 8 hydrogens: 11 atoms in all.
    Importer::SetAddHydrogens(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChemDoc doc;
        Molecule* molecule = NewPropane(doc.GetTreeRoot(), c.z);
        if (c.marked3D)
            molecule->SetProperty("3DMol", int32_t{1}, 0u);
        ChemistryRecorder handler;
        handler.PostProcess(doc.GetTreeRoot());
        ASSERT_EQ(handler.m_seen.size(), 1u);
        EXPECT_EQ(handler.m_seen[0].first, molecule);
        EXPECT_EQ(handler.m_seen[0].second, c.flat);
        // The hydrogens left the plane: asked afterwards, no molecule is flat.
        EXPECT_EQ(CountAtoms(molecule), 11);
        EXPECT_FALSE(molecule->Is2D());
    }
}

TEST_F(PostProcessTest, EveryMoleculeDepthFirstWithItsConformationsHidden)
{
    Importer::SetAddHydrogens(false);
    Molecule* first = NewPropane(m_root, 0.5);
    auto* conformation = new Conformation(first);
    double lengths[3] = {20, 20, 20};
    double angles[3] = {90, 90, 90};
    auto* cell = new Cell3d(m_root, angles, lengths, "P 1", "", 0);
    Molecule* inCell = NewPropane(cell, 0.5);
    Molecule* nested = NewPropane(inCell, 0.5);
    Molecule* last = NewPropane(m_root, 0.5);
    ASSERT_TRUE(conformation->IsVisible());

    ChemistryRecorder handler;
    handler.PostProcess(m_root);
    std::vector<const Molecule*> order;
    for (const auto& [molecule, flat] : handler.m_seen)
        order.push_back(molecule);
    // Depth first: first, then inCell inside the cell, then nested inside inCell, then last.
    EXPECT_EQ(order, (std::vector<const Molecule*>{first, inCell, nested, last}));
    // Only the conformation is hidden; the molecule that holds it stays visible.
    EXPECT_FALSE(conformation->IsVisible());
    EXPECT_TRUE(first->IsVisible());
    // Hydrogens were not asked for.
    EXPECT_EQ(CountAtoms(first), 3);
    EXPECT_EQ(CountAtoms(inCell), 6);
}

TEST_F(PostProcessTest, ChargesFromTheFileAreMarkedKeptOnEveryMolecule)
{
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "charges from the file" : "charges computed");
        Importer::SetUseAtomChargesFromFile(fromFile);
        ChemDoc doc;
        Molecule* outer = NewPropane(doc.GetTreeRoot(), 0.5);
        Molecule* inner = NewPropane(outer, 0.5);
        PlainImporter handler;
        handler.PostProcess(doc.GetTreeRoot());
        for (const Molecule* molecule : {outer, inner}) {
            int32_t keep = 0;
            // GetProperty's answer tells whether the property exists at all; keep stays 0 when it
            // does not.
            EXPECT_EQ(molecule->GetProperty("KeepCharges", keep), fromFile);
            EXPECT_EQ(keep, fromFile ? 1 : 0);
        }
    }
}

TEST_F(PostProcessTest, RingsAreFlaggedAndChargesComputedUnlessKept)
{
    Importer::SetAddHydrogens(false);
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "charges from the file" : "charges computed");
        Importer::SetUseAtomChargesFromFile(fromFile);
        ChemDoc doc;
        std::vector<Bond*> bonds;
        Molecule* benzene = NewBenzene(doc.GetTreeRoot(), bonds);
        // A charge set before PostProcess shows whether charges were kept from the file or
        // computed again.
        auto* first = static_cast<Atom3d*>(bonds[0]->GetAtom1());
        first->SetCharge(0.25);
        PlainImporter handler;
        handler.PostProcess(doc.GetTreeRoot());
        for (const Bond* bond : bonds) {
            EXPECT_TRUE(bond->IsInRing());
            EXPECT_EQ(bond->GetType(), Bond::Aromatic);
        }
        // Computed: the carbon with its implicit hydrogen is about neutral.
        if (fromFile) {
            EXPECT_DOUBLE_EQ(first->GetCharge(), 0.25);
        } else {
            EXPECT_NEAR(first->GetCharge(), 0.0, 1e-6);
        }
        EXPECT_EQ(benzene->HasProperty("KeepCharges"), fromFile);
    }
}

TEST_F(PostProcessTest, PdbFilesGetAromaticBondsOnlyWithTheOption)
{
    Importer::SetAddHydrogens(false);
    for (const bool aromaticity : {false, true}) {
        SCOPED_TRACE(aromaticity ? "aromaticity asked for" : "aromaticity not asked for");
        Importer::SetPerceiveAromaticity(aromaticity);
        ChemDoc doc;
        std::vector<Bond*> bonds;
        NewBenzene(doc.GetTreeRoot(), bonds);
        PdbImporter handler;
        handler.PostProcess(doc.GetTreeRoot());
        // Bond 1 was drawn single, so it shows whether aromaticity was applied; the ring flag is
        // set either way.
        EXPECT_TRUE(bonds[1]->IsInRing());
        EXPECT_EQ(bonds[1]->GetType(), aromaticity ? Bond::Aromatic : Bond::Single);
    }
}

TEST_F(PostProcessTest, OnlyCellsDirectlyBelowTheParentTakeTheCellDisplay)
{
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "unit cell shown" : "unit cell hidden");
        Importer::SetDisplayUnitCell(shown);
        ChemDoc doc;
        TreeRoot* root = doc.GetTreeRoot();
        double lengths[3] = {20, 20, 20};
        double angles[3] = {90, 90, 90};
        auto* direct = new Cell3d(root, angles, lengths, "P 1", "", 0);
        // Both cells start at style 2, so a change shows which cells the option reached.
        direct->SetDisplayStyle(2);
        auto* group = new Object(root);
        auto* deeper = new Cell3d(group, angles, lengths, "P 1", "", 0);
        deeper->SetDisplayStyle(2);
        NewPropane(direct, 0.5);

        PlainImporter handler;
        handler.PostProcess(root);
        EXPECT_EQ(direct->GetDisplayStyle(), shown ? 1 : 0);
        EXPECT_EQ(deeper->GetDisplayStyle(), 2);
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
