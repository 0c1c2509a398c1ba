// The kept selection counts against a walk of the whole tree, after each of a
// run of changes to a protein: selections, activation, deletion, new objects,
// hiding and a new root.

#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/SelectionCounts.h"
#include "commands/CmdDelete.h"
#include "commands/CmdHydrogens.h"
#include "commands/CmdSelect.h"
#include "commands/CmdVisible.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"
#include "import/formats/Importer.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// The reference the kept counts are checked against, taken by a full walk of the tree.
struct WalkedSelection {
    std::map<const Base*, long> perClass;
    std::set<uint32_t> topmost;
};

WalkedSelection WalkSelection(TreeRoot& root)
{
    WalkedSelection walked;
    DescendentIterator walk(&root, false);
    while (Object* object = walk.GetNext()) {
        // operator[] makes a zero entry for every class the walk meets, selected or not, so the
        // kept per-class counts must list unselected classes too.
        long& count = walked.perClass[object->GetClassInstance()];
        if (!object->IsSelected())
            continue;
        ++count;
        const Object* parent = object->GetParent();
        // Topmost means selected with no selected parent; e.g. a selected residue hides its
        // selected atoms from this set.
        if (parent == nullptr || !parent->IsSelected())
            walked.topmost.insert(object->GetOID());
    }
    return walked;
}

// What Undo must give back, whether or not it rebuilds the tree.
std::set<std::string> SelectedPaths(TreeRoot& root)
{
    std::set<std::string> paths;
    DescendentIterator walk(&root, false);
    // Objects are keyed by their invariant, not by pointer or OID, so the sets can be compared
    // after objects are remade.
    while (const Object* object = walk.GetNext())
        if (object->IsSelected())
            paths.insert(object->GetInvariant());
    return paths;
}

Object* FirstAtomOf(ChemDoc& chem)
{
    // The first Atom in walk order, or null if the tree has none.
    return DescendentIterator(chem.GetTreeRoot(), Atom::classType, false).GetNext();
}

void RunOn(ChemDoc& chem, Command&& command)
{
    // ASSERT inside a void helper ends only this helper on failure; the step that called it goes
    // on.
    ASSERT_TRUE(command.Execute(&chem));
}

struct CountsStep {
    const char* change;
    std::function<void(ChemDoc&)> make;
};

// The steps run in order on one document, each building on the state left by those before it.
// Several act on the atom or residue chosen earlier, so reordering them changes what is checked.
const CountsStep countsSteps[] = {
    {"nothing", [](ChemDoc&) {}},
    {"an atom selected", [](ChemDoc& chem) { FirstAtomOf(chem)->Select(true); }},
    {"its residue selected", [](ChemDoc& chem) { FirstAtomOf(chem)->GetParent()->Select(true); }},
    // The residue loses its selection with it: the other atoms become topmost.
    {"that atom unselected alone", [](ChemDoc& chem) { FirstAtomOf(chem)->UnSelect(false); }},
    {"selected and unselected again", [](ChemDoc& chem) {
         // Everything is selected and unselected in depth, then one atom is selected again: the
         // counts must drop to nothing and come back to that one atom.
         chem.GetTreeRoot()->Select(true);
         chem.GetTreeRoot()->UnSelect(true);
         FirstAtomOf(chem)->Select(true);
     }},
    {"everything selected", [](ChemDoc& chem) { chem.GetTreeRoot()->Select(true); }},
    {"a chain deactivated", [](ChemDoc& chem) { FirstAtomOf(chem)->GetParent()->GetParent()->Deactivate(); }},
    {"the chain activated", [](ChemDoc& chem) { FirstAtomOf(chem)->GetParent()->GetParent()->Activate(); }},
    {"a residue deleted", [](ChemDoc& chem) {
         // Everything else is unselected first, so the delete, which is given no object, takes
         // just this residue.
         chem.GetTreeRoot()->UnSelect(true);
         FirstAtomOf(chem)->GetParent()->Select(true);
         RunOn(chem, CmdDelete());
     }},
    {"hydrogens added to a selected atom", [](ChemDoc& chem) {
         FirstAtomOf(chem)->Select(true);
         // New hydrogen objects appear next to a selected atom; the counts must take in what they
         // add.
         RunOn(chem, CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms));
     }},
    {"the selection hidden", [](ChemDoc& chem) { RunOn(chem, CmdInVisible(static_cast<Object*>(nullptr), 1)); }},
    {"a new root", [](ChemDoc& chem) {
         const std::unique_ptr<TreeNode> copy(chem.GetTreeRoot()->TreeCopy());
         // The root is swapped for a copy, so the counts must follow a tree of different objects.
         chem.ReplaceTreeRoot(static_cast<TreeRoot*>(copy.get()));
     }},
    {"an atom of the new root unselected", [](ChemDoc& chem) { FirstAtomOf(chem)->UnSelect(true); }},
};

