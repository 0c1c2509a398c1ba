// The pictures of nucleic-acid chains: the backbone arrow, the ladder and the
// rings by chain style, their light forms, bases with missing atoms, and sound
// meshes for the DNA of a real structure.

#include "datamodel/molecule/NucleicAcidChain.h"

#include "DisplayListChecks.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace Orlun_MolecularDataModel::DisplayListChecks;
using PointExpectations::ExpectPointNear;

namespace {

// ZYL_TEST_DATA_DIR must be defined as a string literal at build time. It is pasted in front of
// "/pdb" by literal concatenation.
const std::string nucleicDataDir = ZYL_TEST_DATA_DIR "/pdb";

// The two DNA strands of the GAL4 complex (1d66), 19 nucleotides each.
struct Gal4Dna {
    TreeRoot root;
    std::vector<NucleicAcidChain*> strands;

    // Reads the structure into root and keeps only the chains that are nucleic-acid chains. The
    // tests then expect exactly two of them.
    Gal4Dna()
    {
        for (Chain* chain : PdbChains::ReadFile(nucleicDataDir + "/1d66.pdb", root).chains)
            if (chain->IsA(NucleicAcidChain::classType))
                strands.push_back(static_cast<NucleicAcidChain*>(chain));
    }
};

// Returns nucleotide children in child order, skipping null children and children of other kinds.
std::vector<NucleicAcid*> Nucleotides(const NucleicAcidChain& chain)
{
    std::vector<NucleicAcid*> nucleotides;
    for (int i = 0; i < chain.GetNumChildren(); ++i)
        if (Object* child = chain.GetChild(i); child != nullptr && child->IsA(NucleicAcid::classType))
            nucleotides.push_back(static_cast<NucleicAcid*>(child));
    return nucleotides;
}

// The purine count feeds the ring expectations, because only purines add a five-membered ring.
int CountPurines(const NucleicAcidChain& chain)
{
    int purines = 0;
    for (const NucleicAcid* nucleotide : Nucleotides(chain))
        purines += nucleotide->IsPurine() ? 1 : 0;
    return purines;
}

// The style and render mode are set before drawing. Normal mode calls NormalDisplay, and every
// other mode calls FastDisplay.
void Draw(NucleicAcidChain& chain, int style, DisplayList3D& list, DisplayList3D::RenderMode mode)
{
    chain.SetDisplayStyle(style);
    list.SetRenderMode(mode);
    if (mode == DisplayList3D::Normal)
        chain.NormalDisplay(list);
    else
        chain.FastDisplay(list);
}

// The lines of an arrow's outline through count points.
int ArrowOutlineLines(int count)
{
    // For 19 points this is 2 × 18 + 2 × 17 + 4 = 74 lines. For the two-point head it is 2 + 0 + 4
    // = 6.
    return 2 * (count - 1) + 2 * (count - 2) + 4;
}

// A chain of its own under the structure's root holding the nucleotides moved
// into it.
NucleicAcidChain* ChainOf(TreeRoot& root, const std::vector<NucleicAcid*>& nucleotides)
{
    // The new chain is grey, and SetParent moves each nucleotide out of its strand. The tests then
    // see this grey on the sugar meshes and on the glycosidic link.
    auto* chain = new NucleicAcidChain(&root);
    chain->SetColor(Color::Grey());
    for (NucleicAcid* nucleotide : nucleotides)
        nucleotide->SetParent(chain);
    return chain;
}

Atom3d* FindAtom(const NucleicAcid& nucleotide, const char* label)
{
    // Searches the nucleotide's children by label, limited to Atom3d objects, and casts the result
    // to an atom.
    return static_cast<Atom3d*>(nucleotide.FindChild(label, Atom3d::classType));
}

} // namespace

TEST(DnaPictures, EveryStyleGivesSoundPrimitives)
{
    Gal4Dna dna;
    ASSERT_EQ(dna.strands.size(), 2u);
    // Both strands are drawn into the same list for each of the three styles in both render modes.
    for (const int style : {1, 2, 3}) {
        for (const auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", mode " << mode);
            DisplayList3D list;
            for (NucleicAcidChain* strand : dna.strands)
                Draw(*strand, style, list, mode);
            EXPECT_FALSE(list.IsEmpty());
            ExpectSoundPrimitives(list, true);
        }
    }
}

