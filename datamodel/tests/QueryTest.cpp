// Query roots, logic nodes and the query atoms, bonds and points: lists,
// properties, visibility, glyphs, static tests and stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/monitors/QueryPoint.h"
#include "datamodel/monitors/VectorMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Puts the objects into an OrdCollection in the given order, the form the static CanCreate and
// SuggestedValue checks take.
OrdCollection QueryCollection(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

TEST(Query, ARootIsLabelledAndDrawsNothing)
{
    TreeRoot root;
    auto* query = new Query(&root);
    // A Query is labelled "QueryRoot" whether made under a tree or standing alone, and Display
    // adds nothing to the list.
    EXPECT_EQ(query->GetLabel(), "QueryRoot");
    EXPECT_EQ(Query().GetLabel(), "QueryRoot");
    DisplayList3D list;
    query->Display(list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(QueryOp, QueryLogicAndRoot)
{
    // Each row holds the text given to Query Logic, whether it is taken, and the text after. Texts
    // match regardless of case and are shown in their own spelling. NoOp, Xor and an empty text
    // are refused and leave And. The property name also matches regardless of case.
    const struct {
        const char* text;
        bool taken;
        const char* after;
    } rows[] = {
        {"or", true, "Or"},         {"AND", true, "And"}, {"Exclude", true, "Exclude"}, {"fit", true, "Fit"},
        {"NoOp", false, "And"},     {"Xor", false, "And"}, {"", false, "And"},
    };
    for (const auto& row : rows) {
        QueryOp op(nullptr, QueryOp::And);
        EXPECT_EQ(op.SetPropertyFromString("query logic", row.text), row.taken) << row.text;
        EXPECT_EQ(op.GetPropertyAsString("Query Logic"), row.after) << row.text;
    }
    QueryOp op;
    // A default QueryOp is NoOp. An op code outside the known ones shows as "", and GetOp leaves
    // the given string as it was.
    EXPECT_EQ(op.GetPropertyAsString("Query Logic"), "NoOp");
    op.SetOp(static_cast<QueryOp::OpType>(9));
    EXPECT_EQ(op.GetPropertyAsString("Query Logic"), "");
    std::string text = "kept";
    op.GetOp(text);
    EXPECT_EQ(text, "kept");

    ObjectProperty::Array properties;
    op.GetProperties(properties);
    // Query Logic is listed last, as a choice property; once Root is set, Root comes last instead.
    EXPECT_EQ(properties.back().GetName(), "Query Logic");
    EXPECT_EQ(properties.back().GetPropertyType(), ObjectProperty::ChoiceProperty);
    EXPECT_TRUE(op.SetPropertyFromString("Root", "TRUE"));
    EXPECT_TRUE(op.GetRoot());
    properties.clear();
    op.GetProperties(properties);
    EXPECT_EQ(properties.back().GetName(), "Root");
    EXPECT_EQ(op.GetPropertyAsString("root"), "True");
    // "TRUE" sets Root and shows "True"; "yes" is taken but sets it to false.
    EXPECT_TRUE(op.SetPropertyFromString("Root", "yes"));
    EXPECT_FALSE(op.GetRoot());
}

TEST(QueryOp, FitValuesAreListedOnceSetAndMustBeFiniteNumbers)
{
    QueryOp op;
    ObjectProperty::Array before;
    op.GetProperties(before);
    // Intercept and Minimum Fit both refuse a non-number, NaN, infinity, 1e50 (beyond the float
    // range) and an empty text. A refused Minimum Fit is not added to the properties.
    for (const char* text : {"x", "nan", "inf", "1e50", ""}) {
        EXPECT_FALSE(op.SetPropertyFromString("Minimum Fit", text)) << text;
        EXPECT_FALSE(op.SetPropertyFromString("Intercept", text)) << text;
    }
    EXPECT_FALSE(op.HasProperty("Minimum Fit"));
    ASSERT_TRUE(op.SetPropertyFromString("minimum fit", "0.5"));
    ObjectProperty::Array after;
    // Once set, Minimum Fit appears as one more property, readable but not writable, printed to
    // width 8 with three decimals.
    op.GetProperties(after);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().GetName(), "Minimum Fit");
    EXPECT_TRUE(after.back().IsReadable());
    EXPECT_FALSE(after.back().IsWritable());
    EXPECT_EQ(op.GetPropertyAsString("Minimum Fit"), "   0.500");

    op.SetProperty("Present", "A1", 6);
    // "Present" is set as a user text, yet its ObjectProperty, found by a lower-case name, has the
    // boolean type, while its text form is still "A1".
    const ObjectProperty present = op.GetPropertyAsObjectProperty("present");
    EXPECT_EQ(present.GetName(), "Present");
    EXPECT_EQ(present.GetPropertyType(), ObjectProperty::BooleanProperty);
    EXPECT_EQ(op.GetPropertyAsString("Present"), "A1");
}

TEST(QueryOp, ShowingAnOrNodeHidesItsLogicChildren)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "C");
    auto* orNode = new QueryOp(&root, QueryOp::Or);
    auto* logic = new QueryOp(orNode, QueryOp::And);
    auto* point = new QueryPoint(orNode, QueryOp::NoOp);
    auto* other = new Geometric(orNode);
    // Hiding and then showing an Or node shows the node and its Geometric child but hides its
    // QueryOp and QueryPoint children.
    orNode->SetInvisible(true);
    orNode->SetVisible(true);
    EXPECT_TRUE(orNode->IsVisible());
    EXPECT_FALSE(logic->IsVisible());
    EXPECT_FALSE(point->IsVisible());
    EXPECT_TRUE(other->IsVisible());
    // Already visible: nothing changes.
    other->SetInvisible(false);
    orNode->SetVisible(true);
    // After SetInvisible(false) the Geometric child reads as not visible, and the second
    // SetVisible(true) on the Or node leaves it so.
    EXPECT_FALSE(other->IsVisible());
    // Other operators show everything.
    auto* andNode = new QueryOp(&root, QueryOp::And);
    auto* child = new QueryOp(andNode, QueryOp::Or);
    andNode->SetInvisible(true);
    andNode->SetVisible(true);
    // Under an And node, showing makes the QueryOp child visible too, and the atom elsewhere in
    // the tree stays visible.
    EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(atom->IsVisible());
}

