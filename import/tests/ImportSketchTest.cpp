// Sketch files written by a record writer here, in both byte orders: atoms,
// bonds and their codes, query atoms and bonds, abbreviated groups, features,
// the configuration block, and damaged files (cut records, sizes below 2,
// numbers that are not finite, tables naming the wrong objects).

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/SubUnit.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/GeometryMonitor.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportSketch.h"
#include "import/tests/ReadText.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Writes sketch records: tag, 16-bit size counting its own two bytes, payload;
// low byte first, or high byte first with the floats reversed too.
class SketchWriter {
public:
    // The byte order chosen here applies to every Word and Float this writer makes; Byte has no
    // order, so tags and one-byte codes read the same in both kinds of file.
    explicit SketchWriter(bool highFirst) : m_highFirst(highFirst) {}

    // Only the low 16 bits survive: 272 (0x0110) becomes 0x10 0x01 low-first and 0x01 0x10
    // high-first, and any value from 65536 up wraps.
    std::string Word(int value) const
    {
        const char low = static_cast<char>(value & 0xFF);
        const char high = static_cast<char>((value >> 8) & 0xFF);
        return m_highFirst ? std::string{high, low} : std::string{low, high};
    }
    // The float's four bytes are taken as the host holds them in memory; high-first reverses all
    // four, in step with the two bytes of Word.
    std::string Float(float value) const
    {
        char bytes[4];
        std::memcpy(bytes, &value, 4);
        std::string text(bytes, 4);
        if (m_highFirst)
            text = std::string(text.rbegin(), text.rend());
        return text;
    }
    // Values are cut to their low 8 bits, so tags and codes above 255 cannot be written with it.
    static std::string Byte(int value) { return std::string(1, static_cast<char>(value)); }

    // The size word counts the payload plus its own two bytes but not the tag: Record(22, two
    // floats) is tag, size 10, eight payload bytes, eleven bytes in all. Returning the writer lets
    // the calls below be chained.
    SketchWriter& Record(int tag, const std::string& payload)
    {
        bytes += Byte(tag) + Word(static_cast<int>(payload.size()) + 2) + payload;
        return *this;
    }
    // Four bytes in all, tag 1, size 3 and payload byte 3; low-first that is the first accepted
    // case of the content test.
    SketchWriter& Version() { return Record(1, Byte(3)); }
    // Open and Close carry no payload, so each is three bytes with size 2; they bracket a nested
    // level such as an abbreviated group's.
    SketchWriter& Open() { return Record(19, ""); }
    SketchWriter& Close() { return Record(20, ""); }
    // Every Object record starts a new object, and the tests count them from 0 in file order to
    // get the indices that bonds and features name.
    SketchWriter& Object(int type) { return Record(3, Byte(type)); }
    SketchWriter& Molecule() { return Object(12); }
    // An element record follows only for non-carbon atoms, so a carbon relies on the reader taking
    // 6 when none comes; records written right after this call, such as charge or label, apply to
    // this atom.
    SketchWriter& Atom(float x, float y, int element = 6)
    {
        Object(33).Record(22, Float(x) + Float(y));
        return element == 6 ? *this : Record(23, Word(element));
    }
    // Record 39 holds the two object indices and 40 the one-byte bond code; the stereo record 41
    // is left out when stereo is 0.
    SketchWriter& Bond(int first, int second, int code = 1, int stereo = 0)
    {
        Object(32).Record(39, Word(first) + Word(second)).Record(40, Byte(code));
        return stereo == 0 ? *this : Record(41, Byte(stereo));
    }
    // A feature naming the objects by index.
    SketchWriter& Feature(int type, const std::vector<int>& items, float first = 0.0f, float second = 0.0f)
    {
        // The count in record 67 is taken from items, so it agrees with the index words of record
        // 68 unless a test writes the two records by hand.
        std::string indices;
        for (int item : items)
            indices += Word(item);
        Object(type).Record(67, Word(static_cast<int>(items.size()))).Record(68, indices);
        // first goes to records 70 and 73 and second to 71 and 75; the tests read a distance's
        // bounds from both, an exclusion's radius from second and a point offset from first.
        return Record(70, Float(first)).Record(71, Float(second)).Record(73, Float(first)).Record(75, Float(second));
    }

