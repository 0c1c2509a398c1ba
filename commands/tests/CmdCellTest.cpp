/*
 * Tests for the three unit-cell commands. The script Create functions are checked on how their
 * words become cell lengths, angles and build settings, including limits, defaults and number
 * reading that ignores the locale. The fixture document holds one carbon at (1, 2, 3). The first
 * CmdCellParameters run is expected to put a Cell3d at the top of the tree around the molecule,
 * and later runs change that same cell. CmdCellPreferences and CmdCellSpacegroup fail until a cell
 * exists, atoms survive a cell change with Cartesian or fractional coordinates kept as asked, and
 * making the cell restores as one checkpoint.
 */
#include "commands/CmdCellParameters.h"
#include "commands/CmdCellPreferences.h"
#include "commands/CmdCellSpacegroup.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <clocale>

#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

TEST(CellParametersScript, WordsBecomeLengthsAndAngles)
{
    // Angle 200 is capped at 180, and negative lengths and angles are taken as positive. An
    // unreadable or non-finite length becomes 10 and such an angle becomes 90. Five words or an
    // empty string build nothing.
    const struct {
        const char* args;
        bool built;
        Point3d lengths;
        Point3d angles;
    } cases[] = {{"5 5 5 90 90 200", true, Point3d(5, 5, 5), Point3d(90, 90, 180)},
                 {"-5 6 7 80 -70 60", true, Point3d(5, 6, 7), Point3d(80, 70, 60)},
                 {"nan x 7 inf 70 y", true, Point3d(10, 10, 7), Point3d(90, 70, 90)},
                 {"5 5 5 90 90", false, Point3d(), Point3d()},
                 {"", false, Point3d(), Point3d()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::unique_ptr<CmdCellParameters> command(static_cast<CmdCellParameters*>(CmdCellParameters::Create(c.args)));
        ASSERT_EQ(command != nullptr, c.built);
        if (!c.built)
            continue;
        EXPECT_EQ(command->GetLengths(), c.lengths);
        EXPECT_EQ(command->GetAngles(), c.angles);
        // A command built from a script keeps fractional coordinates in every case.
        EXPECT_TRUE(command->GetFixFractional());
    }
}

// Script numbers are read the same under a locale with a decimal comma.
TEST(CellParametersScript, NumbersIgnoreTheUsersLocale)
{
    // The current locale name is copied into a string before switching, because the pointer
    // setlocale returns may be overwritten by the next call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    std::unique_ptr<CmdCellParameters> command(
        static_cast<CmdCellParameters*>(CmdCellParameters::Create("5.5 6 7 90 90 119.5")));
    // The previous locale is restored before the remaining assertions, so a failure there cannot
    // leave the decimal-comma locale in place for later tests.
    std::setlocale(LC_ALL, previous.c_str());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetLengths(), Point3d(5.5, 6, 7));
    EXPECT_EQ(command->GetAngles(), Point3d(90, 90, 119.5));
}

TEST(CellPreferencesScript, WordsAreBoundedAndMissingOnesDefault)
{
    // In "onecell 0.00001 true 12 0 3", the tolerance is raised to 0.0001 and the tiles 12 and 0
    // become 9 and 1. Method words match whatever their case, and 0.7 is capped at 0.5. Missing
    // words default to a tolerance of 0.001, no bonding and one tile each. After an unreadable
    // number the later words are ignored, so "nan true 2 2 2" keeps the defaults. An unknown or
    // overlong word gives hint 0, and "2 x 5" stops at the x.
    const struct {
        std::string args;
        int hint;
        double tolerance;
        bool bonding;
        LatticeOffset tiles;
    } cases[] = {{"onecell 0.00001 true 12 0 3", 2, 0.0001, true, LatticeOffset(9, 1, 3)},
                 {"ORIGINAL 0.7 TRUE", 4, 0.5, true, LatticeOffset(1, 1, 1)},
                 {"default", 1, 0.001, false, LatticeOffset(1, 1, 1)},
                 {"positions nan true 2 2 2", 0, 0.001, false, LatticeOffset(1, 1, 1)},
                 {"other 0.01 no 2 x 5", 0, 0.01, false, LatticeOffset(2, 1, 1)},
                 {std::string(300, 'w') + " 0.01 " + std::string(300, 't'), 0, 0.01, false, LatticeOffset(1, 1, 1)},
                 {"", 0, 0.001, false, LatticeOffset(1, 1, 1)}};
    for (const auto& c : cases) {
        // Only the first 40 characters are traced, so the 300-character cases stay readable.
        SCOPED_TRACE(c.args.substr(0, 40));
        std::unique_ptr<CmdCellPreferences> command(
            static_cast<CmdCellPreferences*>(CmdCellPreferences::Create(c.args.c_str())));
        // Unlike CmdCellParameters, every string here, even an empty one, builds a command.
        ASSERT_NE(command, nullptr);
        const Cell3d::BuildInfo& settings = command->GetSettings();
        EXPECT_EQ(settings.GetSymMethod(), c.hint);
        EXPECT_DOUBLE_EQ(settings.GetSameTol(), c.tolerance);
        EXPECT_EQ(settings.GetProximityBonding(), c.bonding);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(settings.GetTile().GetAt(i), c.tiles.GetAt(i)) << i;
    }
}

