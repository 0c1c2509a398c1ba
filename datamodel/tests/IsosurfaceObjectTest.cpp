// The isosurface object: lazy regeneration, skewed grids, moves, drawing,
// properties and both stored forms.

#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

constexpr double isoPi = 3.14159265358979323846;

// Counts every mesh rebuild, so the tests can show that drawing rebuilds only after a change that
// marks the surface, and only once per change.
class CountingIsosurface : public IsosurfaceObject {
public:
    explicit CountingIsosurface(Object* parent) : IsosurfaceObject(parent) {}
    int regenerations = 0;

protected:
    // The count goes up before the base Regenerate runs, so the mesh is still built as usual and
    // each rebuild is counted exactly once.
    void Regenerate() override
    {
        ++regenerations;
        IsosurfaceObject::Regenerate();
    }
};

// A ball of radius r about centre, sampled as r - distance on an n^3 grid.
NComponentVolume<float> Ball(int n, float h, const Point3d& origin, const Point3d& centre, double r)
{
    // One component with n samples per axis and spacing h. Values are pushed with z varying
    // fastest, then y, then x, so this order must match the layout SetComponent expects. Each
    // value is r minus the distance to the centre: positive inside, zero on the sphere, negative
    // outside. The isovalue-0 contour is therefore the sphere of radius r, and an isovalue v gives
    // radius r - v.
    NComponentVolume<float> grid(1, n, n, n, origin, h, h, h);
    std::vector<float> values;
    for (float x : grid.GetAxis(0))
        for (float y : grid.GetAxis(1))
            for (float z : grid.GetAxis(2))
                values.push_back(static_cast<float>(r - (Point3d(x, y, z) - centre).Length()));
    grid.SetComponent(0, values);
    return grid;
}

double AngleDegrees(const Point3d& a, const Point3d& b)
{
    // The cosine is clamped to [-1, 1] because rounding can push it just outside, and std::acos
    // returns NaN there.
    const double cosine = a.Dot(b) / (a.Length() * b.Length());
    return std::acos(std::fmin(1.0, std::fmax(-1.0, cosine))) * 180.0 / isoPi;
}

// Every vertex on the sphere within the relative tolerance and every normal
// within maxDegrees of the outward radial direction.
void ExpectSphere(const TriangleMeshPrimitive& mesh, const Point3d& centre, double r, double tolerance,
                  double maxDegrees)
{
    // Without this check an empty mesh would pass, because the vertex loop would never run.
    ASSERT_GT(mesh.GetNumTriangles(), 0);
    for (int i = 0; i < mesh.GetNumVertices(); ++i) {
        const VertexNormal& v = mesh.GetVertexAt(i);
        const Point3d radial = v.GetPoint() - centre;
        // The tolerance is relative: with tolerance 0.01 and r = 2.0, each vertex must lie within
        // 0.02 of the sphere.
        ASSERT_NEAR(radial.Length(), r, tolerance * r) << i;
        // The angle is measured against the direction from the centre to the vertex, so normals
        // that point inward fail with an angle near 180 degrees.
        ASSERT_LT(AngleDegrees(v.GetNormal(), radial), maxDegrees) << i;
    }
}

const TriangleMeshPrimitive& DrawnMesh(const DisplayList3D& list)
{
    // Precondition: the list holds at least one mesh. The first opaque mesh is taken when there is
    // one, otherwise the first transparent mesh.
    return list.GetNumOpaqueTriangleMeshes() > 0 ? list.GetOpaqueTriangleMesh(0) : list.GetTransparentTriangleMesh(0);
}

// With no volume set, drawing still adds one opaque mesh, but it has no vertices, and it leaves
// nothing marked for regeneration.
TEST(IsosurfaceObject, WithoutAGridDrawsAnEmptyMesh)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    EXPECT_EQ(surface->GetColor(), Color::White());
    EXPECT_EQ(surface->GetDisplayStyle(), 1);
    EXPECT_TRUE(surface->GetFlipNormal());
    DisplayList3D list;
    surface->NormalDisplay(list);
    ASSERT_EQ(list.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(list.GetOpaqueTriangleMesh(0).GetNumVertices(), 0);
    EXPECT_FALSE(surface->NeedsRegeneration());
}

