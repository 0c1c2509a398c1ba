// Molecules: formula, composition, weights, atom count, volume, flatness,
// hydrogens of the whole molecule and the computed properties.

#include "AtomTestSupport.h"
#include "ElementTestAccess.h"

#include "datamodel/molecule/Molecule.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using PointExpectations::ExpectPointNear;

// The masses that every expected weight and composition row is built from. For methane as a lone
// carbon, 12.011 + 4 × 1.008 = 16.043, so carbon's share is 12.011 / 16.043 = 0.749 and hydrogen's
// is 0.251, each printed to three decimals.
constexpr float hydrogen = 1.008f;
constexpr float carbon = 12.011f;
constexpr float oxygen = 16.0f;

// root is declared before molecule, so it is constructed before the molecule takes its address as
// parent. Each tree starts with an empty molecule, so table rows share no atoms.
struct MoleculeTree {
    Object root;
    Molecule* molecule = new Molecule(&root);
};

// Builds the C–C–O skeleton with single bonds. Without explicit hydrogens the molecule still reads
// as C2 H6 O, because open valences count as implicit hydrogens. With them, AddHydrogens adds six
// real atoms, which is why the two ethanol rows differ only in atom count: 3 against 9.
void Ethanol(Molecule& m, bool withHydrogens)
{
    Atom3d* c1 = NewAtom(m, "C", 0, 0, 0);
    Atom3d* c2 = NewAtom(m, "C", 1.5, 0, 0);
    Atom3d* o = NewAtom(m, "O", 2.0, 1.4, 0);
    c1->MakeBond(c2, Bond::Single);
    c2->MakeBond(o, Bond::Single);
    if (withHydrogens)
        m.AddHydrogens(Atom::AllAtoms);
}

// For ethanol the weight is 24.022 + 6.048 + 16.0 = 46.070, which gives C 0.521, H 0.131 and O
// 0.347. Implicit hydrogens enter the formula, weight and composition but not the atom count, as
// the lone carbon and water rows show. An atom of the unknown element adds to the atom count and
// to nothing else.
TEST(Molecule, FormulaCompositionAndWeights)
{
    const struct {
        const char* name;
        void (*build)(Molecule&);
        const char* formula;
        const char* composition;
        float weight;
        int atoms;
    } rows[] = {
        {"empty", [](Molecule&) {}, "", "", 0.0f, 0},
        {"H2",
         [](Molecule& m) { NewAtom(m, "H")->MakeBond(NewAtom(m, "H", 0.74), Bond::Single); },
         "H2", "H: 1.000", 2 * hydrogen, 2},
        {"methane as a lone carbon", [](Molecule& m) { NewAtom(m, "C"); }, "C H4", "C: 0.749, H: 0.251",
         carbon + 4 * hydrogen, 1},
        {"ethanol, hydrogens implicit", [](Molecule& m) { Ethanol(m, false); }, "C2 H6 O",
         "C: 0.521, H: 0.131, O: 0.347", 2 * carbon + 6 * hydrogen + oxygen, 3},
        {"ethanol, hydrogens explicit", [](Molecule& m) { Ethanol(m, true); }, "C2 H6 O",
         "C: 0.521, H: 0.131, O: 0.347", 2 * carbon + 6 * hydrogen + oxygen, 9},
        {"water", [](Molecule& m) { NewAtom(m, "O"); }, "H2 O", "H: 0.112, O: 0.888", 2 * hydrogen + oxygen, 1},
        {"carbon dioxide",
         [](Molecule& m) {
             Atom3d* c = NewAtom(m, "C");
             // Two double bonds fill carbon's valence and each oxygen's, so no implicit hydrogens
             // appear, and carbon's share is 12.011 / 44.011 = 0.273.
             c->MakeBond(NewAtom(m, "O", 1.2), Bond::Double);
             c->MakeBond(NewAtom(m, "O", -1.2), Bond::Double);
         },
         "C O2", "C: 0.273, O: 0.727", carbon + 2 * oxygen, 3},
        // By element type after carbon and hydrogen; the unknown element is left out.
        {"sodium chloride and a marker",
         [](Molecule& m) {
             NewAtom(m, "Cl")->MakeBond(NewAtom(m, "Na", 2.4), Bond::Single);
             // The Xx atom sits apart at x = 5. It raises the atom count to 3 but adds nothing to
             // the formula or to the 58.442 weight, of which Na takes 22.989 / 58.442 = 0.393.
             NewAtom(m, "Xx", 5);
         },
         "Na Cl", "Na: 0.393, Cl: 0.607", 22.989f + 35.453f, 3},
        {"only unknown atoms", [](Molecule& m) { NewAtom(m, "Xx"); }, "", "", 0.0f, 1},
    };
    for (const auto& row : rows) {
        // All rows share these expectations, so SCOPED_TRACE tags any failure with the row name.
        SCOPED_TRACE(row.name);
        MoleculeTree tree;
        row.build(*tree.molecule);
        EXPECT_EQ(tree.molecule->CalculateMolFormula(), row.formula);
        EXPECT_EQ(tree.molecule->CalculateComposition(), row.composition);
        EXPECT_NEAR(tree.molecule->CalculateMolWeight(), row.weight, 1e-4);
        EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), row.atoms);
        // The stored "Number of Atoms" property must agree with the count computed directly.
        EXPECT_EQ(tree.molecule->GetPropertyAsString("Number of Atoms"), std::to_string(row.atoms));
    }
}

