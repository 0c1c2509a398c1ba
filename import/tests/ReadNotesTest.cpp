// A read that succeeds keeps what it has to say: the reader's own notes (a
// file damaged part of the way) and what the pass after reading notes (a
// molecule left flat, too crowded to turn 3-D). The sketch files were found
// by fuzzing every reader and writer (tests/data/fuzz-findings, their
// sources in SOURCES.md there).

#include "datamodel/molecule/Molecule.h"
#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportSketch.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <string>

namespace Orlun_MolecularDataModel {

namespace {

class ReadNotes : public testing::Test {
protected:
    void SetUp() override
    {
        Importer::GetOptions(m_saved);
        Importer::SetConvert2DMoleculesTo3D(true);
    }
    void TearDown() override { Importer::SetOptions(m_saved); }

private:
    ImportOptions m_saved;
};

TEST_F(ReadNotes, TheSketchReaderSaysWhatItLeftFlatOrFoundDamaged)
{
    const struct {
        const char* file;
        std::string note;
    } rows[] = {
        // Ten atoms, each bonded to every other.
        {"crowded-flat-sketch-left-flat-without-the-note.skc", Importer::leftFlatMessage},
        {"sketch-cut-short-opens-with-bonds-missing-and-no-word.skc",
         "Sketch file damaged at offset 124: the objects before it were read."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        ImportSketch sketch;
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(sketch, ReadText::TestFile(std::string("fuzz-findings/") + row.file), &root));
        EXPECT_EQ(sketch.GetErrorMessage(), row.note);
    }
}

// A reader that sets its own notes after the pass would lose the pass's.
class NotedBrisel : public ImportBrisel {
    void ProcessChemistry(Molecule&, bool) override { AppendNote("noted after reading"); }
};

TEST_F(ReadNotes, TheNotesOfThePassAfterReadingFollowTheReadersOwn)
{
    NotedBrisel brisel;
    TreeRoot root;
    ASSERT_TRUE(ReadText::Import(brisel, ReadText::TestFile("brisel/cell-unknown-group.qrf"), &root));
    EXPECT_EQ(brisel.GetErrorMessage(),
              "The CELL record's space group \"Q99\" is unknown: the cell is P1.\nnoted after reading");
}

} // namespace

} // namespace Orlun_MolecularDataModel
