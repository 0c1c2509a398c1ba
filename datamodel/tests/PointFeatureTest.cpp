// The feature mark and the point features: which classes are features, the
// face that answers for them, best types, type texts, point offsets, their
// properties and stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/LineMonitor.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/monitors/QueryPoint.h"
#include "datamodel/monitors/VectorMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Copies the pointers into a new collection in vector order, for the static tests and constructors
// that take a selection.
OrdCollection Collect(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

// ---- The feature mark

TEST(QueryFeature, EveryFeatureClassAndNoPlainMonitorIsAFeature)
{
    // Names carry the "XX" class prefix. The plain monitors and queries are not features, while
    // vectors, point features, offsets and the query atom, bond and point are.
    const struct {
        const char* className;
        bool feature;
    } rows[] = {
        {"XXCentroidMonitor", false}, {"XXLineMonitor", false},      {"XXPlaneMonitor", false},
        {"XXNormalMonitor", false},   {"XXDistanceMonitor", false},  {"XXAngleMonitor", false},
        {"XXQuery", false},           {"XXQueryOp", false},          {"XXVectorMonitor", true},
        {"XXPointFeature", true},     {"XXPointOffsetFeature", true}, {"XXQueryAtom", true},
        {"XXQueryBond", true},        {"XXQueryPoint", true},
    };
    // QueryFeature has a registered class type and name but no prototype instance, so it works
    // only as a mark that other classes test with IsA.
    ASSERT_NE(QueryFeature::classType, 0u);
    EXPECT_EQ(Base::FindClassType("XXQueryFeature"), QueryFeature::classType);
    EXPECT_EQ(Base::FindClassInstance("XXQueryFeature"), nullptr);
    for (const auto& row : rows) {
        const Base* prototype = Base::FindClassInstance(row.className);
        ASSERT_NE(prototype, nullptr) << row.className;
        EXPECT_STREQ(prototype->GetClassName(), row.className);
        EXPECT_EQ(prototype->IsA(QueryFeature::classType), row.feature) << row.className;
        EXPECT_TRUE(prototype->IsA(prototype->GetClassType())) << row.className;
        EXPECT_TRUE(prototype->IsA(Object::classType)) << row.className;
    }
    // The mark crosses the hierarchy: a point feature is also a centroid monitor, and a query atom
    // is a QueryOp but not a GeometryMonitor, while a query bond is one.
    EXPECT_TRUE(PointFeature::classInstance.IsA(CentroidMonitor::classType));
    EXPECT_TRUE(QueryAtom::classInstance.IsA(QueryOp::classType));
    EXPECT_FALSE(QueryAtom::classInstance.IsA(GeometryMonitor::classType));
    EXPECT_TRUE(QueryBond::classInstance.IsA(GeometryMonitor::classType));
}

// Through its feature face an object answers with its own class.
TEST(QueryFeature, TheFaceAnswersWithTheObjectsClass)
{
    // Some objects are made under root and some are free. The dynamic_cast from Object to the
    // feature face must succeed, and through it GetClassName and GetClassType give the object's
    // own class.
    TreeRoot root;
    const struct {
        Object* object;
        const char* className;
    } rows[] = {
        {new PointFeature(&root), "XXPointFeature"},
        {new PointOffsetFeature(), "XXPointOffsetFeature"},
        {new VectorMonitor(&root, Point3d(), Point3d(1, 0, 0)), "XXVectorMonitor"},
        {new QueryAtom(), "XXQueryAtom"},
        {new QueryBond(), "XXQueryBond"},
        {new QueryPoint(), "XXQueryPoint"},
    };
    for (const auto& row : rows) {
        const QueryFeature* face = dynamic_cast<const QueryFeature*>(row.object);
        ASSERT_NE(face, nullptr) << row.className;
        EXPECT_STREQ(face->GetClassName(), row.className);
        EXPECT_EQ(face->GetClassType(), row.object->GetClassType());
        EXPECT_TRUE(face->IsA(QueryFeature::classType));
        EXPECT_TRUE(face->IsA(Geometric::classType));
        // Only free objects are deleted, and through the face pointer, which needs a virtual
        // destructor on that path. Objects under root are left to the tree.
        if (row.object->GetParent() == nullptr)
            delete face;
    }
    std::string text = "kept";
    // An empty selection is accepted, and the text is left untouched.
    EXPECT_TRUE(QueryFeature::SuggestedValue(OrdCollection(), text));
    EXPECT_EQ(text, "kept");
}

// ---- Point features

struct TypedAtoms {
    TreeRoot root;
    // The second argument to SetFormalCharge is passed as 1 for every charged atom.
    Atom3d* Charged(int charge)
    {
        Atom3d* atom = NewAtom(root, "O");
        atom->SetFormalCharge(charge, 1);
        return atom;
    }
    // The numeric arguments to NewAtom are coordinates, so the hydrogens sit at x = 1, 2 … apart
    // from the heavy atom at the origin.
    Atom3d* WithHydrogens(const char* symbol, int hydrogens)
    {
        Atom3d* atom = NewAtom(root, symbol);
        for (int i = 0; i < hydrogens; ++i)
            atom->MakeBond(NewAtom(root, "H", i + 1), Bond::Single);
        return atom;
    }
    std::vector<Object*> Ring(bool aromatic)
    {
        std::vector<Object*> ring;
        // Six carbons at angles 0 to 5 radians on the unit circle, bonded in a cycle with each
        // bond flagged as in a ring.
        for (int i = 0; i < 6; ++i)
            ring.push_back(NewAtom(root, "C", std::cos(i), std::sin(i)));
        for (int i = 0; i < 6; ++i)
            static_cast<Atom3d*>(ring[i])->MakeBond(static_cast<Atom3d*>(ring[(i + 1) % 6]), Bond::Single)
                ->SetIsInRing(true);
        // Bonding perceives the hybridization again.
        for (Object* atom : ring)
            static_cast<Atom3d*>(atom)->SetHybridization(aromatic ? Atom::Sp2 : Atom::Sp3);
        return ring;
    }
};

// Each row's atoms are fresh and unbonded to the others, so only that selection decides the
// suggested type. An empty selection falls back to "Centroid", and a single point feature gives
// "Point".
TEST(PointFeature, BestTypesOfSelections)
{
    TypedAtoms atoms;
    auto* point = new PointFeature(&atoms.root);
    const struct {
        const char* name;
        std::vector<Object*> selection;
        const char* type;
    } rows[] = {
        {"carboxylate oxygen", {atoms.Charged(-1)}, "Charged_Negative"},
        {"cation", {atoms.Charged(1)}, "Charged_Positive"},
        {"hydroxyl oxygen", {atoms.WithHydrogens("O", 1)}, "Ionizable_Negative"},
        {"carbonyl oxygen", {atoms.WithHydrogens("O", 0)}, "Hydrophobe"},
        {"primary amine", {atoms.WithHydrogens("N", 2)}, "Ionizable_Positive"},
        {"tertiary amine", {atoms.WithHydrogens("N", 0)}, "Centroid"},
        {"carbon", {atoms.WithHydrogens("C", 3)}, "Centroid"},
        {"benzene", atoms.Ring(true), "Hydrophobe_Aromatic"},
        {"cyclohexane", atoms.Ring(false), "Hydrophobe"},
        {"one point feature", {point}, "Point"},
        {"nothing", {}, "Centroid"},
    };
    for (const auto& row : rows) {
        std::string text;
        EXPECT_TRUE(PointFeature::SuggestedValue(Collect(row.selection), text));
        EXPECT_EQ(text, row.type) << row.name;
    }
    // Built from a selection, the feature takes the suggested type, that type's colour, and the
    // type as its annotation.
    auto* benzene = new PointFeature(&atoms.root, Collect(atoms.Ring(true)));
    EXPECT_EQ(benzene->GetType(), "Hydrophobe_Aromatic");
    EXPECT_EQ(benzene->GetColor(), Color(74, 199, 255, 0));
    EXPECT_EQ(benzene->GetAnnotation(), "Hydrophobe_Aromatic");
}

// As shown: one atom, or an atom with a point feature, or two point features, is enough. A single
// point feature, any plain Geometric in the selection, or an empty selection is refused.
TEST(PointFeature, CanCreate)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C");
    auto* a = new PointFeature(&root);
    auto* b = new PointFeature(&root);
    auto* other = new Geometric(&root);
    EXPECT_FALSE(PointFeature::CanCreate(OrdCollection()));
    EXPECT_FALSE(PointFeature::CanCreate(Collect({a})));
    EXPECT_FALSE(PointFeature::CanCreate(Collect({a, other})));
    EXPECT_FALSE(PointFeature::CanCreate(Collect({other})));
    EXPECT_TRUE(PointFeature::CanCreate(Collect({a, b})));
    EXPECT_TRUE(PointFeature::CanCreate(Collect({atom})));
    EXPECT_TRUE(PointFeature::CanCreate(Collect({atom, a})));
}

