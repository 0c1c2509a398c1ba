// The pharmacophore reader: compounds (fragments, conformations, flat
// records), queries with and without FIT as whole trees, the mended faults
// (state reset between reads, replaced atoms named later, nothing kept after a
// failure, bounded charges) and the content tests.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQuendra.h"
#include "import/formats/ImportQuendraChm.h"
#include "import/tests/QuendraTree.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using ImportQuendraReadTest = ReadText::ReaderTest<ImportQuendra>;

// Only the first occurrence is replaced; text that is not found is reported as a test failure and
// the input comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Searches the whole subtree for an atom by label; the result is null when no atom has that label.
Atom* FindAtom(const Object* parent, const std::string& label)
{
    return static_cast<Atom*>(parent->FindDescendent(label, Atom::classType));
}

TEST_F(ImportQuendraReadTest, HandlerAnswersAndContentTests)
{
    // The compound handler owns "cpd" only; the query handler below owns "chm".
    EXPECT_EQ(m_handler.GetFileType(), "cpd");
    EXPECT_TRUE(m_handler.IsFileType("cpd"));
    EXPECT_FALSE(m_handler.IsFileType("chm"));
    EXPECT_EQ(m_handler.GetFilterString(), "Quendra Files (*.cpd) |*.cpd|");
    EXPECT_TRUE(m_handler.IsExporter());
    ImportQuendraChm chm;
    EXPECT_EQ(chm.GetFilterString(), "Quendra Query Files (*.chm) |*.chm|");
    EXPECT_TRUE(chm.IsFileType("chm"));
    struct Case {
        std::string text;
        bool cpd;
        bool chm;
    };
    // The compound handler accepts compound files, query files and a text that begins with just
    // "!Zelm"; a file opening directly with COMPOUND is refused. The query handler accepts only
    // the full query file, not the short "!Zelmar CHM format" header with a bare QUERY.
    const Case cases[] = {
        {ReadText::TestFile("quendra/compound.cpd"), true, false},
        {ReadText::TestFile("quendra/query.chm"), true, true},
        {"!Zelmar CHM format,\n!VERSION 1.1\n\nQUERY q\n", true, false},
        {"!Zelm\n", true, false},
        {"COMPOUND x { }\n", false, false},
    };
    for (const Case& c : cases) {
        // Each handler gets its own memory file, because Test reads from the archive it is given.
        CMemFile file(c.text.data(), c.text.size());
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(m_handler.Test(ar), c.cpd) << c.text.substr(0, 40);
        CMemFile again(c.text.data(), c.text.size());
        CArchive ar2(&again, CArchive::load);
        EXPECT_EQ(chm.Test(ar2), c.chm) << c.text.substr(0, 40);
    }
}

