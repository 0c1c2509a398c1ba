// Molecular surfaces: meshes by style, lazy rebuilds, colour schemes, the
// open mode and its neighbouring atoms, moves, properties and both stored
// forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Copies the atom pointers, in the given order, into the collection that the SolidSurface
// constructor takes as the items it monitors.
OrdCollection SurfaceCollection(const std::vector<Atom3d*>& atoms)
{
    OrdCollection items;
    for (Atom3d* atom : atoms)
        items.Add(atom);
    return items;
}

// The mesh the surface draws now, or an empty one.
TriangleMeshPrimitive Drawn(SolidSurface& surface)
{
    // NormalDisplay fills a fresh list, so each call goes through the surface's drawing path. The
    // tests below use this to make a visible but unbuilt surface build its mesh.
    DisplayList3D list;
    surface.NormalDisplay(list);
    // Opaque meshes are checked first, then transparent ones, and only the first mesh of either
    // kind is taken. It is returned by value, so it stays valid after the local list is gone.
    if (list.GetNumOpaqueTriangleMeshes() > 0)
        return list.GetOpaqueTriangleMesh(0);
    if (list.GetNumTransparentTriangleMeshes() > 0)
        return list.GetTransparentTriangleMesh(0);
    return {};
}

double Number(const std::string& text)
{
    return NumberText::ToDouble(text.c_str(), nullptr);
}

// Averages the distance of every vertex from centre. For a mesh built as a sphere around one atom,
// this comes close to the sphere's radius, which the style test compares against.
double MeanDistance(const TriangleMeshPrimitive& mesh, const Point3d& centre)
{
    double sum = 0;
    for (const VertexNormal& v : mesh.GetVertexArray())
        sum += (v.GetPoint() - centre).Length();
    return sum / mesh.GetNumVertices();
}

// The vertex nearest to p.
const VertexNormal& NearestVertex(const TriangleMeshPrimitive& mesh, const Point3d& p)
{
    // Linear scan from vertex 0 that compares squared lengths, which order the same as lengths
    // without a square root. On a tie the lower index wins, because only a strictly smaller
    // distance replaces best.
    int best = 0;
    for (int i = 1; i < mesh.GetNumVertices(); ++i)
        if ((mesh.GetVertexAt(i).GetPoint() - p).Length2() < (mesh.GetVertexAt(best).GetPoint() - p).Length2())
            best = i;
    return mesh.GetVertexAt(best);
}

TEST(SolidSurface, ClassNamesAndHierarchy)
{
    // The name resolves to Surface's class type, yet FindClassInstance gives null for it. The
    // instance below is made through the concrete name instead.
    EXPECT_NE(Base::FindClassType("XXSurface"), 0u);
    EXPECT_EQ(Base::FindClassType("XXSurface"), Surface::classType);
    EXPECT_EQ(Base::FindClassInstance("XXSurface"), nullptr);
    std::unique_ptr<CObject> made(RuntimeMap::CreateObject("SolidSurface"));
    ASSERT_NE(made, nullptr);
    auto* surface = static_cast<SolidSurface*>(made.get());
    EXPECT_EQ(surface->GetClassType(), SolidSurface::classType);
    EXPECT_TRUE(surface->IsA(Monitor::classType));
    // The 1.4 default is also what a stored radius that builds no surface reads back as (see the
    // stored probe radius test).
    EXPECT_EQ(surface->GetDisplayStyle(), 2);
    EXPECT_EQ(surface->GetColorScheme(), "Custom");
    EXPECT_EQ(surface->GetProbeRadius(), 1.4);
    EXPECT_TRUE(surface->GetTransparent());
    EXPECT_FALSE(surface->GetDisplayAsWireMesh());
    ClassHierarchy hierarchy;
    surface->BuildClassHierarchy(hierarchy);
    const std::vector<std::string>& names = hierarchy.GetClassNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "SolidSurface");
    EXPECT_EQ(names[1], "Surface");
    EXPECT_EQ(names[2], "Monitor");
    std::vector<std::string> schemes;
    // "Custom" is not among the four schemes listed, although it is the default and the scheme
    // SetColor switches back to.
    EXPECT_EQ(surface->GetColorSchemes(schemes), 4);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Parent Color", "Electrostatic Potential", "Atom Charge",
                                                 "Atom Color"}));
}