TEST(PointFeature, TypesColourAndBlobRadius)
{
    const struct {
        const char* type;
        Color color;
        float radius;
    } rows[] = {
        {"Charged_Negative", Color(0, 0, 255, 0), 1.6f},    {"Charged_Positive", Color(255, 0, 0, 0), 1.6f},
        {"Ionizable_Negative", Color(0, 0, 255, 0), 1.6f},  {"Ionizable_Positive", Color(255, 0, 0, 0), 1.6f},
        {"Hydrophobe", Color(0, 255, 255, 0), 1.6f},        {"Hydrophobe_Aromatic", Color(74, 199, 255, 0), 1.6f},
        {"Hydrophobe_Aliphatic", Color(0, 172, 255, 0), 1.6f}, {"Ring_Aromatic_Vector", Color(255, 162, 0, 0), 1.6f},
        {"Ring_Aromatic_Normal", Color(255, 162, 0, 0), 1.6f}, {"Ring_Aromatic_Centroid", Color(255, 162, 0, 0), 1.6f},
        {"Centroid", Color(0, 255, 0, 0), 1.6f},            {"Point", Color(0, 255, 0, 0), 1.6f},
        {"HBAcceptor_Head", Color(0, 255, 0, 0), 2.2f},     {"HBAcceptor_Tail", Color(0, 255, 0, 0), 1.6f},
        {"HBAcceptor_Lipid", Color(0, 255, 0, 0), 1.6f},    {"HBDonor_Head", Color(255, 0, 255, 0), 2.2f},
        {"HBDonor_Tail", Color(255, 0, 255, 0), 1.6f},      {"Something", Color(0, 255, 0, 0), 1.6f},
    };
    // SetType replaces the colour set before it, so each row shows the type's own colour. Only the
    // two "_Head" types take the 2.2 radius, and an unknown type takes Centroid's green and 1.6.
    for (const auto& row : rows) {
        PointFeature feature;
        feature.SetColor(Color(1, 2, 3, 0));
        feature.SetType(row.type);
        EXPECT_EQ(feature.GetColor(), row.color) << row.type;
        EXPECT_FLOAT_EQ(feature.GetBlobRadius(), row.radius) << row.type;
    }
    // The same type again keeps a colour the user chose.
    TreeRoot root;
    auto* feature = new PointFeature(&root);
    EXPECT_EQ(feature->GetType(), "Point");
    feature->SetColor(Color(9, 9, 9, 0));
    // A new feature is typed "Point". Setting the identical type keeps the user's colour, but
    // "point" differs in case and resets it to green, so that comparison is case-sensitive.
    feature->SetType("Point");
    EXPECT_EQ(feature->GetColor(), Color(9, 9, 9, 0));
    feature->SetType("point");
    EXPECT_EQ(feature->GetColor(), Color(0, 255, 0, 0));
}

