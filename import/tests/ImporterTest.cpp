// The importer base: what the base operations answer, the shared text helpers
// (fixed-width fields, words, the molecule's name), the copy of the message,
// the readers' crystal cell, the residue-class groups and the molecule
// writers' refusal of atoms outside molecules.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportSMI.h"
#include "import/formats/ImportXYZ.h"
#include "import/formats/Importer.h"
#include "import/tests/PlainImporter.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Records the parent that Import was given.
class ParentRecorder : public PlainImporter {
public:
    // Records the parent and reports success, so ImportChemDoc can be checked without reading any
    // data.
    bool Import(CArchive&, Object* parent) override
    {
        m_parent = parent;
        return true;
    }
    Object* m_parent = nullptr;
};

// The base Import and ExportChemDoc fail, and each replaces the message with its own.
// AppendFileTypeFilter adds this handler's type after the entries already in the list.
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

// ImportChemDoc must hand Import the document's tree root as parent.
TEST(Importer, ImportChemDocReadsUnderTheTreeRoot)
{
    ParentRecorder handler;
    CMemFile file;
    CArchive ar(&file, CArchive::load);
    ChemDoc doc;
    EXPECT_TRUE(handler.ImportChemDoc(ar, doc));
    EXPECT_EQ(handler.m_parent, doc.GetTreeRoot());
}

// Both Copy and copy assignment carry the error message over.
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

// StrTokCopy copies at most n-1 characters, ends them with a NUL and trims trailing blanks,
// keeping inner ones. "HOH   12" with n=5 copies "HOH " and trims it to "HOH". "X" with n=1 leaves
// only the terminator.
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
        // The '#' fill shows whether the byte at index n was written.
        std::fill(std::begin(field), std::end(field), '#');
        PlainImporter::StrTokCopy(field, c.source, c.n);
        EXPECT_STREQ(field, c.field) << '"' << c.source << "\" n=" << c.n;
        EXPECT_EQ(field[c.n], '#') << "wrote past n bytes: \"" << c.source << "\" n=" << c.n;
    }
}

// ColumnText takes width characters from a 0-based start and trims trailing blanks. A range past
// the end is clipped, and a start past the end gives an empty string. At 24 the 26-character line
// has only " 1" left.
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

// ScanWord skips whitespace, including newlines, then returns at most max characters. It consumes
// the whole word and advances text past it.
TEST(Importer, ScanWordReadsBoundedWords)
{
    const std::string line = "  C1 \t 12.5\n" + std::string(100, 'W') + " tail";
    std::string_view text = line;
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "C1");
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "12.5");
    // A word longer than its field is cut, and its rest does not become the next word.
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), std::string(79, 'W'));
    // "tail" cut to two characters leaves "il" consumed, so the next call finds nothing and
    // empties text.
    EXPECT_EQ(PlainImporter::ScanWord(text, 2), "ta");
    EXPECT_EQ(PlainImporter::ScanWord(text, 79), "");
    EXPECT_TRUE(text.empty());

    // Text that is only whitespace is consumed completely and yields an empty word.
    std::string_view blanks = " \t\r\v\f ";
    EXPECT_EQ(PlainImporter::ScanWord(blanks, 10), "");
    EXPECT_TRUE(blanks.empty());
}

// The name is the last path component, with its last extension removed and upper-cased. Dots in
// directory names are ignored, as "/home/x.y/z" gives "Z", and ".hidden" gives an empty name. An
// archive with no file also gives an empty name.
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

TEST(Importer, MakeCellFallsBackToTheParentWhenTheGeometryIsRefused)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    double lengths[3] = {61.2, 61.2, 98.4};
    double angles[3] = {90, 90, 120};
    // The space-group text "P 61 2 2" is stored as "P6122", with its 12 operations, in a cell
    // placed directly under root.
    Cell3d* cell = PlainImporter::MakeCell(root, angles, lengths, "P 61 2 2");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetParent(), root);
    EXPECT_EQ(cell->GetC(), 98.4);
    EXPECT_EQ(cell->GetGamma(), 120);
    EXPECT_EQ(cell->GetSymmetry()->GetName(), "P6122");
    EXPECT_EQ(cell->GetSymmetry()->GetNumSymmetryOps(), 12);

    // A refused cell leaves nothing behind (the sanitizer sees a leak), and the
    // reader's molecule stays in the document.
    auto* molecule = new Molecule(root);
    double degenerate[3] = {90, 90, 180};
    EXPECT_EQ(PlainImporter::MakeCell(root, degenerate, lengths, "P 1"), nullptr);
    double empty[3] = {0, 0, 0};
    EXPECT_EQ(PlainImporter::MakeCell(root, angles, empty, "P 1"), nullptr);
    // The two children are the first cell and the molecule. Neither refused call added anything.
    EXPECT_EQ(root->GetNumChildren(), 2);
    EXPECT_EQ(molecule->GetParent(), root);
}

