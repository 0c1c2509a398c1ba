// Protein chains: the style shared with the residues and the listeners that
// keep it, the "Style" property, the settling that drawing does, copies,
// checkpoints and the stored forms.

#include "datamodel/molecule/AminoAcidChain.h"

#include "BackboneTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace Orlun_MolecularDataModel::BackboneTest;

namespace {

// A chain whose cached geometry a test can mark as rebuilt.
class ProbedChain : public AminoAcidChain {
public:
    using AminoAcidChain::AminoAcidChain;
    // Clears the flag directly, so a later IsGeometryDirty() of true can only come from a change
    // made after this call.
    void MarkGeometryBuilt() { m_geometryDirty = false; }
};

// Three alanines of one atom each.
ProbedChain* NewProbedChain(Object& parent)
{
    // The residues are built as children of the chain, one carbon atom each, 3.8 apart along x, so
    // residue i's atom sits at x = 3.8 * i.
    auto* chain = new ProbedChain(&parent);
    for (int i = 0; i < 3; ++i) {
        auto* residue = new AminoAcid(chain);
        residue->SetType("ALA");
        NewAtom(*residue, "CA", "C", Point3d(3.8 * i, 0, 0));
    }
    return chain;
}

// Joins each residue's style code in child order. The codes used here are one digit each, so "252"
// reads as residue 0 at 2, residue 1 at 5 and residue 2 at 2.
std::string Styles(const AminoAcidChain& chain)
{
    std::string styles;
    for (const AminoAcid* residue : Residues(chain))
        styles += std::to_string(residue->GetDisplayStyle());
    return styles;
}

// Whether a residue restyled on its own makes the chain mixed.
bool ListensToResidues(AminoAcidChain& chain)
{
    // This changes residue 0 for good and can leave the chain mixed, so callers check it last.
    AminoAcid* residue = Residues(chain)[0];
    // Picks 6 when the chain is at 7 and 7 otherwise, so the residue always ends up at a style
    // different from the chain's.
    residue->SetDisplayStyle(chain.GetDisplayStyle() == 7 ? 6 : 7);
    // True only if the chain reacted to that one residue's change by reporting mixed styles.
    return chain.GetDisplayStyle() == AminoAcidChain::MixedStyles;
}

// Whether moving an atom marks the geometry for rebuilding.
bool ListensToChain(ProbedChain& chain)
{
    // Clears the flag first, so only the move below can set it.
    chain.MarkGeometryBuilt();
    // Moves the atom of the last residue through the string property path, as an editor would.
    Residues(chain)[2]->GetChild(0)->SetPropertyFromString("X", "20");
    return chain.IsGeometryDirty();
}

struct StyleCase {
    // The label SCOPED_TRACE prints when a row fails.
    const char* name;
    // Run on a fresh three-residue chain. Some lambdas use the comma operator to make several
    // calls in order.
    std::function<void(ProbedChain&)> steps;
    // Expected chain style after the steps. When it equals MixedStyles, listensToResidues is not
    // checked.
    int chainStyle;
    // One digit per residue, in the form Styles() builds.
    const char* residueStyles;
    bool listensToResidues;
    // Whether moving an atom should mark the geometry dirty. The unstyled rows expect false.
    bool listensToChain;
};

} // namespace