    // The file built so far; public so that tests can cut, extend or flip its bytes directly.
    std::string bytes;

private:
    bool m_highFirst;
};

// Objects: 0 the molecule, 1 C, 2 O charged and labelled, 3 C, then the
// bonds 1-2 (double, wedged) and 2-3.
std::string SmallMolecule(bool highFirst)
{
    // The charge byte 17 (record 27) and the label (record 25, a zero byte then "O1") follow the
    // oxygen's Atom call, so they apply to object 2; the bonds name objects 1 to 3, which the
    // fixture's Bonds() lists as atoms 0 to 2.
    SketchWriter w(highFirst);
    w.Version().Molecule().Atom(100, 50).Atom(200, 50, 8).Record(27, SketchWriter::Byte(17));
    w.Record(25, SketchWriter::Byte(0) + "O1").Atom(300, -50).Bond(1, 2, 2, 1).Bond(2, 3);
    // This closing record is the file's last three bytes; the end-of-data and damage tests cut
    // into it.
    w.Close();
    return w.bytes;
}

template <typename T>
std::vector<T*> SketchObjects(const Object* parent)
{
    // Results come in DescendentIterator's order, which the tests index as file order: atoms[1] of
    // SmallMolecule is the oxygen.
    std::vector<T*> found;
    DescendentIterator walk(parent, T::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        found.push_back(static_cast<T*>(object));
    return found;
}

class ImportSketchTest : public ReadText::ReaderTest<ImportSketch> {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Hydrogen adding is switched off before every test, so the atom counts checked below are
        // those the file holds.
        Importer::SetAddHydrogens(false);
    }
    // Full import into m_root; false comes back when nothing was built, as
    // FileThatBuildsNothingFailsAndLeavesTheDocument shows.
    bool Read(const std::string& bytes) { return ReadText::Import(m_handler, bytes, &m_root); }
    // Runs only the handler's content check over the bytes, from an in-memory archive, without
    // building anything.
    bool Test(const std::string& bytes)
    {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        return m_handler.Test(ar);
    }
    // The bond of two atoms as "i-j type wedge", by the atoms' places in the tree.
    std::vector<std::string> Bonds() { return Bonds(&m_root); }
    // Each bond's ends become their places among all Atom3d descendants of root, with type and
    // wedge printed as enum numbers; an end that is none of those atoms prints "?", so a bond to a
    // non-atom would show in the list.
    static std::vector<std::string> Bonds(const Object* root)
    {
        const std::vector<Atom3d*> atoms = SketchObjects<Atom3d>(root);
        const auto place = [&atoms](Bondable* atom) {
            for (size_t i = 0; i < atoms.size(); ++i)
                if (atoms[i] == atom)
                    return std::to_string(i);
            return std::string("?");
        };
        std::vector<std::string> list;
        for (Bond* bond : SketchObjects<Bond>(root))
            list.push_back(place(bond->GetAtom1()) + "-" + place(bond->GetAtom2()) + " " +
                           std::to_string(bond->GetType()) + " " + std::to_string(bond->GetWedge()));
        return list;
    }

    TreeRoot m_root;
};

// File-type matching is case-sensitive, and Copy hands back a new handler, owned here through
// unique_ptr, that answers the same type.
TEST_F(ImportSketchTest, HandlerAnswers)
{
    EXPECT_EQ(m_handler.GetFileType(), "skc");
    EXPECT_TRUE(m_handler.IsFileType("skc"));
    EXPECT_FALSE(m_handler.IsFileType("SKC"));
    EXPECT_EQ(m_handler.GetFilterString(), "MDL Sketch (*.skc)|*.skc|");
    EXPECT_FALSE(m_handler.IsBinary());
    EXPECT_FALSE(m_handler.IsExporter());
    std::unique_ptr<Importer> copy(m_handler.Copy());
    EXPECT_EQ(copy->GetFileType(), "skc");
}

