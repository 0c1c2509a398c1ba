/*
 * These tests cover the shared residue pool and its ResidueData templates. They check exact-name
 * lookup with an UNK fallback, lookup by type that returns the first match in the map's order, and
 * that every registered template is distinct and carries a bond method. They also check
 * ResidueData's defaults, its assignment, and its archive form. Store and Load run the same
 * Serialize call through ArchiveBytes, and the archive sets the direction. AppendText and
 * AppendWord build the expected bytes by hand, so the layout fixed in StoredForm is checked
 * independently of Serialize.
 */
#include "datamodel/molecule/ResiduePool.h"

#include "datamodel/molecule/ResidueBondMethods.h"
#include "datamodel/molecule/ResidueData.h"

#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

ResiduePool& TestedPool()
{
    return *ResiduePool::GetResiduePool();
}

// The int is cast to the enum so tests can pass values with no template, such as -1 and 1000, and
// see the UNK fallback.
ResidueData* ResidueByType(int type)
{
    return TestedPool().GetResidueData(static_cast<ResidueStuff::ResidueType>(type));
}

std::vector<uint8_t> Store(ResidueData& data)
{
    return ArchiveBytes::Store([&](CArchive& ar) { data.Serialize(ar); });
}

void Load(const std::vector<uint8_t>& bytes, ResidueData& data)
{
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { data.Serialize(ar); });
}

// Writes one length byte and then the raw characters, so "Arg" becomes 3, 'A', 'r', 'g'. Text
// longer than 255 characters would have its length truncated by the cast.
void AppendText(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.push_back(static_cast<uint8_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Writes the word little-endian, lowest byte first, so 0x41480000 becomes 00 00 48 41.
void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// Lists every name the pool registers, 56 in all. The count is checked at the end of
// EveryTemplateIsEnteredUnderItsName.
const char* const kAllNames[] = {
    "UNK", "ALA", "ARG", "ASN", "ASP", "CYS", "GLN", "GLU", "GLY", "HIS", "ILE", "LEU", "LYS", "MET",
    "PHE", "PRO", "SER", "THR", "TRP", "TYR", "VAL", "ACE", "AIB", "PCA", "ADE", "GUA", "THY", "CYT",
    "URD", "A",   "G",   "T",   "C",   "U",   "A5'", "G5'", "T5'", "C5'", "U5'", "A3'", "G3'", "T3'",
    "C3'", "U3'", "5MC", "2MG", "1MG", "H2U", "M2G", "5MU", "1MA", "OMC", "OMG", "OMU", "PSU", "7MG",
};

} // namespace

// A miss never yields null: it returns the UNK template with type 0 and LS type 0. In these cases
// the LS type is 1 for amino-acid names and 2 for nucleotide names.
TEST(ResiduePool, LookupByName)
{
    struct Case {
        const char* name;
        const char* pdbName; // of the template found
        int type;
        int lsType;
    };
    const Case cases[] = {
        {"ALA", "ALA", 1, 1},   {"CYS", "CYS", 5, 1},   {"PCA", "PCA", 26, 1},  {"ADE", "ADE", 21, 2},
        {"A", "A", 21, 2},      {"A3'", "A3'", 21, 2},  {"PSU", "PSU", 37, 2},  {"UNK", "UNK", 0, 0},
        // Neither trimmed nor case-folded.
        {"HOH", "UNK", 0, 0},   {"ala", "UNK", 0, 0},   {" ALA", "UNK", 0, 0},  {"ALA ", "UNK", 0, 0},
        {"", "UNK", 0, 0},      {"A5*", "UNK", 0, 0},
    };
    for (const Case& c : cases) {
        const ResidueData* data = TestedPool().GetResidueData(c.name);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->GetPDBName(), c.pdbName) << "\"" << c.name << "\"";
        EXPECT_EQ(TestedPool().GetResidueType(c.name), c.type) << "\"" << c.name << "\"";
        EXPECT_EQ(TestedPool().GetLSType(c.name), c.lsType) << "\"" << c.name << "\"";
    }
    // A null name takes the same UNK fallback as an unknown one.
    EXPECT_EQ(TestedPool().GetResidueData(nullptr)->GetPDBName(), "UNK");
    EXPECT_EQ(TestedPool().GetResidueType(nullptr), 0);
    EXPECT_EQ(TestedPool().GetLSType(nullptr), 0);
}

