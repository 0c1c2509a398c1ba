// The vector features (acceptor, donor, ring-aromatic): head and tail from the
// atom or the ring, the free mode once it goes, properties, copies and both
// stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "core/Random.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Builds an ordered collection of the given objects, in the given order, for the CanCreate checks
// and the ring constructor.
OrdCollection VectorCollection(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

bool VectorHolds(const StoredFormsTest::Bytes& bytes, const std::string& text)
{
    // True when text appears anywhere in the bytes; used to find key names in the keyed form.
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Formaldehyde in the xy plane: O at index 1, its carbon at the origin.
std::vector<Atom3d*> NewCarbonyl(Object& parent)
{
    // C sits at the origin, O at x = 1.2 and the hydrogens at x = -0.6, y = +/-0.9, all at z = 0,
    // so lone pairs in the molecule's plane have z = 0.
    std::vector<Atom3d*> atoms{NewAtom(parent, "C"), NewAtom(parent, "O", 1.2), NewAtom(parent, "H", -0.6, 0.9),
                               NewAtom(parent, "H", -0.6, -0.9)};
    atoms[0]->MakeBond(atoms[1], Bond::Double);
    atoms[0]->MakeBond(atoms[2], Bond::Single);
    atoms[0]->MakeBond(atoms[3], Bond::Single);
    return atoms;
}

// An ether: O at the origin (index 0), its carbons in the xy plane below it.
std::vector<Atom3d*> NewEther(Object& parent)
{
    // The carbons are symmetric about the y axis below O, so their bisector points along -y, and a
    // head pointing away from it lies along +y: (0, 2.4, 0) at length 2.4.
    std::vector<Atom3d*> atoms{NewAtom(parent, "O"), NewAtom(parent, "C", -1.2, -0.8), NewAtom(parent, "C", 1.2, -0.8)};
    atoms[0]->MakeBond(atoms[1], Bond::Single);
    atoms[0]->MakeBond(atoms[2], Bond::Single);
    return atoms;
}

// A fluoromethane-like fragment: F at index 1 with three lone pairs.
std::vector<Atom3d*> NewFluoride(Object& parent)
{
    // F at x = 1.35 has only its bond to C, so the projection head lies on the C-F line at 1.35 +
    // 2.4 = 3.75.
    std::vector<Atom3d*> atoms{NewAtom(parent, "C"), NewAtom(parent, "F", 1.35), NewAtom(parent, "H", -0.4, 0.95)};
    atoms[0]->MakeBond(atoms[1], Bond::Single);
    atoms[0]->MakeBond(atoms[2], Bond::Single);
    return atoms;
}

// An amine: N at the origin (index 0), its three neighbours below it.
std::vector<Atom3d*> NewAmine(Object& parent)
{
    // N's three neighbours all sit at z = -0.35, so the direction away from them is +z.
    std::vector<Atom3d*> atoms{NewAtom(parent, "N"), NewAtom(parent, "C", 1, 0, -0.35),
                               NewAtom(parent, "C", -0.5, 0.866, -0.35), NewAtom(parent, "H", -0.5, -0.866, -0.35)};
    for (size_t i = 1; i < atoms.size(); ++i)
        atoms[0]->MakeBond(atoms[i], Bond::Single);
    return atoms;
}

double AngleAt(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // The angle at b between the lines to a and c, in degrees, as the 120 and 109.5 expectations
    // show.
    return Angle(a, b, c);
}

TEST(VectorFeature, ClassesColoursAndLabels)
{
    TreeRoot root;
    std::vector<Atom3d*> carbonyl = NewCarbonyl(root);
    // Both features are built from one atom: the acceptor on the carbonyl O, the donor on a
    // hydrogen bonded to N.
    auto* acceptor = new AcceptorFeature(&root, carbonyl[1]);
    Atom3d* nitrogen = NewAtom(root, "N", 5);
    Atom3d* hydrogen = NewAtom(root, "H", 6);
    nitrogen->MakeBond(hydrogen, Bond::Single);
    auto* donor = new DonorFeature(&root, hydrogen);
    const struct {
        GeometryMonitor* feature;
        const char* className;
        const char* label;
        Color color;
        const char* head;
        const char* tail;
    } rows[] = {
        {acceptor, "XXAcceptorFeature", "Acceptor", Color(0, 255, 0, 0), "HBAcceptor_Head", "HBAcceptor_Tail"},
        {donor, "XXDonorFeature", "Donor", Color(255, 0, 255, 0), "HBDonor_Head", "HBDonor_Tail"},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(row.feature->GetClassName(), row.className);
        EXPECT_TRUE(row.feature->IsA(QueryFeature::classType));
        EXPECT_EQ(row.feature->GetLabel(), row.label);
        EXPECT_EQ(row.feature->GetColor(), row.color);
        // Each feature has two point children, head at 0 and tail at 1, each typed and labelled
        // after the feature's label.
        ASSERT_EQ(row.feature->GetNumChildren(), 2);
        auto* head = dynamic_cast<PointFeature*>(row.feature->GetChild(0));
        auto* tail = dynamic_cast<PointFeature*>(row.feature->GetChild(1));
        ASSERT_NE(head, nullptr);
        ASSERT_NE(tail, nullptr);
        EXPECT_EQ(head->GetType(), row.head);
        EXPECT_EQ(tail->GetType(), row.tail);
        EXPECT_EQ(head->GetLabel(), std::string(row.label) + "_head");
        EXPECT_EQ(tail->GetLabel(), std::string(row.label) + "_tail");
    }
    EXPECT_EQ(acceptor->GetHeadPoint(), acceptor->GetChild(0));
    EXPECT_EQ(donor->GetTailPoint(), donor->GetChild(1));
    EXPECT_EQ(acceptor->GetAcceptorAtom(), carbonyl[1]);
    EXPECT_EQ(donor->GetDonorAtom(), hydrogen);
    // Found by its registered name, the ring-aromatic class is checked as a query feature too.
    const Base* ring = Base::FindClassInstance("XXRingAromaticFeature");
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsA(QueryFeature::classType));
}

TEST(VectorFeature, CanCreate)
{
    TreeRoot root;
    std::vector<Atom3d*> carbonyl = NewCarbonyl(root);
    Atom3d* nitrogen = NewAtom(root, "N", 5);
    Atom3d* polar = NewAtom(root, "H", 6);
    nitrogen->MakeBond(polar, Bond::Single);
    // The acceptor needs exactly one O here, and the donor exactly one hydrogen on N; a hydrogen
    // on carbon, two atoms together and an empty selection suit neither.
    const struct {
        std::vector<Object*> selection;
        bool acceptor;
        bool donor;
    } rows[] = {
        {{carbonyl[1]}, true, false},
        {{carbonyl[0]}, false, false},
        {{carbonyl[2]}, false, false}, // a hydrogen on carbon
        {{polar}, false, true},
        {{carbonyl[1], polar}, false, false},
        {{}, false, false},
    };
    for (const auto& row : rows) {
        const OrdCollection selection = VectorCollection(row.selection);
        // The row's selection size is printed to tell the rows apart on failure.
        EXPECT_EQ(AcceptorFeature::CanCreate(selection), row.acceptor) << row.selection.size();
        EXPECT_EQ(DonorFeature::CanCreate(selection), row.donor) << row.selection.size();
    }
}

TEST(AcceptorFeature, CarbonylLonePairsLieInTheMoleculesPlane)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewCarbonyl(root);
    auto* feature = new AcceptorFeature(&root, atoms[1]);
    const Point3d oxygen = atoms[1]->GetXYZ();
    const Point3d carbon = atoms[0]->GetXYZ();
    Point3d heads[3];
    // Orientations 1 and 2 are the first and second lone pairs; heads is indexed by orientation,
    // so heads[0] is unused.
    for (int orientation = 1; orientation <= 2; ++orientation) {
        feature->SetOrientation(static_cast<AcceptorFeature::Orientation>(orientation));
        const Point3d head = feature->GetHead();
        EXPECT_NEAR(Distance(head, oxygen), 2.4, 1e-5);
        EXPECT_NEAR(AngleAt(carbon, oxygen, head), 120.0, 0.05);
        EXPECT_NEAR(head.GetZ(), 0.0, 1e-5);
        EXPECT_EQ(feature->GetOrientation(), orientation);
        heads[orientation] = head;
    }
    // Two heads 2.4 from O at 120 degrees to C, on opposite sides of the bond, are 2 * 2.4 * sin
    // 60 = about 4.16 apart, so a distance above 4 shows they are distinct.
    EXPECT_GT(Distance(heads[1], heads[2]), 4.0);
    // The feature's own position is the head of the last orientation set, the second.
    EXPECT_EQ(feature->GetXYZ(), heads[2]);
    EXPECT_EQ(feature->GetHeadPoint()->GetXYZ(), heads[2]);
    EXPECT_EQ(feature->GetTailPoint()->GetXYZ(), oxygen);

    // The trigonal set has no third lone pair: projection, for good.
    feature->SetOrientation(AcceptorFeature::ThirdLonePair);
    // Projection continues the C-O line from O at x = 1.2 by 2.4, to x = 3.6; the orientation
    // itself is reset, so the property reads Projection.
    EXPECT_TRUE(feature->GetHead().Compare(Point3d(3.6, 0, 0), 1e-5));
    EXPECT_EQ(feature->GetOrientation(), AcceptorFeature::Projection);
    EXPECT_EQ(feature->GetPropertyAsString("Orientation"), "Projection");
}