TEST(SolidSurface, EachStyleBuildsItsSurfaceAroundOneAtom)
{
    // Each row gives the expected mesh radius as a multiple of the atom's van der Waals radius r.
    // A negative entry selects √(r² + 0.2) where expected is computed.
    const struct {
        int style;
        double radiusOfR; // the surface radius for a van der Waals radius r
    } rows[] = {
        {1, 1.0},
        {2, 2.2 * std::sqrt(1.0 - std::sqrt(0.6))},
        {3, -1.0}, // √(r² + 0.2)
        {7, -1.0}, // any other style builds the van der Waals surface
    };
    for (const auto& row : rows) {
        TreeRoot root;
        Object* molecule = new Object(&root);
        Atom3d* carbon = NewAtom(*molecule, "C", 1, 2, 3);
        const double r = carbon->GetVDWRadius();
        auto* surface = new SolidSurface(&root, SurfaceCollection({carbon}));
        surface->SetDisplayStyle(row.style);
        // Worked example for r = 1.5. Style 1 expects 1.5. Style 2 expects 2.2·√(1 − √0.6) ≈
        // 2.2·0.4748 ≈ 1.045 times r, about 1.567. Styles 3 and 7 expect √(2.25 + 0.2) ≈ 1.565.
        const double expected = row.radiusOfR > 0 ? row.radiusOfR * r : std::sqrt(r * r + 0.2);
        const TriangleMeshPrimitive drawn = Drawn(*surface);
        // Styles above 3 put nothing in the display list, but reading the Volume property still
        // builds the mesh. The radius is therefore measured on GetTriangleMesh rather than on the
        // drawn copy.
        if (row.style > 3) {
            // Built for its volume, never drawn.
            EXPECT_EQ(drawn.GetNumVertices(), 0);
            EXPECT_GT(Number(surface->GetPropertyAsString("Volume")), 0.0);
            EXPECT_NEAR(MeanDistance(surface->GetTriangleMesh(), Point3d(1, 2, 3)), expected, 0.03 * expected);
            continue;
        }
        ASSERT_GT(drawn.GetNumTriangles(), 0) << row.style;
        EXPECT_NEAR(MeanDistance(drawn, Point3d(1, 2, 3)), expected, 0.03 * expected) << row.style;
        // The area tolerance is twice the radius tolerance because area grows with the square of
        // the radius: a 3% radius error gives about 6% in area.
        const double area = 4 * M_PI * expected * expected;
        EXPECT_NEAR(surface->GetArea(), area, 0.06 * area) << row.style;
        // The drawn mesh carries the surface's object id.
        EXPECT_EQ(drawn.GetID(), surface->GetOID());
    }
}

TEST(SolidSurface, VolumeAndAreaAreBuiltWithoutAView)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "O");
    auto* surface = new SolidSurface(&root, SurfaceCollection({atom}));
    // Clearing the flag first shows that reading Volume and Surface Area, which builds the mesh,
    // does not count as an edit of the tree.
    root.ClearModified();
    const double volume = NumberText::ToDouble(surface->GetPropertyAsString("Volume").c_str(), nullptr);
    const double area = NumberText::ToDouble(surface->GetPropertyAsString("Surface Area").c_str(), nullptr);
    EXPECT_GT(volume, 0.0);
    EXPECT_GT(area, 0.0);
    EXPECT_EQ(volume, surface->GetVolume());
    EXPECT_FALSE(root.IsModified());
    // Both values come from the mesh, so setting them from text is refused and returns false.
    EXPECT_FALSE(surface->SetPropertyFromString("Volume", "3"));
    EXPECT_FALSE(surface->SetPropertyFromString("Surface Area", "3"));
}

TEST(SolidSurface, EdgeInputsDrawNothingOrSomethingSound)
{
    TreeRoot root;
    // No atoms.
    auto* empty = new SolidSurface(&root, OrdCollection());
    // With no atoms nothing is built, and Drawn falls back to its empty primitive.
    EXPECT_EQ(Drawn(*empty).GetNumVertices(), 0);
    // An atom at no place is left out; atoms 10⁵ Å apart still build a mesh.
    Atom3d* lost = NewAtom(root, "C", std::nan(""), 0, 0);
    Atom3d* near = NewAtom(root, "C");
    // The atom at NaN must be left out for every vertex to stay finite. The atom 10⁵ Å away checks
    // that a very wide spread of atoms still builds.
    Atom3d* far = NewAtom(root, "C", 1e5, 0, 0);
    auto* surface = new SolidSurface(&root, SurfaceCollection({lost, near, far}));
    surface->SetDisplayStyle(3);
    surface->SetColorScheme("Electrostatic Potential");
    const TriangleMeshPrimitive drawn = Drawn(*surface);
    EXPECT_GT(drawn.GetNumTriangles(), 0);
    // The potential scheme maps one colour per vertex, so the mapped colour count must equal the
    // drawn vertex count.
    EXPECT_EQ(surface->GetMappedColors().size(), static_cast<size_t>(drawn.GetNumVertices()));
    for (const VertexNormal& v : drawn.GetVertexArray())
        ASSERT_TRUE(std::isfinite(v.GetPoint().GetX()));
}

