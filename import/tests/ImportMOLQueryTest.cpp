// Queries in MOL and SD files: atom lists as query atoms, query bond types as
// query bonds, point-offset features, and writing them back.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/Query.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/tests/MolText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using namespace MolText;

// Splits text into lines with the newline removed. A final newline adds no empty line, so a record
// ending in "M  END\n" ends with the "M  END" line.
std::vector<std::string> QueryLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Reads the whole file in binary mode, so any carriage returns stay in the text and reach the
// reader unchanged.
std::string ReadQueryFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Returns the first query atom under the given object, or null when there is none. The tests below
// expect at most one per atom.
QueryAtom* QueryAtomOf(const Object* atom)
{
    const std::vector<QueryAtom*> queries = ChildrenOf<QueryAtom>(atom);
    return queries.empty() ? nullptr : queries.front();
}

// Returns the first query bond under the given object, or null, the same way as for atoms.
QueryBond* QueryBondOf(const Object* bond)
{
    const std::vector<QueryBond*> queries = ChildrenOf<QueryBond>(bond);
    return queries.empty() ? nullptr : queries.front();
}

// The query types that a list of bond types names, as MDL numbers them.
int QueryType(const std::string& list)
{
    // The names must match exactly, including the trailing space that GetList leaves after each
    // name. For example, "Single Aromatic " gives 6, while "Single Aromatic" without the space
    // falls through to 0.
    const struct {
        const char* list;
        int type;
    } types[] = {{"Single Double ", 5}, {"Single Aromatic ", 6}, {"Double Aromatic ", 7}, {"Any ", 8}};
    for (const auto& entry : types)
        if (list == entry.list)
            return entry.type;
    return 0;
}

// Keeps the reader and the tree it fills together, and reads in the constructor. The body runs
// after all three members are initialized, so `ok` always holds the result of Read.
struct QueryReading {
    explicit QueryReading(const std::string& text) { ok = Read(reader, text, &root); }
    RecordsOnly reader;
    TreeRoot root;
    bool ok = false;
};

// ---- Reading

// Query molfiles written by RDKit read to the lists and query bonds that
// RDKit reads from them.
TEST(ImportMOLQuery, RdkitQueryFilesReadAsRdkitReadsThem)
{
    QueryReading reading(ReadQueryFile(ZYL_TEST_DATA_DIR "/mdl/queries/rdkit_queries.sdf"));
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(&reading.root);
    std::ostringstream actual;
    // Builds text in the layout of rdkit_queries.txt: "record n", one "list" line per query atom,
    // one "bond" line per query bond, then "end".
    for (size_t m = 0; m < molecules.size(); ++m) {
        actual << "record " << m + 1 << "\n";
        const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(molecules[m]);
        for (size_t i = 0; i < atoms.size(); ++i) {
            const QueryAtom* query = QueryAtomOf(atoms[i]);
            if (query == nullptr)
                continue;
            // Atoms are counted from 1. T marks an excluding list and F any other, followed by
            // each listed symbol's atomic number.
            actual << "list " << i + 1 << " " << (query->GetOp() == QueryOp::Exclude ? "T" : "F");
            std::istringstream symbols(query->GetList());
            for (std::string symbol; symbols >> symbol;)
                actual << " " << ElementFactory::GetElementFactory()->FindElement(symbol)->GetAtomicNumber();
            actual << "\n";
            // The atom takes the first element of its list.
            std::istringstream first(query->GetList());
            std::string symbol;
            first >> symbol;
            EXPECT_EQ(atoms[i]->GetElementSymbol(), symbol);
        }
        for (const Bond* bond : ChildrenOf<Bond>(molecules[m])) {
            const QueryBond* query = QueryBondOf(bond);
            if (query == nullptr)
                continue;
            // The bond itself stays single; the allowed types live only in its query child.
            EXPECT_EQ(bond->GetType(), Bond::Single);
            // Uses the atoms' IDs and the MDL query type recovered from the list, so a list name
            // that QueryType does not know prints 0 and the comparison fails.
            actual << "bond " << bond->GetAtom1()->GetID() << "-" << bond->GetAtom2()->GetID() << " "
                   << QueryType(query->GetList()) << "\n";
        }
        actual << "end\n";
    }
    EXPECT_EQ(actual.str(), ReadQueryFile(ZYL_TEST_DATA_DIR "/mdl/queries/rdkit_queries.txt"));
}