// Type 21 is shared by A, ADE, A5' and A3', and the lookup returns whichever comes first in the
// pool's map, here A5'. A type with no template returns UNK rather than null.
TEST(ResiduePool, LookupByTypeTakesTheFirstInMapOrder)
{
    struct Case {
        int type;
        const char* pdbName;
    };
    const Case cases[] = {
        // Types shared by several names: the map's order decides.
        {21, "A5'"}, {22, "G3'"}, {23, "T5'"}, {24, "C3'"}, {25, "U3'"},
        // Types with one template.
        {0, "UNK"},  {1, "ALA"},  {20, "VAL"}, {26, "PCA"}, {27, "ACE"}, {28, "AIB"}, {30, "2MG"},
        {37, "PSU"}, {40, "OMU"},
        // No template: the fallback.
        {41, "UNK"}, {-1, "UNK"}, {1000, "UNK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResidueByType(c.type)->GetPDBName(), c.pdbName) << c.type;
}

// Each name must resolve to a template with that exact PDB name, an alpha of 0 and a bond method.
// The pointer must also differ from every earlier one, which the quadratic scan over seen checks.
TEST(ResiduePool, EveryTemplateIsEnteredUnderItsName)
{
    std::vector<const ResidueData*> seen;
    for (const char* name : kAllNames) {
        const ResidueData* data = TestedPool().GetResidueData(name);
        EXPECT_EQ(data->GetPDBName(), name);
        EXPECT_EQ(data->GetColor().GetA(), 0) << name;
        EXPECT_NE(data->GetBondMethod(), nullptr) << name;
        for (const ResidueData* other : seen)
            EXPECT_NE(other, data) << name;
        seen.push_back(data);
    }
    // Since all pointers are distinct, 56 here means each name in kAllNames has its own template.
    EXPECT_EQ(seen.size(), 56u);
}

TEST(ResiduePool, TemplateValues)
{
    const ResidueData* unknown = TestedPool().GetResidueData("UNK");
    EXPECT_EQ(unknown->GetColor(), Color(125, 125, 125));
    EXPECT_EQ(unknown->GetSymbol(), "?");
    // Even the unknown template has a bond method (BondNull), so no template tested here has a
    // null method.
    EXPECT_EQ(unknown->GetBondMethod(), &BondNull);

    const ResidueData* arginine = TestedPool().GetResidueData("ARG");
    EXPECT_EQ(arginine->GetSymbol(), "R");
    EXPECT_EQ(arginine->GetAbbreviation(), "Arg");
    EXPECT_EQ(arginine->GetName(), "Arginine");
    EXPECT_EQ(arginine->GetHydrophobicity(), -4.5f);
    EXPECT_EQ(arginine->GetpKa(), 12.5f);
    EXPECT_EQ(arginine->GetColor(), Color(20, 220, 255));
    EXPECT_EQ(arginine->GetBondMethod(), &BondArg);

    EXPECT_EQ(TestedPool().GetResidueData("ASP")->GetName(), "AsparticAcid");
    EXPECT_EQ(TestedPool().GetResidueData("HIS")->GetpKa(), 6.0f);
    EXPECT_EQ(TestedPool().GetResidueData("AIB")->GetSymbol(), "X");
    EXPECT_EQ(TestedPool().GetResidueData("2MG")->GetName(), "2-methyl Guanosine");
    EXPECT_EQ(TestedPool().GetResidueData("5MC")->GetName(), "5-methyl Cytosine");
    // The modified nucleotides use their parent base's method.
    EXPECT_EQ(TestedPool().GetResidueData("7MG")->GetBondMethod(), &BondGua);
    EXPECT_EQ(TestedPool().GetResidueData("1MA")->GetBondMethod(), &BondAde);
    EXPECT_EQ(TestedPool().GetResidueData("H2U")->GetBondMethod(), &BondH2U);
    EXPECT_EQ(TestedPool().GetResidueData("PSU")->GetBondMethod(), &BondPSU);

    // The nucleotides' four names share everything but the name.
    const ResidueData* a = TestedPool().GetResidueData("A");
    // The other three adenosine names must match A in type, symbol, abbreviation, name, colour and
    // bond method.
    for (const char* name : {"ADE", "A5'", "A3'"}) {
        const ResidueData* other = TestedPool().GetResidueData(name);
        EXPECT_EQ(other->GetType(), a->GetType());
        EXPECT_EQ(other->GetSymbol(), a->GetSymbol());
        EXPECT_EQ(other->GetAbbreviation(), a->GetAbbreviation());
        EXPECT_EQ(other->GetName(), a->GetName());
        EXPECT_EQ(other->GetColor(), a->GetColor());
        EXPECT_EQ(other->GetBondMethod(), a->GetBondMethod());
    }
}

// A default-constructed ResidueData has zero numbers, empty texts, a fully zero colour and no bond
// method.
TEST(ResidueData, DefaultIsEmpty)
{
    const ResidueData data;
    EXPECT_EQ(data.GetType(), 0);
    EXPECT_EQ(data.GetLSType(), 0);
    EXPECT_TRUE(data.GetPDBName().empty());
    EXPECT_TRUE(data.GetName().empty());
    EXPECT_EQ(data.GetHydrophobicity(), 0.0f);
    EXPECT_EQ(data.GetColor(), Color(0, 0, 0, 0));
    EXPECT_EQ(data.GetBondMethod(), nullptr);
}

// Assignment copies the PDB name and the bond method pointer as well as the data fields.
TEST(ResidueData, AssignmentCopiesEveryField)
{
    ResidueData copy;
    copy = *TestedPool().GetResidueData("TYR");
    EXPECT_EQ(copy.GetType(), 19);
    EXPECT_EQ(copy.GetLSType(), 1);
    EXPECT_EQ(copy.GetPDBName(), "TYR");
    EXPECT_EQ(copy.GetSymbol(), "Y");
    EXPECT_EQ(copy.GetAbbreviation(), "Tyr");
    EXPECT_EQ(copy.GetName(), "Tyrosine");
    EXPECT_EQ(copy.GetHydrophobicity(), -1.3f);
    EXPECT_EQ(copy.GetpKa(), 10.1f);
    EXPECT_EQ(copy.GetColor(), Color(110, 10, 110));
    EXPECT_EQ(copy.GetBondMethod(), &BondTyr);
    // Assigning through a reference to itself checks that self-assignment keeps the values.
    ResidueData& self = copy;
    copy = self;
    EXPECT_EQ(copy.GetName(), "Tyrosine");
}

// The expected layout is: type and LS type as words, then symbol, abbreviation and name as
// length-prefixed texts, then hydrophobicity and pKa as float bit patterns. After that come the
// colour's four bytes and a zero word for the bond method. The PDB name is not written.
TEST(ResidueData, StoredForm)
{
    ResidueData arginine;
    arginine = *TestedPool().GetResidueData("ARG");
    std::vector<uint8_t> expected;
    AppendWord(expected, 2);
    AppendWord(expected, 1);
    AppendText(expected, "R");
    AppendText(expected, "Arg");
    AppendText(expected, "Arginine");
    AppendWord(expected, 0xC0900000u); // -4.5f
    AppendWord(expected, 0x41480000u); // 12.5f
    // The four colour bytes are red, green, blue and alpha, with alpha 0.
    expected.insert(expected.end(), {20, 220, 255, 0});
    // No code address: the bond method is written as 0.
    AppendWord(expected, 0);
    EXPECT_EQ(Store(arginine), expected);
}

// Because the fields are read into a default ResidueData, the PDB name and bond method stay empty
// and null, as the format does not carry them.
TEST(ResidueData, RoundTripKeepsTheStoredFields)
{
    for (const char* name : {"UNK", "ARG", "7MG", "2MG"}) {
        ResidueData source;
        source = *TestedPool().GetResidueData(name);
        ResidueData read;
        Load(Store(source), read);
        EXPECT_EQ(read.GetType(), source.GetType()) << name;
        EXPECT_EQ(read.GetLSType(), source.GetLSType()) << name;
        EXPECT_EQ(read.GetSymbol(), source.GetSymbol()) << name;
        EXPECT_EQ(read.GetAbbreviation(), source.GetAbbreviation()) << name;
        EXPECT_EQ(read.GetName(), source.GetName()) << name;
        EXPECT_EQ(read.GetHydrophobicity(), source.GetHydrophobicity()) << name;
        EXPECT_EQ(read.GetpKa(), source.GetpKa()) << name;
        EXPECT_EQ(read.GetColor(), source.GetColor()) << name;
        // Not stored.
        EXPECT_TRUE(read.GetPDBName().empty()) << name;
        EXPECT_EQ(read.GetBondMethod(), nullptr) << name;
    }
}

// Reading takes the stored alpha (9) but drops the stored method word, so the GLU template's
// method stays. Writing the same data back emits alpha 0 and a zero method word.
TEST(ResidueData, ReadingTakesTheAlphaAndNeverAStoredAddress)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, 7);
    AppendWord(bytes, 1);
    AppendText(bytes, "E");
    AppendText(bytes, "Glu");
    AppendText(bytes, "GlutamicAcid");
    AppendWord(bytes, 0);
    AppendWord(bytes, 0);
    bytes.insert(bytes.end(), {1, 2, 3, 9});
    AppendWord(bytes, 0x12345678u); // some process's code address

    ResidueData read;
    read = *TestedPool().GetResidueData("GLU");
    Load(bytes, read);
    EXPECT_EQ(read.GetColor(), Color(1, 2, 3, 9));
    // The method read is dropped; the one the template had stays.
    EXPECT_EQ(read.GetBondMethod(), &BondGlu);

    // Writing clears the alpha byte.
    const std::vector<uint8_t> written = Store(read);
    // The last eight bytes are the four colour bytes followed by the four-byte method word.
    const size_t colourOffset = written.size() - 8;
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + colourOffset, written.end()),
              (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 0, 0}));
}

// Every proper prefix of a valid record must throw CArchiveException. The type and name checked
// afterwards must still be GLY's.
TEST(ResidueData, TruncatedInputThrowsAndLeavesTheTemplateAsItWas)
{
    ResidueData source;
    source = *TestedPool().GetResidueData("LYS");
    const std::vector<uint8_t> good = Store(source);
    // Length runs from 0 up to one short of the full record, so the empty input is included.
    for (size_t length = 0; length < good.size(); ++length) {
        ResidueData read;
        read = *TestedPool().GetResidueData("GLY");
        EXPECT_THROW(Load(std::vector<uint8_t>(good.begin(), good.begin() + length), read), CArchiveException)
            << length;
        EXPECT_EQ(read.GetType(), 8) << length;
        EXPECT_EQ(read.GetName(), "Glycine") << length;
    }
}