TEST(SolidSurface, HiddenSurfacesWaitForTheirNextDrawing)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "N");
    auto* surface = new SolidSurface(&root, SurfaceCollection({atom}));
    surface->SetInvisible(false);
    DisplayList3D list;
    // Display on a hidden surface builds nothing. Even reading Volume stays at 0 and the stored
    // mesh stays empty until the surface is visible and drawn.
    surface->Display(list);
    EXPECT_EQ(Number(surface->GetPropertyAsString("Volume")), 0.0);
    EXPECT_EQ(surface->GetTriangleMesh().GetNumVertices(), 0);
    surface->SetVisible(false);
    EXPECT_GT(Drawn(*surface).GetNumTriangles(), 0);
    // Moved atoms do not rebuild.
    atom->SetXYZ(Point3d(5, 0, 0));
    // After the atom moves to x = 5, the drawing and the stored mesh still agree, so drawing does
    // not rebuild for a moved atom.
    EXPECT_NEAR(MeanDistance(Drawn(*surface), Point3d(0, 0, 0)), MeanDistance(surface->GetTriangleMesh(), Point3d()),
                1e-9);
    // The mesh still sits around the origin rather than around the atom's new place at x = 5.
    EXPECT_LT(MeanDistance(surface->GetTriangleMesh(), Point3d(0, 0, 0)), 3.0);
}

TEST(SolidSurface, DrawingColoursBySchemeAndMarksNothingModified)
{
    TreeRoot root;
    Object* molecule = new Object(&root);
    Atom3d* left = NewAtom(*molecule, "C", -3, 0, 0);
    Atom3d* right = NewAtom(*molecule, "C", 3, 0, 0);
    left->SetColor(Color(255, 0, 0));
    right->SetColor(Color(0, 0, 255));
    molecule->SetColor(Color(0, 255, 0));
    auto* surface = new SolidSurface(&root, SurfaceCollection({left, right}));
    surface->SetDisplayStyle(3);
    surface->SetColor(Color(10, 20, 30));

    TriangleMeshPrimitive drawn = Drawn(*surface);
    ASSERT_GT(drawn.GetNumVertices(), 0);
    for (const VertexNormal& v : drawn.GetVertexArray())
        ASSERT_EQ(v.GetColor(), Color(10, 20, 30, 127));
    EXPECT_EQ(drawn.GetRepresentation(), LitPrimitive::Solid);

    surface->SetColorScheme("Atom Color");
    surface->SetTransparent(false);
    drawn = Drawn(*surface);
    // The probe points at ±6 lie beyond the atoms at ±3 on the x axis. The nearest vertex is
    // therefore on that atom's side of the surface and takes its colour under "Atom Color".
    EXPECT_EQ(NearestVertex(drawn, Point3d(-6, 0, 0)).GetColor(), Color(255, 0, 0, 0));
    EXPECT_EQ(NearestVertex(drawn, Point3d(6, 0, 0)).GetColor(), Color(0, 0, 255, 0));
    EXPECT_EQ(surface->GetMappedColors().size(), static_cast<size_t>(drawn.GetNumVertices()));

    // Rebuilding and recolouring for a drawing are no edit.
    surface->SetColorScheme("Parent Color");
    // This is called before ClearModified, so whatever it records is cleared. Only the drawing
    // that follows is checked for marking the tree modified.
    surface->SetDisplayStyle(3, SolidSurface::classType, false, false);
    root.ClearModified();
    drawn = Drawn(*surface);
    EXPECT_FALSE(root.IsModified());
    // "Parent Color" takes the molecule's green, not the atoms' own red or blue.
    EXPECT_EQ(NearestVertex(drawn, Point3d(-6, 0, 0)).GetColor(), Color(0, 255, 0, 0));

    // Selected: the selection colour; wire mesh: opaque wires.
    surface->Select(false);
    surface->SetTransparent(true);
    surface->SetDisplayAsWireMesh(true);
    drawn = Drawn(*surface);
    // The selection colour overrides the scheme. Alpha is 0 even though transparency was just
    // turned on, because the wire mesh is drawn opaque.
    EXPECT_EQ(drawn.GetVertexAt(0).GetColor(), Color(255, 255, 0, 0));
    EXPECT_EQ(drawn.GetRepresentation(), LitPrimitive::Wire);

    // A colour makes the scheme custom again.
    surface->SetColor(Color::White());
    // SetColor switches the scheme back to "Custom". After unselecting, the next drawing leaves no
    // mapped colours.
    EXPECT_EQ(surface->GetColorScheme(), "Custom");
    surface->UnSelect(false);
    Drawn(*surface);
    EXPECT_FALSE(surface->HasMappedColors());
}

// Charges of the scheme rows: each atom far from the others.
struct ChargeRow {
    // Charges of the atoms, in order. Atom i is placed at x = 20·i so the atoms' surfaces stay
    // apart.
    std::vector<double> charges;
    const char* scheme;
    // The colour nearest to the first atom, as red, green, blue within 8.
    Color expected;
};