// Each case is a first record in SketchWriter's layout, tag then size word in either byte order
// then payload. A version record is accepted with size 3 and payload byte 3 or 4, and the
// configuration tag 122 with size 3 even without its payload byte; a wrong size, payload byte 5, a
// cut record, an Open record first and an empty file are rejected.
TEST_F(ImportSketchTest, ContentTestTakesVersionOrConfigurationFirst)
{
    const std::pair<std::string, bool> cases[] = {
        {std::string("\x01\x03\x00\x03", 4), true},
        {std::string("\x01\x00\x03\x04", 4), true},
        {std::string("\x01\x03\x00\x05", 4), false},
        {std::string("\x01\x04\x00\x03", 4), false},
        {std::string("\x7a\x03\x00", 3), true},
        {std::string("\x7a\x00\x03\x09", 4), true},
        {std::string("\x7a\x05\x00\x00", 4), false},
        {std::string("\x01\x03\x00", 3), false},
        {std::string("\x13\x02\x00\x00", 4), false},
        {"", false},
    };
    // On failure the bytes are printed escaped, since most cases are not text.
    for (const auto& [bytes, accepted] : cases)
        EXPECT_EQ(Test(bytes), accepted) << testing::PrintToString(bytes);
}

// Both documents are described as text and compared with a 1e-6 tolerance on numbers. The final
// check that the text names an Atom3d keeps two empty descriptions from passing as equal.
TEST_F(ImportSketchTest, BothByteOrdersReadTheSameMolecule)
{
    ChemDoc lowFirst;
    ChemDoc highFirst;
    ASSERT_TRUE(ReadText::Import(m_handler, SmallMolecule(false), lowFirst.GetTreeRoot()))
        << m_handler.GetErrorMessage();
    ASSERT_TRUE(ReadText::Import(m_handler, SmallMolecule(true), highFirst.GetTreeRoot()))
        << m_handler.GetErrorMessage();
    // The message read here is the one left by the high-first import, the later of the two.
    EXPECT_EQ(m_handler.GetErrorMessage(), "");
    const std::string low = DocumentText::Describe(lowFirst);
    EXPECT_TRUE(DocumentText::SameWithin(low, DocumentText::Describe(highFirst), 1e-6))
        << DocumentText::FirstDifference(low, DocumentText::Describe(highFirst));
    EXPECT_NE(low.find("Atom3d"), std::string::npos);
}

// Positions are divided by 100 and y is negated: the first atom at (100, 50) comes out at (1,
// -0.5, 0) and the third, at y -50, at 0.5. The oxygen takes its element's colour, charge +1 from
// byte 17 and its label, and the file's double wedged bond between objects 1 and 2 shows as atoms
// 0-1.
TEST_F(ImportSketchTest, AtomsArePlacedScaledWithYDownChargedAndLabelled)
{
    ASSERT_TRUE(Read(SmallMolecule(false))) << m_handler.GetErrorMessage();
    ASSERT_EQ(ReadText::Molecules(&m_root).size(), 1u);
    const std::vector<Atom3d*> atoms = SketchObjects<Atom3d>(&m_root);
    ASSERT_EQ(atoms.size(), 3u);
    const Point3d first = atoms[0]->GetXYZ();
    EXPECT_FLOAT_EQ(first.GetX(), 1.0f);
    EXPECT_FLOAT_EQ(first.GetY(), -0.5f);
    EXPECT_FLOAT_EQ(first.GetZ(), 0.0f);
    EXPECT_FLOAT_EQ(atoms[2]->GetXYZ().GetY(), 0.5f);
    EXPECT_EQ(atoms[0]->GetElement()->GetAtomicNumber(), 6);
    EXPECT_EQ(atoms[1]->GetElement()->GetAtomicNumber(), 8);
    EXPECT_EQ(atoms[1]->GetColor().GetRGB(), atoms[1]->GetElement()->GetColor().GetRGB());
    EXPECT_EQ(atoms[1]->GetFormalCharge().GetNumerator(), 1);
    EXPECT_EQ(atoms[1]->GetLabel(), "O1");
    EXPECT_EQ(Bonds(), (std::vector<std::string>{"0-1 4 1", "1-2 1 0"}));
}

