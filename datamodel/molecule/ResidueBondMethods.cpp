// The bond lists of the templates are tables that one routine makes, through
// ResiduePool::MakeBond; the methods add only what a table cannot say (the
// protonation, the amide names some files use, the sugars' naming).

#include "datamodel/molecule/ResidueBondMethods.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Whether a bond of a template decides the method's result. Sugars named with
// stars leave the C2*-O2* bond of the uridines out of the count.
enum Counting { Counted, NotCounted, CountedWhenPrimed };

// One bond of a template: two atom names as PDB files give them, the bond order to make, and
// whether a failure to make it clears the method's result.
struct TemplateBond {
    const char* first;
    const char* second;
    Bond::BondType type;
    // Defaults to Counted, so an entry written with three values is counted.
    Counting counting = Counted;
};

using Bonds = std::span<const TemplateBond>;

// One-letter aliases keep the tables narrow; P marks the partial-double bonds that share a charge.
constexpr Bond::BondType S = Bond::Single;
constexpr Bond::BondType P = Bond::PartialDouble;
constexpr Bond::BondType A = Bond::Aromatic;
constexpr Bond::BondType D = Bond::Double;

constexpr ElementType nitrogen = ElementType(7);
constexpr ElementType oxygen = ElementType(8);

// Amino acids.

constexpr TemplateBond kBackbone[] = {{"N", "CA", S}, {"CA", "C", S}, {"C", "O", D}};
// The backbone plus CA-CB; each amino acid with a beta carbon starts from this list, and its
// side-chain list continues from CB.
constexpr TemplateBond kBackboneAndBeta[] = {{"N", "CA", S}, {"CA", "C", S}, {"C", "O", D}, {"CA", "CB", S}};

// CZ-NH1 and CZ-NH2 are partial-double; BondArg may later make NE-CZ double or give the terminal
// nitrogens half charges.
constexpr TemplateBond kArginine[] = {{"CB", "CG", S}, {"CG", "CD", S},   {"CD", "NE", S},
                                      {"NE", "CZ", S}, {"CZ", "NH1", P}, {"CZ", "NH2", P}};
constexpr TemplateBond kAsparagine[] = {{"CB", "CG", S}, {"CG", "OD1", D}, {"CG", "ND2", S}};
// Both carboxylate oxygens are partial-double here; SetCarboxylProtonation then settles them from
// the hydrogens present.
constexpr TemplateBond kAspartate[] = {{"CB", "CG", S}, {"CG", "OD1", P}, {"CG", "OD2", P}};
constexpr TemplateBond kCysteine[] = {{"CB", "SG", S}};
constexpr TemplateBond kGlutamine[] = {{"CB", "CG", S}, {"CG", "CD", S}, {"CD", "OE1", D}, {"CD", "NE2", S}};
constexpr TemplateBond kGlutamate[] = {{"CB", "CG", S}, {"CG", "CD", S}, {"CD", "OE1", P}, {"CD", "OE2", P}};
// Double bonds CG=CD2 and CE1=NE2; BondHis keeps them unless the hydrogen counts call for another
// state.
constexpr TemplateBond kHistidine[] = {{"CB", "CG", S},   {"CG", "ND1", S},  {"CG", "CD2", D},
                                       {"ND1", "CE1", S}, {"CD2", "NE2", S}, {"CE1", "NE2", D}};
constexpr TemplateBond kIsoleucine[] = {{"CB", "CG1", S}, {"CB", "CG2", S}, {"CG1", "CD1", S}};
constexpr TemplateBond kLeucine[] = {{"CB", "CG", S}, {"CG", "CD1", S}, {"CG", "CD2", S}};
constexpr TemplateBond kLysine[] = {{"CB", "CG", S}, {"CG", "CD", S}, {"CD", "CE", S}, {"CE", "NZ", S}};
constexpr TemplateBond kMethionine[] = {{"CB", "CG", S}, {"CG", "SD", S}, {"SD", "CE", S}};
constexpr TemplateBond kPhenylalanine[] = {{"CB", "CG", S},   {"CG", "CD1", A},  {"CG", "CD2", A}, {"CD1", "CE1", A},
                                           {"CD2", "CE2", A}, {"CE1", "CZ", A}, {"CE2", "CZ", A}};