TEST_F(ImportQuendraReadTest, CompoundGivesFragmentsWithConformations)
{
    // Read is the fixture's helper that imports into m_doc with m_handler.
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/compound.cpd"))) << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = ReadText::Molecules(m_doc.GetTreeRoot());
    // The compound's two fragments become two molecules, labelled with the compound name and the
    // suffixes -a and -b.
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(molecules[0]->GetLabel(), "ethanol_water-a");
    EXPECT_EQ(molecules[1]->GetLabel(), "ethanol_water-b");

    Molecule* a = molecules[0];
    struct AtomRow {
        const char* label;
        const char* symbol;
        int charge;
        Point3d position; // from the first CONF
    };
    // Positions come from the first CONF, which moved the atoms; O1 is read with charge -1.
    const AtomRow atoms[] = {
        {"C1", "C", 0, Point3d(0, 0, 0)},
        {"C2", "C", 0, Point3d(1.5, -0.2, 0)},
        {"O1", "O", -1, Point3d(2, 1, 0.5)},
        {"X1", "C", 0, Point3d(3, 0, 0)},
    };
    for (const AtomRow& row : atoms) {
        Atom* atom = FindAtom(a, row.label);
        ASSERT_NE(atom, nullptr) << row.label;
        EXPECT_EQ(atom->GetElementSymbol(), row.symbol) << row.label;
        EXPECT_EQ(atom->GetFormalCharge().GetNumerator(), row.charge) << row.label;
        const Point3d p = atom->GetXYZ();
        EXPECT_NEAR(p.GetX(), row.position.GetX(), 1e-5) << row.label;
        EXPECT_NEAR(p.GetY(), row.position.GetY(), 1e-5) << row.label;
        EXPECT_NEAR(p.GetZ(), row.position.GetZ(), 1e-5) << row.label;
    }
    // HCount is stored as text, with a trailing space.
    char* hCount = nullptr;
    ASSERT_TRUE(FindAtom(a, "C1")->GetProperty("HCount", hCount));
    EXPECT_STREQ(hCount, "3 ");
    int32_t flag = 0;
    // Only whether the flags exist is checked; their values are not.
    EXPECT_TRUE(FindAtom(a, "O1")->GetProperty("Aromatic", flag));
    EXPECT_TRUE(FindAtom(a, "X1")->GetProperty("Negative", flag));
    DescendentIterator queries(FindAtom(a, "X1"), QueryAtom::classType, false);
    auto* list = static_cast<QueryAtom*>(queries.GetNext());
    ASSERT_NE(list, nullptr);
    // X1's element list becomes a QueryAtom child: the symbols joined with trailing spaces under
    // an OR operator, while the atom itself shows carbon.
    EXPECT_EQ(list->GetList(), "C N O ");
    EXPECT_EQ(list->GetOp(), QueryOp::Or);
    DescendentIterator plainQueries(FindAtom(a, "C1"), QueryAtom::classType, false);
    // C1 names a single element and so gets no QueryAtom.
    EXPECT_EQ(plainQueries.GetNext(), nullptr);

    struct BondRow {
        const char* label;
        Bond::BondType type;
    };
    // Bonds are found by label from the tree root, so w1 of the second fragment is found as well.
    for (const BondRow& row : {BondRow{"b1", Bond::Single}, BondRow{"b2", Bond::Double}, BondRow{"b3", Bond::Aromatic},
                               BondRow{"w1", Bond::Triple}}) {
        auto* bond = static_cast<Bond*>(m_doc.GetTreeRoot()->FindDescendent(row.label, Bond::classType));
        ASSERT_NE(bond, nullptr) << row.label;
        EXPECT_EQ(bond->GetType(), row.type) << row.label;
    }

    // The first CONF moved the atoms; the second stays, with its energy.
    std::vector<Conformation*> conformations;
    DescendentIterator walk(m_doc.GetTreeRoot(), Conformation::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        conformations.push_back(static_cast<Conformation*>(object));
    // Only one Conformation object is made, because the first CONF was applied to the atoms
    // themselves.
    ASSERT_EQ(conformations.size(), 1u);
    EXPECT_EQ(conformations[0]->GetLabel(), "second");
    EXPECT_EQ(conformations[0]->GetParent(), a);
    float energy = 0;
    EXPECT_TRUE(conformations[0]->GetProperty("Confirm Energy", energy));
    EXPECT_FLOAT_EQ(energy, -12.5f);
    // Index 3 is the fourth atom of the second conformation.
    EXPECT_NEAR(conformations[0]->GetXYZ(3).GetZ(), 1.2, 1e-5);
    // H1 belongs to the second fragment, which has its own coordinates.
    EXPECT_NEAR(FindAtom(molecules[1], "H1")->GetXYZ().GetX(), 6.0, 1e-5);
}

TEST_F(ImportQuendraReadTest, OneFragmentIsLabelledWithTheCompoundName)
{
    // A compound with a single fragment gives a molecule labelled with the compound's name and no
    // suffix.
    ASSERT_TRUE(Read("COMPOUND solo { FRAG f { TOPOLOGY : ATOM a ELEMENTS ( C ) ; } }\n"))
        << m_handler.GetErrorMessage();
    const std::vector<Molecule*> molecules = ReadText::Molecules(m_doc.GetTreeRoot());
    ASSERT_EQ(molecules.size(), 1u);
    EXPECT_EQ(molecules[0]->GetLabel(), "solo");
}

// Every record named itself in the message in case it failed; a read that
// succeeded says nothing.
TEST_F(ImportQuendraReadTest, AGoodReadLeavesNoMessage)
{
    for (const char* name : {"quendra/compound.cpd", "quendra/query.chm"}) {
        ChemDoc doc;
        // The same handler is reused for both files, so the empty message also shows nothing from
        // the earlier read was carried over.
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile(name), doc.GetTreeRoot())) << name;
        EXPECT_EQ(m_handler.GetErrorMessage(), "") << name;
    }
}

