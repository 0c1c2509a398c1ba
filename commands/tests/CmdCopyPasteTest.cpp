/*
 * Tests copy and paste through an archive byte buffer. CopyOf runs CmdCopy into a stored archive,
 * Paste runs CmdPaste over a loaded one, and Written reads the bytes back as a plain document to
 * show exactly what the copy holds. Copying with nothing selected writes the whole document with
 * its options. Copying a selection writes the selected objects, and pasting them adds one new
 * selected molecule after the target's existing children. Later tests cover damaged bytes,
 * commands given an archive of the wrong direction or none at all, and agreement between the
 * in-memory CmdCopy::CopyOf and CmdPaste path and the byte path.
 */
#include "commands/CmdCopy.h"
#include "commands/CmdPaste.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CException.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;
using ArchiveBytes::Bytes;

namespace {

// Gathers the descendants of root that match classType in the iterator's order; tests index into
// this order and compare its size.
std::vector<Object*> AllOf(const Object* root, unsigned classType)
{
    std::vector<Object*> found;
    DescendentIterator walk(root, classType, false);
    while (Object* object = walk.GetNext())
        found.push_back(object);
    return found;
}

// The command writes into the archive while Store holds it; a failed copy is recorded as a test
// failure, but whatever bytes were written are still returned.
Bytes CopyOf(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) {
        CmdCopy copy(&ar);
        EXPECT_TRUE(copy.Do(&doc));
    });
}

// Load only runs the callback, so the result leaves it through a captured flag; an exception
// thrown while reading passes out to the caller, which the damaged-bytes test relies on.
bool Paste(ChemDoc& doc, const Bytes& bytes)
{
    bool pasted = false;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        CmdPaste paste(&ar);
        pasted = paste.Do(&doc);
    });
    return pasted;
}

// The document that the copied bytes hold.
std::unique_ptr<ChemDoc> Written(const Bytes& bytes)
{
    // Reading with the document's own Serialize works because the copy is stored in the same form
    // as a whole document.
    auto doc = std::make_unique<ChemDoc>();
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { doc->Serialize(ar); });
    return doc;
}

// Direct children only, in order; the cast reaches Object's methods from what GetChild returns.
std::vector<Object*> Children(const Object* parent)
{
    std::vector<Object*> children;
    for (int i = 0; i < parent->GetNumChildren(); ++i)
        children.push_back(static_cast<Object*>(parent->GetChild(i)));
    return children;
}

} // namespace

// Pasting into an empty document takes the source's view size and background colour along with all
// its objects and top-level children.
TEST(CopyPaste, NothingSelectedCopiesTheWholeDocumentWithItsOptions)
{
    auto source = CommandDocs::Read("1orc.pdb");
    source->SetViewSize(33.0);
    source->SetBkColor(Color(1, 2, 3));
    const Bytes bytes = CopyOf(*source);

    ChemDoc empty;
    ASSERT_TRUE(Paste(empty, bytes));
    EXPECT_FLOAT_EQ(empty.GetViewSize(), 33.0f);
    EXPECT_EQ(empty.GetBkColor(), Color(1, 2, 3));
    EXPECT_EQ(empty.GetTreeRoot()->GetNumDescendents(Atom::classType),
              source->GetTreeRoot()->GetNumDescendents(Atom::classType));
    EXPECT_EQ(empty.GetTreeRoot()->GetNumChildren(), source->GetTreeRoot()->GetNumChildren());

    // A document that holds objects keeps its own options.
    auto other = CommandDocs::Read("egfr-3.sdf");
    const float size = other->GetViewSize();
    ASSERT_TRUE(Paste(*other, bytes));
    EXPECT_FLOAT_EQ(other->GetViewSize(), size);
}