// Trace of the count: the first draw makes 1. Two equal SetIsovalue calls and two draws add only
// one rebuild, making 2. Each of the three changes below is followed by a draw, making 5.
TEST(IsosurfaceObject, RegeneratesOncePerChange)
{
    TreeRoot root;
    auto* surface = new CountingIsosurface(&root);
    surface->SetVolume(Ball(12, 0.5f, Point3d(-3, -3, -3), Point3d(0, 0, 0), 2.0));
    DisplayList3D list;
    surface->NormalDisplay(list);
    EXPECT_EQ(surface->regenerations, 1);
    surface->SetIsovalue(0.5f);
    surface->SetIsovalue(0.5f);
    surface->NormalDisplay(list);
    surface->NormalDisplay(list);
    EXPECT_EQ(surface->regenerations, 2);
    // Setting the same volume again still marks the surface, and so does changing transparency.
    // Each draw clears the mark before the next change.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { surface->SetFlipNormal(false); }, [&] { surface->SetTransparent(true); },
             [&] { surface->SetVolume(surface->GetVolume()); }}) {
        change();
        EXPECT_TRUE(surface->NeedsRegeneration());
        surface->NormalDisplay(list);
    }
    EXPECT_EQ(surface->regenerations, 5);
    // Same values change nothing; a value that is not finite is ignored.
    surface->SetFlipNormal(false);
    surface->SetTransparent(true);
    // A NaN isovalue is dropped, so the earlier 0.5 stays in place and nothing is marked.
    surface->SetIsovalue(NAN);
    EXPECT_FALSE(surface->NeedsRegeneration());
    EXPECT_EQ(surface->GetIsovalue(), 0.5f);
}

TEST(IsosurfaceObject, ContoursABallWithOutwardNormals)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    // The centre is off the grid points and the grid spans about -3 to 3 at 0.25 spacing, so the
    // whole radius-2 sphere lies inside the grid.
    surface->SetVolume(Ball(24, 0.25f, Point3d(-3, -3, -3), Point3d(0.1, -0.2, 0.3), 2.0));
    DisplayList3D list;
    surface->NormalDisplay(list);
    ExpectSphere(DrawnMesh(list), Point3d(0.1, -0.2, 0.3), 2.0, 0.01, 1.0);
    // The drawn mesh carries the surface's object identifier.
    EXPECT_EQ(DrawnMesh(list).GetID(), surface->GetOID());
}

TEST(IsosurfaceObject, SkewedGridFollowsTheCellMatrix)
{
    // A gamma-120 cell of edge 8, c along z; the grid covers it with 32
    // intervals, each grid coordinate divided by 8 being a cell fraction.
    const double lengths[3] = {8, 8, 8};
    const double angles[3] = {90, 90, 120};
    // The Cell3d constructor takes non-const arrays, hence the casts.
    Cell3d cell(const_cast<double*>(angles), const_cast<double*>(lengths), "P 1");
    // The orientation must be set before GetFracToCart is read, so that the matrix puts c along z.
    ASSERT_TRUE(cell.SetOrientation(CellUtil::CAlongZ));
    const Matrix3x3 fracToCart = cell.GetFracToCart();
    // Treats the fractions as a row vector times fracToCart: p[j] is the sum over i of f[i] * M(i,
    // j). A grid coordinate of 8 is one full cell edge.
    auto cartesian = [&](double x, double y, double z) {
        const double f[3] = {x / 8, y / 8, z / 8};
        double p[3];
        for (int j = 0; j < 3; ++j)
            p[j] = f[0] * fracToCart.Get(0, j) + f[1] * fracToCart.Get(1, j) + f[2] * fracToCart.Get(2, j);
        return Point3d(p[0], p[1], p[2]);
    };
    // Grid point (4, 4, 4) is fraction (0.5, 0.5, 0.5), the middle of the cell.
    const Point3d centre = cartesian(4, 4, 4);
    const double r = 2.5;
    NComponentVolume<float> grid(1, 32, 32, 32, Point3d(0, 0, 0), 0.25f, 0.25f, 0.25f);
    // These are the same angles as the cell. The values below are Cartesian distances, so the
    // contour is a true sphere only if the object maps grid coordinates through the same skew.
    grid.SetAngles(90.0f, 90.0f, 120.0f);
    std::vector<float> values;
    for (float x : grid.GetAxis(0))
        for (float y : grid.GetAxis(1))
            for (float z : grid.GetAxis(2))
                values.push_back(static_cast<float>(r - (cartesian(x, y, z) - centre).Length()));
    grid.SetComponent(0, values);

    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(grid);
    DisplayList3D list;
    surface->NormalDisplay(list);
    // The normal tolerance is 2 degrees here, looser than the 1 degree used on orthogonal grids.
    ExpectSphere(DrawnMesh(list), centre, r, 0.01, 2.0);
}