// The charge is the byte minus 16: 17 gives +1, 15 gives -1, 16 gives 0 and 13 gives -3. Each case
// reads into its own root, so the front atom is the only one.
TEST_F(ImportSketchTest, ChargeByteCountsFromSixteen)
{
    for (const auto& [code, charge] : {std::pair{17, 1}, {15, -1}, {16, 0}, {13, -3}}) {
        TreeRoot root;
        SketchWriter w(false);
        w.Version().Molecule().Atom(0, 0).Record(27, SketchWriter::Byte(code)).Close();
        ASSERT_TRUE(ReadText::Import(m_handler, w.bytes, &root));
        EXPECT_EQ(SketchObjects<Atom3d>(&root).front()->GetFormalCharge().GetNumerator(), charge) << code;
    }
}

// Bond code and stereo code: the bond type, wedge and query list they give.
TEST_F(ImportSketchTest, BondAndStereoCodes)
{
    // queryList is null when no query objects may appear, otherwise the text the query bond's list
    // must equal.
    struct Case {
        int code;
        int stereo;
        Bond::BondType type;
        Bond::WedgeType wedge;
        const char* queryList;
    };
    // Codes 0 to 4 give plain bond types, 5 to 8 a single bond plus a query bond listing the
    // allowed orders, and 9 a plain single bond. Stereo 1 gives a solid wedge, 6 a hashed one and
    // 4 no wedge.
    const Case cases[] = {
        {0, 0, Bond::Ionic, Bond::NoWedge, nullptr},
        {1, 0, Bond::Single, Bond::NoWedge, nullptr},
        {2, 0, Bond::Double, Bond::NoWedge, nullptr},
        {3, 0, Bond::Triple, Bond::NoWedge, nullptr},
        {4, 0, Bond::Aromatic, Bond::NoWedge, nullptr},
        {5, 0, Bond::Single, Bond::NoWedge, "Single double "},
        {6, 0, Bond::Single, Bond::NoWedge, "Single Aromatic "},
        {7, 0, Bond::Single, Bond::NoWedge, "double Aromatic "},
        {8, 0, Bond::Single, Bond::NoWedge, "Single double Aromatic "},
        {9, 0, Bond::Single, Bond::NoWedge, nullptr},
        {1, 1, Bond::Single, Bond::SolidWedge, nullptr},
        {1, 6, Bond::Single, Bond::HashedWedge, nullptr},
        {1, 4, Bond::Single, Bond::NoWedge, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " stereo " << c.stereo);
        TreeRoot root;
        // High-first here, so this table also covers that byte order.
        SketchWriter w(true);
        w.Version().Molecule().Atom(0, 0).Atom(100, 0).Bond(1, 2, c.code, c.stereo).Close();
        ASSERT_TRUE(ReadText::Import(m_handler, w.bytes, &root)) << m_handler.GetErrorMessage();
        const std::vector<Bond*> bonds = SketchObjects<Bond>(&root);
        ASSERT_EQ(bonds.size(), 1u);
        EXPECT_EQ(bonds[0]->GetType(), c.type);
        EXPECT_EQ(bonds[0]->GetWedge(), c.wedge);
        const std::vector<QueryBond*> queries = SketchObjects<QueryBond>(&root);
        const std::vector<Query*> roots = SketchObjects<Query>(&root);
        // Without a query code neither a QueryBond nor a Query root may be created.
        if (c.queryList == nullptr) {
            EXPECT_TRUE(queries.empty());
            EXPECT_TRUE(roots.empty());
            continue;
        }
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0]->GetList(), c.queryList);
        // The molecule moved under a new query.
        ASSERT_EQ(roots.size(), 1u);
        // The Query takes the molecule's place as the root's only child.
        ASSERT_EQ(root.GetNumChildren(), 1);
        EXPECT_EQ(root.GetChild(0), roots[0]);
        EXPECT_EQ(ReadText::Molecules(&root).front()->GetParent(), roots[0]);
    }
}

