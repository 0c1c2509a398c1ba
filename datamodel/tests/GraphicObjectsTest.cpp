// The sphere, cylinder and triangle-mesh objects: properties, moves, drawing,
// events and both stored forms.

#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/graphics/SphereObject.h"
#include "datamodel/graphics/TriangleMeshObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// One row of a property check: the name and text handed to SetPropertyFromString, whether that
// call should accept it, and the text GetPropertyAsString should give afterwards. For a refused
// row, this is the value an earlier row left in place.
struct GraphicPropertyCase {
    const char* name;
    const char* value;
    bool taken;
    const char* shown; // the text afterwards
};

// Collects the property names in the order GetProperties fills them, so a test can check the
// table's order and which names come last.
std::vector<std::string> PropertyNames(const Object& object)
{
    ObjectProperty::Array properties;
    object.GetProperties(properties);
    std::vector<std::string> names;
    for (const ObjectProperty& property : properties)
        names.push_back(property.GetName());
    return names;
}

// Rows run in order against one object, so each row's expected text depends on the rows before it.
// The name and value are streamed into both failure messages so a failing row can be found.
void ExpectPropertyCases(Object& object, const std::vector<GraphicPropertyCase>& cases)
{
    for (const GraphicPropertyCase& c : cases) {
        EXPECT_EQ(object.SetPropertyFromString(c.name, c.value), c.taken) << c.name << " = " << c.value;
        EXPECT_EQ(object.GetPropertyAsString(c.name), c.shown) << c.name << " = " << c.value;
    }
}

// Shared counter for the radius-event tests; each test resets it before registering.
// CountRadiusEvent is a plain function, so the same pointer can be passed to both RegisterEvent
// and UnregisterEvent.
int radiusEvents = 0;
void CountRadiusEvent(Event&)
{
    ++radiusEvents;
}

// ---- Sphere

TEST(SphereObject, PropertyTable)
{
    TreeRoot root;
    // The sphere is handed to root at construction and is never deleted in this test.
    auto* sphere = new SphereObject(&root);
    sphere->SetCenter(Point3d(1, 2, 3));
    sphere->SetRadius(1.5f);
    const std::vector<std::string> names = PropertyNames(*sphere);
    // The sphere's own three properties are expected at the end of the table. The size check keeps
    // the index arithmetic below from running past the start.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 3], "XYZ");
    EXPECT_EQ(names[names.size() - 2], "Radius");
    EXPECT_EQ(names.back(), "Transparent");
    // Radius text has three decimals, and XYZ has four per axis. NaN, infinity, negative and
    // non-numeric radii are refused and keep 2.250, but zero is accepted. Transparent takes words
    // such as yes, No and FALSE in any case.
    ExpectPropertyCases(*sphere, {
        {"Radius", "2.25", true, "2.250"},
        {"radius", "abc", false, "2.250"},
        {"Radius", "nan", false, "2.250"},
        {"Radius", "inf", false, "2.250"},
        {"Radius", "-1", false, "2.250"},
        {"Radius", "0", true, "0.000"},
        {"Transparent", "yes", true, "True"},
        {"Transparent", "No", true, "False"},
        {"Transparent", "1", true, "True"},
        {"Transparent", "FALSE", true, "False"},
        {"Transparent", "0", true, "True"},
        {"Transparent", "false", true, "False"},
        {"XYZ", "4 5 6", true, "4.0000 5.0000 6.0000"},
    });
    // Setting XYZ moves the sphere primitive's centre too, so the position and the drawn centre
    // stay one point.
    EXPECT_EQ(sphere->GetSphere().GetCenter(), Point3d(4, 5, 6));
}

// Translating (1,0,0) by (0,2,0) gives (1,2,0). Turning that 90 degrees about z maps (x,y) to
// (-y,x), giving (-2,1,0). The looser 1e-5 tolerance absorbs rounding in the rotation.
TEST(SphereObject, MovesCarryTheCentre)
{
    TreeRoot root;
    auto* sphere = new SphereObject(&root);
    sphere->SetCenter(Point3d(1, 0, 0));
    sphere->Translate(Point3d(0, 2, 0));
    EXPECT_TRUE(sphere->GetSphere().GetCenter().Compare(Point3d(1, 2, 0), 1e-6));
    sphere->Rotate(Point3d(0, 0, 1), 90.0);
    EXPECT_TRUE(sphere->GetSphere().GetCenter().Compare(sphere->GetXYZ(), 1e-6));
    EXPECT_TRUE(sphere->GetXYZ().Compare(Point3d(-2, 1, 0), 1e-5));
}

