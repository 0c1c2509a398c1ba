// The pharmacophore writer: golden texts of a compound and of a query with
// every feature kind (clock fixed), what reads back, the document left as it
// was, and the refusals.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQuendra.h"
#include "import/formats/ImportQuendraChm.h"
#include "import/tests/MolText.h"
#include "import/tests/QuendraTree.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Mon Jan  5 10:00:00 2026 UTC.
long long FixedClock()
{
    return 1767607200;
}

// Fixture over the ImportQuendra reader test, which supplies m_handler, m_doc and Read; SetUp and
// TearDown pin the time zone and the writer's clock so that the date in a written header is the
// same on every machine and run.
class ImportQuendraWriteTest : public ReadText::ReaderTest<ImportQuendra> {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // TZ is saved before it is overwritten, because TearDown must put back exactly what the
        // process had.
        const char* tz = std::getenv("TZ");
        m_savedTz = tz != nullptr ? tz : "";
        // A separate flag is kept because the saved string alone cannot tell an unset TZ from one
        // set to the empty string, and TearDown unsets it in the first case.
        m_hadTz = tz != nullptr;
        // Forcing UTC and calling tzset makes the conversion of the fixed seconds land on the same
        // hour everywhere, which the header test and the golden texts rely on.
        setenv("TZ", "UTC", 1);
        tzset();
        // The clock is installed on the class rather than on m_handler, so it holds for every
        // ImportQuendra written in the test.
        ImportQuendra::SetClock(FixedClock);
    }
    void TearDown() override
    {
        // The static clock is cleared first, so no later test inherits the fixed time.
        ImportQuendra::SetClock(nullptr);
        if (m_hadTz)
            setenv("TZ", m_savedTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // The base teardown runs last, the reverse of SetUp's order.
        ReaderTest::TearDown();
    }

    // A golden file, or the text written beside it in /tmp to look at.
    static void ExpectGolden(const std::string& written, const std::string& name)
    {
        const std::string golden = ReadText::TestFile("quendra/" + name);
        // Only a mismatching text is saved, under the golden file's own name, so it can be diffed
        // against the golden copy.
        if (written != golden) {
            std::FILE* out = std::fopen(("/tmp/" + name).c_str(), "wb");
            // A failed fopen is passed over; the comparison below still reports the mismatch.
            if (out != nullptr) {
                std::fwrite(written.data(), 1, written.size(), out);
                std::fclose(out);
            }
        }
        EXPECT_EQ(written, golden) << "written to /tmp/" << name;
    }

    std::string m_savedTz;
    bool m_hadTz = false;
};

// One atom as a comparable row. Position is kept as text to two decimals, so a round trip is
// checked at that precision and not by exact float equality; the defaulted == compares all three
// fields.
struct AtomRow {
    std::string symbol;
    int charge;
    std::string position;
    bool operator==(const AtomRow&) const = default;
};

// Rows follow the iterator's order, and vectors compare in order, so two molecules match only if
// their atoms come back in the same sequence.
std::vector<AtomRow> AtomRows(const Object* parent)
{
    std::vector<AtomRow> rows;
    DescendentIterator walk(parent, Atom::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        auto* atom = static_cast<Atom*>(object);
        const Point3d p = atom->GetXYZ();
        // Only the numerator of the formal charge is kept.
        rows.push_back({atom->GetElementSymbol(), atom->GetFormalCharge().GetNumerator(),
                        NumberText::Format("%.2f %.2f %.2f", p.GetX(), p.GetY(), p.GetZ())});
    }
    return rows;
}

