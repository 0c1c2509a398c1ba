// Script lines through the command library's script forms. The first byte
// chooses what is selected in a small document (three residues of a protein
// chain and two nucleotides of a DNA strand from 1d66.pdb, the DNA under its
// older names); the rest is a script line whose first word picks the class by
// its keyword (or, when it names none, the first byte does and the whole line
// is the arguments). The command runs; a run that succeeds must replay from
// the state it met, as undo replays it, alone and merged with a second
// command made from the same line.

#include "commands/CommandCatalogue.h"
#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "fuzz/FuzzTargets.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/DocumentText.h"

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Fixed-column PDB records read by SmallDocument on every run; trailing blanks are part of each
// record, so editing the spacing changes what the document holds.
const char smallPdb[] = R"(ATOM    776  N   GLU A   8      37.965  54.241  44.883  1.00 42.27           N  
ATOM    777  CA  GLU A   8      37.329  54.343  43.577  1.00 44.07           C  
ATOM    778  C   GLU A   8      35.985  55.043  43.428  1.00 44.52           C  
ATOM    779  O   GLU A   8      35.739  55.796  42.494  1.00 47.28           O  
ATOM    780  CB  GLU A   8      37.205  52.962  43.044  1.00 46.96           C  
ATOM    781  CG  GLU A   8      38.306  52.799  42.020  1.00 53.29           C  
ATOM    782  CD  GLU A   8      37.950  53.507  40.716  1.00 54.95           C  
ATOM    783  OE1 GLU A   8      37.165  52.905  39.976  1.00 53.25           O  
ATOM    784  OE2 GLU A   8      38.448  54.625  40.468  1.00 52.17           O  
ATOM    785  N   GLN A   9      35.123  54.865  44.426  1.00 43.97           N  
ATOM    786  CA  GLN A   9      33.767  55.382  44.453  1.00 40.60           C  
ATOM    787  C   GLN A   9      33.720  56.861  44.798  1.00 39.80           C  
ATOM    788  O   GLN A   9      33.928  57.253  45.947  1.00 42.21           O  
ATOM    789  CB  GLN A   9      32.989  54.572  45.473  1.00 36.78           C  
ATOM    790  CG  GLN A   9      31.733  53.941  44.920  1.00 36.74           C  
ATOM    791  CD  GLN A   9      30.514  54.826  44.989  1.00 37.98           C  
ATOM    792  OE1 GLN A   9      29.928  54.932  46.061  1.00 42.09           O  
ATOM    793  NE2 GLN A   9      30.079  55.487  43.922  1.00 35.32           N  
ATOM    794  N   ALA A  10      33.497  57.688  43.793  1.00 36.92           N  
ATOM    795  CA  ALA A  10      33.349  59.118  43.995  1.00 38.51           C  
ATOM    796  C   ALA A  10      32.130  59.380  44.861  1.00 40.63           C  
ATOM    797  O   ALA A  10      31.213  58.539  44.837  1.00 44.82           O  
ATOM    798  CB  ALA A  10      33.116  59.824  42.671  1.00 39.93           C  
TER
ATOM      1  O5'   C D   1      23.081  73.401  36.511  1.00 44.77           O  
ATOM      2  C5'   C D   1      24.340  73.259  35.792  1.00 46.46           C  
ATOM      3  C4'   C D   1      24.267  72.789  34.262  1.00 42.04           C  
ATOM      4  O4'   C D   1      25.550  72.957  33.595  1.00 41.08           O  
ATOM      5  C3'   C D   1      23.957  71.289  34.142  1.00 38.19           C  
ATOM      6  O3'   C D   1      23.249  71.081  32.947  1.00 33.45           O  
ATOM      7  C2'   C D   1      25.339  70.690  33.983  1.00 35.90           C  
ATOM      8  C1'   C D   1      26.031  71.694  33.078  1.00 39.17           C  
ATOM      9  N1    C D   1      27.530  71.609  33.190  1.00 38.42           N  
ATOM     10  C2    C D   1      28.318  71.429  32.033  1.00 32.78           C  
ATOM     11  O2    C D   1      27.833  71.357  30.908  1.00 30.98           O  
ATOM     12  N3    C D   1      29.661  71.362  32.174  1.00 28.51           N  
ATOM     13  C4    C D   1      30.215  71.469  33.389  1.00 30.53           C  
ATOM     14  N4    C D   1      31.535  71.390  33.519  1.00 28.65           N  
ATOM     15  C5    C D   1      29.440  71.654  34.576  1.00 34.28           C  
ATOM     16  C6    C D   1      28.106  71.715  34.433  1.00 37.52           C  
ATOM     17  P     C D   2      21.985  70.158  32.911  1.00 35.04           P  
ATOM     18  O1P   C D   2      20.900  70.926  32.235  1.00 33.05           O  
ATOM     19  O2P   C D   2      21.747  69.576  34.250  1.00 39.32           O  
ATOM     20  O5'   C D   2      22.543  68.998  32.013  1.00 36.35           O  
ATOM     21  C5'   C D   2      22.845  69.146  30.643  1.00 35.49           C  
ATOM     22  C4'   C D   2      23.909  68.156  30.307  1.00 34.94           C  
ATOM     23  O4'   C D   2      25.122  68.504  30.990  1.00 33.48           O  
ATOM     24  C3'   C D   2      23.549  66.709  30.739  1.00 33.71           C  
ATOM     25  O3'   C D   2      23.626  65.926  29.562  1.00 41.13           O  
ATOM     26  C2'   C D   2      24.685  66.394  31.674  1.00 33.19           C  
ATOM     27  C1'   C D   2      25.831  67.264  31.170  1.00 27.09           C  
ATOM     28  N1    C D   2      26.992  67.379  32.129  1.00 22.75           N  
ATOM     29  C2    C D   2      28.267  67.635  31.609  1.00 26.68           C  
ATOM     30  O2    C D   2      28.469  67.860  30.410  1.00 31.28           O  
ATOM     31  N3    C D   2      29.323  67.686  32.469  1.00 25.97           N  
ATOM     32  C4    C D   2      29.150  67.502  33.773  1.00 20.34           C  
ATOM     33  N4    C D   2      30.187  67.552  34.560  1.00 22.73           N  
ATOM     34  C5    C D   2      27.878  67.252  34.325  1.00 18.39           C  
ATOM     35  C6    C D   2      26.836  67.197  33.472  1.00 19.31           C  
END
)";

