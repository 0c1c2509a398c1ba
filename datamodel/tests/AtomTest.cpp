// The abstract atom's own parts, through the concrete atom: label, properties
// by name, colour schemes, pictures and the change of element.

#include "AtomTestSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// The default label is the element symbol followed by the atom's 1-based place among its parent's
// children. Eleven children come first, so the carbon at index 11 is labelled C12. An empty label
// drops the custom one and brings the default back.
TEST(Atom, TheLabelDefaultsToSymbolAndPlace)
{
    Object root;
    for (int i = 0; i < 11; ++i)
        new Object(&root);
    Atom3d* atom = NewAtom(root, "C");
    EXPECT_EQ(atom->GetLabel(), "C12");
    atom->SetLabel("CA");
    EXPECT_EQ(atom->GetLabel(), "CA");
    atom->SetLabel("");
    EXPECT_EQ(atom->GetLabel(), "C12");
}

TEST(Atom, PropertiesByName)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    atom->SetCharge(-0.25);
    ObjectProperty::Array properties;
    // Element, Hybridization, PartialCharge, FormalCharge and Chirality are the last five
    // properties, with XYZ just before them, so inherited properties come first and their number
    // can vary. Lookup by name ignores case, as "element" shows.
    const int count = atom->GetProperties(properties);
    ASSERT_GE(count, 5);
    const char* names[] = {"Element", "Hybridization", "PartialCharge", "FormalCharge", "Chirality"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(properties[static_cast<size_t>(count - 5 + i)].GetName(), names[i]);
    EXPECT_EQ(properties[static_cast<size_t>(count - 6)].GetName(), "XYZ");
    const ObjectProperty element = atom->GetPropertyAsObjectProperty("element");
    EXPECT_EQ(element.GetType(), "Element");
    EXPECT_EQ(element.GetStringValue(), "Carbon");
    EXPECT_EQ(element.GetPropertyType(), ObjectProperty::ElementProperty);
    // A copy of the property works as a converter: an unknown name fails and keeps Carbon, while a
    // lower-case name is accepted and shown in its capitalised spelling.
    ObjectProperty converter = element;
    EXPECT_FALSE(converter.SetStringValue("Kryptonite"));
    EXPECT_EQ(converter.GetStringValue(), "Carbon");
    EXPECT_TRUE(converter.SetStringValue("nitrogen"));
    EXPECT_EQ(converter.GetStringValue(), "Nitrogen");
    // The formal charge is read-only through properties and changes only through SetFormalCharge
    // below.
    EXPECT_FALSE(atom->GetPropertyAsObjectProperty("FormalCharge").IsWritable());
    EXPECT_TRUE(atom->GetPropertyAsObjectProperty("PartialCharge").IsWritable());

    // PartialCharge prints with three decimals and X with four; a zero formal charge, no chirality
    // and an empty name all give an empty text.
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"Element", "Carbon"},     {"Hybridization", "Sp3"}, {"PartialCharge", "-0.250"},
        {"FormalCharge", ""},      {"Chirality", ""},        {"X", "0.0000"},
        {"", ""},
    };
    for (const auto& row : texts)
        EXPECT_EQ(atom->GetPropertyAsString(row.name), row.text) << row.name;

    // Formal charges print as signed fractions without a denominator of 1: 1/2 gives +1/2, 2/1
    // gives +2, and zero gives an empty text.
    const struct {
        int numerator, denominator;
        const char* text;
    } charges[] = {{-1, 1, "-1"}, {1, 2, "+1/2"}, {2, 1, "+2"}, {-2, 3, "-2/3"}, {0, 1, ""}};
    for (const auto& row : charges) {
        atom->SetFormalCharge(row.numerator, row.denominator);
        EXPECT_EQ(atom->GetPropertyAsString("FormalCharge"), row.text);
    }
}