// Proline closes its ring back to the backbone N through CD.
constexpr TemplateBond kProline[] = {{"CB", "CG", S}, {"CG", "CD", S}, {"CD", "N", S}};
constexpr TemplateBond kSerine[] = {{"CB", "OG", S}};
constexpr TemplateBond kThreonine[] = {{"CB", "OG1", S}, {"CB", "CG2", S}};
constexpr TemplateBond kTryptophan[] = {{"CB", "CG", S},    {"CG", "CD1", D},   {"CG", "CD2", S},   {"CD1", "NE1", S},
                                        {"CD2", "CE2", S},  {"NE1", "CE2", S},  {"CD2", "CE3", D},  {"CE2", "CZ2", D},
                                        {"CE3", "CZ3", S},  {"CZ2", "CH2", S},  {"CZ3", "CH2", D}};
constexpr TemplateBond kTyrosine[] = {{"CB", "CG", S},   {"CG", "CD1", A},  {"CG", "CD2", A}, {"CD1", "CE1", A},
                                      {"CD2", "CE2", A}, {"CE1", "CZ", A}, {"CE2", "CZ", A}, {"CZ", "OH", S}};
constexpr TemplateBond kValine[] = {{"CB", "CG1", S}, {"CB", "CG2", S}};
// The ring closes on the backbone N, with double bonds CB=CG and CD=N.
constexpr TemplateBond kPyroGlutamate[] = {{"CB", "CG", D}, {"CG", "CD", S}, {"CD", "N", D}};
// Two beta carbons, CB1 and CB2, so this residue takes the backbone without CA-CB.
constexpr TemplateBond kAminobutyricAcid[] = {{"CA", "CB1", S}, {"CA", "CB2", S}};
// No backbone atoms: only the carbonyl and its methyl.
constexpr TemplateBond kAcetyl[] = {{"C", "O", D}, {"C", "CH3", S}};

// Nucleotides, written with primed sugar names; a residue with starred names
// reads each prime as a star.

constexpr TemplateBond kSugarPhosphate[] = {
    {"P", "O5'", S, NotCounted}, {"O5'", "C5'", S}, {"C5'", "C4'", S}, {"C4'", "C3'", S},
    {"O3'", "C3'", S},           {"C3'", "C2'", S}, {"C1'", "O4'", S}, {"C1'", "C2'", S},
};

// The C2'-O2' bond is attempted, but a failure to make it never lowers the result.
constexpr TemplateBond kAdenosineSugar[] = {{"C1'", "N9", S}, {"O4'", "C4'", S}, {"C2'", "O2'", S, NotCounted}};
constexpr TemplateBond kGuanosineSugar[] = {
    {"C1'", "N9", S}, {"O4'", "C4'", S}, {"C2'", "O2'", S, NotCounted}, {"C1'", "N9", S}};
// Thymidine's list has no C2'-O2' bond at all.
constexpr TemplateBond kThymidineSugar[] = {{"O4'", "C4'", S}, {"C1'", "N1", S}};
constexpr TemplateBond kCytosineSugar[] = {{"O4'", "C4'", S}, {"C2'", "O2'", S, NotCounted}, {"C1'", "N1", S}};
// For a residue read with '*' this bond is still attempted, but a failure to make it is ignored.
constexpr TemplateBond kUridineSugar[] = {{"O4'", "C4'", S}, {"C2'", "O2'", S, CountedWhenPrimed}, {"C1'", "N1", S}};
// Pseudouridine joins its sugar at C5.
constexpr TemplateBond kPseudoUridineSugar[] = {
    {"O4'", "C4'", S}, {"C2'", "O2'", S, CountedWhenPrimed}, {"C1'", "C5", S}};

// Adenosine, guanosine, thymidine and cytidine take this uncounted pair; the three uridines take
// the counted one below.
constexpr TemplateBond kPhosphateOxygens[] = {{"P", "O1P", P, NotCounted}, {"P", "O2P", P, NotCounted}};
constexpr TemplateBond kCountedPhosphateOxygens[] = {{"P", "O1P", P}, {"P", "O2P", P}};

