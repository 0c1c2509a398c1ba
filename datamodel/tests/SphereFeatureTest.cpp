// The exclusion and location spheres: creation, labels, colours and radii,
// following and outliving their objects, the wire sphere and both stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Adds the pointers to a new collection in the order given. The collection is returned by value
// and used as a selection.
OrdCollection SphereCollection(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

// An exclusion needs exactly one atom in the selection. A bond beside it is allowed, but a second
// atom or a bond alone is refused. SuggestedValue gives each kind's default radius text even for
// an empty selection.
TEST(ExclusionFeature, CanCreateWithExactlyOneAtom)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    Bond* bond = atoms[0]->GetBond(0);
    EXPECT_TRUE(ExclusionFeature::CanCreate(SphereCollection({atoms[0]})));
    EXPECT_TRUE(ExclusionFeature::CanCreate(SphereCollection({atoms[0], bond})));
    EXPECT_FALSE(ExclusionFeature::CanCreate(SphereCollection({atoms[0], atoms[1]})));
    EXPECT_FALSE(ExclusionFeature::CanCreate(SphereCollection({bond})));
    std::string text;
    EXPECT_TRUE(ExclusionFeature::SuggestedValue(OrdCollection(), text));
    EXPECT_EQ(text, "3.0");
    EXPECT_TRUE(LocationFeature::SuggestedValue(OrdCollection(), text));
    EXPECT_EQ(text, "1.5");
}

TEST(ExclusionFeature, FollowsItsAtomAndOutlivesIt)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C", 1, 2, 3);
    // The sphere starts grey and centred on its atom.
    auto* sphere = new ExclusionFeature(&root, SphereCollection({atom}), 3.0f);
    EXPECT_EQ(sphere->GetColor(), Color(127, 127, 127, 0));
    EXPECT_EQ(sphere->GetXYZ(), Point3d(1, 2, 3));
    // While attached, SetXYZ is ignored and the position follows the atom.
    sphere->SetXYZ(Point3d(9, 9, 9));
    EXPECT_EQ(sphere->GetXYZ(), Point3d(1, 2, 3));
    atom->SetXYZ(Point3d(4, 0, 0));
    EXPECT_EQ(sphere->GetXYZ(), Point3d(4, 0, 0));
    // The annotation point lies on +x just past the surface: centre 4 plus radius 3 is 7, and the
    // point is at 7.05.
    EXPECT_TRUE(sphere->GetAnnotationXYZ().Compare(Point3d(7.05, 0, 0), 1e-5));
    // Once its atom is deleted, the sphere stays as the root's only child, keeps the last
    // position, and then accepts SetXYZ.
    delete atom;
    ASSERT_EQ(root.GetNumChildren(), 1);
    EXPECT_EQ(sphere->GetXYZ(), Point3d(4, 0, 0));
    sphere->SetXYZ(Point3d(5, 5, 5));
    EXPECT_EQ(sphere->GetXYZ(), Point3d(5, 5, 5));
}

TEST(SphereFeature, RadiusProperty)
{
    // Both kinds are driven through the GeometryMonitor interface. Each refuses zero, negative,
    // non-numeric, NaN, infinite and empty radii. The property name matches without regard to
    // case, and Radius is listed last.
    ExclusionFeature exclusion(nullptr);
    LocationFeature location;
    for (GeometryMonitor* sphere : std::vector<GeometryMonitor*>{&exclusion, &location}) {
        for (const char* text : {"0", "-1", "x", "nan", "inf", ""})
            EXPECT_FALSE(sphere->SetPropertyFromString("Radius", text)) << text;
        EXPECT_TRUE(sphere->SetPropertyFromString("radius", "2.5"));
        EXPECT_EQ(sphere->GetPropertyAsString("RADIUS"), "2.5");
        ObjectProperty::Array properties;
        sphere->GetProperties(properties);
        EXPECT_EQ(properties.back().GetName(), "Radius");
    }
    // Only the exclusion shows its radius as the annotation.
    EXPECT_EQ(exclusion.GetAnnotation(), "2.5");
    EXPECT_EQ(location.GetAnnotation(), "");
}