// ---- Query atoms

TEST(QueryAtom, SetList)
{
    // Each row holds the text given, whether it is taken, and the list after, starting from "Fe".
    // Symbols are split at commas and spaces, spelled the usual way ("c" → "C", "cl" → "Cl") and
    // each followed by a space. Unknown symbols are dropped as long as some symbol is known, but a
    // text with none known is refused and "Fe " stays. "any" in any case, or an empty or blank
    // text, gives "Any".
    const struct {
        const char* text;
        bool taken;
        const char* list;
    } rows[] = {
        {"  aNy  ", true, "Any"},
        {"", true, "Any"},
        {"c,N,,Xx Zz", true, "C N "},
        {"cl O", true, "Cl O "},
        {"Xx Qq", false, "Fe "},
        {"  ", true, "Any"},
    };
    for (const auto& row : rows) {
        QueryAtom atom;
        ASSERT_TRUE(atom.SetList("Fe"));
        EXPECT_EQ(atom.SetPropertyFromString("list", row.text), row.taken) << row.text;
        EXPECT_EQ(atom.GetList(), row.list) << row.text;
        // The List property shows the same text as GetList.
        EXPECT_EQ(atom.GetPropertyAsString("List"), row.list);
    }
}

TEST(QueryAtom, SitsOnItsAtomAndDrawsThreeCircles)
{
    TreeRoot root;
    Atom3d* atom = NewAtom(root, "N", 1, 2, 3);
    auto* query = new QueryAtom(atom, QueryOp::Or);
    // The query atom sits at its atom's position, with display style 1 and the class's default
    // color.
    EXPECT_EQ(query->GetXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(query->GetLabel(), "QueryAtom");
    EXPECT_EQ(query->GetOp(), QueryOp::Or);
    EXPECT_EQ(query->GetColor(), QueryAtom::m_defaultColor);
    EXPECT_EQ(query->GetDisplayStyle(), 1);
    // The annotation point lies straight above the atom along z, lifted by the atom's own
    // annotation distance, but by at least 0.3.
    const double lift = std::max(Distance(atom->GetXYZ(), atom->GetAnnotationXYZ()), 0.3);
    EXPECT_TRUE(query->GetAnnotationXYZ().Compare(Point3d(1, 2, 3 + lift), 1e-6));

    DisplayList3D list;
    query->NormalDisplay(list);
    ASSERT_EQ(list.GetNumArcs(), 3);
    // Three arcs of 20 segments surround the atom, each tagged with the query atom's OID. Their
    // radius is 1.1 times that distance, again at least 0.3. The first arc's normal is the y axis
    // and the third's is the x axis.
    const double radius = std::max(1.1 * Distance(atom->GetXYZ(), atom->GetAnnotationXYZ()), 0.3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetArc(i).GetCenter(), Point3d(1, 2, 3));
        EXPECT_NEAR(Distance(list.GetArc(i).GetStart(), Point3d(1, 2, 3)), radius, 1e-5);
        EXPECT_EQ(list.GetArc(i).GetNumSegments(), 20);
        EXPECT_EQ(list.GetArc(i).GetID(), query->GetOID());
    }
    EXPECT_EQ(list.GetArc(0).GetNormal(), Point3d(0, 1, 0));
    EXPECT_EQ(list.GetArc(2).GetNormal(), Point3d(1, 0, 0));
}