TEST(AcceptorFeature, EtherLonePairsAreTetrahedral)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewEther(root);
    auto* feature = new AcceptorFeature(&root, atoms[0]);
    // With no orientation set, the head is the projection, along +y from O.
    EXPECT_TRUE(feature->GetHead().Compare(Point3d(0, 2.4, 0), 1e-5));
    feature->SetOrientation(AcceptorFeature::FirstLonePair);
    const Point3d first = feature->GetHead();
    feature->SetOrientation(AcceptorFeature::SecondLonePair);
    const Point3d second = feature->GetHead();
    EXPECT_NEAR(AngleAt(first, Point3d(), second), 109.5, 0.05);
    for (const Point3d& head : {first, second}) {
        // In the plane through the bisector, perpendicular to C-O-C.
        EXPECT_NEAR(head.GetX(), 0.0, 1e-5);
        EXPECT_NEAR(head.Length(), 2.4, 1e-5);
        // Each lone pair lies 54.75 degrees, half of 109.5, from the +y bisector, with x = 0.
        EXPECT_NEAR(AngleAt(head, Point3d(), Point3d(0, 1, 0)), 54.75, 0.05);
    }
    feature->SetOrientation(AcceptorFeature::ThirdLonePair);
    // The ether O has no third lone pair, so the head returns to the projection and the
    // orientation becomes Projection.
    EXPECT_TRUE(feature->GetHead().Compare(Point3d(0, 2.4, 0), 1e-5));
    EXPECT_EQ(feature->GetOrientation(), AcceptorFeature::Projection);
}

