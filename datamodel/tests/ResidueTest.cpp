// Subunits and residues: typing by template, the untyped defaults, the
// properties, the position that follows the atoms, copies and stored forms.

#include "datamodel/molecule/Residue.h"

#include "StoredFormsSupport.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ResidueBondMethods.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The atom is made with the parent passed to its constructor, which puts it among the parent's
// children; the centre tests depend on that to count it.
Atom3d* NewPlacedAtom(Object& parent, const char* symbol, const Point3d& position)
{
    auto* atom = new Atom3d(&parent, symbol);
    atom->SetXYZ(position);
    return atom;
}

// Names come back in the order GetProperties fills the array, so the caller can check that order
// and not just the set of names.
std::vector<std::string> ResiduePropertyNames(const Object& object)
{
    ObjectProperty::Array properties;
    object.GetProperties(properties);
    std::vector<std::string> names;
    for (const ObjectProperty& property : properties)
        names.push_back(property.GetName());
    return names;
}

} // namespace

// Typing by the PDB name "TRP" selects the template that supplies every answer below.
TEST(Residue, AnswersItsNamesCodesAndColourFromItsTemplate)
{
    Residue residue;
    residue.SetType("TRP");
    residue.SetID(42);
    EXPECT_EQ(residue.GetType(), ResidueStuff::Tryptophan);
    EXPECT_EQ(residue.GetLongName(), "Tryptophan");
    EXPECT_EQ(residue.GetSymbol(), "W");
    EXPECT_EQ(residue.GetAbbreviation(), "Trp");
    EXPECT_EQ(residue.GetPDBName(), "TRP");
    EXPECT_FLOAT_EQ(residue.GetHydrophobicity(), -0.9f);
    EXPECT_FLOAT_EQ(residue.GetResiduepKa(), 0.0f);
    EXPECT_EQ(residue.GetBondMethod(), &BondTrp);
    EXPECT_EQ(residue.GetColor(), Color(180, 90, 180));
    // This property joins the template's symbol to the ID: "W" and 42 give "W42".
    EXPECT_EQ(residue.GetPropertyAsString("1-Letter & ID#"), "W42");
}

// Without SetType there is no template, so every lookup falls back to an empty string, a zero,
// BondNull or white.
TEST(Residue, WithoutTemplateGivesTheDefaults)
{
    Residue residue;
    residue.SetColor(Color(1, 2, 3));
    EXPECT_EQ(residue.GetType(), ResidueStuff::Unknown);
    EXPECT_EQ(residue.GetSymbol(), "");
    EXPECT_EQ(residue.GetAbbreviation(), "");
    EXPECT_EQ(residue.GetLongName(), "");
    EXPECT_EQ(residue.GetPDBName(), "");
    EXPECT_EQ(residue.GetBondMethod(), &BondNull);
    // The residue colour comes from the template, or white without one. It stays apart from the
    // colour set above, which SetDefaultColor then replaces with white.
    EXPECT_EQ(residue.GetResidueColor(), Color::White());
    EXPECT_EQ(residue.GetResiduepKa(), 0.0f);
    EXPECT_EQ(residue.GetHydrophobicity(), 0.0f);
    residue.SetDefaultColor();
    EXPECT_EQ(residue.GetColor(), Color::White());
}

TEST(Residue, TypingByNameRecoloursAndTypingByKindDoesNot)
{
    Residue residue;
    // Typing by kind sets the names but leaves the colour at white.
    residue.SetType(ResidueStuff::Alanine);
    EXPECT_EQ(residue.GetPDBName(), "ALA");
    EXPECT_EQ(residue.GetColor(), Color::White());
    residue.SetType("ALA");
    // Typing by name also applies the template's colour.
    EXPECT_EQ(residue.GetColor(), Color(200, 200, 200));
    // Neither trimmed nor case-folded.
    residue.SetType("ala");
    // An unknown name does not leave the residue untyped. It selects the "UNK" template and takes
    // that template's grey.
    EXPECT_EQ(residue.GetPDBName(), "UNK");
    EXPECT_EQ(residue.GetColor(), Color(125, 125, 125));
    // A numeric kind without its own enumerator still selects a template through its index.
    residue.SetType(ResidueStuff::ResidueType(21));
    EXPECT_EQ(residue.GetPDBName(), "A5'");
}