TEST(QueryAtom, StaticTests)
{
    TreeRoot root;
    // NewChain gives bonded atoms 0–1–2.
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    Bond* bond2 = atoms[1]->FindBond(atoms[2]);
    // QueryAtom::CanCreate takes one atom with bonds, but not two atoms or nothing. Its suggestion
    // is the atom's element with a trailing space, and a bond alone suggests nothing.
    EXPECT_TRUE(QueryAtom::CanCreate(QueryCollection({atoms[0], bond, bond2})));
    EXPECT_FALSE(QueryAtom::CanCreate(QueryCollection({atoms[0], atoms[1]})));
    EXPECT_FALSE(QueryAtom::CanCreate(OrdCollection()));
    std::string text;
    EXPECT_TRUE(QueryAtom::SuggestedValue(QueryCollection({atoms[0]}), text));
    EXPECT_EQ(text, "C ");
    EXPECT_FALSE(QueryAtom::SuggestedValue(QueryCollection({bond}), text));

    // QueryBond accepts one bond, with an atom besides, but not two bonds. For an atom alone it
    // suggests "Single double", and for two bonds nothing.
    EXPECT_TRUE(QueryBond::CanCreate(QueryCollection({bond, atoms[0]})));
    EXPECT_FALSE(QueryBond::CanCreate(QueryCollection({bond, bond2})));
    text = "x";
    EXPECT_TRUE(QueryBond::SuggestedValue(QueryCollection({atoms[0]}), text));
    EXPECT_EQ(text, "Single double");
    EXPECT_FALSE(QueryBond::SuggestedValue(QueryCollection({bond, bond2}), text));

    // QueryPoint accepts one atom, but not a bond or two atoms. Given a bond, SuggestedValue still
    // answers true yet leaves the text untouched, and an empty collection gets false.
    EXPECT_TRUE(QueryPoint::CanCreate(QueryCollection({atoms[0]})));
    EXPECT_FALSE(QueryPoint::CanCreate(QueryCollection({bond})));
    EXPECT_FALSE(QueryPoint::CanCreate(QueryCollection({atoms[0], atoms[1]})));
    text = "x";
    EXPECT_TRUE(QueryPoint::SuggestedValue(QueryCollection({bond}), text));
    EXPECT_EQ(text, "x");
    EXPECT_FALSE(QueryPoint::SuggestedValue(OrdCollection(), text));
}

