// Hydrogen-bond monitors: the bonds found against an all-pairs loop on real
// structures and against the backbone bonds of an independent program, the
// rules case by case, the modes, the criterion and its property, and the
// pairs kept as atoms change.

#include "AtomTestSupport.h"
#include "ContactTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace ContactTest;

// Puts each line's two ends into one fixed order and sorts the lines. A comparison then ignores
// which end the monitor drew first and the order of drawing.
std::vector<Ends> UnorderedLines(std::vector<Ends> lines)
{
    for (Ends& line : lines)
        line = Unordered(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Uses a fresh display list on each call, so only the lines the monitor draws now are returned.
std::vector<Ends> Drawn(HBondMonitor& monitor)
{
    DisplayList3D list;
    monitor.Display(list);
    return DashedLines(list);
}

// Reads the bond count from the read-only "Hydrogen Bonds" text; std::stoi throws if the text is
// not a number.
int HBondCount(const HBondMonitor& monitor)
{
    return std::stoi(monitor.GetPropertyAsString("Hydrogen Bonds"));
}

class HBondMonitorFiles : public ::testing::TestWithParam<const char*> {};

// The monitor is created after the structure is read. Its lines must equal the all-pairs reference
// exactly, and the size check makes sure the file yields enough bonds to test the search.
TEST_P(HBondMonitorFiles, AgreeWithAllPairs)
{
    TreeRoot root;
    auto* protein = new Molecule(&root);
    PdbChains::ReadFile(dataDir + GetParam(), *protein);
    auto* monitor = new HBondMonitor(&root);
    const std::vector<Ends> expected = AllPairsHBonds(AtomsBelow(root));
    ASSERT_GT(expected.size(), 30u);
    EXPECT_EQ(HBondCount(*monitor), static_cast<int>(expected.size()));
    const std::vector<Ends> drawn = Drawn(*monitor);
    EXPECT_EQ(UnorderedLines(drawn), expected);

    // Half the atoms hidden: the pairs with a visible atom stay.
    const std::vector<Atom3d*> atoms = AtomsBelow(root);
    // Every other atom gets SetInvisible(false), and the reference is recomputed from the same
    // atoms. The monitor must follow without being rebuilt, and its count must drop below the full
    // count.
    for (size_t i = 0; i < atoms.size(); i += 2)
        atoms[i]->SetInvisible(false);
    EXPECT_EQ(UnorderedLines(Drawn(*monitor)), AllPairsHBonds(atoms));
    EXPECT_LT(HBondCount(*monitor), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Structures, HBondMonitorFiles, ::testing::Values("pdb1ejg.pdb", "1orc.pdb"));

// Each backbone N-H...O bond that mkdssp lists, with its N and O at most
// 3.1 apart, is drawn from the N to the O.
TEST(HBondMonitor, FindsTheBackboneBondsOfAnIndependentProgram)
{
    TreeRoot root;
    auto* protein = new Molecule(&root);
    const PdbChains::Structure structure = PdbChains::ReadFile(dataDir + "1orc.pdb", *protein);
    // By residue number with its insertion code, and atom name.
    std::map<std::pair<std::string, std::string>, Point3d> backbone;
    // The key joins the residue number with its insertion code when that is not blank, so residue
    // 52 with code A gives "52A". emplace keeps the first atom if a residue repeats a name.
    for (const auto& record : structure.residues) {
        std::string residue = std::to_string(record.number);
        if (record.insertion != ' ')
            residue += record.insertion;
        for (int i = 0; i < record.residue->GetNumChildren(); ++i) {
            const auto* atom = static_cast<const Object*>(record.residue->GetChild(i));
            if (atom->IsA(Atom3d::classType) && (atom->GetLabel() == "N" || atom->GetLabel() == "O"))
                backbone.emplace(std::make_pair(residue, atom->GetLabel()), static_cast<const Atom3d*>(atom)->GetXYZ());
        }
    }
    auto* monitor = new HBondMonitor(&root);
    // std::binary_search needs drawn in ascending order. The lines are compared with their
    // direction from N to O, so they are not passed through UnorderedLines.
    const std::vector<Ends> drawn = Drawn(*monitor);

    std::ifstream fixture(dataDir + "dssp-hbonds-1orc.txt");
    ASSERT_TRUE(fixture);
    std::string line;
    int listed = 0;
    // Blank lines and lines starting with '#' are skipped. The first two fields are the donor and
    // acceptor residues. at() throws when a residue lacks its N or O, which fails the test, and
    // the final count guards against a short fixture.
    while (std::getline(fixture, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string donor;
        std::string acceptor;
        fields >> donor >> acceptor;
        ++listed;
        const Point3d n = backbone.at({donor, "N"});
        const Point3d o = backbone.at({acceptor, "O"});
        EXPECT_TRUE(std::binary_search(drawn.begin(), drawn.end(), EndsOf(n, o)))
            << "N " << donor << " to O " << acceptor;
    }
    EXPECT_GT(listed, 20);
}

// Two molecules: the first gives, the second takes.
struct Partners {
    // Both molecules hang under this root, created in member order: the donor's molecule first.
    TreeRoot root;
    Molecule* first = new Molecule(&root);
    Molecule* second = new Molecule(&root);

    // A carbonyl oxygen at x: it takes, and gives nothing.
    Atom3d* Carbonyl(Object& parent, double x)
    {
        Atom3d* oxygen = NewAtom(parent, "O", x, 0, 0);
        oxygen->MakeBond(NewAtom(parent, "C", x + 1.2, 0, 0), Bond::Double);
        return oxygen;
    }
    // A hydroxyl hydrogen at the origin on C-O-H: only the hydrogen gives.
    Atom3d* Hydroxyl()
    {
        Atom3d* hydrogen = NewAtom(*first, "H", 0, 0, 0);
        Atom3d* oxygen = NewAtom(*first, "O", -1.0, 0, 0);
        oxygen->MakeBond(hydrogen, Bond::Single);
        oxygen->MakeBond(NewAtom(*first, "C", -2.4, 0, 0), Bond::Single);
        return hydrogen;
    }
};

TEST(HBondMonitor, TheCriteriaOfHydrogenAndHeavyDonors)
{
    // Each row gives the donor, the x of the carbonyl oxygen, and the expected bond count. A fresh
    // Partners per row keeps the rows apart.
    const struct {
        const char* donor;
        double distance;
        int bonds;
    } rows[] = {
        {"H", 2.4, 1}, {"H", 2.6, 0}, // 5.76 and 6.76 against 6.25
        {"N", 3.1, 1}, {"N", 3.3, 0}, // 9.61 and 10.89 against 10.25
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.donor) + " at " + std::to_string(row.distance));
        Partners partners;
        // A lone nitrogen lacks its hydrogens: it gives, and takes nothing.
        const Atom3d* donor = std::string(row.donor) == "H" ? partners.Hydroxyl() : NewAtom(*partners.first, "N");
        const Atom3d* acceptor = partners.Carbonyl(*partners.second, row.distance);
        auto* monitor = new HBondMonitor(&partners.root);
        EXPECT_EQ(HBondCount(*monitor), row.bonds);
        const std::vector<Ends> drawn = Drawn(*monitor);
        ASSERT_EQ(static_cast<int>(drawn.size()), row.bonds);
        if (row.bonds == 1) {
            EXPECT_EQ(drawn[0], EndsOf(donor->GetXYZ(), acceptor->GetXYZ()));
        }
    }
}

// A bond is drawn as one green dashed line of width 1 with 5 dashes, starting on a blank. It
// carries the monitor's OID for picking and has no text label.
TEST(HBondMonitor, TheDrawingOfABond)
{
    Partners partners;
    NewAtom(*partners.first, "N");
    partners.Carbonyl(*partners.second, 3.0);
    auto* monitor = new HBondMonitor(&partners.root);
    DisplayList3D list;
    monitor->Display(list);
    ASSERT_EQ(list.GetNumDashedLines(), 1);
    const DashedLinePrimitive& line = list.GetDashedLine(0);
    EXPECT_EQ(line.GetColor1(), Color::Green());
    EXPECT_EQ(line.GetWidth(), 1);
    EXPECT_EQ(line.GetNumDashes(), 5);
    EXPECT_TRUE(line.GetStartBlank());
    EXPECT_EQ(line.GetID(), monitor->GetOID());
    EXPECT_EQ(list.GetNumText3D(), 0);
}

// N-C-C=O puts the oxygen three bonds from the nitrogen. They are sqrt(6.5), about 2.55, apart,
// which is squared 6.5 and inside the heavy-atom criterion of 10.25, so only the bond separation
// keeps them unpaired.
TEST(HBondMonitor, AtomsThreeBondsApartAreNeverPaired)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    Atom3d* nitrogen = NewAtom(*molecule, "N", 0, 0, 0);
    Atom3d* c1 = NewAtom(*molecule, "C", 1.5, 0, 0);
    Atom3d* c2 = NewAtom(*molecule, "C", 1.5, 1.5, 0);
    Atom3d* oxygen = NewAtom(*molecule, "O", 0.5, 2.5, 0);
    nitrogen->MakeBond(c1, Bond::Single);
    c1->MakeBond(c2, Bond::Single);
    c2->MakeBond(oxygen, Bond::Double);
    ASSERT_LT(Distance(nitrogen->GetXYZ(), oxygen->GetXYZ()), 3.2);
    EXPECT_EQ(HBondCount(*new HBondMonitor(&root)), 0);
}

// At 2.8 apart, which is squared 7.84, each oxygen could give to the other. The pair is still
// counted and drawn once, not once per direction.
TEST(HBondMonitor, AnAtomThatBothGivesAndTakesIsPairedOnce)
{
    // Hydroxyl oxygens without their hydrogens: each gives and takes.
    Partners partners;
    NewAtom(*partners.first, "O", 0, 0, 0)->MakeBond(NewAtom(*partners.first, "C", -1.4, 0, 0), Bond::Single);
    NewAtom(*partners.second, "O", 2.8, 0, 0)->MakeBond(NewAtom(*partners.second, "C", 4.2, 0, 0), Bond::Single);
    auto* monitor = new HBondMonitor(&partners.root);
    EXPECT_EQ(HBondCount(*monitor), 1);
    EXPECT_EQ(Drawn(*monitor).size(), 1u);
}

// The nitrogen and the first carbonyl oxygen are 3.0 apart and both selected. The outside oxygen
// is at -3.0, also 3.0 from the nitrogen. The last constructor argument is what
// GetDisplayInternalHBonds reports.
TEST(HBondMonitor, ASelectionMeetsTheRestAndItselfWhenAsked)
{
    Partners partners;
    Atom3d* nitrogen = NewAtom(*partners.first, "N");
    Atom3d* oxygen = partners.Carbonyl(*partners.second, 3.0);
    Atom3d* outside = partners.Carbonyl(*new Molecule(&partners.root), -3.0);
    OrdCollection selection;
    selection.Add(nitrogen);
    selection.Add(oxygen);
    auto* monitor = new HBondMonitor(&partners.root, selection, false);
    EXPECT_FALSE(monitor->GetDisplayInternalHBonds());
    // Only the nitrogen with the oxygen outside the selection.
    std::vector<Ends> drawn = Drawn(*monitor);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], EndsOf(nitrogen->GetXYZ(), outside->GetXYZ()));
    monitor->SetDisplayInternalHBonds(true);
    EXPECT_TRUE(monitor->GetDisplayInternalHBonds());
    EXPECT_EQ(HBondCount(*monitor), 2);
    // A partner outside the selection moving away is seen too.
    outside->SetXYZ(Point3d(-3.3, 0, 0));
    EXPECT_EQ(HBondCount(*monitor), 1);
}

