// Amino acids: backbone atoms by name, the amide hydrogen, colour schemes, the
// "Secondary" property, extents, copies and stored forms.

#include "datamodel/molecule/AminoAcid.h"

#include "BackboneTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using BackboneTest::NewAtom;

// Each backbone getter matches an exact label among the residue's atom children only. The "CA"
// child made by the line below is a plain Object, so it is passed over.
TEST(AminoAcid, FindsItsBackboneAtomsByNameAmongItsAtomsOnly)
{
    AminoAcid residue;
    // A child of another class with an atom's name is never taken for it.
    (new Object(&residue))->SetLabel("CA");
    // Two atoms share the label "CA". The getter is expected to return the one added first, at x =
    // 1, not the later one at x = 2.
    Atom3d* alpha = NewAtom(residue, "CA", "C", Point3d(1, 0, 0));
    NewAtom(residue, "CA", "C", Point3d(2, 0, 0));
    Atom3d* beta = NewAtom(residue, "CB", "C", Point3d());
    Atom3d* nitrogen = NewAtom(residue, "N", "N", Point3d());
    Atom3d* carbon = NewAtom(residue, "C", "C", Point3d());
    Atom3d* oxygen = NewAtom(residue, "O", "O", Point3d());
    EXPECT_EQ(residue.GetCAlpha(), alpha);
    EXPECT_EQ(residue.GetCBeta(), beta);
    EXPECT_EQ(residue.GetAmideNitrogen(), nitrogen);
    EXPECT_EQ(residue.GetAmideCarbon(), carbon);
    EXPECT_EQ(residue.GetAmideOxygen(), oxygen);
    // No atom is labelled "H" or "HN" yet, so there is no amide hydrogen to return.
    EXPECT_EQ(residue.GetAmideHydrogen(), nullptr);
    Atom3d* h = NewAtom(residue, "H", "H", Point3d());
    EXPECT_EQ(residue.GetAmideHydrogen(), h);
    // With both "H" and "HN" present, and "HN" added after "H", the "HN" atom is the one returned.
    Atom3d* hn = NewAtom(residue, "HN", "H", Point3d());
    EXPECT_EQ(residue.GetAmideHydrogen(), hn);
    // Labels compare exactly.
    EXPECT_EQ(AminoAcid().GetCAlpha(), nullptr);
    // Relabelling the first alpha carbon as lowercase "ca" makes the lookup fall through to the
    // second "CA" atom, whose x is 2.
    alpha->SetLabel("ca");
    EXPECT_EQ(residue.GetCAlpha()->GetXYZ().GetX(), 2.0f);
}

TEST(AminoAcid, PlacesTheAmideHydrogenOppositeTheBisectorOfTheNitrogensBonds)
{
    Object root;
    auto* previous = new AminoAcid(&root);
    auto* residue = new AminoAcid(&root);
    // All three atoms lie at z = 0.3, so C, N and CA span the plane the computed hydrogen must
    // stay in.
    Atom3d* carbon = NewAtom(*previous, "C", "C", Point3d(-0.7, 1.1, 0.3));
    Atom3d* nitrogen = NewAtom(*residue, "N", "N", Point3d(0, 0, 0.3));
    Atom3d* alpha = NewAtom(*residue, "CA", "C", Point3d(1.45, 0, 0.3));
    nitrogen->MakeBond(alpha, Bond::Single);
    Point3d position;
    // With only the N–CA bond, the position cannot be derived and false is returned. The C–N bond
    // to the previous residue's carbon, made next, supplies the second direction.
    EXPECT_FALSE(residue->GetAmideHydrogenPosition(position));
    nitrogen->MakeBond(carbon, Bond::Single);
    ASSERT_TRUE(residue->GetAmideHydrogenPosition(position));
    const Point3d n = nitrogen->GetXYZ();
    // The derived hydrogen sits exactly 1.0 from the nitrogen.
    EXPECT_NEAR(Distance(position, n), 1.0, 1e-5);
    // In the C-N-CA plane, at equal angles to both bonds, pointing away.
    EXPECT_NEAR(position.GetZ(), 0.3, 1e-6);
    // Equal angles to CA and to C put the hydrogen on the bisector line. An angle above 90 degrees
    // to CA puts it on the side facing away from both bonds.
    EXPECT_NEAR(Angle(position, n, alpha->GetXYZ()), Angle(position, n, carbon->GetXYZ()), 1e-3);
    EXPECT_GT(Angle(position, n, alpha->GetXYZ()), 90.0);
    // A hydrogen of the file wins.
    NewAtom(*residue, "H", "H", Point3d(5, 5, 5));
    ASSERT_TRUE(residue->GetAmideHydrogenPosition(position));
    PointExpectations::ExpectPointNear(position, Point3d(5, 5, 5));
}