// One fragment of carbons at the points (hundredths of an angstrom, z = 0),
// bonded as listed.
std::string QuendraFlatCompound(const std::vector<std::pair<double, double>>& points,
                         const std::vector<std::pair<size_t, size_t>>& bonds)
{
    // Atoms are labelled a0, a1, and so on; std::to_string writes the coordinates with six
    // decimals.
    std::string text = "COMPOUND flat { FRAG f { TOPOLOGY :\n";
    for (size_t i = 0; i < points.size(); ++i)
        text += "ATOM a" + std::to_string(i) + " ELEMENTS ( C ) COORD3D ( " + std::to_string(points[i].first) + " " +
                std::to_string(points[i].second) + " 0 ) ;\n";
    // Each bond is labelled b<first>_<second> after its two atom indices.
    for (const auto& [a, b] : bonds)
        text += "BOND b" + std::to_string(a) + "_" + std::to_string(b) + " ( a" + std::to_string(a) + " , a" +
                std::to_string(b) + " ) ;\n";
    return text + "} }\n";
}

TEST_F(ImportQuendraReadTest, AFlatCompoundTurns3DUnlessItsAtomsAreFarTooCrowded)
{
    // Turns on the importer's conversion of flat molecules to 3D for the reads below.
    Importer::SetConvert2DMoleculesTo3D(true);
    std::vector<std::pair<double, double>> hexagon;
    std::vector<std::pair<size_t, size_t>> ring;
    for (size_t i = 0; i < 6; ++i) {
        // Steps of 1.0472 radians, about sixty degrees, put six points on a circle of radius 140
        // hundredths, 1.4 angstroms, each joined to the next.
        hexagon.emplace_back(140 * std::cos(static_cast<double>(i) * 1.0472), 140 * std::sin(static_cast<double>(i) * 1.0472));
        ring.emplace_back(i, (i + 1) % 6);
    }
    // Thirty atoms at one point, each bonded to every other: the clean-up
    // would weigh over three hundred thousand torsions each cycle.
    const std::vector<std::pair<double, double>> stacked(30, {0.0, 0.0});
    std::vector<std::pair<size_t, size_t>> everyPair;
    // Every pair of the thirty atoms: 30 × 29 / 2 = 435 bonds.
    for (size_t i = 0; i < stacked.size(); ++i)
        for (size_t j = i + 1; j < stacked.size(); ++j)
            everyPair.emplace_back(i, j);

    const struct {
        const char* name;
        std::string text;
        bool turned3D;
        std::string message;
    } rows[] = {
        {"hexagon", QuendraFlatCompound(hexagon, ring), true, ""},
        {"stacked atoms", QuendraFlatCompound(stacked, everyPair), false, Importer::leftFlatMessage},
    };
    for (const auto& row : rows) {
        ChemDoc doc;
        ASSERT_TRUE(ReadText::Import(m_handler, row.text, doc.GetTreeRoot()))
            << row.name << ": " << m_handler.GetErrorMessage();
        EXPECT_EQ(m_handler.GetErrorMessage(), row.message) << row.name;
        bool offThePlane = false;
        DescendentIterator walk(doc.GetTreeRoot(), Atom::classType, false);
        for (Object* atom = walk.GetNext(); atom != nullptr; atom = walk.GetNext())
            offThePlane = offThePlane || static_cast<Atom*>(atom)->GetXYZ().GetZ() != 0.0;
        EXPECT_EQ(offThePlane, row.turned3D) << row.name;
    }
}

