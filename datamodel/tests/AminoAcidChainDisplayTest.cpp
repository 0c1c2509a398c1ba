// The pictures of protein chains: runs by residue style, the ribbons' spline
// samples and the residues they belong to, C-alpha traces and disulfide
// bridges, the tube, the cartoon, the light pictures, a drawing that edits
// nothing, and sound meshes for every style of a large real structure.

#include "datamodel/molecule/AminoAcidChain.h"

#include "BackboneTestSupport.h"
#include "DisplayListChecks.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace Orlun_MolecularDataModel::BackboneTest;
using namespace Orlun_MolecularDataModel::DisplayListChecks;
using PointExpectations::ExpectPointNear;

namespace {

// The data directory macro must expand to a string literal for this concatenation to compile.
const std::string dataDir = ZYL_TEST_DATA_DIR "/pdb";

// Builds a chain of residues residues under parent whose backbone repeats the alpha-helix torsions
// alphaPhi and alphaPsi.
AminoAcidChain* NewHelix(Object& parent, int residues)
{
    return NewChain(parent, IdealBackbone(Repeat(residues, alphaPhi, alphaPsi)));
}

// The mode is set on the list before drawing. Normal gets NormalDisplay; every other mode gets
// FastDisplay.
void Draw(AminoAcidChain& chain, DisplayList3D& list, DisplayList3D::RenderMode mode)
{
    list.SetRenderMode(mode);
    if (mode == DisplayList3D::Normal)
        chain.NormalDisplay(list);
    else
        chain.FastDisplay(list);
}

// Null when the residue has no Atom3d child with that label; the class restriction is what the
// cast relies on.
Atom3d* FindAtom(const AminoAcid& residue, const char* label)
{
    return static_cast<Atom3d*>(residue.FindChild(label, Atom3d::classType));
}

// The pick identifiers of the line ribbon's lines of one row.
std::vector<uint32_t> RowIDs(const DisplayList3D& list, int row, int linesPerRow)
{
    // Lines are stored row by row, so row r's j-th line sits at r * linesPerRow + j; with 23 lines
    // per row, row 2 starts at index 46.
    std::vector<uint32_t> ids;
    for (int j = 0; j < linesPerRow; ++j)
        ids.push_back(list.GetLine(row * linesPerRow + j).GetID1());
    return ids;
}

// Expands runs into one identifier per sample, so {{a, 3}, {b, 2}} gives a, a, a, b, b.
std::vector<uint32_t> Repeated(const std::vector<std::pair<const Object*, int>>& runs)
{
    std::vector<uint32_t> ids;
    for (const auto& [object, count] : runs)
        ids.insert(ids.end(), static_cast<size_t>(count), object->GetOID());
    return ids;
}

} // namespace

