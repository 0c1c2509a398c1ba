// The SMILES writer: the handler's answers, the text of small molecules
// (brackets, case, ring numbers, branches, fragments, E/Z and tetrahedral
// marks), the document left untouched also when the archive fails, and the
// written form of real 3-D records that RDKit was shown to read as the same
// molecules (written.smi, checked by check_written_smi.py).

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeNode.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportSMI.h"
#include "import/formats/SmilesParser.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Atoms and bonds built by hand, each atom at its own place.
struct Built {
    explicit Built(Object* parent) : molecule(new Molecule(parent)) {}

    Atom3d* Add(const char* symbol, const Point3d& position)
    {
        auto* atom = new Atom3d(molecule, symbol);
        atom->SetXYZ(position);
        atoms.push_back(atom);
        return atom;
    }
    Atom3d* Add(const char* symbol)
    {
        const double k = static_cast<double>(atoms.size());
        return Add(symbol, Point3d(1.4 * k, 0.3 * std::sin(k), 0.2 * std::cos(k)));
    }
    void Bond(int a, int b, Bond::BondType type = Bond::Single)
    {
        atoms[static_cast<size_t>(a)]->MakeBond(atoms[static_cast<size_t>(b)], type);
    }

    Molecule* molecule;
    std::vector<Atom3d*> atoms;
};

std::string Written(Object* root)
{
    ImportSMI handler;
    return ReadText::Export(handler, root);
}

TEST(ImportSMIWrite, HandlerAnswers)
{
    ImportSMI handler;
    EXPECT_EQ(handler.GetFileType(), "smi");
    EXPECT_TRUE(handler.IsFileType("smi"));
    EXPECT_TRUE(handler.IsFileType("SMI"));
    EXPECT_FALSE(handler.IsFileType("sdf"));
    EXPECT_EQ(handler.GetFilterString(), "Smiles Files (*.smi) |*.smi|");
    EXPECT_TRUE(handler.IsExporter());
    EXPECT_FALSE(handler.IsBinary());
    EXPECT_FALSE(handler.IsFileGraphicFormat());
    CMemFile file("CCO\n", 4);
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(handler.Test(ar));
}

TEST(ImportSMIWrite, ChainsBracketsAndLabels)
{
    TreeRoot root;
    Built ethanol(&root);
    ethanol.Add("C");
    ethanol.Add("C");
    ethanol.Add("O");
    ethanol.Bond(0, 1);
    ethanol.Bond(1, 2);
    ethanol.molecule->SetLabel("ethanol");

    Built ions(&root);
    ions.Add("O")->SetFormalCharge(-1, 1);
    ions.Add("Cl");
    ions.Add("S");
    ions.Add("H");
    ions.atoms.push_back(new Atom3d(ions.molecule, ElementType(0)));
    EXPECT_EQ(Written(&root), "CCO ethanol\n[OH-].[ClH].[SH2].[H].[*]\n");
}

TEST(ImportSMIWrite, HydrogensThatStructuresWithoutThemLack)
{
    // A thiol, an ammonium ion and pyrrole's NH drawn without hydrogens.
    TreeRoot root;
    Built thiol(&root);
    thiol.Add("C");
    thiol.Add("S");
    thiol.Bond(0, 1);
    Built ammonium(&root);
    ammonium.Add("N")->SetFormalCharge(1, 1);
    Built pyrrole(&root);
    const double step = 2 * M_PI / 5;
    for (int i = 0; i < 5; ++i)
        pyrrole.Add(i == 0 ? "N" : "C", Point3d(1.2 * std::cos(i * step), 1.2 * std::sin(i * step), 0));
    // Drawn in its Kekule form; a reader's aromaticity perception marks the
    // nitrogen as the ring's donor.
    for (int i = 0; i < 5; ++i)
        pyrrole.Bond(i, (i + 1) % 5, i == 1 || i == 3 ? Bond::Double : Bond::Single);
    RingPerception rings;
    rings.SetApplyTo(pyrrole.molecule);
    rings.SetApplyPerception(true);
    rings.SetApplyAromaticity(true);
    rings.Perceive();
    EXPECT_EQ(Written(&root), "C[SH]\n[NH4+]\n[nH]1cccc1\n");
}