// Each row starts from a fresh carbon, so a rejected value shows that nothing changed: Carbon,
// Sp3, style 1 and 0.000. Names and values match without regard to case. Read-only FormalCharge
// and Chirality refuse any text, and Default and Spacefill are not style names. A partial charge
// needs only a leading number, so 0.5e0x reads as 0.5 while half fails.
TEST(Atom, PropertiesFromTexts)
{
    const struct {
        const char* name;
        const char* value;
        bool taken;
        const char* element;
        const char* hybridization; // stored, as text
        int style;
        const char* charge;
    } rows[] = {
        {"Element", "oxygen", true, "Oxygen", "Sp3", 1, "0.000"},
        {"Element", "Unknown", true, "Unknown", "Sp3", 1, "0.000"},
        {"Element", "Kryptonite", false, "Carbon", "Sp3", 1, "0.000"},
        {"Element", "", false, "Carbon", "Sp3", 1, "0.000"},
        {"Hybridization", "sp2", true, "Carbon", "Sp2", 1, "0.000"},
        {"Hybridization", "none", true, "Carbon", "None", 1, "0.000"},
        {"Hybridization", "sp4", false, "Carbon", "Sp3", 1, "0.000"},
        {"PartialCharge", "0.5e0x", true, "Carbon", "Sp3", 1, "0.500"},
        {"PartialCharge", "half", false, "Carbon", "Sp3", 1, "0.000"},
        {"FormalCharge", "+1", false, "Carbon", "Sp3", 1, "0.000"},
        {"Chirality", "R", false, "Carbon", "Sp3", 1, "0.000"},
        {"Style", "cpk", true, "Carbon", "Sp3", 4, "0.000"},
        {"style", "ScaledBallAndStickSingle", true, "Carbon", "Sp3", 10, "0.000"},
        {"Style", "None", true, "Carbon", "Sp3", 0, "0.000"},
        {"Style", "Default", false, "Carbon", "Sp3", 1, "0.000"},
        {"Style", "Spacefill", false, "Carbon", "Sp3", 1, "0.000"},
    };
    // Indexed by the hybridization value, so this relies on None, Sp, Sp2 and Sp3 being 0 to 3 in
    // that order.
    const char* hybridizationNames[] = {"None", "Sp", "Sp2", "Sp3"};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " = " + row.value);
        Object root;
        Atom3d* atom = NewAtom(root, "C");
        EXPECT_EQ(atom->SetPropertyFromString(row.name, row.value), row.taken);
        EXPECT_EQ(atom->GetElementName(), row.element);
        EXPECT_STREQ(hybridizationNames[atom->GetHybridization()], row.hybridization);
        EXPECT_EQ(atom->GetDisplayStyle(), row.style);
        EXPECT_EQ(atom->GetPropertyAsString("PartialCharge"), row.charge);
        // No text in any row reaches the formal charge.
        EXPECT_EQ(atom->GetFormalCharge().GetNumerator(), 0);
    }
    // A new element brings its colour.
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    // Setting the element by text also recolours the atom with the new element's colour.
    atom->SetPropertyFromString("Element", "Nitrogen");
    EXPECT_EQ(atom->GetColor(), atom->GetElement()->GetColor());
}

// The stored hybridization and its text can differ. After a double bond to oxygen, the stored
// value is still the Sp3 that was set, but the text reports Sp2. Setting the text ignores case,
// and an unknown text such as sp5 leaves the stored value unchanged.
TEST(Atom, TheHybridizationTextIsThePerceivedOne)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    EXPECT_EQ(atom->GetHybridizationAsString(), "Sp3");
    atom->MakeBond(NewAtom(root, "O"), Bond::Double);
    atom->SetHybridization(Atom::Sp3);
    EXPECT_EQ(atom->GetHybridization(), Atom::Sp3);
    EXPECT_EQ(atom->GetHybridizationAsString(), "Sp2");
    atom->SetHybridizationAsString("SP");
    EXPECT_EQ(atom->GetHybridization(), Atom::Sp);
    atom->SetHybridizationAsString("sp5");
    EXPECT_EQ(atom->GetHybridization(), Atom::Sp);
}

TEST(Atom, ColourSchemes)
{
    Object root;
    Object* molecule = new Object(&root);
    // This is the colour the Parent Color scheme copies below.
    molecule->SetColor(Color(10, 20, 30));
    Atom3d* atom = NewAtom(*molecule, "O");
    std::vector<std::string> schemes;
    // Chirality is not among the listed schemes, yet SetColorScheme accepts it below.
    EXPECT_EQ(atom->GetColorSchemes(schemes), 4);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Element", "Parent Color", "Charge", "Object"}));

    // Black is set first so that each scheme visibly replaces the colour; scheme names match
    // without regard to case.
    atom->SetColor(Color::Black());
    atom->SetColorScheme("element");
    EXPECT_EQ(atom->GetColor(), atom->GetElement()->GetColor());
    atom->SetColorScheme("Parent Color");
    EXPECT_EQ(atom->GetColor(), Color(10, 20, 30));
    // An empty name leaves the parent colour in place.
    atom->SetColorScheme("");
    EXPECT_EQ(atom->GetColor(), Color(10, 20, 30));
    // Not a stereocentre: white.
    atom->SetColorScheme("Chirality");
    EXPECT_EQ(atom->GetColor(), Color::White());
    const struct {
        double charge;
        Color color;
    } charges[] = {{-1.0, Color::Red()}, {1.0, Color::Blue()}};
    // Negative charge gives red and positive gives blue; the scheme is set again after each
    // SetCharge so the colour is worked out from the new charge.
    for (const auto& row : charges) {
        atom->SetCharge(row.charge);
        atom->SetColorScheme("CHARGE");
        EXPECT_EQ(atom->GetColor(), row.color) << row.charge;
    }
    // Other names go to Object: the atom itself is the nearest Object, child 0: white.
    atom->SetColorScheme("Object");
    EXPECT_EQ(atom->GetColor(), Color::White());
}