TEST(AminoAcidChain, KeepsItsStyleInStepWithItsResidues)
{
    // Each row is a sequence of calls and the state it should leave. The rows are independent
    // because each gets its own root and chain.
    const StyleCase cases[] = {
        {"new", [](ProbedChain&) {}, 0, "000", true, false},
        {"styled", [](ProbedChain& c) { c.SetDisplayStyle(2); }, 2, "222", true, true},
        {"styled twice", [](ProbedChain& c) { c.SetDisplayStyle(2), c.SetDisplayStyle(2); }, 2, "222", true, true},
        {"styled then none", [](ProbedChain& c) { c.SetDisplayStyle(2), c.SetDisplayStyle(0); }, 0, "000", true,
         false},
        {"a residue restyled on its own",
         [](ProbedChain& c) { c.SetDisplayStyle(2), Residues(c)[1]->SetDisplayStyle(5); }, 8, "252", false, true},
        {"restyled after a residue was",
         [](ProbedChain& c) { c.SetDisplayStyle(2), Residues(c)[1]->SetDisplayStyle(5), c.SetDisplayStyle(3); }, 3,
         "333", true, true},
        {"mixed", [](ProbedChain& c) { c.SetDisplayStyle(8); }, 8, "000", false, true},
        {"styled as chains", [](ProbedChain& c) { c.SetDisplayStyle(6, AminoAcidChain::classType, true, false); },
         6, "666", true, true},
        // An atom style reaches the atoms only, never the residues.
        {"atoms styled",
         [](ProbedChain& c) { c.SetDisplayStyle(4), c.SetDisplayStyle(2, Atom3d::classType, true, false); }, 4,
         "444", true, true},
        // Unselected chains are not targeted.
        {"selected chains styled", [](ProbedChain& c) { c.SetDisplayStyle(6, AminoAcidChain::classType, true, true); },
         0, "000", true, false},
    };
    for (const StyleCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A new root per row, so no listener or style carries over from the row before.
        TreeRoot root;
        ProbedChain* chain = NewProbedChain(root);
        test.steps(*chain);
        EXPECT_EQ(chain->GetDisplayStyle(), test.chainStyle);
        EXPECT_EQ(Styles(*chain), test.residueStyles);
        // ListensToChain runs before ListensToResidues because the latter restyles residue 0 and
        // would change the chain's style under it.
        EXPECT_EQ(ListensToChain(*chain), test.listensToChain);
        // A chain that is already mixed cannot show a change to mixed, so the residue check is
        // skipped for those rows.
        if (test.chainStyle != AminoAcidChain::MixedStyles) {
            EXPECT_EQ(ListensToResidues(*chain), test.listensToResidues);
        }
    }
}

TEST(AminoAcidChain, GivesAtomStylesToTheAtomsAlone)
{
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    // The chain and residues are at 4 first; the atom-only styling below must leave them there and
    // style only the atoms.
    chain->SetDisplayStyle(4);
    chain->SetDisplayStyle(2, Atom3d::classType, true, false);
    for (const AminoAcid* residue : Residues(*chain))
        EXPECT_EQ(residue->GetChild(0)->GetDisplayStyle(), 2);
}

TEST(AminoAcidChain, MarksItsGeometryStaleWhenItsShapeCanChange)
{
    // One chain serves every row, so changes pile up: the residue stays selected and hidden in the
    // rows after.
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    // Styled first, since an unstyled chain does not mark its geometry on an atom move.
    chain->SetDisplayStyle(1);
    AminoAcid* residue = Residues(*chain)[1];
    const struct {
        const char* name;
        std::function<void()> change;
        bool dirty;
    } cases[] = {
        {"select a residue", [&] { residue->Select(true); }, false},
        {"hide a residue", [&] { residue->SetInvisible(true); }, false},
        {"recolour", [&] { chain->SetColorScheme("Residue"); }, false},
        {"restyle a residue", [&] { residue->SetDisplayStyle(3); }, false},
        {"move an atom", [&] { residue->GetChild(0)->SetPropertyFromString("Y", "1"); }, true},
        {"add an atom", [&] { NewAtom(*residue, "CB", "C", Point3d()); }, true},
        {"resize", [&] { chain->SetDisplaySize(2.0f); }, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Reset before each change, so each row checks only its own change.
        chain->MarkGeometryBuilt();
        test.change();
        EXPECT_EQ(chain->IsGeometryDirty(), test.dirty);
    }
}

TEST(AminoAcidChain, SetsItsStyleByWord)
{
    const struct {
        const char* value;
        bool taken;
        int style;
        const char* scheme;
    } cases[] = {
        {"ribbonflat", true, 2, "Secondary Type"}, {"RIBBONLINE", true, 1, "Secondary Type"},
        {"RibbonTube", true, 3, "Secondary Type"}, {"CAlphaStick", true, 4, "Secondary Type"},
        {"Tube", true, 5, "Secondary Type"},       {"schematic", true, 6, "Secondary Type"},
        {"CAlphaWire", true, 7, "Secondary Type"}, {"None", true, 0, "Residue"},
        // A word it does not know changes nothing.
        {"Wobbly", false, 1, "Residue"},           {"", false, 1, "Residue"},
    };
    // Each word gets a fresh chain preset to style 1 and scheme "Residue", so a rejected word must
    // leave both as they were.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        TreeRoot root;
        ProbedChain* chain = NewProbedChain(root);
        chain->SetDisplayStyle(1);
        chain->SetColorScheme("Residue");
        // Words are matched without regard to case, as "ribbonflat" and "RIBBONLINE" show. Every
        // style word except "None" also switches the chain and its residues to "Secondary Type".
        EXPECT_EQ(chain->SetPropertyFromString("style", test.value), test.taken);
        EXPECT_EQ(chain->GetDisplayStyle(), test.style);
        EXPECT_EQ(chain->GetColorScheme(), test.scheme);
        EXPECT_EQ(Residues(*chain)[0]->GetColorScheme(), test.scheme);
    }
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    // An empty property name is refused even with a known style word.
    EXPECT_FALSE(chain->SetPropertyFromString("", "Tube"));
    EXPECT_TRUE(chain->SetPropertyFromString("Name", "A"));
    EXPECT_EQ(chain->GetLabel(), "A");
}