TEST(SolidSurface, ChargeRangesAreSymmetricAndWidened)
{
    // Opposite charges 0.5 and −0.25 give a range of −0.5..0.5, so 0.5 is pure blue and −0.25 is
    // halfway from white to red, 255, 128, 128. A lone 0.02 widens to −0.03..0.07, 0.05 on each
    // side, where it sits in the white middle. The scheme name matches in any case, and a zero
    // charge is white.
    const ChargeRow rows[] = {
        // −0.5..0.5: +0.5 is the blue end, −0.25 halfway from white to red.
        {{0.5, -0.25}, "Atom Charge", Color(0, 0, 255)},
        {{-0.25, 0.5}, "Atom Charge", Color(255, 128, 128)},
        // 0.02 alone: −0.03..0.07, so 0.02 is the white middle.
        {{0.02}, "Atom Charge", Color(255, 255, 255)},
        {{0.02}, "atom charge", Color(255, 255, 255)},
        {{0.0}, "Atom Charge", Color(255, 255, 255)},
    };
    for (const ChargeRow& row : rows) {
        TreeRoot root;
        std::vector<Atom3d*> atoms;
        for (size_t i = 0; i < row.charges.size(); ++i) {
            // The probe point (0, 3, 0) picks a vertex of the first atom's surface. Each channel
            // may differ by up to 8 from the expected value.
            atoms.push_back(NewAtom(root, "C", 20.0 * static_cast<double>(i)));
            atoms.back()->SetCharge(row.charges[i]);
        }
        auto* surface = new SolidSurface(&root, SurfaceCollection(atoms));
        surface->SetDisplayStyle(3);
        surface->SetTransparent(false);
        surface->SetColorScheme(row.scheme);
        const Color got = NearestVertex(Drawn(*surface), Point3d(0, 3, 0)).GetColor();
        EXPECT_NEAR(got.GetR(), row.expected.GetR(), 8) << row.charges[0];
        EXPECT_NEAR(got.GetG(), row.expected.GetG(), 8) << row.charges[0];
        EXPECT_NEAR(got.GetB(), row.expected.GetB(), 8) << row.charges[0];
    }
}

TEST(SolidSurface, HiddenHydrogensLendTheirChargeToTheirAtom)
{
    // Runs once with the hydrogen hidden and once with it shown. The hydrogen is bonded to the
    // oxygen but is not in the surface's collection.
    for (const bool hidden : {true, false}) {
        TreeRoot root;
        Atom3d* oxygen = NewAtom(root, "O");
        oxygen->SetCharge(-0.4);
        Atom3d* hydrogen = NewAtom(root, "H", 0.96, 0, 0);
        hydrogen->SetCharge(0.4);
        oxygen->MakeBond(hydrogen, Bond::Single);
        Atom3d* other = NewAtom(root, "C", 30, 0, 0);
        other->SetCharge(0.2);
        // Hiding the hydrogen moves its 0.4 onto the oxygen: −0.4 + 0.4 = 0, which is white
        // against the other atom's 0.2. When shown, the oxygen keeps −0.4 and is the red end.
        if (hidden)
            hydrogen->SetInvisible(false);
        auto* surface = new SolidSurface(&root, SurfaceCollection({oxygen, other}));
        surface->SetDisplayStyle(3);
        surface->SetTransparent(false);
        surface->SetColorScheme("Atom Charge");
        // The point (−3, 0, 0) lies on the oxygen's side, away from the hydrogen at x = 0.96 and
        // the carbon at 30.
        const Color got = NearestVertex(Drawn(*surface), Point3d(-3, 0, 0)).GetColor();
        if (hidden) // 0 against 0.2: white
            EXPECT_EQ(got, Color(255, 255, 255, 0));
        else // −0.4, the red end
            EXPECT_EQ(got, Color(255, 0, 0, 0));
    }
}

TEST(SolidSurface, PotentialOnAnAtomCentreStaysANumber)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "N");
    a->SetCharge(-0.5);
    Atom3d* b = NewAtom(root, "C", 4, 0, 0);
    b->SetCharge(0.5);
    auto* surface = new SolidSurface(&root, SurfaceCollection({a, b}));
    surface->SetColorScheme("Electrostatic Potential");
    surface->SetTransparent(false);
    const TriangleMeshPrimitive before = Drawn(*surface);
    ASSERT_GT(before.GetNumVertices(), 0);
    // Beyond the negative atom the colour is full red; beyond the positive atom at x = 4 it is
    // full blue.
    EXPECT_EQ(NearestVertex(before, Point3d(-3, 0, 0)).GetColor().GetR(), 255);
    EXPECT_EQ(NearestVertex(before, Point3d(7, 0, 0)).GetColor().GetB(), 255);
    // Move the first vertex onto the first atom and recolour there.
    Matrix4x4 onto(Matrix4x4::IdentityMatrix);
    // Translating by minus the first vertex's point puts that vertex exactly on atom a at the
    // origin, where its distance to a is zero.
    onto.SetTranslation(-before.GetVertexAt(0).GetPoint());
    surface->Transform(onto);
    // GetXYZ reports the first vertex, as the translate test also shows.
    EXPECT_EQ(surface->GetXYZ(), Point3d(0, 0, 0));
    surface->SetColorScheme("Custom");
    // Switching to "Custom" and back makes the next drawing map colours again on the moved mesh.
    surface->SetColorScheme("Electrostatic Potential");
    const TriangleMeshPrimitive after = Drawn(*surface);
    // The same vertex count shows the mesh was moved, not rebuilt. The colour at zero distance
    // from a must still come out as a definite deep red.
    ASSERT_EQ(after.GetNumVertices(), before.GetNumVertices());
    // Deep red at the centre of the negative atom.
    EXPECT_EQ(after.GetVertexAt(0).GetColor(), Color(255, 0, 0, 0));
}