// Only a radius change reaches the counter. The colour change on the next line leaves it at 1, and
// after unregistering, a further radius change does not count.
TEST(SphereObject, RadiusChangeRaisesItsOwnEvent)
{
    TreeRoot root;
    auto* sphere = new SphereObject(&root);
    radiusEvents = 0;
    sphere->RegisterEvent(SphereObject::classType, SphereObject::eventRadiusChanged, CountRadiusEvent, false);
    sphere->SetRadius(2.0f);
    sphere->SetColor(Color(1, 2, 3));
    EXPECT_EQ(radiusEvents, 1);
    sphere->UnregisterEvent(SphereObject::classType, SphereObject::eventRadiusChanged, CountRadiusEvent, false);
    sphere->SetRadius(3.0f);
    EXPECT_EQ(radiusEvents, 1);
}

// A transparent sphere is listed among the transparent spheres with alpha 127. It carries its
// object's OID as the ID used for picking.
TEST(SphereObject, DrawingColours)
{
    TreeRoot root;
    auto* sphere = new SphereObject(&root);
    sphere->SetColor(Color(10, 20, 30));
    sphere->SetTransparent(true);
    DisplayList3D transparent;
    sphere->NormalDisplay(transparent);
    ASSERT_EQ(transparent.GetNumTransparentSpheres(), 1);
    EXPECT_EQ(transparent.GetTransparentSphere(0).GetColor(), Color(10, 20, 30, 127));
    EXPECT_EQ(transparent.GetTransparentSphere(0).GetID(), sphere->GetOID());

    // Once selected, the same sphere is listed as opaque and drawn in the selection colour, even
    // though its transparent flag is still set.
    sphere->Select(false);
    DisplayList3D selected;
    sphere->NormalDisplay(selected);
    ASSERT_EQ(selected.GetNumOpaqueSpheres(), 1);
    EXPECT_EQ(selected.GetOpaqueSphere(0).GetColor(), Color::Selected());
}

// ---- Cylinder

TEST(CylinderObject, PropertyTable)
{
    // The table lists exactly these eight names in this order. XYZ is not among them, yet it still
    // answers a query, as checked at the end of this test.
    TreeRoot root;
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetLabel("rod");
    EXPECT_EQ(PropertyNames(*cylinder),
              (std::vector<std::string>{"Name", "ID", "Color1", "Color2", "End1", "End2", "Radius", "Transparent"}));
    // An end needs three finite numbers: "1 2" and texts holding nan or inf are refused, and the
    // previous end stays. The radius rules match the sphere's. Color1 takes three integers, and
    // "on" counts as true.
    ExpectPropertyCases(*cylinder, {
        {"End1", "1 2 3", true, "1.0000 2.0000 3.0000"},
        {"End2", "3 2 1", true, "3.0000 2.0000 1.0000"},
        {"End1", "1 2", false, "1.0000 2.0000 3.0000"},
        {"End2", "1 nan 2", false, "3.0000 2.0000 1.0000"},
        {"end2", "1 inf 2", false, "3.0000 2.0000 1.0000"},
        {"Radius", "0.3", true, "0.300"},
        {"Radius", "-0.3", false, "0.300"},
        {"Radius", "wide", false, "0.300"},
        {"Color1", "255 0 0", true, "255 0 0"},
        {"Transparent", "no", true, "False"},
        {"Transparent", "on", true, "True"},
        {"Name", "bar", true, "bar"},
    });
    // After End1 (1,2,3) and End2 (3,2,1), the position is their midpoint (2,2,2). Color1 is what
    // GetColor reports.
    EXPECT_TRUE(cylinder->GetXYZ().Compare(Point3d(2, 2, 2), 1e-6));
    EXPECT_EQ(cylinder->GetColor(), Color(255, 0, 0));
    EXPECT_EQ(cylinder->GetPropertyAsString("XYZ"), "2.0000 2.0000 2.0000");
}