// ---- Query bonds

TEST(QueryBond, SetList)
{
    // Each row starts from "Double". Words are kept in the spelling given, split at commas and
    // spaces, and each followed by a space. One unknown word ("quadruple") refuses the whole text.
    // Unlike a query atom's list, a blank or empty text is refused.
    const struct {
        const char* text;
        bool taken;
        const char* list;
    } rows[] = {
        {"single,Aromatic", true, "single Aromatic "},
        {" TRIPLE  any ", true, "TRIPLE any "},
        {"Single quadruple", false, "Double "},
        {"   ", false, "Double "},
        {"", false, "Double "},
    };
    for (const auto& row : rows) {
        QueryBond bond;
        ASSERT_TRUE(bond.SetList("Double"));
        EXPECT_EQ(bond.SetPropertyFromString("LIST", row.text), row.taken) << row.text;
        EXPECT_EQ(bond.GetList(), row.list) << row.text;
    }
}

TEST(QueryBond, FollowsItsAtomsAndDrawsFourRings)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    auto* query = new QueryBond(bond);
    // Made with only its bond, the query bond hangs under the bond and watches its first atom as
    // item 0. Its position is the bond's midpoint, 0.75 for atoms 1.5 apart. Its annotation is
    // lifted by the bond's display size plus 0.1.
    EXPECT_EQ(query->GetParent(), bond);
    EXPECT_EQ(query->GetItem(0), atoms[0]);
    EXPECT_EQ(query->GetXYZ(), Point3d(0.75, 0, 0));
    EXPECT_TRUE(query->GetAnnotationXYZ().Compare(Point3d(0.75, 0, bond->GetDisplaySize() + 0.1), 1e-6));
    // Moving the first atom to -1.5 moves the midpoint to 0, so the position follows the atoms.
    atoms[0]->SetXYZ(Point3d(-1.5, 0, 0));
    EXPECT_EQ(query->GetMidPoint(), Point3d(0, 0, 0));

    DisplayList3D list;
    query->NormalDisplay(list);
    ASSERT_EQ(list.GetNumArcs(), 4);
    // Four arcs of 10 segments, 0.6 apart from the second atom: centres at 0.9, 0.3, -0.3 and -0.9
    // along x. Each has a radius of the atom's display size plus 0.15.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(list.GetArc(i).GetCenter().Compare(Point3d(1.5 - 0.6 * (i + 1), 0, 0), 1e-5));
        EXPECT_NEAR(Distance(list.GetArc(i).GetStart(), list.GetArc(i).GetCenter()),
                    atoms[0]->GetDisplaySize() + 0.15, 1e-5);
        EXPECT_EQ(list.GetArc(i).GetNumSegments(), 10);
    }
    // Deleting an atom deletes the bond and with it the query bond.
    delete atoms[1];
    // Only the first atom is left under the root.
    EXPECT_EQ(root.GetNumChildren(), 1);
}