// Only the first two atoms of the first molecule are selected. Pasted, they become one new
// molecule appended after the existing children and selected, while every earlier child is left
// unselected.
TEST(CopyPaste, TwoAtomsBecomeOneNewSelectedMolecule)
{
    auto source = CommandDocs::Read("egfr-3.sdf");
    const std::vector<Object*> atoms = AllOf(source->GetTreeRoot()->GetChild(0) ? static_cast<Object*>(
                                                 source->GetTreeRoot()->GetChild(0))
                                                                                  : nullptr,
                                             Atom::classType);
    ASSERT_GE(atoms.size(), 2u);
    atoms[0]->Select(true);
    atoms[1]->Select(true);
    const Bytes bytes = CopyOf(*source);
    auto writtenDoc = Written(bytes);
    const std::vector<Object*> written = Children(writtenDoc->GetTreeRoot());
    // The two atoms, and the bond between them, which selecting both selects.
    ASSERT_EQ(written.size(), 3u);
    EXPECT_TRUE(written[0]->IsA(Atom::classType) && written[1]->IsA(Atom::classType));

    auto doc = CommandDocs::Read("egfr-3.sdf");
    const int before = doc->GetTreeRoot()->GetNumChildren();
    ASSERT_TRUE(Paste(*doc, bytes));
    TreeRoot* root = doc->GetTreeRoot();
    ASSERT_EQ(root->GetNumChildren(), before + 1);
    auto* molecule = static_cast<Object*>(root->GetChild(before));
    EXPECT_TRUE(molecule->IsA(Molecule::classType));
    EXPECT_TRUE(molecule->IsSelected());
    EXPECT_EQ(AllOf(molecule, Atom::classType).size(), 2u);
    for (int i = 0; i < before; ++i)
        EXPECT_FALSE(static_cast<Object*>(root->GetChild(i))->IsSelected());
}