using Row = CommandCatalogue::Row;

// The classes a script line can reach, but for those that open files.
std::vector<const Row*> ScriptRows()
{
    // A row is left out when any of its keywords equals one of these words.
    static const char* const opening[] = {"load", "open", "pastefrom", "loadurl"};
    std::vector<const Row*> rows;
    // Rows keep the catalogue's order, which the first byte indexes into, so reordering the
    // catalogue changes which class a given byte picks.
    for (const Row& row : CommandCatalogue::GetRows()) {
        bool opens = false;
        for (const std::string& keyword : row.keywords)
            for (const char* word : opening)
                opens = opens || keyword == word;
        // Rows with no create function are skipped as well, since nothing could be built from a
        // line for them.
        if (row.create != nullptr && !opens)
            rows.push_back(&row);
    }
    return rows;
}

std::unique_ptr<ChemDoc> SmallDocument()
{
    auto doc = std::make_unique<ChemDoc>();
    // sizeof counts the literal's terminating NUL, which the minus one leaves out of the file.
    CMemFile file(smallPdb, sizeof smallPdb - 1);
    file.SetFilePath("small.pdb");
    CArchive ar(&file, CArchive::load);
    ImportPDB reader;
    // A failure here is a fault of this fixed text, not of the input, so it aborts every run.
    ZylFuzz::Require(reader.Import(ar, doc->GetTreeRoot()), "the small document reads");
    return doc;
}

// The stored bytes, for runs that must leave their own document alone.
ArchiveBytes::Bytes Bytes(ChemDoc& doc)
{
    // Serializes the whole document into a byte buffer; equal buffers before and after a failed
    // run show it changed nothing.
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

} // namespace