TEST_F(ImportQuendraReadTest, FailuresKeepNothingAndSayWhy)
{
    // An open compound with atoms a and b in fragment f; each failing case appends to it.
    const std::string frag = "COMPOUND c { FRAG f { TOPOLOGY : ATOM a ELEMENTS ( C ) ; ATOM b ELEMENTS ( O ) ; ";
    // Each text must fail and leave the document as it was: an empty text, a stray ATOM, a
    // compound or query without a name, an unknown word after an operator, a bond to an unknown
    // atom, a bond from an atom to itself, a CONF with three coordinate rows for two atoms, a
    // charge of 1e12, a closing parenthesis joined to a number, a NaN coordinate, a CONF naming an
    // unknown fragment, and a compound left unclosed.
    ExpectFailuresLeaveTheDocument("cpd", {
                                              "",
                                              "ATOM x ;\n",
                                              "COMPOUND\n",
                                              "COMPOUND { }\n",
                                              "QUERY { }\n",
                                              "QUERY q { AND { TOPOLOGY : ATOM a ; } NOTHING }\n",
                                              frag + "BOND x ( a , z ) ; } }\n",
                                              frag + "BOND x ( a , a ) ; } }\n",
                                              frag + "} CONF c1 ( f ) { COORDS : 1 , 2 , 3 ; 4 , 5 , 6 ; 7 , 8 , 9 ; } }\n",
                                              frag + "ATOM c CHARGE ( 1e12 ) ; } }\n",
                                              frag + "ATOM c COORD3D ( 1 2 3) ; } }\n",
                                              frag + "ATOM c COORD3D ( nan 2 3 ) ; } }\n",
                                              frag + "} CONF c1 ( nofrag ) { } }\n",
                                              frag,
                                          });
}