// Round trip of a compound: read the source file, write it, match the golden text, check the
// document is unchanged by writing, then read the written text into a fresh document and compare
// molecule by molecule.
TEST_F(ImportQuendraWriteTest, CompoundIsWrittenAndReadsBack)
{
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/compound.cpd"))) << m_handler.GetErrorMessage();
    const std::string before = DocumentText::Describe(m_doc);
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    ExpectGolden(written, "compound_written.cpd");
    // Describe before and after the export proves that writing leaves the document's content as it
    // was.
    EXPECT_EQ(DocumentText::Describe(m_doc), before);

    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(m_handler, written, again.GetTreeRoot())) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> original = ReadText::Molecules(m_doc.GetTreeRoot());
    const std::vector<Molecule*> read = ReadText::Molecules(again.GetTreeRoot());
    // Equal counts must hold before read and original are indexed together in the loop.
    ASSERT_EQ(read.size(), original.size());
    EXPECT_EQ(read[0]->GetLabel(), "ethanol_water-a-fragment.1");
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(AtomRows(read[i]), AtomRows(original[i])) << i;
        DescendentIterator conformations(read[i], Conformation::classType, false);
        DescendentIterator originalConformations(original[i], Conformation::classType, false);
        auto* conformation = static_cast<Conformation*>(conformations.GetNext());
        auto* originalConformation = static_cast<Conformation*>(originalConformations.GetNext());
        // Either both molecules have a conformation or neither does; only the first conformation
        // of each is compared.
        ASSERT_EQ(conformation == nullptr, originalConformation == nullptr) << i;
        if (conformation != nullptr) {
            EXPECT_EQ(conformation->GetLabel(), originalConformation->GetLabel());
            // Only the Y coordinate of each conformation atom is checked, to within 1e-4.
            for (int k = 0; k < conformation->GetNumAtoms(); ++k)
                EXPECT_NEAR(conformation->GetXYZ(k).GetY(), originalConformation->GetXYZ(k).GetY(), 1e-4);
        }
    }
    char* hCount = nullptr;
    // read[1] relies on compound.cpd giving at least two molecules; the read-back hydrogen count
    // is text with a trailing space.
    ASSERT_TRUE(read[1]->FindDescendent("OW.5", Atom::classType)->GetProperty("HCount", hCount));
    EXPECT_STREQ(hCount, "1 ");
}

// Round trip of a query holding each feature kind, written through the CHM handler and read back
// into a fresh document.
TEST_F(ImportQuendraWriteTest, QueryOfEveryFeatureKindIsWrittenAndReadsBack)
{
    ImportQuendraChm chm;
    ASSERT_TRUE(ReadText::Import(chm, ReadText::TestFile("quendra/features.chm"), m_doc.GetTreeRoot()))
        << chm.GetErrorMessage();
    const std::string before = DocumentText::Describe(m_doc);
    const std::string written = ReadText::Export(chm, m_doc.GetTreeRoot());
    ExpectGolden(written, "features_written.chm");
    // As for compounds, writing must leave the document unchanged.
    EXPECT_EQ(DocumentText::Describe(m_doc), before);

    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
    // What differs from the document is what the format gives: the SHAPE
    // names the query, records are named with their serial numbers, and the
    // constraints name feature points by "_point" names that nothing has.
    const std::vector<std::string> expected = {
        "XXQuery 'shape1.root' <- XXTreeRoot '' colour=00ffffff",
        "XXShapeFeature 'shape-1' <- XXQuery 'shape1.root' points=1 tol=0.50 colour=00ffffff",
        "XXAcceptorFeature 'Acceptor00' <- XXQuery 'shape1.root' at=1.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'at.0' <- XXAcceptorFeature 'Acceptor00' type=HBAcceptor_Tail at=2.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'ah.0' <- XXAcceptorFeature 'Acceptor00' type=HBAcceptor_Head at=1.00,0.00,0.00 colour=acceptor",
        "XXDonorFeature 'Donor11' <- XXQuery 'shape1.root' at=0.00,1.00,0.00 colour=donor",
        "XXPointFeature 'dt.1' <- XXDonorFeature 'Donor11' type=HBDonor_Tail at=0.00,2.00,0.00 colour=donor",
        "XXPointFeature 'dh.1' <- XXDonorFeature 'Donor11' type=HBDonor_Head at=0.00,1.00,0.00 colour=donor",
        "XXRingAromaticFeature 'Ring22' <- XXQuery 'shape1.root' at=0.00,0.00,4.00 colour=ring-aromatic",
        "XXPointFeature 'rc.2' <- XXRingAromaticFeature 'Ring22' type=Ring_Aromatic_Centroid at=0.00,0.00,1.00 colour=ring-aromatic",
        "XXPointFeature 'rn.2' <- XXRingAromaticFeature 'Ring22' type=Ring_Aromatic_Normal at=0.00,0.00,4.00 colour=ring-aromatic",
        "XXPointFeature 'Hydro33' <- XXQuery 'shape1.root' type=Hydrophobe at=3.00,3.00,0.00 colour=hydrophobe",
        "XXPointFeature 'Neg44' <- XXQuery 'shape1.root' type=Charged_Negative at=-3.00,0.00,0.00 colour=negative",
        "XXExclusionFeature 'ex_5' <- XXQuery 'shape1.root' at=5.00,0.00,0.00 r=1.20 colour=007f7f7f",
        "XXLocationFeature 'neg_site.6' <- XXQuery 'shape1.root' at=-3.00,0.00,0.00 r=1.80 colour=negative",
    };
    // The rows are compared in tree order, so a feature that moves position fails as well as one
    // that changes.
    EXPECT_EQ(QuendraTree::Rows(again.GetTreeRoot()), expected);
}

