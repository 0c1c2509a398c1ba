// Molfile text packed for the clipboard: every V2000 record of the MOL and SD
// test files carried both ways reads as its molfile text does, long lines
// continue over records and come back whole, and damaged packed data reads up
// to its last whole record.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ClipboardMOL.h"
#include "import/tests/MolText.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Each line of text in records of its length as a byte, then its characters:
// 127 at most, a full record continued by the next.
std::string Pack(const std::string& text)
{
    std::string packed;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (size_t at = 0;;) {
            const std::string record = line.substr(at, 127);
            packed += static_cast<char>(record.size());
            packed += record;
            at += record.size();
            if (record.size() < 127)
                break;
        }
    }
    return packed;
}

std::string Export(ClipboardMOL& handler, Object* root, bool& ok)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ok = handler.Export(ar, root);
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return {bytes.begin(), bytes.end()};
}

// What the molfile writer writes of the molecules below root: everything the
// reader kept of them.
std::string WrittenClipboard(Object* root)
{
    ImportMOL writer;
    bool ok = false;
    return MolText::Write(writer, root, ok);
}

class ClipboardMOLTest : public ReadText::ReaderTest<ClipboardMOL> {
protected:
    // No charges computed after reading: both readings would compute the
    // same, and the large SD files read in seconds under the sanitizers.
    void SetUp() override
    {
        ReaderTest::SetUp();
        Importer::SetUseAtomChargesFromFile(true);
    }

    // Reads the text directly and the packed data, and expects the same
    // answers, messages and molecules (as the molfile writer writes them).
    void ExpectSameReading(const std::string& text, const std::string& packed, const std::string& what)
    {
        TreeRoot direct;
        ImportMOL reader;
        const bool read = MolText::Read(reader, text, &direct);
        TreeRoot pasted;
        EXPECT_EQ(ReadText::Import(m_handler, packed, &pasted), read) << what;
        EXPECT_EQ(m_handler.GetErrorMessage(), reader.GetErrorMessage()) << what;
        EXPECT_EQ(WrittenClipboard(&pasted), WrittenClipboard(&direct)) << what;
    }
};