TEST(ProteinRibbons, ThreeCompleteResiduesGiveRowsOfSixSamples)
{
    const struct {
        int style;
        int lines;
        int vertices;
        int triangles;
    } cases[] = {{1, 5 * 5, 0, 0}, {2, 0, 4 * 6, 4 * 5}, {3, 0, 4 * 6, 8 * 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        TreeRoot root;
        AminoAcidChain* chain = NewHelix(root, 3);
        chain->SetDisplayStyle(c.style);
        DisplayList3D list;
        Draw(*chain, list, DisplayList3D::Normal);
        EXPECT_EQ(list.GetNumLines(), c.lines);
        EXPECT_EQ(CountMeshVertices(list), c.vertices);
        EXPECT_EQ(CountMeshTriangles(list), c.triangles);
        for (int i = 0; i < list.GetNumLines(); ++i)
            EXPECT_EQ(list.GetLine(i).GetWidth(), 1);
        ExpectSoundPrimitives(list, true);
        // A draw still leaves the chain reporting its geometry dirty.
        EXPECT_TRUE(chain->IsGeometryDirty());
    }
}

TEST(ProteinRibbons, DrawOnlyRunsOfThreeOrMoreResiduesOfOneStyle)
{
    const struct {
        const char* styles; // per residue; '-' hidden
        int lines;
        int meshes;
    } cases[] = {
        {"11", 0, 0},
        {"121212", 0, 0},
        {"11222", 0, 1},
        {"111-111", 2 * 25, 0},
        {"1111111", 5 * 29, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.styles);
        TreeRoot root;
        const std::string styles = c.styles;
        AminoAcidChain* chain = NewHelix(root, static_cast<int>(styles.size()));
        for (size_t i = 0; i < styles.size(); ++i) {
            AminoAcid* residue = Residues(*chain)[i];
            if (styles[i] == '-') {
                // The hidden residue keeps the style of its neighbours, so only hiding splits
                // "111-111" into two runs of three, each drawing 5 rows of 5 lines.
                residue->SetDisplayStyle(1);
                residue->SetInvisible(false);
            } else {
                residue->SetDisplayStyle(styles[i] - '0');
            }
        }
        DisplayList3D list;
        Draw(*chain, list, DisplayList3D::Normal);
        EXPECT_EQ(list.GetNumLines(), c.lines);
        EXPECT_EQ(list.GetNumOpaqueTriangleMeshes(), c.meshes);
    }
}

TEST(ProteinRibbons, GiveEachSampleTheResidueItLiesBy)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 6);
    chain->SetDisplayStyle(1);
    const std::vector<AminoAcid*> r = Residues(*chain);
    // Five residues with a next C-alpha contribute (m = 5): K = 24 samples.
    // The first and last three belong to the run's end residues, the others
    // by sixes to the contributing residues from the second on.
    DisplayList3D list;
    Draw(*chain, list, DisplayList3D::Normal);
    // The line counts fit six samples per contributing residue after the first, K = 6(m - 1). With
    // m = 5, K is 24, and each row has 23 lines between them.
    ASSERT_EQ(list.GetNumLines(), 5 * 23);
    // Each line carries its first sample's residue. The last residue owns three samples, but only
    // two lines start there, hence 2 rather than 3.
    const std::vector<uint32_t> expected = Repeated({{r[0], 3}, {r[1], 3}, {r[2], 6}, {r[3], 6}, {r[4], 3}, {r[5], 2}});
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(RowIDs(list, row, 23), expected) << row;

    // Without its amide oxygen residue 2 adds no guide points (m = 4).
    delete FindAtom(*r[2], "O");
    DisplayList3D fewer;
    Draw(*chain, fewer, DisplayList3D::Normal);
    ASSERT_EQ(fewer.GetNumLines(), 5 * 17);
    EXPECT_EQ(RowIDs(fewer, 0, 17), Repeated({{r[0], 3}, {r[1], 3}, {r[3], 6}, {r[4], 3}, {r[5], 2}}));

    // A selected residue's samples take the selection colour.
    r[1]->Select(false);
    DisplayList3D selected;
    Draw(*chain, selected, DisplayList3D::Normal);
    EXPECT_EQ(selected.GetLine(3).GetColor1().GetRGB(), Color::Selected().GetRGB());
    EXPECT_EQ(selected.GetLine(6).GetColor1().GetRGB(), r[3]->GetColor().GetRGB());
}

TEST(ProteinRibbons, ScaleTheirWidthButNotTheirMiddleWithTheDisplaySize)
{
    // Each size is drawn into its own list, and both lists are kept for the comparison that
    // follows.
    std::vector<std::unique_ptr<DisplayList3D>> lists;
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 12);
    chain->SetDisplayStyle(1);
    for (const float size : {1.0f, 2.0f}) {
        chain->SetDisplaySize(size);
        lists.push_back(std::make_unique<DisplayList3D>());
        Draw(*chain, *lists.back(), DisplayList3D::Normal);
    }
    const DisplayList3D& normal = *lists[0];
    const DisplayList3D& doubled = *lists[1];
    const int perRow = normal.GetNumLines() / 5;
    ASSERT_EQ(doubled.GetNumLines(), normal.GetNumLines());
    for (int j = 0; j < perRow; ++j) {
        // Row 2 is the middle row: its points stay put when the display size doubles.
        ExpectPointNear(doubled.GetLine(2 * perRow + j).GetEnd1(), normal.GetLine(2 * perRow + j).GetEnd1(), 1e-4);
        // The width is measured between the first and fifth rows at the same sample, and must
        // double with the size.
        const double width = normal.GetLine(j).GetEnd1().Distance(normal.GetLine(4 * perRow + j).GetEnd1());
        EXPECT_NEAR(doubled.GetLine(j).GetEnd1().Distance(doubled.GetLine(4 * perRow + j).GetEnd1()), 2 * width,
                    1e-4);
    }
}