namespace ZylFuzz {

void RunCommandLines(const uint8_t* data, size_t size)
{
    // An empty input has no choice byte.
    if (size == 0)
        return;
    const std::vector<const Row*> rows = ScriptRows();
    Require(!rows.empty(), "the catalogue has script forms");
    // The choice byte's remainder by three picks the selection and its quotient the default class:
    // 7 selects the root and picks rows[2 % n].
    const uint8_t choice = data[0];
    std::string args(reinterpret_cast<const char*>(data + 1), size - 1);
    // Arguments stop at the first NUL, since they reach create as a C string; with none, find
    // gives npos and the whole text stays.
    args = args.substr(0, args.find('\0'));
    // The default class, kept unless the line's first word is a keyword.
    const Row* row = rows[(choice / 3) % rows.size()];
    std::string rest = args;
    // NextWord takes the first word off rest; when that word names a class keyword, rest becomes
    // the arguments without it.
    const std::string keyword = ScriptWords::NextWord(rest);
    // The loops do not stop at a match, so when several rows accept the word, the last one in
    // catalogue order wins.
    for (const Row* candidate : rows)
        for (const std::string& word : candidate->keywords)
            if (ScriptWords::IsKeyword(keyword, word.c_str())) {
                row = candidate;
                args = rest;
            }

    // A fresh document for each run, so no state carries between inputs.
    std::unique_ptr<ChemDoc> doc = SmallDocument();
    TreeRoot* root = doc->GetTreeRoot();
    // Remainder 0 keeps the selection as the file was read.
    if (choice % 3 == 1) {
        root->Select(true);
    } else if (choice % 3 == 2) {
        // Every fourth object the walk yields, starting with the first (indices 0, 4, 8), gets
        // Select(false).
        DescendentIterator walk(root, false);
        int index = 0;
        while (Object* object = walk.GetNext())
            if (index++ % 4 == 0)
                object->Select(false);
    }
    // The checkpoint is taken after the selection, so every replay starts from the state the first
    // run met.
    const std::unique_ptr<ChemDoc> before(doc->CreateCheckpoint());
    const ArchiveBytes::Bytes start = Bytes(*doc);

    std::unique_ptr<Command> command(row->create(args.c_str()));
    // A line without a word its command requires builds nothing.
    if (command == nullptr)
        return;
    // Its answer is discarded: Do runs whatever IsSuitable says.
    command->IsSuitable(doc.get());
    if (!command->Do(doc.get())) {
        // Equality is checked on stored bytes, so a run that fails part way must undo every change
        // it made.
        Require(Bytes(*doc) == start, "a failed run leaves the document as it was");
        return;
    }
    // Replays run on copies, whose identifiers differ: compare what they hold.
    const std::string after = DocumentText::Describe(*doc);
    // The copy is what replays; the original is not run again.
    std::unique_ptr<Command> stored(command->Copy());
    Require(stored != nullptr, "a command copies");
    // Back to the state before the run, on which the copy must produce the same text.
    doc->RestoreCheckpoint(before.get());
    Require(stored->Do(doc.get()), "the stored copy runs again");
    Require(DocumentText::Describe(*doc) == after, "the stored copy gives the same document");

    // A second command built from the same arguments, to merge into the stored copy.
    std::unique_ptr<Command> second(row->create(args.c_str()));
    // When Merge refuses, the single replay above is all that is checked.
    if (stored->Merge(second.get())) {
        // The second command runs on the document the copy's replay left, so both holds the effect
        // of two runs in turn.
        Require(second->Do(doc.get()), "the second command runs");
        const std::string both = DocumentText::Describe(*doc);
        doc->RestoreCheckpoint(before.get());
        // From the checkpoint again, the merged copy alone must give what the two runs gave.
        Require(stored->Do(doc.get()), "the merged copy runs");
        // A merged turn rounds apart from its steps.
        Require(DocumentText::SameWithin(DocumentText::Describe(*doc), both, 1e-3),
                "the merged copy replays both runs");
    }
}

} // namespace ZylFuzz
