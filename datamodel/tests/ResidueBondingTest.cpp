// Residue bonding through the pool: the bond methods with their bond orders,
// protonation charges and sugar names, the distance fallback, the links
// between residues along the chain walk, hydrogens and disulfides.

#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResidueBondMethods.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/RandomPoints.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

ResiduePool& Pool()
{
    // Residues and chains are made through this shared pool, and residues made by it carry the
    // bond method called later as GetBondMethod()(residue).
    return *ResiduePool::GetResiduePool();
}

// One atom of a residue template: its label and its Cartesian position in angstrom.
struct TemplateAtom {
    const char* label;
    Point3d position;
};

// The element is the first letter of the label.
Atom3d* AddAtom(Residue* residue, const std::string& label, const Point3d& position)
{
    // "CA" becomes carbon, "OD1" oxygen and "HN" hydrogen. A label starting with 'A' gives an 'A'
    // element, which the amide test relies on.
    auto* atom = new Atom3d(residue, label.substr(0, 1).c_str());
    atom->SetLabel(label);
    atom->SetXYZ(position);
    return atom;
}

Residue* NewResidue(Object* parent, const char* name, const std::vector<TemplateAtom>& atoms)
{
    // Atoms are added in vector order, which fixes their child indices and the order bonds are
    // found in.
    Residue* residue = Pool().CreateResidue(parent, name);
    for (const TemplateAtom& atom : atoms)
        AddAtom(residue, atom.label, atom.position);
    return residue;
}

// Alanine 28 and aspartate 29 of chain A of 1hpv: the C of the one 1.33
// angstrom from the N of the other.
const std::vector<TemplateAtom> kAlanine = {{"N", {13.219, 19.883, 5.107}},
                                      {"CA", {12.506, 19.270, 3.981}},
                                      {"C", {13.238, 19.546, 2.671}},
                                      {"O", {13.470, 20.699, 2.321}},
                                      {"CB", {11.076, 19.828, 3.899}}};

// The alanine C at (13.238, 19.546, 2.671) and the aspartate N at (13.562, 18.498, 1.918) differ
// by (0.324, -1.048, -0.753). That is about 1.33 angstrom, the peptide link.
Residue* NewAlanine(Object* parent)
{
    return NewResidue(parent, "ALA", kAlanine);
}

Residue* NewAspartate(Object* parent)
{
    return NewResidue(parent, "ASP",
                      {{"N", {13.562, 18.498, 1.918}},
                       {"CA", {14.260, 18.696, 0.649}},
                       {"C", {13.326, 19.277, -0.406}},
                       {"O", {13.757, 20.073, -1.247}},
                       {"CB", {14.852, 17.384, 0.126}},
                       {"CG", {15.867, 16.774, 1.074}},
                       {"OD1", {16.689, 17.497, 1.675}},
                       {"OD2", {15.831, 15.544, 1.226}}});
}

struct Spaced {
    std::string label;
    int hydrogens = 0;
};

