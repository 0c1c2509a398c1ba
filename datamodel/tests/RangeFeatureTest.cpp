// The range features (distance, angle, dihedral bounds) and the geometric
// features (line, plane, normal, centroid): class identity, suggested values,
// the "Range" text, re-centring, deletion policy and both stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Returns an OrdCollection holding the given objects in list order. It is the selection passed to
// SuggestedValue and the item list for the feature constructors that take a collection.
OrdCollection RangeCollection(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

// Looks for the key as one contiguous run anywhere in the written bytes. This checks which keys
// the keyed form uses without parsing it.
bool Holds(const StoredFormsTest::Bytes& bytes, const std::string& text)
{
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Each row pairs a feature class with the monitor class it must derive from. Every feature must be
// found by its registered name, report that same name, and be both a QueryFeature and its monitor.
TEST(RangeFeature, ClassesAreFeaturesOfTheirMonitors)
{
    const struct {
        const char* className;
        const char* baseName;
    } rows[] = {
        {"XXDistanceFeature", "XXDistanceMonitor"}, {"XXAngleFeature", "XXAngleMonitor"},
        {"XXDihedralFeature", "XXDihedralMonitor"}, {"XXLineFeature", "XXLineMonitor"},
        {"XXPlaneFeature", "XXPlaneMonitor"},       {"XXNormalFeature", "XXNormalMonitor"},
        {"XXCentroidFeature", "XXCentroidMonitor"},
    };
    for (const auto& row : rows) {
        const Base* prototype = Base::FindClassInstance(row.className);
        ASSERT_NE(prototype, nullptr) << row.className;
        EXPECT_STREQ(prototype->GetClassName(), row.className);
        EXPECT_TRUE(prototype->IsA(QueryFeature::classType)) << row.className;
        EXPECT_TRUE(prototype->IsA(Base::FindClassType(row.baseName))) << row.className;
        // The plain monitor prototype is not a QueryFeature, so the feature role belongs to the
        // subclass alone.
        EXPECT_FALSE(Base::FindClassInstance(row.baseName)->IsA(QueryFeature::classType)) << row.baseName;
        // Checks that the prototype really is a QueryFeature object through the C++ type, not only
        // through IsA.
        const auto* face = dynamic_cast<const QueryFeature*>(prototype);
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face->GetClassName(), row.className);
    }
}

// Atom a lies 3 from b, so the distance suggestion is 3 ± 0.5, printed as "2.50 - 3.50". Atom c
// lies 1.5 from b at 109.47° from the x axis that a lies on. The angle a-b-c is therefore 109.47,
// and its suggestion is ± 10. A selection of the wrong size returns false. Normal and plane return
// true but leave the text unchanged.
TEST(RangeFeature, SuggestedValues)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C", 3, 0, 0);
    Atom3d* b = NewAtom(root, "C");
    const double radians = 109.47 * M_PI / 180.0;
    Atom3d* c = NewAtom(root, "C", 1.5 * std::cos(radians), 1.5 * std::sin(radians), 0);
    const OrdCollection two = RangeCollection({a, b});
    const OrdCollection three = RangeCollection({a, b, c});
    const OrdCollection one = RangeCollection({a});
    const struct {
        const char* name;
        bool (*suggest)(const OrdCollection&, std::string&);
        const OrdCollection* selection;
        bool expected;
        const char* text;
    } rows[] = {
        {"distance of two", DistanceFeature::SuggestedValue, &two, true, "2.50 - 3.50"},
        {"distance of one", DistanceFeature::SuggestedValue, &one, false, "kept"},
        {"angle of three", AngleFeature::SuggestedValue, &three, true, "99.47 - 119.47"},
        {"angle of two", AngleFeature::SuggestedValue, &two, false, "kept"},
        {"dihedral of two", DihedralFeature::SuggestedValue, &two, false, "kept"},
        {"normal", NormalFeature::SuggestedValue, &two, true, "kept"},
        {"centroid", CentroidFeature::SuggestedValue, &three, false, "kept"},
        {"plane of three", PlaneFeature::SuggestedValue, &three, true, "kept"},
    };
    for (const auto& row : rows) {
        // The text is preset so each row shows whether the call wrote to it.
        std::string text = "kept";
        EXPECT_EQ(row.suggest(*row.selection, text), row.expected) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
    // A bonded chain p0-p1-p2-p3 twisted by a right angle.
    Atom3d* p0 = NewAtom(root, "C", 0, 1, 0);
    // The axis p1-p2 lies along x. p0 leans along +y and p3 along +z, so the dihedral is 90° with
    // a window of ± 10. Its sign depends on the convention, so both texts are accepted.
    Atom3d* p1 = NewAtom(root, "C");
    Atom3d* p2 = NewAtom(root, "C", 1.5, 0, 0);
    Atom3d* p3 = NewAtom(root, "C", 1.5, 0, 1);
    p0->MakeBond(p1, Bond::Single);
    p1->MakeBond(p2, Bond::Single);
    p2->MakeBond(p3, Bond::Single);
    std::string text;
    ASSERT_TRUE(DihedralFeature::SuggestedValue(RangeCollection({p0, p1, p2, p3}), text));
    EXPECT_TRUE(text == "80.00 - 100.00" || text == "-100.00 - -80.00") << text;
}

// A valid range text sets both bounds with the smaller one first, so "5 - 3" gives 3 and 5. Both
// "-" and "to" work as separators. Text that fails to parse, including nan, inf, a value beyond
// float range or an unknown separator, returns false and keeps the old bounds 1 and 2.
TEST(RangeFeature, RangeTextIsReadAndOrdered)
{
    const struct {
        const char* text;
        bool read;
        float lower;
        float upper;
    } rows[] = {
        {"5 - 3", true, 3.0f, 5.0f},       {"2.5 to 3.5", true, 2.5f, 3.5f}, {"  1 -  -2", true, -2.0f, 1.0f},
        {"5", false, 1.0f, 2.0f},          {"5 -", false, 1.0f, 2.0f},       {"nan - 3", false, 1.0f, 2.0f},
        {"1 - inf", false, 1.0f, 2.0f},    {"x - 3", false, 1.0f, 2.0f},     {"1 - 1e40", false, 1.0f, 2.0f},
        {"1 abcdefghijklm 2", false, 1.0f, 2.0f}, {"", false, 1.0f, 2.0f},
    };
    for (const auto& row : rows) {
        // No parent and no atoms are needed here, because only the range text is parsed.
        DistanceFeature feature(nullptr, nullptr, nullptr, 1.0f, 2.0f);
        EXPECT_EQ(feature.SetPropertyFromString("range", row.text), row.read) << row.text;
        EXPECT_FLOAT_EQ(feature.GetLower(), row.lower) << row.text;
        EXPECT_FLOAT_EQ(feature.GetUpper(), row.upper) << row.text;
    }
}

TEST(RangeFeature, RangeTextsPropertiesAndAnnotation)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    // Moves the fourth atom off the line of the first three, so that a dihedral over them is
    // defined.
    atoms[3]->SetXYZ(Point3d(4.5, 1, 0));
    auto* distance = new DistanceFeature(&root, atoms[0], atoms[1], 99.47f, 119.47f);
    auto* angle = new AngleFeature(&root, atoms[0], atoms[1], atoms[2], 99.47f, 119.47f);
    auto* dihedral = new DihedralFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2], atoms[3]}), 99.47f, 119.47f);
    // The current locale name is copied into a string, because a later setlocale call may
    // overwrite the buffer it returns.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Under a locale with a decimal comma, the texts below still use points. This shows that
    // formatting and parsing ignore LC_NUMERIC.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const std::string texts[] = {distance->GetPropertyAsString("Range"), angle->GetPropertyAsString("RANGE"),
                                 dihedral->GetPropertyAsString("range")};
    const bool read = angle->SetPropertyFromString("Range", "10.5 - 20.25");
    // Restores the locale before the checks, so later tests run under the original locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    // Distance and dihedral ranges print one decimal, 99.47 becoming 99.5. The angle range prints
    // none. The property name matches regardless of case.
    EXPECT_EQ(texts[0], "99.5 - 119.5");
    EXPECT_EQ(texts[1], "99 - 119");
    EXPECT_EQ(texts[2], "99.5 - 119.5");
    EXPECT_TRUE(read);
    EXPECT_FLOAT_EQ(angle->GetUpper(), 20.25f);

    // Each range feature has an empty annotation. Its last property is a plain "Range" that
    // matches the string getter.
    for (GeometryMonitor* feature : std::vector<GeometryMonitor*>{distance, angle, dihedral}) {
        EXPECT_EQ(feature->GetAnnotation(), "") << feature->GetClassName();
        ObjectProperty::Array properties;
        feature->GetProperties(properties);
        ASSERT_FALSE(properties.empty());
        EXPECT_EQ(properties.back().GetName(), "Range");
        EXPECT_EQ(properties.back().GetPropertyType(), ObjectProperty::PlainProperty);
        EXPECT_EQ(properties.back().GetStringValue(), feature->GetPropertyAsString("Range"));
    }
    // The distance value itself prints two decimals. The first two chain atoms lie 1.5 apart.
    EXPECT_EQ(distance->GetPropertyAsString("Distance"), "1.50");
}