// The molecule and one of its own atoms are both selected; because the atom is already inside the
// molecule, the copy holds one molecule with the molecule's full atom count and no extra atom.
TEST(CopyPaste, AMoleculeWithItsOwnAtomIsWrittenOnce)
{
    auto source = CommandDocs::Read("egfr-3.sdf");
    auto* molecule = static_cast<Object*>(source->GetTreeRoot()->GetChild(1));
    const size_t atoms = AllOf(molecule, Atom::classType).size();
    molecule->Select(false);
    AllOf(molecule, Atom::classType)[3]->Select(false);
    auto written = Written(CopyOf(*source));
    ASSERT_EQ(written->GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_EQ(AllOf(written->GetTreeRoot(), Atom::classType).size(), atoms);
}

// Residues of both kinds go into one new chain of the first one's kind (in
// 1d66 the DNA comes first).
TEST(CopyPaste, MixedResiduesGoIntoOneNewChain)
{
    auto source = CommandDocs::Read("1d66-old-names.pdb");
    std::vector<Object*> aminoAcids = AllOf(source->GetTreeRoot(), AminoAcid::classType);
    std::vector<Object*> nucleotides = AllOf(source->GetTreeRoot(), NucleicAcid::classType);
    ASSERT_GE(aminoAcids.size(), 3u);
    ASSERT_GE(nucleotides.size(), 1u);
    for (int i = 0; i < 3; ++i)
        aminoAcids[i]->Select(true);
    nucleotides[0]->Select(true);
    const Bytes bytes = CopyOf(*source);

    ChemDoc doc;
    ASSERT_TRUE(Paste(doc, bytes));
    // The pasted residues form one molecule, the only child of the empty document.
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    auto* molecule = static_cast<Object*>(doc.GetTreeRoot()->GetChild(0));
    EXPECT_TRUE(molecule->IsSelected());
    // Besides the chain, the bonds between the residues.
    EXPECT_TRUE(AllOf(molecule, AminoAcidChain::classType).empty());
    const std::vector<Object*> chains = AllOf(molecule, NucleicAcidChain::classType);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(AllOf(chains[0], AminoAcid::classType).size(), 3u);
    EXPECT_EQ(AllOf(chains[0], NucleicAcid::classType).size(), 1u);
}

// The new protein chain gets its secondary structure; the chains already
// there keep the structure their file gave them.
TEST(CopyPaste, OnlyTheNewProteinChainIsPredicted)
{
    // The source's first 40 residues are set to Turn before copying, so a copied Turn can be told
    // apart from a new prediction, which the test below expects never to give Turn.
    auto source = CommandDocs::Read("1orc.pdb");
    std::vector<Object*> aminoAcids = AllOf(source->GetTreeRoot(), AminoAcid::classType);
    ASSERT_GE(aminoAcids.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        static_cast<AminoAcid*>(aminoAcids[i])->SetEnvironment(AminoAcid::Turn);
        aminoAcids[i]->Select(true);
    }
    const Bytes bytes = CopyOf(*source);

    auto doc = CommandDocs::Read("1orc.pdb");
    std::vector<int> structure;
    for (Object* residue : AllOf(doc->GetTreeRoot(), AminoAcid::classType)) {
        // What the file did not say: a prediction would set it again.
        static_cast<AminoAcid*>(residue)->SetEnvironment(AminoAcid::Turn);
        structure.push_back(AminoAcid::Turn);
    }
    ASSERT_TRUE(Paste(*doc, bytes));
    TreeRoot* root = doc->GetTreeRoot();
    const std::vector<Object*> after = AllOf(root, AminoAcid::classType);
    // Pasted residues follow the existing ones in walk order, so the first structure.size()
    // entries are the old chains and the last 40 the new one.
    ASSERT_EQ(after.size(), structure.size() + 40);
    for (size_t i = 0; i < structure.size(); ++i)
        ASSERT_EQ(static_cast<AminoAcid*>(after[i])->GetEnvironment(), structure[i]) << i;
    // A prediction never gives Turn.
    int helices = 0;
    for (size_t i = structure.size(); i < after.size(); ++i) {
        const int environment = static_cast<AminoAcid*>(after[i])->GetEnvironment();
        EXPECT_NE(environment, AminoAcid::Turn) << i;
        helices += environment == AminoAcid::Helix ? 1 : 0;
    }
    // At least one helix shows the prediction assigned real structure to the new chain.
    EXPECT_GT(helices, 0);
}

// Residue 0 and one atom of residue 5 are selected. The lone atom is not a whole residue, so it
// lands directly in the new molecule, and the chain holds only residue 0.
TEST(CopyPaste, AtomsAfterAResidueGoIntoTheMoleculeNotItsChain)
{
    auto source = CommandDocs::Read("1orc.pdb");
    std::vector<Object*> aminoAcids = AllOf(source->GetTreeRoot(), AminoAcid::classType);
    ASSERT_GE(aminoAcids.size(), 6u);
    aminoAcids[0]->Select(true);
    AllOf(aminoAcids[5], Atom::classType)[0]->Select(true);
    const Bytes bytes = CopyOf(*source);

    ChemDoc doc;
    ASSERT_TRUE(Paste(doc, bytes));
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    auto* molecule = static_cast<Object*>(doc.GetTreeRoot()->GetChild(0));
    const std::vector<Object*> chains = AllOf(molecule, AminoAcidChain::classType);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0]->GetNumChildren(), 1);
    int atomsOfTheMolecule = 0;
    for (Object* child : Children(molecule))
        atomsOfTheMolecule += child->IsA(Atom::classType) ? 1 : 0;
    EXPECT_EQ(atomsOfTheMolecule, 1);
}

