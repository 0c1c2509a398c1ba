/*
 * Tests for CmdClean, the geometry clean-up command. TwoChains builds two squeezed five-carbon
 * chains 30 apart with the document's clean options set, records where every atom starts and
 * reports which atoms moved. Pattern builds the expected answers from which atoms should move.
 * Further tests check the fresh flag passed to CleanIt through a recording subclass, the
 * wait-cursor threshold, Copy, failure with nothing to clean, and that cleaning only the ligand of
 * a PDB file keeps the protein's secondary structure.
 */
#include "commands/CmdClean.h"
#include "commands/tests/BuiltMolecules.h"
#include "commands/tests/CommandDocs.h"

#include "chemistry/CleanAtoms.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/objects/FilterType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;

namespace {

// A squeezed chain: every bond too short, so a clean-up moves every free atom.
std::vector<Point3d> Squeezed(const Point3d& origin)
{
    std::vector<Point3d> points;
    for (int i = 0; i < 5; ++i)
        points.push_back(origin + Point3d(0.9 * i, (i % 2) * 0.4, 0.1 * i * i));
    return points;
}

struct TwoChains {
    ChemDoc doc;
    std::vector<Atom3d*> a;
    std::vector<Atom3d*> b;
    std::vector<Point3d> before;
    TwoChains(bool intermolecular, bool selectedOnly)
    {
        // Hydrogen updating is off so only the ten carbons exist and the position list matches
        // them one to one.
        doc.SetUpdateHydrogens(false);
        doc.SetIncludeIntermolecularForces(intermolecular);
        doc.SetCleanSelectedAtoms(selectedOnly);
        a = Carbons(doc, Squeezed(Point3d()));
        b = Carbons(doc, Squeezed(Point3d(0.0, 30.0, 0.0)));
        // before holds the five positions of a, then the five of b, in the same order Moved walks
        // them.
        for (const std::vector<Atom3d*>* atoms : {&a, &b})
            for (Atom3d* atom : *atoms)
                before.push_back(atom->GetXYZ());
    }
    // Per atom (a, then b): whether it moved.
    std::vector<bool> Moved() const
    {
        std::vector<bool> moved;
        size_t i = 0;
        for (const std::vector<Atom3d*>* atoms : {&a, &b})
            for (const Atom3d* atom : *atoms)
                moved.push_back((atom->GetXYZ() - before[i++]).Length() > 1e-6);
        return moved;
    }
};

std::vector<bool> Pattern(bool aMoves, bool selectedMoves, bool bMoves)
{
    // Indices 0 to 4 are chain a, with 2 its selected middle atom, and 5 to 9 are chain b.
    std::vector<bool> moved(10);
    for (int i = 0; i < 5; ++i) {
        moved[i] = i == 2 ? selectedMoves : aMoves;
        moved[5 + i] = bMoves;
    }
    return moved;
}

// Records the fresh flag of each run.
class RecordingClean : public CmdClean {
public:
    // Every run of this command uses 20 cycles.
    explicit RecordingClean(std::vector<bool>& fresh) : CmdClean(20), m_fresh(fresh) {}
    void CleanIt(CleanAtoms& clean, bool fresh) override
    {
        m_fresh.push_back(fresh);
        // The flag is recorded before deferring to the base class, so the real clean-up still
        // runs.
        CmdClean::CleanIt(clean, fresh);
    }

private:
    std::vector<bool>& m_fresh;
};

} // namespace