constexpr TemplateBond kAdenine[] = {{"N1", "C2", S}, {"C2", "N3", D}, {"N3", "C4", S}, {"C4", "C5", D},
                                     {"C4", "N9", S}, {"C5", "C6", S}, {"C5", "N7", S}, {"C6", "N6", S},
                                     {"C8", "N9", S}, {"C8", "N7", D}, {"N1", "C6", D}};
// N1-C6 is partial-double, matching kGuanineCharges, which gives N1 +1/2 and O6 -1/2.
constexpr TemplateBond kGuanine[] = {{"N9", "C4", S}, {"C4", "N3", S}, {"N3", "C2", D}, {"C2", "N2", S},
                                     {"C2", "N1", S}, {"N1", "C6", P}, {"C6", "O6", D}, {"C5", "C6", S},
                                     {"C4", "C5", D}, {"C5", "N7", S}, {"N7", "C8", D}, {"C8", "N9", S}};
// The methyl keeps the older name C5M; Find falls back to C7.
constexpr TemplateBond kThymine[] = {{"N1", "C2", S}, {"C2", "O2", D}, {"C2", "N3", S},
                                     {"N3", "C4", P}, {"C4", "O4", D}, {"C4", "C5", S},
                                     {"C5", "C6", D}, {"C6", "N1", S}, {"C5", "C5M", S}};
constexpr TemplateBond kCytosine[] = {{"N1", "C2", S}, {"C2", "O2", D}, {"C2", "N3", S}, {"N3", "C4", D},
                                      {"C4", "N4", S}, {"C4", "C5", S}, {"C5", "C6", D}, {"C6", "N1", S}};
constexpr TemplateBond kUracil[] = {{"N1", "C2", S}, {"C2", "O2", D}, {"C2", "N3", S}, {"N3", "C4", P},
                                    {"C4", "O4", D}, {"C4", "C5", S}, {"C5", "C6", D}, {"C6", "N1", S}};
// A second partial-double bond at N1-C2, so the charge list covers N1 and O2 as well as N3 and O4.
constexpr TemplateBond kPseudoUracil[] = {{"N1", "C2", P}, {"C2", "O2", D}, {"C2", "N3", S}, {"N3", "C4", P},
                                          {"C4", "O4", D}, {"C4", "C5", S}, {"C5", "C6", D}, {"C6", "N1", S}};
// Differs from uracil only in its single C5-C6 bond.
constexpr TemplateBond kDihydroUracil[] = {{"N1", "C2", S}, {"C2", "O2", D}, {"C2", "N3", S}, {"N3", "C4", P},
                                           {"C4", "O4", D}, {"C4", "C5", S}, {"C5", "C6", S}, {"C6", "N1", S}};

// The half charges of the partial-double bonds of a base, set whatever the
// hydrogens.
struct HalfCharge {
    // A template name, read with the residue's prime like the bond names.
    const char* atom;
    int numerator; // of halves
};

// Each entry counts in halves: {"N1", 1} sets N1 to +1/2 through SetFormalCharge(1, 2).
constexpr HalfCharge kGuanineCharges[] = {{"N1", 1}, {"O6", -1}};
constexpr HalfCharge kUracilCharges[] = {{"N3", 1}, {"O4", -1}};
constexpr HalfCharge kPseudoUracilCharges[] = {{"N3", 1}, {"O4", -1}, {"N1", 1}, {"O2", -1}};

// What BondNucleotide needs for one kind; its lists are made in the order shared sugar-phosphate,
// this sugar, phosphate oxygens, base. The charges may be empty.
struct Nucleotide {
    Bonds sugar;
    Bonds phosphateOxygens;
    Bonds base;
    std::span<const HalfCharge> charges;
};

// Adenine and cytosine have no partial-double bonds, so they carry no charges.
constexpr Nucleotide kAdenosine{kAdenosineSugar, kPhosphateOxygens, kAdenine, {}};
constexpr Nucleotide kGuanosine{kGuanosineSugar, kPhosphateOxygens, kGuanine, kGuanineCharges};
// Thymine shares uracil's N3/O4 charges, since both have the partial-double N3-C4.
constexpr Nucleotide kThymidine{kThymidineSugar, kPhosphateOxygens, kThymine, kUracilCharges};
constexpr Nucleotide kCytidine{kCytosineSugar, kPhosphateOxygens, kCytosine, {}};
constexpr Nucleotide kUridine{kUridineSugar, kCountedPhosphateOxygens, kUracil, kUracilCharges};
constexpr Nucleotide kPseudoUridine{kPseudoUridineSugar, kCountedPhosphateOxygens, kPseudoUracil,
                                    kPseudoUracilCharges};