TEST(IsosurfaceObject, AnglesNoCellCanHaveDrawNothing)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    NComponentVolume<float> grid = Ball(8, 0.5f, Point3d(-2, -2, -2), Point3d(0, 0, 0), 1.2);
    // Three angles of 120 lay the cell flat.
    grid.SetAngles(120.0f, 120.0f, 120.0f);
    surface->SetVolume(grid);
    DisplayList3D list;
    surface->NormalDisplay(list);
    // A degenerate cell gives one empty opaque mesh, not an error.
    ASSERT_EQ(list.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(list.GetOpaqueTriangleMesh(0).GetNumVertices(), 0);
    EXPECT_EQ(list.GetOpaqueTriangleMesh(0).GetNumTriangles(), 0);
}

TEST(IsosurfaceObject, MovesStayWithRegeneratedMeshesAndTurnTheNormals)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    const Point3d centre(2, 0, 0);
    // The ball is centred at (2, 0, 0), with the grid starting at x = -1 so the sphere still fits
    // inside it.
    surface->SetVolume(Ball(24, 0.25f, Point3d(-1, -3, -3), centre, 2.0));
    DisplayList3D list;
    surface->NormalDisplay(list);

    // A 90-degree turn about z takes (2, 0, 0) to (0, 2, 0). The normals must turn with the
    // vertices to keep within 1 degree of the radial direction.
    surface->Rotate(Point3d(0, 0, 1), 90.0);
    const Point3d turned(0, 2, 0);
    // The mesh was built by the draw above, so GetMesh reflects each move at once, with no new
    // draw.
    ExpectSphere(surface->GetMesh(), turned, 2.0, 0.01, 1.0);
    surface->Translate(Point3d(0, 0, 5));
    const Point3d moved(0, 2, 5);
    ExpectSphere(surface->GetMesh(), moved, 2.0, 0.01, 1.0);

    // A new isovalue regenerates in grid space, then the moves apply again.
    surface->SetIsovalue(0.5f);
    DisplayList3D again;
    surface->NormalDisplay(again);
    // r - 0.5 gives radius 1.5. The rebuilt mesh sits at (0, 2, 5), so both moves were kept and
    // applied to it again.
    ExpectSphere(DrawnMesh(again), moved, 1.5, 0.01, 1.0);
    EXPECT_TRUE(surface->IsTransformed());
}