TEST(AminoAcidChain, AnswersWhatItsResiduesShare)
{
    TreeRoot root;
    // A chain with no residues.
    auto* empty = new AminoAcidChain(&root);
    // With no residues there is no shared style, and the answer is MixedStyles.
    EXPECT_EQ(empty->GetAminoAcidDisplayStyle(), AminoAcidChain::MixedStyles);
    EXPECT_EQ(empty->GetAminoAcidColorScheme(), "");
    // All-selected holds vacuously for an empty chain, while any-selected is false.
    EXPECT_TRUE(empty->CheckAllAminoAcidsSelected());
    EXPECT_FALSE(empty->CheckAnyAminoAcidSelected());

    ProbedChain* chain = NewProbedChain(root);
    std::vector<AminoAcid*> residues = Residues(*chain);
    EXPECT_EQ(chain->GetAminoAcidDisplayStyle(), 0);
    residues[0]->SetColorScheme("Residue");
    residues[1]->SetColorScheme("RESIDUE");
    residues[2]->SetColorScheme("residue");
    // The residues' scheme names differ only in case and still count as shared. The answer is
    // spelled "Residue".
    EXPECT_EQ(chain->GetAminoAcidColorScheme(), "Residue");
    residues[2]->SetColorScheme("pKa");
    // One residue on a different scheme leaves no shared scheme, and the answer is the empty
    // string.
    EXPECT_EQ(chain->GetAminoAcidColorScheme(), "");
    residues[1]->SetDisplayStyle(3);
    EXPECT_EQ(chain->GetAminoAcidDisplayStyle(), AminoAcidChain::MixedStyles);
    EXPECT_FALSE(chain->CheckAnyAminoAcidSelected());
    // After this call one residue counts as selected but not all; selecting the chain then covers
    // every residue.
    residues[1]->Select(false);
    EXPECT_TRUE(chain->CheckAnyAminoAcidSelected());
    EXPECT_FALSE(chain->CheckAllAminoAcidsSelected());
    chain->Select(true);
    EXPECT_TRUE(chain->CheckAllAminoAcidsSelected());
}