// Reuses the uridine sugar and charges with its own saturated base.
constexpr Nucleotide kDihydroUridine{kUridineSugar, kCountedPhosphateOxygens, kDihydroUracil, kUracilCharges};

// PDB atom names have at most four characters, and so have the templates'
// names: a name of up to seven characters is held as one word, its characters
// followed by its length, so that names compare as integers. A longer label
// has no key, since no template name equals it.
using NameKey = uint64_t;
// Seven name characters plus one length byte fill the eight bytes of a key.
constexpr size_t maxKeyedName = sizeof(NameKey) - 1;

std::optional<NameKey> KeyOfName(std::string_view name, char prime)
{
    // A longer name has no key, so FindExactly finds nothing and the constructor skips the atom.
    if (name.size() > maxKeyedName)
        return std::nullopt;
    // Zero-filled, so unused bytes never vary: "CA" becomes C, A, five zero bytes, then 2.
    std::array<char, sizeof(NameKey)> bytes{};
    for (size_t i = 0; i < name.size(); ++i)
        bytes[i] = name[i] == '\'' ? prime : name[i];
    // The length byte keeps apart names whose characters coincide once padded with zeros.
    bytes.back() = static_cast<char>(name.size());
    NameKey key;
    // Only equality of keys is ever used, so the host byte order does not matter.
    std::memcpy(&key, bytes.data(), sizeof key);
    return key;
}

// The residue's atoms by their label keys, read once: a method looks up
// dozens of names among them.
class TemplateAtoms {
public:
    // prime is the character that the template names' apostrophes become for this residue.
    TemplateAtoms(const Residue& residue, char prime) : m_prime(prime)
    {
        const int children = residue.GetNumChildren();
        // A negative child count reserves nothing.
        m_atoms.reserve(static_cast<size_t>(std::max(children, 0)));
        for (int i = 0; i < children; ++i) {
            // Children that AtomChild does not return as atoms are skipped.
            Atom3d* atom = ResiduePool::AtomChild(residue, i);
            if (atom == nullptr)
                continue;
            // A single hydrogen child turns on the hydrogen pass in MakeTemplateBonds.
            m_hasHydrogens = m_hasHydrogens || atom->GetElementType() == ElementType(1);
            // Labels are taken as they are: only template names read primes.
            if (const std::optional<NameKey> key = KeyOfName(atom->GetLabel(), '\''))
                m_atoms.push_back({*key, atom});
        }
    }

    // The first atom with that name, as Object::FindChild finds it, or else
    // the first with the name current files give it.
    Atom3d* Find(const char* name) const
    {
        // Exact key first; a newer name from kCurrentAtomNames is tried only when no atom has the
        // template name.
        if (Atom3d* atom = FindExactly(name))
            return atom;
        // At most one newer name is tried: the one from the first pair whose template name
        // matches.
        for (const auto& [templateName, currentName] : kCurrentAtomNames)
            if (std::strcmp(templateName, name) == 0)
                return FindExactly(currentName);
        return nullptr;
    }

    // True when the residue's sugar names are starred, which turns CountedWhenPrimed bonds into
    // uncounted ones.
    bool IsStarred() const { return m_prime == '*'; }
    bool HasHydrogens() const { return m_hasHydrogens; }

private:
    struct KeyedAtom {
        NameKey key;
        Atom3d* atom;
    };

    // The templates keep the older names; remediated files call the
    // phosphate oxygens OP1, OP2 and thymine's methyl C7.
    static constexpr std::pair<const char*, const char*> kCurrentAtomNames[] = {
        {"O1P", "OP1"}, {"O2P", "OP2"}, {"C5M", "C7"}};

    // A linear scan in child order, so the first atom with a duplicated label wins.
    Atom3d* FindExactly(const char* name) const
    {
        const std::optional<NameKey> key = KeyOfName(name, m_prime);
        if (!key)
            return nullptr;
        for (const KeyedAtom& keyed : m_atoms)
            if (keyed.key == *key)
                return keyed.atom;
        return nullptr;
    }