namespace {

// One row of the scheme table: the residue type code, the scheme name exactly as passed to
// SetColorScheme, and the colour expected afterwards.
struct SchemeCase {
    const char* residue;
    const char* scheme;
    Color expected;
};

} // namespace

TEST(AminoAcid, ColoursByScheme)
{
    // A colour that no scheme produces, so a row expecting it shows that the scheme left the
    // colour untouched.
    const Color before(1, 2, 3);
    const SchemeCase cases[] = {
        {"ILE", "hydrophobicity", Color::Blue()},
        {"ARG", "Hydrophobicity", Color::Red()},
        {"ALA", "pKa", Color::White()},
        {"TRP", "residue", Color(180, 90, 180)},
        {"TRP", "Custom", before},
        // Without a "CA" atom the colour stays.
        {"GLY", "CAlpha", before},
    };
    for (const SchemeCase& test : cases) {
        SCOPED_TRACE(std::string(test.residue) + " " + test.scheme);
        AminoAcid residue;
        residue.SetType(test.residue);
        residue.SetColor(before);
        // The rows "hydrophobicity" and "Hydrophobicity" show that scheme names match regardless
        // of case.
        residue.SetColorScheme(test.scheme);
        EXPECT_EQ(residue.GetColor(), test.expected);
        // The scheme name reads back exactly as given, case included, even for "Custom" and for
        // "CAlpha" without a "CA" atom, where the colour did not change.
        EXPECT_EQ(residue.GetColorScheme(), test.scheme);
    }
}

// Lysine's pKa colour is a white-to-red blend. Red stays at 255 while green and blue are equal and
// lie strictly between 0 and 255.
TEST(AminoAcid, ColoursALysineByItsPKaBetweenWhiteAndRed)
{
    AminoAcid residue;
    residue.SetType("LYS");
    residue.SetColorScheme("pKa");
    const Color color = residue.GetColor();
    EXPECT_EQ(color.GetR(), 255);
    EXPECT_LT(color.GetG(), 255);
    EXPECT_GT(color.GetG(), 0);
    EXPECT_EQ(color.GetG(), color.GetB());
}

TEST(AminoAcid, TakesTheColourOfItsAlphaCarbon)
{
    AminoAcid residue;
    NewAtom(residue, "CA", "C", Point3d())->SetColor(Color(10, 20, 30));
    residue.SetColorScheme("CAlpha");
    // The CAlpha scheme copies the colour of the atom labelled "CA".
    EXPECT_EQ(residue.GetColor(), Color(10, 20, 30));
}

