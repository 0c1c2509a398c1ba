// The pictures of bonds: the effective style, lines and sticks with their
// pick identifiers, multiple bonds set off towards the reference neighbour,
// dashed delocalized bonds, half bonds, periodic bonds cut at their cell, and
// selection markers.

#include "AtomTestSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/crystal/Cell.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using PointExpectations::ExpectPointNear;

// Rounded to 1e-4, so that offsets compare exactly.
double Round(double v)
{
    return std::round(v * 1e4) / 1e4 + 0.0;
}

// The y offsets of the lines or sticks of a bond along x, and their kinds.
struct Picture {
    std::vector<double> solid;  // per line primitive
    std::vector<double> dashed; // per dashed line primitive
    std::vector<std::pair<double, double>> sticks; // (y offset, radius)
    int markers = 0;

    explicit Picture(const DisplayList3D& list)
    {
        for (int i = 0; i < list.GetNumLines(); ++i)
            solid.push_back(Round(list.GetLine(i).GetEnd1().GetY()));
        for (int i = 0; i < list.GetNumDashedLines(); ++i)
            dashed.push_back(Round(list.GetDashedLine(i).GetEnd1().GetY()));
        for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i) {
            const CylinderPrimitive& c = list.GetOpaqueCylinder(i);
            sticks.emplace_back(Round(c.GetEnd1().GetY()), Round(c.GetRadius()));
        }
        markers = list.GetNumRect2D();
    }
};

// Carbons a at the origin and b at (1.5, 0, 0), bonded; a's first neighbour n
// lies at (-0.5, 1, 0), on the +y side of the bond.
struct Scene {
    explicit Scene(Bond::BondType type = Bond::Single, int style = Atom::Line)
    {
        a->MakeBond(n, Bond::Single);
        bond = a->MakeBond(b, type);
        for (Atom3d* atom : {a, b, n})
            atom->SetDisplayStyle(style);
    }

    // The bond and a-n, b-m in a ring of type; with fused, a and b each get a
    // third delocalized bond.
    void MakeRing(Bond::BondType type, bool fused)
    {
        Atom3d* m = NewAtom(root, "C", 2.0, 1.0, 0);
        b->MakeBond(m, type);
        a->GetBond(0)->SetType(type);
        for (Atom3d* atom : {a, b})
            for (int i = 0; i < atom->GetNumBonds(); ++i)
                atom->GetBond(i)->SetIsInRing(true);
        if (fused) {
            a->MakeBond(NewAtom(root, "C", -0.5, -1.0, 0), Bond::Aromatic);
            b->MakeBond(NewAtom(root, "C", 2.0, -1.0, 0), Bond::Aromatic);
        }
    }

    Picture Draw(DisplayList3D::RenderMode mode = DisplayList3D::Normal)
    {
        list.Clear();
        list.SetRenderMode(mode);
        bond->Display(list);
        return Picture(list);
    }

    Object root;
    Atom3d* a = NewAtom(root, "C", 0, 0, 0);
    Atom3d* b = NewAtom(root, "C", 1.5, 0, 0);
    Atom3d* n = NewAtom(root, "C", -0.5, 1.0, 0);
    Bond* bond = nullptr;
    DisplayList3D list;
};