// Record 24, after the second atom, holds a count byte and three element words, 7, 8 and 16. The
// reader makes an Or query atom listing "N O S ", gives the atom the first element of the list,
// and moves the molecule under a Query as it does for query bonds.
TEST_F(ImportSketchTest, AtomListBecomesAnOrQueryAtom)
{
    SketchWriter w(false);
    w.Version().Molecule().Atom(0, 0).Atom(100, 0);
    w.Record(24, SketchWriter::Byte(3) + w.Word(7) + w.Word(8) + w.Word(16));
    w.Bond(1, 2).Close();
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    const std::vector<QueryAtom*> queries = SketchObjects<QueryAtom>(&m_root);
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0]->GetOp(), QueryOp::Or);
    EXPECT_EQ(queries[0]->GetList(), "N O S ");
    const std::vector<Atom3d*> atoms = SketchObjects<Atom3d>(&m_root);
    EXPECT_EQ(atoms[1]->GetElement()->GetAtomicNumber(), 7);
    ASSERT_EQ(SketchObjects<Query>(&m_root).size(), 1u);
    EXPECT_TRUE(ReadText::Molecules(&m_root).front()->HasAncestor(Query::classType));
    // A list that does not fit its count is no record.
    TreeRoot root;
    SketchWriter cut(false);
    cut.Version().Molecule().Atom(0, 0).Record(24, SketchWriter::Byte(3) + cut.Word(7)).Close();
    // The import still succeeds; only the query atom is missing.
    ASSERT_TRUE(ReadText::Import(m_handler, cut.bytes, &root));
    EXPECT_TRUE(SketchObjects<QueryAtom>(&root).empty());
}

// The configuration record 122 comes before the version, with its own object, position and unknown
// record 99 up to a Close; none of it is built, so the only atom is the one after the version,
// whose x of 100 reads as 1.0, and the content test still accepts the file.
TEST_F(ImportSketchTest, ConfigurationBlockFirstIsSkipped)
{
    SketchWriter w(true);
    w.Record(122, SketchWriter::Byte(9)).Object(33).Record(22, w.Float(5) + w.Float(5)).Record(99, "xyz").Close();
    w.Version().Molecule().Atom(100, 0).Close();
    EXPECT_TRUE(Test(w.bytes));
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    const std::vector<Atom3d*> atoms = SketchObjects<Atom3d>(&m_root);
    ASSERT_EQ(atoms.size(), 1u);
    EXPECT_FLOAT_EQ(atoms[0]->GetXYZ().GetX(), 1.0f);
}

// A methyl group abbreviated: C(0) bonded to the placeholder (1); the group's
// level holds its own C(0) bonded to the attachment atom (1), which is the
// level's last atom.
std::string AbbreviatedGroup(int groupLevelAtoms)
{
    // The placeholder is the second outer atom, with element word 272 and label "Me", and the
    // level opened after it holds the group. groupLevelAtoms puts 0, 1 or 2 atoms there, and only
    // with 2 a double wedged bond between them. The bond 1-2 after the level's Close joins the
    // outer carbon to the placeholder.
    SketchWriter w(false);
    w.Version().Molecule().Atom(0, 0).Atom(100, 0).Record(23, w.Word(272));
    w.Record(25, SketchWriter::Byte(0) + "Me").Open();
    if (groupLevelAtoms > 0)
        w.Atom(100, 0);
    if (groupLevelAtoms > 1)
        w.Atom(150, 0).Bond(0, 1, 2, 1);
    w.Close().Bond(1, 2).Close();
    return w.bytes;
}

// After joining only two atoms remain, the outer carbon and the group's carbon under the SubUnit
// labelled "Me"; the placeholder and the attachment atom are gone. The bond left is single without
// wedge, so it keeps the outer bond's type, not that of the group's double wedged bond.
TEST_F(ImportSketchTest, AbbreviatedGroupIsJoinedInPlaceOfItsPlaceholder)
{
    ASSERT_TRUE(Read(AbbreviatedGroup(2))) << m_handler.GetErrorMessage();
    const std::vector<SubUnit*> groups = SketchObjects<SubUnit>(&m_root);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->GetLabel(), "Me");
    const std::vector<Atom3d*> atoms = SketchObjects<Atom3d>(&m_root);
    ASSERT_EQ(atoms.size(), 2u);
    EXPECT_EQ(atoms[1]->GetParent(), groups[0]);
    // The outer carbon bonded to the group's carbon as it was to the placeholder.
    EXPECT_EQ(Bonds(), (std::vector<std::string>{"0-1 1 0"}));
}