// The acceptor sits 2.9 away, squared 8.41, inside 10.25. The count follows charge changes and
// deletions without rebuilding the monitor.
TEST(HBondMonitor, CountsWithoutADrawingAndFollowsRoleChanges)
{
    // A C-O oxygen lacking its hydrogen gives; charged -1, it lacks none.
    Partners partners;
    Atom3d* oxygen = NewAtom(*partners.first, "O", 0, 0, 0);
    oxygen->MakeBond(NewAtom(*partners.first, "C", -1.4, 0, 0), Bond::Single);
    partners.Carbonyl(*partners.second, 2.9);
    auto* monitor = new HBondMonitor(&partners.root);
    EXPECT_EQ(HBondCount(*monitor), 1);
    oxygen->SetFormalCharge(-1, 1);
    EXPECT_EQ(HBondCount(*monitor), 0);
    oxygen->SetFormalCharge(0, 0);
    EXPECT_EQ(HBondCount(*monitor), 1);
    // Deleted atoms leave no pair behind.
    delete partners.second;
    EXPECT_EQ(HBondCount(*monitor), 0);
    EXPECT_TRUE(Drawn(*monitor).empty());
}

// The criterion text is a distance, while GetDistanceCriterion returns its square: 2.50 goes with
// 6.25, and 3.0 gives 9.0. The heavy-atom criterion moves with it to 14.85. Refused texts leave
// both values unchanged. "100" is taken but "150" is not, so the upper bound lies between them.
TEST(HBondMonitor, TheDistanceCriterionProperty)
{
    HBondMonitor monitor;
    EXPECT_EQ(monitor.GetPropertyAsString("Distance Criterion"), "2.50");
    EXPECT_TRUE(monitor.SetPropertyFromString("distance criterion", "3.0"));
    EXPECT_DOUBLE_EQ(monitor.GetDistanceCriterion(), 9.0);
    EXPECT_DOUBLE_EQ(monitor.GetHeavyAtomCriterion(), 14.85);
    EXPECT_EQ(monitor.GetPropertyAsString("Distance Criterion"), "3.00");
    for (const char* refused : {"0", "150", "-1", "nan", "inf", "", "abc"}) {
        EXPECT_FALSE(monitor.SetPropertyFromString("Distance Criterion", refused)) << refused;
        EXPECT_DOUBLE_EQ(monitor.GetDistanceCriterion(), 9.0) << refused;
        EXPECT_DOUBLE_EQ(monitor.GetHeavyAtomCriterion(), 14.85) << refused;
    }
    EXPECT_TRUE(monitor.SetPropertyFromString("Distance Criterion", "100"));
    EXPECT_FALSE(monitor.SetPropertyFromString("Hydrogen Bonds", "3"));
    EXPECT_FALSE(monitor.SetPropertyFromString("", "3"));

    // The table ends with the count, which is read-only, and then the criterion. Lookups ignore
    // case, as the calls with lower and upper case show.
    ObjectProperty::Array properties;
    monitor.GetProperties(properties);
    ASSERT_GE(properties.size(), 2u);
    const ObjectProperty& count = properties[properties.size() - 2];
    const ObjectProperty& criterion = properties.back();
    EXPECT_EQ(count.GetName(), "Hydrogen Bonds");
    EXPECT_FALSE(count.IsWritable());
    EXPECT_EQ(criterion.GetName(), "Distance Criterion");
    EXPECT_TRUE(criterion.IsWritable());
    EXPECT_EQ(monitor.GetPropertyAsObjectProperty("DISTANCE CRITERION").GetStringValue(),
              criterion.GetStringValue());
    EXPECT_EQ(monitor.GetPropertyAsObjectProperty("hydrogen bonds").GetName(), "Hydrogen Bonds");
}