TEST(AminoAcidChain, PassesSchemesAndColoursToItsResidues)
{
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    std::vector<std::string> schemes;
    // Returns the count and fills the names in this fixed order.
    EXPECT_EQ(chain->GetColorSchemes(schemes), 5);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Residue", "Hydrophobicity", "pKa", "CAlpha", "Secondary Type"}));
    chain->SetColorScheme("Residue");
    EXPECT_EQ(chain->GetColorScheme(), "Residue");
    for (const AminoAcid* residue : Residues(*chain)) {
        EXPECT_EQ(residue->GetColorScheme(), "Residue");
        // Each alanine under the "Residue" scheme is expected to get this grey.
        EXPECT_EQ(residue->GetColor(), Color(200, 200, 200));
    }
    chain->SetColor(Color(1, 2, 3));
    EXPECT_EQ(chain->GetColor(), Color(1, 2, 3));
    for (const AminoAcid* residue : Residues(*chain))
        EXPECT_EQ(residue->GetColor(), Color(1, 2, 3));
}

namespace {

// Every node of the subtree whose modified bit is set.
std::vector<const TreeNode*> Modified(const TreeNode& node)
{
    std::vector<const TreeNode*> modified;
    // An explicit stack, so deep trees do not recurse. Children are pushed in order and popped in
    // reverse, giving the same order for the same tree, which lets two results be compared as
    // vectors.
    std::vector<const TreeNode*> pending{&node};
    while (!pending.empty()) {
        const TreeNode* current = pending.back();
        pending.pop_back();
        if (current->IsModified())
            modified.push_back(current);
        for (int i = 0; i < current->GetNumChildren(); ++i)
            pending.push_back(current->GetChild(i));
    }
    return modified;
}

} // namespace

// Drawing settles the chain's style and scheme (which assigns the structure)
// and leaves every modified bit as it was.
TEST(AminoAcidChain, DisplaySettlesStyleAndSchemeWithoutMarkingAnythingModified)
{
    TreeRoot root;
    // Twelve residues on an ideal helical backbone. The chain has no secondary-structure flag yet,
    // so drawing assigns it.
    AminoAcidChain* chain = NewChain(root, IdealBackbone(Repeat(12, alphaPhi, alphaPsi)));
    chain->SetDisplayStyle(1);
    Residues(*chain)[4]->SetDisplayStyle(3);
    // Starts from a tree with no modified bits, so only the relabel below is counted.
    root.ClearModified();
    Object* atom = Residues(*chain)[7]->GetChild(0);
    atom->SetLabel("N"); // marks the atom and its ancestors
    const std::vector<const TreeNode*> before = Modified(root);
    // The atom, its residue, the chain and the root.
    ASSERT_EQ(before.size(), 4u);

    DisplayList3D list;
    // Drawing settles the chain: mixed because residue 4 differs, the "Secondary Type" scheme, and
    // a structure assigned to each residue.
    chain->Display(list);
    EXPECT_EQ(chain->GetDisplayStyle(), AminoAcidChain::MixedStyles);
    EXPECT_EQ(chain->GetColorScheme(), "Secondary Type");
    EXPECT_TRUE(chain->HasSecondaryStructure());
    // Two coil residues, eight helix residues and a closing coil, twelve letters in all.
    EXPECT_EQ(Letters(*chain), "CCHHHHHHHHHC");
    EXPECT_EQ(Residues(*chain)[5]->GetColor(), Color::Red());
    // Same nodes in the same traversal order: drawing set no modified bit and cleared none.
    EXPECT_EQ(Modified(root), before);

    // The residues share a style again: the chain takes it at the next drawing.
    for (AminoAcid* residue : Residues(*chain))
        residue->SetDisplayStyle(3);
    // Cleared again, to show that the drawing which adopts style 3 also marks nothing.
    root.ClearModified();
    chain->Display(list);
    EXPECT_EQ(chain->GetDisplayStyle(), 3);
    EXPECT_TRUE(Modified(root).empty());
    // A single residue change makes the chain mixed at once, without a drawing, so it still
    // listens after adopting a style.
    Residues(*chain)[0]->SetDisplayStyle(2);
    EXPECT_EQ(chain->GetDisplayStyle(), AminoAcidChain::MixedStyles);
}