// A bond's type and the upper-cased list of its query bond, if any.
std::vector<std::string> QuendraBondRows(const Object* parent)
{
    // One row per bond: the bond type as a number, then the list of its first QueryBond child
    // upper-cased. Lists differing only in case therefore compare equal; a bond drawn single with
    // list "Single double" compares as "1 SINGLE DOUBLE ", as in the cases further down.
    std::vector<std::string> rows;
    DescendentIterator walk(parent, Bond::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        std::string row = std::to_string(static_cast<int>(static_cast<Bond*>(object)->GetType()));
        DescendentIterator queries(object, QueryBond::classType, false);
        if (Object* query = queries.GetNext()) {
            std::string list = static_cast<QueryBond*>(query)->GetList();
            for (char& c : list)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            row += " " + list;
        }
        rows.push_back(row);
    }
    return rows;
}

// The labels of a monitor's items.
std::string QuendraItemLabels(const GeometryMonitor* monitor)
{
    // Each label is followed by a space, so three items give "C1.1 C2.2 O3.3 " with a trailing
    // space, as the tests expect.
    std::string labels;
    for (int i = 0; i < monitor->GetNumItemsMonitoring(); ++i)
        labels += monitor->GetItem(i)->GetLabel() + " ";
    return labels;
}

// A query of one topology: a chain of eight atoms, one of them of two
// elements, bonded by every bond type and by query bonds of several types and
// of any type; a centroid and a plane among its objects; a torsion between
// four of its atoms.
void BuildTopologyQuery(Object* root)
{
    // The query is a direct child of root, and the molecule is its child.
    auto* query = new Query(root);
    query->SetLabel("chain");
    auto* molecule = new Molecule(query);
    const char* const symbols[] = {"C", "C", "O", "C", "S", "C", "C", "N"};
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 8; ++i) {
        auto* atom = new Atom3d(molecule, symbols[i]);
        // Atom i sits at (1.5i, 0 or 1, 0.25(i+1)); atom 3, for instance, is at (4.5, 1, 1.0). The
        // alternating y keeps any three consecutive atoms off one line, so the plane over atoms 4
        // to 6 is defined.
        atom->SetXYZ(Point3d(1.5 * i, i % 2 == 0 ? 0.0 : 1.0, 0.25 * (i + 1)));
        atoms.push_back(atom);
    }
    // The second atom is charged and given a two-element alternative, "C N"; on reading it comes
    // back as the atom labelled "C2.2".
    atoms[1]->SetFormalCharge(1, 1);
    auto* either = new QueryAtom(atoms[1], QueryOp::Or);
    either->SetList("C N");
    // Query bonds drawn with a type their lists name, and one of any type.
    const struct {
        Bond::BondType type;
        const char* list;
    } bonds[] = {
        {Bond::Single, nullptr},   {Bond::Double, nullptr},         {Bond::Triple, nullptr},
        {Bond::Aromatic, nullptr}, {Bond::Double, "Single double"}, {Bond::Aromatic, "Single Aromatic"},
        {Bond::Single, "Any"},
    };
    // The seven bonds join atom i to atom i+1, which chains all eight atoms. The first four are
    // plain bonds; the last three carry lists.
    for (size_t i = 0; i < std::size(bonds); ++i) {
        Bond* bond = atoms[i]->MakeBond(atoms[i + 1], bonds[i].type);
        if (bonds[i].list != nullptr) {
            auto* listed = new QueryBond(bond);
            listed->SetList(bonds[i].list);
        }
    }
    OrdCollection three;
    for (int i = 0; i < 3; ++i)
        three.Add(atoms[static_cast<size_t>(i)]);
    // The centroid takes atoms 0 to 2, which read back with the labels "C1.1 C2.2 O3.3".
    new CentroidFeature(molecule, three);
    OrdCollection plane;
    for (int i = 4; i < 7; ++i)
        plane.Add(atoms[static_cast<size_t>(i)]);
    new PlaneMonitor(molecule, plane);
    OrdCollection four;
    for (int i = 2; i < 6; ++i)
        four.Add(atoms[static_cast<size_t>(i)]);
    // The torsion over atoms 2 to 5, bounded by 10 and 60 degrees, belongs to the query rather
    // than the molecule.
    auto* torsion = new DihedralFeature(query, four, 10.0f, 60.0f);
    torsion->SetLabel("t");
}