class SelectionCountsTest : public testing::Test {
protected:
    // Each fixture opens its own file; the two-chain fixture passes another one.
    explicit SelectionCountsTest(const char* path = ZYL_PDB_DIR "/1orc.pdb")
    {
        RegisterFileFormats(io);
        EXPECT_TRUE(doc.OnOpenDocument(path));
    }

    void ExpectCountsOfTheTree(const std::string& when)
    {
        TreeRoot& root = *doc.GetChemDoc().GetTreeRoot();
        const WalkedSelection walked = WalkSelection(root);
        const SelectionCounts::PerClass& perClass = counts.GetPerClass();
        // The kept counts are copied into a std::map so that they compare with the walk whatever
        // container PerClass is.
        const std::map<const Base*, long> kept(perClass.begin(), perClass.end());
        EXPECT_EQ(kept, walked.perClass) << when;
        EXPECT_EQ(counts.GetTopmostCount(), static_cast<long>(walked.topmost.size())) << when;
        const Object* single = counts.GetSingleTopmost();
        // A single topmost object is reported only when exactly one exists, and it must be the
        // same object by OID.
        if (walked.topmost.size() == 1)
            EXPECT_TRUE(single != nullptr && single->GetOID() == *walked.topmost.begin()) << when;
        else
            EXPECT_EQ(single, nullptr) << when;
    }

    MoleculeIO io;
    CViewerDoc doc{io};
    SelectionCounts counts;
};

TEST_F(SelectionCountsTest, EqualAWalkOfTheTreeAfterEachChange)
{
    // One SelectionCounts is updated after every step, so its results build on each earlier update
    // rather than starting fresh.
    for (const CountsStep& step : countsSteps) {
        step.make(doc.GetChemDoc());
        counts.Update(doc.GetChemDoc().GetTreeRoot());
        ExpectCountsOfTheTree(step.change);
    }
}

TEST_F(SelectionCountsTest, ASelectionAloneIsCountedWithoutAWalk)
{
    counts.Update(doc.GetChemDoc().GetTreeRoot());
    FirstAtomOf(doc.GetChemDoc())->GetParent()->Select(true);
    // GetTreeWalkCount rises with each walk of the tree. An unchanged count shows that Update took
    // the residue's selection without walking the tree.
    const long walks = GetTreeWalkCount();
    counts.Update(doc.GetChemDoc().GetTreeRoot());
    EXPECT_EQ(GetTreeWalkCount(), walks);
    ExpectCountsOfTheTree("a residue selected");
}

class TwoChainSelectionCountsTest : public SelectionCountsTest {
protected:
    // 1hpv.pdb has two chains.
    TwoChainSelectionCountsTest() : SelectionCountsTest(ZYL_PDB_DIR "/1hpv.pdb") {}
};

// Inverting selects most of the tree through events while other objects
// lose their selection: counted as the events come, the counts must still
// agree with the tree, and again after Undo and Redo.
TEST_F(TwoChainSelectionCountsTest, InvertSetItsUndoAndRedoEqualAWalk)
{
    ChemDoc& chem = doc.GetChemDoc();
    OrdCollection ca;
    DescendentIterator atoms(chem.GetTreeRoot(), Atom::classType, false);
    // Collects every atom labelled CA, and selects them together in one command.
    while (Object* atom = atoms.GetNext())
        if (atom->GetLabel() == "CA")
            ca.Add(atom);
    CmdSelect selectCA(ca, 0, 0);
    ASSERT_TRUE(doc.ExecuteCommand(&selectCA));
    counts.Update(chem.GetTreeRoot());
    ExpectCountsOfTheTree("every CA selected");
    const std::set<std::string> caSelected = SelectedPaths(*chem.GetTreeRoot());

    const std::unique_ptr<CmdSelect> invert(CmdSelect::CreateInvertSelection(&chem));
    ASSERT_TRUE(doc.ExecuteCommand(invert.get()));
    counts.Update(chem.GetTreeRoot());
    ExpectCountsOfTheTree("the selection inverted");
    const std::set<std::string> inverted = SelectedPaths(*chem.GetTreeRoot());
    // The inverted selection must hold more objects, by invariant, than the CA set it replaced.
    EXPECT_GT(inverted.size(), caSelected.size());

    ASSERT_TRUE(doc.GetProcessor().Undo());
    counts.Update(chem.GetTreeRoot());
    ExpectCountsOfTheTree("the inversion undone");
    // Undo is checked by invariants, so it passes even if the restored objects are new ones.
    EXPECT_EQ(SelectedPaths(*chem.GetTreeRoot()), caSelected);

    ASSERT_TRUE(doc.GetProcessor().Redo());
    counts.Update(chem.GetTreeRoot());
    ExpectCountsOfTheTree("the inversion redone");
    EXPECT_EQ(SelectedPaths(*chem.GetTreeRoot()), inverted);
}

} // namespace
