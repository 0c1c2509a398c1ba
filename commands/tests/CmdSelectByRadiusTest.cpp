// Selection by radius on 1aon.pdb around its seven ADPs, against distances
// worked out object by object; its script form; filtered commands owning
// their filters.

#include "commands/CmdFiltered.h"
#include "commands/CmdSelectByRadius.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <set>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The document is read once for the whole suite and shared by all its tests. SetUp resets the
// selection to the seven ADP residues and records the centres and the selection that the
// expectations are built from.
class SelectByRadius : public testing::Test {
protected:
    // release() hands the document to the raw static pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite() { doc = CommandDocs::Read("../../../datamodel/tests/data/pdb/1aon.pdb").release(); }
    static void TearDownTestSuite()
    {
        delete doc;
        doc = nullptr;
    }
    void SetUp() override
    {
        TreeRoot& root = *doc->GetTreeRoot();
        // The document is shared, so the selection left by an earlier test or case is cleared
        // first.
        root.UnSelect(true);
        int adps = 0;
        DescendentIterator walk(&root, Residue::classType, false);
        while (Object* residue = walk.GetNext())
            if (residue->GetLabel().rfind("ADP", 0) == 0) {
                residue->Select(true);
                ++adps;
            }
        ASSERT_EQ(adps, 7);
        centres.clear();
        // The centres are the positions of every Geometric object that reports itself selected
        // once the residues have been selected.
        DescendentIterator all(&root, Geometric::classType, false);
        while (const Object* object = all.GetNext())
            if (object->IsSelected())
                centres.push_back(static_cast<const Geometric*>(object)->GetXYZ());
        // The baseline selection. A radius selection only adds to it, so Expected starts from this
        // set.
        before = Selected();
    }

    // Bonds left out: selecting atoms selects the bonds between them.
    static std::set<const Object*> Selected()
    {
        std::set<const Object*> selected;
        DescendentIterator walk(doc->GetTreeRoot(), false);
        while (const Object* object = walk.GetNext())
            if (object->IsSelected() && !object->IsA(Bond::classType))
                selected.insert(object);
        return selected;
    }
    double NearestCentre(const Object& object) const
    {
        // With no centres the result stays infinite, so Within is never true and Beyond always is.
        double nearest = std::numeric_limits<double>::infinity();
        const Point3d position = static_cast<const Geometric&>(object).GetXYZ();
        for (const Point3d& centre : centres)
            nearest = std::min(nearest, Distance(position, centre));
        return nearest;
    }
    // The selection before, with the subtrees of the objects of the class (0
    // any) that near answers true for.
    std::set<const Object*> Expected(unsigned classType, bool (*pick)(double nearest, double radius),
                                     double radius) const
    {
        std::set<const Object*> expected = before;
        DescendentIterator walk(doc->GetTreeRoot(), Geometric::classType, false);
        while (Object* object = walk.GetNext()) {
            // A classType of 0 lets any Geometric object through.
            if (classType != 0 && !object->IsA(classType))
                continue;
            if (!pick(NearestCentre(*object), radius))
                continue;
            // The walk includes the object itself as well as everything below it. Bonds are left
            // out, as in Selected.
            DescendentIterator subtree(object, true);
            while (const Object* below = subtree.GetNext())
                if (!below->IsA(Bond::classType))
                    expected.insert(below);
        }
        return expected;
    }
    bool Run(const char* line)
    {
        std::unique_ptr<Command> command(CmdSelectByRadius::Create(line));
        // Create returns null for a line it rejects; Run then reports false instead of
        // dereferencing.
        return command != nullptr && command->Do(doc);
    }

    static ChemDoc* doc;
    std::vector<Point3d> centres;
    std::set<const Object*> before;
};

ChemDoc* SelectByRadius::doc = nullptr;

// The test is inclusive, so an object exactly at the radius counts as within, and the check below
// is strict.
bool Within(double nearest, double radius)
{
    return nearest <= radius;
}

bool Beyond(double nearest, double radius)
{
    return nearest > radius;
}

} // namespace

TEST_F(SelectByRadius, InsideAddsWhatIsWithinTheRadius)
{
    const struct {
        const char* line;
        double radius;
        unsigned classType;
    } cases[] = {{"5", 5.0, 0}, {"inside 5", 5.0, 0}, {"INSIDE 0", 0.0, 0}, {"inside 7.5 Atom", 7.5, Atom::classType}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // SetUp is called again to undo the previous case's additions, because the document is
        // shared between cases.
        SetUp();
        ASSERT_TRUE(Run(c.line));
        const std::set<const Object*> expected = Expected(c.classType, &Within, c.radius);
        // For a positive radius something must be added beyond the baseline. For radius 0 the set
        // only has to be non-empty.
        EXPECT_GT(expected.size(), c.radius > 0.0 ? before.size() : 0);
        EXPECT_TRUE(Selected() == expected) << Selected().size() << " selected, " << expected.size() << " expected";
    }
}