// RDKit's lone pairs of ether and ester oxygens (data/features, script beside).
TEST(AcceptorFeature, EtherLonePairsAgreeWithRdkit)
{
    // Each data line holds a name and 15 numbers, three for each point: O's coordinates, the two
    // carbons', and the two expected lone-pair directions.
    std::ifstream fixture(ZYL_TEST_DATA_DIR "/features/ether_lone_pairs.txt");
    ASSERT_TRUE(fixture.is_open());
    int rows = 0;
    for (std::string line; std::getline(fixture, line);) {
        // Blank lines and lines starting with # are skipped and not counted.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        double v[15];
        fields >> name;
        for (double& value : v)
            fields >> value;
        // A line with fewer than 15 readable numbers stops the test here.
        ASSERT_FALSE(fields.fail()) << line;
        TreeRoot root;
        Atom3d* oxygen = NewAtom(root, "O", v[0], v[1], v[2]);
        oxygen->MakeBond(NewAtom(root, "C", v[3], v[4], v[5]), Bond::Single);
        oxygen->MakeBond(NewAtom(root, "C", v[6], v[7], v[8]), Bond::Single);
        auto* feature = new AcceptorFeature(&root, oxygen);
        const Point3d expected[2] = {Point3d(v[9], v[10], v[11]), Point3d(v[12], v[13], v[14])};
        Point3d pairs[2];
        for (int i = 0; i < 2; ++i) {
            feature->SetOrientation(static_cast<AcceptorFeature::Orientation>(i + 1));
            // Lone pairs are compared as directions from O, so the head minus O's position.
            pairs[i] = feature->GetHead() - oxygen->GetXYZ();
        }
        // The same two directions, in either order.
        const Point3d origin;
        // Each pairing takes its worse angle, and the better pairing must be within 1 degree,
        // since the two lone pairs may come in either order.
        const double straight = std::max(Angle(pairs[0], origin, expected[0]), Angle(pairs[1], origin, expected[1]));
        const double crossed = std::max(Angle(pairs[0], origin, expected[1]), Angle(pairs[1], origin, expected[0]));
        EXPECT_LT(std::min(straight, crossed), 1.0) << name;
        ++rows;
    }
    // Seven data rows are expected, so a fixture that reads short is caught.
    EXPECT_EQ(rows, 7);
}

TEST(AcceptorFeature, ThreeLonePairsOfAHalogen)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewFluoride(root);
    auto* feature = new AcceptorFeature(&root, atoms[1]);
    const Point3d fluorine = atoms[1]->GetXYZ();
    EXPECT_TRUE(feature->GetHead().Compare(Point3d(3.75, 0, 0), 1e-5));
    std::vector<Point3d> heads;
    for (int orientation = 1; orientation <= 3; ++orientation) {
        feature->SetOrientation(static_cast<AcceptorFeature::Orientation>(orientation));
        heads.push_back(feature->GetHead());
        // All three lone pairs make 109.5 degrees with the F-C bond and with one another, a
        // tetrahedral set about F.
        EXPECT_NEAR(AngleAt(atoms[0]->GetXYZ(), fluorine, heads.back()), 109.5, 0.1) << orientation;
    }
    EXPECT_NEAR(AngleAt(heads[0], fluorine, heads[1]), 109.5, 0.1);
    EXPECT_NEAR(AngleAt(heads[1], fluorine, heads[2]), 109.5, 0.1);
    // The first lies in the plane of F, C and the hydrogen.
    EXPECT_NEAR(heads[0].GetZ(), 0.0, 1e-5);
    // An orientation number outside the enum falls back to Projection.
    feature->SetOrientation(static_cast<AcceptorFeature::Orientation>(7));
    EXPECT_EQ(feature->GetOrientation(), AcceptorFeature::Projection);
}

TEST(AcceptorFeature, AmineAlwaysPointsAwayFromItsNeighbours)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewAmine(root);
    auto* feature = new AcceptorFeature(&root, atoms[0]);
    feature->SetOrientation(AcceptorFeature::SecondLonePair);
    // The amine's one lone pair lies along +z whichever lone pair is asked for, and the
    // orientation that was set is kept.
    EXPECT_TRUE(feature->GetHead().Compare(Point3d(0, 0, 2.4), 1e-4));
    EXPECT_EQ(feature->GetOrientation(), AcceptorFeature::SecondLonePair);
}

// Every head follows random rotations and translations of its molecule.
TEST(AcceptorFeature, HeadsFollowARigidMotion)
{
    // A fixed seed makes the motions the same on every run.
    RandomInteger generator(61);
    UniformRandomSequence random(generator, -1.0, 1.0);
    // Each row names a builder, the index of the atom to use and an orientation, 0 being
    // Projection.
    const struct {
        std::vector<Atom3d*> (*make)(Object&);
        int atom;
        int orientation;
    } rows[] = {
        {NewCarbonyl, 1, 1}, {NewCarbonyl, 1, 2}, {NewEther, 0, 1}, {NewEther, 0, 2},
        {NewFluoride, 1, 1}, {NewFluoride, 1, 3}, {NewAmine, 0, 0},
    };
    for (const auto& row : rows) {
        TreeRoot root;
        std::vector<Atom3d*> atoms = row.make(root);
        auto* feature = new AcceptorFeature(&root, atoms[static_cast<size_t>(row.atom)]);
        feature->SetOrientation(static_cast<AcceptorFeature::Orientation>(row.orientation));
        for (int motion = 0; motion < 3; ++motion) {
            Matrix3x3 turn;
            // A random axis and an angle within +/-180 degrees, plus a shift of up to 5 on each
            // axis.
            turn.SetRotation(Point3d(random(), random(), random()), 180.0 * random());
            const Point3d shift(5 * random(), 5 * random(), 5 * random());
            const Point3d before = feature->GetHead();
            for (Atom3d* atom : atoms)
                atom->SetXYZ(atom->GetXYZ() * turn + shift);
            EXPECT_TRUE(feature->GetHead().Compare(before * turn + shift, 1e-4))
                << row.atom << " " << row.orientation << " " << motion;
            // The head point child must follow too, not only the computed head.
            EXPECT_TRUE(feature->GetHeadPoint()->GetXYZ().Compare(before * turn + shift, 1e-4));
        }
    }
}