TEST(Molecule, ExactWeightCountsPrincipalIsotopes)
{
    MoleculeTree tree;
    Ethanol(*tree.molecule, false);
    // Exact weight uses principal isotope masses and still counts the six implicit hydrogens: 24 +
    // 6.046950222 + 15.99491464 = 46.041864862, shown with seven decimals as 46.0418649. The
    // average weight shows three decimals, and the lowercase lookup shows that property names
    // match without regard to case.
    EXPECT_NEAR(tree.molecule->CalculateExactWeight(), 2 * 12.0 + 6 * 1.007825037 + 15.99491464, 1e-9);
    EXPECT_EQ(tree.molecule->GetPropertyAsString("Exact Mol. Weight"), "46.0418649");
    EXPECT_EQ(tree.molecule->GetPropertyAsString("molecular weight"), "46.070");
}

TEST(Molecule, UserElementsOfAnyTypeAreCounted)
{
    // A user element whose type lies far beyond its atomic number, and one
    // whose type is negative.
    std::unique_ptr<Element> far(ElementTestAccess::Copy(6));
    // far is a copy of carbon, element 6, and the composition below shows it keeps carbon's mass
    // and valence; only its type and symbol change.
    ElementTestAccess::SetType(far.get(), ElementType(5000));
    ElementTestAccess::SetSymbol(far.get(), "Qq");
    // A copy of oxygen whose type is then made negative.
    std::unique_ptr<Element> negative(ElementTestAccess::Copy(8));
    ElementTestAccess::SetType(negative.get(), ElementType(-3));
    {
        // The tree lives in this inner block, so its atoms are destroyed before the unique_ptrs
        // release the elements they were made from.
        MoleculeTree tree;
        Atom3d* q = new Atom3d(tree.molecule, far.get());
        q->MakeBond(NewAtom(*tree.molecule, "O", 1.4), Bond::Single);
        new Atom3d(tree.molecule, negative.get());
        // The atom of negative type counts as the unknown element: only its
        // hydrogens and its weight show.
        EXPECT_EQ(tree.molecule->CalculateMolFormula(), "H6 O Qq");
        // Qq with one bond takes three hydrogens, the bonded oxygen one and the lone oxygen copy
        // two, giving H6. The total 12.011 + 16 + 16 + 6.048 = 50.059 yields H 0.121, O 0.320 and
        // Qq 0.240. The remaining 0.320 is the negative-type atom's mass, counted in the total but
        // not listed.
        EXPECT_EQ(tree.molecule->CalculateComposition(), "H: 0.121, O: 0.320, Qq: 0.240");
    }
}

TEST(Molecule, VolumeLessTheOverlapOfBondedAtoms)
{
    // Carbon at 1.70 for the check of the one-atom volume.
    ElementFactory::GetElementFactory()->ChangeVDWRadius(ElementType(6), 1.7f);
    // One sphere of radius 1.7 is 4π r³ / 3 = 4.913 × 12.566 / 3 ≈ 20.58. With the 0.95 factor the
    // one-atom volume is about 19.55, which the property shows as 19.6.
    const double sphere = 1.7 * 1.7 * 1.7 * 12.566370614359172 * 0.3333333;
    // Volume of a spherical cap of height h cut from a radius-1.7 sphere; two bonded carbons
    // overlap in a lens made of two such caps.
    const auto cap = [](double h) { return std::numbers::pi * h * h * (3 * 1.7 - h) / 3; };
    const struct {
        const char* name;
        double distance; // of a second, bonded carbon; negative: none
        double expected;
    } rows[] = {
        {"one atom", -1, 0.95 * sphere},
        {"bonded at 1.54", 1.54, 0.95 * (2 * sphere - 2 * cap((3.4 - 1.54) / 2))},
        // Stretched past touching: no overlap, and never more than the spheres.
        {"stretched bond", 4.0, 0.95 * 2 * sphere},
        // Coincident: each loses at most a hemisphere.
        {"coincident", 0.0, 0.95 * sphere},
    };
    // Each cap height is (2r − d) / 2. At d = 1.54 that is 0.93, a cap of about 3.78, so the pair
    // gives 0.95 × (41.16 − 7.55) ≈ 31.9. At d = 4.0, beyond 3.4, there is no overlap. At d = 0
    // each cap is a hemisphere, leaving one sphere's worth.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MoleculeTree tree;
        Atom3d* a = NewAtom(*tree.molecule, "C");
        // A negative distance in the row means no second atom is made.
        if (row.distance >= 0)
            a->MakeBond(NewAtom(*tree.molecule, "C", row.distance), Bond::Single);
        EXPECT_NEAR(tree.molecule->CalculateFastVolume(), row.expected, 1e-4);
    }
    // Made while the radius is still 1.7, so the rounded property string matches the one-atom row.
    MoleculeTree one;
    NewAtom(*one.molecule, "C");
    EXPECT_EQ(one.molecule->GetPropertyAsString("Molecular Volume"), "19.6");
    ElementFactory::GetElementFactory()->ResetElementData(ElementType(6));

    MoleculeTree empty;
    // With no atoms the volume is exactly 0, compared without tolerance.
    EXPECT_EQ(empty.molecule->CalculateFastVolume(), 0.0);
}