TEST(HBondMonitor, PropertyTextsIgnoreTheLocale)
{
    // This test skips when the locale is missing instead of failing, and it restores "C" rather
    // than the locale it found.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (german == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    HBondMonitor monitor;
    const bool set = monitor.SetPropertyFromString("Distance Criterion", "2.75");
    const std::string text = monitor.GetPropertyAsString("Distance Criterion");
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_TRUE(set);
    EXPECT_EQ(text, "2.75");
}

// Each row holds the two stored values and the values the monitor must then report. The in-range
// pairs are kept, including 10000, which is 100 squared, the largest the setter accepted. In the
// rows shown, huge, NaN, zero and negative pairs come back as the defaults 6.25 and 10.25.
TEST(HBondMonitor, StoredCriteriaOutsideTheSettersRangeReadAsTheDefaults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double distance, heavy;
        double readDistance, readHeavy;
    } rows[] = {
        {9.0, 14.85, 9.0, 14.85},
        {1e300, 1e300, 6.25, 10.25},
        {nan, nan, 6.25, 10.25},
        {0.0, -1.0, 6.25, 10.25},
        {10000.0, 16500.0, 10000.0, 16500.0},
    };
    for (const auto& row : rows) {
        HBondMonitor monitor;
        SimpleStorage<double> distance(Storage::DoubleStorage, row.distance);
        SimpleStorage<double> heavy(Storage::DoubleStorage, row.heavy);
        // Both values go through value mode, sharing one running index, so no archive bytes are
        // needed.
        ArchiveBytes::Load({}, [&](CArchive& ar) {
            int index = 0;
            monitor.GetSetObjectProperties(ar, Base::modeValue, index, "HBondMonitor DistCriterion", &distance);
            monitor.GetSetObjectProperties(ar, Base::modeValue, index, "HBondMonitor NoHDistCriterion", &heavy);
        });
        EXPECT_DOUBLE_EQ(monitor.GetDistanceCriterion(), row.readDistance) << row.distance;
        EXPECT_DOUBLE_EQ(monitor.GetHeavyAtomCriterion(), row.readHeavy) << row.heavy;
    }
}