// Heavy atoms 3 angstrom apart along x, too far to bond by distance, each
// with its hydrogens 1 angstrom away (and over 3 from any other heavy atom).
Residue* NewSpacedResidue(Object* parent, const char* name, const std::vector<Spaced>& atoms)
{
    // One offset per hydrogen, so a heavy atom can take zero to four hydrogens. Each hydrogen is 1
    // angstrom from its own heavy atom and sqrt(10), about 3.16 angstrom, from the next.
    const Point3d around[] = {{0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    Residue* residue = Pool().CreateResidue(parent, name);
    for (size_t i = 0; i < atoms.size(); ++i) {
        // Heavy atom i goes to x = 3i, so only template bonds can form between them. A hydrogen of
        // OD2 is labelled "HOD20", which starts with H and so is hydrogen.
        const Point3d position(3.0 * static_cast<double>(i), 0, 0);
        AddAtom(residue, atoms[i].label, position);
        for (int h = 0; h < atoms[i].hydrogens; ++h)
            AddAtom(residue, "H" + atoms[i].label + std::to_string(h), position + around[h]);
    }
    return residue;
}

std::vector<Spaced> Names(std::initializer_list<const char*> labels)
{
    std::vector<Spaced> atoms;
    // Every atom gets zero hydrogens.
    for (const char* label : labels)
        atoms.push_back({label, 0});
    return atoms;
}

Atom3d* AtomOf(const Object* residue, const std::string& label)
{
    // Finds a direct child atom by exact label. It gives null when there is none, which BondType
    // checks and Linked does not.
    return static_cast<Atom3d*>(residue->FindChild(label, Atom3d::classType));
}

// The type of the bond between two atoms of a residue; -1 for none.
int BondType(const Object* residue, const std::string& label1, const std::string& label2)
{
    // Returns -1 both when either atom is absent and when the two are not bonded, so tests cannot
    // tell these apart.
    const Atom3d* atom1 = AtomOf(residue, label1);
    const Atom3d* atom2 = AtomOf(residue, label2);
    if (atom1 == nullptr || atom2 == nullptr)
        return -1;
    const Bond* bond = atom1->FindBond(atom2);
    return bond != nullptr ? bond->GetType() : -1;
}

bool Linked(const Object* previous, const char* label1, const Object* residue, const char* label2)
{
    // Both atoms must exist, since the first is dereferenced unchecked.
    return AtomOf(previous, label1)->IsBonded(AtomOf(residue, label2));
}

int BondCount(const Object* residue)
{
    // Counts Bond objects that are children of the residue; the test below shows template bonds
    // are parented there.
    return residue->GetNumChildren(Bond::classType);
}

} // namespace

TEST(ResidueBonding, AlanineWithAndWithoutBetaCarbon)
{
    TreeRoot root;
    Residue* alanine = NewAlanine(&root);
    // Returns 1 when the template applied in full. It makes the four bonds N-CA, CA-C, C=O and
    // CA-CB.
    EXPECT_EQ(BondAla(alanine), 1);
    EXPECT_EQ(BondCount(alanine), 4);
    EXPECT_EQ(BondType(alanine, "N", "CA"), Bond::Single);
    EXPECT_EQ(BondType(alanine, "CA", "C"), Bond::Single);
    EXPECT_EQ(BondType(alanine, "C", "O"), Bond::Double);
    EXPECT_EQ(BondType(alanine, "CA", "CB"), Bond::Single);
    // The bonds belong to the residue.
    EXPECT_EQ(AtomOf(alanine, "C")->GetBond(1)->GetParent(), alanine);


    // Drops the last template atom, CB. BondAla then returns 0 but still makes the three bonds it
    // can.
    const std::vector<TemplateAtom> withoutBeta(kAlanine.begin(), kAlanine.end() - 1);
    Residue* glycineLike = NewResidue(&root, "ALA", withoutBeta);
    EXPECT_EQ(BondAla(glycineLike), 0);
    EXPECT_EQ(BondCount(glycineLike), 3);
    EXPECT_EQ(BondType(glycineLike, "C", "O"), Bond::Double);
}

TEST(ResidueBonding, TemplateNamesMatchLabelsExactly)
{
    // Labels that differ from "CA" by case, padding, a hidden character or
    // length, up to and past the longest names the lookup keys.
    const struct {
        std::string label;
        bool matches;
    } cases[] = {
        {"CA", true},
        {"ca", false},
        {"CA ", false},
        {" CA", false},
        {std::string("CA\0", 3), false},
        {"C", false},
        {"CA     ", false},
        {"CAXXXXXX", false},
        {"CAXXXXXXXXXXXX", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TreeRoot root;
        std::vector<Spaced> atoms = Names({"N", "CA", "C", "O", "CB"});
        // Slot 1 is the alpha carbon. The atoms are 3 angstrom apart, so no bond can come from
        // distance; only the template's label match makes CA bonds.
        atoms[1].label = c.label;
        Residue* alanine = NewSpacedResidue(&root, "ALA", atoms);
        EXPECT_EQ(BondAla(alanine), c.matches ? 1 : 0);
        // Only C=O is left without the alpha carbon.
        EXPECT_EQ(BondCount(alanine), c.matches ? 4 : 1);
        EXPECT_EQ(BondType(alanine, "C", "O"), Bond::Double);
    }
}

TEST(ResidueBonding, AtomsTheTemplateDoesNotNameAreBondedByDistance)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(new Molecule(&root));
    Residue* alanine = NewAlanine(chain);
    const Point3d c = AtomOf(alanine, "C")->GetXYZ();
    // OXT is not in the alanine template and is placed 1.25 angstrom from C, so it can only be
    // bonded by distance, as a single bond.
    AddAtom(alanine, "OXT", c + Point3d(0.0, -1.25, 0.0));
    Pool().ConstructResidueBonds(&root);
    EXPECT_EQ(BondType(alanine, "C", "OXT"), Bond::Single);
    // The template's bonds keep their orders.
    EXPECT_EQ(BondType(alanine, "C", "O"), Bond::Double);
    // Four template bonds plus C-OXT.
    EXPECT_EQ(BondCount(alanine), 5);
}

TEST(ResidueBonding, ProtonationChargesAndBondOrdersFollowTheHydrogens)
{
    // Expected formal charge of one atom after bonding.
    struct Charge {
        const char* atom;
        Rational charge;
    };
    // Expected bond type between two atoms after bonding.
    struct Order {
        const char* atom1;
        const char* atom2;
        int type;
    };
    const struct {
        const char* name;
        std::vector<Spaced> atoms;
        std::vector<Charge> charges;
        std::vector<Order> orders;
    } cases[] = {
        {"ASP",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"OD1"}, {"OD2"}},
         {{"OD1", Rational(-1, 2)}, {"OD2", Rational(-1, 2)}},
         {{"CG", "OD1", Bond::PartialDouble}, {"CG", "OD2", Bond::PartialDouble}}},
        {"ASP",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"OD1"}, {"OD2", 1}},
         {{"OD1", 0}, {"OD2", 0}},
         {{"CG", "OD1", Bond::Double}, {"CG", "OD2", Bond::Single}}},
        {"ASP",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"OD1", 1}, {"OD2"}},
         {{"OD1", 0}, {"OD2", 0}},
         {{"CG", "OD1", Bond::Single}, {"CG", "OD2", Bond::Double}}},
        {"GLU",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"OE1"}, {"OE2"}},
         {{"OE1", Rational(-1, 2)}, {"OE2", Rational(-1, 2)}},
         {{"CD", "OE1", Bond::PartialDouble}, {"CD", "OE2", Bond::PartialDouble}}},
        {"GLU",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"OE1"}, {"OE2", 1}},
         {{"OE1", 0}, {"OE2", 0}},
         {{"CD", "OE1", Bond::Double}, {"CD", "OE2", Bond::Single}}},
        {"ARG",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"NE"}, {"CZ"}, {"NH1"}, {"NH2"}},
         {{"NH1", Rational(1, 2)}, {"NH2", Rational(1, 2)}, {"NE", 0}},
         {{"NE", "CZ", Bond::Single}, {"CZ", "NH1", Bond::PartialDouble}, {"CZ", "NH2", Bond::PartialDouble}}},
        {"ARG",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"NE", 1}, {"CZ"}, {"NH1", 2}, {"NH2", 2}},
         {{"NH1", Rational(1, 2)}, {"NH2", Rational(1, 2)}},
         {{"NE", "CZ", Bond::Single}}},
        {"ARG",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"NE"}, {"CZ"}, {"NH1", 2}, {"NH2", 2}},
         {{"NH1", 0}, {"NH2", 0}},
         {{"NE", "CZ", Bond::Double}}},
        {"ARG",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"NE", 1}, {"CZ"}, {"NH1", 1}, {"NH2", 2}},
         {{"NH1", 0}, {"NH2", 0}},
         {{"NE", "CZ", Bond::Single}}},
        {"HIS",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"ND1", 1}, {"CD2"}, {"CE1"}, {"NE2", 1}},
         {{"NE2", 1}, {"ND1", 0}},
         {{"ND1", "CE1", Bond::Single}, {"CE1", "NE2", Bond::Double}}},
        {"HIS",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"ND1"}, {"CD2"}, {"CE1"}, {"NE2", 1}},
         {{"NE2", 0}},
         {{"ND1", "CE1", Bond::Double}, {"CE1", "NE2", Bond::Single}}},
        {"HIS",
         {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"ND1", 1}, {"CD2"}, {"CE1"}, {"NE2"}},
         {{"NE2", 0}},
         {{"ND1", "CE1", Bond::Single}, {"CE1", "NE2", Bond::Double}}},
        {"LYS", {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"CE"}, {"NZ", 3}}, {{"NZ", 1}}, {}},
        {"LYS", {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"CE"}, {"NZ", 2}}, {{"NZ", 0}}, {}},
        {"LYS", {{"N"}, {"CA"}, {"C"}, {"O"}, {"CB"}, {"CG"}, {"CD"}, {"CE"}, {"NZ"}}, {{"NZ", 1}}, {}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(index++));
        TreeRoot root;
        // Each case builds a fresh tree, so bonds and charges from one case cannot leak into the
        // next.
        Residue* residue = NewSpacedResidue(&root, c.name, c.atoms);
        // The pool picks the bond method by residue name, and every case here applies its template
        // fully.
        EXPECT_EQ(residue->GetBondMethod()(residue), 1);
        for (const Charge& charge : c.charges)
            EXPECT_EQ(AtomOf(residue, charge.atom)->GetFormalCharge(), charge.charge) << charge.atom;
        for (const Order& order : c.orders)
            EXPECT_EQ(BondType(residue, order.atom1, order.atom2), order.type) << order.atom1 << "-" << order.atom2;
    }
}