TEST(Molecule, FlatWhenEveryAtomLiesAtZ0)
{
    MoleculeTree tree;
    // Flatness holds for an empty molecule and for ethanol, whose atoms all have z = 0.
    EXPECT_TRUE(tree.molecule->Is2D());
    Ethanol(*tree.molecule, false);
    EXPECT_TRUE(tree.molecule->Is2D());
    // At any depth below the molecule.
    Object* residue = new Object(tree.molecule);
    // A z of 0.0001 is enough to break flatness, so the check has no tolerance. It also reaches
    // atoms under a plain child Object.
    NewAtom(*residue, "N", 1, 1, 0.0001);
    EXPECT_FALSE(tree.molecule->Is2D());
}

TEST(Molecule, AtomsUnderResiduesCount)
{
    MoleculeTree tree;
    Object* chain = new Object(tree.molecule);
    Object* residue = new Object(chain);
    NewAtom(*residue, "O");
    NewAtom(*tree.molecule, "C", 3);
    // The O under chain and residue counts as well as the direct C. The implicit H4 on the carbon
    // and H2 on the oxygen give C H6 O.
    EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), 2);
    EXPECT_EQ(tree.molecule->CalculateMolFormula(), "C H6 O");
    // The molecule's position is the mean of its atoms: (0 + 3) / 2 = 1.5 on x.
    ExpectPointNear(tree.molecule->GetXYZ(), Point3d(1.5, 0, 0));
}

TEST(Molecule, WithoutAtomsItsCentreIsItsOwnPosition)
{
    // All its atoms deleted, as Delete does with every atom selected.
    MoleculeTree tree;
    tree.molecule->SetXYZ(Point3d(1, 2, 3));
    EXPECT_EQ(tree.molecule->GetXYZ(), Point3d(1, 2, 3));
    Point3d first;
    Point3d second;
    // Without atoms, CalculateExtents puts its first corner at the stored position, just as GetXYZ
    // returns it.
    tree.molecule->CalculateExtents(first, second);
    EXPECT_EQ(first, Point3d(1, 2, 3));
}

TEST(Molecule, AddingAndRemovingHydrogens)
{
    MoleculeTree tree;
    std::vector<Atom3d*> chain = NewChain(*tree.molecule, 4);
    chain[1]->MakeBond(NewAtom(*tree.molecule, "O", 1.5, 1.4), Bond::Single);
    // For the chain C0–C1–C2–C3 with O on C1, carbon-only filling gives 3 + 1 + 2 + 3 = 9
    // hydrogens. The all-atom pass then adds only the hydroxyl hydrogen, so existing hydrogens are
    // not doubled.
    tree.molecule->AddHydrogens(Atom::CarbonOnly);
    EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), 5 + 9);
    tree.molecule->AddHydrogens(Atom::AllAtoms);
    EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), 5 + 10);
    EXPECT_EQ(tree.molecule->CalculateMolFormula(), "C4 H10 O");
    for (Atom3d* atom : chain)
        EXPECT_TRUE(atom->IsValenceSatisfied());
    // Hydrogens of any set go.
    tree.molecule->RemoveHydrogens(Atom::AllButCarbon);
    EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), 5);
    // The formula is unchanged after removal because the freed valences read as implicit hydrogens
    // again.
    EXPECT_EQ(tree.molecule->CalculateMolFormula(), "C4 H10 O");
}

// Carries the atom to delete into the event callback; atom set to nullptr marks the deletion as
// done, so later creation events do nothing.
struct Victim {
    Object* root;
    Atom3d* atom;
};