TEST_F(SelectByRadius, OutsideWithAClassAddsOnlyFarObjectsOfThatClass)
{
    ASSERT_TRUE(Run("outside 5 Atom"));
    EXPECT_TRUE(Selected() == Expected(Atom::classType, &Beyond, 5.0));
}

// A residue or chain holding a near atom is not far, so no near atom ends
// selected through it; non-positioned objects (groups) are never taken.
TEST_F(SelectByRadius, OutsideNeverSelectsAnAtomWithinTheRadius)
{
    ASSERT_TRUE(Run("outside 5"));
    const std::set<const Object*> after = Selected();
    EXPECT_GT(after.size(), before.size());
    // Counts the atoms within 5 that were not already selected. Each must stay unselected, and
    // near > 0 keeps the check from passing on an empty set.
    int near = 0;
    DescendentIterator walk(doc->GetTreeRoot(), Atom::classType, false);
    while (const Object* atom = walk.GetNext())
        if (before.count(atom) == 0 && NearestCentre(*atom) <= 5.0) {
            ++near;
            EXPECT_FALSE(atom->IsSelected());
        }
    EXPECT_GT(near, 0);
    // Every object that was added must be Geometric, so no group without a position was selected.
    for (const Object* object : after)
        EXPECT_TRUE(before.count(object) != 0 || object->IsA(Geometric::classType)) << object->GetCommonName();
}

TEST_F(SelectByRadius, NothingSelectedFails)
{
    // With nothing selected there are no centres to measure from.
    doc->GetTreeRoot()->UnSelect(true);
    std::unique_ptr<Command> command(CmdSelectByRadius::Create("5"));
    EXPECT_FALSE(static_cast<CmdSelectByRadius&>(*command).IsSuitable(doc));
    EXPECT_FALSE(command->Do(doc));
    // A null document fails as well.
    EXPECT_FALSE(command->Do(nullptr));
}

TEST(SelectByRadiusScript, LinesThatBuildACommand)
{
    const struct {
        const char* line;
        bool builds;
    } cases[] = {{"", false},
                 {"-1", false},
                 {"5 inside", false}, // "inside" is then a class name
                 {"inside 5 Atom", true},
                 {"inside 5 NoSuchClass", false},
                 {"nan", false},
                 {"inside inf", false},
                 {"Outside 2.5", true},
                 {"0", true},
                 {"inside", false}};
    for (const auto& c : cases) {
        std::unique_ptr<Command> command(CmdSelectByRadius::Create(c.line));
        EXPECT_EQ(command != nullptr, c.builds) << '"' << c.line << '"';
    }
}

// A copy of a filtered command holds filters of its own: it runs after the
// original and the filter it was given are gone.
TEST(FilteredCommands, CopiesOwnTheirFilters)
{
    // A document of its own, not the shared 1aon fixture.
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    std::unique_ptr<Command> copy;
    {
        auto filter = std::make_unique<FilterType>(Atom::classType, Filter::include);
        CmdSelectFiltered original(true);
        original.AddFilter(*filter);
        // The filter is destroyed right after AddFilter, so the command can only work from a
        // filter it holds itself.
        filter.reset();
        // Built with other arguments and then overwritten, so the copy assignment is what gets
        // tested.
        CmdSelectFiltered assigned(false, false);
        assigned = original;
        copy.reset(assigned.Copy());
    }
    ASSERT_TRUE(copy->Do(doc.get()));
    TreeRoot& root = *doc->GetTreeRoot();
    // Every atom is selected: the selected count equals the number of atoms.
    EXPECT_EQ(root.GetNumSelected(Atom::classType, TreeRoot::allObjects), root.GetNumDescendents(Atom::classType));

    // false here unselects. The filter is a temporary that is gone before Do runs.
    CmdSelectFiltered unselect(false);
    unselect.AddFilter(FilterType(Atom::classType, Filter::include));
    ASSERT_TRUE(unselect.Do(doc.get()));
    EXPECT_EQ(root.GetNumSelected(Atom::classType, TreeRoot::allObjects), 0);

    // The visibility form with false hides the atoms the filter passes.
    CmdVisibleFiltered hide(false);
    hide.AddFilter(FilterType(Atom::classType, Filter::include));
    ASSERT_TRUE(hide.Do(doc.get()));
    EXPECT_EQ(root.GetNumVisible(Atom::classType, TreeRoot::allObjects), 0);
}