TEST(PointFeature, TypeFromText)
{
    const struct {
        const char* text;
        const char* type; // empty: refused
    } rows[] = {
        {"AROMATIC HYDrophobe", "Hydrophobe_Aromatic"},
        {"hyd alip", "Hydrophobe_Aliphatic"},
        {"hydro", "Hydrophobe"},
        {"Ion pos", "Ionizable_Positive"},
        {"ionizable", "Ionizable_Negative"},
        {"charged POS", "Charged_Positive"},
        {"charge", "Charged_Negative"},
        {"Centroid", "Centroid"},
        {"donor", ""},
        {"", ""},
    };
    // Matching takes words in any order and case and accepts shortened words: "hydro" alone is
    // Hydrophobe, while "ionizable" and "charge" alone fall to the negative kinds. A refused text
    // returns false and keeps "Point".
    for (const auto& row : rows) {
        PointFeature feature;
        feature.SetType("Point");
        const bool set = feature.SetPropertyFromString("type", row.text);
        EXPECT_EQ(set, *row.type != '\0') << row.text;
        EXPECT_EQ(feature.GetPropertyAsString("Type"), *row.type != '\0' ? row.type : "Point") << row.text;
    }
    PointFeature feature;
    // Property names match without case, and the answer carries the canonical "Type". The choice
    // list has 8 values, from Hydrophobe_Aromatic to Centroid.
    const ObjectProperty type = feature.GetPropertyAsObjectProperty("TYPE");
    EXPECT_EQ(type.GetName(), "Type");
    EXPECT_EQ(type.GetPropertyType(), ObjectProperty::ChoiceProperty);
    std::vector<std::string> values;
    type.GetAllValues(values);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values.front(), "Hydrophobe_Aromatic");
    EXPECT_EQ(values.back(), "Centroid");
}