TEST(ImportMOLQuery, AtomListsBecomeQueryAtoms)
{
    // Atom 1 listed in the block and by "M  ALS" (the block's list holds),
    // atom 2 by "M  ALS" alone with the NOT flag, atom 3 listed twice in the
    // block; atom 4's list names no element, and atom 5's only one.
    const std::string text = Header("lists", 5, 0, 4) + AtomLine(0, 0, 0, "L") + AtomLine(1, 0, 0, "L") +
                             AtomLine(2, 0, 0, "L") + AtomLine(3, 0, 0, "C") + AtomLine(4, 0, 0, "L") +
                             "  1 F    2   7   8\n  3 T    5  16\n  3 F    1   9\n  4 F    2   0 999\n" +
                             "M  ALS   1  2 F O   N   \nM  ALS   2  2 t Cl  Br  \nM  ALS   5  2 F Xx  P   \nM  END\n";
    // Reading the example through: atom 1 becomes N with "N O " from the block, and its "M  ALS"
    // list is ignored. The lowercase t still makes atom 2's list excluding. Atom 3 keeps its first
    // block entry, S. Atom 4 gets no query and stays C. Atom 5 drops the unknown Xx, leaving P.
    // None of this is reported as an error.
    QueryReading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
    const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(Molecules(&reading.root).front());
    ASSERT_EQ(atoms.size(), 5u);
    const struct {
        int atomicNumber;
        const char* list; // null: no query atom
        QueryOp::OpType op;
    } expected[] = {
        {7, "N O ", QueryOp::Or},
        {17, "Cl Br ", QueryOp::Exclude},
        {16, "S ", QueryOp::Exclude},
        {6, nullptr, QueryOp::Or},
        {15, "P ", QueryOp::Or},
    };
    for (size_t i = 0; i < atoms.size(); ++i) {
        EXPECT_EQ(atoms[i]->GetAtomicNumber(), expected[i].atomicNumber) << i;
        const std::vector<QueryAtom*> queries = ChildrenOf<QueryAtom>(atoms[i]);
        if (expected[i].list == nullptr) {
            EXPECT_TRUE(queries.empty()) << i;
            continue;
        }
        ASSERT_EQ(queries.size(), 1u) << i;
        EXPECT_EQ(queries[0]->GetList(), expected[i].list) << i;
        EXPECT_EQ(queries[0]->GetOp(), expected[i].op) << i;
        // Every query atom read from a file carries the label "QueryAtom".
        EXPECT_EQ(queries[0]->GetLabel(), "QueryAtom");
    }
}

TEST(ImportMOLQuery, QueryBondTypes)
{
    // Five carbons in a chain whose four bonds carry the MDL query types 5, 6, 7 and 8 in turn.
    const std::string text = Header("bonds", 5, 4) + AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "C") +
                             AtomLine(2, 0, 0, "C") + AtomLine(3, 0, 0, "C") + AtomLine(4, 0, 0, "C") +
                             BondLine(1, 2, 5) + BondLine(2, 3, 6) + BondLine(3, 4, 7) + BondLine(4, 5, 8) + "M  END\n";
    QueryReading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const std::vector<Bond*> bonds = ChildrenOf<Bond>(Molecules(&reading.root).front());
    ASSERT_EQ(bonds.size(), 4u);
    // The lists expected for types 5 to 8, in bond order.
    const char* lists[] = {"Single Double ", "Single Aromatic ", "Double Aromatic ", "Any "};
    RecordsOnly writer;
    for (size_t i = 0; i < bonds.size(); ++i) {
        EXPECT_EQ(bonds[i]->GetType(), Bond::Single);
        const QueryBond* query = QueryBondOf(bonds[i]);
        ASSERT_NE(query, nullptr) << i;
        EXPECT_EQ(query->GetList(), lists[i]);
        EXPECT_EQ(query->GetNumItemsMonitoring(), 2);
        // The writer turns each list back into its MDL number, so bond i gives i + 5.
        EXPECT_EQ(writer.GetMDLBondOrder(bonds[i]), static_cast<int>(i) + 5);
    }
    // Deleting an atom takes its bonds and their queries.
    delete bonds[0]->GetAtom2();
    EXPECT_EQ(ChildrenOf<Bond>(Molecules(&reading.root).front()).size(), 2u);
}