// A residue that answers the given values instead of a template's.
class ValuedResidue : public Residue {
public:
    // The two values stand in for a template's, so the group thresholds can be probed at exact
    // edges.
    ValuedResidue(Object* parent, float hydrophobicity, float pKa)
        : Residue(parent), m_hydrophobicity(hydrophobicity), m_pKa(pKa)
    {
    }
    float GetHydrophobicity() const override { return m_hydrophobicity; }
    float GetResiduepKa() const override { return m_pKa; }

private:
    float m_hydrophobicity;
    float m_pKa;
};

// Hydrophobic means a hydrophobicity of at least 0.7, and hydrophilic means below -2.4. Acidic
// means a pKa below 7 and basic above 7. Exactly 7, and 0, count as neither. A null residue joins
// no group. Named residues take their values from the template pool.
TEST(Importer, ResidueClassGroupsByHydrophobicityAndpKa)
{
    struct Case {
        const char* name;
        const char* type;                  // a template of the pool, or
        std::optional<float> hydrophobicity; // the values of a ValuedResidue,
        float pKa;                          // or neither: a null residue
        bool hydrophobic, hydrophilic, acidic, basic;
    };
    const std::vector<Case> cases{
        {"at 0.7", nullptr, 0.7f, 0, true, false, false, false},
        {"just below 0.7", nullptr, 0.69f, 0, false, false, false, false},
        {"at -2.4", nullptr, -2.4f, 0, false, false, false, false},
        {"just below -2.4", nullptr, -2.41f, 0, false, true, false, false},
        {"pKa just below 7", nullptr, 0.0f, 6.99f, false, false, true, false},
        {"pKa 7", nullptr, 0.0f, 7.0f, false, false, false, false},
        {"pKa just above 7", nullptr, 0.0f, 7.01f, false, false, false, true},
        {"pKa 0", nullptr, 0.0f, 0.0f, false, false, false, false},
        {"ALA", "ALA", std::nullopt, 0, true, false, false, false},
        {"GLY", "GLY", std::nullopt, 0, false, false, false, false},
        {"ASP", "ASP", std::nullopt, 0, false, true, true, false},
        {"HIS", "HIS", std::nullopt, 0, false, true, true, false},
        {"LYS", "LYS", std::nullopt, 0, false, true, false, true},
        {"TYR", "TYR", std::nullopt, 0, false, false, false, true},
        {"null residue", nullptr, std::nullopt, 0, false, false, false, false},
    };
    PlainImporter handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root per case keeps the four collections and the residue from carrying over
        // between cases.
        Object root;
        Residue* residue = nullptr;
        if (c.type != nullptr) {
            residue = new Residue(&root);
            residue->SetType(c.type);
        } else if (c.hydrophobicity) {
            residue = new ValuedResidue(&root, *c.hydrophobicity, c.pKa);
        }
        auto* hydrophobic = new NamedCollection(&root, "Hydrophobic");
        auto* hydrophilic = new NamedCollection(&root, "Hydrophilic");
        auto* acidic = new NamedCollection(&root, "Acidic");
        auto* basic = new NamedCollection(&root, "Basic");
        // Each call adds the residue to its collection or leaves the collection empty, so every
        // expected count is 0 or 1.
        handler.AddToHydrophobicSet(residue, hydrophobic);
        handler.AddToHydrophilicSet(residue, hydrophilic);
        handler.AddToAcidicSet(residue, acidic);
        handler.AddToBasicSet(residue, basic);
        EXPECT_EQ(hydrophobic->GetNumItems(), c.hydrophobic ? 1 : 0);
        EXPECT_EQ(hydrophilic->GetNumItems(), c.hydrophilic ? 1 : 0);
        EXPECT_EQ(acidic->GetNumItems(), c.acidic ? 1 : 0);
        EXPECT_EQ(basic->GetNumItems(), c.basic ? 1 : 0);
    }
}