// A point survives the loss of its items at its last position and is drawn
// as a ball there; a copy keeps type, colour and movability.
TEST(PointFeature, SurvivesItsItemsAndIsCopiedWhole)
{
    // The two chain atoms make a Hydrophobe at their midpoint, 0.75, with the annotation 0.3 above
    // it in z.
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* feature = new PointFeature(&root, Collect({atoms[0], atoms[1]}));
    EXPECT_EQ(feature->GetType(), "Hydrophobe");
    EXPECT_EQ(feature->GetXYZ(), Point3d(0.75, 0, 0));
    EXPECT_EQ(feature->GetAnnotationXYZ(), Point3d(0.75, 0, 0.3));
    feature->SetColor(Color(1, 2, 3, 0));
    feature->SetMovable(false);

    // ReadBack gives one root per stored form, and each copy keeps type, user colour, position and
    // both monitored items.
    StoredFormsTest::ReadBack read(root);
    for (Object* copy : read.Roots()) {
        auto* feature2 = static_cast<PointFeature*>(copy->GetChild(3));
        EXPECT_EQ(feature2->GetType(), "Hydrophobe");
        EXPECT_EQ(feature2->GetColor(), Color(1, 2, 3, 0));
        EXPECT_EQ(feature2->GetXYZ(), Point3d(0.75, 0, 0));
        ASSERT_EQ(feature2->GetNumItemsMonitoring(), 2);
    }

    // Deleting one atom leaves one item, and the point moves to that atom (1.5), then follows it
    // to 2. Deleting that atom too leaves the feature alone under root, still at 2.
    delete atoms[0];
    ASSERT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(feature->GetNumItemsMonitoring(), 1);
    EXPECT_EQ(feature->GetXYZ(), Point3d(1.5, 0, 0));
    atoms[1]->SetXYZ(Point3d(2, 0, 0));
    EXPECT_EQ(feature->GetXYZ(), Point3d(2, 0, 0));
    delete atoms[1];
    ASSERT_EQ(root.GetNumChildren(), 1);
    EXPECT_EQ(feature->GetXYZ(), Point3d(2, 0, 0));
    // Left free, but not movable.
    feature->SetXYZ(Point3d(5, 5, 5));
    EXPECT_EQ(feature->GetXYZ(), Point3d(2, 0, 0));
    DisplayList3D list;
    // With no items, it draws a single opaque ball of radius 0.3.
    feature->Display(list);
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 1);
    EXPECT_FLOAT_EQ(list.GetOpaqueSphere(0).GetRadius(), 0.3f);
}