TEST(DonorFeature, PointsStraightAwayFromItsAtom)
{
    TreeRoot root;
    Atom3d* nitrogen = NewAtom(root, "N");
    Atom3d* hydrogen = NewAtom(root, "H", 1.01);
    nitrogen->MakeBond(hydrogen, Bond::Single);
    auto* donor = new DonorFeature(&root, hydrogen);
    // H is at x = 1.01, so the head lies 2.4 further along N-H, at x = 3.41; the tail is the
    // hydrogen itself.
    EXPECT_TRUE(donor->GetHead().Compare(Point3d(3.41, 0, 0), 1e-5));
    EXPECT_EQ(donor->GetTail(), hydrogen->GetXYZ());
    // Moving H to (0, 1, 0) turns the N-H direction to +y, giving a head at (0, 3.4, 0).
    hydrogen->SetXYZ(Point3d(0, 1, 0));
    EXPECT_TRUE(donor->GetHead().Compare(Point3d(0, 3.4, 0), 1e-5));
    // A lone atom points along (1, 1, 1).
    Atom3d* lone = NewAtom(root, "H", 9);
    auto* alone = new DonorFeature(&root, lone);
    // (1, 1, 1) scaled by 2.4 / sqrt(3) has length 2.4 and is added to the atom at (9, 0, 0).
    EXPECT_TRUE(alone->GetHead().Compare(Point3d(9, 0, 0) + Point3d(1, 1, 1) * (2.4 / std::sqrt(3.0)), 1e-5));
}

TEST(VectorFeature, FreeOnceTheAtomGoesAndHeadKeptAtTheLength)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewCarbonyl(root);
    auto* acceptor = new AcceptorFeature(&root, atoms[1]);
    // With length 2, the acceptor head is at 1.2 + 2 = 3.2 on x.
    acceptor->SetLength(2.0);
    Atom3d* nitrogen = NewAtom(root, "N", 5);
    Atom3d* hydrogen = NewAtom(root, "H", 6);
    nitrogen->MakeBond(hydrogen, Bond::Single);
    auto* donor = new DonorFeature(&root, hydrogen);
    // The head point cannot be moved while attached.
    acceptor->GetHeadPoint()->SetXYZ(Point3d(9, 9, 9));
    EXPECT_TRUE(acceptor->GetHead().Compare(Point3d(3.2, 0, 0), 1e-5));

    // Deleting the atoms leaves both features under the root, free and with no atom; the acceptor
    // keeps its last head and tail.
    delete atoms[1];
    delete hydrogen;
    ASSERT_EQ(acceptor->GetParent(), &root);
    ASSERT_EQ(donor->GetParent(), &root);
    EXPECT_EQ(acceptor->GetAcceptorAtom(), nullptr);
    EXPECT_EQ(donor->GetDonorAtom(), nullptr);
    EXPECT_TRUE(acceptor->GetHead().Compare(Point3d(3.2, 0, 0), 1e-5));
    EXPECT_TRUE(acceptor->GetTail().Compare(Point3d(1.2, 0, 0), 1e-5));

    // Once the feature is free, the head keeps its direction from the tail but is put back at the
    // length: from (1.2, 0, 0) toward (1.2, 5, 0) at length 2 gives (1.2, 2, 0).
    acceptor->GetHeadPoint()->SetXYZ(Point3d(1.2, 5, 0));
    EXPECT_TRUE(acceptor->GetHead().Compare(Point3d(1.2, 2, 0), 1e-5));
    // Moving the tail to (0, 2, 0) makes the tail-to-head direction (1.2, 0, 0), so the head
    // becomes (0, 2, 0) plus 2 along x, which is (2, 2, 0).
    acceptor->GetTailPoint()->SetXYZ(Point3d(0, 2, 0));
    EXPECT_TRUE(acceptor->GetHead().Compare(Point3d(2, 2, 0), 1e-5));
    EXPECT_TRUE(acceptor->GetHeadPoint()->GetXYZ().Compare(Point3d(2, 2, 0), 1e-5));
    // The points come free at the first recalculation without the atom.
    EXPECT_TRUE(donor->GetTail().Compare(Point3d(6, 0, 0), 1e-5));
    // The donor's tail stayed at H's last place, (6, 0, 0); a head moved to (6, 0, 7) points along
    // +z and is put back at 2.4.
    donor->GetHeadPoint()->SetXYZ(Point3d(6, 0, 7));
    EXPECT_TRUE(donor->GetHead().Compare(Point3d(6, 0, 2.4), 1e-5));
}

TEST(VectorFeature, FeatureBuiltFromTwoFreePoints)
{
    TreeRoot root;
    auto* tail = new PointFeature(&root);
    auto* head = new PointFeature(&root);
    tail->SetXYZ(Point3d(1, 0, 0));
    head->SetXYZ(Point3d(1, 3, 0));
    // Built from two free points, the acceptor adopts them as children and takes its length from
    // their distance: from (1, 0, 0) to (1, 3, 0) is 3.
    auto* acceptor = new AcceptorFeature(&root, tail, head);
    EXPECT_EQ(tail->GetParent(), acceptor);
    EXPECT_EQ(head->GetType(), "HBAcceptor_Head");
    EXPECT_DOUBLE_EQ(acceptor->GetLength(), 3.0);
    EXPECT_TRUE(acceptor->GetXYZ().Compare(Point3d(1, 3, 0), 1e-6));

    auto* centroid = new PointFeature(&root);
    auto* normal = new PointFeature(&root);
    normal->SetXYZ(Point3d(0, 0, 1));
    // The ring feature does not take its length from its points: with the normal point at (0, 0,
    // 1), its length is 3 and the normal point is moved to (0, 0, 3).
    auto* ring = new RingAromaticFeature(&root, centroid, normal);
    EXPECT_EQ(normal->GetType(), "Ring_Aromatic_Normal");
    EXPECT_EQ(centroid->GetType(), "Ring_Aromatic_Centroid");
    EXPECT_DOUBLE_EQ(ring->GetLength(), 3.0);
    EXPECT_TRUE(ring->GetNormal().Compare(Point3d(0, 0, 3), 1e-6));
    EXPECT_TRUE(normal->GetXYZ().Compare(Point3d(0, 0, 3), 1e-6));
}