TEST(AminoAcidChain, AnInactiveChainSettlesNothing)
{
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    // An inactive chain is drawn without settling its style or scheme, so both stay at their
    // initial values.
    chain->Deactivate();
    DisplayList3D list;
    chain->Display(list);
    EXPECT_EQ(chain->GetDisplayStyle(), 0);
    EXPECT_EQ(chain->GetColorScheme(), "");
}

TEST(AminoAcidChain, ACopyKeepsItsFieldsAndListensAsTheOriginal)
{
    TreeRoot root;
    ProbedChain* chain = NewProbedChain(root);
    chain->SetDisplayStyle(2);
    chain->SetDisplaySize(2.5f);
    chain->SetColorScheme("pKa");
    chain->SetHasSecondaryStructure(true);
    // TreeCopy returns a Base that the caller owns; the unique_ptr frees it at the end of the
    // test.
    std::unique_ptr<Base> base(chain->TreeCopy());
    auto& copy = static_cast<AminoAcidChain&>(*base);
    EXPECT_FLOAT_EQ(copy.GetDisplaySize(), 2.5f);
    EXPECT_EQ(copy.GetColorScheme(), "pKa");
    EXPECT_TRUE(copy.HasSecondaryStructure());
    EXPECT_EQ(Styles(copy), "222");
    // The copy's residues are wired to the copy. Restyling one makes the copy mixed.
    EXPECT_TRUE(ListensToResidues(copy));
    // The original stays at 2, so the edit on the copy did not reach it.
    EXPECT_EQ(chain->GetDisplayStyle(), 2);
}

// The undo checkpoint keeps every field, so a drawing after a restore keeps
// the turns a file gave.
TEST(AminoAcidChain, ACheckpointRestoreKeepsSizesSchemesFlagsAndTurns)
{
    ChemDoc document;
    AminoAcidChain* chain = NewChain(*document.GetTreeRoot(), IdealBackbone(Repeat(12, alphaPhi, alphaPsi)));
    chain->SetDisplaySize(1.75f);
    chain->SetHasSecondaryStructure(true);
    for (AminoAcid* residue : Residues(*chain)) {
        residue->SetEnvironment(AminoAcid::Turn);
        residue->SetRibbonSize(0.5f);
        residue->SetColorScheme("Hydrophobicity");
    }
    auto* other = new AminoAcidChain(document.GetTreeRoot());
    other->SetColorScheme("Residue");
    // The checkpoint is taken while both chains exist. Deleting the first chain afterwards shows
    // that the restore rebuilds it from the checkpoint alone.
    const std::unique_ptr<ChemDoc> checkpoint(document.CreateCheckpoint());
    delete chain;
    document.RestoreCheckpoint(checkpoint.get());

    TreeRoot& root = *document.GetTreeRoot();
    ASSERT_EQ(root.GetNumChildren(), 2);
    auto& restored = static_cast<AminoAcidChain&>(*root.GetChild(0));
    EXPECT_FLOAT_EQ(restored.GetDisplaySize(), 1.75f);
    EXPECT_TRUE(restored.HasSecondaryStructure());
    // Schemes set on the residues do not give the chain a scheme of its own, so the restored chain
    // has none.
    EXPECT_EQ(restored.GetColorScheme(), "");
    EXPECT_EQ(root.GetChild(1)->GetColorScheme(), "Residue");
    for (const AminoAcid* residue : Residues(restored)) {
        EXPECT_FLOAT_EQ(residue->GetRibbonSize(), 0.5f);
        EXPECT_EQ(residue->GetColorScheme(), "Hydrophobicity");
    }
    DisplayList3D list;
    document.Display(list, false);
    // The secondary-structure flag set before the checkpoint survives, so drawing keeps the turns
    // set on the residues instead of assigning a helix.
    EXPECT_EQ(Letters(restored), "TTTTTTTTTTTT");
    // Each residue kept its "Hydrophobicity" scheme through the restore, and the test expects this
    // colour for residue 3.
    EXPECT_EQ(Residues(restored)[3]->GetColor(), Color::Green());
}