// Each style maps to a display size, and the annotation sits 0.1 above it. The atom is at the
// origin, so the annotation's z is the size plus 0.1: a CPK carbon at 1.55 gives 1.65. Line
// styles, NoStyle and the out-of-range 11 all have size 0.
TEST(Atom, TheSizeOfEachStyle)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    const struct {
        int style;
        float size;
    } rows[] = {
        {Atom::NoStyle, 0.0f},           {Atom::Line, 0.0f},
        {Atom::Stick, 0.2f},             {Atom::BallAndStick, 0.4f},
        {Atom::CPK, 1.55f},              {Atom::Polyhedron, 0.2f},
        {Atom::LineSingle, 0.0f},        {Atom::StickSingle, 0.2f},
        {Atom::BallAndStickSingle, 0.4f}, {Atom::ScaledBallAndStick, 0.465f},
        {Atom::ScaledBallAndStickSingle, 0.465f}, {11, 0.0f},
    };
    for (const auto& row : rows) {
        atom->SetDisplayStyle(row.style);
        EXPECT_NEAR(atom->GetDisplaySize(), row.size, 1e-6) << row.style;
        EXPECT_NEAR(atom->GetAnnotationXYZ().GetZ(), row.size + 0.1, 1e-6) << row.style;
    }
}

// Primitive counts of one drawing; the defaulted operator== compares all five fields, so a test
// states the whole expected picture at once.
struct Counts {
    int spheres, lines, dots, rects, triangles;
    bool operator==(const Counts&) const = default;
};

// Draws the atom alone into a fresh list, so the counts hold only this call; the mode sets the
// list's render mode and picks NormalDisplay or FastDisplay.
Counts Draw(Atom& atom, DisplayList3D::RenderMode mode)
{
    DisplayList3D list;
    list.SetRenderMode(mode);
    if (mode == DisplayList3D::Normal)
        atom.NormalDisplay(list);
    else
        atom.FastDisplay(list);
    return {list.GetNumOpaqueSpheres(), list.GetNumLines(), list.GetNumDots(), list.GetNumRect2D(),
            list.GetNumTriangles()};
}

// A line-style atom with no bonds draws a jack of three lines and a dot. After a single bond to
// another carbon it draws nothing of its own, and selection adds one 2D marker rectangle.
TEST(Atom, PicturesByStyle)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C", 1, 2, 3);
    const Counts jack{0, 3, 1, 0, 0};
    const Counts nothing{0, 0, 0, 0, 0};
    const Counts sphere{1, 0, 0, 0, 0};
    // An isolated atom in the line style draws a jack; with a visible bond the
    // bond draws it.
    EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), jack);
    Atom3d* other = NewAtom(root, "C");
    atom->MakeBond(other, Bond::Single);
    EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), nothing);
    atom->Select(false);
    EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), (Counts{0, 0, 0, 1, 0}));
    // After this call on the neighbour, the atom draws its jack again alongside the marker, in the
    // fast mode too.
    other->SetInvisible(false);
    EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), (Counts{0, 3, 1, 1, 0}));
    EXPECT_EQ(Draw(*atom, DisplayList3D::Fast), (Counts{0, 3, 1, 1, 0}));
    atom->UnSelect(false);
    other->SetVisible(false);

    // Each of these styles draws one sphere in the full picture.
    for (int style : {Atom::Stick, Atom::BallAndStick, Atom::CPK, Atom::StickSingle, Atom::ScaledBallAndStick,
                      Atom::ScaledBallAndStickSingle, Atom::Polyhedron}) {
        atom->SetDisplayStyle(style);
        EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), sphere) << style;
        // The fast picture leaves the atom to its bonds.
        EXPECT_EQ(Draw(*atom, DisplayList3D::Fast), nothing) << style;
    }
    // NoStyle and the out-of-range values 11 and 200 draw nothing.
    for (int style : {0, 11, 200}) {
        atom->SetDisplayStyle(style);
        EXPECT_EQ(Draw(*atom, DisplayList3D::Normal), nothing) << style;
    }

    // A CPK carbon: radius 1.55, the atom's colour and identifier; selected, the
    // selection colour.
    atom->SetDisplayStyle(Atom::CPK);
    atom->SetColor(Color(1, 2, 3));
    DisplayList3D list;
    // The sphere carries the atom's OID, so picking it finds the atom.
    atom->NormalDisplay(list);
    const SpherePrimitive& ball = list.GetOpaqueSphere(0);
    EXPECT_NEAR(ball.GetRadius(), 1.55, 1e-6);
    EXPECT_EQ(ball.GetCenter(), Point3d(1, 2, 3));
    EXPECT_EQ(ball.GetColor(), Color(1, 2, 3));
    EXPECT_EQ(ball.GetID(), atom->GetOID());
    atom->Select(false);
    DisplayList3D selected;
    atom->NormalDisplay(selected);
    EXPECT_EQ(selected.GetOpaqueSphere(0).GetColor(), Color::Selected());
    // In the fast picture a selected CPK atom gives a marker 5 wide that still picks the atom.
    DisplayList3D fast;
    fast.SetRenderMode(DisplayList3D::Fast);
    atom->FastDisplay(fast);
    EXPECT_EQ(fast.GetRect2D(0).GetID(), atom->GetOID());
    EXPECT_EQ(fast.GetRect2D(0).GetWidth(), 5);
}