TEST(DnaPictures, TheStyleAddsTheLadderOrTheRingsToTheArrow)
{
    Gal4Dna dna;
    NucleicAcidChain& strand = *dna.strands[0];
    const int count = 19;
    const int purines = CountPurines(strand);
    ASSERT_EQ(static_cast<int>(Nucleotides(strand).size()), count);

    DisplayList3D arrow;
    // Style 3 draws only the backbone arrow: one mesh carrying the chain's OID, and no lines,
    // cylinders or loose triangles.
    Draw(strand, 3, arrow, DisplayList3D::Normal);
    ASSERT_EQ(arrow.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(arrow.GetOpaqueTriangleMesh(0).GetID(), strand.GetOID());
    EXPECT_EQ(arrow.GetNumLines() + arrow.GetNumOpaqueCylinders() + arrow.GetNumTriangles(), 0);

    DisplayList3D ladder;
    // Style 1 adds one rung cylinder and one sphere of radius 0.5 per nucleotide to the arrow, and
    // the first sphere carries its nucleotide's OID.
    Draw(strand, 1, ladder, DisplayList3D::Normal);
    EXPECT_EQ(ladder.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(ladder.GetNumOpaqueCylinders(), count);
    EXPECT_EQ(ladder.GetNumOpaqueSpheres(), count);
    EXPECT_FLOAT_EQ(ladder.GetOpaqueSphere(0).GetRadius(), 0.5f);
    EXPECT_EQ(ladder.GetOpaqueSphere(0).GetID(), Nucleotides(strand)[0]->GetOID());

    // Six-ring, sugar and, for purines, five-ring: two face meshes each, and
    // side walls; then the glycosidic link.
    DisplayList3D rings;
    Draw(strand, 2, rings, DisplayList3D::Normal);
    // With p purines this gives 1 + 2 × (38 + p) meshes. The triangle counts equal two triangles
    // per ring edge: 12 for the six-ring, 10 for the sugar and 10 for each five-ring.
    EXPECT_EQ(rings.GetNumOpaqueTriangleMeshes(), 1 + 2 * (2 * count + purines));
    EXPECT_EQ(rings.GetNumTriangles(), 12 * count + 10 * count + 10 * purines);
    EXPECT_EQ(rings.GetNumOpaqueCylinders(), count);
}

TEST(DnaPictures, TheLightPictureDrawsOutlinesAndLineRungs)
{
    Gal4Dna dna;
    NucleicAcidChain& strand = *dna.strands[0];
    const int count = 19;
    const int purines = CountPurines(strand);

    DisplayList3D ladder;
    Draw(strand, 1, ladder, DisplayList3D::Fast);
    // In the light form the ladder is the 74 outline lines plus one line per rung, 93 in all. The
    // last rung is 1 wide, and nothing solid is drawn.
    EXPECT_EQ(ladder.GetNumLines(), ArrowOutlineLines(count) + count);
    EXPECT_EQ(ladder.GetLine(ladder.GetNumLines() - 1).GetWidth(), 1);
    EXPECT_EQ(ladder.GetNumOpaqueSpheres() + ladder.GetNumOpaqueCylinders(), 0);
    EXPECT_EQ(ladder.GetNumOpaqueTriangleMeshes(), 0);

    DisplayList3D rings;
    Draw(strand, 2, rings, DisplayList3D::Fast);
    // The light rings use three lines per ring edge: 18 for the six-ring and 15 each for the sugar
    // and five-ring. One link line per nucleotide follows the outline.
    EXPECT_EQ(rings.GetNumLines(), ArrowOutlineLines(count) + 18 * count + 15 * count + 15 * purines + count);
    EXPECT_EQ(rings.GetNumOpaqueTriangleMeshes() + rings.GetNumTriangles() + rings.GetNumOpaqueCylinders(), 0);
}

TEST(DnaPictures, EachRingNeedsAllItsAtomsAndTheRingsBeforeIt)
{
    Gal4Dna dna;
    // Chain D begins C, C, G.
    const std::vector<NucleicAcid*> strand = Nucleotides(*dna.strands[0]);
    // Index 1 is the cytosine and index 2 the guanine. Each gets its own colour, so meshes in the
    // base colour can be told apart from meshes in the chain colour.
    NucleicAcid* cytosine = strand[1];
    NucleicAcid* guanine = strand[2];
    ASSERT_TRUE(cytosine->IsPyrimidine());
    ASSERT_TRUE(guanine->IsPurine());
    cytosine->SetColor(Color::Blue());
    guanine->SetColor(Color::Red());

    // Alone in its chain, the guanine gives only one C3', so no arrow is drawn. The six meshes are
    // two each for the six-ring, the sugar and the five-ring.
    NucleicAcidChain* purine = ChainOf(dna.root, {guanine});
    DisplayList3D whole;
    Draw(*purine, 2, whole, DisplayList3D::Normal);
    // One C3' makes no arrow.
    ASSERT_EQ(whole.GetNumOpaqueTriangleMeshes(), 6);
    EXPECT_EQ(whole.GetOpaqueTriangleMesh(0).GetVertexAt(0).GetColor().GetRGB(), Color::Red().GetRGB());
    EXPECT_EQ(whole.GetOpaqueTriangleMesh(0).GetID(), guanine->GetOID());
    // Mesh 2 takes the chain's grey and OID, while mesh 0 keeps the guanine's red and OID.
    EXPECT_EQ(whole.GetOpaqueTriangleMesh(2).GetVertexAt(0).GetColor().GetRGB(), Color::Grey().GetRGB());
    EXPECT_EQ(whole.GetOpaqueTriangleMesh(2).GetID(), purine->GetOID());
    ASSERT_EQ(whole.GetNumOpaqueCylinders(), 1);
    // For a purine the link runs from N9 to C1'. It is grey and carries the guanine's OID.
    const CylinderPrimitive& link = whole.GetOpaqueCylinder(0);
    ExpectPointNear(link.GetEnd1(), FindAtom(*guanine, "N9")->GetXYZ());
    ExpectPointNear(link.GetEnd2(), FindAtom(*guanine, "C1'")->GetXYZ());
    EXPECT_EQ(link.GetColor1().GetRGB(), Color::Grey().GetRGB());
    EXPECT_EQ(link.GetID(), guanine->GetOID());

    // Without N7 the five-ring is dropped (6 → 4 meshes), and the link goes with it, because the
    // link needs the rings before it.
    delete FindAtom(*guanine, "N7");
    DisplayList3D noFiveRing;
    Draw(*purine, 2, noFiveRing, DisplayList3D::Normal);
    EXPECT_EQ(noFiveRing.GetNumOpaqueTriangleMeshes(), 4);
    EXPECT_EQ(noFiveRing.GetNumOpaqueCylinders(), 0);

    // Without O4' the sugar is dropped too, which leaves only the six-ring's two meshes.
    delete FindAtom(*guanine, "O4'");
    DisplayList3D noSugar;
    Draw(*purine, 2, noSugar, DisplayList3D::Normal);
    EXPECT_EQ(noSugar.GetNumOpaqueTriangleMeshes(), 2);

    // The cytosine draws its six-ring and sugar as four meshes, and its link starts at N1.
    NucleicAcidChain* pyrimidine = ChainOf(dna.root, {cytosine});
    DisplayList3D linked;
    Draw(*pyrimidine, 2, linked, DisplayList3D::Normal);
    EXPECT_EQ(linked.GetNumOpaqueTriangleMeshes(), 4);
    ASSERT_EQ(linked.GetNumOpaqueCylinders(), 1);
    ExpectPointNear(linked.GetOpaqueCylinder(0).GetEnd1(), FindAtom(*cytosine, "N1")->GetXYZ());
}

TEST(DnaPictures, AModifiedNucleotideIsDrawnAsNeitherPurineNorPyrimidine)
{
    Gal4Dna dna;
    NucleicAcid* guanine = Nucleotides(*dna.strands[0])[2];
    // With the modified type the guanine's atoms stay as they are, but the drawing changes.
    guanine->SetType(ResidueStuff::MethylGuanosine7);
    NucleicAcidChain* chain = ChainOf(dna.root, {guanine});

    DisplayList3D ladder;
    Draw(*chain, 1, ladder, DisplayList3D::Normal);
    ASSERT_EQ(ladder.GetNumOpaqueCylinders(), 1);
    // The ladder rung now starts at N3.
    ExpectPointNear(ladder.GetOpaqueCylinder(0).GetEnd1(), FindAtom(*guanine, "N3")->GetXYZ());

    DisplayList3D rings;
    Draw(*chain, 2, rings, DisplayList3D::Normal);
    EXPECT_EQ(rings.GetNumOpaqueTriangleMeshes(), 4);
    ASSERT_EQ(rings.GetNumOpaqueCylinders(), 1);
    // The rings drop to four meshes with no five-ring, and the link starts at N1, as the
    // cytosine's does.
    ExpectPointNear(rings.GetOpaqueCylinder(0).GetEnd1(), FindAtom(*guanine, "N1")->GetXYZ());
}

TEST(DnaPictures, TheArrowNeedsTwoC3PrimeAtomsAndTwoMakeAHead)
{
    Gal4Dna dna;
    const std::vector<NucleicAcid*> strand = Nucleotides(*dna.strands[0]);
    // One nucleotide gives one C3', and style 3 then draws nothing at all.
    NucleicAcidChain* chain = ChainOf(dna.root, {strand[0]});
    DisplayList3D none;
    Draw(*chain, 3, none, DisplayList3D::Normal);
    EXPECT_TRUE(none.IsEmpty());

    // Moving the second nucleotide in gives two C3' atoms, which is enough for a head.
    strand[1]->SetParent(chain);
    for (const auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
        DisplayList3D head;
        Draw(*chain, 3, head, mode);
        ExpectSoundPrimitives(head, true);
        if (mode == DisplayList3D::Fast) {
            EXPECT_EQ(head.GetNumLines(), ArrowOutlineLines(2));
            continue;
        }
        ASSERT_EQ(head.GetNumOpaqueTriangleMeshes(), 1);
        // Five samples per segment: a head of four samples and its rear cap,
        // the last sample at the second C3' (between the faces of strips 0
        // and 2).
        const TriangleMeshPrimitive& mesh = head.GetOpaqueTriangleMesh(0);
        // 8 strips of 4 samples each, plus 4 vertices for the rear cap. Vertices 3 and 11 are the
        // last samples of strips 0 and 2, and their midpoint falls on the second C3'.
        EXPECT_EQ(mesh.GetNumVertices(), 8 * 4 + 4);
        ExpectPointNear(MidPoint(mesh.GetVertexAt(3).GetPoint(), mesh.GetVertexAt(2 * 4 + 3).GetPoint()),
                        FindAtom(*strand[1], "C3'")->GetXYZ(), 1e-5);
    }
}
