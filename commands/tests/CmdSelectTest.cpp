// The selection and visibility commands on 1orc.pdb: what ends selected or
// visible, compared with what the tree held before.

#include "commands/CmdHide.h"
#include "commands/CmdSelect.h"
#include "commands/CmdShow.h"
#include "commands/CmdToggleSelect.h"
#include "commands/CmdVisible.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Every object under the root, in walk order. With false the root itself is left out, unlike in
// Subtree.
std::vector<Object*> Descendants(TreeRoot& root)
{
    std::vector<Object*> objects;
    DescendentIterator walk(&root, false);
    while (Object* object = walk.GetNext())
        objects.push_back(object);
    return objects;
}

std::set<const Object*> SelectedSet(TreeRoot& root)
{
    std::set<const Object*> selected;
    for (const Object* object : Descendants(root))
        if (object->IsSelected())
            selected.insert(object);
    return selected;
}

std::set<const Object*> Visible(TreeRoot& root)
{
    std::set<const Object*> visible;
    for (const Object* object : Descendants(root))
        if (object->IsVisible())
            visible.insert(object);
    return visible;
}

// The object with its subtree.
std::set<const Object*> Subtree(Object* top)
{
    std::set<const Object*> objects;
    DescendentIterator walk(top, true);
    while (const Object* object = walk.GetNext())
        objects.insert(object);
    return objects;
}

bool IsAtomOrBond(const Object* object)
{
    return object->IsA(Atom::classType) || object->IsA(Bond::classType);
}

// Each test reads a fresh document in SetUp, so changes never carry over between tests.
class SelectCommands : public testing::Test {
protected:
    void SetUp() override
    {
        doc = CommandDocs::Read("1orc.pdb");
        root = doc->GetTreeRoot();
        // The first molecule in the tree and the first atom inside it. Both asserts stop the test
        // if the file lacks them.
        molecule = static_cast<Molecule*>(DescendentIterator(root, Molecule::classType, false).GetNext());
        ASSERT_NE(molecule, nullptr);
        atom = DescendentIterator(molecule, Atom::classType, false).GetNext();
        ASSERT_NE(atom, nullptr);
    }
    // Takes an rvalue reference so that a test can pass a temporary command directly.
    bool Run(Command&& command) { return command.Do(doc.get()); }
    // Every seventh atom, alone.
    std::vector<Object*> SomeAtoms()
    {
        std::vector<Object*> atoms;
        DescendentIterator walk(root, Atom::classType, false);
        int index = 0;
        // Picks indexes 0, 7, 14 and so on. The atoms are only collected here; the tests select
        // them afterwards.
        while (Object* object = walk.GetNext())
            if (index++ % 7 == 0)
                atoms.push_back(object);
        return atoms;
    }

    std::unique_ptr<ChemDoc> doc;
    TreeRoot* root = nullptr;
    Molecule* molecule = nullptr;
    Object* atom = nullptr;
};

} // namespace

TEST_F(SelectCommands, AMoleculeWithItsOwnAtomReplacesOrTogglesOnce)
{
    OrdCollection both;
    both.Add(molecule);
    both.Add(atom);
    atom->Select(false);
    // Mode 0 replaces the selection. The result is exactly the molecule's subtree, including its
    // atom.
    EXPECT_TRUE(Run(CmdSelect(both, 0, 0)));
    EXPECT_EQ(SelectedSet(*root), Subtree(molecule));

    // Toggled off once; the atom, inside the toggled subtree, is not toggled back.
    EXPECT_TRUE(Run(CmdSelect(both, 1, 0)));
    EXPECT_TRUE(SelectedSet(*root).empty());
    // Toggling again restores the molecule's whole subtree.
    EXPECT_TRUE(Run(CmdSelect(both, 1, 0)));
    EXPECT_EQ(SelectedSet(*root), Subtree(molecule));
}

// Replacing the selection clears it everywhere: single atoms, a whole
// residue, and a residue deactivated meanwhile, whose atoms show unselected
// when it comes back.
TEST_F(SelectCommands, ReplacingTheSelectionClearsItInsideInactiveBranchesToo)
{
    for (Object* some : SomeAtoms())
        some->Select(true);
    Object* residue = atom->GetParent();
    residue->Select(true);
    // The residue's parent's second child. The assert guards against that child being the residue
    // itself.
    Object* hidden = residue->GetParent()->GetChild(1);
    ASSERT_NE(hidden, residue);
    hidden->Select(true);
    // Deactivated while selected, so the replace runs while this branch is inactive.
    hidden->Deactivate();
    Object* kept = SomeAtoms().back();
    EXPECT_TRUE(Run(CmdSelect(kept, 0, 0)));
    // Reactivated before the check so that its atoms are included in SelectedSet.
    hidden->Activate();
    EXPECT_EQ(SelectedSet(*root), std::set<const Object*>{kept});
}