// An iron centre has oxygens 2 away on each axis. With up to three bonded neighbours it is still
// drawn as a sphere; from the fourth on the sphere is gone. With all six it draws the eight faces
// of an octahedron, each picking the centre.
TEST(Atom, APolyhedronOfSixNeighbours)
{
    Object root;
    Atom3d* centre = NewAtom(root, "Fe");
    const Point3d corners[] = {Point3d(2, 0, 0), Point3d(-2, 0, 0), Point3d(0, 2, 0),
                               Point3d(0, -2, 0), Point3d(0, 0, 2), Point3d(0, 0, -2)};
    centre->SetDisplayStyle(Atom::Polyhedron);
    for (int i = 0; i < 6; ++i) {
        centre->MakeBond(NewAtom(root, "O", corners[i].GetX(), corners[i].GetY(), corners[i].GetZ()), Bond::Single);
        const Counts drawn = Draw(*centre, DisplayList3D::Normal);
        if (i < 3)
            EXPECT_EQ(drawn.spheres, 1);
        else
            EXPECT_EQ(drawn.spheres, 0);
    }
    DisplayList3D list;
    centre->NormalDisplay(list);
    EXPECT_EQ(list.GetNumTriangles(), 8);
    for (int i = 0; i < list.GetNumTriangles(); ++i) {
        EXPECT_EQ(list.GetTriangle(i).GetID(), centre->GetOID());
        // Every face of the octahedron faces away from the centre.
        const TrianglePrimitive& face = list.GetTriangle(i);
        // The centre is at the origin, so each corner is also its vector from the centre, and a
        // positive dot product means the normal points outward.
        EXPECT_GT(DotProduct(face.GetNormal(), face.GetEnd1()), 0.0);
    }
}

// Turning the terminal hydrogen into nitrogen gives it the element's colour and the default label
// N2, as the second child of root. It clears the formal charge and the nLP and _NFC properties. It
// also moves the atom along the bond to the sum of covalent radii, 0.77 + 0.75 = 1.52 instead of
// 1.09, while the carbon stays at the origin.
TEST(Atom, ChangingTheElementOfATerminalAtom)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    Atom3d* hydrogen = NewAtom(root, "H", 0, 1.09, 0);
    carbon->MakeBond(hydrogen, Bond::Single);
    hydrogen->SetFormalCharge(1, 1);
    hydrogen->SetProperty("nLP", 1, 0);
    hydrogen->ChangeElement("N");
    EXPECT_EQ(hydrogen->GetElementSymbol(), "N");
    EXPECT_EQ(hydrogen->GetColor(), hydrogen->GetElement()->GetColor());
    EXPECT_EQ(hydrogen->GetLabel(), "N2");
    EXPECT_EQ(hydrogen->GetFormalCharge().GetNumerator(), 0);
    EXPECT_FALSE(hydrogen->HasProperty("nLP"));
    EXPECT_FALSE(hydrogen->HasProperty("_NFC"));
    EXPECT_NEAR(hydrogen->GetXYZ().GetY(), carbon->GetCovalentRadius() + hydrogen->GetCovalentRadius(), 1e-6);
    EXPECT_NEAR(Distance(hydrogen->GetXYZ(), carbon->GetXYZ()), 0.77 + 0.75, 1e-5);
    EXPECT_EQ(carbon->GetXYZ(), Point3d(0, 0, 0));
}

// An atom made directly under a plain Object is no periodic image: it has no symmetry operator and
// a zero lattice offset.
TEST(Atom, AnOrdinaryAtomIsNoImage)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    EXPECT_FALSE(atom->IsPeriodic());
    EXPECT_FALSE(atom->IsSymmetric());
    EXPECT_EQ(atom->GetSymmetryOperator(), 0);
    EXPECT_TRUE(atom->GetLatticeOffset().IsSame(0));
}

} // namespace
} // namespace Orlun_MolecularDataModel