TEST(VectorFeature, PropertiesAndTheirTexts)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewEther(root);
    auto* feature = new AcceptorFeature(&root, atoms[0]);
    ObjectProperty::Array properties;
    feature->GetProperties(properties);
    ASSERT_GE(properties.size(), 2u);
    EXPECT_EQ(properties[properties.size() - 2].GetName(), "Length");
    const ObjectProperty& orientation = properties.back();
    EXPECT_EQ(orientation.GetName(), "Orientation");
    EXPECT_EQ(orientation.GetPropertyType(), ObjectProperty::ChoiceProperty);
    std::vector<std::string> names;
    orientation.GetAllValues(names);
    // The choice values follow the orientation order, with Projection first.
    EXPECT_EQ(names, (std::vector<std::string>{"Projection", "First Lone Pair", "Second Lone Pair", "Third Lone Pair"}));

    const struct {
        const char* text;
        const char* name;
    } orientations[] = {
        {"Second", "Second Lone Pair"}, {"FIRST lone pair", "First Lone Pair"}, {"third", "Third Lone Pair"},
        {"secondary", "Second Lone Pair"}, {"fourth", "Projection"}, {"", "Projection"},
    };
    // Every row is accepted and case is ignored; second, secondary and third pick lone pairs,
    // while fourth and the empty text fall back to Projection.
    for (const auto& row : orientations) {
        EXPECT_TRUE(feature->SetPropertyFromString("orientation", row.text));
        EXPECT_EQ(feature->GetPropertyAsString("Orientation"), row.name) << row.text;
    }

    // The length checks run on all three kinds, the ring one built with no points.
    std::vector<GeometryMonitor*> features{feature, new DonorFeature(&root, NewAtom(root, "H")),
                                           new RingAromaticFeature(&root, nullptr, nullptr)};
    for (GeometryMonitor* each : features) {
        // Non-numbers, NaN, the infinities and the empty text are refused.
        for (const char* text : {"x", "nan", "inf", "-inf", ""})
            EXPECT_FALSE(each->SetPropertyFromString("Length", text)) << text;
        EXPECT_TRUE(each->SetPropertyFromString("LENGTH", "2.5"));
        // The numeric locale is switched to one with a decimal comma; the length is still written
        // with a point and three decimals, and 1.75 still reads.
        const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
        const std::string text = each->GetPropertyAsString("length");
        const bool read = each->SetPropertyFromString("Length", "1.75");
        // Restored before the checks, so a failing expectation cannot leave the locale changed for
        // later tests.
        std::setlocale(LC_NUMERIC, previous.c_str());
        EXPECT_EQ(text, "2.500");
        EXPECT_TRUE(read);
        EXPECT_EQ(each->GetPropertyAsString("Length"), "1.750");
        const ObjectProperty length = each->GetPropertyAsObjectProperty("Length");
        EXPECT_TRUE(length.IsReadable() && length.IsWritable());
    }
}

// Six aromatic carbons about (1, 2, 3) in a plane of constant z.
std::vector<Atom3d*> NewBenzene(Object& parent)
{
    // The ring has radius 1.39 about (1, 2, 3), with atoms 60 degrees apart, all at z = 3.
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3.0;
        atoms.push_back(NewAtom(parent, "C", 1 + 1.39 * std::cos(angle), 2 + 1.39 * std::sin(angle), 3));
    }
    for (size_t i = 0; i < 6; ++i) {
        // (i + 1) % 6 closes the ring, so atom 5 bonds back to atom 0; each bond is marked as
        // being in a ring.
        Bond* bond = atoms[i]->MakeBond(atoms[(i + 1) % 6], Bond::Aromatic);
        bond->SetIsInRing(true);
    }
    for (Atom3d* atom : atoms)
        atom->SetHybridization(Atom::Sp2);
    return atoms;
}

TEST(RingAromaticFeature, CanCreate)
{
    TreeRoot root;
    std::vector<Atom3d*> ring = NewBenzene(root);
    std::vector<Object*> all(ring.begin(), ring.end());
    EXPECT_TRUE(RingAromaticFeature::CanCreate(VectorCollection(all)));
    // One ring atom alone, an sp2 atom off the ring, a ring with one sp3 atom and two free points
    // are each refused.
    EXPECT_FALSE(RingAromaticFeature::CanCreate(VectorCollection({ring[0]})));
    Atom3d* outside = NewAtom(root, "C", 9);
    outside->SetHybridization(Atom::Sp2);
    EXPECT_FALSE(RingAromaticFeature::CanCreate(VectorCollection({ring[0], outside})));
    ring[3]->SetHybridization(Atom::Sp3);
    EXPECT_FALSE(RingAromaticFeature::CanCreate(VectorCollection(all)));
    auto* point = new PointFeature(&root);
    EXPECT_FALSE(RingAromaticFeature::CanCreate(VectorCollection({point, new PointFeature(&root)})));
}