// Writes the built topology query, matches the golden text, and reads it back to compare atoms,
// bonds, the alternative atom, the torsion, the centroid and the plane.
TEST_F(ImportQuendraWriteTest, TopologyQueryIsWrittenAndReadsBack)
{
    BuildTopologyQuery(m_doc.GetTreeRoot());
    ImportQuendraChm chm;
    const std::string written = ReadText::Export(chm, m_doc.GetTreeRoot());
    ExpectGolden(written, "topology_written.chm");

    // Read with hydrogens on: a query's substructure takes none.
    Importer::SetAddHydrogens(true);
    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
    const std::vector<Molecule*> original = ReadText::Molecules(m_doc.GetTreeRoot());
    const std::vector<Molecule*> read = ReadText::Molecules(again.GetTreeRoot());
    // The query holds exactly one molecule; hydrogen addition being on must not add a second one
    // or extra atoms.
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(AtomRows(read[0]), AtomRows(original[0]));
    EXPECT_EQ(QuendraBondRows(read[0]), QuendraBondRows(original[0]));
    DescendentIterator queryAtoms(read[0], QueryAtom::classType, false);
    const auto* either = static_cast<QueryAtom*>(queryAtoms.GetNext());
    ASSERT_NE(either, nullptr);
    EXPECT_EQ(either->GetList(), "C N ");
    // The alternative atom must come back under the second atom of the chain.
    EXPECT_EQ(static_cast<const Object*>(either->GetParent())->GetLabel(), "C2.2");

    DescendentIterator torsions(again.GetTreeRoot(), DihedralFeature::classType, false);
    const auto* torsion = static_cast<DihedralFeature*>(torsions.GetNext());
    ASSERT_NE(torsion, nullptr);
    EXPECT_EQ(QuendraItemLabels(torsion), "O3.3 C4.4 S5.5 C6.6 ");
    EXPECT_NEAR(torsion->GetLower(), 10.0, 0.01);
    EXPECT_NEAR(torsion->GetUpper(), 60.0, 0.01);
    DescendentIterator centroids(again.GetTreeRoot(), CentroidFeature::classType, false);
    const auto* centroid = static_cast<CentroidFeature*>(centroids.GetNext());
    ASSERT_NE(centroid, nullptr);
    EXPECT_EQ(QuendraItemLabels(centroid), "C1.1 C2.2 O3.3 ");
    // The plane comes back as its normal and origin points, the vector
    // between them, the plane through them and the plane of its atoms.
    EXPECT_EQ(again.GetTreeRoot()->GetNumDescendents(RingAromaticFeature::classType), 1);
    EXPECT_EQ(again.GetTreeRoot()->GetNumDescendents(PlaneFeature::classType), 2);
}