// Every aromatic ring atom is written so that the parser reads it back
// aromatic: lower-case where the parser has the symbol, else upper-case in
// brackets with its aromatic bonds marked.
TEST(ImportSMIWrite, AromaticAtomsReadBackAromatic)
{
    const struct {
        const char* element;
        const char* written;
    } cases[] = {
        {"N", "n1cccc1"},  {"O", "o1cccc1"},   {"S", "[s]1cccc1"},
        {"P", "[p]1cccc1"}, {"Se", "[se]1cccc1"}, {"As", "[As]:1:cccc:1"},
    };
    for (const auto& c : cases) {
        TreeRoot root;
        Built ring(&root);
        const double step = 2 * M_PI / 5;
        for (int i = 0; i < 5; ++i)
            ring.Add(i == 0 ? c.element : "C", Point3d(1.3 * std::cos(i * step), 1.3 * std::sin(i * step), 0));
        for (int i = 0; i < 5; ++i)
            ring.Bond(i, (i + 1) % 5, Bond::Aromatic);
        const std::string text = Written(&root);
        EXPECT_EQ(text, std::string(c.written) + "\n") << c.element;
        const auto graph = parseSmiles(text, 100);
        ASSERT_TRUE(graph) << text;
        ASSERT_EQ(graph->BondCount(), 5) << text;
        for (const auto& bond : graph->bonds)
            EXPECT_EQ(bond->type, SmilesBond::Aromatic) << text;
    }
}

TEST(ImportSMIWrite, RingsAromaticCaseAndSingleBondsBetweenAromaticAtoms)
{
    TreeRoot root;
    Built benzene(&root);
    for (int i = 0; i < 6; ++i)
        benzene.Add("C", Point3d(1.4 * std::cos(i * M_PI / 3), 1.4 * std::sin(i * M_PI / 3), 0));
    for (int i = 0; i < 6; ++i)
        benzene.Bond(i, (i + 1) % 6, Bond::Aromatic);
    Built kekule(&root);
    for (int i = 0; i < 6; ++i)
        kekule.Add("C", Point3d(1.4 * std::cos(i * M_PI / 3), 1.4 * std::sin(i * M_PI / 3), 0));
    for (int i = 0; i < 6; ++i)
        kekule.Bond(i, (i + 1) % 6, i % 2 == 0 ? Bond::Double : Bond::Single);
    const std::string text = Written(&root);
    EXPECT_EQ(text, "c1ccccc1\nC=1C=CC=CC=1\n");
}

TEST(ImportSMIWrite, BiphenylKeepsItsSingleBondBetweenTheRings)
{
    TreeRoot root;
    Built biphenyl(&root);
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 6; ++i)
            biphenyl.Add("C", Point3d(ring * 4.2 + 1.4 * std::cos(i * M_PI / 3), 1.4 * std::sin(i * M_PI / 3), 0));
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 6; ++i)
            biphenyl.Bond(ring * 6 + i, ring * 6 + (i + 1) % 6, Bond::Aromatic);
    biphenyl.Bond(0, 9);
    const std::string text = Written(&root);
    EXPECT_NE(text.find("-c"), std::string::npos) << text;
}

TEST(ImportSMIWrite, RingNumbersAreTheLowestFreeAndNeverOverOpenOnes)
{
    // A large ring of nitrogens, each carrying a three-membered ring: more
    // than 99 closures, the large ring's open while the small ones come and go.
    TreeRoot root;
    Built rings(&root);
    const int n = 110;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        rings.Add("N", Point3d(30 * std::cos(a), 30 * std::sin(a), 0));
        rings.Add("N", Point3d(31.5 * std::cos(a), 31.5 * std::sin(a), 0.7));
        rings.Add("N", Point3d(31.5 * std::cos(a), 31.5 * std::sin(a), -0.7));
    }
    for (int i = 0; i < n; ++i) {
        rings.Bond(3 * i, 3 * ((i + 1) % n));
        rings.Bond(3 * i, 3 * i + 1);
        rings.Bond(3 * i + 1, 3 * i + 2);
        rings.Bond(3 * i + 2, 3 * i);
    }
    const std::string text = Written(&root);
    // Read back, every digit outside brackets closes the ring it opened.
    int open[100] = {};
    int pairs = 0;
    bool bracket = false;
    for (size_t i = 0; i < text.size(); ++i) {
        bracket = text[i] == '[' || (bracket && text[i] != ']');
        int number = -1;
        if (bracket)
            continue;
        if (text[i] == '%') {
            number = (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
            i += 2;
        } else if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            number = text[i] - '0';
        }
        if (number < 0)
            continue;
        open[number] = 1 - open[number];
        if (open[number] == 0)
            ++pairs;
    }
    EXPECT_EQ(pairs, n + 1) << text;
    for (int number : open)
        EXPECT_EQ(number, 0);
}