TEST(ResidueBonding, AmbiguousAmideAtomsBecomeOxygenAndNitrogen)
{
    TreeRoot root;
    // AD1 and AD2 have no element of their own. BondAsn renames them OD1 and ND2 with elements 8
    // and 7, and gives the oxygen its element's colour, before bonding CG=OD1 double and CG-ND2
    // single.
    Residue* asparagine = NewSpacedResidue(&root, "ASN", Names({"N", "CA", "C", "O", "CB", "CG", "AD1", "AD2"}));
    EXPECT_EQ(BondAsn(asparagine), 1);
    const Atom3d* oxygen = AtomOf(asparagine, "OD1");
    ASSERT_NE(oxygen, nullptr);
    EXPECT_EQ(oxygen->GetElementType(), ElementType(8));
    EXPECT_EQ(oxygen->GetColor(), oxygen->GetElement()->GetColor());
    EXPECT_EQ(AtomOf(asparagine, "ND2")->GetElementType(), ElementType(7));
    EXPECT_EQ(BondType(asparagine, "CG", "OD1"), Bond::Double);
    EXPECT_EQ(BondType(asparagine, "CG", "ND2"), Bond::Single);

    Residue* glutamine =
        NewSpacedResidue(&root, "GLN", Names({"N", "CA", "C", "O", "CB", "CG", "CD", "AE1", "AE2"}));
    // Glutamine does the same with AE1 and AE2, giving OE1 and NE2.
    EXPECT_EQ(BondGln(glutamine), 1);
    EXPECT_EQ(AtomOf(glutamine, "OE1")->GetElementType(), ElementType(8));
    EXPECT_EQ(AtomOf(glutamine, "NE2")->GetElementType(), ElementType(7));
    EXPECT_EQ(BondType(glutamine, "CD", "OE1"), Bond::Double);
}