// The reader form takes any positioned objects: unbonded atoms or plain
// points give no bond size, and no crash.
TEST(QueryBond, WatchingObjectsThatAreNoBondedAtoms)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    auto* point = new Geometric(&root);
    point->SetXYZ(Point3d(0, 2, 0));
    // This constructor takes the two watched objects and a list. Atoms 0 and 2 share no bond, so
    // the annotation is their midpoint, (0 + 3) / 2 = 1.5, lifted only 0.1. A point at (0,2,0)
    // paired with atom 0 gives (0,1,0) plus 0.1, with rings of radius 0.15 alone.
    auto* unbonded = new QueryBond(bond, atoms[0], atoms[2], "Any ");
    auto* pointed = new QueryBond(bond, point, atoms[0], "Any ");
    EXPECT_EQ(unbonded->GetAnnotationXYZ(), Point3d(1.5, 0, 0.1));
    EXPECT_TRUE(pointed->GetAnnotationXYZ().Compare(Point3d(0, 1, 0.1), 1e-6));
    DisplayList3D list;
    pointed->NormalDisplay(list);
    ASSERT_EQ(list.GetNumArcs(), 4);
    EXPECT_NEAR(Distance(list.GetArc(0).GetStart(), list.GetArc(0).GetCenter()), 0.15, 1e-5);
    // A query bond given the bond twice watches two items.
    auto* twice = new QueryBond(bond, bond, "Single ");
    EXPECT_EQ(twice->GetLabel(), "QueryBond");
    EXPECT_EQ(twice->GetList(), "Single ");
    EXPECT_EQ(twice->GetNumItemsMonitoring(), 2);
}

// Two query bonds watching each other (a damaged file) answer without asking
// round for ever.
TEST(QueryBond, ACycleOfQueryBondsAnswers)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    auto* a = new QueryBond(bond, atoms[0], atoms[1], "Any ");
    auto* b = new QueryBond(bond, a, atoms[1], "Any ");
    // a is turned to watch b and atom 1, while b watches a. Its position and b's annotation must
    // still be finite, and drawing the whole tree must return.
    a->RemoveMonitoredItem(atoms[0]);
    a->AddMonitoredItem(b);
    EXPECT_TRUE(std::isfinite(a->GetXYZ().GetX()));
    EXPECT_TRUE(std::isfinite(b->GetAnnotationXYZ().GetX()));
    DisplayList3D list;
    root.DisplayAll(list, false);
}

TEST(QueryPoint, DrawsASmallBallAtItsPosition)
{
    TreeRoot root;
    auto* query = new Query(&root);
    // A query point's annotation is its own position; it draws one opaque ball of radius 0.1 in
    // style 1.
    auto* point = new QueryPoint(query, QueryOp::And);
    point->SetXYZ(Point3d(1, 2, 3));
    EXPECT_EQ(point->GetAnnotationXYZ(), Point3d(1, 2, 3));
    EXPECT_EQ(point->GetDisplayStyle(), 1);
    DisplayList3D list;
    point->NormalDisplay(list);
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 1);
    EXPECT_FLOAT_EQ(list.GetOpaqueSphere(0).GetRadius(), 0.1f);
}

// ---- Stored forms