    // '\'' or '*'; it applies to template names only.
    char m_prime;
    bool m_hasHydrogens = false;
    // Keyed atoms in child order; atoms whose labels have no key are absent.
    std::vector<KeyedAtom> m_atoms;
};

// Makes the bonds of each list in turn, then bonds the hydrogens; non-zero
// when every counted bond was made.
int MakeTemplateBonds(Residue* residue, const TemplateAtoms& atoms, std::initializer_list<Bonds> lists)
{
    const ResiduePool* pool = ResiduePool::GetResiduePool();
    // Stays true while every counted bond is made; uncounted bonds are attempted but do not affect
    // it.
    bool complete = true;
    for (const Bonds& bonds : lists) {
        for (const TemplateBond& bond : bonds) {
            // made is whatever MakeBond reports for the pair that Find returned.
            const bool made = pool->MakeBond(residue, atoms.Find(bond.first), atoms.Find(bond.second), bond.type);
            // Example: uridine's C2'-O2' with starred names is CountedWhenPrimed while IsStarred
            // is true, so counted is false.
            const bool counted =
                bond.counting == Counted || (bond.counting == CountedWhenPrimed && !atoms.IsStarred());
            if (counted && !made)
                complete = false;
        }
    }
    // Most files have no hydrogens: their residues need no search for them.
    if (atoms.HasHydrogens())
        pool->BondHydrogens(residue);
    // Always 1 or 0; the methods below pass it on unchanged.
    return complete ? 1 : 0;
}

int BondAminoAcid(Residue* residue, Bonds backbone, Bonds sideChain)
{
    // Amino acids are matched with the apostrophe kept as is, never with stars.
    return MakeTemplateBonds(residue, TemplateAtoms(*residue, '\''), {backbone, sideChain});
}

// Changes only a bond that already exists; a missing atom or a missing bond leaves everything as
// it was.
void SetBondType(const Atom3d* first, const Atom3d* second, Bond::BondType type)
{
    if (first == nullptr || second == nullptr)
        return;
    if (Bond* bond = first->FindBond(second))
        bond->SetType(type);
}

// A carboxylate without hydrogens shares its charge over both oxygens; a
// protonated one has its double bond on the other oxygen.
void SetCarboxylProtonation(const TemplateAtoms& atoms, const char* carbonName, const char* oxygen1Name,
                            const char* oxygen2Name)
{
    Atom3d* oxygen1 = atoms.Find(oxygen1Name);
    Atom3d* oxygen2 = atoms.Find(oxygen2Name);
    if (oxygen1 == nullptr || oxygen2 == nullptr)
        return;
    const int h1 = oxygen1->GetNumHydrogens();
    const int h2 = oxygen2->GetNumHydrogens();
    const Atom3d* carbon = atoms.Find(carbonName);
    // Only three hydrogen states change anything; one hydrogen on each oxygen, or two on one,
    // keeps the template's partial-double bonds.
    if (h1 == 0 && h2 == 0) {
        // -1/2 on each oxygen, so the carboxylate carries -1 in total.
        oxygen1->SetFormalCharge(-1, 2);
        oxygen2->SetFormalCharge(-1, 2);
    } else if (h1 == 0 && h2 == 1) {
        // The hydrogen sits on oxygen2, so oxygen1 is the carbonyl.
        SetBondType(carbon, oxygen1, Bond::Double);
        SetBondType(carbon, oxygen2, Bond::Single);
    } else if (h1 == 1 && h2 == 0) {
        SetBondType(carbon, oxygen1, Bond::Single);
        SetBondType(carbon, oxygen2, Bond::Double);
    }
}

// Files from some programs name the amide atoms ambiguously (AD1, AD2 or AE1,
// AE2): the first is the oxygen, the second the nitrogen.
struct AmideAtom {
    // The label some files use: AD1, AD2, AE1 or AE2.
    const char* ambiguousName;
    const char* name;
    // The element given to the renamed atom; its colour is then reset from this element.
    ElementType element;
};

