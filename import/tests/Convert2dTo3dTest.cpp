// Flat molecules of 2-D files imported with the conversion to 3-D on: nothing
// stays flat, bonds come near their force-field lengths, the atom counts are
// those of an import without it, and every wedged centre has the handedness
// that RDKit's embedding of the record gives it (wedge_stereo.txt, written by
// make_wedge_stereo.py in tests/data/mdl).

#include "chemistry/BondTerm.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportXYZ.h"
#include "import/tests/MolText.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

const std::filesystem::path mdlDir = std::filesystem::path(ZYL_TEST_DATA_DIR) / "mdl";

std::string ReadMdlFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Atom3d*> ConvertedAtoms(const Molecule* molecule)
{
    std::vector<Atom3d*> atoms;
    DescendentIterator walk(molecule, Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.push_back(static_cast<Atom3d*>(atom));
    return atoms;
}

// The import options are one library-wide record: each test leaves it as it
// found it.
class Convert2dTo3d : public testing::Test {
protected:
    void SetUp() override { Importer::GetOptions(m_saved); }
    void TearDown() override { Importer::SetOptions(m_saved); }

    // The file's molecules read below root, with the conversion on or off.
    static std::vector<Molecule*> Import(const std::string& file, bool to3d, TreeRoot& root)
    {
        Importer::SetConvert2DMoleculesTo3D(to3d);
        ImportMOL reader;
        EXPECT_TRUE(MolText::Read(reader, ReadMdlFile(mdlDir / file), &root)) << file;
        return MolText::Molecules(&root);
    }

    ImportOptions m_saved;
};

TEST_F(Convert2dTo3d, FlatRecordsComeOutIn3d)
{
    TreeRoot flatRoot;
    const std::vector<Molecule*> flat = Import("NCI_aids_few.sdf", false, flatRoot);
    TreeRoot root;
    const std::vector<Molecule*> converted = Import("NCI_aids_few.sdf", true, root);
    ASSERT_EQ(converted.size(), flat.size());
    ASSERT_FALSE(converted.empty());
    for (size_t m = 0; m < converted.size(); ++m) {
        ASSERT_TRUE(flat[m]->Is2D()) << m;
        EXPECT_FALSE(converted[m]->Is2D()) << m;
        const std::vector<Atom3d*> atoms = ConvertedAtoms(converted[m]);
        EXPECT_EQ(atoms.size(), ConvertedAtoms(flat[m]).size()) << m;
        for (Atom3d* atom : atoms) {
            if (atom->GetAtomicNumber() == 1)
                continue;
            for (int b = 0; b < atom->GetNumBonds(); ++b) {
                auto* other = static_cast<Atom3d*>(atom->GetAttached(b));
                if (other->GetAtomicNumber() == 1 || other < atom)
                    continue;
                BondTerm term;
                term.SetConstants(atom, atom->GetBond(b), other);
                const double length = Distance(atom->GetXYZ(), other->GetXYZ());
                EXPECT_NEAR(length, term.GetDistance(), 0.2 * term.GetDistance())
                    << "record " << m << " " << atom->GetElementSymbol() << "-" << other->GetElementSymbol();
            }
        }
    }
}

// One line of the fixture.
struct ConvertedCentre {
    std::string file;
    int record = 0;
    int atoms = 0;
    int centre = 0;
    int neighbours[3] = {};
    int sign = 0;
};

std::vector<ConvertedCentre> ReadCentres()
{
    std::vector<ConvertedCentre> centres;
    std::istringstream in(ReadMdlFile(mdlDir / "wedge_stereo.txt"));
    std::string word;
    while (in >> word) {
        ConvertedCentre c;
        in >> c.file >> c.record >> c.atoms >> c.centre >> c.neighbours[0] >> c.neighbours[1] >> c.neighbours[2] >>
            c.sign;
        centres.push_back(c);
    }
    return centres;
}

double SignedVolume(const Point3d& c, const Point3d& a, const Point3d& b, const Point3d& d)
{
    const Point3d u = a - c;
    const Point3d v = b - c;
    const Point3d w = d - c;
    return u.GetX() * (v.GetY() * w.GetZ() - v.GetZ() * w.GetY()) -
           u.GetY() * (v.GetX() * w.GetZ() - v.GetZ() * w.GetX()) +
           u.GetZ() * (v.GetX() * w.GetY() - v.GetY() * w.GetX());
}

TEST_F(Convert2dTo3d, WedgedCentresHaveTheHandednessOfRdkitsEmbedding)
{
    const std::vector<ConvertedCentre> centres = ReadCentres();
    ASSERT_GT(centres.size(), 88u);
    std::map<std::string, TreeRoot> roots;
    std::map<std::string, std::vector<Molecule*>> molecules;
    int largemol = 0;
    for (const ConvertedCentre& c : centres) {
        if (!molecules.count(c.file))
            molecules[c.file] = Import(c.file, true, roots[c.file]);
        const std::vector<Molecule*>& read = molecules[c.file];
        ASSERT_LE(static_cast<size_t>(c.record), read.size()) << c.file;
        // The file's atoms come first, in file order.
        const std::vector<Atom3d*> atoms = ConvertedAtoms(read[static_cast<size_t>(c.record) - 1]);
        ASSERT_GE(atoms.size(), static_cast<size_t>(c.atoms)) << c.file << " " << c.record;
        auto at = [&atoms](int number) { return atoms[static_cast<size_t>(number) - 1]->GetXYZ(); };
        const double volume =
            SignedVolume(at(c.centre), at(c.neighbours[0]), at(c.neighbours[1]), at(c.neighbours[2]));
        EXPECT_EQ(volume > 0 ? 1 : -1, c.sign) << c.file << " record " << c.record << " atom " << c.centre;
        largemol += c.file == "largemol.mol" ? 1 : 0;
    }
    EXPECT_EQ(largemol, 88);
}

// A record whose program line states "3D" holds 3-D data even with every z
// at 0, and is never taken for a drawing; "2D" or no code leaves it to the
// coordinates.
TEST_F(Convert2dTo3d, ARecordStating3DIsNoDrawing)
{
    const struct {
        const char* code;
        bool turned3D;
    } rows[] = {{"3D", false}, {"2D", true}, {"  ", true}};
    Importer::SetConvert2DMoleculesTo3D(true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const std::string text = std::string("propane\n  Tessalyne         ") + row.code +
                                 "                             0\n\n" +
                                 "  3  2  0  0  0  0  0  0  0  0999 V2000\n" + MolText::AtomLine(0, 0, 0, "C") +
                                 MolText::AtomLine(1.3, 0.75, 0, "C") + MolText::AtomLine(2.6, 0, 0, "C") +
                                 MolText::BondLine(1, 2, 1) + MolText::BondLine(2, 3, 1) + "M  END\n";
        TreeRoot root;
        ImportMOL reader;
        ASSERT_TRUE(MolText::Read(reader, text, &root)) << reader.GetErrorMessage();
        const std::vector<Molecule*> read = MolText::Molecules(&root);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->Is2D(), !row.turned3D);
    }
}