TEST(SolidSurface, TranslateAndTransformMoveTheMeshOnly)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C");
    auto* surface = new SolidSurface(&root, SurfaceCollection({atom}));
    const TriangleMeshPrimitive built = Drawn(*surface);
    ASSERT_GT(built.GetNumVertices(), 0);
    surface->Translate(Point3d(1, 2, 3));
    // Translate shifts every vertex by the offset while the atom stays put, and the annotation
    // point follows the first vertex.
    EXPECT_EQ(surface->GetXYZ(), built.GetVertexAt(0).GetPoint() + Point3d(1, 2, 3));
    EXPECT_EQ(surface->GetAnnotationXYZ(), surface->GetXYZ());
    // A quarter turn about z: normals turn with it and keep their length.
    surface->Transform(Matrix4x4(Point3d(0, 0, 1), 90.0));
    const VertexNormal& v = surface->GetTriangleMesh().GetVertexAt(0);
    const Point3d n0 = built.GetVertexAt(0).GetNormal();
    // A 90° turn about z maps (x, y, z) to (−y, x, z), so a normal (1, 0, 0) becomes (0, 1, 0).
    // The result is compared within 1e-5.
    EXPECT_TRUE(v.GetNormal().Compare(Point3d(-n0.GetY(), n0.GetX(), n0.GetZ()), 1e-5));
    // Transform moves the mesh only; the atom stays at the origin.
    EXPECT_EQ(atom->GetXYZ(), Point3d(0, 0, 0));
    // The drawing did not rebuild the moved mesh.
    EXPECT_EQ(Drawn(*surface).GetVertexAt(0).GetPoint(), v.GetPoint());
}

// A surface over two atoms of a chain of three: the third lies within the
// probe radius of the second.
struct OpenFixture {
    // Members are initialised in declaration order, so the root exists before the atoms and the
    // surface. The tree's children are a, b, outside, far and then the surface at index 4, which
    // the copy test relies on.
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C", 0, 0, 0);
    Atom3d* b = NewAtom(root, "C", 1.5, 0, 0);
    // At x = 2.7 this atom is 1.2 Å from b, inside the 1.4 default probe radius. Far, at x = 9, is
    // 7.5 Å away and is not a neighbour.
    Atom3d* outside = NewAtom(root, "C", 2.7, 0, 0);
    Atom3d* far = NewAtom(root, "C", 9, 0, 0);
    // Only a and b are monitored. Outside and far are atoms of the same tree that open mode can
    // find as neighbours.
    SolidSurface* surface = new SolidSurface(&root, SurfaceCollection({a, b}));
};

TEST(SolidSurface, OpenModeCutsTrianglesNearOutsideAtoms)
{
    OpenFixture closed;
    // The closed surface registers no neighbours, and its triangle count is the baseline the open
    // one must fall below.
    const int closedTriangles = Drawn(*closed.surface).GetNumTriangles();
    EXPECT_EQ(closed.surface->GetNumNeighboringAtoms(), 0);

    OpenFixture open;
    // Open mode is keyed by display style: enabling style 2 sets mode 2, so it checks true for 2
    // and false for 1. The round-trip test shows style 3 reading back as 4.
    open.surface->EnableOpenSurface(2);
    EXPECT_TRUE(open.surface->CheckOpenSurface(2));
    EXPECT_FALSE(open.surface->CheckOpenSurface(1));
    EXPECT_EQ(open.surface->GetOpenMode(), 2u);
    const TriangleMeshPrimitive drawn = Drawn(*open.surface);
    // Neighbours are found while drawing, and only outside qualifies.
    EXPECT_EQ(open.surface->GetNumNeighboringAtoms(), 1);
    EXPECT_GT(drawn.GetNumTriangles(), 0);
    EXPECT_LT(drawn.GetNumTriangles(), closedTriangles);
    // Every corner of every kept triangle lies at least the probe radius, 1.4, from the
    // neighbouring atom.
    const Point3d cut = open.outside->GetXYZ();
    for (const TriangleIndex& t : drawn.GetTriangleArray())
        for (int corner : {t.a, t.b, t.c})
            ASSERT_GE((drawn.GetVertexAt(corner).GetPoint() - cut).Length(), 1.4);

    // Style 0 and others have no bit.
    open.surface->EnableOpenSurface(0);
    // Styles 0 and 4 leave the mode as it was. Disabling style 2 then clears it to 0.
    open.surface->EnableOpenSurface(4);
    EXPECT_EQ(open.surface->GetOpenMode(), 2u);
    open.surface->DisableOpenSurface(2);
    EXPECT_EQ(open.surface->GetOpenMode(), 0u);
}