TEST(AminoAcid, ColoursBySecondaryStructurePredictingItFirstWhenTheChainHasNone)
{
    TreeRoot root;
    // Twelve residues built with the ideal alpha-helix phi and psi angles, so a prediction assigns
    // them helix.
    AminoAcidChain* chain = BackboneTest::NewChain(
        root, BackboneTest::IdealBackbone(BackboneTest::Repeat(12, BackboneTest::alphaPhi, BackboneTest::alphaPsi)));
    const std::vector<AminoAcid*> residues = BackboneTest::Residues(*chain);
    // Colouring one residue by secondary structure triggers a prediction over the whole chain and
    // marks the chain as having structure. Residue 5 then comes out helix red.
    residues[5]->SetColorScheme("secondary type");
    EXPECT_TRUE(chain->HasSecondaryStructure());
    EXPECT_EQ(residues[5]->GetColor(), Color::Red());
    // Marked now: the assignments stay as they are.
    residues[4]->SetEnvironment(AminoAcid::Turn);
    residues[3]->SetEnvironment(AminoAcid::Sheet);
    residues[4]->SetColorScheme("Secondary Type");
    residues[3]->SetColorScheme("Secondary Type");
    // Residue 0, at the start of the chain, comes out white rather than helix red.
    residues[0]->SetColorScheme("Secondary Type");
    EXPECT_EQ(residues[4]->GetColor(), Color::Green());
    EXPECT_EQ(residues[3]->GetColor(), Color::Cyan());
    EXPECT_EQ(residues[0]->GetColor(), Color::White());
}

TEST(AminoAcid, OffersItsSchemesThenThoseOfItsParents)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    auto* residue = new AminoAcid(chain);
    std::vector<std::string> schemes;
    // The residue's four schemes come first, then the parent chain's class name, for a count of 5.
    EXPECT_EQ(residue->GetColorSchemes(schemes), 5);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Residue", "Hydrophobicity", "pKa", "CAlpha", "AminoAcidChain"}));
}

TEST(AminoAcid, ReadsAndSetsItsSecondaryStructureAsText)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    auto* residue = new AminoAcid(chain);
    // The property is found under the lowercase name and reports its name as "Secondary".
    const ObjectProperty property = residue->GetPropertyAsObjectProperty("secondary");
    EXPECT_EQ(property.GetName(), "Secondary");
    EXPECT_EQ(property.GetPropertyType(), ObjectProperty::ChoiceProperty);
    EXPECT_TRUE(property.IsWritable());
    std::vector<std::string> values;
    property.GetAllValues(values);
    // The choices are listed in this order: Coil, Sheet, Helix, Turn.
    EXPECT_EQ(values, (std::vector<std::string>{"Coil", "Sheet", "Helix", "Turn"}));

    const struct {
        const char* value;
        AminoAcid::SecondaryStructure structure;
        const char* text;
    } cases[] = {{"helix", AminoAcid::Helix, "Helix"},
                 {"SHEET", AminoAcid::Sheet, "Sheet"},
                 {"Turn", AminoAcid::Turn, "Turn"},
                 {"coil", AminoAcid::Coil, "Coil"}};
    for (const auto& test : cases) {
        // Values are accepted in any case, such as "helix" or "SHEET", and read back capitalised.
        EXPECT_TRUE(residue->SetPropertyFromString("Secondary", test.value));
        EXPECT_EQ(residue->GetEnvironment(), test.structure);
        EXPECT_EQ(residue->GetPropertyAsString("Secondary"), test.text);
    }
    // Setting the structure through the property marks the chain as having secondary structure.
    EXPECT_TRUE(chain->HasSecondaryStructure());
    // A structure value outside the four listed choices reads back as an empty string.
    residue->SetEnvironment(AminoAcid::SecondaryStructure(7));
    EXPECT_EQ(residue->GetPropertyAsString("Secondary"), "");
}

// A word that names no structure changes nothing: the chain is not marked, so a
// later drawing still assigns the structure.
TEST(AminoAcid, RefusesAStructureItDoesNotKnowAndLeavesTheChainUnmarked)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    auto* residue = new AminoAcid(chain);
    // Setting the environment directly, unlike setting it through the property, leaves the chain
    // unmarked, as the check below shows.
    residue->SetEnvironment(AminoAcid::Helix);
    // "Strand" is not one of the four choices, and the call fails with no change to the residue.
    EXPECT_FALSE(residue->SetPropertyFromString("Secondary", "Strand"));
    // An empty property name is refused, even when the value is valid.
    EXPECT_FALSE(residue->SetPropertyFromString("", "Helix"));
    EXPECT_EQ(residue->GetEnvironment(), AminoAcid::Helix);
    EXPECT_FALSE(chain->HasSecondaryStructure());
    ObjectProperty::Array properties;
    residue->GetProperties(properties);
    // "Secondary" is the last entry in the residue's property list.
    EXPECT_EQ(properties.back().GetName(), "Secondary");
}