TEST(IsosurfaceObject, DrawingColoursWithoutCopyingAnUnchangedMesh)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(Ball(8, 0.5f, Point3d(-2, -2, -2), Point3d(0, 0, 0), 1.2));
    surface->SetColor(Color(10, 20, 30));
    auto first = std::make_unique<DisplayList3D>();
    surface->NormalDisplay(*first);
    ASSERT_EQ(first->GetNumOpaqueTriangleMeshes(), 1);
    // The colour set on the object appears on every drawn vertex; vertex 0 stands in for all of
    // them here.
    EXPECT_EQ(first->GetOpaqueTriangleMesh(0).GetVertexAt(0).GetColor(), Color(10, 20, 30));
    EXPECT_EQ(first->GetOpaqueTriangleMesh(0).GetRepresentation(), LitPrimitive::Solid);
    DisplayList3D second;
    surface->NormalDisplay(second);
    // A second draw with no change in between yields the same vertices.
    EXPECT_EQ(second.GetOpaqueTriangleMesh(0).GetVertices(), first->GetOpaqueTriangleMesh(0).GetVertices());

    surface->Select(false);
    DisplayList3D selected;
    // In Fast mode a selected surface is drawn as a wire mesh in the selection colour.
    selected.SetRenderMode(DisplayList3D::Fast);
    surface->NormalDisplay(selected);
    ASSERT_EQ(selected.GetNumOpaqueTriangleMeshes(), 1);
    EXPECT_EQ(selected.GetOpaqueTriangleMesh(0).GetVertexAt(0).GetColor(), Color::Selected());
    EXPECT_EQ(selected.GetOpaqueTriangleMesh(0).GetRepresentation(), LitPrimitive::Wire);
    // The earlier list keeps what it was given.
    EXPECT_EQ(first->GetOpaqueTriangleMesh(0).GetVertexAt(0).GetColor(), Color(10, 20, 30));

    surface->UnSelect(false);
    surface->SetTransparent(true);
    surface->SetWireMesh(true);
    DisplayList3D transparent;
    surface->NormalDisplay(transparent);
    ASSERT_EQ(transparent.GetNumTransparentTriangleMeshes(), 1);
    // Transparent drawing goes to the transparent list, with the colour's alpha at 127.
    EXPECT_EQ(transparent.GetTransparentTriangleMesh(0).GetVertexAt(0).GetColor(), Color(10, 20, 30, 127));
    EXPECT_EQ(transparent.GetTransparentTriangleMesh(0).GetRepresentation(), LitPrimitive::Wire);
}

TEST(IsosurfaceObject, DrawingMarksNothingModified)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(Ball(8, 0.5f, Point3d(-2, -2, -2), Point3d(0, 0, 0), 1.2));
    // Modified flags are cleared after SetVolume, so only the first draw, which regenerates, is
    // tested for marking the tree.
    root.ClearModified();
    DisplayList3D list;
    surface->NormalDisplay(list);
    EXPECT_FALSE(root.IsModified());
    EXPECT_FALSE(surface->IsModified());
}

// One row per call: the property name and the text to set, whether SetPropertyFromString should
// accept it, and what GetPropertyAsString should show afterwards.
struct IsosurfacePropertyCase {
    const char* name;
    const char* value;
    bool taken;
    const char* shown;
};