// Names are looked up without regard to case, as in "1-letter", "3-LETTER" and "ribbon size". Only
// Ribbon Size is writable. ID was never set, so "1-Letter & ID#" reads "R0".
TEST(Residue, ListsItsPropertiesAfterThoseOfObject)
{
    Object parent;
    auto* residue = new Residue(&parent);
    residue->SetType("ARG");
    residue->SetRibbonSize(2.0f);
    EXPECT_EQ(ResiduePropertyNames(*residue), (std::vector<std::string>{"Name", "ID", "Color", "Parent", "Type", "1-Letter",
                                                                 "1-Letter & ID#", "3-Letter", "Hydrophobicity",
                                                                 "Ribbon Size"}));
    // Each row holds a lookup name, the expected text (hydrophobicity to three decimals, ribbon
    // size to two) and whether the property is writable.
    const struct {
        const char* name;
        const char* text;
        bool writable;
    } expected[] = {
        {"Type", "Arginine", false},       {"1-letter", "R", false},          {"1-Letter & ID#", "R0", false},
        {"3-LETTER", "Arg", false},        {"Hydrophobicity", "-4.500", false}, {"ribbon size", "2.00", true},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(residue->GetPropertyAsString(row.name), row.text);
        const ObjectProperty property = residue->GetPropertyAsObjectProperty(row.name);
        EXPECT_TRUE(property.IsReadable());
        EXPECT_EQ(property.IsWritable(), row.writable);
        EXPECT_EQ(property.GetPropertyType(), ObjectProperty::PlainProperty);
    }
    // A subunit offers no position.
    EXPECT_EQ(residue->GetPropertyAsObjectProperty("XYZ").GetName(), "");
    EXPECT_EQ(residue->GetPropertyAsString(""), "");
}

TEST(Residue, SetsOnlyTheRibbonSizeAndOnlyFromOneFiniteNumber)
{
    Residue residue;
    residue.SetType("ILE");
    // Hydrophobicity is read-only: the write fails and the template's 4.5 stays.
    EXPECT_FALSE(residue.SetPropertyFromString("hydrophobicity", "2"));
    EXPECT_FLOAT_EQ(residue.GetHydrophobicity(), 4.5f);
    for (const char* name : {"Type", "1-Letter", "1-Letter & ID#", "3-Letter", ""})
        EXPECT_FALSE(residue.SetPropertyFromString(name, "x")) << name;
    EXPECT_EQ(residue.GetLongName(), "Isoleucine");

    // The name matches without regard to case, and the value is read as a number.
    EXPECT_TRUE(residue.SetPropertyFromString("RIBBON SIZE", "1.5"));
    EXPECT_EQ(residue.GetPropertyAsString("Ribbon Size"), "1.50");
    // Text that is not a number, an empty string, NaN, either infinity and 1e60 (beyond float
    // range) are each refused, and the earlier 1.5 stays.
    for (const char* refused : {"wide", "", "nan", "inf", "-inf", "1e60"}) {
        EXPECT_FALSE(residue.SetPropertyFromString("Ribbon Size", refused)) << refused;
        EXPECT_FLOAT_EQ(residue.GetRibbonSize(), 1.5f) << refused;
    }
    // Other names reach Object.
    EXPECT_TRUE(residue.SetPropertyFromString("Name", "W12"));
    EXPECT_EQ(residue.GetLabel(), "W12");
}

// Zero schemes are listed. An empty scheme name keeps the template colour, and the name "Residue"
// turns it white.
TEST(Residue, TakesWhiteForAnyNamedScheme)
{
    Residue residue;
    residue.SetType("TRP");
    std::vector<std::string> schemes;
    EXPECT_EQ(residue.GetColorSchemes(schemes), 0);
    residue.SetColorScheme("");
    EXPECT_EQ(residue.GetColor(), Color(180, 90, 180));
    residue.SetColorScheme("Residue");
    EXPECT_EQ(residue.GetColor(), Color::White());
}

