// Aromatic ions and charged atoms read from Kekule molfiles without hydrogens
// (data/charged_atoms.sdf), against what RDKit reads from the same records
// (data/charged_atoms_rdkit.txt, written by data/charged_atoms_rdkit.py): the
// hydrogens Add Hydrogens gives each heavy atom, the valence check's verdict
// before and after, the SMILES written and the Gasteiger charges' sum.

#include "chemistry/GasteigerCharge.h"
#include "commands/CmdHydrogens.h"
#include "commands/tests/CommandDocs.h"
#include "commands/tests/SketchDocs.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "import/formats/ImportOptions.h"
#include "import/formats/ImportSMI.h"
#include "import/formats/Importer.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

struct ChargedAtom {
    std::string element;
    int hydrogens = 0;
    std::string verdict; // before hydrogens are added: under, over or ok
};

struct ChargedRecord {
    std::string name;
    std::vector<ChargedAtom> atoms;
    std::string smiles;    // as read; "-" when RDKit refuses the record
    std::string drawn;     // with the hydrogens added
    std::string gasteiger; // RDKit's sum, or "-"
};

std::vector<ChargedRecord> ReadChargedRecords()
{
    std::vector<ChargedRecord> records;
    std::ifstream in(CommandDocs::PathOf("charged_atoms_rdkit.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 6)
            continue;
        ChargedRecord record{fields[0], {}, fields[3], fields[4], fields[5]};
        std::istringstream atoms(fields[1]);
        for (std::string atom; atoms >> atom;) {
            const size_t first = atom.find(':');
            const size_t second = atom.find(':', first + 1);
            record.atoms.push_back({atom.substr(0, first), std::stoi(atom.substr(first + 1, second - first - 1)),
                                    atom.substr(second + 1)});
        }
        records.push_back(record);
    }
    return records;
}

std::vector<Atom3d*> HeavyAtoms(const Molecule* molecule)
{
    std::vector<Atom3d*> heavy;
    for (Atom3d* atom : CommandDocs::Below<Atom3d>(molecule))
        if (atom->GetAtomicNumber() != 1)
            heavy.push_back(atom);
    return heavy;
}

// The verdict of a valence check watching the atom alone.
std::string VerdictOf(TreeRoot& root, Atom3d* atom)
{
    OrdCollection watched;
    watched.Add(atom);
    auto* monitor = new StructureMonitor(&root, watched);
    const std::string verdict = monitor->GetPropertyAsString("Over-valence Atoms") != "0"    ? "over"
                                : monitor->GetPropertyAsString("Under-valence Atoms") != "0" ? "under"
                                                                                             : "ok";
    delete monitor;
    return verdict;
}

std::string WrittenSmiles(Molecule* molecule)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ImportSMI writer;
        EXPECT_TRUE(writer.Export(ar, molecule)) << writer.GetErrorMessage();
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return std::string(bytes.begin(), bytes.end());
}

double ChargeSum(const Molecule* molecule)
{
    double sum = 0;
    for (const Atom3d* atom : CommandDocs::Below<Atom3d>(molecule))
        sum += atom->GetCharge();
    return sum;
}

// The records as read, flat: the 2-D to 3-D clean-up takes no part in this.
class ChargedAtomsAgainstRDKit : public testing::Test {
protected:
    void SetUp() override
    {
        Importer::GetOptions(m_saved);
        Importer::SetConvert2DMoleculesTo3D(false);
        m_records = ReadChargedRecords();
        ASSERT_EQ(m_records.size(), 46u);
    }
    void TearDown() override { Importer::SetOptions(m_saved); }

    // The document of the SD file; its molecules, one per record.
    std::vector<Molecule*> Read()
    {
        m_doc = CommandDocs::Read("charged_atoms.sdf");
        std::vector<Molecule*> molecules = CommandDocs::Below<Molecule>(m_doc->GetTreeRoot());
        EXPECT_EQ(molecules.size(), m_records.size());
        return molecules;
    }

    ImportOptions m_saved;
    std::vector<ChargedRecord> m_records;
    std::unique_ptr<ChemDoc> m_doc;
};