TEST(RingAromaticFeature, BenzeneCentroidAndNormal)
{
    TreeRoot root;
    std::vector<Atom3d*> ring = NewBenzene(root);
    auto* feature = new RingAromaticFeature(&root, VectorCollection(std::vector<Object*>(ring.begin(), ring.end())));
    EXPECT_EQ(feature->GetLabel(), "RingAromatic");
    EXPECT_EQ(feature->GetColor(), Color(255, 162, 0, 0));
    // Three children: the plane monitor and the two points.
    ASSERT_EQ(feature->GetNumChildren(), 3);
    EXPECT_NE(feature->GetRingAromaticPlane(), nullptr);
    EXPECT_EQ(feature->GetNormalPoint()->GetLabel(), "RingAromatic_normal");
    EXPECT_EQ(feature->GetCentroidPoint()->GetLabel(), "RingAromatic_centroid");
    const Point3d centre(1, 2, 3);
    EXPECT_TRUE(feature->GetCentroid().Compare(centre, 1e-5));
    // The normal point lies 3 from the centre on the ring's axis, along +z or -z.
    EXPECT_NEAR(Distance(feature->GetNormal(), centre), 3.0, 1e-5);
    EXPECT_NEAR(std::abs(feature->GetNormal().GetZ() - 3), 3.0, 1e-5);
    EXPECT_TRUE(feature->GetNormalPoint()->GetXYZ().Compare(feature->GetNormal(), 1e-6));
    EXPECT_TRUE(feature->GetXYZ().Compare(feature->GetNormal(), 1e-6));

    EXPECT_TRUE(feature->SetPropertyFromString("Length", "2"));
    EXPECT_NEAR(Distance(feature->GetNormal(), centre), 2.0, 1e-5);

    DisplayList3D list;
    feature->NormalDisplay(list);
    ASSERT_EQ(list.GetNumCones(), 1);
    EXPECT_TRUE(list.GetCone(0).GetTip().Compare(feature->GetNormal(), 1e-6));
    // NormalDisplay draws one cone whose tip is the normal point, with radius 0.2.
    EXPECT_FLOAT_EQ(list.GetCone(0).GetRadius(), 0.2f);

    // The ring goes: the plane with it, the points stay free at the length.
    for (Atom3d* atom : ring)
        delete atom;
    EXPECT_EQ(feature->GetRingAromaticPlane(), nullptr);
    ASSERT_EQ(feature->GetNumChildren(), 2);
    EXPECT_TRUE(feature->GetCentroid().Compare(centre, 1e-5));
    // Now free, the normal keeps its direction from the centroid, +y from (1, 2, 3) toward (1, 12,
    // 3), at length 2, giving (1, 4, 3).
    feature->GetNormalPoint()->SetXYZ(Point3d(1, 12, 3));
    EXPECT_TRUE(feature->GetNormal().Compare(Point3d(1, 4, 3), 1e-5));
}

TEST(VectorFeature, TreeCopiesKeepEveryField)
{
    // A plain Object root, so TreeCopy of it copies the atoms, bonds and features together.
    Object root;
    std::vector<Atom3d*> ether = NewEther(root);
    auto* acceptor = new AcceptorFeature(&root, ether[0]);
    acceptor->SetOrientation(AcceptorFeature::SecondLonePair);
    acceptor->SetLength(2.0);
    std::vector<Atom3d*> ring = NewBenzene(root);
    auto* aromatic = new RingAromaticFeature(&root, VectorCollection(std::vector<Object*>(ring.begin(), ring.end())));
    aromatic->SetLength(2.0);

    std::unique_ptr<Object> copy(root.TreeCopy());
    AcceptorFeature* acceptorCopy = nullptr;
    RingAromaticFeature* aromaticCopy = nullptr;
    // The copied features are found by type among the copy's children.
    for (int i = 0; i < copy->GetNumChildren(); ++i) {
        if (auto* found = dynamic_cast<AcceptorFeature*>(copy->GetChild(i)))
            acceptorCopy = found;
        if (auto* found = dynamic_cast<RingAromaticFeature*>(copy->GetChild(i)))
            aromaticCopy = found;
    }
    ASSERT_NE(acceptorCopy, nullptr);
    ASSERT_NE(aromaticCopy, nullptr);
    EXPECT_EQ(acceptorCopy->GetOrientation(), AcceptorFeature::SecondLonePair);
    EXPECT_DOUBLE_EQ(acceptorCopy->GetLength(), 2.0);
    ASSERT_NE(acceptorCopy->GetAcceptorAtom(), nullptr);
    // The copy's atom is the copied one under the copied root, not the original.
    EXPECT_EQ(acceptorCopy->GetAcceptorAtom()->GetParent(), copy.get());
    EXPECT_EQ(acceptorCopy->GetHeadPoint()->GetParent(), acceptorCopy);
    EXPECT_TRUE(acceptorCopy->GetHead().Compare(acceptor->GetHead(), 1e-6));
    EXPECT_DOUBLE_EQ(aromaticCopy->GetLength(), 2.0);
    ASSERT_NE(aromaticCopy->GetRingAromaticPlane(), nullptr);
    EXPECT_EQ(aromaticCopy->GetRingAromaticPlane()->GetParent(), aromaticCopy);
    EXPECT_TRUE(aromaticCopy->GetNormal().Compare(aromatic->GetNormal(), 1e-6));
    // The copy follows its own atoms.
    for (int i = 0; i < copy->GetNumChildren(); ++i)
        if (auto* atom = dynamic_cast<Atom3d*>(copy->GetChild(i)))
            atom->SetXYZ(atom->GetXYZ() + Point3d(0, 0, 5));
    EXPECT_TRUE(acceptorCopy->GetHead().Compare(acceptor->GetHead() + Point3d(0, 0, 5), 1e-5));
}