// A residue that leaves the chain keeps no tie to it: the chain can go, and the
// residue's later changes reach no chain but its new one.
TEST(AminoAcidChain, LetsGoOfResiduesThatLeave)
{
    TreeRoot root;
    ProbedChain* first = NewProbedChain(root);
    ProbedChain* second = NewProbedChain(root);
    first->SetDisplayStyle(2);
    second->SetDisplayStyle(2);
    AminoAcid* leaving = Residues(*first)[1];
    // Moving the residue must unhook it from the first chain and hook it into the second.
    leaving->SetParent(second);
    leaving->SetDisplayStyle(4);
    // The first chain stays at 2, so it no longer hears the residue.
    EXPECT_EQ(first->GetDisplayStyle(), 2);
    // Its new chain listens to it from the moment it joins.
    EXPECT_EQ(second->GetDisplayStyle(), AminoAcidChain::MixedStyles);
    // Styling the second chain restyles all four of its residues, the newcomer included.
    second->SetDisplayStyle(5);
    leaving->SetDisplayStyle(4);
    EXPECT_EQ(second->GetDisplayStyle(), AminoAcidChain::MixedStyles);

    AminoAcid* orphan = Residues(*first)[0];
    // The residue leaves for the root, which is not a chain, before its old chain is deleted.
    orphan->SetParent(&root);
    delete first;
    // These restyles come after the delete and pass only if the residue holds nothing of the
    // deleted chain.
    orphan->SetDisplayStyle(6);
    orphan->SetDisplayStyle(1);
    // The second chain still holds the residue that joined it, and is deleted while holding it.
    delete second;
}

namespace {

// A chain with every stored field set, its residues of two styles.
std::unique_ptr<Object> MakeMixedChain()
{
    // The returned root is a plain Object that owns the chain and its residues.
    auto root = std::make_unique<Object>();
    ProbedChain* chain = NewProbedChain(*root);
    chain->SetDisplayStyle(2);
    // Residue 1 differs from the chain's style, so the chain is mixed before it is stored.
    Residues(*chain)[1]->SetDisplayStyle(5);
    chain->SetDisplaySize(3.0f);
    chain->SetColorScheme("CAlpha");
    chain->SetHasSecondaryStructure(true);
    return root;
}

} // namespace

// A mixed chain keeps its residues' styles, and listens again once read.
TEST(AminoAcidChain, StoredFormsKeepEveryFieldAndTheResiduesStyles)
{
    const auto root = MakeMixedChain();
    // The test expects two read-back roots and checks the chain that is the first child of each.
    const StoredFormsTest::ReadBack read(*root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* back : read.FirstChildren()) {
        ASSERT_TRUE(back->IsA(AminoAcidChain::classType));
        auto& chain = static_cast<AminoAcidChain&>(*back);
        EXPECT_EQ(chain.GetDisplayStyle(), AminoAcidChain::MixedStyles);
        // The mixed state is stored through the residues' own styles, not as one chain style.
        EXPECT_EQ(Styles(chain), "252");
        EXPECT_FLOAT_EQ(chain.GetDisplaySize(), 3.0f);
        EXPECT_EQ(chain.GetColorScheme(), "CAlpha");
        EXPECT_TRUE(chain.HasSecondaryStructure());
        // Styled again, it listens to its residues.
        chain.SetDisplayStyle(1);
        // After a new chain style, a single residue change makes the chain mixed again, so reading
        // rewired the residues.
        EXPECT_TRUE(ListensToResidues(chain));
    }
}

TEST(AminoAcidChain, ListensToItsResiduesOnceRead)
{
    auto root = std::make_unique<Object>();
    // Every residue is at 3, so the chain is read back with a shared style rather than mixed.
    NewProbedChain(*root)->SetDisplayStyle(3);
    const StoredFormsTest::ReadBack read(*root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* back : read.FirstChildren()) {
        auto& chain = static_cast<AminoAcidChain&>(*back);
        EXPECT_EQ(Styles(chain), "333");
        // Restyling one residue must reach the chain just read.
        EXPECT_TRUE(ListensToResidues(chain));
    }
}