namespace {

// Event callback that treats the event's data as an int pointer and increments it. The pointer is
// the one passed as the last argument to RegisterEvent.
void CountEvent(Event& event)
{
    ++*static_cast<int*>(event.GetData());
}

} // namespace

TEST(AminoAcid, RaisesObjectEvent16WhenItsStructureIsSet)
{
    AminoAcid residue;
    int events = 0;
    residue.RegisterEvent(Object::classType, Object::eventPropertySet, CountEvent, false, &events);
    residue.SetEnvironment(AminoAcid::Sheet);
    residue.SetEnvironment(AminoAcid::Sheet);
    // Each SetEnvironment raises the event, even when the value is unchanged, so two calls give 2.
    EXPECT_EQ(events, 2);
}

TEST(AminoAcid, DrawsTwoDotsAtTheCornersOfItsExtentWhenItWouldBeDrawn)
{
    TreeRoot root;
    auto* residue = new AminoAcid(&root);
    DisplayList3D list;
    // Display style 1 makes the residue eligible for extents. It still yields no dots until it has
    // atoms.
    residue->SetDisplayStyle(1);
    residue->DisplayExtents(list);
    EXPECT_EQ(list.GetNumDots(), 0); // nothing geometric below
    NewAtom(*residue, "N", "N", Point3d(1, 5, -2));
    NewAtom(*residue, "CA", "C", Point3d(3, 2, 0));
    // With N at (1, 5, -2) and CA at (3, 2, 0), dot 0 takes the per-axis maximum (3, 5, 0) and dot
    // 1 the per-axis minimum (1, 2, -2).
    residue->DisplayExtents(list);
    ASSERT_EQ(list.GetNumDots(), 2);
    PointExpectations::ExpectPointNear(list.GetDot(0).GetCoord(), Point3d(3, 5, 0));
    PointExpectations::ExpectPointNear(list.GetDot(1).GetCoord(), Point3d(1, 2, -2));
    // The dots carry the residue's object ID, width 0 and an all-zero colour.
    EXPECT_EQ(list.GetDot(0).GetID(), residue->GetOID());
    EXPECT_EQ(list.GetDot(0).GetWidth(), 0);
    EXPECT_EQ(list.GetDot(1).GetColor(), Color(0, 0, 0, 0));

    DisplayList3D hidden;
    // Neither call adds a dot: not the one after SetInvisible(false), nor the one after
    // SetVisible(false) with display style 0.
    residue->SetInvisible(false);
    residue->DisplayExtents(hidden);
    residue->SetVisible(false);
    residue->SetDisplayStyle(0);
    residue->DisplayExtents(hidden);
    EXPECT_EQ(hidden.GetNumDots(), 0);
}

TEST(AminoAcid, PutsItsLabelBesideItsAlphaCarbon)
{
    AminoAcid residue;
    // With no atoms, the label sits at the fixed offset (0.5, 0.3, 0) from the origin. With only a
    // nitrogen, the offset is applied to that atom's annotation point. Once a "CA" atom exists,
    // the offset is applied to its annotation point instead.
    PointExpectations::ExpectPointNear(residue.GetAnnotationXYZ(), Point3d(0.5, 0.3, 0));
    Atom3d* nitrogen = NewAtom(residue, "N", "N", Point3d(4, 4, 4));
    PointExpectations::ExpectPointNear(residue.GetAnnotationXYZ(), nitrogen->GetAnnotationXYZ() + Point3d(0.5, 0.3, 0));
    Atom3d* alpha = NewAtom(residue, "CA", "C", Point3d(1, 1, 1));
    PointExpectations::ExpectPointNear(residue.GetAnnotationXYZ(), alpha->GetAnnotationXYZ() + Point3d(0.5, 0.3, 0));
}