// ---- Point offsets

TEST(PointOffsetFeature, LiesAnAbsoluteOrFractionalWayAlong)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C", 4);
    // a is at the origin and b at x = 4. As a fraction, 0.25 lies at x = 1; as a distance it lies
    // 0.25 units from a. The annotation sits 0.4 above in z.
    auto* fraction = new PointOffsetFeature(&root, a, b, 0.25f, true);
    auto* absolute = new PointOffsetFeature(&root, a, b, 0.25f, false);
    EXPECT_EQ(fraction->GetPoint(), Point3d(1, 0, 0));
    EXPECT_EQ(absolute->GetXYZ(), Point3d(0.25, 0, 0));
    EXPECT_EQ(absolute->GetAnnotationXYZ(), Point3d(0.25, 0, 0.4));
    // The position comes from the items, so SetXYZ does nothing.
    absolute->SetXYZ(Point3d(9, 9, 9));
    EXPECT_EQ(absolute->GetXYZ(), Point3d(0.25, 0, 0));
    // Moving b to (0, 8, 0) gives 0.25 × 8 = 2 along y, and an offset of 0.5 gives 4.
    b->SetXYZ(Point3d(0, 8, 0));
    EXPECT_EQ(fraction->GetXYZ(), Point3d(0, 2, 0));
    ASSERT_TRUE(fraction->SetPropertyFromString("offset", "0.5"));
    EXPECT_EQ(fraction->GetXYZ(), Point3d(0, 4, 0));
    // A fractional offset shows two decimals and "%"; with the label cleared, only the number
    // remains.
    EXPECT_EQ(fraction->GetAnnotation(), "PointOffset:0.50%");
    EXPECT_EQ(absolute->GetAnnotation(), "PointOffset:0.25");
    absolute->SetLabel("");
    EXPECT_EQ(absolute->GetAnnotation(), "0.25");
    EXPECT_FALSE(fraction->HasNormal());

    DisplayList3D list;
    fraction->Display(list);
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 1);
    EXPECT_EQ(list.GetOpaqueSphere(0).GetCenter(), Point3d(0, 4, 0));
    // Deleted with either item.
    delete b;
    EXPECT_EQ(root.GetNumChildren(), 1);
}

TEST(PointOffsetFeature, AlongANormalTheNormalGoesSecond)
{
    TreeRoot root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C", 4);
    Atom3d* c = NewAtom(root, "C", 0, 4);
    auto* plane = new PlaneMonitor(&root, Collect({a, b, c}));
    Atom3d* above = NewAtom(root, "C", 1, 1, 3);
    auto* normal = new NormalMonitor(&root, plane, above);
    // The normal is passed first but stored second, with the atom as item 0, and the point lies 2
    // units from the atom along the plane's normal.
    auto* offset = new PointOffsetFeature(&root, normal, above, 2.0f, false);
    ASSERT_EQ(offset->GetNumItemsMonitoring(), 2);
    EXPECT_EQ(offset->GetItem(0), above);
    EXPECT_EQ(offset->GetItem(1), normal);
    EXPECT_TRUE(offset->HasNormal());
    const Point3d expected = Point3d(1, 1, 3) + 2.0 * plane->GetNormal();
    EXPECT_TRUE(offset->GetXYZ().Compare(expected, 1e-5));

    // The selection order is normalised the same way, and a selection-built offset is labelled
    // "PointOffset".
    auto* fromSelection = new PointOffsetFeature(&root, Collect({normal, above}), 1.0f, false);
    EXPECT_EQ(fromSelection->GetItem(0), above);
    EXPECT_EQ(fromSelection->GetLabel(), "PointOffset");
    // Three atoms are not a valid pair: no items, no label, and the percent flag is false even
    // though true was asked for.
    auto* tooMany = new PointOffsetFeature(&root, Collect({a, b, c}), 1.0f, true);
    EXPECT_EQ(tooMany->GetNumItemsMonitoring(), 0);
    EXPECT_EQ(tooMany->GetLabel(), "");
    EXPECT_FALSE(tooMany->GetIsPercent());
}