TEST(ProteinRibbons, DrawNothingFromACacheWhoseResidueIsGone)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 4);
    OrdCollection run;
    for (AminoAcid* residue : Residues(*chain))
        run.Add(residue);
    // The splines are cached from the four-residue run before the residue is deleted. Every ribbon
    // kind drawn from that cache afterwards must add nothing.
    chain->GenerateSplines(run);
    DisplayList3D before;
    chain->DisplayLineRibbon(before);
    EXPECT_GT(before.GetNumLines(), 0);
    delete Residues(*chain)[3];
    DisplayList3D after;
    chain->DisplayLineRibbon(after);
    chain->DisplayFlatRibbon(after);
    chain->DisplayTubeRibbon(after);
    EXPECT_TRUE(after.IsEmpty());
}

TEST(CAlphaTrace, JoinsTheCAlphasAcrossAResidueWithoutOne)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 5);
    const std::vector<AminoAcid*> r = Residues(*chain);
    const Point3d alphas[] = {FindAtom(*r[1], "CA")->GetXYZ(), FindAtom(*r[3], "CA")->GetXYZ()};
    // With residue 2's C-alpha gone, four C-alphas remain: three links and four dots.
    delete FindAtom(*r[2], "CA");

    chain->SetDisplayStyle(AminoAcidChain::CAlphaWire);
    DisplayList3D wire;
    Draw(*chain, wire, DisplayList3D::Normal);
    ASSERT_EQ(wire.GetNumLines(), 3);
    EXPECT_EQ(wire.GetNumDots(), 4);
    // Link 1 joins r[1] to r[3] across the gap. Links carry no pick identifier, so their ID is 0.
    ExpectPointNear(wire.GetLine(1).GetEnd1(), alphas[0]);
    ExpectPointNear(wire.GetLine(1).GetEnd2(), alphas[1]);
    EXPECT_EQ(wire.GetLine(1).GetID1(), 0u);
    // Dots go to the residues that still have a C-alpha, so dot 2 is r[3]'s.
    EXPECT_EQ(wire.GetDot(2).GetID(), r[3]->GetOID());

    chain->SetDisplayStyle(AminoAcidChain::CAlphaStick);
    DisplayList3D stick;
    Draw(*chain, stick, DisplayList3D::Normal);
    ASSERT_EQ(stick.GetNumOpaqueCylinders(), 3);
    ASSERT_EQ(stick.GetNumOpaqueSpheres(), 4);
    // Stick cylinders have radius 0.5 and identifier 0, while each sphere takes its residue's
    // identifier.
    EXPECT_FLOAT_EQ(stick.GetOpaqueCylinder(0).GetRadius(), 0.5f);
    EXPECT_EQ(stick.GetOpaqueCylinder(0).GetID(), 0u);
    EXPECT_EQ(stick.GetOpaqueSphere(0).GetID(), r[0]->GetOID());
}

namespace {

// Two cysteines of an eight-residue chain, residues 1 and 5, bridged by their
// SG atoms.
struct Bridged {
    TreeRoot root;
    AminoAcidChain* chain = nullptr;
    std::vector<AminoAcid*> residues;
    Atom3d* sulfur[2] = {};

    Bridged()
    {
        chain = NewHelix(root, 8);
        residues = Residues(*chain);
        const int cysteines[] = {1, 5};
        for (int i = 0; i < 2; ++i) {
            AminoAcid& residue = *residues[cysteines[i]];
            // Each sulfur sits 1.8 along z from its residue's C-alpha. The bond is made after both
            // exist, and the first sulfur's green colour is what the bridge takes.
            sulfur[i] = NewAtom(residue, "SG", "S", FindAtom(residue, "CA")->GetXYZ() + Point3d(0, 0, 1.8));
        }
        sulfur[0]->SetColor(Color::Green());
        sulfur[0]->MakeBond(sulfur[1], Bond::Single);
    }