TEST(LocationFeature, LabelColourAndRadiusFromTheObject)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C", 1, 0, 0);
    atom->SetLabel("C7");
    atom->SetColor(Color(10, 20, 30, 0));
    auto* head = new PointFeature(&root);
    head->SetType("HBAcceptor_Head");
    // A location takes its label, colour and radius from the object. An atom gives its own label
    // and colour. An excluded atom gives "Excluded" and cyan. An acceptor head gives an empty
    // label, the head's colour, and 2.2 regardless of the 1.0 passed in.
    const struct {
        const char* name;
        Geometric* object;
        bool excluded;
        const char* label;
        Color color;
        float radius;
    } rows[] = {
        {"atom", atom, false, "C7", Color(10, 20, 30, 0), 1.0f},
        {"excluded atom", atom, true, "Excluded", Color(0, 255, 255, 0), 1.0f},
        {"acceptor head", head, false, "", head->GetColor(), 2.2f},
    };
    for (const auto& row : rows) {
        auto* location = new LocationFeature(&root, row.object, 1.0f, row.excluded);
        EXPECT_EQ(location->GetLabel(), row.label) << row.name;
        EXPECT_EQ(location->GetColor(), row.color) << row.name;
        EXPECT_FLOAT_EQ(location->GetRadius(), row.radius) << row.name;
        EXPECT_EQ(location->GetObjectA(), row.object) << row.name;
        EXPECT_EQ(location->GetXYZ(), row.object->GetXYZ()) << row.name;
    }
    auto* location = new LocationFeature(&root, SphereCollection({atom}), 1.0f, false);
    // Toggling exclusion later changes only the label: the colour stays the atom's, and clearing
    // it gives "Location" rather than the atom's label.
    location->SetIsExcluded(true);
    EXPECT_EQ(location->GetLabel(), "Excluded");
    EXPECT_EQ(location->GetColor(), Color(10, 20, 30, 0));
    location->SetIsExcluded(false);
    EXPECT_EQ(location->GetLabel(), "Location");
    // SetXYZ is ignored while the object is attached.
    location->SetXYZ(Point3d(7, 7, 7));
    EXPECT_EQ(location->GetXYZ(), Point3d(1, 0, 0));
    // The annotation point lies just past the surface on +x: centre 1 plus radius 1, giving 2.1.
    EXPECT_TRUE(location->GetAnnotationXYZ().Compare(Point3d(2.1, 0, 0), 1e-5));
    // Deleted with their object: left are the head and its sphere.
    delete atom;
    ASSERT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(root.GetChild(0), head);
}

TEST(LocationFeature, FiltersAndCanCreate)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    auto* plane = new PlaneFeature(&root, atoms[0], atoms[1], atoms[2]);
    auto* centroid = new CentroidFeature(&root, SphereCollection({atoms[0], atoms[1]}));
    auto* point = new PointFeature(&root);
    // The filter drops the plane and keeps atoms, centroids and points: 1 of 2 is left here, and 3
    // of 4 below.
    OrdCollection selection = SphereCollection({plane, atoms[0]});
    EXPECT_EQ(LocationFeature::ApplyFilters(selection), 1);
    EXPECT_EQ(selection.GetAt(0), atoms[0]);
    selection = SphereCollection({plane, centroid, point, atoms[1]});
    EXPECT_EQ(LocationFeature::ApplyFilters(selection), 3);
    // CanCreate needs at least one object left after filtering.
    EXPECT_TRUE(LocationFeature::CanCreate(SphereCollection({plane, atoms[1]})));
    EXPECT_FALSE(LocationFeature::CanCreate(SphereCollection({plane})));
    EXPECT_FALSE(LocationFeature::CanCreate(OrdCollection()));
}