TEST_F(ImportQuendraReadTest, QueryWithoutFitKeepsItsOperatorTree)
{
    ASSERT_TRUE(Read(ReadText::TestFile("quendra/query.chm"))) << m_handler.GetErrorMessage();
    // Replaced atoms (a3, a4 by VECTOR, a6 by BLOB) are points; the ANGLE's
    // words past its three references are skipped; the BLOB that found no
    // point (pos1) leaves the TOLERANCE after it without a sphere to size; a
    // VECTOR from a point to itself builds nothing.
    const std::vector<std::string> expected = {
        "XXQuery 'shape1.root' <- XXTreeRoot '' colour=00ffffff",
        "XXQueryOp '' <- XXQuery 'shape1.root' op=0 root=0 colour=00ffffff",
        "XXAcceptorFeature 'Acceptor7' <- XXQuery 'shape1.root' at=5.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'acc7_tail' <- XXAcceptorFeature 'Acceptor7' type=HBAcceptor_Tail at=6.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'acc7_head' <- XXAcceptorFeature 'Acceptor7' type=HBAcceptor_Head at=5.00,0.00,0.00 colour=acceptor",
        "XXQueryOp '' <- XXQuery 'shape1.root' op=0 root=0 colour=00ffffff",
        "XXPointFeature 'Neg1' <- XXQuery 'shape1.root' type=Ionizable_Negative at=7.00,0.00,0.00 colour=negative",
        "XXQueryOp '' <- XXQuery 'shape1.root' op=0 root=0 colour=00ffffff",
        "XXShapeFeature 'shape-1' <- XXQuery 'shape1.root' points=2 tol=0.50 colour=00ffffff",
        "XXQueryOp 'Parent-1' <- XXQuery 'shape1.root' op=2 root=1 colour=00ffffff",
        "XXQueryOp 'topology.root1' <- XXQueryOp 'Parent-1' op=1 root=0 colour=00ffffff",
        "XXMolecule '' <- XXQueryOp 'topology.root1' colour=00ffffff",
        "XXAtom3d 'a1' <- XXMolecule '' at=0.00,0.00,0.00 colour=00929292",
        "XXQueryAtom 'QueryAtom' <- XXAtom3d 'a1' list=C N  colour=acceptor",
        "XXAtom3d 'a2' <- XXMolecule '' at=1.20,0.00,0.00 colour=000000f0",
        "XXAtom3d 'a5' <- XXMolecule '' at=1.20,1.20,0.00 colour=00929292",
        "XXPointFeature 'HYDROPHOB_arom2' <- XXQueryOp 'topology.root1' type=Hydrophobe_Aromatic at=0.00,3.10,0.00 colour=hydrophobe-aromatic",
        "XXPointFeature 'odd' <- XXQueryOp 'topology.root1' type= at=0.00,0.00,0.00 colour=acceptor",
        "XXDonorFeature 'donor1' <- XXQueryOp 'topology.root1' at=0.00,0.00,3.00 colour=donor",
        "XXPointFeature 'a3' <- XXDonorFeature 'donor1' type=HBDonor_Tail at=0.00,1.20,0.00 colour=donor",
        "XXPointFeature 'don_head' <- XXDonorFeature 'donor1' type=HBDonor_Head at=0.00,0.00,3.00 colour=donor",
        "XXAcceptorFeature 'lipid1' <- XXQueryOp 'topology.root1' at=2.00,2.00,0.00 colour=acceptor",
        "XXPointFeature 'a4' <- XXAcceptorFeature 'lipid1' type=HBAcceptor_Lipid at=0.00,0.00,1.20 colour=acceptor",
        "XXPointFeature 'HBA_lipid_head' <- XXAcceptorFeature 'lipid1' type=HBAcceptor_Lipid at=2.00,2.00,0.00 colour=acceptor",
        "XXAcceptorFeature 'vec2' <- XXQueryOp 'topology.root1' at=2.60,0.00,0.00 colour=acceptor",
        "XXPointFeature 'hp1' <- XXAcceptorFeature 'vec2' type=HBAcceptor_Tail at=3.10,0.00,0.00 colour=acceptor",
        "XXPointFeature 'acc_head' <- XXAcceptorFeature 'vec2' type=HBAcceptor_Head at=2.60,0.00,0.00 colour=acceptor",
        "XXRingAromaticFeature 'ring1' <- XXQueryOp 'topology.root1' at=0.00,0.00,5.00 colour=ring-aromatic",
        "XXPointFeature 'ring_centroid' <- XXRingAromaticFeature 'ring1' type=Ring_Aromatic_Centroid at=0.00,0.00,2.00 colour=ring-aromatic",
        "XXPointFeature 'ring_normal' <- XXRingAromaticFeature 'ring1' type=Ring_Aromatic_Normal at=0.00,0.00,5.00 colour=hydrophobe-aromatic",
        "XXPlaneFeature 'plane1' <- XXQueryOp 'topology.root1' at=0.00,0.00,2.00 colour=acceptor",
        "XXPlaneFeature '' <- XXQueryOp 'topology.root1' at=0.90,0.30,0.00 colour=acceptor",
        "XXCentroidFeature '' <- XXQueryOp 'topology.root1' at=0.80,0.40,0.00 colour=acceptor",
        "XXPointFeature 'a6' <- XXQueryOp 'topology.root1' type=Charged_Negative at=0.60,0.60,0.60 colour=negative",
        "XXDistanceFeature 'd1' <- XXQueryOp 'Parent-1' at=0.00,0.00,0.00 bounds=2.80,3.50 colour=acceptor",
        "XXAngleFeature 'ang1' <- XXQueryOp 'Parent-1' at=0.00,0.00,0.00 bounds=85.94,120.32 colour=acceptor",
        "XXDihedralFeature 'tor1' <- XXQueryOp 'Parent-1' at=0.00,0.00,0.00 colour=acceptor",
        "XXLocationFeature 'neg1' <- XXQueryOp 'Parent-1' at=0.60,0.60,0.60 r=1.80 colour=negative",
        "XXLocationFeature 'hydro1' <- XXQueryOp 'Parent-1' at=0.00,3.10,0.00 r=1.60 colour=hydrophobe-aromatic",
        "XXLocationFeature 'negion1' <- XXQueryOp 'Parent-1' at=3.10,0.00,0.00 r=1.60 colour=acceptor",
        "XXExclusionFeature 'ex1' <- XXQuery 'shape1.root' at=9.00,0.00,0.00 r=1.20 colour=007f7f7f",
        "XXQueryOp 'ex' <- XXQuery 'shape1.root' op=3 root=0 colour=00ffffff",
        "XXPointFeature 'q9' <- XXQueryOp 'ex' type=Point at=0.01,0.02,0.03 colour=acceptor",
        "XXPointFeature 'q10' <- XXQueryOp 'ex' type=Point at=0.04,0.05,0.06 colour=acceptor",
    };
    // Rows gives one line per object in tree order: class, label, parent, then the attributes it
    // draws or measures.
    EXPECT_EQ(QuendraTree::Rows(m_doc.GetTreeRoot()), expected);
    auto* query = static_cast<Object*>(m_doc.GetTreeRoot()->GetChild(0));
    char* text = nullptr;
    // Query-level attributes are kept as text properties on the query object.
    ASSERT_TRUE(query->GetProperty("Minimum Fit", text));
    EXPECT_STREQ(text, "2.50");
    Object* hp1 = query->FindDescendent("hp1");
    ASSERT_TRUE(hp1->GetProperty("Weight", text));
    // The WEIGHT given to hp1 is stored on that point as the text "2.0".
    EXPECT_STREQ(text, "2.0");
    Object* topology = query->FindDescendent("topology.root1");
    // The topology operator keeps these attributes as text; the Absent text keeps its commas and
    // spaces as read.
    const std::pair<const char*, const char*> texts[] = {
        {"QPropSource", "CATALYST"}, {"Present", "ring"}, {"Absent", "x1 , x2 y "}};
    for (const auto& [name, value] : texts) {
        ASSERT_TRUE(topology->GetProperty(name, text)) << name;
        EXPECT_STREQ(text, value) << name;
    }
    float intercept = 0;
    EXPECT_TRUE(topology->GetProperty("Intercept", intercept));
    EXPECT_FLOAT_EQ(intercept, 0.5f);
    ASSERT_TRUE(query->FindDescendent("don_head")->GetProperty("QueryMap", text));
    EXPECT_STREQ(text, "a/b c ");
    Object* constraints = query->FindDescendent("Parent-1");
    int32_t maps = 0;
    // The constraint operator counts its maps in ConstrMap and stores each map's references under
    // CMap_<n>_ref.
    EXPECT_TRUE(constraints->GetProperty("ConstrMap", maps));
    EXPECT_EQ(maps, 2);
    ASSERT_TRUE(constraints->GetProperty("CMap_2_ref", text));
    EXPECT_STREQ(text, "hp1 ");
}