    const Point3d Alpha(int residue) const { return FindAtom(*residues[residue], "CA")->GetXYZ(); }
};

} // namespace

TEST(Disulfides, JoinTheCAlphasOfTwoResiduesOfOneTraceStyle)
{
    Bridged bridged;
    AminoAcidChain& chain = *bridged.chain;

    chain.SetDisplayStyle(AminoAcidChain::CAlphaStick);
    DisplayList3D sticks;
    Draw(chain, sticks, DisplayList3D::Normal);
    // Eight residues give seven trace cylinders. The bridge comes after them at index 7 and runs
    // from C-alpha 1 to C-alpha 5 at two thirds of the stick radius, about 0.333.
    ASSERT_EQ(sticks.GetNumOpaqueCylinders(), 7 + 1);
    const CylinderPrimitive& bridge = sticks.GetOpaqueCylinder(7);
    ExpectPointNear(bridge.GetEnd1(), bridged.Alpha(1));
    ExpectPointNear(bridge.GetEnd2(), bridged.Alpha(5));
    EXPECT_NEAR(bridge.GetRadius(), 0.5 * 0.6666667, 1e-6);
    EXPECT_EQ(bridge.GetID(), 0u);
    EXPECT_EQ(bridge.GetColor1().GetRGB(), Color::Green().GetRGB());

    chain.SetDisplayStyle(AminoAcidChain::CAlphaWire);
    DisplayList3D wires;
    Draw(chain, wires, DisplayList3D::Normal);
    ASSERT_EQ(wires.GetNumLines(), 7 + 1);
    // The wire bridge is the eighth line and, like the trace links, has identifier 0.
    EXPECT_EQ(wires.GetLine(7).GetID1(), 0u);
    // The call's representation, not the residues' style, makes a bridge a
    // cylinder.
    OrdCollection all;
    for (AminoAcid* residue : bridged.residues)
        all.Add(residue);
    DisplayList3D called;
    chain.DisplayCAlpha(called, AminoAcidChain::Stick, all);
    EXPECT_EQ(called.GetNumOpaqueCylinders(), 7 + 1);
    EXPECT_EQ(called.GetNumLines(), 0);

    // Sticks in the full picture become wire in the light one.
    chain.SetDisplayStyle(AminoAcidChain::CAlphaStick);
    DisplayList3D light;
    Draw(chain, light, DisplayList3D::Fast);
    EXPECT_EQ(light.GetNumLines(), 7 + 1);
    EXPECT_EQ(light.GetNumOpaqueCylinders(), 0);

    // A selected first residue draws its bridge in the selection colour.
    bridged.residues[1]->Select(false);
    DisplayList3D selected;
    Draw(chain, selected, DisplayList3D::Normal);
    // The selection colour replaces the first sulfur's green on the bridge.
    EXPECT_EQ(selected.GetOpaqueCylinder(7).GetColor1().GetRGB(), Color::Selected().GetRGB());
}

TEST(Disulfides, NeedBothResiduesShownInOneStyle)
{
    Bridged bridged;
    AminoAcidChain& chain = *bridged.chain;
    chain.SetDisplayStyle(AminoAcidChain::CAlphaStick);
    bridged.residues[5]->SetDisplayStyle(AminoAcidChain::CAlphaWire);
    DisplayList3D mixed;
    Draw(chain, mixed, DisplayList3D::Normal);
    // Residues 0 to 4 keep sticks (four cylinders). Residue 5 is a wire run of one and residues 6
    // and 7 a stick run of two, so both draw nothing and the bridge is dropped since its residues
    // differ in style.
    EXPECT_EQ(mixed.GetNumOpaqueCylinders(), 4);
    EXPECT_EQ(mixed.GetNumLines(), 0);

    bridged.residues[5]->SetDisplayStyle(AminoAcidChain::CAlphaStick);
    bridged.residues[5]->SetInvisible(false);
    DisplayList3D hidden;
    Draw(chain, hidden, DisplayList3D::Normal);
    // Runs 0-4 and 6-7; the second is too short.
    EXPECT_EQ(hidden.GetNumOpaqueCylinders(), 4);
}