// Called before TemplateAtoms is built, so the template names OD1 and ND2, or OE1 and NE2, then
// find these atoms.
void NameAmideAtoms(Residue* residue, std::initializer_list<AmideAtom> amideAtoms)
{
    for (const AmideAtom& amide : amideAtoms) {
        // Only the first child with the ambiguous label is renamed; an absent label is skipped.
        auto* atom = static_cast<Atom3d*>(residue->FindChild(amide.ambiguousName, Atom3d::classType));
        if (atom == nullptr)
            continue;
        atom->SetElement(amide.element);
        // Recoloured from the new element, so the atom keeps no colour of its former element.
        atom->SetColor(atom->GetElement()->GetColor());
        atom->SetLabel(amide.name);
    }
}

int BondNucleotide(Residue* residue, const Nucleotide& nucleotide)
{
    // A single child named O5* switches the whole residue to starred names, for the bond tables
    // and the charge atoms alike.
    const char prime = residue->FindChild(std::string("O5*")) != nullptr ? '*' : '\'';
    const TemplateAtoms atoms(*residue, prime);
    // The charges below are set whether or not every counted bond was made.
    const int complete = MakeTemplateBonds(
        residue, atoms, {kSugarPhosphate, nucleotide.sugar, nucleotide.phosphateOxygens, nucleotide.base});
    // Each listed atom that is found gets numerator/2; absent atoms are skipped.
    for (const HalfCharge& charge : nucleotide.charges)
        if (Atom3d* atom = atoms.Find(charge.atom))
            atom->SetFormalCharge(charge.numerator, 2);
    return complete;
}

} // namespace

// For a residue without a template method: bonds come from atom distances, and the result is
// always 1.
int BondNull(Residue* residue)
{
    ResiduePool::GetResiduePool()->BondByDistance(residue);
    return 1;
}

// Alanine's side chain is CB alone, which kBackboneAndBeta already holds.
int BondAla(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, {});
}

int BondArg(Residue* residue)
{
    // The atoms are read once and serve both the bonding and the hydrogen checks.
    const TemplateAtoms atoms(*residue, '\'');
    const int complete = MakeTemplateBonds(residue, atoms, {kBackboneAndBeta, kArginine});
    Atom3d* nh1 = atoms.Find("NH1");
    Atom3d* nh2 = atoms.Find("NH2");
    const Atom3d* ne = atoms.Find("NE");
    // With a nitrogen missing, only the bonding result is returned and no charge is set.
    if (nh1 == nullptr || nh2 == nullptr || ne == nullptr)
        return complete;
    const int h1 = nh1->GetNumHydrogens();
    const int h2 = nh2->GetNumHydrogens();
    const int h3 = ne->GetNumHydrogens();
    // Without hydrogens, or with all five of the guanidinium, the charge is
    // shared by the terminal nitrogens; without the one on NE the double bond
    // is there.
    if ((h1 == 0 && h2 == 0 && h3 == 0) || (h1 == 2 && h2 == 2 && h3 == 1)) {
        nh1->SetFormalCharge(1, 2);
        nh2->SetFormalCharge(1, 2);
    } else if (h1 == 2 && h2 == 2 && h3 == 0) {
        SetBondType(ne, atoms.Find("CZ"), Bond::Double);
    }
    // Any other combination of hydrogen counts, for example 1, 2, 1, keeps the template bonds and
    // sets no charge.
    return complete;
}

int BondAsn(Residue* residue)
{
    // AD1 becomes oxygen OD1 and AD2 becomes nitrogen ND2.
    NameAmideAtoms(residue, {{"AD1", "OD1", oxygen}, {"AD2", "ND2", nitrogen}});
    return BondAminoAcid(residue, kBackboneAndBeta, kAsparagine);
}

int BondAsp(Residue* residue)
{
    const TemplateAtoms atoms(*residue, '\'');
    const int complete = MakeTemplateBonds(residue, atoms, {kBackboneAndBeta, kAspartate});
    // Settled after the bonds exist, since SetBondType only retypes bonds that were already made.
    SetCarboxylProtonation(atoms, "CG", "OD1", "OD2");
    return complete;
}

int BondCys(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kCysteine);
}

int BondGln(Residue* residue)
{
    NameAmideAtoms(residue, {{"AE1", "OE1", oxygen}, {"AE2", "NE2", nitrogen}});
    return BondAminoAcid(residue, kBackboneAndBeta, kGlutamine);
}