TEST(ImportMOLQuery, PointOffsetsAreBuiltAndNumberedAmongOtherFeatures)
{
    // 4: a distance; 5: offset 1 -> 2, absolute; 6: offset 2 -> 5 as a
    // fraction; 7: offset 1 -> 4 (the distance); 8: kind -3, absolute; 9: a
    // head without a label.
    const std::string features = "M  $3D  6\n"
                                 "M  $3D -9  2 d12\nM  $3D  1  2    1.0000    2.0000\n"
                                 "M  $3D -1  2 near\nM  $3D  1  2    0.5000\n"
                                 "M  $3D -2  2 half\nM  $3D  2  5    0.2500\n"
                                 "M  $3D -1  2 lost\nM  $3D  1  4    1.0000\n"
                                 "M  $3D -3  2 normal\nM  $3D  3  1    2.0000\n"
                                 "M  $3D -1  2\nM  $3D  2  3    1.0000\n";
    // Atoms 1 to 3 lie at the origin, at (4,0,0) and at (0,4,0). The six features that follow are
    // numbered 4 to 9 after them.
    const std::string record = Header("features", 3, 1) + AtomLine(0, 0, 0, "C") + AtomLine(4, 0, 0, "O") +
                               AtomLine(0, 4, 0, "N") + BondLine(1, 2, 1) + features + "M  END\n";
    QueryReading reading(record);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    EXPECT_EQ(reading.reader.GetErrorMessage(), "");
    const std::vector<PointOffsetFeature*> offsets = ChildrenOf<PointOffsetFeature>(Molecules(&reading.root).front());
    ASSERT_EQ(offsets.size(), 5u);
    EXPECT_EQ(offsets[0]->GetLabel(), "near");
    EXPECT_EQ(offsets[0]->GetID(), 5);
    EXPECT_FALSE(offsets[0]->GetIsPercent());
    // Absolute offset: 0.5 along the line from atom 1 at the origin toward atom 2 at (4,0,0).
    EXPECT_TRUE(offsets[0]->GetXYZ().Compare(Point3d(0.5, 0, 0), 1e-6));
    EXPECT_EQ(offsets[1]->GetLabel(), "half");
    EXPECT_TRUE(offsets[1]->GetIsPercent());
    EXPECT_EQ(offsets[1]->GetItem(1), offsets[0]);
    // Fractional offset from atom 2 toward feature 5: 4 + 0.25 × (0.5 − 4) = 3.125.
    EXPECT_TRUE(offsets[1]->GetXYZ().Compare(Point3d(3.125, 0, 0), 1e-5));
    EXPECT_EQ(offsets[2]->GetLabel(), "lost");
    EXPECT_EQ(offsets[2]->GetID(), 7);
    // The item is feature 4, the distance named d12, so an offset may refer to a feature that is
    // not itself an offset.
    EXPECT_TRUE(offsets[2]->GetItem(1)->IsA(DistanceFeature::classType));
    EXPECT_EQ(offsets[3]->GetLabel(), "normal");
    EXPECT_FALSE(offsets[3]->GetIsPercent());
    // Two units from atom 3 at (0,4,0) toward atom 1 at the origin.
    EXPECT_TRUE(offsets[3]->GetXYZ().Compare(Point3d(0, 2, 0), 1e-6));
    // A head line without a label still takes its own number, 9.
    EXPECT_EQ(offsets[4]->GetLabel(), "");
    EXPECT_EQ(offsets[4]->GetID(), 9);
}

TEST(ImportMOLQuery, DamagedPointOffsetsFailTheRecordWhole)
{
    // The "Point Offset" cases are a missing offset, an index that is not a number, a NaN, and
    // 1e300, which is too large for the float offset. The "Features" cases refer to feature 7
    // (which does not exist) or to 0. The last case has a count of 2, but the second feature lacks
    // its point line.
    const struct {
        const char* block;
        const char* message;
    } bad[] = {
        {"M  $3D  1\nM  $3D -1  2 p\nM  $3D  1  2\n", "Unrecognizable MDL Mol file format (Point Offset)."},
        {"M  $3D  1\nM  $3D -2  2 p\nM  $3D  1  x    1.0000\n", "Unrecognizable MDL Mol file format (Point Offset)."},
        {"M  $3D  1\nM  $3D -1  2 p\nM  $3D  1  2       nan\n", "Unrecognizable MDL Mol file format (Point Offset)."},
        {"M  $3D  1\nM  $3D -1  2 p\nM  $3D  1  2     1e300\n", "Unrecognizable MDL Mol file format (Point Offset)."},
        {"M  $3D  1\nM  $3D -1  2 p\nM  $3D  1  7    1.0000\n", "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D  1\nM  $3D -3  2 p\nM  $3D  0  1    1.0000\n", "Unrecognizable MDL Mol file format (Features)."},
        {"M  $3D  2\nM  $3D -1  2 p\nM  $3D  1  2    1.0000\nM  $3D -1  2 q\n",
         "Unrecognizable MDL Mol file format (Point Offset)."},
    };
    for (const auto& c : bad) {
        // The "$$$$" ends the damaged record, so the record appended after it is read on its own.
        // That is why `ok` stays true and only the "after" molecule is left.
        const std::string record = Header("bad", 2, 1) + AtomLine(0, 0, 0, "C") + AtomLine(1.4, 0, 0, "O") +
                                   BondLine(1, 2, 1) + c.block + "M  END\n$$$$\n";
        QueryReading reading(record + Small("after"));
        EXPECT_TRUE(reading.ok) << c.block;
        const std::vector<Molecule*> molecules = Molecules(&reading.root);
        ASSERT_EQ(molecules.size(), 1u) << c.block;
        EXPECT_EQ(molecules[0]->GetLabel(), "after");
        EXPECT_TRUE(ChildrenOf<PointOffsetFeature>(molecules[0]).empty());
        // The message names the record's place and title, then gives the reason.
        EXPECT_EQ(reading.reader.GetErrorMessage(), std::string("Record 1 (\"bad\") skipped: ") + c.message) << c.block;
    }
}