TEST_F(SelectCommands, SelectAllAndUnSelectAll)
{
    EXPECT_TRUE(Run(CmdSelectAll()));
    EXPECT_EQ(SelectedSet(*root).size(), Descendants(*root).size());
    EXPECT_TRUE(Run(CmdUnSelectAll()));
    EXPECT_TRUE(SelectedSet(*root).empty());
    // Without a document the command fails.
    EXPECT_FALSE(CmdSelectAll().Do(nullptr));
}

TEST_F(SelectCommands, PropagateUpSelectsAParentWhoseChildrenAreAllSelected)
{
    Object* residue = atom->GetParent();
    OrdCollection children;
    for (int i = 0; i < residue->GetNumChildren(); ++i)
        children.Add(residue->GetChild(i));
    // A third argument of 1 also selects the residue, since every child of it is now selected.
    EXPECT_TRUE(Run(CmdSelect(children, 0, 1)));
    EXPECT_TRUE(residue->IsSelected());
    // With 0 the children alone become the selection, and the residue stays unselected.
    EXPECT_TRUE(Run(CmdSelect(children, 0, 0)));
    EXPECT_FALSE(residue->IsSelected());
}

TEST_F(SelectCommands, VisibleLineShowsTheSelectionOrTogglesIt)
{
    const std::set<const Object*> all = Visible(*root);
    // Nothing selected: what was visible stays so.
    std::unique_ptr<Command> show(CmdVisible::Create(""));
    EXPECT_TRUE(show->Do(doc.get()));
    EXPECT_EQ(Visible(*root), all);

    // With a selection: only the selection is shown.
    atom->Select(true);
    std::unique_ptr<Command> only(CmdVisible::Create(""));
    EXPECT_TRUE(only->Do(doc.get()));
    EXPECT_EQ(Visible(*root), Subtree(atom));

    // "extend": the selection's visibility is toggled, the rest kept.
    std::unique_ptr<Command> toggle(CmdVisible::Create("EXTEND"));
    EXPECT_TRUE(toggle->Do(doc.get()));
    EXPECT_TRUE(Visible(*root).empty());

    // The kept list replays on the same objects, whatever is selected now.
    root->UnSelect(true);
    // The copy replays on the objects stored when `only` ran, although nothing is selected now.
    std::unique_ptr<Command> stored(only->Copy());
    EXPECT_TRUE(stored->Do(doc.get()));
    EXPECT_EQ(Visible(*root), Subtree(atom));
}

TEST_F(SelectCommands, HideAllAndShowAllIgnoreTheSelection)
{
    atom->Select(true);
    EXPECT_TRUE(Run(CmdHideAll()));
    EXPECT_TRUE(Visible(*root).empty());
    EXPECT_TRUE(Run(CmdShowAll()));
    EXPECT_EQ(Visible(*root).size(), Descendants(*root).size());
    // The InVisible/Visible All pair has the same effect as Hide/Show All.
    EXPECT_TRUE(Run(CmdInVisibleAll()));
    EXPECT_TRUE(Visible(*root).empty());
    EXPECT_TRUE(Run(CmdVisibleAll()));
    EXPECT_EQ(Visible(*root).size(), Descendants(*root).size());
}

TEST_F(SelectCommands, HideAndShowActOnTheSelection)
{
    atom->Select(true);
    // Counted while the atom is selected, for comparison after Show.
    const size_t all = Visible(*root).size();
    EXPECT_TRUE(CmdHide().IsSuitable(doc.get()));
    EXPECT_TRUE(Run(CmdHide()));
    EXPECT_LT(Visible(*root).size(), all);
    EXPECT_FALSE(atom->IsVisible());
    EXPECT_TRUE(CmdShow().IsSuitable(doc.get()));
    EXPECT_TRUE(Run(CmdShow()));
    EXPECT_EQ(Visible(*root).size(), all);
}

TEST_F(SelectCommands, ShowOnlyShowsTheSelectionAndWithNothingSelectedHidesEverything)
{
    atom->Select(true);
    EXPECT_TRUE(Run(CmdShowOnly()));
    EXPECT_EQ(Visible(*root), Subtree(atom));
    root->UnSelect(true);
    // With nothing selected the command is not suitable, yet it still runs and hides everything.
    EXPECT_FALSE(CmdShowOnly().IsSuitable(doc.get()));
    EXPECT_TRUE(Run(CmdShowOnly()));
    EXPECT_TRUE(Visible(*root).empty());
}

TEST_F(SelectCommands, ToggleSelectLeavesTheObjectAloneSelectedOrNothing)
{
    Object* other = SomeAtoms().back();
    // Another atom is selected first, so the toggle must also clear it.
    other->Select(true);
    EXPECT_TRUE(Run(CmdToggleSelect(atom)));
    EXPECT_EQ(SelectedSet(*root), Subtree(atom));
    EXPECT_TRUE(Run(CmdToggleSelect(atom)));
    EXPECT_TRUE(SelectedSet(*root).empty());
    other->Select(true);
    // A toggle with no object clears the selection.
    EXPECT_TRUE(Run(CmdToggleSelect()));
    EXPECT_TRUE(SelectedSet(*root).empty());
}