TEST_F(ImportQuendraReadTest, QueryWithFitIsFlattened)
{
    // Inserts a FIT over Parent-1 and ex, marked ROOT, right after the object with COORD3D ( 4 5 6
    // ).
    const std::string text =
        Replace(ReadText::TestFile("quendra/query.chm"), "      COORD3D ( 4 5 6 ) ;\n  }\n",
                "      COORD3D ( 4 5 6 ) ;\n  }\n  FIT fit1 ( Parent-1 ex )\n  {\n    ATTRIBUTES : ROOT ;\n  }\n");
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    // The FIT is the first root: the OR under it hides everything below it
    // that is no feature (so the features of its topology operator with it),
    // the EXCLUDE all its children but the one PRESENT names.
    const std::vector<std::string> expected = {
        "XXQuery 'shape1.root' <- XXTreeRoot '' colour=00ffffff",
        "XXAcceptorFeature 'Acceptor7' <- XXQuery 'shape1.root' at=5.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'acc7_tail' <- XXAcceptorFeature 'Acceptor7' type=HBAcceptor_Tail at=6.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'acc7_head' <- XXAcceptorFeature 'Acceptor7' type=HBAcceptor_Head at=5.00,0.00,0.00 colour=acceptor",
        "XXPointFeature 'Neg1' <- XXQuery 'shape1.root' type=Ionizable_Negative at=7.00,0.00,0.00 colour=negative",
        "XXShapeFeature 'shape-1' <- XXQuery 'shape1.root' points=2 tol=0.50 colour=00ffffff",
        "XXExclusionFeature 'ex1' <- XXQuery 'shape1.root' at=9.00,0.00,0.00 r=1.20 colour=007f7f7f",
        "XXPointFeature 'q9' <- XXQuery 'shape1.root' type=Point at=0.01,0.02,0.03 colour=acceptor",
    };
    // Every QueryOp disappears; q10 goes with them and q9 is kept, as is ex1.
    EXPECT_EQ(QuendraTree::Rows(m_doc.GetTreeRoot()), expected);
}