namespace {

// One carbon at (1, 2, 3) in a molecule.
class CellCommands : public testing::Test {
protected:
    CellCommands()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        atom = new Atom3d(molecule, "C");
        atom->SetXYZ(Point3d(1, 2, 3));
    }

    // Returns the first Cell3d anywhere below the root, or null when there is none.
    Cell3d* CellOf() const
    {
        return static_cast<Cell3d*>(
            doc.GetTreeRoot()->FindDescendent(FilterType(Cell3d::classType, Filter::include)));
    }

    ChemDoc doc;
    Atom3d* atom = nullptr;
};

} // namespace

TEST_F(CellCommands, AFirstRunMakesACellAroundTheDocumentASecondChangesIt)
{
    CmdCellPreferences preferences(Cell3d::BuildInfo{});
    // With no cell yet, both the preferences and space group commands return false.
    EXPECT_FALSE(preferences.Do(&doc));
    EXPECT_FALSE(CmdCellSpacegroup("P 1", "").Do(&doc));

    CmdCellParameters first(Point3d(90, 90, 90), Point3d(10, 10, 10), false);
    ASSERT_TRUE(first.Do(&doc));
    TreeRoot& root = *doc.GetTreeRoot();
    // The cell becomes the root's only child and the atom gains a Cell3d ancestor, so the molecule
    // was moved inside it.
    ASSERT_EQ(root.GetNumChildren(), 1);
    Cell3d* cell = CellOf();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(root.GetChild(0), cell);
    EXPECT_EQ(cell->GetDisplayStyle(), 1);
    EXPECT_NE(atom->FindAncestor(FilterType(Cell3d::classType, Filter::include)), nullptr);

    CmdCellParameters second(Point3d(90, 90, 90), Point3d(20, 20, 20), false);
    ASSERT_TRUE(second.Do(&doc));
    // A second run changes the same cell object instead of adding one, and the preferences command
    // now succeeds.
    EXPECT_EQ(CellOf(), cell);
    EXPECT_EQ(root.GetNumChildren(), 1);
    EXPECT_TRUE(preferences.Do(&doc));
}

TEST(CellCommandsEmpty, AnEmptyDocumentGetsItsCellAsOneUndoStep)
{
    ChemDoc doc;
    // A checkpoint is taken before the cell exists. Restoring it removes the cell in one step,
    // even though there were no atoms to build around.
    std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    CmdCellParameters command(Point3d(90, 90, 90), Point3d(10, 10, 10), false);
    ASSERT_TRUE(command.Do(&doc)) << "the cell is made even with nothing to build";
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    doc.RestoreCheckpoint(before.get());
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);
}

TEST_F(CellCommands, FixFractionalKeepsFractionalCoordinatesElseCartesianOnes)
{
    ASSERT_TRUE(CmdCellParameters(Point3d(90, 90, 90), Point3d(10, 10, 10), false).Do(&doc));
    // The object id is kept so that Object::GetObject can show the same atom object still exists
    // after each rebuild.
    const uint32_t id = atom->GetOID();
    ASSERT_NE(Object::GetObject(id), nullptr);
    const Point3d start = atom->GetXYZ();

    // With fractional coordinates not fixed, resizing the cell leaves the atom's Cartesian
    // position within 1e-4.
    ASSERT_TRUE(CmdCellParameters(Point3d(90, 90, 90), Point3d(20, 20, 20), false).Do(&doc));
    ASSERT_NE(Object::GetObject(id), nullptr);
    EXPECT_NEAR(atom->GetXYZ().Distance(start), 0.0, 1e-4);

    // With fractional coordinates fixed, the atom keeps its place within the cell, so resizing the
    // cell must carry it more than 1 away from its start.
    const Point3d fractional = CellOf()->GetCartToFrac().Transform(atom->GetXYZ());
    ASSERT_TRUE(CmdCellParameters(Point3d(90, 90, 90), Point3d(40, 30, 40), true).Do(&doc));
    ASSERT_NE(Object::GetObject(id), nullptr);
    EXPECT_NEAR(CellOf()->GetCartToFrac().Transform(atom->GetXYZ()).Distance(fractional), 0.0, 1e-4);
    EXPECT_GT(atom->GetXYZ().Distance(start), 1.0);
}