// With 0 group atoms two atoms remain and with 1 three: nothing is removed, and the outer bond is
// the only bond.
TEST_F(ImportSketchTest, GroupWithoutItsOwnAtomsJoinsNothing)
{
    // No atom in the group's level: the placeholder would be its own
    // attachment. One atom without a bond: no neighbour to join.
    for (int groupLevelAtoms : {0, 1}) {
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, AbbreviatedGroup(groupLevelAtoms), &root)) << groupLevelAtoms;
        EXPECT_EQ(SketchObjects<Atom3d>(&root).size(), 2u + static_cast<size_t>(groupLevelAtoms));
        EXPECT_EQ(SketchObjects<Bond>(&root).size(), 1u);
    }
}

TEST_F(ImportSketchTest, BondsJoinOnlyTwoDistinctAtoms)
{
    // Only the last bond, between the first two atoms, is built; the others name the molecule, the
    // centroid, one atom twice, or an index past the objects read.
    SketchWriter w(false);
    // Objects: 0 molecule, 1 and 2 atoms, 3 a centroid, then bonds to the
    // molecule, to the centroid, to one atom twice, past the table.
    w.Version().Molecule().Atom(0, 0).Atom(100, 0).Atom(0, 100).Feature(54, {1, 2});
    w.Bond(0, 1).Bond(1, 4).Bond(2, 2).Bond(1, 400).Bond(1, 2).Close();
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    EXPECT_EQ(Bonds(), (std::vector<std::string>{"0-1 1 0"}));
}

TEST_F(ImportSketchTest, FeaturesFromTheObjectsTheyName)
{
    SketchWriter w(false);
    // Objects: 0 molecule, 1-3 atoms, 4 distance, 5 exclusion, 6 point offset,
    // 7 centroid.
    w.Version().Molecule().Atom(0, 0).Atom(300, 0).Atom(0, 400);
    w.Feature(56, {1, 2}, 2.5f, 3.5f).Feature(63, {3}, 0.0f, 1.5f).Feature(49, {1, 2}, 0.5f);
    w.Feature(54, {1, 2, 3}).Close();
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    const Molecule* molecule = ReadText::Molecules(&m_root).front();
    const std::vector<DistanceFeature*> distances = SketchObjects<DistanceFeature>(&m_root);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0]->GetParent(), molecule);
    EXPECT_FLOAT_EQ(distances[0]->GetLower(), 2.5f);
    EXPECT_FLOAT_EQ(distances[0]->GetUpper(), 3.5f);
    const std::vector<ExclusionFeature*> exclusions = SketchObjects<ExclusionFeature>(&m_root);
    ASSERT_EQ(exclusions.size(), 1u);
    EXPECT_FLOAT_EQ(exclusions[0]->GetRadius(), 1.5f);
    const std::vector<PointOffsetFeature*> offsets = SketchObjects<PointOffsetFeature>(&m_root);
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_TRUE(offsets[0]->GetIsPercent());
    EXPECT_FLOAT_EQ(offsets[0]->GetOffset(), 0.5f);
    EXPECT_EQ(SketchObjects<CentroidMonitor>(&m_root).size(), 1u);
}

// Only the hand-written feature is built: its count of 500 is cut to the two index words present,
// naming atoms 1 and 2. So there is one GeometryMonitor in all and it is a distance; the distance
// of one atom, the one naming index 90 and the exclusion on the bond (object 3) are dropped.
TEST_F(ImportSketchTest, FeaturesOfTooFewOrWrongObjectsAreNotBuilt)
{
    SketchWriter w(false);
    // Objects: 0 molecule, 1-2 atoms, 3 a bond, then a distance of one atom,
    // of an index past the table, an exclusion on the bond.
    w.Version().Molecule().Atom(0, 0).Atom(300, 0).Bond(1, 2);
    w.Feature(56, {1}).Feature(56, {1, 90}).Feature(63, {3});
    // A count past the indices the payload holds reads only those.
    w.Object(56).Record(67, w.Word(500)).Record(68, w.Word(1) + w.Word(2));
    w.Close();
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    EXPECT_EQ(SketchObjects<GeometryMonitor>(&m_root).size(), 1u);
    EXPECT_EQ(SketchObjects<DistanceFeature>(&m_root).size(), 1u);
    EXPECT_EQ(SketchObjects<ExclusionFeature>(&m_root).size(), 0u);
}