// ---- Writing

TEST(ImportMOLQuery, AnExcludedListIsWrittenInBothForms)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("exclude");
    auto* atom = new Atom3d(molecule, "C");
    auto* query = new QueryAtom(atom, QueryOp::Exclude);
    ASSERT_TRUE(query->SetList("C N O S P Cl"));
    RecordsOnly writer;
    bool ok = false;
    const std::vector<std::string> lines = QueryLines(Write(writer, &root, ok));
    ASSERT_TRUE(ok) << writer.GetErrorMessage();
    ASSERT_EQ(lines.size(), 8u);
    // The third count field is the number of atom-list entries written to the block; here it is 1.
    EXPECT_EQ(lines[3], "  1  0  1  0  0  0  0  0  0  0999 V2000");
    EXPECT_EQ(lines[4], "    0.0000    0.0000    0.0000 L   0  0  0  0  0  0  0  0  0  0");
    // Only five atomic numbers (C, N, O, S, P) appear, and the "M  ALS" line below also lists
    // five. So Cl, the sixth element, is in neither form.
    EXPECT_EQ(lines[5], "  1 T    5   6   7   8  16  15");
    EXPECT_EQ(lines[6], "M  ALS   1  5 T C   N   O   S   P   ");
    EXPECT_EQ(lines[7], "M  END");
}

// A list of any element has no atomic numbers to write: the atom is written
// as its element, and the message says so.
TEST(ImportMOLQuery, AListOfAnyElementIsNamedNotWritten)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    molecule->SetLabel("any");
    auto* atom = new Atom3d(molecule, "N");
    auto* query = new QueryAtom(atom, QueryOp::Or);
    ASSERT_TRUE(query->SetList("any"));
    RecordsOnly writer;
    bool ok = false;
    const std::vector<std::string> lines = QueryLines(Write(writer, &root, ok));
    EXPECT_TRUE(ok);
    ASSERT_GE(lines.size(), 6u);
    // The list count is 0: nothing for the atom-list block.
    EXPECT_EQ(lines[3].substr(0, 9), "  1  0  0");
    // Column 31 holds the atom symbol, which is the atom's own element rather than "L".
    EXPECT_EQ(lines[4].substr(31, 3), "N  ");
    EXPECT_EQ(lines[5], "M  END");
    EXPECT_EQ(writer.GetErrorMessage(), "\"any\": the list \"Any\" of atom 1 is not written.");
}