namespace {

// The chain part as a plain chain writes it, then the fields of the schema.
ArchiveBytes::Bytes LegacyChainBytes(uint32_t schema)
{
    // Writes the bytes an older writer would have made at the given schema: the plain chain part,
    // then only the fields that schema has.
    return ArchiveBytes::Store(
        [&](CArchive& ar) {
            Chain chain;
            chain.SetLabel("A");
            chain.Serialize(ar);
            // The one-byte flag comes before size and scheme, and only from schema 3 on.
            if (schema > 2)
                ar << uint8_t{1};
            // Schema 2 added the display size and the scheme name.
            if (schema > 1)
                ar << 2.5f << std::string("Residue");
        },
        schema);
}

} // namespace

TEST(AminoAcidChain, ReadsTheFieldsThatEachObjectSchemaStored)
{
    const struct {
        uint32_t schema;
        bool hasSecondaryStructure;
        float size;
        const char* scheme;
    } cases[] = {{1, false, 1.0f, ""}, {2, false, 2.5f, "Residue"}, {3, true, 2.5f, "Residue"}};
    // Schema 1 gives the defaults: no flag, size 1.0, empty scheme. Schema 2 gives 2.5 and
    // "Residue" without the flag, and schema 3 gives all three.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.schema);
        AminoAcidChain chain;
        // The same schema number is passed to the loader, so the read follows the schema's own
        // field list. The test requires a result of 0 for every schema.
        EXPECT_EQ(ArchiveBytes::Load(LegacyChainBytes(test.schema), [&](CArchive& ar) { chain.Serialize(ar); },
                                     test.schema),
                  0u);
        EXPECT_EQ(chain.GetLabel(), "A");
        EXPECT_EQ(chain.HasSecondaryStructure(), test.hasSecondaryStructure);
        EXPECT_FLOAT_EQ(chain.GetDisplaySize(), test.size);
        EXPECT_EQ(chain.GetColorScheme(), test.scheme);
    }
    AminoAcidChain chain;
    chain.SetLabel("A");
    chain.SetDisplaySize(2.5f);
    chain.SetColorScheme("Residue");
    chain.SetHasSecondaryStructure(true);
    // Writing at schema 8 must produce exactly the bytes of the schema-above-2 path, with flag,
    // size and scheme in that order.
    EXPECT_EQ(ArchiveBytes::Store([&](CArchive& ar) { chain.Serialize(ar); }, 8), LegacyChainBytes(8));
}