TEST(ImportSMIWrite, MoreThan99OpenRingsLeaveTheMoleculeOutWithAMessage)
{
    // A wheel: a hub bonded to 101 rim atoms in a cycle opens a ring per spoke.
    TreeRoot root;
    Built wheel(&root);
    wheel.molecule->SetLabel("wheel");
    wheel.Add("C", Point3d(0, 0, 0));
    const int rim = 101;
    for (int i = 0; i < rim; ++i)
        wheel.Add("C", Point3d(20 * std::cos(2 * M_PI * i / rim), 20 * std::sin(2 * M_PI * i / rim), 0));
    for (int i = 0; i < rim; ++i) {
        wheel.Bond(0, 1 + i);
        wheel.Bond(1 + i, 1 + (i + 1) % rim);
    }
    Built kept(&root);
    kept.Add("O");
    ImportSMI handler;
    CMemFile file;
    std::string text;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_FALSE(handler.Export(ar, &root));
    }
    const std::vector<uint8_t> bytes = file.Detach();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "O\n");
    EXPECT_NE(handler.GetErrorMessage().find("\"wheel\""), std::string::npos) << handler.GetErrorMessage();
}

TEST(ImportSMIWrite, DoubleBondConfigurations)
{
    // 1,2-Dichloroethene, walked from a chlorine: trans and cis.
    for (const bool trans : {true, false}) {
        TreeRoot root;
        Built dce(&root);
        dce.Add("Cl", Point3d(-1.2, 1.0, 0));
        dce.Add("C", Point3d(-0.67, 0, 0));
        dce.Add("C", Point3d(0.67, 0, 0));
        dce.Add("Cl", Point3d(1.2, trans ? -1.0 : 1.0, 0));
        dce.Bond(0, 1);
        dce.Bond(1, 2, Bond::Double);
        dce.Bond(2, 3);
        EXPECT_EQ(Written(&root), trans ? "[Cl]/C=C/[Cl]\n" : "[Cl]/C=C\\[Cl]\n");
    }
}

// A carbon with four different neighbours at tetrahedral places, bonded in
// the given order; alanine-like with F, Cl, Br, I.
Built Tetrahedral(Object* parent, const std::vector<int>& order)
{
    Built built(parent);
    built.Add("C", Point3d(0, 0, 0));
    const char* symbols[] = {"F", "Cl", "Br", "I"};
    const Point3d places[] = {Point3d(0, 0, 1), Point3d(0.94, 0, -0.33), Point3d(-0.47, 0.82, -0.33),
                              Point3d(-0.47, -0.82, -0.33)};
    for (int k : order)
        built.Add(symbols[k], places[k] * 1.5);
    for (int i = 1; i <= 4; ++i)
        built.Bond(0, i);
    return built;
}

TEST(ImportSMIWrite, TetrahedralMarksFollowTheTextWhateverTheBondingOrder)
{
    // The same configuration, the neighbours bonded in different orders.
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{3, 1, 0, 2},
                                          std::vector<int>{2, 0, 3, 1}}) {
        TreeRoot root;
        Tetrahedral(&root, order);
        const std::string text = Written(&root);
        ASSERT_NE(text.find('@'), std::string::npos) << text;
        // Read the mark against the text: the neighbours in the order written.
        std::vector<std::string> names;
        for (const char* symbol : {"[F]", "[Cl]", "[Br]", "[I]"})
            names.push_back(symbol);
        std::vector<std::pair<size_t, int>> places;
        for (int k = 0; k < 4; ++k)
            places.emplace_back(text.find(names[static_cast<size_t>(k)]), k);
        std::sort(places.begin(), places.end());
        std::string ranks;
        for (const auto& place : places)
            ranks += static_cast<char>('0' + place.second);
        const bool doubled = text.find("@@") != std::string::npos;
        // An odd permutation of the neighbours flips the mark.
        int inversions = 0;
        for (size_t i = 0; i < 4; ++i)
            for (size_t j = i + 1; j < 4; ++j)
                inversions += ranks[i] > ranks[j] ? 1 : 0;
        const bool anticlockwiseInFixedOrder = doubled == (inversions % 2 == 1);
        // Seen from F, Cl -> Br -> I run anticlockwise.
        EXPECT_TRUE(anticlockwiseInFixedOrder) << text;
    }
}