TEST_F(ClipboardMOLTest, HandlerAnswers)
{
    EXPECT_EQ(m_handler.GetFileType(), "");
    EXPECT_EQ(m_handler.GetFilterString(), "");
    for (const char* type : {"", "mol", "sdf"})
        EXPECT_FALSE(m_handler.IsFileType(type)) << type;
    std::vector<std::string> types;
    m_handler.AppendFileTypeFilter(types);
    EXPECT_TRUE(types.empty());
    EXPECT_TRUE(m_handler.IsBinary());
    EXPECT_FALSE(m_handler.IsExporter());
    EXPECT_FALSE(m_handler.IsFileGraphicFormat());
    const std::string packed = Pack(MolText::Small("methanol"));
    CMemFile file(packed.data(), packed.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(m_handler.Test(ar));
}

// One test per MOL or SD test file.
class ClipboardMOLFileTest : public ClipboardMOLTest, public testing::WithParamInterface<const char*> {};

TEST_P(ClipboardMOLFileTest, EveryRecordCarriedBothWays)
{
    const std::string text = ReadText::TestFile(std::string("mdl/") + GetParam());
    ASSERT_FALSE(text.empty());
    TreeRoot direct;
    ImportMOL reader;
    const bool read = MolText::Read(reader, text, &direct);
    // Unpacked, the file's lines read as the file does ...
    TreeRoot pasted;
    EXPECT_EQ(ReadText::Import(m_handler, Pack(text), &pasted), read);
    EXPECT_EQ(m_handler.GetErrorMessage(), reader.GetErrorMessage());
    // ... and what was pasted, packed again, is the lines of the molfile text
    // of what was read directly.
    bool ok = false;
    EXPECT_EQ(Export(m_handler, &pasted, ok), Pack(WrittenClipboard(&direct)));
    EXPECT_TRUE(ok) << m_handler.GetErrorMessage();
}

INSTANTIATE_TEST_SUITE_P(MdlFiles, ClipboardMOLFileTest,
                         testing::Values("CHEMBL2321810_scaffold.mol", "FeCO5.mol", "alias.mol", "elements.mol",
                                         "largemol.mol", "manycharges.mol", "radical.mol", "s58_rcsb.mol",
                                         "chebi_15469.v3k.mol", "01W_ideal.sdf", "CID_6830.sdf", "NCI_aids_few.sdf",
                                         "cdk2.sdf", "egfr.sdf", "long_animation.sdf", "pubchem.200.sdf", "v3000.sdf"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

TEST_F(ClipboardMOLTest, LongLinesContinueOverRecordsAndPasteWhole)
{
    struct Case {
        size_t length;
        std::vector<size_t> records; // the title's
    };
    const Case cases[] = {
        {126, {126}},          {127, {127, 0}}, {200, {127, 73}}, {254, {127, 127, 0}},
        {600, {127, 127, 127, 127, 92}},
    };
    for (const Case& c : cases) {
        std::string title;
        for (size_t i = 0; i < c.length; ++i)
            title += static_cast<char>('a' + i % 26);
        TreeRoot root;
        ImportMOL reader;
        ASSERT_TRUE(MolText::Read(reader, MolText::Small(title), &root));
        bool ok = false;
        const std::string packed = Export(m_handler, &root, ok);
        ASSERT_TRUE(ok) << c.length;
        size_t at = 0;
        std::string carried;
        for (const size_t expected : c.records) {
            ASSERT_LT(at, packed.size()) << c.length;
            const size_t length = static_cast<unsigned char>(packed[at]);
            EXPECT_EQ(length, expected) << c.length;
            carried += packed.substr(at + 1, length);
            at += 1 + length;
        }
        EXPECT_EQ(carried, title) << c.length;
        TreeRoot pasted;
        ASSERT_TRUE(ReadText::Import(m_handler, packed, &pasted)) << c.length;
        const std::vector<Molecule*> molecules = MolText::Molecules(&pasted);
        ASSERT_EQ(molecules.size(), 1u) << c.length;
        EXPECT_EQ(molecules[0]->GetLabel(), title) << c.length;
        // The lines after the title keep their places.
        EXPECT_EQ(molecules[0]->GetNumDescendents(Atom3d::classType), 2) << c.length;
        EXPECT_EQ(molecules[0]->GetNumDescendents(Bond::classType), 1) << c.length;
    }
}

TEST_F(ClipboardMOLTest, DamagedPackedData)
{
    const std::string small = MolText::Small("methanol");
    const std::string packed = Pack(small);
    // The comment line of the header packed as a record of length 0.
    ASSERT_NE(small.find("\n\n"), std::string::npos);
    ASSERT_NE(packed.find(std::string(1, '\0')), std::string::npos);
    struct Case {
        const char* what;
        std::string packed;
        std::string text; // what the packed data unpack to
    };
    const Case cases[] = {
        {"whole", packed, small},
        {"empty", "", ""},
        {"a missing length byte after the last record", packed + Pack("$$$$"), small + "$$$$\n"},
        {"a record shorter than its length", packed + Pack("$$$$").substr(0, 3), small},
        {"a lone length byte", std::string(1, '\x05'), ""},
        {"binary junk", std::string("\x03\0\xff\x1a\x02\r\n\x7f", 8), std::string("\0\xff\x1a\n\r\n\n", 7)},
        {"a record of junk", std::string("\x04\x01\x02\x03\x04", 5) + packed, std::string("\x01\x02\x03\x04\n", 5) + small},
    };
    for (const Case& c : cases)
        ExpectSameReading(c.text, c.packed, c.what);
}

TEST_F(ClipboardMOLTest, AFailedWriteWritesNothingAndSaysWhy)
{
    // More atoms than the molfile's counts can hold.
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    for (int i = 0; i < 1000; ++i)
        new Atom3d(molecule, "C");
    bool ok = true;
    EXPECT_EQ(Export(m_handler, &root, ok), "");
    EXPECT_FALSE(ok);
    EXPECT_NE(m_handler.GetErrorMessage(), "");
}

} // namespace

} // namespace Orlun_MolecularDataModel