TEST(Disulfides, ReachOtherChainsThroughTheParentsBonds)
{
    TreeRoot root;
    AminoAcidChain* first = NewHelix(root, 4);
    AminoAcidChain* second = NewChain(root, Moved(IdealBackbone(Repeat(4, alphaPhi, alphaPsi)), Point3d(0, 9, 0)));
    Atom3d* a = NewAtom(*Residues(*first)[1], "SG", "S", Point3d(0, 4, 0));
    Atom3d* b = NewAtom(*Residues(*second)[2], "SG", "S", Point3d(0, 6, 0));
    // The cross-chain bond lands under the root, which is where the chain must look to find it.
    ASSERT_EQ(a->MakeBond(b, Bond::Single)->GetParent(), &root);
    first->SetDisplayStyle(AminoAcidChain::Tube);
    second->SetDisplayStyle(AminoAcidChain::Tube);
    for (const auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
        DisplayList3D list;
        Draw(*first, list, mode);
        // In a tube picture the bridge is the only cylinder in both modes, and it ends at the
        // second chain's residue 2 C-alpha.
        ASSERT_EQ(list.GetNumOpaqueCylinders(), 1) << mode;
        EXPECT_NEAR(list.GetOpaqueCylinder(0).GetRadius(), 0.5 * 0.6666667, 1e-6);
        ExpectPointNear(list.GetOpaqueCylinder(0).GetEnd2(),
                        FindAtom(*Residues(*second)[2], "CA")->GetXYZ());
    }
}

TEST(Disulfides, AreFoundInARealProtein)
{
    // Crambin has three: Cys 3-40, 4-32 and 16-26. Bridges are sought within
    // a molecule.
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    const PdbChains::Structure structure = PdbChains::ReadFile(dataDir + "/pdb1ejg.pdb", *molecule);
    ASSERT_EQ(structure.chains.size(), 1u);
    auto* chain = static_cast<AminoAcidChain*>(structure.chains[0]);
    chain->SetDisplayStyle(AminoAcidChain::CAlphaStick);
    DisplayList3D list;
    Draw(*chain, list, DisplayList3D::Normal);
    const int residues = chain->GetNumChildren(AminoAcid::classType);
    // One cylinder joins each consecutive pair of residues, and three more are the bridges.
    EXPECT_EQ(list.GetNumOpaqueCylinders(), residues - 1 + 3);
}

TEST(ProteinTube, IsOneMeshOrHalfLinksInEachResiduesColour)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 4);
    chain->SetDisplayStyle(AminoAcidChain::Tube);
    const std::vector<AminoAcid*> r = Residues(*chain);
    DisplayList3D mesh;
    Draw(*chain, mesh, DisplayList3D::Normal);
    ASSERT_EQ(mesh.GetNumOpaqueTriangleMeshes(), 1);
    const TriangleMeshPrimitive& tube = mesh.GetOpaqueTriangleMesh(0);
    // 4 points, 5 samples per segment: 13 rings of 6 sides and two caps.
    EXPECT_EQ(tube.GetNumVertices(), 15 * 6);
    ASSERT_EQ(tube.GetNumOIDs(), tube.GetNumVertices());
    EXPECT_EQ(tube.GetOIDAt(0), r[0]->GetOID());
    // Ring 12 starts at vertex 72 and belongs to the last residue.
    EXPECT_EQ(tube.GetOIDAt(12 * 6), r[3]->GetOID());
    EXPECT_NEAR(tube.GetVertexAt(0).GetPoint().Distance(FindAtom(*r[0], "CA")->GetXYZ()), 0.6, 1e-5);

    DisplayList3D lines;
    Draw(*chain, lines, DisplayList3D::Fast);
    // Three links, each split into two halves, give six lines of width 4, all carrying the chain's
    // identifier.
    ASSERT_EQ(lines.GetNumLines(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(lines.GetLine(i).GetWidth(), 4);
        EXPECT_EQ(lines.GetLine(i).GetID1(), chain->GetOID());
    }
    ExpectPointNear(lines.GetLine(1).GetEnd1(), FindAtom(*r[1], "CA")->GetXYZ());
    ExpectPointNear(lines.GetLine(1).GetEnd2(), lines.GetLine(0).GetEnd2());
}