// Setting the distance to 4 moves the atoms and re-centres the range on the new value, keeping its
// width of 1: 3.5 to 4.5.
TEST(RangeFeature, SettingTheDistanceRecentresTheRangeOnlyWhenItMoves)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C", 3);
    auto* feature = new DistanceFeature(&root, RangeCollection({a, b}), 2.5f, 3.5f);
    ASSERT_TRUE(feature->SetDistance(4.0));
    EXPECT_NEAR(feature->GetDistance(), 4.0, 1e-5);
    EXPECT_FLOAT_EQ(feature->GetLower(), 3.5f);
    EXPECT_FLOAT_EQ(feature->GetUpper(), 4.5f);

    // With both atoms at one point there is no direction to move along. SetDistance fails, and the
    // range stays as it was.
    b->SetXYZ(Point3d());
    EXPECT_FALSE(feature->SetDistance(6.0));
    EXPECT_FLOAT_EQ(feature->GetLower(), 3.5f);
    EXPECT_FLOAT_EQ(feature->GetUpper(), 4.5f);
}

// Deleting atom 0 removes every feature that monitors it, and the normal goes with the plane it
// depends on. The centroid stays and is recomputed over its remaining atoms.
TEST(RangeFeature, DeletionPolicy)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    new DistanceFeature(&root, atoms[0], atoms[1], 1, 2);
    new AngleFeature(&root, atoms[0], atoms[1], atoms[2], 1, 2);
    new DihedralFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2], atoms[3]}), 1, 2);
    new LineFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2]}));
    auto* plane = new PlaneFeature(&root, atoms[0], atoms[1], atoms[3]);
    atoms[3]->SetXYZ(Point3d(4.5, 1, 0));
    Atom3d* above = NewAtom(root, "C", 1, 1, 3);
    auto* normal = new NormalFeature(&root, RangeCollection({plane, above}));
    // A normal built from a plane and an atom is labelled "PointNormal" and monitors those two
    // items.
    EXPECT_EQ(normal->GetLabel(), "PointNormal");
    EXPECT_EQ(normal->GetNumItemsMonitoring(), 2);
    auto* centroid = new CentroidFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2]}));
    // The centroid of the first three chain atoms is (1.5, 0, 0).
    EXPECT_TRUE(centroid->GetXYZ().Compare(Point3d(1.5, 0, 0), 1e-6));

    delete atoms[0];
    // Only the centroid is left.
    std::vector<Object*> left;
    // Only QueryFeature children are counted, so atoms and bonds are skipped.
    for (int i = 0; i < root.GetNumChildren(); ++i)
        if (root.GetChild(i)->IsA(QueryFeature::classType))
            left.push_back(root.GetChild(i));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), centroid);
    // With atom 0 gone, the centroid is the mean of the atoms at 1.5 and 3 on x, which is 2.25.
    EXPECT_TRUE(centroid->GetXYZ().Compare(Point3d(2.25, 0, 0), 1e-6));
}