TEST(PointOffsetFeature, PropertiesAndStaticTests)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    // Made without a parent, on the stack.
    PointOffsetFeature feature(nullptr, atoms[0], atoms[1], 1.0f, false);
    // Text that is not a number, NaN, infinity, a value beyond float range and empty text are all
    // refused, so the offset stays "1.0".
    for (const char* text : {"x", "nan", "inf", "1e40", ""})
        EXPECT_FALSE(feature.SetPropertyFromString("Offset", text)) << text;
    EXPECT_EQ(feature.GetPropertyAsString("Offset"), "1.0");
    EXPECT_TRUE(feature.SetPropertyFromString("IS PERCENT", "true"));
    EXPECT_EQ(feature.GetPropertyAsString("Is Percent"), "True");
    // "yes" is accepted but reads as false: only "true" sets the flag.
    EXPECT_TRUE(feature.SetPropertyFromString("Is Percent", "yes"));
    EXPECT_EQ(feature.GetPropertyAsString("Is Percent"), "False");
    ObjectProperty::Array properties;
    feature.GetProperties(properties);
    ASSERT_GE(properties.size(), 2u);
    // The feature's own two properties come last, Offset then the boolean Is Percent.
    EXPECT_EQ(properties[properties.size() - 2].GetName(), "Offset");
    EXPECT_EQ(properties.back().GetName(), "Is Percent");
    EXPECT_EQ(properties.back().GetPropertyType(), ObjectProperty::BooleanProperty);

    std::string text;
    EXPECT_TRUE(PointOffsetFeature::SuggestedValue(OrdCollection(), text));
    EXPECT_EQ(text, "2.0");
    // Exactly two atoms are needed; one or three are refused.
    EXPECT_TRUE(PointOffsetFeature::CanCreate(Collect({atoms[0], atoms[2]})));
    EXPECT_FALSE(PointOffsetFeature::CanCreate(Collect({atoms[0]})));
    EXPECT_FALSE(PointOffsetFeature::CanCreate(Collect({atoms[0], atoms[1], atoms[2]})));
}

TEST(PointOffsetFeature, RoundTripsThroughBothForms)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    // The chain atoms sit at 0 and 1.5. Half way as a fraction is 0.75, and 0.25 units from
    // atoms[1] back toward atoms[0] is 1.25, so direction runs from the first item to the second.
    new PointOffsetFeature(&root, atoms[0], atoms[1], 0.5f, true);
    new PointOffsetFeature(&root, atoms[1], atoms[0], 0.25f, false);
    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        // Children 3 and 4 are the two offsets, in creation order, in each read copy.
        auto* first = static_cast<PointOffsetFeature*>(copy->GetChild(3));
        auto* second = static_cast<PointOffsetFeature*>(copy->GetChild(4));
        EXPECT_FLOAT_EQ(first->GetOffset(), 0.5f);
        EXPECT_TRUE(first->GetIsPercent());
        EXPECT_TRUE(first->GetXYZ().Compare(Point3d(0.75, 0, 0), 1e-6));
        EXPECT_FLOAT_EQ(second->GetOffset(), 0.25f);
        EXPECT_FALSE(second->GetIsPercent());
        EXPECT_TRUE(second->GetXYZ().Compare(Point3d(1.25, 0, 0), 1e-6));
        EXPECT_EQ(second->GetLabel(), "PointOffset");
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