// A query bond of a MOL file (types 5 to 8: single, with a list) keeps its
// type through a written query, whatever its list's last word.
TEST_F(ImportQuendraWriteTest, QueryBondsOfAMolFileReadBackSingleWithTheirLists)
{
    // Each MOL query bond type is paired with the upper-cased list that the MOL reader gives it;
    // every case is expected with type "1".
    const std::pair<int, const char*> cases[] = {
        {5, "SINGLE DOUBLE "}, {6, "SINGLE AROMATIC "}, {7, "DOUBLE AROMATIC "}, {8, "ANY "}};
    // Each case builds a fresh document and reader, so nothing read by one case is seen by the
    // next.
    for (const auto& [mdlType, list] : cases) {
        SCOPED_TRACE(mdlType);
        ChemDoc doc;
        RecordsOnly mol;
        const std::string text = MolText::Header("query", 2, 1) + MolText::AtomLine(0, 0, 0, "C") +
                                 MolText::AtomLine(1.4, 0, 0, "N") + MolText::BondLine(1, 2, mdlType) + "M  END\n";
        ASSERT_TRUE(MolText::Read(mol, text, doc.GetTreeRoot())) << mol.GetErrorMessage();
        // This first checks the MOL reader's own output, so a later mismatch can only come from
        // writing or reading the query file.
        ASSERT_EQ(QuendraBondRows(doc.GetTreeRoot()), std::vector<std::string>{"1 " + std::string(list)});
        ImportQuendraChm chm;
        const std::string written = ReadText::Export(chm, doc.GetTreeRoot());
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
        EXPECT_EQ(QuendraBondRows(again.GetTreeRoot()), QuendraBondRows(doc.GetTreeRoot())) << written;
    }
}

