// Deleting objects (with the hydrogens that hang only on a deleted atom) and
// named groups.

#include "commands/CmdDelete.h"
#include "commands/CmdGroup.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr ElementType carbonType = static_cast<ElementType>(6);
constexpr ElementType hydrogen = static_cast<ElementType>(1);
constexpr ElementType oxygen = static_cast<ElementType>(8);

// Methane, and an oxygen that shares a fifth hydrogen with the carbon.
struct Methane {
    // The doc member is declared first, so the tree root exists when the molecule below is created
    // under it.
    ChemDoc doc;
    Molecule* molecule = new Molecule(doc.GetTreeRoot());
    Atom3d* carbonAtom = nullptr;
    Atom3d* oxygenAtom = nullptr;
    Atom3d* bridge = nullptr;

    Methane()
    {
        carbonAtom = new Atom3d(molecule, carbonType);
        for (int i = 0; i < 4; ++i)
            carbonAtom->MakeBond(new Atom3d(molecule, hydrogen), Bond::Single);
        oxygenAtom = new Atom3d(molecule, oxygen);
        bridge = new Atom3d(molecule, hydrogen);
        carbonAtom->MakeBond(bridge, Bond::Single);
        oxygenAtom->MakeBond(bridge, Bond::Single);
    }
    // Counts the Atom descendants of the tree root, so the count falls as deletions take atoms out
    // of the tree.
    int Atoms() const { return doc.GetTreeRoot()->GetNumDescendents(Atom::classType); }
};

} // namespace

// The fixture starts with 7 atoms: the carbon, its four hydrogens, the oxygen and the bridge.
// Deleting the selected carbon also removes the four hydrogens bonded to it alone. That leaves 7 -
// 5 = 2 atoms, the oxygen and the bridge. The bridge stays because it still bonds to the oxygen.
TEST(DeleteCommand, AnAtomTakesItsLoneHydrogensAndLeavesABridgingOne)
{
    Methane methane;
    ASSERT_EQ(methane.Atoms(), 7);
    // The OID is read before the delete. Checking afterwards through Object::GetObject avoids
    // using the stored pointer.
    const uint32_t bridge = methane.bridge->GetOID();
    methane.carbonAtom->Select(false);
    CmdDelete command;
    EXPECT_TRUE(command.IsSuitable(&methane.doc));
    ASSERT_TRUE(command.Do(&methane.doc));
    EXPECT_EQ(methane.Atoms(), 2);
    EXPECT_NE(Object::GetObject(bridge), nullptr);
}

// Selecting the whole tree selects the molecules and every atom in them. The delete must still
// succeed and leave the root with no children.
TEST(DeleteCommand, AMoleculeWithItsAtomsSelectedGoesOnce)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    TreeRoot& root = *doc->GetTreeRoot();
    root.Select(true);
    ASSERT_TRUE(CmdDelete().Do(doc.get()));
    EXPECT_EQ(root.GetNumChildren(), 0);
}

// The first delete, with one residue selected, removes exactly that residue. The second, with
// nothing selected, removes every residue but leaves the molecules. Once no residues remain, the
// command is no longer suitable.
TEST(DeleteCommand, ByClassTakesTheSelectedOnesOrAll)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    TreeRoot& root = *doc->GetTreeRoot();
    const int residues = root.GetNumDescendents(Residue::classType);
    Object* first = DescendentIterator(&root, Residue::classType, false).GetNext();
    first->Select(true);
    CmdDelete byClass(Residue::classType);
    EXPECT_TRUE(byClass.IsSuitable(doc.get()));
    ASSERT_TRUE(byClass.Do(doc.get()));
    EXPECT_EQ(root.GetNumDescendents(Residue::classType), residues - 1);

    ASSERT_TRUE(CmdDelete(Residue::classType).Do(doc.get()));
    EXPECT_EQ(root.GetNumDescendents(Residue::classType), 0);
    EXPECT_GT(root.GetNumDescendents(Molecule::classType), 0);
    EXPECT_FALSE(CmdDelete(Residue::classType).IsSuitable(doc.get()));
}