TEST(AminoAcid, CopyKeepsStructureAndSchemeName)
{
    AminoAcid residue;
    residue.SetType("SER");
    residue.SetEnvironment(AminoAcid::Turn);
    residue.SetColorScheme("pKa");
    residue.SetRibbonSize(1.25f);
    std::unique_ptr<Base> copy(residue.Copy());
    // The cast relies on Copy returning an AminoAcid.
    const auto& copied = static_cast<const AminoAcid&>(*copy);
    // The residue type set by SetType reads back through GetPDBName.
    EXPECT_EQ(copied.GetPDBName(), "SER");
    EXPECT_EQ(copied.GetEnvironment(), AminoAcid::Turn);
    EXPECT_EQ(copied.GetColorScheme(), "pKa");
    EXPECT_FLOAT_EQ(copied.GetRibbonSize(), 1.25f);
}

namespace {

// Builds a root Object owning one GLU residue with Turn structure and the Hydrophobicity scheme.
// The colour (4, 5, 6) is set after the scheme, so the stored colour is not the one the scheme
// would give.
std::unique_ptr<Object> MakeAminoAcid()
{
    auto root = std::make_unique<Object>();
    auto* residue = new AminoAcid(root.get());
    residue->SetType("GLU");
    residue->SetEnvironment(AminoAcid::Turn);
    residue->SetColorScheme("Hydrophobicity");
    residue->SetColor(Color(4, 5, 6));
    return root;
}

// Casts child 0 to an AminoAcid. The caller must pass a tree whose first child is one.
const AminoAcid& First(const Object& root)
{
    return static_cast<const AminoAcid&>(*root.GetChild(0));
}

} // namespace

// Loading neither raises the structure's event nor applies the scheme.
TEST(AminoAcid, StoredFormsKeepStructureSchemeNameAndColour)
{
    const auto root = MakeAminoAcid();
    const StoredFormsTest::ReadBack read(*root);
    // The helper yields two roots, each a separately stored form read back.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (const Object* back : read.Roots()) {
        EXPECT_EQ(First(*back).GetPDBName(), "GLU");
        EXPECT_EQ(First(*back).GetEnvironment(), AminoAcid::Turn);
        EXPECT_EQ(First(*back).GetColorScheme(), "Hydrophobicity");
        // The colour (4, 5, 6) survives the load, which shows the load did not reapply the
        // Hydrophobicity scheme.
        EXPECT_EQ(First(*back).GetColor(), Color(4, 5, 6));
        EXPECT_FALSE(First(*back).IsModified());
    }
}

// Object schema 1 stored no scheme name.
TEST(AminoAcid, ReadsNoSchemeNameFromObjectSchemaOne)
{
    AminoAcid residue;
    residue.SetType("GLU");
    residue.SetEnvironment(AminoAcid::Sheet);
    residue.SetColorScheme("pKa");
    // Stored with object schema 1 passed as the final argument.
    ArchiveBytes::Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) { residue.Serialize(ar); }, 1);
    const std::string scheme = "pKa";
    // Drops the last 1 + 3 = 4 bytes: the three characters of "pKa" and the single byte before
    // them. The stream then ends where a schema-1 writer stopped.
    bytes.resize(bytes.size() - 1 - scheme.size());
    AminoAcid back;
    // Zero bytes are left over, so the shortened stream is consumed exactly. The structure still
    // reads back, while the scheme name stays empty.
    EXPECT_EQ(ArchiveBytes::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }, 1), 0u);
    EXPECT_EQ(back.GetEnvironment(), AminoAcid::Sheet);
    EXPECT_EQ(back.GetColorScheme(), "");
}