TEST_F(ImportQuendraReadTest, NamesOfReplacedAtomsFollowTheirPoints)
{
    // a2 becomes a point by the VECTOR and a3 by the BLOB; the later records
    // that name them find the points (or, for a bond, nothing to bond).
    const std::string head = "QUERY q {\n AND t {\n  TOPOLOGY :\n"
                             "   ATOM a1 ELEMENTS ( C ) COORD3D ( 0 0 0 ) ;\n"
                             "   ATOM a2 ELEMENTS ( C ) COORD3D ( 100 0 0 ) ;\n"
                             "   ATOM a3 ELEMENTS ( C ) COORD3D ( 0 100 0 ) ;\n"
                             "  OBJECTS :\n   POINT h COORD3D ( 0 0 100 )\n"
                             "   VECTOR donor HEAD ( h ) TAIL ( a2 ) ;\n"
                             "  CONSTRAINTS :\n   BLOB b1 ( t/a3 ) COORD2D ( 0 0 ) COORD3D ( 0 200 0 ) ;\n";
    // The CENTROID and the plane come after the replacements, so their references a2 and a3 must
    // resolve to the points.
    ASSERT_TRUE(Read(head + "  OBJECTS :\n   CENTROID ( a1 a2 a3 ) ;\n   LEAST_SQ_PLANE ( a1 a2 a3 ) ;\n }\n}\n"))
        << m_handler.GetErrorMessage();
    Object* root = m_doc.GetTreeRoot();
    // a2 is no longer an atom, only a point feature.
    EXPECT_EQ(root->FindDescendent("a2", Atom::classType), nullptr);
    EXPECT_NE(root->FindDescendent("a2", PointFeature::classType), nullptr);
    auto* centroid = static_cast<CentroidFeature*>(root->FindDescendent(std::string(), CentroidFeature::classType));
    DescendentIterator centroids(root, CentroidFeature::classType, false);
    centroid = static_cast<CentroidFeature*>(centroids.GetNext());
    ASSERT_NE(centroid, nullptr);
    // All three references are monitored, and the second of them, a2, is the point.
    EXPECT_EQ(centroid->GetNumItemsMonitoring(), 3);
    EXPECT_TRUE(centroid->GetItem(1)->IsA(PointFeature::classType));

    ChemDoc other;
    // A bond naming a replaced atom has nothing to bond to, so the whole read fails and the new
    // document stays empty.
    EXPECT_FALSE(ReadText::Import(m_handler, head + "  TOPOLOGY :\n   BOND x ( a1 a2 ) ;\n }\n}\n", other.GetTreeRoot()));
    EXPECT_EQ(other.GetTreeRoot()->GetNumChildren(), 0);
}

TEST_F(ImportQuendraReadTest, NothingOfOneReadReachesTheNext)
{
    // This read ends with a distance constraint current and points placed.
    const std::string first = "QUERY q { AND t { TOPOLOGY : ATOM a1 COORD3D ( 0 0 0 ) ; ATOM a2 COORD3D ( 100 0 0 ) ;"
                              " CONSTRAINTS : DISTANCE d ( a1 a2 ) } }\n";
    {
        ChemDoc closed;
        ASSERT_TRUE(ReadText::Import(m_handler, first, closed.GetTreeRoot())) << m_handler.GetErrorMessage();
    }
    // The distance of the closed document is no longer the current constraint,
    // nor the last point that of the read before.
    ASSERT_TRUE(Read("QUERY r { AND u { CONSTRAINTS : BETWEEN ( 1 2 ) } INCLUDE HYDROPHOBIC p { OBJECTS :"
                     " FEATUREPOINT x ; } }\n"))
        << m_handler.GetErrorMessage();
    auto* point = static_cast<PointFeature*>(m_doc.GetTreeRoot()->FindDescendent("p", PointFeature::classType));
    ASSERT_NE(point, nullptr);
    // The point stays at the origin instead of taking the earlier read's last position.
    EXPECT_EQ(point->GetXYZ().GetX(), 0.0);
}