TEST(ProteinPictures, SubstituteLightPicturesWhileTheViewMoves)
{
    // Primitives per kind: lines, meshes, cylinders, spheres, dots.
    struct Kinds {
        int lines, meshes, cylinders, spheres, dots;
        // The defaulted comparison lets a whole count tuple be checked in one expectation.
        bool operator==(const Kinds&) const = default;
    };
    const auto kinds = [](const DisplayList3D& list) {
        return Kinds{list.GetNumLines(), list.GetNumOpaqueTriangleMeshes(), list.GetNumOpaqueCylinders(),
                     list.GetNumOpaqueSpheres(), list.GetNumDots()};
    };
    // A 12-residue helix: 11 contributing residues, 60 samples per row.
    const Kinds ribbonLines{5 * 59, 0, 0, 0, 0};
    // Twelve C-alphas give eleven links and twelve dots.
    const Kinds wire{11, 0, 0, 0, 12};
    const struct {
        int style;
        Kinds normal;
        Kinds fast;
    } cases[] = {
        {1, ribbonLines, ribbonLines},
        {2, {0, 1, 0, 0, 0}, ribbonLines},
        {3, {0, 1, 0, 0, 0}, ribbonLines},
        {4, {0, 0, 11, 12, 0}, wire},
        {5, {0, 1, 0, 0, 0}, {22, 0, 0, 0, 0}},
        {7, wire, wire},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        TreeRoot root;
        AminoAcidChain* chain = NewHelix(root, 12);
        chain->SetDisplayStyle(c.style);
        DisplayList3D normal;
        Draw(*chain, normal, DisplayList3D::Normal);
        EXPECT_EQ(kinds(normal), c.normal);
        DisplayList3D fast;
        Draw(*chain, fast, DisplayList3D::Fast);
        EXPECT_EQ(kinds(fast), c.fast);
    }

    // The cartoon's light picture is the C-alpha wire of the whole chain.
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 12);
    chain->SetDisplayStyle(AminoAcidChain::Schematic);
    DisplayList3D fast;
    Draw(*chain, fast, DisplayList3D::Fast);
    // Style 6 is left out of the table; its light picture is checked on its own here.
    EXPECT_EQ(kinds(fast), wire);
}

TEST(Schematic, DrawsAHelixAsACylinderOnItsAxisWithTheAtomsLeftInPlace)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 12);
    chain->SetDisplayStyle(AminoAcidChain::Schematic);
    std::vector<Point3d> alphas;
    for (const AminoAcid* residue : Residues(*chain))
        alphas.push_back(FindAtom(*residue, "CA")->GetXYZ());
    DisplayList3D list;
    Draw(*chain, list, DisplayList3D::Normal);
    // Residues 2-10 become helix: coil (0, 2) and the helix; the last residue
    // gets no segment of its own.
    EXPECT_EQ(Letters(*chain), "CCHHHHHHHHHC");
    ASSERT_EQ(list.GetNumOpaqueCylinders(), 1);
    const CylinderPrimitive& helix = list.GetOpaqueCylinder(0);
    EXPECT_NEAR(helix.GetRadius(), 1.96, 1e-6);
    EXPECT_FALSE(helix.GetIsCapped());
    EXPECT_EQ(helix.GetID(), chain->GetOID());
    // An alpha helix rises 1.5 per residue: 8 steps from the first to the last.
    EXPECT_NEAR(helix.GetEnd1().Distance(helix.GetEnd2()), 8 * 1.5, 0.1);
    ASSERT_EQ(list.GetNumCones(), 2);
    EXPECT_EQ(list.GetCone(0).GetID(), 0u);
    // The two cones differ in length, 0.6 and 1.2, and carry no pick identifier.
    EXPECT_NEAR(list.GetCone(0).GetBase().Distance(list.GetCone(0).GetTip()), 0.6, 1e-5);
    EXPECT_NEAR(list.GetCone(1).GetBase().Distance(list.GetCone(1).GetTip()), 1.2, 1e-5);
    ASSERT_EQ(list.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(list.GetOpaqueTriangleMesh(0).GetID(), chain->GetOID());
    ExpectSoundPrimitives(list, true);
    for (size_t i = 0; i < alphas.size(); ++i)
        EXPECT_EQ(FindAtom(*Residues(*chain)[i], "CA")->GetXYZ(), alphas[i]) << i;
}