// With no current molecule the centroid is parented to the import target, m_root here, though its
// atoms lie in the molecule.
TEST_F(ImportSketchTest, FeatureWithoutMoleculeGoesUnderTheTarget)
{
    SketchWriter w(false);
    // A nested level's end clears the molecule; the centroid that follows
    // names the outer level's atoms.
    w.Version().Molecule().Atom(0, 0).Atom(300, 0).Open().Close().Feature(54, {1, 2}).Close();
    ASSERT_TRUE(Read(w.bytes)) << m_handler.GetErrorMessage();
    const std::vector<CentroidMonitor*> centroids = SketchObjects<CentroidMonitor>(&m_root);
    ASSERT_EQ(centroids.size(), 1u);
    EXPECT_EQ(centroids[0]->GetParent(), &m_root);
}

// Three endings read alike: the whole file, the file followed by a zero tag and bytes never
// parsed, and the file without its last three bytes, exactly its closing record. Each gives three
// atoms, two bonds and no message.
TEST_F(ImportSketchTest, EndOfDataAfterAWholeRecordOrAtTagZeroIsNormal)
{
    const std::string file = SmallMolecule(false);
    for (const std::string& bytes : {file, file + std::string(1, '\0') + "garbage", file.substr(0, file.size() - 3)}) {
        TreeRoot root;
        EXPECT_TRUE(ReadText::Import(m_handler, bytes, &root)) << m_handler.GetErrorMessage();
        EXPECT_EQ(m_handler.GetErrorMessage(), "");
        EXPECT_EQ(SketchObjects<Atom3d>(&root).size(), 3u);
        // Also without the level's close.
        EXPECT_EQ(Bonds(&root).size(), 2u);
    }
    // A close with no level open is passed over.
    TreeRoot root;
    SketchWriter w(false);
    // Two Closes come before any Open, and the import still succeeds.
    w.Version().Close().Close().Open().Molecule().Atom(0, 0).Close();
    EXPECT_TRUE(ReadText::Import(m_handler, w.bytes, &root));
}