// Lists, query bonds and point offsets read, write and read again the same;
// query roots are written first, and a feature met before the feature it
// refers to is written after it.
TEST(ImportMOLQuery, QueriesRoundTrip)
{
    TreeRoot root;
    auto* plain = new Molecule(&root);
    new Atom3d(plain, "C");
    auto* query = new Query(&root);
    // The query's molecule is written first under the title QueryRoot, not its own label "inner".
    // This is why the first molecule read back is the query, with the plain one second.
    auto* molecule = new Molecule(query);
    molecule->SetLabel("inner");
    auto* a = new Atom3d(molecule, "N");
    auto* b = new Atom3d(molecule, "C");
    auto* c = new Atom3d(molecule, "O");
    // With a at the origin, "quarter" lies a quarter of the way to b, at (1,0,0).
    b->SetXYZ(Point3d(4, 0, 0));
    c->SetXYZ(Point3d(0, 3, 0));
    Bond* ab = a->MakeBond(b, Bond::Single);
    b->MakeBond(c, Bond::Double);
    new QueryAtom(a, QueryOp::Or);
    ChildrenOf<QueryAtom>(a).front()->SetList("N P");
    new QueryBond(ab, ab, "Single Aromatic");
    auto* first = new PointOffsetFeature(molecule, a, b, 0.25f, true);
    first->SetLabel("quarter");
    // Before its item in the tree: written on the second walk.
    auto* second = new PointOffsetFeature(nullptr, c, first, 1.5f, false);
    // Created without a parent, then placed at index 0 so that it comes before "quarter", the
    // feature it refers to.
    second->SetParentAt(molecule, 0);
    second->SetLabel("late");

    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    ASSERT_TRUE(ok) << writer.GetErrorMessage();
    EXPECT_EQ(writer.GetErrorMessage(), "");
    EXPECT_EQ(QueryLines(text).front(), "QueryRoot");

    QueryReading reading(text);
    ASSERT_TRUE(reading.ok) << reading.reader.GetErrorMessage();
    const std::vector<Molecule*> molecules = Molecules(&reading.root);
    ASSERT_EQ(molecules.size(), 2u);
    EXPECT_EQ(molecules[0]->GetLabel(), "QueryRoot");
    const std::vector<Atom3d*> atoms = ChildrenOf<Atom3d>(molecules[0]);
    ASSERT_EQ(atoms.size(), 3u);
    ASSERT_NE(QueryAtomOf(atoms[0]), nullptr);
    EXPECT_EQ(QueryAtomOf(atoms[0])->GetList(), "N P ");
    const std::vector<Bond*> bonds = ChildrenOf<Bond>(molecules[0]);
    ASSERT_EQ(bonds.size(), 2u);
    ASSERT_NE(QueryBondOf(bonds[0]), nullptr);
    EXPECT_EQ(QueryBondOf(bonds[0])->GetList(), "Single Aromatic ");
    // The double bond b–c had no query, and none appears after the round trip.
    EXPECT_EQ(QueryBondOf(bonds[1]), nullptr);
    const std::vector<PointOffsetFeature*> offsets = ChildrenOf<PointOffsetFeature>(molecules[0]);
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_EQ(offsets[0]->GetLabel(), "quarter");
    EXPECT_TRUE(offsets[0]->GetIsPercent());
    EXPECT_TRUE(offsets[0]->GetXYZ().Compare(first->GetXYZ(), 1e-4));
    EXPECT_EQ(offsets[1]->GetLabel(), "late");
    // The reference from "late" to "quarter" survives being written in the other order.
    EXPECT_EQ(offsets[1]->GetItem(1), offsets[0]);
    EXPECT_TRUE(offsets[1]->GetXYZ().Compare(second->GetXYZ(), 1e-4));

}

TEST(ImportMOLQuery, FeaturesOnObjectsOutsideTheRecordAreNamed)
{
    TreeRoot root;
    auto* one = new Molecule(&root);
    one->SetLabel("one");
    auto* a = new Atom3d(one, "C");
    auto* two = new Molecule(&root);
    auto* b = new Atom3d(two, "C");
    auto* offset = new PointOffsetFeature(one, a, b, 1.0f, false);
    offset->SetLabel("across");
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    EXPECT_TRUE(ok);
    // No feature block is written at all, because atom b belongs to the second molecule, not to
    // "one".
    EXPECT_EQ(text.find("$3D"), std::string::npos);
    EXPECT_EQ(writer.GetErrorMessage(),
              "\"one\": the feature \"across\" is not written: it refers to objects not written.");
}

TEST(ImportMOLQuery, OffsetsIgnoreTheLocale)
{
    // The name is copied because setlocale may overwrite the buffer it returned when called again.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // In de_DE the decimal separator is a comma. The offset must still be written and read with a
    // point.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* a = new Atom3d(molecule, "C");
    auto* b = new Atom3d(molecule, "C");
    b->SetXYZ(Point3d(2, 0, 0));
    new PointOffsetFeature(molecule, a, b, 0.5f, false);
    RecordsOnly writer;
    bool ok = false;
    const std::string text = Write(writer, &root, ok);
    QueryReading reading(text);
    // The locale is restored before any assertion that could return early, so later tests run in
    // the previous locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_NE(text.find("M  $3D  1  2    0.5000\n"), std::string::npos) << text;
    ASSERT_TRUE(reading.ok);
    const std::vector<PointOffsetFeature*> offsets = ChildrenOf<PointOffsetFeature>(Molecules(&reading.root).front());
    ASSERT_EQ(offsets.size(), 1u);
    // Reading in the same locale gives back exactly 0.5, the value written.
    EXPECT_FLOAT_EQ(offsets[0]->GetOffset(), 0.5f);
}

} // namespace

} // namespace Orlun_MolecularDataModel