// The residue's position is computed when read, not stored, so moving an atom changes it at once.
TEST(SubUnit, LiesAtTheCentreOfWhatItHolds)
{
    Object root;
    auto* residue = new Residue(&root);
    residue->SetXYZ(Point3d(7, 8, 9));
    // Nothing held: the position it has of its own.
    PointExpectations::ExpectPointNear(residue->GetXYZ(), Point3d(7, 8, 9));
    Atom3d* a = NewPlacedAtom(*residue, "C", Point3d(0, 0, 0));
    NewPlacedAtom(*residue, "C", Point3d(2, 4, 6));
    // The mean of (0,0,0) and (2,4,6) is (1,2,3).
    PointExpectations::ExpectPointNear(residue->GetXYZ(), Point3d(1, 2, 3));
    a->SetXYZ(Point3d(4, 0, 0));
    // After moving the first atom, the mean of (4,0,0) and (2,4,6) is (3,2,3).
    PointExpectations::ExpectPointNear(residue->GetXYZ(), Point3d(3, 2, 3));
    // A nested subunit counts once at its own centre, its atoms once each.
    auto* inner = new SubUnit(residue);
    NewPlacedAtom(*inner, "C", Point3d(6, 0, 0));
    NewPlacedAtom(*inner, "C", Point3d(6, 6, 6));
    PointExpectations::ExpectPointNear(inner->GetXYZ(), Point3d(6, 3, 3));
    // Five points are averaged: the atoms (4,0,0) and (2,4,6), inner's centre (6,3,3), and inner's
    // atoms (6,0,0) and (6,6,6). The sums are (24,13,15), each divided by 5.
    PointExpectations::ExpectPointNear(residue->GetXYZ(), Point3d(24.0 / 5, 13.0 / 5, 15.0 / 5), 1e-5);
}

// The test expects the centre to come back through 50000 nested subunits. The single atom sits at
// the bottom, so it is the centre.
TEST(SubUnit, FindsTheCentreOfAVeryDeepNesting)
{
    Object root;
    SubUnit* top = new SubUnit(&root);
    SubUnit* level = top;
    for (int i = 0; i < 50000; ++i)
        level = new SubUnit(level);
    NewPlacedAtom(*level, "C", Point3d(1, 2, 3));
    PointExpectations::ExpectPointNear(top->GetXYZ(), Point3d(1, 2, 3));
}

TEST(Residue, CopyKeepsTemplateAndRibbonSize)
{
    Residue residue;
    residue.SetType("LYS");
    residue.SetRibbonSize(2.0f);
    residue.SetSubUnitType("side");
    // Copy returns a Base pointer owned by the unique_ptr. The cast assumes it is a Residue.
    std::unique_ptr<Base> copy(residue.Copy());
    const auto& copied = static_cast<const Residue&>(*copy);
    EXPECT_EQ(copied.GetPDBName(), "LYS");
    EXPECT_FLOAT_EQ(copied.GetRibbonSize(), 2.0f);
    EXPECT_EQ(copied.GetSubUnitType(), "side");
}

namespace {

// A residue with every stored field set: template, ribbon size, subunit type
// and a colour other than the template's.
std::unique_ptr<Object> MakeResidues()
{
    auto root = std::make_unique<Object>();
    auto* residue = new Residue(root.get());
    residue->SetType("HIS");
    // Set after SetType, so the stored colour differs from what the template would apply.
    residue->SetColor(Color(9, 8, 7));
    residue->SetRibbonSize(0.5f);
    residue->SetSubUnitType("monomer");
    residue->SetID(17);
    // The labelled atom checks that children survive storing and reading back.
    NewPlacedAtom(*residue, "N", Point3d(1, 2, 3))->SetLabel("ND1");
    return root;
}

// The ASSERTs stop the check before the cast if the root does not hold exactly one Residue. Ribbon
// size is left to the caller because the two forms differ there.
void ExpectResidues(const Object& root)
{
    ASSERT_EQ(root.GetNumChildren(), 1);
    ASSERT_TRUE(root.GetChild(0)->IsA(Residue::classType));
    const auto& residue = static_cast<const Residue&>(*root.GetChild(0));
    EXPECT_EQ(residue.GetPDBName(), "HIS");
    EXPECT_EQ(residue.GetColor(), Color(9, 8, 7));
    EXPECT_EQ(residue.GetSubUnitType(), "monomer");
    EXPECT_EQ(residue.GetID(), 17);
    EXPECT_EQ(residue.GetChild(0)->GetLabel(), "ND1");
}

} // namespace

// The legacy form has no ribbon size: a residue read from it has the default.
TEST(Residue, StoredFormsKeepTypeColourAndSubUnitType)
{
    const auto root = MakeResidues();
    const StoredFormsTest::ReadBack back(*root);
    const std::vector<Object*> roots = back.Roots();
    ASSERT_EQ(roots.size(), 2u);
    for (const Object* read : roots)
        ExpectResidues(*read);
    EXPECT_FLOAT_EQ(static_cast<const Residue*>(roots[0]->GetChild(0))->GetRibbonSize(), 0.5f);
    // The second root comes from the form without ribbon size, so it holds the default 1.0.
    EXPECT_FLOAT_EQ(static_cast<const Residue*>(roots[1]->GetChild(0))->GetRibbonSize(), 1.0f);
}