TEST(BondDisplay, TheStyleComesFromTheAtoms)
{
    const struct {
        int style1, style2;
        int lines, sticks; // primitives in the full picture
        double radius;
    } rows[] = {
        {Atom::Line, Atom::Line, 2, 0, 0},
        {Atom::Stick, Atom::CPK, 0, 1, 0.2},
        {Atom::CPK, Atom::CPK, 2, 0, 0},
        {Atom::LineSingle, Atom::ScaledBallAndStickSingle, 2, 0, 0},
        {Atom::NoStyle, Atom::BallAndStick, 0, 0, 0},
        {Atom::BallAndStick, Atom::BallAndStickSingle, 0, 1, 0.2},
        {Atom::ScaledBallAndStick, Atom::ScaledBallAndStick, 0, 1, 0.12},
        {Atom::ScaledBallAndStickSingle, Atom::ScaledBallAndStickSingle, 0, 1, 0.12},
        {Atom::Polyhedron, Atom::Polyhedron, 0, 0, 0},
        {11, 11, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.style1 << " and " << row.style2);
        Scene scene;
        scene.a->SetDisplayStyle(row.style1);
        scene.b->SetDisplayStyle(row.style2);
        const Picture full = scene.Draw();
        EXPECT_EQ(static_cast<int>(full.solid.size()), row.lines);
        ASSERT_EQ(static_cast<int>(full.sticks.size()), row.sticks);
        if (row.sticks > 0) {
            EXPECT_DOUBLE_EQ(full.sticks[0].second, row.radius);
        }
        // The fast picture is one line in every style but none.
        const Picture fast = scene.Draw(DisplayList3D::Fast);
        EXPECT_EQ(fast.solid.size(), scene.bond->GetDisplayStyle() == 0 ? 0u : 2u);
        EXPECT_TRUE(fast.sticks.empty());
    }
}

TEST(BondDisplay, ALineHalfInEachAtomsColourPickedByQuarters)
{
    Scene scene;
    scene.b->SetColor(Color::Red());
    scene.Draw();
    ASSERT_EQ(scene.list.GetNumLines(), 2);
    const LinePrimitive& first = scene.list.GetLine(0);
    const LinePrimitive& second = scene.list.GetLine(1);
    ExpectPointNear(first.GetEnd1(), Point3d(0, 0, 0));
    ExpectPointNear(first.GetEnd2(), Point3d(0.75, 0, 0));
    ExpectPointNear(second.GetEnd2(), Point3d(1.5, 0, 0));
    EXPECT_EQ(first.GetColor1(), scene.a->GetColor());
    EXPECT_EQ(second.GetColor1(), Color::Red());
    EXPECT_EQ(first.GetWidth(), 1);
    // The quarter next to each atom picks the atom, the middle half the bond.
    EXPECT_EQ(first.GetID1(), scene.a->GetOID());
    EXPECT_EQ(first.GetID2(), scene.bond->GetOID());
    EXPECT_EQ(second.GetID1(), scene.bond->GetOID());
    EXPECT_EQ(second.GetID2(), scene.b->GetOID());
}