// The tree view's top item stands for the document: its contents go, the
// root stays.
TEST(DeleteCommand, TheRootItemEmptiesTheDocument)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    // The command targets the root itself and is run through a Copy, so the target must survive
    // copying. The root object stays; only its children go.
    CmdDelete command(doc->GetTreeRoot());
    std::unique_ptr<Command> stored(command.Copy());
    ASSERT_TRUE(stored->Do(doc.get()));
    ASSERT_NE(doc->GetTreeRoot(), nullptr);
    EXPECT_EQ(doc->GetTreeRoot()->GetNumChildren(), 0);
}

TEST(DeleteCommand, NothingSelectedEmptiesTheDocument)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    // With nothing selected the command reports itself unsuitable, yet Do still empties the
    // document. Do on a null document returns false.
    std::unique_ptr<Command> command(CmdDelete::Create("anything"));
    EXPECT_FALSE(static_cast<CmdDelete&>(*command).IsSuitable(doc.get()));
    ASSERT_TRUE(command->Do(doc.get()));
    EXPECT_EQ(doc->GetTreeRoot()->GetNumChildren(), 0);
    EXPECT_FALSE(command->Do(nullptr));
}

// The oxygen goes first, so the bridge then hangs on the carbon alone and goes with it, giving 7
// to 0. The second Do finds every listed object gone and still succeeds.
TEST(DeleteCommand, AListSkipsWhatIsGone)
{
    Methane methane;
    OrdCollection list;
    list.Add(methane.oxygenAtom);
    list.Add(methane.carbonAtom);
    CmdDelete command(&list);
    ASSERT_TRUE(command.Do(&methane.doc));
    EXPECT_EQ(methane.Atoms(), 0);
    EXPECT_TRUE(command.Do(&methane.doc));
}

TEST(GroupCommand, CreateReplaceAndDelete)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    TreeRoot& root = *doc->GetTreeRoot();
    const int groups = root.GetNumDescendents(NamedCollection::classType);
    // With no selection, Do fails and makes no group. Running again with a different selection
    // replaces "Site" rather than adding a second group, so the count rises by one only. "Site
    // delete" removes the group and fails once there is none left. Create("") gives no command,
    // and a default CmdGroup fails on a null document.
    std::unique_ptr<Command> create(CmdGroup::Create("Site"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->Do(doc.get())) << "nothing selected";
    EXPECT_EQ(root.FindNamedCollection("Site"), nullptr);

    Object* first = DescendentIterator(&root, Residue::classType, false).GetNext();
    first->Select(true);
    ASSERT_TRUE(create->Do(doc.get()));
    NamedCollection* group = root.FindNamedCollection("Site");
    ASSERT_NE(group, nullptr);
    const int firstSize = group->GetNumItems();

    root.UnSelect(true);
    Object* atom = DescendentIterator(&root, Atom::classType, false).GetNext();
    atom->Select(false);
    ASSERT_TRUE(create->Do(doc.get()));
    EXPECT_EQ(root.GetNumDescendents(NamedCollection::classType), groups + 1);
    EXPECT_NE(root.FindNamedCollection("Site")->GetNumItems(), firstSize);

    std::unique_ptr<Command> remove(CmdGroup::Create("Site delete"));
    EXPECT_TRUE(remove->IsSuitable(doc.get()));
    ASSERT_TRUE(remove->Do(doc.get()));
    EXPECT_EQ(root.FindNamedCollection("Site"), nullptr);
    EXPECT_FALSE(remove->Do(doc.get())) << "no group left to delete";
    EXPECT_EQ(CmdGroup::Create(""), nullptr);
    EXPECT_FALSE(CmdGroup().Do(nullptr));
}