// A 3-D molecule whose every z is below the files' last decimal is written
// flat; read back, it has the atoms it had (a record that says "3D" stays as
// it is, a flat file is turned 3-D without hydrogens added or deleted).
TEST_F(Convert2dTo3d, ANearlyFlatMoleculeWrittenReadsBackWithItsAtoms)
{
    ImportMOL mol;
    ImportXYZ xyz;
    ImportPDB pdb;
    Importer* const writers[] = {&mol, &xyz, &pdb};
    Importer::SetConvert2DMoleculesTo3D(true);
    for (Importer* writer : writers) {
        SCOPED_TRACE(writer->GetFileType());
        // Methylidyne, and a carbon with five hydrogens.
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        auto* lone = new Atom3d(molecule, "C");
        lone->SetXYZ(Point3d(0, 0, 0.00001));
        auto* h = new Atom3d(molecule, "H");
        h->SetXYZ(Point3d(1.09, 0, 0));
        lone->MakeBond(h, Bond::Single);
        auto* crowded = new Atom3d(molecule, "C");
        crowded->SetXYZ(Point3d(5, 0, 0));
        for (int i = 0; i < 5; ++i) {
            auto* hydrogen = new Atom3d(molecule, "H");
            hydrogen->SetXYZ(Point3d(5 + std::cos(1.2566 * i), std::sin(1.2566 * i), 0));
            crowded->MakeBond(hydrogen, Bond::Single);
        }
        const std::string written = ReadText::Export(*writer, &root);
        TreeRoot back;
        ASSERT_TRUE(ReadText::Import(*writer, written, &back)) << writer->GetErrorMessage();
        EXPECT_EQ(back.GetNumDescendents(Atom3d::classType), 8) << written;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