// Reads that fail anywhere leave nothing behind, listeners included.
TEST(AminoAcidChain, AReadCutAnywhereFailsAndLeavesNothing)
{
    auto root = std::make_unique<Object>();
    auto* chain = new AminoAcidChain(root.get());
    NewAtom(*new AminoAcid(chain), "CA", "C", Point3d());
    chain->SetDisplayStyle(2);
    const ArchiveBytes::Bytes legacy = StoredFormsTest::WriteLegacy(*root);
    const ArchiveBytes::Bytes keyed = KeyedTest::WriteKeyed(*root);
    // Copies the first size bytes. The cast gives the iterator arithmetic a signed count.
    auto cut = [](const ArchiveBytes::Bytes& bytes, size_t size) {
        return ArchiveBytes::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    // Every prefix shorter than the whole, from empty up, must throw.
    for (size_t size = 0; size < legacy.size(); ++size) {
        // Taken before each read, so only objects made by that read are counted.
        const uint32_t from = KeyedTest::NextOID();
        EXPECT_THROW(StoredFormsTest::ReadLegacy(cut(legacy, size)), CArchiveException) << size;
        // No object made by the failed read is still alive.
        EXPECT_EQ(KeyedTest::AliveSince(from), 0) << size;
    }
    for (size_t size = 0; size < keyed.size(); ++size) {
        const uint32_t from = KeyedTest::NextOID();
        EXPECT_THROW(KeyedTest::ReadKeyed(cut(keyed, size)), CArchiveException) << size;
        EXPECT_EQ(KeyedTest::AliveSince(from), 0) << size;
    }
}

namespace {

// Three alanines made as NewProbedChain makes them, under a parent of any kind.
void AddAlanines(Object& parent)
{
    for (int i = 0; i < 3; ++i) {
        // Built under the given parent rather than a chain, so a test can move them into one
        // afterwards.
        auto* residue = new AminoAcid(&parent);
        residue->SetType("ALA");
        NewAtom(*residue, "CA", "C", Point3d(3.8 * i, 0, 0));
    }
}

// A root holding one chain of three alanines at the chain's first style, the
// chain reached in one way.
struct JoinCase {
    const char* name;
    // Returns a root whose first child is the chain; ChainOf depends on that position.
    std::function<std::unique_ptr<Object>()> make;
};

AminoAcidChain& ChainOf(Object& root)
{
    // The cast is unchecked, so each row must put the chain at index 0.
    return static_cast<AminoAcidChain&>(*root.GetChild(0));
}

std::unique_ptr<Object> MadeWithItsResidues()
{
    auto root = std::make_unique<Object>();
    NewProbedChain(*root);
    return root;
}

const JoinCase joinCases[] = {
    {"MadeWithItsResidues", MadeWithItsResidues},
    {"ResiduesMovedInOneByOne",
     [] {
         auto root = std::make_unique<Object>();
         auto* chain = new AminoAcidChain(root.get());
         Object holder;
         AddAlanines(holder);
         // SetParent takes the residue out of holder, so index 0 is always the next one and the
         // loop ends when holder is empty.
         while (holder.GetNumChildren() > 0)
             static_cast<Object*>(holder.GetChild(0))->SetParent(chain);
         return root;
     }},
    {"ResiduesMovedInAtOnce",
     [] {
         auto root = std::make_unique<Object>();
         auto* chain = new AminoAcidChain(root.get());
         Chain plain;
         AddAlanines(plain);
         // All residues move in one call from a plain chain, not one SetParent per residue.
         plain.MoveChildren(chain);
         return root;
     }},
    {"Copied",
     [] {
         std::unique_ptr<Object> made = MadeWithItsResidues();
         auto root = std::make_unique<Object>();
         // The copy is handed to the new root. The original root and its chain are freed when the
         // lambda returns.
         static_cast<TreeNode*>(made->GetChild(0)->TreeCopy())->SetParent(root.get());
         return root;
     }},
    {"ReadFromTheKeyedForm",
     [] {
         std::unique_ptr<Object> made = MadeWithItsResidues();
         std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(*made)));
         // The read result is owned as a Base and handed over as an Object without a check.
         return std::unique_ptr<Object>(static_cast<Object*>(read.release()));
     }},
    {"ReadFromTheLegacyForm",
     [] {
         std::unique_ptr<Object> made = MadeWithItsResidues();
         return StoredFormsTest::ReadLegacy(StoredFormsTest::WriteLegacy(*made));
     }},
};

} // namespace

// However a chain came by its residues, it listens to them as a copy of it
// does: the same edit leaves the same styles.
TEST(AminoAcidChain, ListensToItsResiduesHoweverTheyJoined)
{
    for (const JoinCase& row : joinCases) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<Object> root = row.make();
        ASSERT_NE(root, nullptr);
        AminoAcidChain& chain = ChainOf(*root);
        // No row styles the chain itself, so a listening chain is not only one that was styled.
        ASSERT_EQ(chain.GetDisplayStyle(), AminoAcidChain::NoChainStyle);
        // Every residue styled, then one again.
        for (AminoAcid* residue : Residues(chain))
            residue->SetDisplayStyle(3);
        // One residue on a different style must make the chain mixed, as it does for a chain built
        // with its residues.
        Residues(chain)[1]->SetDisplayStyle(5);
        EXPECT_EQ(chain.GetDisplayStyle(), AminoAcidChain::MixedStyles);
        EXPECT_EQ(Styles(chain), "353");
    }
}