// Two damaged buffers: the first half of a valid copy, and one with its first 24 bytes inverted.
// Pasting either throws CException, and the document's serialized bytes stay identical, so a
// failed paste adds nothing and changes no selection.
TEST(CopyPaste, DamagedBytesFailWithTheDocumentUnchanged)
{
    const Bytes bytes = CopyOf(*CommandDocs::Read("egfr-3.sdf"));
    // The cast gives the iterator offset a signed type.
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    Bytes flipped = bytes;
    for (size_t i = 0; i < 24 && i < flipped.size(); ++i)
        flipped[i] ^= 0xFF;
    auto doc = CommandDocs::Read("1orc.pdb");
    CommandDocs::Select(*doc, CommandDocs::Selection::part);
    const Bytes before = CommandDocs::Bytes(*doc);
    for (const Bytes& damaged : {cut, flipped}) {
        EXPECT_THROW(Paste(*doc, damaged), CException);
        EXPECT_TRUE(CommandDocs::Bytes(*doc) == before);
    }
}

// Paste fails on an archive opened for storing and copy on one opened for loading; a command made
// by Copy holds no archive, so it does nothing either, and the document bytes are unchanged at the
// end.
TEST(CopyPaste, StoredCopiesHoldNoArchiveAndArchivesGoOneWay)
{
    auto doc = CommandDocs::Read("egfr-3.sdf");
    const Bytes before = CommandDocs::Bytes(*doc);
    ArchiveBytes::Store([&](CArchive& ar) { EXPECT_FALSE(CmdPaste(&ar).Do(doc.get())); });
    ArchiveBytes::Load(before, [&](CArchive& ar) { EXPECT_FALSE(CmdCopy(&ar).Do(doc.get())); });
    ArchiveBytes::Store([&](CArchive& ar) {
        std::unique_ptr<Command> copy(CmdCopy(&ar).Copy());
        EXPECT_FALSE(copy->Do(doc.get()));
    });
    const Bytes bytes = CopyOf(*doc);
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        std::unique_ptr<Command> paste(CmdPaste(&ar).Copy());
        EXPECT_FALSE(paste->Do(doc.get()));
    });
    EXPECT_TRUE(CommandDocs::Bytes(*doc) == before);
}

// The copy made in memory is the document the copy command writes, and
// pasting it gives what pasting those bytes gives.
TEST(CopyPaste, InMemoryCopyAndPasteMatchTheWrittenOnes)
{
    using CommandDocs::Selection;
    // Each file is copied with nothing, part and all selected; the view size is set so that
    // options are compared too.
    for (const char* name : {"1orc.pdb", "1d66-old-names.pdb", "egfr-3.sdf"}) {
        for (Selection selection : {Selection::nothing, Selection::part, Selection::all}) {
            auto source = CommandDocs::Read(name);
            source->SetViewSize(21.0);
            CommandDocs::Select(*source, selection);
            const Bytes bytes = CopyOf(*source);
            // CopyOf builds the copy as a document in memory; FirstDifference returns an empty
            // string when the two descriptions agree.
            std::unique_ptr<ChemDoc> copy = CmdCopy::CopyOf(*source);
            EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(*copy),
                                                    DocumentText::Describe(*Written(bytes))),
                      "")
                << name << " " << CommandDocs::NameOf(selection);

            auto fromBytes = CommandDocs::Read("egfr-3.sdf");
            auto fromCopy = CommandDocs::Read("egfr-3.sdf");
            ASSERT_TRUE(Paste(*fromBytes, bytes));
            // The paste command takes ownership of the in-memory copy.
            CmdPaste paste(std::move(copy));
            ASSERT_TRUE(paste.Do(fromCopy.get()));
            EXPECT_EQ(DocumentText::FirstDifference(DocumentText::Describe(*fromCopy),
                                                    DocumentText::Describe(*fromBytes)),
                      "")
                << name << " " << CommandDocs::NameOf(selection);
            // The document given served its run; a copy of the command holds none.
            EXPECT_FALSE(paste.Do(fromCopy.get()));
            std::unique_ptr<Command> stored(paste.Copy());
            EXPECT_FALSE(stored->Do(fromCopy.get()));
        }
    }
}