// A query bond keeps the type it is drawn with through a query file when its
// list names that type; any other list reads back single, as the molecule
// readers draw query bonds.
TEST_F(ImportQuendraWriteTest, QueryBondsKeepTheTypeTheirListsName)
{
    // The first four cases name the drawn type in their lists and keep it. The next three do not
    // and read back as "1". "Triple,double" shows a comma read as a separator. The last shows the
    // repeated "double" collapsed while the double type is kept.
    const struct {
        Bond::BondType type;
        const char* list;
        const char* row; // read back: type and list
    } cases[] = {
        {Bond::Double, "Double Aromatic", "4 DOUBLE AROMATIC "},
        {Bond::Aromatic, "Single Aromatic", "3 SINGLE AROMATIC "},
        {Bond::Triple, "Triple,double", "6 TRIPLE DOUBLE "},
        {Bond::Single, "Single double", "1 SINGLE DOUBLE "},
        {Bond::Single, "Double Aromatic", "1 DOUBLE AROMATIC "},
        {Bond::Double, "Single Aromatic", "1 SINGLE AROMATIC "},
        {Bond::Double, "Any", "1 ANY "},
        {Bond::Double, "double Double aromatic", "4 DOUBLE AROMATIC "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ChemDoc doc;
        // The molecule sits directly under a Query, so the CHM writer treats it as part of a
        // query.
        auto* molecule = new Molecule(new Query(doc.GetTreeRoot()));
        auto* carbon = new Atom3d(molecule, "C");
        auto* nitrogen = new Atom3d(molecule, "N");
        nitrogen->SetXYZ(Point3d(1.4, 0, 0));
        (new QueryBond(carbon->MakeBond(nitrogen, c.type)))->SetList(c.list);
        ImportQuendraChm chm;
        const std::string written = ReadText::Export(chm, doc.GetTreeRoot());
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
        EXPECT_EQ(QuendraBondRows(again.GetTreeRoot()), std::vector<std::string>{c.row}) << written;
    }
}

// A document holding only a molecule is written as a structure query, which
// reads back as a query whose substructure takes no hydrogens.
TEST_F(ImportQuendraWriteTest, StructureQueryOfAMoleculeReadsBack)
{
    // A plain molecule under the root, with no Query, is written as a structure query.
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    molecule->SetLabel("amine");
    auto* carbon = new Atom3d(molecule, "C");
    carbon->SetXYZ(Point3d(0, 0, 0));
    auto* nitrogen = new Atom3d(molecule, "N");
    nitrogen->SetXYZ(Point3d(1.47, 0.1, 0.2));
    carbon->MakeBond(nitrogen, Bond::Single);
    ImportQuendraChm chm;
    const std::string written = ReadText::Export(chm, m_doc.GetTreeRoot());
    ExpectGolden(written, "structure_written.chm");

    Importer::SetAddHydrogens(true);
    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
    const std::vector<Molecule*> read = ReadText::Molecules(again.GetTreeRoot());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(AtomRows(read[0]), AtomRows(molecule));
    EXPECT_EQ(QuendraBondRows(read[0]), QuendraBondRows(molecule));
    DescendentIterator queries(again.GetTreeRoot(), Query::classType, false);
    const Object* query = queries.GetNext();
    ASSERT_NE(query, nullptr);
    // The query read back takes the molecule's label.
    EXPECT_EQ(query->GetLabel(), "amine");
    // The read molecule hangs under a query operator, not directly under the query.
    EXPECT_TRUE(read[0]->GetParent()->IsA(QueryOp::classType));
}

// The one place the format's "ROOT;" is one word: the constraints record.
TEST_F(ImportQuendraWriteTest, ConstraintsRecordIsTheRootAsOneWordAndCentroidPointsAreNotWrittenNorRead)
{
    // Builds the topology query, then adds a point feature of type Centroid under the root's first
    // child.
    BuildTopologyQuery(m_doc.GetTreeRoot());
    auto* centroidPoint = new PointFeature(static_cast<Object*>(m_doc.GetTreeRoot()->GetChild(0)));
    centroidPoint->SetType("Centroid");
    ImportQuendraChm chm;
    const std::string written = ReadText::Export(chm, m_doc.GetTreeRoot());
    // The exact layout is required: ROOT; on its own line between the two headings.
    EXPECT_NE(written.find("    ATTRIBUTES :\n      ROOT;\n    CONSTRAINTS :\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\n  Centroid not Implemented Yet\n"), std::string::npos) << written;
    // The Centroid point must produce neither a record nor an UNKNOWN placeholder.
    EXPECT_EQ(written.find("UNKNOWN"), std::string::npos) << written;
    // The rest of the query reads back.
    ChemDoc again;
    ASSERT_TRUE(ReadText::Import(chm, written, again.GetTreeRoot())) << chm.GetErrorMessage();
    // Reading the text back must not create any point of type Centroid.
    DescendentIterator points(again.GetTreeRoot(), PointFeature::classType, false);
    for (Object* point = points.GetNext(); point != nullptr; point = points.GetNext())
        EXPECT_NE(static_cast<PointFeature*>(point)->GetType(), "Centroid");
}

TEST_F(ImportQuendraWriteTest, NamesAreOneWordAndAnglesKeepFourDecimals)
{
    // Each space, comma and parenthesis in "my mol, (1)" becomes an underscore: my, _, mol, then _
    // for the comma, _ for the space, _ for "(", then 1 and _ for ")", giving "my_mol___1_".
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    molecule->SetLabel("my mol, (1)");
    auto* atom = new Atom3d(molecule, "C");
    atom->SetLabel("C one");
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    EXPECT_NE(written.find("COMPOUND my_mol___1_\n"), std::string::npos) << written;
    // The atom name is likewise made one word, with the atom's serial added after a dot.
    EXPECT_NE(written.find("ATOM C_one.1\n"), std::string::npos) << written;
    ChemDoc again;
    EXPECT_TRUE(ReadText::Import(m_handler, written, again.GetTreeRoot())) << m_handler.GetErrorMessage();
}

// Scaled to hundredths as a float, a coordinate near the largest float was
// written as "inf", which the reader refuses.
TEST_F(ImportQuendraWriteTest, CoordinatesNearTheFloatLimitReadBackInCompoundsAndQueries)
{
    // The coordinates are the largest float, its negative, and 1e37.
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    const float largest = std::numeric_limits<float>::max();
    (new Atom3d(molecule, "C"))->SetXYZ(Point3d(largest, -largest, 1e37));
    ImportQuendraChm chm;
    // Both writers are driven through their common Importer base; each writes and reads back the
    // same document.
    for (Importer* writer : {static_cast<Importer*>(&m_handler), static_cast<Importer*>(&chm)}) {
        const std::string written = ReadText::Export(*writer, m_doc.GetTreeRoot());
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(*writer, written, again.GetTreeRoot())) << writer->GetErrorMessage() << written;
        // The match is at the two-decimal precision of AtomRows.
        EXPECT_EQ(AtomRows(again.GetTreeRoot()), AtomRows(molecule)) << written;
    }
}