// Every move keeps XYZ at the midpoint of the ends. The ends (0,0,0) and (2,0,0) give (1,0,0), and
// translating by (0,3,0) gives (1,3,0).
TEST(CylinderObject, PositionStaysAtTheMidpoint)
{
    TreeRoot root;
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetEnd1(Point3d(0, 0, 0));
    cylinder->SetEnd2(Point3d(2, 0, 0));
    EXPECT_TRUE(cylinder->GetXYZ().Compare(Point3d(1, 0, 0), 1e-6));

    cylinder->Translate(Point3d(0, 3, 0));
    EXPECT_TRUE(cylinder->GetXYZ().Compare(Point3d(1, 3, 0), 1e-6));
    // A later SetXYZ moves the midpoint there, the ends with it.
    cylinder->SetXYZ(Point3d(5, 5, 5));
    // The ends keep their offset of plus or minus (1,0,0) from the new midpoint (5,5,5).
    EXPECT_TRUE(cylinder->GetCylinder().GetEnd1().Compare(Point3d(4, 5, 5), 1e-5));
    EXPECT_TRUE(cylinder->GetCylinder().GetEnd2().Compare(Point3d(6, 5, 5), 1e-5));

    // A 90 degree turn about z maps (5,5,5) to (-5,5,5). The matrix shift by (1,1,1) then gives
    // (-4,6,6). The final check recomputes the midpoint from the moved ends.
    cylinder->Rotate(Point3d(0, 0, 1), 90.0);
    EXPECT_TRUE(cylinder->GetXYZ().Compare(Point3d(-5, 5, 5), 1e-5));
    Matrix4x4 shift(Matrix4x4::IdentityMatrix);
    shift.SetTranslation(Point3d(1, 1, 1));
    cylinder->Transform(shift);
    EXPECT_TRUE(cylinder->GetXYZ().Compare(Point3d(-4, 6, 6), 1e-5));
    const Point3d mid = (cylinder->GetCylinder().GetEnd1() + cylinder->GetCylinder().GetEnd2()) * 0.5;
    EXPECT_TRUE(cylinder->GetXYZ().Compare(mid, 1e-5));
}

// Both end colours get alpha 127 when transparent. The body and both ends carry the object's OID,
// so picking any part of the cylinder picks the object.
TEST(CylinderObject, DrawingColoursAndPickIdentifiers)
{
    TreeRoot root;
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetColor1(Color(1, 2, 3));
    cylinder->SetColor2(Color(4, 5, 6));
    cylinder->SetTransparent(true);
    DisplayList3D list;
    cylinder->NormalDisplay(list);
    ASSERT_EQ(list.GetNumTransparentCylinders(), 1);
    const CylinderPrimitive& drawn = list.GetTransparentCylinder(0);
    EXPECT_EQ(drawn.GetColor1(), Color(1, 2, 3, 127));
    EXPECT_EQ(drawn.GetColor2(), Color(4, 5, 6, 127));
    EXPECT_EQ(drawn.GetID(), cylinder->GetOID());
    EXPECT_EQ(drawn.GetEnd1ID(), cylinder->GetOID());
    EXPECT_EQ(drawn.GetEnd2ID(), cylinder->GetOID());

    // When selected, the cylinder is listed as opaque, and both ends take the selection colour.
    cylinder->Select(false);
    DisplayList3D selected;
    cylinder->NormalDisplay(selected);
    ASSERT_EQ(selected.GetNumOpaqueCylinders(), 1);
    EXPECT_EQ(selected.GetOpaqueCylinder(0).GetColor1(), Color::Selected());
    EXPECT_EQ(selected.GetOpaqueCylinder(0).GetColor2(), Color::Selected());
}

// Moving an end does not raise the radius event, so the count stays at the single SetRadius call.
TEST(CylinderObject, RadiusChangeRaisesItsOwnEvent)
{
    TreeRoot root;
    auto* cylinder = new CylinderObject(&root);
    radiusEvents = 0;
    cylinder->RegisterEvent(CylinderObject::classType, CylinderObject::eventRadiusChanged, CountRadiusEvent, false);
    cylinder->SetRadius(0.5f);
    cylinder->SetEnd1(Point3d(1, 1, 1));
    EXPECT_EQ(radiusEvents, 1);
}

// ---- Triangle mesh

TriangleMeshPrimitive OneTriangle(const Color& color)
{
    // The first two vertices take the given colour. The third gets alpha 0, so the mesh tests can
    // tell a vertex's own colour from the one given. All normals point along +z.
    TriangleMeshPrimitive::VertexArray vertices = {
        VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), color),
        VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), color),
        VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), Color(9, 9, 9, 0)),
    };
    return TriangleMeshPrimitive(vertices, {TriangleIndex(0, 1, 2)}, 0);
}