// The keyed form stores distance and angle bounds under their own class names, while dihedral
// bounds use DihedralMonitor keys. Every copy read back must keep the child order, the bounds and
// the item counts.
TEST(RangeFeature, BoundsAndIdentityRoundTripThroughBothForms)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    atoms[3]->SetXYZ(Point3d(4.5, 1, 0));
    new DistanceFeature(&root, atoms[0], atoms[1], 1.25f, 2.5f);
    new AngleFeature(&root, atoms[0], atoms[1], atoms[2], 100.5f, 120.25f);
    new DihedralFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2], atoms[3]}), -30.5f, 30.25f);
    auto* plane = new PlaneFeature(&root, atoms[0], atoms[1], atoms[3]);
    new NormalFeature(&root, RangeCollection({plane, atoms[2]}));
    new CentroidFeature(&root, RangeCollection({atoms[0], atoms[1]}));
    new LineFeature(&root, RangeCollection({atoms[0], atoms[1], atoms[2]}));

    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    for (const char* key : {"DistanceFeature Lower Bound", "DistanceFeature Upper Bound", "AngleFeature Lower",
                            "AngleFeature Upper", "DihedralMonitor Lower", "DihedralMonitor Upper"})
        EXPECT_TRUE(Holds(keyed, key)) << key;

    StoredFormsTest::ReadBack read(root);
    // Each of the two roots read back is checked the same way.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        // Four atoms and three bonds come first.
        ASSERT_EQ(copy->GetNumChildren(), 14);
        // The seven features follow the atoms and bonds at indices 7 to 13, in the order they were
        // created.
        auto* distance = dynamic_cast<DistanceFeature*>(copy->GetChild(7));
        auto* angle = dynamic_cast<AngleFeature*>(copy->GetChild(8));
        auto* dihedral = dynamic_cast<DihedralFeature*>(copy->GetChild(9));
        ASSERT_NE(distance, nullptr);
        ASSERT_NE(angle, nullptr);
        ASSERT_NE(dihedral, nullptr);
        // 1.25 prints as "1.2" in the one-decimal text, while GetLower still returns 1.25. The
        // text rounding does not touch the stored bound.
        EXPECT_EQ(distance->GetPropertyAsString("Range"), "1.2 - 2.5");
        EXPECT_FLOAT_EQ(distance->GetLower(), 1.25f);
        EXPECT_FLOAT_EQ(angle->GetLower(), 100.5f);
        EXPECT_FLOAT_EQ(angle->GetUpper(), 120.25f);
        EXPECT_FLOAT_EQ(dihedral->GetLower(), -30.5f);
        EXPECT_FLOAT_EQ(dihedral->GetUpper(), 30.25f);
        EXPECT_EQ(dihedral->GetNumItemsMonitoring(), 4);
        EXPECT_NE(dynamic_cast<PlaneFeature*>(copy->GetChild(10)), nullptr);
        auto* normal = dynamic_cast<NormalFeature*>(copy->GetChild(11));
        ASSERT_NE(normal, nullptr);
        EXPECT_EQ(normal->GetLabel(), "PointNormal");
        EXPECT_EQ(normal->GetNumItemsMonitoring(), 2);
        EXPECT_NE(dynamic_cast<CentroidFeature*>(copy->GetChild(12)), nullptr);
        EXPECT_NE(dynamic_cast<LineFeature*>(copy->GetChild(13)), nullptr);
    }
}

// TreeCopy must carry the bounds over. Three atoms and two bonds come first, so the angle is child
// 5.
TEST(RangeFeature, TreeCopiesKeepTheBounds)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    new AngleFeature(&root, atoms[0], atoms[1], atoms[2], 100.0f, 120.0f);
    // The unique_ptr owns the copy and frees the whole copied tree when the test ends.
    std::unique_ptr<Object> copy(root.TreeCopy());
    auto* angle = dynamic_cast<AngleFeature*>(copy->GetChild(5));
    ASSERT_NE(angle, nullptr);
    EXPECT_FLOAT_EQ(angle->GetLower(), 100.0f);
    EXPECT_FLOAT_EQ(angle->GetUpper(), 120.0f);
    ASSERT_EQ(angle->GetNumItemsMonitoring(), 3);
    // The copy's items are the copied atoms, whose parent is the copy, not the original root.
    EXPECT_EQ(angle->GetItem(0)->GetParent(), copy.get());
}

} // namespace
} // namespace Orlun_MolecularDataModel