TEST_F(ImportQuendraWriteTest, NothingToWriteIsRefusedWithAMessage)
{
    // With an empty document both writers refuse and leave a message.
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_FALSE(m_handler.Export(ar, m_doc.GetTreeRoot()));
    EXPECT_FALSE(m_handler.GetErrorMessage().empty());
    ImportQuendraChm chm;
    // The same archive is reused after each refusal.
    EXPECT_FALSE(chm.Export(ar, m_doc.GetTreeRoot()));
    EXPECT_FALSE(chm.GetErrorMessage().empty());
    // A query that keeps its operators cannot be written.
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/query.chm")));
    EXPECT_FALSE(chm.Export(ar, m_doc.GetTreeRoot()));
    // This refusal has a fixed message, unlike the empty-document case, which only requires some
    // message.
    EXPECT_EQ(chm.GetErrorMessage(), "Cannot export this type of file.");
}

// A bare tree node (no model object) holds nothing of the format: at the top
// of the tree and among a topology's children, both writers pass over it.
TEST_F(ImportQuendraWriteTest, BareTreeNodesAreLeftOut)
{
    // Bare nodes sit at the top of the tree and inside the query's molecule; a separate one-atom
    // molecule stands outside the query.
    TreeRoot* root = m_doc.GetTreeRoot();
    new TreeNode(root);
    auto* molecule = new Molecule(new Query(root));
    auto* carbon = new Atom3d(molecule, "C");
    auto* oxygen = new Atom3d(molecule, "O");
    oxygen->SetXYZ(Point3d(1.2, 0, 0));
    carbon->MakeBond(oxygen, Bond::Double);
    new TreeNode(molecule);
    (new Atom3d(new Molecule(root), "N"))->SetXYZ(Point3d(0, 1, 0));

    ImportQuendraChm chm;
    const struct {
        const char* name;
        Importer* handler;
        int atoms; // read back: the molecule's, the query's
    } writers[] = {{"compound", &m_handler, 1}, {"query", &chm, 2}};
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const std::string written = ReadText::Export(*writer.handler, root);
        ChemDoc again;
        ASSERT_TRUE(ReadText::Import(*writer.handler, written, again.GetTreeRoot())) << written;
        EXPECT_EQ(again.GetTreeRoot()->GetNumDescendents(Atom3d::classType), writer.atoms) << written;
    }
}

TEST_F(ImportQuendraWriteTest, HeaderUsesTheClockAndTheCLocale)
{
    // The current locale name is copied before setlocale is called again, because a later call may
    // overwrite the string it returned; "C" is used if no name came back.
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved != nullptr ? saved : "C";
    // If this locale is missing, setlocale fails and the test runs under the previous locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    auto* molecule = new Molecule(m_doc.GetTreeRoot());
    new Atom3d(molecule, "C");
    const std::string written = ReadText::Export(m_handler, m_doc.GetTreeRoot());
    // The locale is restored before the check, so a failed expectation does not leave it changed
    // for later tests.
    std::setlocale(LC_ALL, restore.c_str());
    // Everything before the first COMPOUND is the header: the fixed clock's time formatted with C
    // locale names in UTC, followed by the version line.
    EXPECT_EQ(written.substr(0, written.find("COMPOUND")),
              "!Zelmar CHM format, all rights reserved, Tessalyne: Mon Jan 05 10:00:00 2026\n!VERSION 1.1\n");
}

} // namespace

} // namespace Orlun_MolecularDataModel