// Turning 90 degrees about x maps (x,y,z) to (x,-z,y). So vertex 2 (0,1,0) goes to (0,0,1), and
// the normal (0,0,1) goes to (0,-1,0). Translating afterwards moves the points but leaves the
// normals alone.
TEST(TriangleMeshObject, TurningTurnsTheNormals)
{
    TreeRoot root;
    auto* mesh = new TriangleMeshObject(&root, OneTriangle(Color(1, 1, 1)));
    mesh->Rotate(Point3d(1, 0, 0), 90.0);
    EXPECT_TRUE(mesh->GetMesh().GetVertexAt(1).GetPoint().Compare(Point3d(1, 0, 0), 1e-6));
    EXPECT_TRUE(mesh->GetMesh().GetVertexAt(2).GetPoint().Compare(Point3d(0, 0, 1), 1e-6));
    EXPECT_TRUE(mesh->GetMesh().GetVertexAt(0).GetNormal().Compare(Point3d(0, -1, 0), 1e-6));
    mesh->Translate(Point3d(0, 0, 2));
    EXPECT_TRUE(mesh->GetMesh().GetVertexAt(0).GetPoint().Compare(Point3d(0, 0, 2), 1e-6));
    EXPECT_TRUE(mesh->GetMesh().GetVertexAt(0).GetNormal().Compare(Point3d(0, -1, 0), 1e-6));
}

// With vertex colours at alpha 64, the mesh is listed among the transparent meshes.
TEST(TriangleMeshObject, SelectedVerticesKeepTheirAlpha)
{
    TreeRoot root;
    auto* mesh = new TriangleMeshObject(&root, OneTriangle(Color(1, 2, 3, 64)));
    DisplayList3D plain;
    mesh->NormalDisplay(plain);
    ASSERT_EQ(plain.GetNumTransparentTriangleMeshes(), 1);
    EXPECT_EQ(plain.GetTransparentTriangleMesh(0).GetID(), mesh->GetOID());
    // Drawn unselected, the list shares the mesh's vertices.
    EXPECT_EQ(plain.GetTransparentTriangleMesh(0).GetVertices(), mesh->GetMesh().GetVertices());

    // The selected drawing gives vertex 0 the selection colour at its own alpha of 64. Vertex 2,
    // whose colour had alpha 0, gets the plain selection colour. The drawn vertices are therefore
    // a separate array from the object's.
    mesh->Select(false);
    DisplayList3D selected;
    mesh->NormalDisplay(selected);
    ASSERT_EQ(selected.GetNumTransparentTriangleMeshes(), 1);
    const TriangleMeshPrimitive& drawn = selected.GetTransparentTriangleMesh(0);
    Color halfSelected = Color::Selected();
    halfSelected.SetA(static_cast<unsigned char>(64));
    EXPECT_EQ(drawn.GetVertexAt(0).GetColor(), halfSelected);
    EXPECT_EQ(drawn.GetVertexAt(2).GetColor(), Color::Selected());
    // The object's own mesh keeps its colours.
    EXPECT_EQ(mesh->GetMesh().GetVertexAt(0).GetColor(), Color(1, 2, 3, 64));
}

// Assigning a primitive drops its ID of 12345 in favour of the receiving object's OID. Assigning
// one object to another keeps the target's OID as the mesh ID while copying the geometry.
TEST(TriangleMeshObject, AssignmentsPickAsTheObject)
{
    TreeRoot root;
    auto* mesh = new TriangleMeshObject(&root);
    TriangleMeshPrimitive source = OneTriangle(Color(1, 1, 1));
    source.SetID(12345);
    *mesh = source;
    EXPECT_EQ(mesh->GetMesh().GetID(), mesh->GetOID());
    EXPECT_EQ(mesh->GetMesh().GetNumVertices(), 3);
    auto* other = new TriangleMeshObject(&root);
    *other = *mesh;
    EXPECT_EQ(other->GetMesh().GetID(), other->GetOID());
    EXPECT_EQ(other->GetMesh().GetNumTriangles(), 1);
}

// ---- Stored forms