TEST(BondDisplay, LinesByTypeAndRing)
{
    const struct {
        const char* name;
        Bond::BondType type;
        bool ring, fused;
        std::vector<double> solid, dashed; // y offsets of the primitives
    } rows[] = {
        {"single", Bond::Single, false, false, {0, 0}, {}},
        // Not in a ring: 0.1 either side, the dashed one away from n.
        {"double", Bond::Double, false, false, {0.1, 0.1, -0.1, -0.1}, {}},
        {"aromatic", Bond::Aromatic, false, false, {0.1, 0.1}, {-0.1}},
        {"partial double", Bond::PartialDouble, false, false, {0.1, 0.1}, {-0.1}},
        // In a ring: the second line 0.2 inside, towards n.
        {"ring double", Bond::Double, true, false, {0, 0, 0.2, 0.2}, {}},
        {"ring aromatic", Bond::Aromatic, true, false, {0, 0}, {0.2}},
        {"fused aromatic", Bond::Aromatic, true, true, {0, 0}, {0.2, -0.2}},
        {"triple", Bond::Triple, false, false, {0, 0, 0.2, 0.2, -0.2, -0.2}, {}},
        {"partial triple", Bond::PartialTriple, false, false, {0, 0, 0.2, 0.2, -0.2, -0.2}, {}},
        {"ionic", Bond::Ionic, false, false, {}, {}},
        {"quadruple", Bond::Quadruple, false, false, {}, {}},
        {"dative", Bond::Dative, false, false, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene(row.type);
        if (row.ring)
            scene.MakeRing(row.type, row.fused);
        const Picture picture = scene.Draw();
        EXPECT_EQ(picture.solid, row.solid);
        EXPECT_EQ(picture.dashed, row.dashed);
        // The single styles and the fast picture draw one line whatever the type.
        scene.a->SetDisplayStyle(Atom::LineSingle);
        EXPECT_EQ(scene.Draw().solid, (std::vector<double>{0, 0}));
        scene.a->SetDisplayStyle(Atom::Line);
        EXPECT_EQ(scene.Draw(DisplayList3D::Fast).solid, (std::vector<double>{0, 0}));
    }
}

TEST(BondDisplay, DashedLinesAreNotPickable)
{
    Scene scene(Bond::Aromatic);
    scene.Draw();
    ASSERT_EQ(scene.list.GetNumDashedLines(), 1);
    const DashedLinePrimitive& same = scene.list.GetDashedLine(0);
    EXPECT_EQ(same.GetID1(), 0u);
    EXPECT_EQ(same.GetNumDashes(), 4);
    EXPECT_TRUE(same.GetStartBlank());
    ExpectPointNear(same.GetEnd2(), Point3d(1.5, -0.1, 0));
    // Atoms of two colours: a dashed half in each.
    scene.b->SetColor(Color::Blue());
    scene.Draw();
    ASSERT_EQ(scene.list.GetNumDashedLines(), 2);
    EXPECT_EQ(scene.list.GetDashedLine(0).GetNumDashes(), 2);
    EXPECT_EQ(scene.list.GetDashedLine(1).GetColor1(), Color::Blue());
    ExpectPointNear(scene.list.GetDashedLine(1).GetEnd1(), Point3d(0.75, -0.1, 0));
}

TEST(BondDisplay, SticksByType)
{
    const struct {
        const char* name;
        Bond::BondType type;
        bool ring, fused;
        std::vector<std::pair<double, double>> sticks; // (y offset, radius) with R = 0.2
    } rows[] = {
        {"single", Bond::Single, false, false, {{0, 0.2}}},
        {"double", Bond::Double, false, false, {{-0.1, 0.08}, {0.1, 0.08}}},
        {"triple", Bond::Triple, false, false, {{0, 0.06}, {-0.12, 0.06}, {0.12, 0.06}}},
        // Not in a ring, the dashes lie 1.8 R away from n.
        {"aromatic", Bond::Aromatic, false, false, {{0, 0.2}, {-0.36, 0.04}, {-0.36, 0.04}}},
        {"ring aromatic", Bond::Aromatic, true, false, {{0, 0.2}, {0.36, 0.04}, {0.36, 0.04}}},
        {"fused aromatic",
         Bond::Aromatic,
         true,
         true,
         {{0, 0.2}, {0.36, 0.04}, {0.36, 0.04}, {-0.36, 0.04}, {-0.36, 0.04}}},
        {"dative", Bond::Dative, false, false, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Scene scene(row.type, Atom::Stick);
        if (row.ring)
            scene.MakeRing(row.type, row.fused);
        EXPECT_EQ(scene.Draw().sticks, row.sticks);
        for (int i = 0; i < scene.list.GetNumOpaqueCylinders(); ++i)
            EXPECT_EQ(scene.list.GetOpaqueCylinder(i).GetID(), scene.bond->GetOID());
        scene.a->SetDisplayStyle(Atom::StickSingle);
        scene.b->SetDisplayStyle(Atom::StickSingle);
        EXPECT_EQ(scene.Draw().sticks, (std::vector<std::pair<double, double>>{{0, 0.2}}));
    }
}

TEST(BondDisplay, StickEndsPickTheirAtoms)
{
    Scene scene(Bond::Aromatic, Atom::Stick);
    scene.b->SetColor(Color::Blue());
    scene.Draw();
    ASSERT_EQ(scene.list.GetNumOpaqueCylinders(), 3);
    const CylinderPrimitive& main = scene.list.GetOpaqueCylinder(0);
    EXPECT_EQ(main.GetEnd1ID(), scene.a->GetOID());
    EXPECT_EQ(main.GetEnd2ID(), scene.b->GetOID());
    EXPECT_EQ(main.GetColor2(), Color::Blue());
    // The dashes at a quarter and three quarters, each in its half's colour.
    const CylinderPrimitive& dash1 = scene.list.GetOpaqueCylinder(1);
    const CylinderPrimitive& dash2 = scene.list.GetOpaqueCylinder(2);
    ExpectPointNear(dash1.GetEnd1(), Point3d(0.375, -0.36, 0), 1e-6);
    ExpectPointNear(dash1.GetEnd2(), Point3d(0.6, -0.36, 0), 1e-6);
    ExpectPointNear(dash2.GetEnd1(), Point3d(0.9, -0.36, 0), 1e-6);
    EXPECT_EQ(dash1.GetColor2(), scene.a->GetColor());
    EXPECT_EQ(dash2.GetColor1(), Color::Blue());
    EXPECT_EQ(dash2.GetEnd1ID(), scene.bond->GetOID());
}

TEST(BondDisplay, SelectionMarkers)
{
    Scene line;
    line.bond->Select(false);
    line.Draw();
    ASSERT_EQ(line.list.GetNumRect2D(), 1);
    const Rect2DPrimitive& marker = line.list.GetRect2D(0);
    ExpectPointNear(marker.GetCoord(), Point3d(0.75, 0, 0));
    EXPECT_EQ(marker.GetColor(), Color::Selected());
    EXPECT_EQ(marker.GetWidth(), 5);
    EXPECT_EQ(marker.GetHeight(), 5);
    EXPECT_EQ(marker.GetID(), 0u);
    EXPECT_EQ(line.list.GetLine(0).GetColor1(), line.a->GetColor());

    Scene stick(Bond::Single, Atom::Stick);
    stick.b->Select(false);
    stick.Draw();
    EXPECT_EQ(stick.list.GetNumRect2D(), 0);
    EXPECT_EQ(stick.list.GetOpaqueCylinder(0).GetColor1(), stick.a->GetColor());
    EXPECT_EQ(stick.list.GetOpaqueCylinder(0).GetColor2(), Color::Selected());
    stick.bond->Select(false);
    stick.b->UnSelect(false);
    stick.Draw();
    EXPECT_EQ(stick.list.GetOpaqueCylinder(0).GetColor1(), Color::Selected());
    EXPECT_EQ(stick.list.GetOpaqueCylinder(0).GetColor2(), Color::Selected());
}

TEST(BondDisplay, HalfBondsToClippedAtoms)
{
    for (int style : {Atom::Line, Atom::Stick}) {
        SCOPED_TRACE(style);
        Scene scene(Bond::Single, style);
        scene.b->SetClipped(true);
        scene.Draw();
        if (style == Atom::Line) {
            ASSERT_EQ(scene.list.GetNumLines(), 2);
            ExpectPointNear(scene.list.GetLine(0).GetEnd1(), Point3d(0, 0, 0));
            ExpectPointNear(scene.list.GetLine(1).GetEnd2(), Point3d(0.75, 0, 0));
        } else {
            ASSERT_EQ(scene.list.GetNumOpaqueCylinders(), 1);
            ExpectPointNear(scene.list.GetOpaqueCylinder(0).GetEnd2(), Point3d(0.75, 0, 0));
        }
        scene.b->SetClipped(false);
        scene.a->SetClipped(true);
        scene.Draw();
        if (style == Atom::Line)
            ExpectPointNear(scene.list.GetLine(0).GetEnd1(), Point3d(0.75, 0, 0));
        // A delocalized bond is halved as well, dashes included.
        scene.bond->SetType(Bond::Aromatic);
        scene.a->SetClipped(false);
        scene.b->SetClipped(true);
        scene.Draw();
        for (int i = 0; i < scene.list.GetNumOpaqueCylinders(); ++i)
            EXPECT_LE(scene.list.GetOpaqueCylinder(i).GetEnd2().GetX(), 0.75 + 1e-6);
        for (int i = 0; i < scene.list.GetNumDashedLines(); ++i)
            EXPECT_LE(scene.list.GetDashedLine(i).GetEnd2().GetX(), 0.75 + 1e-6);
        scene.a->SetClipped(true);
        // Both clipped: nothing, even when drawn directly.
        scene.b->SetClipped(true);
        scene.list.Clear();
        scene.bond->NormalDisplay(scene.list);
        EXPECT_TRUE(scene.list.IsEmpty());
    }
}

TEST(BondDisplay, ANeighbourOnTheBondLineStillSetsTheLinesApart)
{
    // O=C=O and N#N: the reference neighbour lies on the bond's line, or is
    // the bond's own atom.
    Object root;
    Atom3d* o1 = NewAtom(root, "O", -1.2, 0, 0);
    Atom3d* c = NewAtom(root, "C", 0, 0, 0);
    Atom3d* o2 = NewAtom(root, "O", 1.2, 0, 0);
    o1->MakeBond(c, Bond::Double);
    Bond* co = c->MakeBond(o2, Bond::Double);
    Atom3d* n1 = NewAtom(root, "N", 0, 5, 0);
    Bond* nn = n1->MakeBond(NewAtom(root, "N", 0, 6.1, 0), Bond::Triple);
    for (Bond* bond : {co, nn}) {
        DisplayList3D list;
        list.SetRenderMode(DisplayList3D::Normal);
        bond->NormalDisplay(list);
        // Lines 0.1 either side of C=O; 0.2 apart in N#N.
        ASSERT_GE(list.GetNumLines(), 4);
        EXPECT_NEAR(Distance(list.GetLine(0).GetEnd1(), list.GetLine(2).GetEnd1()), 0.2, 1e-6);
    }
}

TEST(BondDisplay, TheReferenceNeighbourOfARingBond)
{
    // Ring bond a-b; b has two ring neighbours, far (listed first) and m: the
    // one nearer to a's ring neighbour n is taken, so the line goes to +y.
    Scene scene(Bond::Double);
    Atom3d* far = NewAtom(scene.root, "C", 2.0, -3.0, 0);
    scene.b->MakeBond(far, Bond::Double);
    scene.MakeRing(Bond::Double, false);
    const Picture picture = scene.Draw();
    EXPECT_EQ(picture.solid, (std::vector<double>{0, 0, 0.2, 0.2}));
}

// A cubic cell of side 10 holding the atoms and the bond.
class TestCell : public Cell {
public:
    explicit TestCell(Object* parent) : Cell(parent)
    {
        m_fracToCart.Set(10, 0, 0, 0, 10, 0, 0, 0, 10);
        m_cartToFrac.Set(0.1, 0, 0, 0, 0.1, 0, 0, 0, 0.1);
    }
    int GetDimensionality() const override { return 3; }
};

TEST(BondDisplay, PeriodicBondsAreCutAtTheirCell)
{
    const struct {
        const char* name;
        double x1, x2;    // fractional x of the atoms (y = z = 0.5)
        int offset;       // of atom 2's image along a
        double clip;      // along a
        bool drawn;
        double end1, mid, end2; // Cartesian x of the drawn points
    } rows[] = {
        // The image of atom 2 lies on the face: drawn up to it.
        {"inside, onto the face", 0.9, 0.0, 1, 1, true, 9, 9.5, 10},
        // Within a larger clip box: up to the image, not to atom 2 itself.
        {"inside a clip of 2", 0.9, 0.1, 1, 2, true, 9, 10, 11},
        // Leaving the cell: up to the face, the middle beyond it moved there.
        {"crossing", 0.9, 0.2, 1, 1, true, 9, 10, 10},
        {"crossing, middle inside", 0.7, 0.3, 1, 1, true, 7, 10, 10},
        // Only the image inside: from atom 1 to where the bond enters.
        {"only the image inside", 1.2, -0.1, 1, 1, true, 12, 10, 10},
        // Neither end inside: nothing, not a line to the cell's origin.
        {"outside", 1.5, 0.5, 2, 1, false, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        TestCell* cell = new TestCell(&root);
        cell->SetClip(row.clip, 1, 1);
        Atom3d* a = NewAtom(*cell, "C", 10 * row.x1, 5, 5);
        Atom3d* b = NewAtom(*cell, "C", 10 * row.x2, 5, 5);
        Bond* bond = a->MakeBond(b, LatticeOffset(row.offset, 0, 0), Bond::Single);
        for (auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
            DisplayList3D list;
            list.SetRenderMode(mode);
            bond->Display(list);
            if (!row.drawn) {
                EXPECT_TRUE(list.IsEmpty());
                continue;
            }
            ASSERT_EQ(list.GetNumLines(), 2);
            EXPECT_NEAR(list.GetLine(0).GetEnd1().GetX(), row.end1, 1e-5);
            EXPECT_NEAR(list.GetLine(0).GetEnd2().GetX(), row.mid, 1e-5);
            EXPECT_NEAR(list.GetLine(1).GetEnd2().GetX(), row.end2, 1e-5);
            EXPECT_NEAR(list.GetLine(1).GetEnd2().GetY(), 5, 1e-5);
        }
    }
}

TEST(BondDisplay, APeriodicBondWithoutACellIsAPlainBond)
{
    for (bool plainCell : {false, true}) {
        SCOPED_TRACE(plainCell ? "a cell without periodic axes" : "no cell");
        Object root;
        Object* holder = plainCell ? new Cell(&root) : new Object(&root);
        Atom3d* a = NewAtom(*holder, "C", 9, 5, 5);
        Atom3d* b = NewAtom(*holder, "C", 0.5, 5, 5);
        Bond* bond = a->MakeBond(b, LatticeOffset(1, 0, 0), Bond::Single);
        DisplayList3D list;
        list.SetRenderMode(DisplayList3D::Normal);
        bond->Display(list);
        ASSERT_EQ(list.GetNumLines(), 2);
        ExpectPointNear(list.GetLine(0).GetEnd1(), Point3d(9, 5, 5));
        ExpectPointNear(list.GetLine(1).GetEnd2(), Point3d(0.5, 5, 5));
    }
}

// A bond whose protected geometry the tests reach.
class ProbeBond : public Bond {
public:
    ProbeBond(Bondable* a, Bondable* b, LatticeOffset offset = LatticeOffset()) : Bond(a, b, offset, Single) {}
    using Bond::CalcClippedXYZ;
};

TEST(BondDisplay, WhereABondCrossesItsCell)
{
    Object root;
    TestCell* cell = new TestCell(&root);
    Atom3d* a = NewAtom(*cell, "C", 9, 5, 5);
    Atom3d* b = NewAtom(*cell, "C", 2, 5, 5);
    auto* periodic = new ProbeBond(a, b, LatticeOffset(1, 0, 0));
    ExpectPointNear(periodic->CalcClippedXYZ(), Point3d(10, 5, 5), 1e-5);
    // From the inside end, whichever atom that is.
    a->SetXYZ(Point3d(12, 5, 5));
    b->SetXYZ(Point3d(8, 5, 5));
    auto* plain = new ProbeBond(a, b);
    ExpectPointNear(plain->CalcClippedXYZ(), Point3d(10, 5, 5), 1e-5);
}

TEST(BondDisplay, DrawingChangesNothing)
{
    Scene scene(Bond::Aromatic, Atom::Stick);
    scene.MakeRing(Bond::Aromatic, true);
    scene.a->Select(false);
    scene.root.ClearModified();
    int events = 0;
    scene.root.RegisterEvent(
        TreeNode::classType, TreeNode::eventAny, [](Event& e) { ++*static_cast<int*>(e.GetData()); }, true, &events);
    for (auto mode : {DisplayList3D::Normal, DisplayList3D::Fast}) {
        DisplayList3D list;
        list.SetRenderMode(mode);
        scene.root.DisplayAll(list, false);
        EXPECT_FALSE(list.IsEmpty());
    }
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(scene.root.IsModified());
    scene.root.UnregisterAllEvents();
}

} // namespace
} // namespace Orlun_MolecularDataModel