// Damage stops the reading at the record at fault: what was read before it
// stays, bonds of the level left open included.
TEST_F(ImportSketchTest, DamagedFileKeepsWhatWasReadBeforeTheDamage)
{
    // In the first two cases removing one byte (low-first) or two (high-first) leaves the
    // three-byte Close incomplete, so the damage is reported at its start, three bytes before the
    // end of the whole file.
    const std::string lowFirst = SmallMolecule(false);
    const std::string highFirst = SmallMolecule(true);
    // The molecule's second bond cut in the record of its atoms.
    const std::string secondBondCut = lowFirst.substr(0, lowFirst.size() - 10);
    SketchWriter nan(false);
    nan.Version().Molecule().Atom(0, 0).Atom(100, 0).Bond(1, 2);
    // The NaN position record is 11 bytes, tag, size and two floats, so it starts 11 bytes from
    // the end; the Object record before it has already made the third atom.
    nan.Object(33).Record(22, nan.Float(std::numeric_limits<float>::quiet_NaN()) + nan.Float(0));
    SketchWriter infinite(false);
    // The infinite float is in record 71, and records 71, 73 and 75 are 7 bytes each, so the
    // damage lies 21 bytes from the end and no exclusion is built.
    infinite.Version().Molecule().Atom(0, 0).Feature(63, {1}, 0.0f, std::numeric_limits<float>::infinity());
    struct Case {
        std::string bytes;
        size_t offset;
        size_t atoms;
        std::vector<std::string> bonds;
    };
    const Case cases[] = {
        {lowFirst.substr(0, lowFirst.size() - 1), lowFirst.size() - 3, 3, {"0-1 4 1", "1-2 1 0"}},
        {highFirst.substr(0, highFirst.size() - 2), highFirst.size() - 3, 3, {"0-1 4 1", "1-2 1 0"}},
        {secondBondCut, secondBondCut.size() - 4, 3, {"0-1 4 1"}},
        {nan.bytes, nan.bytes.size() - 11, 3, {"0-1 1 0"}},
        {infinite.bytes, infinite.bytes.size() - 21, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        TreeRoot root;
        ASSERT_TRUE(ReadText::Import(m_handler, c.bytes, &root)) << m_handler.GetErrorMessage();
        // The message gives the byte offset of the faulty record and is set although the import
        // returns true.
        EXPECT_EQ(m_handler.GetErrorMessage(),
                  "Sketch file damaged at offset " + std::to_string(c.offset) + ": the objects before it were read.");
        EXPECT_EQ(SketchObjects<Atom3d>(&root).size(), c.atoms);
        EXPECT_EQ(Bonds(&root), c.bonds);
        EXPECT_TRUE(SketchObjects<ExclusionFeature>(&root).empty());
    }
}

// The first three cases fail just past the 4-byte version record: 5 and 6 bytes cut the molecule's
// Object record, and the third has an Open record whose size 1 is below 2. The last two build no
// object: an unknown record and an empty level, and in the fifth a zero tag before a whole
// molecule, which is therefore never read. The root keeps no child, and the same bytes go through
// the "skc" registry check.
TEST_F(ImportSketchTest, FileThatBuildsNothingFailsAndLeavesTheDocument)
{
    const std::string file = SmallMolecule(false);
    SketchWriter nothing(false);
    nothing.Version().Record(99, "abc").Open().Close();
    const std::pair<std::string, std::string> cases[] = {
        {file.substr(0, 5), "Sketch file not read properly (offset 4)."},
        {file.substr(0, 6), "Sketch file not read properly (offset 4)."},
        {std::string("\x01\x03\x00\x03\x13\x01\x00", 7), "Sketch file not read properly (offset 4)."},
        {nothing.bytes, "The sketch file holds no objects."},
        {nothing.bytes + std::string(1, '\0') + file, "The sketch file holds no objects."},
    };
    std::vector<std::string> texts;
    for (const auto& [bytes, message] : cases) {
        TreeRoot root;
        EXPECT_FALSE(ReadText::Import(m_handler, bytes, &root)) << testing::PrintToString(bytes);
        EXPECT_EQ(m_handler.GetErrorMessage(), message);
        EXPECT_EQ(root.GetNumChildren(), 0);
        texts.push_back(bytes);
    }
    ExpectFailuresLeaveTheDocument("skc", texts);
}

// Every prefix of each file is imported, and every copy with one byte's bits inverted; results are
// ignored, so the test asserts only that none of these inputs crashes the reader. The second file
// adds a query bond (code 5, stereo 6), an atom list record and features that name other features.
TEST_F(ImportSketchTest, EveryCutNeverCrashes)
{
    SketchWriter w(true);
    // Objects: 0 molecule, 1-3 atoms, 4 a query bond, 5 distance, 6 exclusion,
    // 7 plane, 8 normal.
    w.Version().Molecule().Atom(0, 0).Atom(300, 0).Atom(0, 400).Bond(1, 2, 5, 6);
    w.Record(24, SketchWriter::Byte(2) + w.Word(7) + w.Word(8));
    w.Feature(56, {1, 2}, 2.5f, 3.5f).Feature(63, {3}).Feature(52, {1, 2, 3}).Feature(55, {7, 1}).Close();
    for (const std::string& file : {AbbreviatedGroup(2), w.bytes}) {
        for (size_t cut = 0; cut <= file.size(); ++cut) {
            TreeRoot root;
            ReadText::Import(m_handler, file.substr(0, cut), &root);
            // The full-length file has no byte left to flip.
            if (cut == file.size())
                continue;
            std::string flipped = file;
            flipped[cut] = static_cast<char>(~flipped[cut]);
            TreeRoot other;
            ReadText::Import(m_handler, flipped, &other);
        }
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