int BondGlu(Residue* residue)
{
    const TemplateAtoms atoms(*residue, '\'');
    const int complete = MakeTemplateBonds(residue, atoms, {kBackboneAndBeta, kGlutamate});
    // As in BondAsp, with the carboxylate on CD.
    SetCarboxylProtonation(atoms, "CD", "OE1", "OE2");
    return complete;
}

// Glycine has no CB, so only the three backbone bonds are made.
int BondGly(Residue* residue)
{
    return BondAminoAcid(residue, kBackbone, {});
}

int BondHis(Residue* residue)
{
    const TemplateAtoms atoms(*residue, '\'');
    const int complete = MakeTemplateBonds(residue, atoms, {kBackboneAndBeta, kHistidine});
    const Atom3d* nd1 = atoms.Find("ND1");
    Atom3d* ne2 = atoms.Find("NE2");
    if (nd1 == nullptr || ne2 == nullptr)
        return complete;
    const int h1 = nd1->GetNumHydrogens();
    const int h2 = ne2->GetNumHydrogens();
    // The template's double bonds suit the tautomer with its hydrogen on ND1.
    if (h1 == 1 && h2 == 1) {
        // Both nitrogens protonated: NE2 takes a whole +1.
        ne2->SetFormalCharge(1, 1);
    } else if (h1 == 0 && h2 == 1) {
        // The hydrogen is on NE2 only, so the CE1 double bond moves from NE2 to ND1.
        const Atom3d* ce1 = atoms.Find("CE1");
        SetBondType(nd1, ce1, Bond::Double);
        SetBondType(ce1, ne2, Bond::Single);
    }
    // Other counts, such as no hydrogens at all, keep the template's double bonds.
    return complete;
}

int BondIle(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kIsoleucine);
}

int BondLeu(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kLeucine);
}

int BondLys(Residue* residue)
{
    const TemplateAtoms atoms(*residue, '\'');
    const int complete = MakeTemplateBonds(residue, atoms, {kBackboneAndBeta, kLysine});
    // Without hydrogens in the file the amine is taken as protonated.
    Atom3d* nz = atoms.Find("NZ");
    // Zero hydrogens counts as three, so a file without hydrogens still gets NZ +1; one or two
    // hydrogens leave it neutral.
    if (nz != nullptr && (nz->GetNumHydrogens() == 0 || nz->GetNumHydrogens() == 3))
        nz->SetFormalCharge(1, 1);
    return complete;
}

int BondMet(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kMethionine);
}

int BondPhe(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kPhenylalanine);
}

int BondPro(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kProline);
}

int BondSer(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kSerine);
}

int BondThr(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kThreonine);
}

int BondTrp(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kTryptophan);
}

int BondTyr(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kTyrosine);
}

int BondVal(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kValine);
}

int BondPca(Residue* residue)
{
    return BondAminoAcid(residue, kBackboneAndBeta, kPyroGlutamate);
}

// No CA-CB bond: the beta carbons come from the side-chain list.
int BondAib(Residue* residue)
{
    return BondAminoAcid(residue, kBackbone, kAminobutyricAcid);
}

// The empty backbone list makes nothing, so the acetyl list alone decides the result.
int BondAce(Residue* residue)
{
    return BondAminoAcid(residue, {}, kAcetyl);
}

// Each nucleotide method hands its kind's lists to BondNucleotide, which chooses between primes
// and stars.
int BondAde(Residue* residue)
{
    return BondNucleotide(residue, kAdenosine);
}

int BondGua(Residue* residue)
{
    return BondNucleotide(residue, kGuanosine);
}

int BondThy(Residue* residue)
{
    return BondNucleotide(residue, kThymidine);
}

int BondCyt(Residue* residue)
{
    return BondNucleotide(residue, kCytidine);
}

int BondUrd(Residue* residue)
{
    return BondNucleotide(residue, kUridine);
}

// Pseudouridine's sugar bond goes to C5, not to N1.
int BondPSU(Residue* residue)
{
    return BondNucleotide(residue, kPseudoUridine);
}

// Shares uridine's sugar and charges, with the saturated dihydrouracil base.
int BondH2U(Residue* residue)
{
    return BondNucleotide(residue, kDihydroUridine);
}

} // namespace Orlun_MolecularDataModel