// The middle atom of the first chain selected, or nothing.
TEST(CmdClean, TheOptionsDecideWhichAtomsMove)
{
    const struct {
        bool intermolecular;
        bool selectedOnly;
        bool select;
        std::vector<bool> moved;
    } cases[] = {
        {false, false, true, Pattern(true, true, false)},  {false, true, true, Pattern(false, true, false)},
        {true, false, true, Pattern(true, true, false)},   {true, true, true, Pattern(false, true, false)},
        {false, false, false, Pattern(true, true, true)},  {false, true, false, Pattern(true, true, true)},
        {true, false, false, Pattern(true, true, true)},   {true, true, false, Pattern(true, true, true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "intermolecular " << c.intermolecular << ", selected atoms "
                                        << c.selectedOnly << ", selection " << c.select);
        TwoChains two(c.intermolecular, c.selectedOnly);
        if (c.select)
            two.a[2]->Select(false);
        CmdClean command(200);
        EXPECT_TRUE(command.IsSuitable(&two.doc));
        ASSERT_TRUE(command.Do(&two.doc));
        EXPECT_EQ(two.Moved(), c.moved);
    }
}

// The preliminary run without torsions and non-bonded terms comes only with
// the first clean-up of a molecule.
TEST(CmdClean, OnlyTheFirstCleanStartsFresh)
{
    TwoChains two(false, false);
    std::vector<bool> fresh;
    RecordingClean command(fresh);
    ASSERT_TRUE(command.Do(&two.doc));
    ASSERT_TRUE(command.Do(&two.doc));
    // Two entries per Do match the two chains: both start fresh on the first run and neither does
    // on the second.
    EXPECT_EQ(fresh, std::vector<bool>({true, true, false, false}));
}

TEST(CmdClean, TheWaitCursorShowsAbove150Atoms)
{
    // 150 atoms is the largest count without the wait cursor and 151 the smallest with it.
    for (const int atoms : {150, 151}) {
        ChemDoc doc;
        std::vector<Point3d> points;
        for (int i = 0; i < atoms; ++i)
            points.push_back(Point3d(1.5 * i, 0.0, 0.0));
        Carbons(doc, points);
        EXPECT_EQ(CmdClean().DisplayWaitCursor(&doc), atoms > 150) << atoms;
    }
}

TEST(CmdClean, ACopyRunsTheSameCycles)
{
    const CmdClean idle(100);
    std::unique_ptr<Command> copy(idle.Copy());
    // The copy keeps the cycle count of the command it was made from.
    EXPECT_EQ(static_cast<CmdClean&>(*copy).GetCycles(), 100);
}

TEST(CmdClean, NothingToCleanFails)
{
    // An empty document is unsuitable and Do fails on it. A null document fails Do and shows no
    // wait cursor.
    ChemDoc empty;
    EXPECT_FALSE(CmdClean().IsSuitable(&empty));
    EXPECT_FALSE(CmdClean().Do(&empty));
    EXPECT_FALSE(CmdClean().Do(nullptr));
    EXPECT_FALSE(CmdClean().DisplayWaitCursor(nullptr));
}

// A ligand cleaned on its own leaves the protein's helices and sheets as the
// file gave them.
TEST(CmdClean, ALigandCleanedAloneKeepsTheProteinsFileStructure)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1hpv.pdb");
    doc->SetUpdateHydrogens(false);
    // Only selected atoms are cleaned, without intermolecular forces or hydrogen changes, so
    // nothing but the ligand may move.
    doc->SetCleanSelectedAtoms(true);
    doc->SetIncludeIntermolecularForces(false);
    TreeRoot* root = doc->GetTreeRoot();
    std::vector<AminoAcid::SecondaryStructure> before;
    DescendentIterator residues(root, AminoAcid::classType, false);
    while (Object* residue = residues.GetNext())
        before.push_back(static_cast<AminoAcid*>(residue)->GetEnvironment());
    ASSERT_FALSE(before.empty());
    // At least one helix is required, so losing the file's structure would show in the comparison.
    ASSERT_NE(std::count(before.begin(), before.end(), AminoAcid::Helix), 0);

    const FilterType isChain(AminoAcidChain::classType, Filter::include);
    int ligand = 0;
    DescendentIterator atoms(root, Atom::classType, false);
    while (Object* atom = atoms.GetNext()) {
        // Any atom with no AminoAcidChain ancestor is treated as ligand and selected.
        if (atom->FindAncestor(isChain) == nullptr) {
            atom->Select(false);
            ++ligand;
        }
    }
    ASSERT_GT(ligand, 0);
    ASSERT_TRUE(CmdClean(20).Do(doc.get()));

    std::vector<AminoAcid::SecondaryStructure> after;
    DescendentIterator again(root, AminoAcid::classType, false);
    while (Object* residue = again.GetNext())
        after.push_back(static_cast<AminoAcid*>(residue)->GetEnvironment());
    // Every residue, in the same walk order, must report the same secondary structure as before
    // the clean-up.
    EXPECT_EQ(after, before);
}