// Nine full circles: three great ones, six at half the radius.
TEST(SphereFeature, WireSphereOfNineCircles)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C", 1, 1, 1);
    auto* exclusion = new ExclusionFeature(&root, atom, 2.0f);
    auto* location = new LocationFeature(&root, atom, 2.0f, false);
    // A circle in a plane 1 from the centre of a radius-2 sphere has radius √(4−1)=√3, so points
    // such as (1, √3, 0) lie on the sphere.
    const double r = std::sqrt(3.0);
    // The exclusion sphere draws its circles with 12 segments and the location sphere with 24.
    for (auto [sphere, segments] : {std::pair<GeometryMonitor*, int>{exclusion, 12}, {location, 24}}) {
        DisplayList3D list;
        sphere->Display(list);
        ASSERT_EQ(list.GetNumArcs(), 9) << segments;
        const Point3d c(1, 1, 1);
        const Point3d starts[] = {c + Point3d(2, 0, 0),     c + Point3d(2, 0, 0),     c + Point3d(0, 2, 0),
                                  c + Point3d(1, r, 0),     c + Point3d(-1, r, 0),    c + Point3d(r, 1, 0),
                                  c + Point3d(r, -1, 0),    c + Point3d(r, 0, 1),     c + Point3d(r, 0, -1)};
        for (int i = 0; i < 9; ++i) {
            const ArcPrimitive& arc = list.GetArc(i);
            EXPECT_NEAR(arc.GetAngle(), 360.0, 1e-9);
            EXPECT_EQ(arc.GetNumSegments(), segments);
            EXPECT_EQ(arc.GetWidth(), 1);
            EXPECT_TRUE(arc.GetStart().Compare(starts[i], 1e-5)) << i;
        }
    }
    // A location without its object (a damaged file) draws nothing.
    LocationFeature orphan;
    DisplayList3D list;
    orphan.Display(list);
    EXPECT_EQ(list.GetNumArcs(), 0);
}

TEST(SphereFeature, RoundTripThroughBothForms)
{
    // The root's six children are the atom, an attached exclusion, a free exclusion, an excluded
    // location, and two spheres given invalid radii.
    Object root;
    Atom3d* atom = NewAtom(root, "C", 1, 2, 3);
    new ExclusionFeature(&root, atom, 2.5f);
    auto* free = new ExclusionFeature(&root);
    free->SetXYZ(Point3d(4, 5, 6));
    free->SetRadius(1.25f);
    new LocationFeature(&root, atom, 0.75f, true);
    // Radii that no sphere can have read back as the defaults.
    (new ExclusionFeature(&root))->SetRadius(-1.0f);
    (new LocationFeature(&root, atom, 1.0f, false))->SetRadius(std::nanf(""));

    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    // The keyed form must name each stored property by class and property name.
    for (const std::string key : {"ExclusionFeature Radius", "LocationFeature Radius", "LocationFeature Is Excluded"})
        EXPECT_NE(std::search(keyed.begin(), keyed.end(), key.begin(), key.end()), keyed.end()) << key;

    StoredFormsTest::ReadBack read(root);
    // Reading back gives one copy per stored form.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 6);
        // The radii -1 and NaN come back as 3.0 and 1.6.
        EXPECT_FLOAT_EQ(static_cast<ExclusionFeature*>(copy->GetChild(4))->GetRadius(), 3.0f);
        EXPECT_FLOAT_EQ(static_cast<LocationFeature*>(copy->GetChild(5))->GetRadius(), 1.6f);
        auto* attached = dynamic_cast<ExclusionFeature*>(copy->GetChild(1));
        auto* free2 = dynamic_cast<ExclusionFeature*>(copy->GetChild(2));
        auto* location = dynamic_cast<LocationFeature*>(copy->GetChild(3));
        ASSERT_NE(attached, nullptr);
        ASSERT_NE(free2, nullptr);
        ASSERT_NE(location, nullptr);
        EXPECT_FLOAT_EQ(attached->GetRadius(), 2.5f);
        EXPECT_EQ(attached->GetXYZ(), Point3d(1, 2, 3));
        // The attached exclusion is linked to its atom again, and the excluded location gets its
        // "Excluded" label back.
        EXPECT_EQ(attached->GetNumItemsMonitoring(), 1);
        EXPECT_FLOAT_EQ(free2->GetRadius(), 1.25f);
        EXPECT_EQ(free2->GetXYZ(), Point3d(4, 5, 6));
        EXPECT_FLOAT_EQ(location->GetRadius(), 0.75f);
        EXPECT_TRUE(location->GetIsExcluded());
        EXPECT_EQ(location->GetLabel(), "Excluded");
        EXPECT_EQ(location->GetXYZ(), Point3d(1, 2, 3));
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