namespace {

std::vector<Spaced> Nucleotide(std::initializer_list<const char*> sugar, std::initializer_list<const char*> base)
{
    // Phosphate atoms come first, then the sugar names given, then the base. All are spaced apart,
    // so only template bonds form.
    std::vector<Spaced> atoms = Names({"P", "O1P", "O2P"});
    for (const char* label : sugar)
        atoms.push_back({label, 0});
    for (const char* label : base)
        atoms.push_back({label, 0});
    return atoms;
}

// The same sugar atoms in the two naming styles, primes and asterisks; these lists are not mixed
// except by Renamed.
const std::initializer_list<const char*> kPrimed = {"O5'", "C5'", "C4'", "O4'", "C3'", "O3'", "C2'", "O2'", "C1'"};
const std::initializer_list<const char*> kStarred = {"O5*", "C5*", "C4*", "O4*", "C3*", "O3*", "C2*", "O2*", "C1*"};
const std::initializer_list<const char*> kCytosine = {"N1", "C2", "O2", "N3", "C4", "N4", "C5", "C6"};
const std::initializer_list<const char*> kUracil = {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C6"};

std::vector<Spaced> Without(std::vector<Spaced> atoms, const std::string& label)
{
    // Takes its own copy, so the shared lists used by other cases are unchanged.
    std::erase_if(atoms, [&](const Spaced& atom) { return atom.label == label; });
    return atoms;
}

std::vector<Spaced> Renamed(std::vector<Spaced> atoms, const std::string& from, const std::string& to)
{
    // Renames every atom with the label, in a copy.
    for (Spaced& atom : atoms)
        if (atom.label == from)
            atom.label = to;
    return atoms;
}

} // namespace

TEST(ResidueBonding, SugarNamesPrimedStarredOrMixed)
{
    const std::vector<Spaced> primed = Nucleotide(kPrimed, kCytosine);
    const std::vector<Spaced> starred = Nucleotide(kStarred, kCytosine);
    const std::vector<Spaced> primedUridine = Nucleotide(kPrimed, kUracil);
    const std::vector<Spaced> starredUridine = Nucleotide(kStarred, kUracil);
    const struct {
        const char* what;
        const char* name;
        std::vector<Spaced> atoms;
        int result;
        const char* o5;
        const char* c5;
        bool bonded;
    } cases[] = {
        {"primed", "C", primed, 1, "O5'", "C5'", true},
        {"starred", "C", starred, 1, "O5*", "C5*", true},
        // One starred name makes the residue starred: C5' is not its C5*.
        {"mixed", "C", Renamed(primed, "O5'", "O5*"), 0, "O5*", "C5'", false},
        // The 5' phosphate and O2' of cytidine are not counted, O2' of a
        // uridine only when primed, and its phosphate oxygens always.
        {"no P", "C", Without(primed, "P"), 1, "O5'", "C5'", true},
        {"no O1P", "C", Without(primed, "O1P"), 1, "O5'", "C5'", true},
        {"no O2'", "C", Without(primed, "O2'"), 1, "O5'", "C5'", true},
        {"uridine", "U", primedUridine, 1, "O5'", "C5'", true},
        {"uridine no O2'", "U", Without(primedUridine, "O2'"), 0, "O5'", "C5'", true},
        {"uridine no O2*", "U", Without(starredUridine, "O2*"), 1, "O5*", "C5*", true},
        {"uridine no O1P", "U", Without(primedUridine, "O1P"), 0, "O5'", "C5'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TreeRoot root;
        Residue* residue = NewSpacedResidue(&root, c.name, c.atoms);
        // The result is 1 when the template applied in full, 0 otherwise. O5-C5 is checked as the
        // sugar bond, so the mixed case, which reads the starred set, finds no C5* and leaves O5*
        // unbonded.
        EXPECT_EQ(residue->GetBondMethod()(residue), c.result);
        EXPECT_EQ(BondType(residue, c.o5, c.c5), c.bonded ? Bond::Single : -1);
    }
}

TEST(ResidueBonding, NucleotideBasesTheirOrdersAndHalfCharges)
{
    TreeRoot root;
    Residue* uridine = NewSpacedResidue(&root, "U", Nucleotide(kPrimed, kUracil));
    EXPECT_EQ(BondUrd(uridine), 1);
    // The base joins the sugar through C1'-N1. Uracil's N3-C4 amide shares charge: +1/2 on N3,
    // -1/2 on O4, and a partial double bond, while N1 stays neutral.
    EXPECT_EQ(BondType(uridine, "C1'", "N1"), Bond::Single);
    EXPECT_EQ(BondType(uridine, "N3", "C4"), Bond::PartialDouble);
    EXPECT_EQ(BondType(uridine, "C5", "C6"), Bond::Double);
    // The phosphate's P-O1P bond is partial double.
    EXPECT_EQ(BondType(uridine, "P", "O1P"), Bond::PartialDouble);
    EXPECT_EQ(AtomOf(uridine, "N3")->GetFormalCharge(), Rational(1, 2));
    EXPECT_EQ(AtomOf(uridine, "O4")->GetFormalCharge(), Rational(-1, 2));
    EXPECT_EQ(AtomOf(uridine, "N1")->GetFormalCharge(), Rational(0));

    Residue* dihydro = NewSpacedResidue(&root, "H2U", Nucleotide(kPrimed, kUracil));
    EXPECT_EQ(BondH2U(dihydro), 1);
    // Dihydrouridine differs from uridine in its saturated C5-C6 bond.
    EXPECT_EQ(BondType(dihydro, "C5", "C6"), Bond::Single);

    // Pseudouridine joins its sugar at C5, and both of its amide groups share
    // half charges.
    Residue* pseudo = NewSpacedResidue(&root, "PSU", Nucleotide(kPrimed, kUracil));
    EXPECT_EQ(BondPSU(pseudo), 1);
    EXPECT_EQ(BondType(pseudo, "C1'", "C5"), Bond::Single);
    EXPECT_EQ(BondType(pseudo, "C1'", "N1"), -1);
    EXPECT_EQ(BondType(pseudo, "N1", "C2"), Bond::PartialDouble);
    // Each pair gives an atom label and the numerator of its half charge.
    for (const auto& [atom, numerator] : {std::pair{"N1", 1}, {"O2", -1}, {"N3", 1}, {"O4", -1}})
        EXPECT_EQ(AtomOf(pseudo, atom)->GetFormalCharge(), Rational(numerator, 2)) << atom;

    Residue* guanosine = NewSpacedResidue(
        &root, "G", Nucleotide(kPrimed, {"N9", "C8", "N7", "C5", "C6", "O6", "N1", "C2", "N2", "N3", "C4"}));
    EXPECT_EQ(BondGua(guanosine), 1);
    EXPECT_EQ(BondType(guanosine, "C1'", "N9"), Bond::Single);
    // Guanine's N1-C6 amide shares charge as uracil's does, +1/2 on N1 and -1/2 on O6.
    EXPECT_EQ(BondType(guanosine, "N1", "C6"), Bond::PartialDouble);
    EXPECT_EQ(AtomOf(guanosine, "N1")->GetFormalCharge(), Rational(1, 2));
    EXPECT_EQ(AtomOf(guanosine, "O6")->GetFormalCharge(), Rational(-1, 2));

    // Thymine's methyl carbon is C5M to the template and C7 in current files.
    Residue* thymidine = NewSpacedResidue(
        &root, "T", Nucleotide(kPrimed, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C5M", "C6"}));
    EXPECT_EQ(BondThy(thymidine), 1);
    EXPECT_EQ(BondType(thymidine, "C5", "C5M"), Bond::Single);
    Residue* renamed = NewSpacedResidue(
        &root, "T", Nucleotide(kPrimed, {"N1", "C2", "O2", "N3", "C4", "O4", "C5", "C7", "C6"}));
    // Both names for the methyl carbon are accepted and bonded to C5.
    EXPECT_EQ(BondThy(renamed), 1);
    EXPECT_EQ(BondType(renamed, "C5", "C7"), Bond::Single);
}

TEST(ResidueBonding, LinksBetweenResidues)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* chain = new AminoAcidChain(molecule);
    Residue* alanine = NewAlanine(chain);
    Residue* aspartate = NewAspartate(chain);
    // The first argument is the residue and the second the one before it. The previous residue's C
    // is linked to this one's N, and the call reports success.
    EXPECT_TRUE(Pool().BondBetweenResidues(aspartate, alanine));
    EXPECT_TRUE(Linked(alanine, "C", aspartate, "N"));
    // A link that exists already is found again.
    EXPECT_TRUE(Pool().BondBetweenResidues(aspartate, alanine));
    // The alanine's own template was never applied here, so the peptide link is C's only bond. A
    // second call adds no duplicate.
    EXPECT_EQ(AtomOf(alanine, "C")->GetNumBonds(), 1);
    // The other way round the aspartate's C is far from the alanine's N.
    EXPECT_FALSE(Pool().BondBetweenResidues(alanine, aspartate));

    // Without an N the link goes to the residue's O, within bonding distance.
    const Point3d c = AtomOf(alanine, "C")->GetXYZ();
    Residue* withoutN = NewResidue(chain, "GLY", {{"O", c + Point3d(1.3, 0, 0)}});
    EXPECT_TRUE(Pool().BondBetweenResidues(withoutN, alanine));
    EXPECT_TRUE(Linked(alanine, "C", withoutN, "O"));
    Residue* far = NewResidue(chain, "GLY", {{"N", c + Point3d(0, 0, 2.5)}});
    // An N 2.5 angstrom from C is too far to link.
    EXPECT_FALSE(Pool().BondBetweenResidues(far, alanine));

    // Nucleotides: O3' (or O3*) to P; a residue with an N but no C before it is
    // never linked through its phosphate.
    auto* nucleic = new NucleicAcidChain(molecule);
    for (const char* o3 : {"O3'", "O3*"}) {
        // The O3' or O3* of the first residue is 1.6 angstrom from the P of the next, and either
        // name is linked.
        Residue* first = NewResidue(nucleic, "C", {{o3, {0, 0, 0}}});
        Residue* second = NewResidue(nucleic, "G", {{"P", {1.6, 0, 0}}});
        EXPECT_TRUE(Pool().BondBetweenResidues(second, first)) << o3;
        EXPECT_TRUE(Linked(first, o3, second, "P")) << o3;
    }
    Residue* first = NewResidue(nucleic, "C", {{"O3'", {0, 0, 0}}});
    // Having an N, this residue is tried for a C-N link, which fails. The P 1.6 angstrom away is
    // then not tried.
    Residue* second = NewResidue(nucleic, "G", {{"P", {1.6, 0, 0}}, {"N", {5, 0, 0}}});
    EXPECT_FALSE(Pool().BondBetweenResidues(second, first));
}

namespace {

// Chain A holds the alanine and chain B the aspartate, close enough to be
// linked; each chain goes under the parent given for it.
struct TwoChains {
    Residue* alanine;
    Residue* aspartate;
};

TwoChains NewTwoChains(Object* parentA, Object* parentB)
{
    // Each chain is labelled, A and B, and the residues are placed so the alanine's C and the
    // aspartate's N are 1.33 angstrom apart.
    auto* chainA = new AminoAcidChain(parentA);
    chainA->SetLabel("A");
    Residue* alanine = NewAlanine(chainA);
    auto* chainB = new AminoAcidChain(parentB);
    chainB->SetLabel("B");
    return {alanine, NewAspartate(chainB)};
}

} // namespace

TEST(ResidueBonding, ChainsOfOneMoleculeAreLinkedButNotOfTwo)
{
    TreeRoot one;
    auto* molecule = new Molecule(&one);
    const TwoChains same = NewTwoChains(molecule, molecule);
    // Bonding the whole tree applies each residue's template and then walks the chains, linking
    // the last residue of one chain to the first of the next.
    EXPECT_TRUE(Pool().ConstructResidueBonds(&one));
    EXPECT_TRUE(Linked(same.alanine, "C", same.aspartate, "N"));
    // Each residue was bonded by its template.
    EXPECT_EQ(BondCount(same.alanine), 4);
    EXPECT_EQ(BondType(same.aspartate, "CG", "OD1"), Bond::PartialDouble);

    // Two models of an NMR file: the last residue of the one is no neighbour
    // of the first of the next.
    TreeRoot two;
    // Each chain is under its own molecule here, so the walk does not carry the previous residue
    // across the molecule boundary.
    const TwoChains models = NewTwoChains(new Molecule(&two), new Molecule(&two));
    Pool().ConstructResidueBonds(&two);
    EXPECT_FALSE(Linked(models.alanine, "C", models.aspartate, "N"));
}

TEST(ResidueBonding, WaterChainIsBondedWholeAndSkippedInTheWalk)
{
    for (const char* label : {"Water", "water"}) {
        SCOPED_TRACE(label);
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        auto* chainA = new AminoAcidChain(molecule);
        Residue* alanine = NewAlanine(chainA);
        // The chain is made through the pool with the name "HOH", and the test varies only the
        // chain's label.
        auto* waters = Pool().CreateChain(molecule, "HOH");
        waters->SetLabel(label);
        // The hydrogen of the first water is within bonding distance of the
        // oxygen of the second.
        Residue* water1 =
            NewResidue(waters, "HOH", {{"O", {30, 0, 0}}, {"H1", {30.96, 0, 0}}, {"H2", {29.76, 0.93, 0}}});
        // H1 of the first water is at x = 30.96 and this oxygen at 31.9, 0.94 angstrom apart.
        Residue* water2 = NewResidue(waters, "HOH", {{"O", {31.9, 0, 0}}});
        auto* chainB = new AminoAcidChain(molecule);
        Residue* aspartate = NewAspartate(chainB);
        Pool().ConstructResidueBonds(&root);

        // The whole-chain bonding is taken only for the exact label "Water"; "water" gets the
        // ordinary per-residue path.
        const bool whole = std::string(label) == "Water";
        EXPECT_EQ(Linked(water1, "H1", water2, "O"), whole);
        // Inside a water, O-H2 is bonded on both paths.
        EXPECT_TRUE(Linked(water1, "O", water1, "H2"));
        // Only a chain bonded whole leaves the residue before it as the one
        // the next chain links to.
        EXPECT_EQ(Linked(alanine, "C", aspartate, "N"), whole);
    }
}

TEST(ResidueBonding, WaterChainOfOneWater)
{
    TreeRoot root;
    auto* waters = Pool().CreateChain(new Molecule(&root), "HOH");
    waters->SetLabel("Water");
    Residue* water = NewResidue(waters, "HOH", {{"O", {0, 0, 0}}, {"H1", {0.96, 0, 0}}, {"H2", {-0.24, 0.93, 0}}});
    Pool().ConstructResidueBonds(&root);
    // Both hydrogens, 0.96 angstrom away, are bonded to the oxygen.
    EXPECT_EQ(AtomOf(water, "O")->GetNumBonds(), 2);

    // A water given as its oxygen alone stays without bonds.
    TreeRoot oxygenOnly;
    auto* chain = Pool().CreateChain(new Molecule(&oxygenOnly), "HOH");
    chain->SetLabel("Water");
    Residue* oxygen = NewResidue(chain, "HOH", {{"O", {0, 0, 0}}});
    Pool().ConstructResidueBonds(&oxygenOnly);
    EXPECT_EQ(AtomOf(oxygen, "O")->GetNumBonds(), 0);
}

TEST(ResidueBonding, DisulfidesWithinThreeAngstromInOneMolecule)
{
    const struct {
        double distance;
        bool oneMolecule;
        bool bridged;
    } cases[] = {{2.9, true, true}, {3.1, true, false}, {2.9, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        TreeRoot root;
        auto* first = new Molecule(&root);
        auto* second = c.oneMolecule ? first : new Molecule(&root);
        Residue* cysteine1 = NewResidue(new AminoAcidChain(first), "CYS", {{"SG", {0, 0, 0}}});
        Residue* cysteine2 = NewResidue(new AminoAcidChain(second), "CYS", {{"SG", {c.distance, 0, 0}}});
        Pool().ConstructResidueBonds(&root);
        EXPECT_EQ(Linked(cysteine1, "SG", cysteine2, "SG"), c.bridged);
    }

    // Bonding one molecule bridges its own cysteines.
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* chain = new AminoAcidChain(molecule);
    Residue* cysteine1 = NewResidue(chain, "CYS", {{"SG", {0, 0, 0}}});
    Residue* cysteine2 = NewResidue(chain, "CYS", {{"SG", {2.05, 0, 0}}});
    // Bonding a single molecule, not the tree root, also searches that molecule for disulfides.
    Pool().ConstructResidueBonds(molecule);
    EXPECT_TRUE(Linked(cysteine1, "SG", cysteine2, "SG"));
}

TEST(ResidueBonding, DisulfidesOfANestedMoleculeBelongToTheOneAroundIt)
{
    TreeRoot root;
    auto* outer = new Molecule(&root);
    auto* inner = new Molecule(outer);
    // The inner cysteine is 2.9 angstrom from the outer one. Because its molecule is nested, it is
    // searched as part of the outer molecule.
    Residue* outerCysteine = NewResidue(new AminoAcidChain(outer), "CYS", {{"SG", {0, 0, 0}}});
    Residue* innerCysteine = NewResidue(new AminoAcidChain(inner), "CYS", {{"SG", {2.9, 0, 0}}});
    // Within reach of both, but in a molecule of its own.
    Residue* apart = NewResidue(new AminoAcidChain(new Molecule(&root)), "CYS", {{"SG", {1.45, 1, 0}}});
    Pool().FindDisulfides(&root);
    EXPECT_TRUE(Linked(outerCysteine, "SG", innerCysteine, "SG"));
    EXPECT_FALSE(Linked(apart, "SG", outerCysteine, "SG"));
    EXPECT_FALSE(Linked(apart, "SG", innerCysteine, "SG"));

    // Searching the inner molecule alone finds nothing to bridge in it.
    TreeRoot second;
    auto* around = new Molecule(&second);
    auto* within = new Molecule(around);
    Residue* aroundCysteine = NewResidue(new AminoAcidChain(around), "CYS", {{"SG", {0, 0, 0}}});
    Residue* withinCysteine = NewResidue(new AminoAcidChain(within), "CYS", {{"SG", {2.9, 0, 0}}});
    // The inner molecule holds only one cysteine, so the search has no pair; the outer cysteine is
    // not searched.
    Pool().FindDisulfides(within);
    EXPECT_FALSE(Linked(aroundCysteine, "SG", withinCysteine, "SG"));
}

TEST(ResidueBonding, HydrogenIsBondedToEveryHeavyAtomWithinReach)
{
    TreeRoot root;
    Residue* residue = NewResidue(
        &root, "UNK", {{"N", {0, 0, 0}}, {"HN", {1.1, 0, 0}}, {"C", {2.2, 0, 0}}, {"O", {1.1, 1.25, 0}}});
    Pool().BondHydrogens(residue);
    const Atom3d* hydrogen = AtomOf(residue, "HN");
    // One hydrogen may take several partners. Heavy atoms are not bonded to each other here, so
    // N's only bond is to HN.
    ASSERT_EQ(hydrogen->GetNumBonds(), 2);
    // Partners come in the order the heavy atoms appear in the residue: N before C.
    EXPECT_EQ(hydrogen->GetAttached(0), AtomOf(residue, "N"));
    EXPECT_EQ(hydrogen->GetAttached(1), AtomOf(residue, "C"));
    EXPECT_EQ(AtomOf(residue, "N")->GetNumBonds(), 1);
}

namespace {

// The attached atoms of every atom, in bond order: the pairs made and the
// order they were made in.
std::vector<std::vector<const Bondable*>> Neighbours(const std::vector<Atom3d*>& atoms)
{
    // One entry per atom, in the order given. Each lists partners by bond index, so both which
    // pairs were made and the order they were made in are compared.
    std::vector<std::vector<const Bondable*>> neighbours;
    for (const Atom3d* atom : atoms) {
        neighbours.emplace_back();
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            neighbours.back().push_back(atom->GetAttached(i));
    }
    return neighbours;
}

} // namespace

TEST(ResidueBonding, ManyHydrogensMakeThePairsOfAPlainDoubleLoop)
{
    // Random atoms, one in three a hydrogen, dense enough for many pairs
    // within 1.2 angstrom.
    TreeRoot root;
    Residue* residue = Pool().CreateResidue(&root, "UNK");
    // 3000 points with seed 7 in a 20 angstrom cube. Every third point, starting at index 0, is a
    // hydrogen and the rest are carbons.
    const Point3d::Array points = RandomPoints::Cloud(7, 3000, -10.0, 10.0);
    std::vector<Atom3d*> atoms;
    std::vector<Atom3d*> hydrogens;
    std::vector<Atom3d*> heavy;
    for (size_t i = 0; i < points.size(); ++i) {
        atoms.push_back(AddAtom(residue, i % 3 == 0 ? "H" : "C", points[i]));
        (i % 3 == 0 ? hydrogens : heavy).push_back(atoms.back());
    }
    TreeRoot expectedRoot;
    Residue* expected = Pool().CreateResidue(&expectedRoot, "UNK");
    std::vector<Atom3d*> expectedAtoms;
    for (const Atom3d* atom : atoms)
        expectedAtoms.push_back(AddAtom(expected, atom->GetLabel(), atom->GetXYZ()));
    int pairs = 0;
    // The reference goes through hydrogens in index order and, for each, every carbon in index
    // order. A squared distance of at most 1.44 is a 1.2 angstrom reach, and hydrogens never pair
    // with each other.
    for (size_t h = 0; h < expectedAtoms.size(); h += 3) {
        for (size_t a = 0; a < expectedAtoms.size(); ++a) {
            if (a % 3 != 0 && Distance2(expectedAtoms[h]->GetXYZ(), expectedAtoms[a]->GetXYZ()) <= 1.44) {
                expectedAtoms[h]->MakeBond(expectedAtoms[a], Bond::Single);
                ++pairs;
            }
        }
    }
    // More than 100 pairs make the order comparison meaningful.
    ASSERT_GT(pairs, 100);

    Pool().BondHydrogens(residue);
    const auto made = Neighbours(atoms);
    const auto wanted = Neighbours(expectedAtoms);
    ASSERT_EQ(made.size(), wanted.size());
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(made[i].size(), wanted[i].size()) << i;
        for (size_t k = 0; k < made[i].size(); ++k)
            EXPECT_EQ(static_cast<const Object*>(made[i][k])->GetIndex(),
                      static_cast<const Object*>(wanted[i][k])->GetIndex());
    }
}

TEST(ResidueBonding, ManyCysteinesMakeThePairsOfAPlainDoubleLoop)
{
    // 2000 sulfurs with seed 11 in a 40 angstrom cube, each the only atom of its own cysteine.
    // Build runs twice over the same points, giving matching trees.
    const Point3d::Array points = RandomPoints::Cloud(11, 2000, -20.0, 20.0);
    const auto build = [&](TreeRoot& root) {
        auto* chain = new AminoAcidChain(new Molecule(&root));
        std::vector<Atom3d*> sulfurs;
        for (const Point3d& point : points)
            sulfurs.push_back(AddAtom(Pool().CreateResidue(chain, "CYS"), "SG", point));
        return sulfurs;
    };
    TreeRoot root;
    const std::vector<Atom3d*> sulfurs = build(root);
    TreeRoot expectedRoot;
    const std::vector<Atom3d*> expected = build(expectedRoot);
    int pairs = 0;
    // The reference pairs each sulfur with every later one within 3 angstrom, a squared distance
    // of 9, in index order.
    for (size_t i = 0; i < expected.size(); ++i) {
        for (size_t j = i + 1; j < expected.size(); ++j) {
            if (Distance2(expected[i]->GetXYZ(), expected[j]->GetXYZ()) <= 9.0) {
                expected[i]->MakeBond(expected[j], Bond::Single);
                ++pairs;
            }
        }
    }
    ASSERT_GT(pairs, 100);

    Pool().FindDisulfides(&root);
    const auto made = Neighbours(sulfurs);
    const auto wanted = Neighbours(expected);
    for (size_t i = 0; i < made.size(); ++i) {
        ASSERT_EQ(made[i].size(), wanted[i].size()) << i;
        for (size_t k = 0; k < made[i].size(); ++k)
            EXPECT_EQ(static_cast<const Object*>(made[i][k])->GetParent()->GetIndex(),
                      static_cast<const Object*>(wanted[i][k])->GetParent()->GetIndex());
    }
}