TEST(SolidSurface, DeletedNeighboringAtomsLeaveTheSurfaceAlone)
{
    OpenFixture fixture;
    fixture.surface->EnableOpenSurface(2);
    const int triangles = Drawn(*fixture.surface).GetNumTriangles();
    ASSERT_EQ(fixture.surface->GetNumNeighboringAtoms(), 1);
    // Deleting a neighbour unregisters it from the surface but leaves the mesh as it was cut.
    delete fixture.outside;
    EXPECT_EQ(fixture.surface->GetNumNeighboringAtoms(), 0);
    EXPECT_EQ(fixture.surface->GetTriangleMesh().GetNumTriangles(), triangles);

    // A new probe radius withdraws from the neighbours before they go.
    OpenFixture again;
    again.surface->EnableOpenSurface(2);
    Drawn(*again.surface);
    ASSERT_EQ(again.surface->GetNumNeighboringAtoms(), 1);
    // A new radius drops the neighbours at once, so deleting outside afterwards finds no
    // registration. The next drawing with radius 2.0 finds none either.
    again.surface->SetProbeRadius(2.0);
    EXPECT_EQ(again.surface->GetNumNeighboringAtoms(), 0);
    delete again.outside;
    Drawn(*again.surface);
    EXPECT_EQ(again.surface->GetNumNeighboringAtoms(), 0);

    // A surface deleted first leaves no registration behind.
    OpenFixture gone;
    gone.surface->EnableOpenSurface(2);
    Drawn(*gone.surface);
    // There is no assertion here. The test passes by deleting the surface and then its former
    // neighbour and running to the end.
    delete gone.surface;
    delete gone.outside;
}

TEST(SolidSurface, SurfacesOutliveTheirAtoms)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C", 1.5, 0, 0);
    auto* surface = new SolidSurface(&root, SurfaceCollection({a, b}));
    const uint32_t oid = surface->GetOID();
    delete a;
    // Deleting a monitored atom leaves the surface registered under its id, monitoring the one
    // atom left, and still drawable.
    EXPECT_EQ(Base::GetObject(oid), surface);
    EXPECT_EQ(surface->GetNumItemsMonitoring(), 1);
    EXPECT_GT(Drawn(*surface).GetNumTriangles(), 0);
}

struct SurfacePropertyCase {
    const char* name;
    const char* value;
    bool taken;
    const char* shown;
};