TEST(GraphicObjects, RoundTripThroughBothForms)
{
    // A plain Object serves as root here. The three children are created in the order the
    // read-back checks them.
    Object root;
    auto* sphere = new SphereObject(&root);
    sphere->SetCenter(Point3d(1, 2, 3));
    sphere->SetRadius(1.25f);
    sphere->SetColor(Color(10, 20, 30));
    sphere->SetTransparent(true);
    auto* cylinder = new CylinderObject(&root);
    cylinder->SetEnd1(Point3d(0, 0, 0));
    cylinder->SetEnd2(Point3d(0, 4, 0));
    cylinder->SetRadius(0.5f);
    cylinder->SetColor1(Color(1, 2, 3));
    cylinder->SetColor2(Color(4, 5, 6));
    auto* mesh = new TriangleMeshObject(&root, OneTriangle(Color(7, 8, 9)));

    // The keyed form must hold each of these key texts somewhere in its bytes.
    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    for (const char* key : {"SphereObject Sphere", "SphereObject Transparent", "CylinderObject Cylinder",
                            "CylinderObject Transparent", "TriangleMeshObject TriangleMeshPrimitive"})
        EXPECT_NE(KeyedTest::Find(keyed, KeyedTest::Text(key)), std::string::npos) << key;

    // One root comes back per stored form, and each must rebuild all three children in creation
    // order.
    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 3);
        ASSERT_EQ(copy->GetChild(0)->GetClassType(), SphereObject::classType);
        ASSERT_EQ(copy->GetChild(1)->GetClassType(), CylinderObject::classType);
        ASSERT_EQ(copy->GetChild(2)->GetClassType(), TriangleMeshObject::classType);
        auto* s = static_cast<SphereObject*>(copy->GetChild(0));
        EXPECT_EQ(s->GetSphere().GetCenter(), Point3d(1, 2, 3));
        EXPECT_FLOAT_EQ(s->GetRadius(), 1.25f);
        EXPECT_EQ(s->GetColor(), Color(10, 20, 30));
        EXPECT_TRUE(s->GetTransparent());
        // Each read copy gets its own OID, which differs from the original's as shown for the mesh
        // below, and its primitive's ID is set to that new OID.
        EXPECT_EQ(s->GetSphere().GetID(), s->GetOID());
        auto* c = static_cast<CylinderObject*>(copy->GetChild(1));
        EXPECT_EQ(c->GetCylinder().GetEnd2(), Point3d(0, 4, 0));
        // The position is rebuilt as the midpoint of (0,0,0) and (0,4,0), which is (0,2,0). The
        // cylinder was never made transparent, so it reads back as false.
        EXPECT_TRUE(c->GetXYZ().Compare(Point3d(0, 2, 0), 1e-6));
        EXPECT_EQ(c->GetCylinder().GetColor2(), Color(4, 5, 6));
        EXPECT_FALSE(c->GetTransparent());
        EXPECT_EQ(c->GetCylinder().GetID(), c->GetOID());
        EXPECT_EQ(c->GetCylinder().GetEnd1ID(), c->GetOID());
        auto* m = static_cast<TriangleMeshObject*>(copy->GetChild(2));
        ASSERT_EQ(m->GetMesh().GetNumVertices(), 3);
        EXPECT_EQ(m->GetMesh().GetVertexAt(1).GetPoint(), Point3d(1, 0, 0));
        EXPECT_EQ(m->GetMesh().GetID(), m->GetOID());
        EXPECT_NE(m->GetOID(), mesh->GetOID());
    }
}

TEST(GraphicObjects, CopiesKeepEveryField)
{
    // The checkpoint is a separate document owned by the unique_ptr. Its first tree child is the
    // sphere's copy, which must keep the radius and the transparent flag and draw under its own
    // OID.
    ChemDoc doc;
    auto* sphere = new SphereObject(doc.GetTreeRoot());
    sphere->SetRadius(2.0f);
    sphere->SetTransparent(true);
    std::unique_ptr<ChemDoc> checkpoint(doc.CreateCheckpoint());
    ASSERT_NE(checkpoint, nullptr);
    auto* sphereCopy = static_cast<SphereObject*>(checkpoint->GetTreeRoot()->GetChild(0));
    EXPECT_FLOAT_EQ(sphereCopy->GetRadius(), 2.0f);
    EXPECT_TRUE(sphereCopy->GetTransparent());
    DisplayList3D list;
    sphereCopy->NormalDisplay(list);
    ASSERT_EQ(list.GetNumTransparentSpheres(), 1);
    EXPECT_EQ(list.GetTransparentSphere(0).GetID(), sphereCopy->GetOID());
}

TEST(GraphicObjects, PropertyTextsIgnoreTheLocale)
{
    // The locale name is copied into a std::string because the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    TreeRoot root;
    auto* sphere = new SphereObject(&root);
    auto* cylinder = new CylinderObject(&root);
    // All results are captured first, so the previous locale is restored before any check runs.
    // Under de_DE a comma is the decimal mark, yet the texts must still read and write a dot.
    const bool radiusTaken = sphere->SetPropertyFromString("Radius", "1.5");
    const bool endTaken = cylinder->SetPropertyFromString("End1", "0.5 1.5 2.5");
    const std::string radius = sphere->GetPropertyAsString("Radius");
    const std::string end = cylinder->GetPropertyAsString("End1");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(radiusTaken);
    EXPECT_TRUE(endTaken);
    EXPECT_EQ(radius, "1.500");
    EXPECT_EQ(end, "0.5000 1.5000 2.5000");
}

} // namespace
} // namespace Orlun_MolecularDataModel