// Deletes the victim the first time a node is created in the tree.
void DeleteOnce(Event& event)
{
    // GetData returns the pointer that was given to RegisterEvent.
    auto* victim = static_cast<Victim*>(event.GetData());
    if (victim->atom == nullptr)
        return;
    delete victim->atom;
    victim->atom = nullptr;
}

TEST(Molecule, AtomsDeletedWhileHydrogensAreAddedAreSkipped)
{
    MoleculeTree tree;
    std::vector<Atom3d*> chain = NewChain(*tree.molecule, 6);
    // chain[4] is deleted at the first node creation during AddHydrogens, while the molecule is
    // still being walked.
    Victim victim{&tree.root, chain[4]};
    tree.root.RegisterEvent(TreeNode::classType, TreeNode::eventCreated, &DeleteOnce, true, &victim);
    tree.molecule->AddHydrogens(Atom::AllAtoms);
    // victim is declared after tree and is destroyed first, so the callback must be gone before
    // the scope ends.
    tree.root.UnregisterAllEvents();
    // AddHydrogens went on with the atoms that remained: 5 carbons, 3 + 2 + 2 + 3 = 10 hydrogens
    // on the four-carbon chain (C3 having lost its bond to C4) and 4 on C5.
    EXPECT_EQ(victim.atom, nullptr);
    // C0-C1-C2-C3 and a lone C5.
    EXPECT_EQ(tree.molecule->CalculateNumberAtoms(), 5 + 10 + 4);
}

TEST(Molecule, ComputedPropertiesAreReadOnly)
{
    MoleculeTree tree;
    Ethanol(*tree.molecule, false);
    ObjectProperty::Array properties;
    // GetProperties appends to the array and returns how many it holds; since the array starts
    // empty, the two agree.
    const int count = tree.molecule->GetProperties(properties);
    ASSERT_EQ(count, static_cast<int>(properties.size()));
    std::vector<std::string> names;
    for (const ObjectProperty& p : properties)
        names.push_back(p.GetName());
    // The first four are general object properties; the six after them are computed from the
    // atoms.
    const std::vector<std::string> expected = {"Name",
                                               "ID",
                                               "Color",
                                               "Parent",
                                               "Number of Atoms",
                                               "Molecular Formula",
                                               "Molecular Composition",
                                               "Molecular Weight",
                                               "Exact Mol. Weight",
                                               "Molecular Volume"};
    EXPECT_EQ(names, expected);
    // From index 4 on, every computed property must be readable but not writable, and its value
    // must match the string lookup.
    for (size_t i = 4; i < properties.size(); ++i) {
        EXPECT_TRUE(properties[i].IsReadable() && !properties[i].IsWritable()) << names[i];
        EXPECT_EQ(properties[i].GetStringValue(), tree.molecule->GetPropertyAsString(names[i])) << names[i];
    }
    EXPECT_EQ(properties[4].GetType(), "int");

    // Clean Energy reads "Not Calculated" until set, by either lookup and in any letter case.
    EXPECT_EQ(tree.molecule->GetPropertyAsString("Clean Energy"), "Not Calculated");
    EXPECT_EQ(tree.molecule->GetPropertyAsObjectProperty("clean energy").GetStringValue(), "Not Calculated");
    // The stored 12.34 is shown to one decimal as 12.3, and the property is listed after the
    // computed ones.
    tree.molecule->SetProperty("Clean Energy", 12.34f, 0);
    EXPECT_EQ(tree.molecule->GetPropertyAsString("Clean Energy"), "12.3");
    properties.clear();
    tree.molecule->GetProperties(properties);
    EXPECT_EQ(properties.back().GetName(), "Clean Energy");
    EXPECT_EQ(properties.back().GetStringValue(), "12.3");

    // SetPropertyFromString refuses an empty name and each computed name tried here, in any letter
    // case.
    for (const char* name : {"", "Number of Atoms", "molecular weight", "Exact Mol. Weight", "Molecular Volume"})
        EXPECT_FALSE(tree.molecule->SetPropertyFromString(name, "1")) << name;
    // The formula is stored as a user property and computed as before.
    EXPECT_TRUE(tree.molecule->SetPropertyFromString("Molecular Formula", "X"));
    EXPECT_TRUE(tree.molecule->HasProperty("Molecular Formula"));
    EXPECT_EQ(tree.molecule->GetPropertyAsString("Molecular Formula"), "C2 H6 O");
    // An unknown name, here an empty one, yields a property whose name is empty.
    EXPECT_TRUE(tree.molecule->GetPropertyAsObjectProperty("").GetName().empty());
}

} // namespace
} // namespace Orlun_MolecularDataModel