// Only the exact labels N, CA, C and O of an atom in an AminoAcid are backbone. Any other label
// there, including "CA ", "ca" and an empty one, is sidechain. Atoms of a plain Residue join
// neither set.
TEST(Importer, BackboneAndSidechainAtomsOfAminoAcidsOnly)
{
    struct Case {
        const char* label;
        bool inAminoAcid;
        bool backbone, sidechain;
    };
    const std::vector<Case> cases{
        {"N", true, true, false},   {"CA", true, true, false},  {"C", true, true, false},
        {"O", true, true, false},   {"CB", true, false, true},  {"OXT", true, false, true},
        {"CA ", true, false, true}, {"ca", true, false, true},  {"", true, false, true},
        {"CA", false, false, false}, {"CB", false, false, false},
    };
    PlainImporter handler;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.label + (c.inAminoAcid ? "\" in an amino acid" : "\" in a residue"));
        Object root;
        Residue* residue = c.inAminoAcid ? new AminoAcid(&root) : new Residue(&root);
        auto* atom = new Atom3d(residue, "C");
        atom->SetLabel(c.label);
        auto* backbone = new NamedCollection(&root, "Backbone");
        auto* sidechain = new NamedCollection(&root, "Sidechain");
        handler.AddToBackboneSet(atom, backbone);
        handler.AddToSidechainSet(atom, sidechain);
        EXPECT_EQ(backbone->GetNumItems(), c.backbone ? 1 : 0);
        EXPECT_EQ(sidechain->GetNumItems(), c.sidechain ? 1 : 0);
    }
}

TEST(Importer, TheCellAutobondLimitIsOneHundredAtoms)
{
    EXPECT_EQ(ioCellAutobondLimit, 100);
}

// The writers of molecules, each asked in turn.
struct MoleculeWriters {
    ImportPDB pdb;
    ImportMOL mol;
    ImportXYZ xyz;
    ImportSMI smi;
    // The pointers refer to this struct's members, so they are valid only while the struct lives.
    std::array<Importer*, 4> All() { return {&pdb, &mol, &xyz, &smi}; }
};

// What the writer makes of root, in file; its answer.
bool WriteMoleculesTo(CMemFile& file, Importer& writer, Object* root)
{
    // The store archive is local and ends with this call, before the caller looks at file.
    CArchive ar(&file, CArchive::store);
    return writer.Export(ar, root);
}

// The writers of molecules would drop an atom that lies in none: they refuse
// the document, writing nothing. The MOL writer also writes query atoms.
TEST(Importer, MoleculeWritersRefuseAtomsOutsideEveryMolecule)
{
    MoleculeWriters writers;
    for (Importer* writer : writers.All()) {
        SCOPED_TRACE(writer->GetFileType());
        ChemDoc doc;
        // One carbon sits in a molecule and one oxygen sits directly under the root.
        new Atom3d(new Molecule(doc.GetTreeRoot()), "C");
        new Atom3d(doc.GetTreeRoot(), "O");
        CMemFile file;
        EXPECT_FALSE(WriteMoleculesTo(file, *writer, doc.GetTreeRoot()));
        EXPECT_EQ(writer->GetErrorMessage(), "An atom outside a molecule cannot be saved in this format.");
        // An empty file shows that the refusal comes before anything is written, even for the
        // valid molecule.
        EXPECT_EQ(file.GetLength(), 0u);
    }

    ChemDoc query;
    // An atom whose parent is a Query is accepted by the MOL writer.
    new Atom3d(new Query(query.GetTreeRoot()), "N");
    CMemFile file;
    EXPECT_TRUE(WriteMoleculesTo(file, writers.mol, query.GetTreeRoot())) << writers.mol.GetErrorMessage();
}

TEST(Importer, MoleculeWritersWriteAMoleculeInsideAnotherOnce)
{
    MoleculeWriters writers;
    for (Importer* writer : writers.All()) {
        SCOPED_TRACE(writer->GetFileType());
        ChemDoc doc;
        auto* outer = new Molecule(doc.GetTreeRoot());
        // Noble gases at different heights: no hydrogens, no flat drawing.
        (new Atom3d(outer, "Ne"))->SetXYZ(Point3d(0, 0, 1));
        (new Atom3d(new Molecule(outer), "Ar"))->SetXYZ(Point3d(3, 0, 2));
        CMemFile file;
        ASSERT_TRUE(WriteMoleculesTo(file, *writer, doc.GetTreeRoot())) << writer->GetErrorMessage();
        // The file position must go back to the start, or the reader would begin where writing
        // ended.
        file.SeekToBegin();
        ChemDoc again;
        CArchive ar(&file, CArchive::load);
        ASSERT_TRUE(writer->Import(ar, again.GetTreeRoot())) << writer->GetErrorMessage();
        // Exactly two atoms read back means the inner molecule was neither written a second time
        // nor dropped.
        EXPECT_EQ(again.GetTreeRoot()->GetNumDescendents(Atom3d::classType), 2);
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