// As any monitor, a feature is copied only inside a copied tree that holds
// every object it watches: its atom and the atom's neighbours, or its points
// and plane. A ring-aromatic feature copied without its ring's atoms is
// copied free, since its plane stays behind.
TEST(VectorFeature, AFeatureIsCopiedOnlyWithTheObjectsItFollows)
{
    TreeRoot root;
    std::vector<Atom3d*> carbonyl = NewCarbonyl(root);
    std::vector<Atom3d*> ring = NewBenzene(root);
    Atom3d* nitrogen = NewAtom(root, "N", 5);
    auto* features = new Object(&root);
    // The hydrogen sits in features alongside the features, while its nitrogen, the carbonyl and
    // the ring stay outside, under the root.
    Atom3d* hydrogen = NewAtom(*features, "H", 6);
    nitrogen->MakeBond(hydrogen, Bond::Single);
    auto* acceptor = new AcceptorFeature(features, carbonyl[1]);
    auto* donor = new DonorFeature(features, hydrogen);
    auto* aromatic = new RingAromaticFeature(features, VectorCollection(std::vector<Object*>(ring.begin(), ring.end())));
    // Free points for the fourth feature, which is built from points rather than an atom.
    auto* tail = new PointFeature(&root, OrdCollection());
    tail->SetXYZ(Point3d(0, 0, 8));
    auto* head = new PointFeature(&root, OrdCollection());
    head->SetXYZ(Point3d(0, 2, 8));
    auto* fromPoints = new DonorFeature(features, tail, head);
    // Taken before any copy is made, so the check after the block shows that every copy has been
    // deleted.
    const size_t before = Base::GetNumObjects();
    {
        for (Object* feature : std::vector<Object*>{acceptor, donor, aromatic, fromPoints}) {
            // A feature copied on its own lacks the objects it follows, so no copy is made.
            std::unique_ptr<Object> alone(feature->TreeCopy());
            EXPECT_EQ(alone.get(), nullptr) << feature->GetLabel();
        }

        // The donor's hydrogen is copied, its nitrogen is not.
        std::unique_ptr<Object> copy(features->TreeCopy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetNumDescendents(AcceptorFeature::classType), 0);
        // The one donor copied is the one built from points, whose points are its own children;
        // the hydrogen's donor is left out because its nitrogen is.
        ASSERT_EQ(copy->GetNumDescendents(DonorFeature::classType), 1);
        DescendentIterator donors(copy.get(), DonorFeature::classType, false);
        // The iterator walks the copy for DonorFeature objects, and the first one found is the
        // only one.
        const auto* freeCopy = static_cast<DonorFeature*>(donors.GetNext());
        EXPECT_EQ(freeCopy->GetDonorAtom(), nullptr);
        ASSERT_NE(freeCopy->GetHeadPoint(), nullptr);
        EXPECT_EQ(freeCopy->GetHeadPoint()->GetParent(), freeCopy);
        EXPECT_TRUE(freeCopy->GetHead().Compare(fromPoints->GetHead(), 1e-5));
        ASSERT_EQ(copy->GetNumDescendents(RingAromaticFeature::classType), 1);
        DescendentIterator rings(copy.get(), RingAromaticFeature::classType, false);
        const auto* freeRing = static_cast<RingAromaticFeature*>(rings.GetNext());
        EXPECT_EQ(freeRing->GetRingAromaticPlane(), nullptr);
        EXPECT_EQ(freeRing->GetNumChildren(), 2);
        EXPECT_TRUE(freeRing->GetNormal().Compare(aromatic->GetNormal(), 1e-5));

        // With every atom it follows, each is copied attached.
        std::unique_ptr<Object> whole(root.TreeCopy());
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->GetNumDescendents(AcceptorFeature::classType), 1);
        // Copying the whole root keeps both donors and the ring feature's plane monitor.
        EXPECT_EQ(whole->GetNumDescendents(DonorFeature::classType), 2);
        EXPECT_EQ(whole->GetNumDescendents(PlaneMonitor::classType), 1);
    }
    EXPECT_EQ(Base::GetNumObjects(), before);
}