TEST(ImportSMIWrite, StereoMarkIsTheTripleProductsSign)
{
    // Seen from the first, the other three anticlockwise: "@".
    const double s = std::sqrt(3.0) / 2;
    Point3d anticlockwise[] = {Point3d(0, 0, 1), Point3d(1, 0, -0.33), Point3d(-0.5, s, -0.33),
                               Point3d(-0.5, -s, -0.33)};
    EXPECT_EQ(ImportSMI::StereoMark(anticlockwise), "@");
    std::swap(anticlockwise[2], anticlockwise[3]);
    EXPECT_EQ(ImportSMI::StereoMark(anticlockwise), "@@");
    // The second on the first's axis: no division, the same rule.
    Point3d onAxis[] = {Point3d(0, 0, 1), Point3d(0, 0, -1), Point3d(1, 0, 0), Point3d(0, 1, 0)};
    EXPECT_EQ(ImportSMI::StereoMark(onAxis), "@");
}

// Fails every write after the first limit bytes.
class FailingSmilesFile : public CMemFile {
public:
    explicit FailingSmilesFile(size_t limit) : m_limit(limit) {}
    void Write(const void* data, unsigned count) override
    {
        if (m_written + count > m_limit)
            throw CFileException(CFileException::diskFull);
        m_written += count;
        CMemFile::Write(data, count);
    }

private:
    size_t m_limit;
    size_t m_written = 0;
};

TEST(ImportSMIWrite, TheDocumentIsUntouchedAlsoWhenTheArchiveFails)
{
    ChemDoc doc;
    Tetrahedral(doc.GetTreeRoot(), {0, 1, 2, 3});
    // Longer than the archive's buffer: the failure comes while writing.
    Built chain(doc.GetTreeRoot());
    const int length = 6000;
    for (int i = 0; i < length; ++i)
        chain.Add(i % 7 == 2 ? "N" : "C");
    for (int i = 0; i + 1 < length; ++i)
        chain.Bond(i, i + 1);
    const std::string before = DocumentText::Describe(doc);
    ImportSMI handler;
    EXPECT_EQ(DocumentText::Describe(doc), before);
    for (const size_t limit : {size_t(0), size_t(3), size_t(1) << 20}) {
        FailingSmilesFile file(limit);
        bool thrown = false;
        try {
            CArchive ar(&file, CArchive::store);
            EXPECT_EQ(handler.Export(ar, doc.GetTreeRoot()), limit > 100);
            ar.Close();
        } catch (const CException&) {
            thrown = true;
        }
        EXPECT_FALSE(thrown && limit > 100);
        EXPECT_EQ(DocumentText::Describe(doc), before) << limit;
        EXPECT_TRUE(TreeNode::GetEventNotify()) << limit;
    }
}

TEST(ImportSMIWrite, WritingIgnoresTheLocale)
{
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    TreeRoot root;
    Tetrahedral(&root, {0, 1, 2, 3}).molecule->SetLabel("a 1,5 b");
    const std::string text = Written(&root);
    std::setlocale(LC_ALL, "C");
    if (german == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_NE(text.find(" a 1,5 b\n"), std::string::npos) << text;
}

// The MOL records that written.smi holds, in order.
std::string WrittenRecords()
{
    std::string text;
    for (const char* name : {"mdl/cdk2.sdf", "mdl/egfr.sdf", "mdl/CID_6830.sdf"}) {
        ChemDoc doc;
        ImportMOL reader;
        EXPECT_TRUE(ReadText::Import(reader, ReadText::TestFile(name), doc.GetTreeRoot())) << name;
        text += Written(doc.GetTreeRoot());
    }
    return text;
}

TEST(ImportSMIWrite, TheWrittenFormCheckedWithRDKitIsWhatIsWritten)
{
    ImportOptions saved;
    Importer::GetOptions(saved);
    Importer::SetAddHydrogens(false);
    const std::string text = WrittenRecords();
    Importer::SetOptions(saved);
    const std::string expected = ReadText::TestFile("smiles/written.smi");
    if (text != expected) {
        std::ofstream("/tmp/written.smi", std::ios::binary) << text;
        FAIL() << "the writer writes another text than smiles/written.smi: the new one is in /tmp/written.smi; "
                  "check it with smiles/check_written_smi.py before taking it";
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