// The file's named groups (backbone, side chains) hold selected atoms too:
// inverting must not select those again through their group.
TEST_F(SelectCommands, InvertSelectionFlipsEveryAtomAndBond)
{
    for (Object* object : SomeAtoms())
        object->Select(true);
    const std::set<const Object*> before = SelectedSet(*root);
    // The inversion is built from the document's current selection and then run on the same
    // document.
    std::unique_ptr<CmdSelect> invert(CmdSelect::CreateInvertSelection(doc.get()));
    EXPECT_TRUE(invert->Do(doc.get()));
    int atomsAndBonds = 0;
    for (const Object* object : Descendants(*root)) {
        // Only atoms and bonds are checked. Each one must have flipped from its state before the
        // inversion.
        if (!IsAtomOrBond(object))
            continue;
        ++atomsAndBonds;
        EXPECT_NE(object->IsSelected(), before.count(object) != 0) << object->GetCommonName();
    }
    // More than 1000 atoms and bonds ensures the check covered most of the file.
    EXPECT_GT(atomsAndBonds, 1000);
}

// The references of an inversion, made in one walk, against the list made
// the long way: the unselected set of atoms and bonds, less named groups and
// the objects with a selected descendant, each path made by climbing.
struct InvertedList : CmdSelectCore {
    using CmdSelectCore::GetOivArray;
    using CmdSelectCore::InvertedReferences;
};

TEST_F(SelectCommands, InvertedReferencesAreTheUnselectedSetLessWhatHoldsTheSelection)
{
    for (Object* object : SomeAtoms())
        object->Select(true);
    // A whole residue, selected as the object it is.
    Object* residue = SomeAtoms().front()->GetParent();
    // The residue is selected as an object itself. Since it is selected it is not in the
    // unselected set, and it must not appear in the result.
    residue->Select(true);
    OrdCollection unselected;
    // The unselected atoms and bonds, searched over all objects.
    root->GetUnselectedSet(unselected, ClassTypeArray{Atom::classType, Bond::classType}, TreeRoot::allObjects);
    std::vector<const Object*> expected;
    for (int i = 0; i < unselected.GetSize(); ++i) {
        const Object* object = unselected.GetAt(i);
        // Named groups are skipped.
        if (object->IsA(BaseCollection::classType))
            continue;
        // const_cast only because Subtree takes a non-const pointer; the subtree is only read.
        const std::set<const Object*> subtree = Subtree(const_cast<Object*>(object));
        bool holdsSelection = false;
        for (const Object* below : subtree)
            holdsSelection = holdsSelection || (below != object && below->IsSelected());
        if (!holdsSelection)
            expected.push_back(object);
    }
    const OIV::Array references =
        InvertedList::InvertedReferences(*root, [](const Object& object) { return object.IsSelected(); });
    ASSERT_EQ(references.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Same order as the climbed list, and each reference resolves back to its object through
        // GetObject.
        EXPECT_EQ(references[i], OIV(expected[i])) << i;
        EXPECT_EQ(references[i].GetObject(*root), expected[i]) << i;
    }
    EXPECT_EQ(std::count(expected.begin(), expected.end(), residue), 0);
    EXPECT_GT(expected.size(), 1000U);
}

TEST_F(SelectCommands, InvertVisibilityFlipsEveryAtom)
{
    for (Object* object : SomeAtoms())
        object->SetInvisible(true);
    const std::set<const Object*> before = Visible(*root);
    // Suitable while some atoms are invisible.
    EXPECT_TRUE(CmdVisible::IsInvertVisibilitySuitable(doc.get()));
    std::unique_ptr<Command> invert(CmdVisible::CreateInvertVisibility(doc.get()));
    EXPECT_TRUE(invert->Do(doc.get()));
    // A bond is visible when both its atoms are, so only atoms flip freely.
    for (const Object* object : Descendants(*root)) {
        if (!object->IsA(Atom::classType))
            continue;
        EXPECT_NE(object->IsVisible(), before.count(object) != 0);
    }
    EXPECT_TRUE(Run(CmdShowAll()));
    // After Show All nothing is invisible, so inverting visibility is no longer suitable.
    EXPECT_FALSE(CmdVisible::IsInvertVisibilitySuitable(doc.get()));
}

TEST_F(SelectCommands, SelectParentOfTheSelection)
{
    atom->Select(true);
    // The selection is replaced by the parent's whole subtree, and the atom stays selected within
    // it.
    std::unique_ptr<CmdSelect> parents(CmdSelect::CreateSelectParent(doc.get(), 0));
    EXPECT_TRUE(parents->Do(doc.get()));
    EXPECT_EQ(SelectedSet(*root), Subtree(atom->GetParent()));
}