TEST(VectorFeature, RoundTripThroughBothForms)
{
    Object root;
    std::vector<Atom3d*> ether = NewEther(root);
    auto* acceptor = new AcceptorFeature(&root, ether[0]);
    acceptor->SetOrientation(AcceptorFeature::SecondLonePair);
    acceptor->SetLength(2.25);
    Atom3d* nitrogen = NewAtom(root, "N", 5);
    Atom3d* hydrogen = NewAtom(root, "H", 6);
    nitrogen->MakeBond(hydrogen, Bond::Single);
    auto* donor = new DonorFeature(&root, hydrogen);
    donor->SetLength(1.5);
    std::vector<Atom3d*> ring = NewBenzene(root);
    auto* aromatic = new RingAromaticFeature(&root, VectorCollection(std::vector<Object*>(ring.begin(), ring.end())));
    aromatic->SetLength(2.0);
    // The child count before writing; each read root must have the same count.
    const int children = root.GetNumChildren();

    const StoredFormsTest::Bytes keyed = KeyedTest::WriteKeyed(root);
    // The keyed form must hold a key for every field of the three features.
    for (const char* key :
         {"AcceptorFeature Orientation", "AcceptorFeature Tail Point3d", "AcceptorFeature Head Point3d",
          "AcceptorFeature Tail", "AcceptorFeature Head", "AcceptorFeature Atom", "AcceptorFeature Length",
          "DonorFeature Tail Point3d", "DonorFeature Head Point3d", "DonorFeature Tail", "DonorFeature Head",
          "DonorFeature Atom", "DonorFeature Length", "RingAromaticFeature Centroid", "RingAromaticFeature Normal",
          "RingAromaticFeature Centroid Object", "RingAromaticFeature Normal Object",
          "RingAromaticFeature Plane Object", "RingAromaticFeature Length"})
        EXPECT_TRUE(VectorHolds(keyed, key)) << key;

    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), children);
        // Children keep the order in which they were added to the root: the acceptor at 5, the
        // donor at 9, the ring feature last.
        auto* acceptorRead = dynamic_cast<AcceptorFeature*>(copy->GetChild(5));
        auto* donorRead = dynamic_cast<DonorFeature*>(copy->GetChild(9));
        auto* aromaticRead = dynamic_cast<RingAromaticFeature*>(copy->GetChild(children - 1));
        ASSERT_NE(acceptorRead, nullptr);
        ASSERT_NE(donorRead, nullptr);
        ASSERT_NE(aromaticRead, nullptr);
        EXPECT_EQ(acceptorRead->GetOrientation(), AcceptorFeature::SecondLonePair);
        EXPECT_DOUBLE_EQ(acceptorRead->GetLength(), 2.25);
        // The read acceptor refers to the read oxygen, child 0 of the read root.
        EXPECT_EQ(acceptorRead->GetAcceptorAtom(), copy->GetChild(0));
        EXPECT_EQ(acceptorRead->GetHeadPoint(), acceptorRead->GetChild(0));
        EXPECT_EQ(acceptorRead->GetTailPoint(), acceptorRead->GetChild(1));
        EXPECT_TRUE(acceptorRead->GetHead().Compare(acceptor->GetHead(), 1e-5));
        EXPECT_DOUBLE_EQ(donorRead->GetLength(), 1.5);
        ASSERT_NE(donorRead->GetDonorAtom(), nullptr);
        EXPECT_EQ(donorRead->GetDonorAtom()->GetParent(), copy);
        EXPECT_TRUE(donorRead->GetHead().Compare(donor->GetHead(), 1e-5));
        EXPECT_DOUBLE_EQ(aromaticRead->GetLength(), 2.0);
        ASSERT_NE(aromaticRead->GetRingAromaticPlane(), nullptr);
        EXPECT_TRUE(aromaticRead->GetNormal().Compare(aromatic->GetNormal(), 1e-5));
        // Read features still follow their atoms.
        auto* oxygen = static_cast<Atom3d*>(copy->GetChild(0));
        // Moving the read oxygen moves the read acceptor's tail, so the link to the atom survives
        // reading.
        oxygen->SetXYZ(Point3d(0, 0, 1));
        EXPECT_TRUE(acceptorRead->GetTail().Compare(Point3d(0, 0, 1), 1e-6));
    }
}

// A free acceptor alone in the legacy form: its own fields end the bytes
// (tail, head and atom references, then the length).
StoredFormsTest::Bytes FreeAcceptorBytes()
{
    // The points start with no parent, and the acceptor adopts them; the head is set 2 along z
    // from the tail.
    auto* tail = new PointFeature(nullptr);
    auto* head = new PointFeature(nullptr);
    head->SetXYZ(Point3d(0, 0, 2));
    AcceptorFeature acceptor(nullptr, tail, head);
    acceptor.SetOrientation(AcceptorFeature::SecondLonePair);
    // The acceptor lives on the stack, so only its bytes outlive this function.
    return StoredFormsTest::WriteLegacy(acceptor);
}

TEST(AcceptorFeature, ASchema3ArchiveRestoresOnlyTheOrientation)
{
    StoredFormsTest::Bytes bytes = FreeAcceptorBytes();
    const std::string name = "XXAcceptorFeature";
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    // The class tag's schema stands before the name's length.
    *(at - 4) = 3;
    *(at - 3) = 0;
    // Read as schema 3, the acceptor gets its orientation but keeps the default length and no head
    // point, though it still has two children.
    std::unique_ptr<Object> read = StoredFormsTest::ReadLegacy(bytes);
    auto* acceptor = dynamic_cast<AcceptorFeature*>(read.get());
    ASSERT_NE(acceptor, nullptr);
    EXPECT_EQ(acceptor->GetOrientation(), AcceptorFeature::SecondLonePair);
    EXPECT_DOUBLE_EQ(acceptor->GetLength(), AcceptorFeature::defaultLength);
    EXPECT_EQ(acceptor->GetHeadPoint(), nullptr);
    EXPECT_EQ(acceptor->GetNumChildren(), 2);
}

TEST(AcceptorFeature, StoredReferencesOfAnotherClassAreDropped)
{
    StoredFormsTest::Bytes bytes = FreeAcceptorBytes();
    ASSERT_GT(bytes.size(), 14u);
    // The atom's reference (null here) names the tail point instead.
    const size_t atom = bytes.size() - 8 - 2;
    const size_t tail = atom - 4;
    // The atom reference is null here, so its first byte is 0.
    ASSERT_EQ(bytes[atom], 0);
    // The atom slot now refers to the tail point; a reference to an object that is not an atom is
    // dropped, so the acceptor reads with no atom and keeps its tail.
    bytes[atom] = bytes[tail];
    bytes[atom + 1] = bytes[tail + 1];
    std::unique_ptr<Object> read = StoredFormsTest::ReadLegacy(bytes);
    auto* acceptor = dynamic_cast<AcceptorFeature*>(read.get());
    ASSERT_NE(acceptor, nullptr);
    EXPECT_EQ(acceptor->GetAcceptorAtom(), nullptr);
    ASSERT_NE(acceptor->GetTailPoint(), nullptr);
    EXPECT_EQ(acceptor->GetTailPoint(), acceptor->GetChild(0));
    EXPECT_TRUE(acceptor->GetHead().Compare(Point3d(0, 0, 2), 1e-6));
}

} // namespace
} // namespace Orlun_MolecularDataModel