TEST(Query, EveryNodeRoundTripsThroughBothForms)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    // The tree holds a query atom, a query bond, and a query with a Fit node that has an Intercept
    // and a point child.
    auto* queryAtom = new QueryAtom(atoms[0], QueryOp::Exclude);
    queryAtom->SetList("C N O");
    queryAtom->SetRoot(true);
    auto* queryBond = new QueryBond(bond);
    queryBond->SetList("Single Aromatic");
    auto* query = new Query(&root);
    auto* op = new QueryOp(query, QueryOp::Fit);
    op->SetPropertyFromString("Intercept", "1.25");
    auto* point = new QueryPoint(op, QueryOp::Or);
    point->SetXYZ(Point3d(4, 5, 6));

    // ReadBack gives two copies, which the loop checks alike. Each must keep class names,
    // operators, Root, Intercept, position and lists normalised with a trailing space, and its
    // query bond must watch its own copied atom.
    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        // In each copy the atoms are children 0 and 1 and the query is child 3.
        auto* atom2 = static_cast<Atom3d*>(copy->GetChild(0));
        auto* queryAtom2 = static_cast<QueryAtom*>(atom2->GetChild(0));
        ASSERT_STREQ(queryAtom2->GetClassName(), "XXQueryAtom");
        EXPECT_EQ(queryAtom2->GetList(), "C N O ");
        EXPECT_EQ(queryAtom2->GetOp(), QueryOp::Exclude);
        EXPECT_TRUE(queryAtom2->GetRoot());
        Bond* bond2 = atom2->FindBond(static_cast<Atom3d*>(copy->GetChild(1)));
        ASSERT_NE(bond2, nullptr);
        auto* queryBond2 = static_cast<QueryBond*>(bond2->GetChild(0));
        ASSERT_STREQ(queryBond2->GetClassName(), "XXQueryBond");
        EXPECT_EQ(queryBond2->GetList(), "Single Aromatic ");
        EXPECT_EQ(queryBond2->GetItem(0), atom2);
        auto* query2 = static_cast<Query*>(copy->GetChild(3));
        EXPECT_EQ(query2->GetLabel(), "QueryRoot");
        auto* op2 = static_cast<QueryOp*>(query2->GetChild(0));
        EXPECT_EQ(op2->GetOp(), QueryOp::Fit);
        EXPECT_EQ(op2->GetPropertyAsString("Intercept"), "   1.250");
        auto* point2 = static_cast<QueryPoint*>(op2->GetChild(0));
        EXPECT_EQ(point2->GetOp(), QueryOp::Or);
        EXPECT_EQ(point2->GetXYZ(), Point3d(4, 5, 6));
        // The copied query bond goes with its copied atom.
        delete copy->GetChild(1);
        EXPECT_EQ(atom2->GetNumBonds(), 0);
    }
}

TEST(QueryNodes, ClassNamesAndFactories)
{
    const struct {
        const char* className;
        const char* factory;
    } rows[] = {
        {"XXQuery", "Query"},         {"XXQueryOp", "QueryOp"},   {"XXQueryAtom", "QueryAtom"},
        {"XXQueryBond", "QueryBond"}, {"XXQueryPoint", "QueryPoint"}, {"XXCentroidMonitor", "CentroidMonitor"},
        {"XXPointFeature", "PointFeature"},
    };
    // Each class name must have a registered prototype, and its factory name must create an object
    // reporting that class name.
    for (const auto& row : rows) {
        const Base* prototype = Base::FindClassInstance(row.className);
        ASSERT_NE(prototype, nullptr) << row.className;
        std::unique_ptr<Base> made(RuntimeMap::CreateObject(row.factory));
        ASSERT_NE(made, nullptr) << row.factory;
        EXPECT_STREQ(made->GetClassName(), row.className);
    }
}

// The literal keys of the keyed form, one row per class that has keys.
TEST(QueryNodes, KeyedFormKeys)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    Bond* bond = atoms[0]->FindBond(atoms[1]);
    // The plane through the three atoms is what the NormalMonitor row measures from.
    auto* plane = new PlaneMonitor(&root, QueryCollection({atoms[0], atoms[1], atoms[2]}));
    const struct {
        Object* object;
        std::vector<const char*> keys;
    } rows[] = {
        {new NormalMonitor(&root, plane, atoms[2]), {"NormalMonitor Normal Length"}},
        {new VectorMonitor(&root, Point3d(), Point3d(1, 0, 0)), {"VectorMonitor E1", "VectorMonitor E2"}},
        {new PointFeature(&root), {"PointFeature Type"}},
        {new PointOffsetFeature(&root, atoms[0], atoms[1], 1.0f, false),
         {"PointOffsetFeature Offset", "PointOffsetFeature Is Percent"}},
        {new QueryOp(&root), {"QueryOp Op", "QueryOp Root"}},
        {new QueryAtom(atoms[0], QueryOp::Or), {"QueryOp Op", "QueryAtom Elements"}},
        {new QueryBond(bond), {"Monitor Array", "QueryBond Bond Type"}},
    };
    // The whole tree is written once, and each key of every row must appear in the bytes as a
    // text.
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    for (const auto& row : rows) {
        for (const char* key : row.keys)
            EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text(key)), std::string::npos)
                << row.object->GetClassName() << " " << key;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