TEST(Schematic, DrawsNoHelixOfASingleCAlphaAndNothingForTwoResidues)
{
    TreeRoot root;
    AminoAcidChain* chain = NewHelix(root, 6);
    chain->SetHasSecondaryStructure(true);
    Residues(*chain)[3]->SetEnvironment(AminoAcid::Helix);
    chain->SetDisplayStyle(AminoAcidChain::Schematic);
    DisplayList3D list;
    Draw(*chain, list, DisplayList3D::Normal);
    // One helix residue among coil gives neither cylinder nor cone, but the rest is still drawn as
    // a mesh.
    EXPECT_EQ(list.GetNumOpaqueCylinders() + list.GetNumCones(), 0);
    EXPECT_GT(list.GetNumOpaqueTriangleMeshes(), 0);
    ExpectSoundPrimitives(list, true);

    AminoAcidChain* shortChain = NewHelix(root, 2);
    shortChain->SetDisplayStyle(AminoAcidChain::Schematic);
    DisplayList3D nothing;
    Draw(*shortChain, nothing, DisplayList3D::Normal);
    EXPECT_TRUE(nothing.IsEmpty());
}

TEST(ProteinPictures, DrawingMarksNothingModified)
{
    for (int style = 1; style <= 7; ++style) {
        SCOPED_TRACE(style);
        TreeRoot root;
        AminoAcidChain* chain = NewHelix(root, 12);
        chain->SetDisplayStyle(style);
        // Cleared after building, so only what the draws do can set the modified state.
        root.ClearModified();
        // The secondary structure is predicted on the way.
        ASSERT_FALSE(chain->HasSecondaryStructure());
        DisplayList3D normal;
        Draw(*chain, normal, DisplayList3D::Normal);
        DisplayList3D fast;
        Draw(*chain, fast, DisplayList3D::Fast);
        // A plain Display call is included too, on the list already used for the normal picture.
        chain->Display(normal);
        EXPECT_TRUE(chain->HasSecondaryStructure());
        // The prediction fills in the secondary structure yet must not mark the root modified.
        EXPECT_FALSE(root.IsModified());
    }
}

namespace {

// GroEL-GroES (1aon): 21 chains, 8,015 residues, read once.
class GroelPictures : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_root = new TreeRoot;
        // Only amino acid chains are kept; chains of other classes read from the file are skipped.
        for (Chain* chain : PdbChains::ReadFile(dataDir + "/1aon.pdb", *s_root).chains)
            if (chain->IsA(AminoAcidChain::classType))
                s_chains.push_back(static_cast<AminoAcidChain*>(chain));
    }
    static void TearDownTestSuite()
    {
        // The chain pointers are dropped before the root that holds the read structure is deleted.
        s_chains.clear();
        delete s_root;
        s_root = nullptr;
    }

    static inline TreeRoot* s_root = nullptr;
    static inline std::vector<AminoAcidChain*> s_chains;
};

} // namespace

TEST_F(GroelPictures, EveryStyleGivesSoundPrimitives)
{
    ASSERT_EQ(s_chains.size(), 21u);
    for (int style = 1; style <= 7; ++style) {
        for (const auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", mode " << mode);
            DisplayList3D list;
            // Every chain is restyled and drawn into one shared list for each style and mode pair.
            for (AminoAcidChain* chain : s_chains) {
                chain->SetDisplayStyle(style);
                Draw(*chain, list, mode);
            }
            EXPECT_FALSE(list.IsEmpty());
            ExpectSoundPrimitives(list, true);
        }
    }
}