TEST_F(ImportQuendraReadTest, BlobsWithoutParentOrPointTakeNothing)
{
    // The weight of an earlier object does not reach a BLOB without a parent;
    // a BLOB that finds no point leaves TOLERANCE and COORD3D nothing to change.
    ASSERT_TRUE(Read("QUERY q { AND t { OBJECTS : POINT p COORD3D ( 0 0 0 ) } AND w { OBJECTS : POINT z }"
                     " ATTRIBUTES : WEIGHT ( w 3 ) ;"
                     " AND c { CONSTRAINTS : BLOB hydro1 ( p ) COORD2D ( 0 0 ) COORD3D ( 100 0 0 ) TOLERANCE ( 300 )"
                     " BLOB b2 ( x/none ) COORD2D ( 0 0 ) COORD3D ( 0 0 0 ) TOLERANCE ( 900 ) COORD3D ( 500 0 0 ) } }\n"))
        << m_handler.GetErrorMessage();
    Object* root = m_doc.GetTreeRoot();
    auto* point = static_cast<PointFeature*>(root->FindDescendent("p", PointFeature::classType));
    char* weight = nullptr;
    EXPECT_FALSE(point->GetProperty("Weight", weight));
    EXPECT_NEAR(point->GetXYZ().GetX(), 1.0, 1e-6);
    auto* blob = static_cast<LocationFeature*>(root->FindDescendent("hydro1", LocationFeature::classType));
    ASSERT_NE(blob, nullptr);
    EXPECT_FLOAT_EQ(blob->GetRadius(), 3.0f);
    EXPECT_EQ(root->FindDescendent("b2"), nullptr);
}

TEST_F(ImportQuendraReadTest, DeeplyNestedOperatorsAreReadAndFlattened)
{
    // Each operator takes the one before as its child: a chain as deep as the
    // file is long, which the FIT flattens without recursion.
    constexpr int depth = 100000;
    std::string text = "QUERY deep {\n AND op0 { OBJECTS : POINT p0 }\n";
    for (int i = 1; i < depth; ++i)
        text += " AND op" + std::to_string(i) + " ( op" + std::to_string(i - 1) + " ) { }\n";
    // The FIT names the last operator of the chain and is marked ROOT, so the whole chain is
    // flattened.
    text += " FIT f ( op" + std::to_string(depth - 1) + " ) { ATTRIBUTES : ROOT ; }\n}\n";
    ASSERT_TRUE(Read(text)) << m_handler.GetErrorMessage();
    Object* query = static_cast<Object*>(m_doc.GetTreeRoot()->GetChild(0));
    // After flattening only the point p0 remains under the query.
    ASSERT_EQ(query->GetNumChildren(), 1);
    EXPECT_EQ(static_cast<Object*>(query->GetChild(0))->GetLabel(), "p0");
}

TEST_F(ImportQuendraReadTest, QueryFileHandlerReadsAsTheCompoundHandler)
{
    // Its second post-processing pass finds nothing left to do.
    for (const char* name : {"quendra/compound.cpd", "quendra/query.chm"}) {
        // Both handlers read each file into their own documents, which must give the same
        // description.
        ImportQuendraChm chm;
        ChemDoc byChm;
        ChemDoc byCpd;
        ASSERT_TRUE(ReadText::Import(chm, ReadText::TestFile(name), byChm.GetTreeRoot())) << chm.GetErrorMessage();
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile(name), byCpd.GetTreeRoot()));
        EXPECT_EQ(DocumentText::Describe(byChm), DocumentText::Describe(byCpd)) << name;
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
