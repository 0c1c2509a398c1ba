// The importer base: what the base operations answer, the shared text helpers
// (fixed-width fields, words, the molecule's name) and the copy of the message.

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// The least a handler must say; the rest is the base's.
class PlainImporter : public Importer {
public:
    Importer* Copy() const override { return new PlainImporter(*this); }
    bool IsFileType(const std::string& type) const override { return type == "plain"; }
    std::string GetFileType() const override { return "plain"; }
    std::string GetFilterString() const override { return "Plain Files (*.plain) |*.plain|"; }
    bool Test(CArchive&) override { return false; }

    using Importer::ColumnText;
    using Importer::MolNameFromArchive;
    using Importer::ScanWord;
    using Importer::SetErrorMessage;
    using Importer::StrTokCopy;
};

// Records the parent that Import was given.
class ParentRecorder : public PlainImporter {
public:
    bool Import(CArchive&, Object* parent) override
    {
        m_parent = parent;
        return true;
    }
    Object* m_parent = nullptr;
};

TEST(Importer, BaseOperationsFailWithTheirMessages)
{
    PlainImporter handler;
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    ChemDoc doc;
    EXPECT_FALSE(handler.Import(ar, doc.GetTreeRoot()));
    EXPECT_EQ(handler.GetErrorMessage(), "Unimplemented importer");
    EXPECT_FALSE(handler.ExportChemDoc(ar, doc));
    EXPECT_EQ(handler.GetErrorMessage(), "Unimplemented exporter");
    EXPECT_FALSE(handler.IsBinary());
    EXPECT_FALSE(handler.IsFileGraphicFormat());
    EXPECT_FALSE(handler.IsExporter());

    std::vector<std::string> types{"first"};
    handler.AppendFileTypeFilter(types);
    EXPECT_EQ(types, (std::vector<std::string>{"first", "plain"}));
}

TEST(Importer, ImportChemDocReadsUnderTheTreeRoot)
{
    ParentRecorder handler;
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    ChemDoc doc;
    EXPECT_TRUE(handler.ImportChemDoc(ar, doc));
    EXPECT_EQ(handler.m_parent, doc.GetTreeRoot());
}

TEST(Importer, CopiesCarryTheMessage)
{
    PlainImporter handler;
    handler.SetErrorMessage("Bad atom line.");
    const std::unique_ptr<Importer> copy(handler.Copy());
    EXPECT_EQ(copy->GetErrorMessage(), "Bad atom line.");
    PlainImporter assigned;
    assigned = handler;
    EXPECT_EQ(assigned.GetErrorMessage(), "Bad atom line.");
}

TEST(Importer, StrTokCopyCutsAFieldAndTrimsWhatItCopied)
{
    struct Case {
        const char* source;
        int n;
        const char* field;
    };
    const std::vector<Case> cases{
        {"ALA  ", 6, "ALA"},
        {"  ", 3, ""},
        {"ALANINE", 4, "ALA"},
        {"AL A", 5, "AL A"},
        // A source shorter than the field still loses its trailing blanks.
        {"GLY  ", 10, "GLY"},
        {"  ", 10, ""},
        {"", 5, ""},
        {"X", 1, ""},
        {"HOH   12", 5, "HOH"},
    };
    for (const Case& c : cases) {
        char field[16];
        std::fill(std::begin(field), std::end(field), '#');
        PlainImporter::StrTokCopy(field, c.source, c.n);
        EXPECT_STREQ(field, c.field) << '"' << c.source << "\" n=" << c.n;
        EXPECT_EQ(field[c.n], '#') << "wrote past n bytes: \"" << c.source << "\" n=" << c.n;
    }
}

TEST(Importer, ColumnTextNeverReadsPastTheLine)
{
    const std::string line = "ATOM      1  N   ALA A   1";
    EXPECT_EQ(PlainImporter::ColumnText(line, 17, 3), "ALA");
    // Leading blanks stay, as with StrTokCopy.
    EXPECT_EQ(PlainImporter::ColumnText(line, 12, 4), " N");
    EXPECT_EQ(PlainImporter::ColumnText(line, 22, 4), "   1");
    EXPECT_EQ(PlainImporter::ColumnText(line, 24, 10), " 1");
    EXPECT_EQ(PlainImporter::ColumnText(line, 30, 8), "");
    EXPECT_EQ(PlainImporter::ColumnText("", 0, 4), "");
}

TEST(Importer, ScanWordReadsBoundedWords)
{
    const std::string line = "  C1 \t 12.5\n" + std::string(100, 'W') + " tail";
    std::string_view text = line;
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "C1");
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "12.5");
    // A word longer than its field is cut, and its rest does not become the next word.
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), std::string(79, 'W'));
    EXPECT_EQ(PlainImporter::ScanWord(text, 2), "ta");
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "");
    EXPECT_TRUE(text.empty());

    std::string_view blanks = " \t\r\v\f ";
    EXPECT_EQ(PlainImporter::ScanWord(blanks, 10), "");
    EXPECT_TRUE(blanks.empty());
}

TEST(Importer, MolNameFromArchiveNamesTheFile)
{
    struct Case {
        const char* path;
        const char* name;
    };
    const std::vector<Case> cases{
        {"/data/structures/1crn.pdb", "1CRN"},
        {"1crn.pdb", "1CRN"},
        {"models/model", "MODEL"},
        {"a.b.pdb", "A.B"},
        {"/home/x.y/z", "Z"},
        {"/tmp/.hidden", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        CMemFile file;
        file.SetFilePath(c.path);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(PlainImporter::MolNameFromArchive(ar), c.name) << c.path;
    }
    CArchive withoutFile(nullptr, CArchive::load);
    EXPECT_EQ(PlainImporter::MolNameFromArchive(withoutFile), "");
}

TEST(Importer, TheCellAutobondLimitIsOneHundredAtoms)
{
    EXPECT_EQ(ioCellAutobondLimit, 100);
}

} // namespace

} // namespace Orlun_MolecularDataModel