TEST(HBondMonitor, BothStoredFormsKeepTheModes)
{
    Object root;
    // The children are two molecules, then the tree monitor at index 2, then a selection monitor
    // with internal bonds on at index 3. The N and O are 3.0 apart, squared 9.0.
    Atom3d* nitrogen = NewAtom(*new Molecule(&root), "N");
    Atom3d* oxygen = NewAtom(*new Molecule(&root), "O", 3.0, 0, 0);
    // The carbon goes into the oxygen's own molecule.
    oxygen->MakeBond(NewAtom(*static_cast<Object*>(oxygen->GetParent()), "C", 4.2, 0, 0), Bond::Double);
    auto* tree = new HBondMonitor(&root);
    // The text "3" sets the squared criterion to 9.0, which the keyed form must give back.
    ASSERT_TRUE(tree->SetPropertyFromString("Distance Criterion", "3"));
    OrdCollection selection;
    selection.Add(nitrogen);
    selection.Add(oxygen);
    new HBondMonitor(&root, selection, true);

    StoredFormsTest::ReadBack read(root);
    const std::vector<Object*> roots = read.Roots();
    ASSERT_EQ(roots.size(), 2u);
    for (size_t form = 0; form < roots.size(); ++form) {
        Object* copy = roots[form];
        ASSERT_EQ(copy->GetNumChildren(), 4);
        auto* readTree = static_cast<HBondMonitor*>(copy->GetChild(2));
        auto* readSelection = static_cast<HBondMonitor*>(copy->GetChild(3));
        EXPECT_TRUE(readTree->IsTreeMonitor());
        EXPECT_FALSE(readSelection->IsTreeMonitor());
        // Only the keyed form (the first) keeps the criteria and the internal flag.
        const bool keyed = form == 0;
        // The other form reads the defaults instead: 6.25 and internal bonds off. Its selection
        // monitor then counts 0, because the only pair lies inside the selection.
        EXPECT_DOUBLE_EQ(readTree->GetDistanceCriterion(), keyed ? 9.0 : 6.25);
        EXPECT_EQ(readSelection->GetDisplayInternalHBonds(), keyed);
        EXPECT_EQ(HBondCount(*readTree), 1);
        EXPECT_EQ(HBondCount(*readSelection), keyed ? 1 : 0);
    }
    // The keyed bytes must hold each of the monitor's four key texts.
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    for (const char* key : {"HBondMonitor Tree Monitor", "HBondMonitor Internal HBs", "HBondMonitor DistCriterion",
                            "HBondMonitor NoHDistCriterion"})
        EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text(key)), std::string::npos) << key;
}

} // namespace
} // namespace Orlun_MolecularDataModel