TEST(SolidSurface, PropertyTable)
{
    TreeRoot root;
    auto* surface = new SolidSurface(&root, OrdCollection());
    ObjectProperty::Array properties;
    surface->GetProperties(properties);
    ASSERT_GE(properties.size(), 5u);
    std::vector<std::string> last;
    // Only the last five properties are checked, in this order; whatever comes before them is not
    // checked.
    for (size_t i = properties.size() - 5; i < properties.size(); ++i)
        last.push_back(properties[i].GetName());
    EXPECT_EQ(last, (std::vector<std::string>{"Transparency", "Display As WireMesh", "Volume", "Surface Area",
                                              "Probe Radius"}));

    // Booleans take "true" or "false" in any case, and other text such as "yes" or "1" is still
    // reported as taken but reads back False. Names match regardless of case. A probe radius of 0
    // or −1 is taken yet leaves 2.50 in place, values above 5 are kept, and "nan" and non-numbers
    // are refused. Radii print with two decimals, while Volume prints with six.
    const SurfacePropertyCase cases[] = {
        {"Transparency", "FALSE", true, "False"},
        {"Transparency", "tRuE", true, "True"},
        {"transparency", "yes", true, "False"},
        {"Display As WireMesh", "true", true, "True"},
        {"Display As WireMesh", "1", true, "False"},
        {"Probe Radius", "2.5", true, "2.50"},
        // A number is read, though it builds no surface.
        {"Probe Radius", "0", true, "2.50"},
        {"Probe Radius", "-1", true, "2.50"},
        // Beyond what the surface command offers.
        {"Probe Radius", "5.1", true, "5.10"},
        {"Probe Radius", "nan", false, "5.10"},
        {"Probe Radius", "abc", false, "5.10"},
        {"probe radius", "0.1", true, "0.10"},
        {"Probe Radius", "5", true, "5.00"},
        {"Volume", "1", false, "0.000000"},
    };
    for (const SurfacePropertyCase& c : cases) {
        EXPECT_EQ(surface->SetPropertyFromString(c.name, c.value), c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(surface->GetPropertyAsString(c.name), c.shown) << c.name << " = " << c.value;
    }
    // Zero and NaN both leave the last accepted radius, 5.0.
    surface->SetProbeRadius(0.0);
    surface->SetProbeRadius(std::nan(""));
    EXPECT_EQ(surface->GetProbeRadius(), 5.0);
}

TEST(SolidSurface, PropertyTextsIgnoreTheLocale)
{
    // Switches to a locale whose decimal separator is a comma, then checks that property text
    // still reads and writes a point.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    // A surface built with no parent and no atoms.
    SolidSurface surface;
    const bool taken = surface.SetPropertyFromString("Probe Radius", "1.75");
    const std::string shown = surface.GetPropertyAsString("Probe Radius");
    const std::string volume = surface.GetPropertyAsString("Volume");
    // The locale is restored before the expectations run, so no later test sees the change.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(taken);
    EXPECT_EQ(shown, "1.75");
    EXPECT_EQ(volume, "0.000000");
}

TEST(SolidSurface, CopiesAreBuiltAndHaveNoNeighbours)
{
    OpenFixture fixture;
    fixture.surface->EnableOpenSurface(2);
    fixture.surface->SetColorScheme("Atom Color");
    Drawn(*fixture.surface);
    std::unique_ptr<Object> copy(fixture.root.TreeCopy());
    // TreeCopy copies the whole tree; the surface is child 4, after the fixture's four atoms.
    auto* surface = static_cast<SolidSurface*>(copy->GetChild(4));
    ASSERT_EQ(surface->GetClassType(), SolidSurface::classType);
    EXPECT_EQ(surface->GetTriangleMesh().GetNumTriangles(), fixture.surface->GetTriangleMesh().GetNumTriangles());
    EXPECT_EQ(surface->GetMappedColors(), fixture.surface->GetMappedColors());
    EXPECT_EQ(surface->GetOpenMode(), 2u);
    // The copy keeps the cut mesh, the mapped colours and the open mode, but registers no
    // neighbours while still monitoring both atoms.
    EXPECT_EQ(surface->GetNumNeighboringAtoms(), 0);
    EXPECT_EQ(surface->GetNumItemsMonitoring(), 2);

    // A surface copied undrawn is copied built.
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C");
    new SolidSurface(&root, SurfaceCollection({atom}));
    std::unique_ptr<Object> undrawn(root.TreeCopy());
    // The surface was never drawn, yet its copy at child 1 has triangles.
    EXPECT_GT(static_cast<SolidSurface*>(undrawn->GetChild(1))->GetTriangleMesh().GetNumTriangles(), 0);
}

TEST(SolidSurface, RoundTripKeepsMeshColoursAndSettings)
{
    // A plain Object serves as the root, which is written in both stored forms.
    Object root;
    Atom3d* left = NewAtom(root, "C", -2, 0, 0);
    Atom3d* right = NewAtom(root, "O", 2, 0, 0);
    left->SetColor(Color(255, 0, 0));
    right->SetColor(Color(0, 0, 255));
    auto* surface = new SolidSurface(&root, SurfaceCollection({left, right}));
    surface->SetDisplayStyle(1);
    surface->SetProbeRadius(1.2);
    surface->SetColorScheme("Atom Color");
    surface->SetDisplayAsWireMesh(true);
    surface->EnableOpenSurface(3);
    surface->Select(false); // the drawn vertices hold the selection colour
    Drawn(*surface);
    const std::vector<Color> mapped = surface->GetMappedColors();
    ASSERT_FALSE(mapped.empty());

    // Every listed key must appear as text in the keyed form.
    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    for (const char* key : {"Surface Transparent", "Surface WireMesh", "SolidSurface Probe Radius",
                            "SolidSurface Mapped Colors", "SolidSurface Color Scheme", "SolidSurface Volume",
                            "SolidSurface Area", "SolidSurface TriangleMesh", "SolidSurface Open Mode"})
        EXPECT_NE(KeyedTest::Find(keyed, KeyedTest::Text(key)), std::string::npos) << key;

    // ReadBack gives one root per stored form, and the loop takes the keyed one first, as
    // keyedForm tracks.
    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    bool keyedForm = true;
    for (Object* copyRoot : read.Roots()) {
        ASSERT_EQ(copyRoot->GetNumChildren(), 3);
        // The two atoms come first, so the surface is child 2.
        auto* copy = static_cast<SolidSurface*>(copyRoot->GetChild(2));
        ASSERT_EQ(copy->GetClassType(), SolidSurface::classType);
        EXPECT_EQ(copy->GetDisplayStyle(), 1);
        EXPECT_EQ(copy->GetProbeRadius(), 1.2);
        EXPECT_EQ(copy->GetColorScheme(), "Atom Color");
        EXPECT_EQ(copy->GetVolume(), surface->GetVolume());
        EXPECT_EQ(copy->GetArea(), surface->GetArea());
        EXPECT_EQ(copy->GetNumItemsMonitoring(), 2);
        EXPECT_EQ(copy->GetTriangleMesh().GetNumTriangles(), surface->GetTriangleMesh().GetNumTriangles());
        EXPECT_EQ(copy->GetTriangleMesh().GetID(), copy->GetOID());
        ASSERT_TRUE(copy->HasMappedColors());
        ASSERT_EQ(copy->GetMappedColors().size(), mapped.size());
        // Red and blue are compared for each vertex; green is not checked.
        for (size_t i = 0; i < mapped.size(); ++i)
            ASSERT_TRUE(copy->GetMappedColors()[i].GetR() == mapped[i].GetR() &&
                        copy->GetMappedColors()[i].GetB() == mapped[i].GetB())
                << i;
        copy->UnSelect(false);
        copy->SetDisplayAsWireMesh(false);
        copy->SetTransparent(false);
        // With selection, wire mesh and transparency turned off, the vertex beyond the left atom
        // is drawn in its red with alpha 0.
        EXPECT_EQ(NearestVertex(Drawn(*copy), Point3d(-5, 0, 0)).GetColor(), Color(255, 0, 0, 0));
        // Wire mesh and open mode travel in the keyed form only.
        EXPECT_EQ(copy->GetOpenMode(), keyedForm ? 4u : 0u);
        // Only the first root is keyed; its mode 4 comes from enabling style 3.
        keyedForm = false;
    }
}

TEST(SolidSurface, UndrawnAndHiddenSurfacesReloadBuilt)
{
    // A hidden surface reads back with no triangles, while a visible one reads back built although
    // it was never drawn. In both cases, making it visible and drawing it builds the mesh.
    for (const bool hidden : {false, true}) {
        Object root;
        Atom3d* atom = NewAtom(root, "C");
        auto* surface = new SolidSurface(&root, SurfaceCollection({atom}));
        if (hidden)
            surface->SetInvisible(false);
        StoredFormsTest::ReadBack read(root);
        ASSERT_EQ(read.Roots().size(), 2u);
        for (Object* copyRoot : read.Roots()) {
            auto* copy = static_cast<SolidSurface*>(copyRoot->GetChild(1));
            EXPECT_EQ(copy->GetTriangleMesh().GetNumTriangles() > 0, !hidden);
            copy->SetVisible(false);
            EXPECT_GT(Drawn(*copy).GetNumTriangles(), 0) << hidden;
        }
    }
}

// A document keeps its radius, also one the surface command does not offer;
// one that builds no surface reads as the default.
TEST(SolidSurface, AStoredProbeRadiusIsKeptUnlessItBuildsNoSurface)
{
    // Each row pairs a stored radius with the one read back. 5.1, 12 and 0.05 are kept, while 0,
    // −2, NaN and 1e300 read as the default 1.4.
    const struct {
        double stored;
        double read;
    } rows[] = {{5.1, 5.1}, {12.0, 12.0}, {0.05, 0.05}, {0.0, 1.4}, {-2.0, 1.4}, {std::nan(""), 1.4}, {1e300, 1.4}};
    for (const auto& row : rows) {
        const double stored = row.stored;
        Object root;
        auto* surface = new SolidSurface(&root, OrdCollection());
        surface->SetProbeRadius(2.0);
        StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
        // Patch the stored double 2.0 that follows the key.
        const std::string::size_type at =
            KeyedTest::Find(keyed, KeyedTest::Text("SolidSurface Probe Radius"));
        ASSERT_NE(at, std::string::npos);
        // The bytes of 2.0 are searched for from the key onward, so the patch lands on the stored
        // radius and not on an earlier double with the same bytes.
        double two = 2.0;
        uint8_t pattern[sizeof two];
        std::memcpy(pattern, &two, sizeof two);
        auto hit = std::search(keyed.begin() + static_cast<std::ptrdiff_t>(at), keyed.end(), pattern,
                               pattern + sizeof two);
        ASSERT_NE(hit, keyed.end());
        // Overwrites those bytes in place with the row's value, in the same host byte order.
        std::memcpy(&*hit, &stored, sizeof stored);
        std::unique_ptr<Base> read(KeyedTest::ReadKeyed(keyed));
        ASSERT_NE(read, nullptr);
        // The root read back is an Object whose only child is the surface.
        auto* copy = static_cast<SolidSurface*>(static_cast<Object*>(read.get())->GetChild(0));
        EXPECT_EQ(copy->GetProbeRadius(), row.read) << stored;
    }
}

TEST(SolidSurface, AProbeRadiusBeyondTheCommandsRangeBuildsItsOwnSurface)
{
    TreeRoot root;
    // Two carbons 4 Å apart under a new molecule object. Style 1 with the default probe sets the
    // baseline volume first.
    Atom3d* first = NewAtom(*new Object(&root), "C", 0, 0, 0);
    Atom3d* second = NewAtom(*first->GetParent(), "C", 4, 0, 0);
    auto* surface = new SolidSurface(&root, SurfaceCollection({first, second}));
    surface->SetDisplayStyle(1);
    Drawn(*surface);
    const float usual = surface->GetVolume();
    // 8.0 is kept as set and rebuilds on the next drawing. The wider probe fills the gap between
    // the atoms and raises the volume.
    surface->SetProbeRadius(8.0);
    EXPECT_EQ(surface->GetProbeRadius(), 8.0);
    ASSERT_GT(Drawn(*surface).GetNumTriangles(), 0);
    // A wide probe fills the gap between the atoms.
    EXPECT_GT(surface->GetVolume(), usual);
}

} // namespace
} // namespace Orlun_MolecularDataModel