TEST(IsosurfaceObject, PropertyTable)
{
    TreeRoot root;
    auto* surface = new IsosurfaceObject(&root);
    ObjectProperty::Array properties;
    surface->GetProperties(properties);
    // The last four properties must be the isosurface ones in this order, and no property named
    // XYZ may be listed.
    ASSERT_GE(properties.size(), 4u);
    const std::vector<std::string> last = {properties[properties.size() - 4].GetName(),
                                           properties[properties.size() - 3].GetName(),
                                           properties[properties.size() - 2].GetName(), properties.back().GetName()};
    EXPECT_EQ(last, (std::vector<std::string>{"IsoValue", "FlipNormal", "Transparent", "Wire Mesh"}));
    for (const ObjectProperty& property : properties)
        EXPECT_NE(property.GetName(), "XYZ");

    // The rows run in order, and a rejected text leaves the previous value in place. For example,
    // "abc", "nan" and "inf" all still show 0.25000. Numbers show five decimals. FlipNormal takes
    // any integer, with 7 showing as 1. Transparent takes True/False in any case and 0/1, but not
    // "yes". Wire Mesh rejects "01".
    const IsosurfacePropertyCase cases[] = {
        {"IsoValue", "0.25", true, "0.25000"},
        {"isovalue", "abc", false, "0.25000"},
        {"IsoValue", "nan", false, "0.25000"},
        {"IsoValue", "inf", false, "0.25000"},
        {"IsoValue", "-1.5", true, "-1.50000"},
        {"FlipNormal", "0", true, "0"},
        {"FlipNormal", "7", true, "1"},
        {"FlipNormal", "x", false, "1"},
        {"Transparent", "yes", false, "False"},
        {"Transparent", "TRUE", true, "True"},
        {"Transparent", "0", true, "False"},
        {"Transparent", "1", true, "True"},
        {"Wire Mesh", "true", true, "True"},
        {"Wire Mesh", "False", true, "False"},
        {"Wire Mesh", "01", false, "False"},
    };
    for (const IsosurfacePropertyCase& c : cases) {
        EXPECT_EQ(surface->SetPropertyFromString(c.name, c.value), c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(surface->GetPropertyAsString(c.name), c.shown) << c.name << " = " << c.value;
    }
}

TEST(IsosurfaceObject, PropertyTextsIgnoreTheLocale)
{
    // The name is copied into a std::string because the pointer returned by setlocale may be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // In this locale the decimal separator is a comma, so locale-dependent parsing or printing of
    // "0.75" would fail.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    IsosurfaceObject surface;
    const bool taken = surface.SetPropertyFromString("IsoValue", "0.75");
    const std::string shown = surface.GetPropertyAsString("IsoValue");
    // The locale is restored before any check runs, so later tests run under the previous locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(taken);
    EXPECT_EQ(shown, "0.75000");
}

TEST(IsosurfaceObject, RoundTripThroughBothFormsKeepsTheMesh)
{
    Object root;
    auto* surface = new IsosurfaceObject(&root);
    NComponentVolume<float> grid = Ball(10, 0.5f, Point3d(-2.5, -2.5, -2.5), Point3d(0, 0, 0), 1.5);
    // The extra words are set so that the read-back can show they travel with the grid values.
    grid.SetWords({42u});
    surface->SetVolume(grid);
    surface->SetIsovalue(0.25f);
    surface->SetFlipNormal(false);
    surface->SetTransparent(true);
    surface->SetWireMesh(true);
    surface->Translate(Point3d(1, 2, 3));
    // Storing regenerates the marked mesh first.
    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    // After writing, the surface no longer needs regeneration, so the vertex count taken next is
    // that of the stored mesh.
    EXPECT_FALSE(surface->NeedsRegeneration());
    const int vertices = surface->GetMesh().GetNumVertices();
    ASSERT_GT(vertices, 0);
    // Each key is searched for as length-prefixed text in the keyed bytes.
    for (const char* key : {"IsoSurfaceObject TriangleMeshPrimitive", "IsoSurfaceObject Volume",
                            "IsoSurfaceObject IsoValue", "IsoSurfaceObject Flip Normal", "IsoSurfaceObject Transparent",
                            "IsoSurfaceObject Transform", "IsoSurfaceObject Is Transformed",
                            "IsoSurfaceObject as WireMesh"})
        EXPECT_NE(KeyedTest::Find(keyed, KeyedTest::Text(key)), std::string::npos) << key;

    StoredFormsTest::ReadBack read(root);
    // The two roots are read from the keyed form first and the other form second, as the flag
    // below assumes.
    ASSERT_EQ(read.Roots().size(), 2u);
    bool keyedForm = true;
    for (Object* copyRoot : read.Roots()) {
        ASSERT_EQ(copyRoot->GetNumChildren(), 1);
        ASSERT_EQ(copyRoot->GetChild(0)->GetClassType(), IsosurfaceObject::classType);
        auto* copy = static_cast<IsosurfaceObject*>(copyRoot->GetChild(0));
        // The copy is read with its mesh ready and its vertices identical, so it needs no
        // regeneration after reading.
        EXPECT_FALSE(copy->NeedsRegeneration());
        EXPECT_EQ(copy->GetMesh().GetNumVertices(), vertices);
        EXPECT_EQ(copy->GetMesh().GetVertexAt(0).GetPoint(), surface->GetMesh().GetVertexAt(0).GetPoint());
        // After reading, the mesh identifier matches the copy's own OID.
        EXPECT_EQ(copy->GetMesh().GetID(), copy->GetOID());
        EXPECT_EQ(copy->GetVolume().GetComponent(0), grid.GetComponent(0));
        EXPECT_EQ(copy->GetVolume().GetWords(), grid.GetWords());
        EXPECT_EQ(copy->GetIsovalue(), 0.25f);
        EXPECT_FALSE(copy->GetFlipNormal());
        EXPECT_TRUE(copy->GetTransparent());
        EXPECT_TRUE(copy->IsTransformed());
        EXPECT_TRUE(copy->GetTransform().GetTranslation().Compare(Point3d(1, 2, 3), 1e-9));
        // The wire flag is kept by the keyed form only.
        EXPECT_EQ(copy->GetWireMesh(), keyedForm);
        keyedForm = false;
    }
}

TEST(IsosurfaceObject, DamagedGridBlocksFailTheRead)
{
    Object root;
    auto* surface = new IsosurfaceObject(&root);
    surface->SetVolume(Ball(4, 1.0f, Point3d(-2, -2, -2), Point3d(0, 0, 0), 1.0));
    const KeyedTest::Bytes good = KeyedTest::WriteKeyed(root);
    // The key's entry, then the block: int32 length, then the grid at schema
    // 8, whose first component's count (uint16) follows origin, counts,
    // spacings, angles and the component count.
    using KeyedTest::operator+;
    const KeyedTest::Bytes entry = KeyedTest::Text("IsoSurfaceObject Volume") + KeyedTest::Bytes{0, 2};
    const size_t at = KeyedTest::Find(good, entry);
    ASSERT_NE(at, std::string::npos);
    // The offset skips the key entry, the 4-byte length and 52 bytes of grid header, landing on
    // the first component's count.
    const size_t count = at + entry.size() + 4 + 52;
    // This check makes sure the offset really hits the count byte before that byte is overwritten.
    ASSERT_EQ(good[count], 125);
    const uint32_t alive = static_cast<uint32_t>(Base::GetNumObjects());
    for (const uint8_t damaged : {uint8_t{124}, uint8_t{0xFE}}) {
        KeyedTest::Bytes bytes = good;
        bytes[count] = damaged;
        // The result goes into unique_ptr so that a read that wrongly succeeds does not leak.
        EXPECT_THROW(std::unique_ptr<Base>(KeyedTest::ReadKeyed(bytes)), CArchiveException) << int(damaged);
        // A failed read leaves no partly built objects alive.
        EXPECT_EQ(Base::GetNumObjects(), alive);
    }
}

TEST(IsosurfaceObject, CheckpointsShareTheGridValues)
{
    ChemDoc doc;
    auto* surface = new IsosurfaceObject(doc.GetTreeRoot());
    surface->SetVolume(Ball(16, 0.5f, Point3d(-4, -4, -4), Point3d(0, 0, 0), 2.0));
    std::unique_ptr<ChemDoc> checkpoint(doc.CreateCheckpoint());
    ASSERT_NE(checkpoint, nullptr);
    ASSERT_EQ(checkpoint->GetTreeRoot()->GetNumChildren(), 1);
    const auto* copy = static_cast<const IsosurfaceObject*>(checkpoint->GetTreeRoot()->GetChild(0));
    // The checkpoint's grid shares component 0 with the live grid instead of holding its own copy.
    EXPECT_TRUE(copy->GetVolume().SharesComponent(surface->GetVolume(), 0));
}

} // namespace
} // namespace Orlun_MolecularDataModel