TEST_F(ChargedAtomsAgainstRDKit, AddHydrogensGivesRDKitsHydrogensWhereTheCheckSawThemLacking)
{
    const std::vector<Molecule*> molecules = Read();
    ASSERT_EQ(molecules.size(), m_records.size());
    TreeRoot& root = *m_doc->GetTreeRoot();
    for (size_t m = 0; m < molecules.size(); ++m) {
        const ChargedRecord& record = m_records[m];
        const std::vector<Atom3d*> heavy = HeavyAtoms(molecules[m]);
        ASSERT_EQ(heavy.size(), record.atoms.size()) << record.name;
        for (size_t i = 0; i < heavy.size(); ++i) {
            ASSERT_EQ(heavy[i]->GetElementSymbol(), record.atoms[i].element) << record.name << " atom " << i;
            EXPECT_EQ(VerdictOf(root, heavy[i]), record.atoms[i].verdict) << record.name << " atom " << i;
        }
    }

    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).Do(m_doc.get()));
    for (size_t m = 0; m < molecules.size(); ++m) {
        const ChargedRecord& record = m_records[m];
        const std::vector<Atom3d*> heavy = HeavyAtoms(molecules[m]);
        for (size_t i = 0; i < heavy.size(); ++i) {
            const ChargedAtom& expected = record.atoms[i];
            EXPECT_EQ(static_cast<int>(SketchDocs::Hydrogens(*heavy[i]).size()), expected.hydrogens)
                << record.name << " atom " << i;
            EXPECT_EQ(VerdictOf(root, heavy[i]), expected.verdict == "over" ? "over" : "ok")
                << record.name << " atom " << i;
        }
    }
}

// Post-processing adds them to the Kekule form, before the rings turn aromatic:
// the same hydrogens, which the aromatic form keeps.
TEST_F(ChargedAtomsAgainstRDKit, HydrogensAddedOnReadingAreKept)
{
    Importer::SetAddHydrogens(true);
    const std::vector<Molecule*> molecules = Read();
    ASSERT_EQ(molecules.size(), m_records.size());
    const int atomsRead = SketchDocs::CountOf(*m_doc->GetTreeRoot(), Atom3d::classType);
    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).Do(m_doc.get()));
    EXPECT_EQ(SketchDocs::CountOf(*m_doc->GetTreeRoot(), Atom3d::classType), atomsRead);
    for (size_t m = 0; m < molecules.size(); ++m) {
        const ChargedRecord& record = m_records[m];
        const std::vector<Atom3d*> heavy = HeavyAtoms(molecules[m]);
        ASSERT_EQ(heavy.size(), record.atoms.size()) << record.name;
        for (size_t i = 0; i < heavy.size(); ++i) {
            EXPECT_EQ(static_cast<int>(SketchDocs::Hydrogens(*heavy[i]).size()), record.atoms[i].hydrogens)
                << record.name << " atom " << i;
            EXPECT_EQ(VerdictOf(*m_doc->GetTreeRoot(), heavy[i]), record.atoms[i].verdict == "over" ? "over" : "ok")
                << record.name << " atom " << i;
        }
    }
}

// The SMILES that RDKit reads to the record's formula, with the hydrogens
// implicit and drawn; the writer adds the title.
TEST_F(ChargedAtomsAgainstRDKit, WrittenSmilesIsTheOneRDKitReadsToTheFormula)
{
    const std::vector<Molecule*> molecules = Read();
    ASSERT_EQ(molecules.size(), m_records.size());
    for (size_t m = 0; m < molecules.size(); ++m) {
        if (m_records[m].smiles != "-") {
            EXPECT_EQ(WrittenSmiles(molecules[m]), m_records[m].smiles + " " + m_records[m].name + "\n");
        }
    }
    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).Do(m_doc.get()));
    for (size_t m = 0; m < molecules.size(); ++m) {
        if (m_records[m].drawn != "-") {
            EXPECT_EQ(WrittenSmiles(molecules[m]), m_records[m].drawn + " " + m_records[m].name + "\n");
        }
    }
}

// As read, the charges count the hydrogens implicit; with them drawn, the same.
TEST_F(ChargedAtomsAgainstRDKit, GasteigerChargesSumToRDKits)
{
    const std::vector<Molecule*> molecules = Read();
    ASSERT_EQ(molecules.size(), m_records.size());
    int listed = 0;
    for (size_t m = 0; m < molecules.size(); ++m) {
        if (m_records[m].gasteiger == "-")
            continue;
        ++listed;
        EXPECT_NEAR(ChargeSum(molecules[m]), std::stod(m_records[m].gasteiger), 1e-3) << m_records[m].name;
    }
    EXPECT_GT(listed, 20);
    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).Do(m_doc.get()));
    for (size_t m = 0; m < molecules.size(); ++m) {
        if (m_records[m].gasteiger == "-")
            continue;
        GasteigerCharge(molecules[m], true);
        EXPECT_NEAR(ChargeSum(molecules[m]), std::stod(m_records[m].gasteiger), 1e-3) << m_records[m].name;
    }
}

} // namespace
