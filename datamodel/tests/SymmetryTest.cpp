// Symmetry and SymmetryOp: loads from the space-group table, the texts, the
// operator list, copies, and the keyed form with damaged documents.
#include "KeyedArchiveSupport.h"

#include "datamodel/crystal/SpaceGroupTable.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/crystal/SymmetryOp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace KeyedTest;

// The operator names, in list order.
std::vector<std::string> OpTexts(const Symmetry& s)
{
    std::vector<std::string> texts;
    for (int i = 0; i < s.GetNumSymmetryOps(); ++i)
        texts.push_back(s.GetSymmetryOp(i)->GetOpName());
    return texts;
}

// The load result is checked with EXPECT, not ASSERT, so a failure is reported and the object is
// still returned.
std::unique_ptr<Symmetry> Loaded(int number, const char* qualifier = "", int choice = 0)
{
    auto s = std::make_unique<Symmetry>();
    EXPECT_TRUE(s->LoadSpaceGroup(number, qualifier, choice));
    return s;
}

TEST(Symmetry, StartsEmptyWithChoiceOne)
{
    const Symmetry s;
    EXPECT_EQ(s.GetTableNumber(), 0);
    EXPECT_EQ(s.GetChoice(), 1);
    // A fresh symmetry reports the Origin-1 qualifier with choice 1.
    EXPECT_EQ(s.QualifierString(false), "Origin-1");
    EXPECT_EQ(s.GetNumSymmetryOps(), 0);
    EXPECT_EQ(s.GetSpacedName(), "");
    // The class names carry an "XX" prefix, while FindClassType looks the types up by their bare
    // names.
    EXPECT_STREQ(s.GetClassName(), "XXSymmetry");
    EXPECT_STREQ(SymmetryOp().GetClassName(), "XXSymmetryOp");
    EXPECT_EQ(Base::FindClassType("Symmetry"), Symmetry::classType);
    EXPECT_EQ(Base::FindClassType("SymmetryOp"), SymmetryOp::classType);
}

TEST(Symmetry, LoadsGroup14ByNumber)
{
    const auto s = Loaded(14);
    EXPECT_EQ(s->GetTableNumber(), 14);
    EXPECT_EQ(s->GetName(), "P21/C");
    EXPECT_EQ(s->GetLongName(), "P121/C1");
    EXPECT_EQ(s->GetAltName(), "C2H-5");
    std::string names[3];
    s->GetAllSymmetryNames(names);
    EXPECT_EQ(names[1], "P121/C1");
    EXPECT_EQ(s->GetQualifier(), Symmetry::BUnique);
    EXPECT_EQ(s->GetChoice(), 1);
    EXPECT_EQ(s->QualifierString(true), "B-Unique Choice: 1");
    EXPECT_EQ(s->GetSpacedName(), "P 1 21/c 1");
    // OperatorText gives one line per operator: a 1-based index, three spaces, the operator, a
    // space and CRLF.
    EXPECT_EQ(s->OperatorText(), "1   x,y,z \r\n2   -x,y+1/2,-z+1/2 \r\n3   -x,-y,-z \r\n4   x,-y+1/2,z+1/2 \r\n");
    // InfoText(false) gives three CRLF-terminated lines: the table name, the Schoenflies name and
    // the number of positions.
    EXPECT_EQ(s->InfoText(false), "Table Name: P21/C \r\nShoenflies: C2H-5 \r\nNumber of Positions 4 \r\n");
}

TEST(Symmetry, KeepsTheOperatorMatrixOnRows)
{
    const auto s = Loaded(14);
    const SymmetryOp* op = s->GetSymmetryOp(1); // -x,y+1/2,-z+1/2
    Point3d out;
    // -x, y+1/2, -z+1/2 applied to (0.1, 0.2, 0.3) gives (-0.1, 0.7, 0.2).
    op->Transform(Point3d(0.1, 0.2, 0.3), out);
    EXPECT_NEAR(out.GetX(), -0.1, 1e-6);
    EXPECT_NEAR(out.GetY(), 0.7, 1e-6);
    EXPECT_NEAR(out.GetZ(), 0.2, 1e-6);
    Matrix3x3 rotation;
    Point3d translation;
    op->GetRotationTranslation(rotation, translation);
    EXPECT_EQ(rotation.Get(0, 0), -1.0);
    EXPECT_EQ(rotation.Get(1, 1), 1.0);
    EXPECT_EQ(translation.GetY(), 0.5);
    // GetText(true) returns the operator's name, and GetText(false) returns an empty string.
    EXPECT_EQ(op->GetText(true), "-x,y+1/2,-z+1/2");
    EXPECT_EQ(op->GetText(false), "");
}

TEST(Symmetry, ListsOperatorsOfTheKnownSettings)
{
    EXPECT_EQ(Loaded(2)->OperatorText(), "1   x,y,z \r\n2   -x,-y,-z \r\n");
    // The second setting of group 62 lists its eight operators in table order.
    EXPECT_EQ(OpTexts(*Loaded(62, "", 2)),
              (std::vector<std::string>{"x,y,z", "-x,-y+1/2,z+1/2", "x+1/2,-y,-z", "-x+1/2,y+1/2,-z+1/2", "-x,-y,-z",
                                        "x,y+1/2,-z+1/2", "-x+1/2,y,z", "x+1/2,-y+1/2,z+1/2"}));
    EXPECT_EQ(Loaded(62)->GetLongName(), "PNMA");
    // Group 227 with the Origin-2 qualifier has 192 operators.
    EXPECT_EQ(Loaded(227, "Origin-2")->GetNumSymmetryOps(), 192);
    EXPECT_EQ(Loaded(5)->GetSpacedName(), "C 1 2 1");
    EXPECT_EQ(Loaded(5)->GetName(), "C2");
}

// One row for the symbol-based load: the input symbol, qualifier and choice, and the table number
// and long name expected.
struct ReaderCase {
    const char* symbol;
    const char* qualifier;
    int choice;
    int number;
    const char* full;
};

// Symbols match regardless of case and spacing, and Schoenflies names such as "OH-10" also match.
// A number selects its group. Input that matches nothing still loads and gives group 1, P1.
TEST(Symmetry, ReaderFormLoadsSymbolsNumbersAndP1ForTheRest)
{
    const ReaderCase cases[] = {
        {"p 21/c", "", 0, 14, "P121/C1"},   {"14", "", 3, 14, "P121/C1"},      {"231", "", 0, 1, "P1"},
        {"", "", 0, 1, "P1"},               {"   ", "", 0, 1, "P1"},           {"junk", "", 0, 1, "P1"},
        {"P 21/a", "", 0, 14, "P121/A1"},   {"OH-10", "", 0, 230, "IA-3D"},    {"Ia-3d", "", 0, 230, "IA-3D"},
        {"146", "Rhombohedral", 0, 146, "R3"}, {"R -3 c :R", "", 0, 167, "R-3C"},
    };
    for (const ReaderCase& c : cases) {
        Symmetry s;
        EXPECT_TRUE(s.LoadSpaceGroup(c.symbol, c.qualifier, c.choice)) << c.symbol;
        EXPECT_EQ(s.GetTableNumber(), c.number) << c.symbol;
        EXPECT_EQ(s.GetLongName(), c.full) << c.symbol;
    }
    Symmetry rhombohedral;
    // "146" with the Rhombohedral qualifier loads R3 with three operators.
    rhombohedral.LoadSpaceGroup("146", "Rhombohedral", 0);
    EXPECT_EQ(rhombohedral.QualifierString(false), "Rhombohedral");
    EXPECT_EQ(rhombohedral.GetNumSymmetryOps(), 3);
}

// One row for the two-string load, as picked from the index and qualifier lists: the group text,
// the setting text, whether it loads, and the expected long name.
struct DialogCase {
    const char* group;
    const char* setting;
    bool loads;
    const char* full;
};

// A failed load returns false and leaves the previous group in place.
TEST(Symmetry, DialogFormLoadsOrFailsUnchanged)
{
    const DialogCase cases[] = {
        {"14", "B-Unique Choice: 2", true, "P121/N1"},
        {"14", "C-Unique Choice: 3", true, "P1121/B"},
        {"14", "", true, "P121/C1"},
        {"14   P21/C", "", true, "P121/C1"},
        {"P21/A", "C-Unique", true, "P1121/A"},
        // A symbol with no row of that setting gives its first row.
        {"P21/C", "C-Unique", true, "P121/C1"},
        {"148", "Rhombohedral Choice: 2", true, "R-3"},
        {"", "", false, ""},
        {"   ", "", false, ""},
        {"0", "", false, ""},
        {"231", "", false, ""},
        {"Q42", "", false, ""},
    };
    for (const DialogCase& c : cases) {
        Symmetry s;
        // Group 2 (P-1, two operators) is loaded first, as the state a failed load must leave.
        s.LoadSpaceGroup(2, "", 0);
        EXPECT_EQ(s.LoadSpaceGroup(std::string(c.group), std::string(c.setting)), c.loads) << c.group;
        EXPECT_EQ(s.GetLongName(), c.loads ? c.full : "P-1") << c.group;
        // For the failing rows, the operator count must still be P-1's two.
        EXPECT_EQ(s.GetNumSymmetryOps(), c.loads ? s.GetNumSymmetryOps() : 2) << c.group;
    }
}

// Index lines pad the number to 5 columns for space groups and to 3 for plane groups.
TEST(Symmetry, ListsGroupsAndSettings)
{
    std::vector<std::string> lines;
    EXPECT_EQ(Symmetry::GetSymmetryIndex(lines, Symmetry::SpaceGroups), 230);
    EXPECT_EQ(lines[0], "1    P1");
    EXPECT_EQ(lines[13], "14   P21/C");
    EXPECT_EQ(lines[229], "230  IA-3D");
    lines.clear();
    EXPECT_EQ(Symmetry::GetSymmetryIndex(lines, Symmetry::PlaneGroups), 17);
    EXPECT_EQ(lines[0], "1  P1");
    EXPECT_EQ(lines[16], "17 P6MM");

    for (const char* group : {"14", "P21/C", " 14 P21/C"}) {
        lines.clear();
        // A number, a symbol or a whole index line all select group 14, which has six settings.
        EXPECT_EQ(Symmetry::GetSymmetryQualifiers(group, lines), 6) << group;
        EXPECT_EQ(lines, (std::vector<std::string>{"B-Unique Choice: 1", "B-Unique Choice: 2", "B-Unique Choice: 3",
                                                   "C-Unique Choice: 1", "C-Unique Choice: 2", "C-Unique Choice: 3"}));
    }
    lines.clear();
    // An empty group text gives no settings.
    EXPECT_EQ(Symmetry::GetSymmetryQualifiers("", lines), 0);
    EXPECT_EQ(Symmetry::GetSymmetryQualifiers("227", lines), 2);
    EXPECT_EQ(lines, (std::vector<std::string>{"Origin-1 Choice: 1", "Origin-2 Choice: 2"}));
}

// The copy constructor keeps the table data but not the operators. Assignment copies the operators
// as separate objects.
TEST(Symmetry, CopyTakesNoOperatorsAssignmentDoes)
{
    const auto s = Loaded(15);
    const Symmetry copy(*s);
    EXPECT_EQ(copy.GetTableNumber(), 15);
    EXPECT_EQ(copy.GetLongName(), "C12/C1");
    EXPECT_EQ(copy.GetNumSymmetryOps(), 0);
    Symmetry assigned;
    assigned = *s;
    EXPECT_EQ(OpTexts(assigned), OpTexts(*s));
    EXPECT_NE(assigned.GetSymmetryOp(0), s->GetSymmetryOp(0));
    // Self-assignment keeps all eight operators.
    assigned = assigned;
    EXPECT_EQ(assigned.GetNumSymmetryOps(), 8);
}

// Indices outside the list are ignored, and the symmetry is not marked as changed.
TEST(Symmetry, OperatorIndicesOutsideTheListAreIgnored)
{
    const auto s = Loaded(2);
    for (int index : {-1, 2, 1000}) {
        EXPECT_EQ(s->GetSymmetryOp(index), nullptr);
        SymmetryOp op;
        s->ReplaceSymmetryOp(index, &op);
        s->RemoveSymmetryOp(index);
    }
    EXPECT_EQ(OpTexts(*s), (std::vector<std::string>{"x,y,z", "-x,-y,-z"}));
    EXPECT_FALSE(s->IsChanged());
    SymmetryOp target;
    // The two-argument GetSymmetryOp leaves the target's name empty.
    s->GetSymmetryOp(0, &target);
    EXPECT_EQ(target.GetOpName(), "") << "does nothing";
}

TEST(Symmetry, PrintsItselfAndItsOperators)
{
    const auto s = Loaded(1);
    std::ostringstream out;
    s->Print(out);
    const std::string text = out.str();
    // rfind from position 0 returning 0 is a starts-with test.
    EXPECT_EQ(text.rfind("Symmetry (table number 1)\nName: P1\nNumber of Elements: 1\nSymmetry Operator:\nName: x,y,z\n"
                         "Matrix: ",
                         0),
              0u)
        << text;
    // A separator line of '=' characters appears somewhere in the printout.
    EXPECT_NE(text.find("\n====================\n"), std::string::npos);
}

// ---- Keyed form

std::unique_ptr<Symmetry> ReadBackSymmetry(const Bytes& bytes)
{
    // ReadKeyed hands over a raw pointer. Its type is checked before the pointer is cast and
    // wrapped.
    Base* read = ReadKeyed(bytes);
    EXPECT_NE(read, nullptr);
    EXPECT_TRUE(read == nullptr || read->IsA(Symmetry::classType));
    return std::unique_ptr<Symmetry>(static_cast<Symmetry*>(read));
}

TEST(Symmetry, KeyedFormKeepsOperatorsInOrderAfterEdits)
{
    const auto s = Loaded(15);
    // Group 15 has eight operators. Removing index 1 leaves seven, and index 3 of those is then
    // replaced.
    s->RemoveSymmetryOp(1);
    SymmetryOp replacement;
    replacement.SetOpName("x+1/3,y,z");
    // The translation is in element 12, which Get(3, 0) reads back as 1/3.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.0f / 3.0f, 0, 0, 1};
    replacement.SetMatrix(m);
    s->ReplaceSymmetryOp(3, &replacement);
    EXPECT_TRUE(s->IsChanged());

    const auto back = ReadBackSymmetry(WriteKeyed(*s));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(OpTexts(*back), OpTexts(*s));
    EXPECT_EQ(back->GetSymmetryOp(3)->GetOpName(), "x+1/3,y,z");
    Matrix4x4 read;
    back->GetSymmetryOp(3)->GetMatrix(read);
    EXPECT_FLOAT_EQ(static_cast<float>(read.Get(3, 0)), 1.0f / 3.0f);
    // The changed flag survives the round trip along with the edited operators.
    EXPECT_TRUE(back->IsChanged());
    EXPECT_EQ(back->GetTableNumber(), 15);
    EXPECT_EQ(back->GetLongName(), "C12/C1");
    EXPECT_EQ(back->GetAltName(), "C2H-6");
    EXPECT_EQ(back->QualifierString(true), "B-Unique Choice: 1");
}

TEST(Symmetry, KeyedFormUsesTheLiteralKeys)
{
    const auto s = Loaded(2);
    const Bytes bytes = WriteKeyed(*s);
    // Each key appears exactly once for a symmetry with two operators, so each operator's keys are
    // not counted per operator.
    for (const char* key : {"Symmetry Cell", "Symmetry Table Number", "Symmetry Qualifier", "Symmetry Choice",
                            "Symmetry Lattice Method", "Symmetry Center Method", "Symmetry Symmetry Changed",
                            "Symmetry Array", "Symmetry Ops", "SymmetryOp Op Name", "SymmetryOp Matrix"})
        EXPECT_EQ(Count(bytes, Text(key)), 1u) << key;
}

// A symmetry with no operators ends its record with the empty "Symmetry Ops" array.
Bytes WithOpsArray(const Bytes& elements, uint8_t count)
{
    // An empty symmetry gives the tail to edit: its bytes end with the "Symmetry Ops" key and two
    // bytes.
    Symmetry empty;
    Bytes bytes = WriteKeyed(empty);
    const Bytes tail = Text("Symmetry Ops") + Bytes{0x01, 0x00};
    EXPECT_TRUE(std::equal(tail.rbegin(), tail.rend(), bytes.rbegin()));
    // The final byte, zero for an empty array, is set to the requested element count, and the
    // given element bytes are appended after it.
    bytes.back() = count;
    return bytes + elements;
}

TEST(Symmetry, DamagedDocumentsFailCleanly)
{
    // AliveSince(from) must be 0 after each failed read, so no object created during the read
    // outlives it.
    const uint32_t from = NextOID();
    const Bytes objectTag{0x00};
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"a null operator", WithOpsArray(objectTag + Bytes{0x01}, 1)},
        {"the symmetry itself as an operator", WithOpsArray(objectTag + Bytes{0x00, 0x01}, 1)},
        {"more operators than bytes", WithOpsArray(objectTag, 200)},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(ReadKeyed(c.bytes), CArchiveException) << c.what;
        EXPECT_EQ(AliveSince(from), 0) << c.what;
    }

    const auto s = Loaded(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN in the first matrix element is written without complaint but rejected on reading.
    const float m[16] = {nan, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    s->GetSymmetryOp(1)->SetMatrix(m);
    const uint32_t before = NextOID();
    EXPECT_THROW(ReadKeyed(WriteKeyed(*s)), CArchiveException);
    EXPECT_EQ(AliveSince(before), 0);
}

TEST(Symmetry, AStoredQualifierOutsideTheNamesReadsAsOrigin1)
{
    const auto s = Loaded(14);
    Bytes bytes = WriteKeyed(*s);
    // The key is followed by two bytes, then the stored qualifier, which is 3 for group 14.
    const Bytes key = Text("Symmetry Qualifier") + Bytes{0x00, 0x07};
    auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(at, bytes.end());
    ASSERT_EQ(*(at + static_cast<long>(key.size())), 3);
    *(at + static_cast<long>(key.size())) = 9;
    const auto back = ReadBackSymmetry(bytes);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetQualifier(), Symmetry::Origin1);
    EXPECT_EQ(back->GetNumSymmetryOps(), 4);
}

// Lattice and centre types are stored only: whatever 32-bit value a file
// holds is kept through reading, copying and storing.
TEST(Symmetry, AnyStoredLatticeAndCentreTypeIsKept)
{
    const auto s = Loaded(14);
    // 208 and -7 are cast in as types and must come back unchanged through the keyed form and a
    // copy.
    s->SetLatticeType(static_cast<Symmetry::LatticeType>(208));
    s->SetCenterType(static_cast<Symmetry::SymCenterType>(-7));
    const auto back = ReadBackSymmetry(WriteKeyed(*s));
    ASSERT_NE(back, nullptr);
    const Symmetry copy(*back);
    EXPECT_EQ(copy.GetLatticeType(), 208);
    EXPECT_EQ(copy.GetCenterType(), -7);
}

TEST(Symmetry, TextsIgnoreTheLocale)
{
    // The current numeric locale is saved so it can be restored.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The de_DE locale uses a comma as decimal separator, while the texts must keep a point.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    const auto s = Loaded(14);
    const float m[16] = {0.5f, 0, 0, 0.3f, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::string text = SpaceGroupTable::OperatorText(m);
    const std::string info = s->InfoText(true);
    const std::string choice = s->QualifierString(true);
    // The locale is restored before any check runs, so a failing check still leaves it as it was.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(info, "Table Name: P21/C \r\nShoenflies: C2H-5 \r\nNumber of Positions 4 \r\n");
    EXPECT_EQ(choice, "B-Unique Choice: 1");
    // Numbers are printed with six decimals and a point.
    EXPECT_EQ(text, "0.500000x+0.300000,y,z");
}

// ---- Object form: read, never written

// A symmetry in the class library's object form: the class header that
// WriteObject gives (Serialize writes nothing), then the fields, with
// operators whose fields follow their own headers; the last operator gets
// the translation along x.
Bytes ObjectForm(int32_t qualifier, const std::vector<std::string>& ops, double translation)
{
    return ArchiveBytes::Store([&](CArchive& ar) {
        // Only the class header of this object is written, and the fields follow by hand.
        Symmetry header;
        ar.WriteObject(&header);
        ar.WriteObject(nullptr); // the cell
        // Table number 2, the given qualifier, then four more 32-bit integers.
        ar << int32_t(2) << qualifier << int32_t(1) << int32_t(0) << int32_t(0) << int32_t(1);
        // Three names follow: two "P-1" and the Schoenflies name "CI-1".
        ar << std::string("P-1") << std::string("P-1") << std::string("CI-1");
        // The operator count comes before the operators.
        ar.WriteCount(static_cast<uint32_t>(ops.size()));
        // Alive together, so that none is written as a reference to another.
        std::vector<SymmetryOp> headers(ops.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            const std::string& text = ops[i];
            ar.WriteObject(&headers[i]);
            ar << text;
            // Sixteen doubles per operator: 1 at the diagonal (k = 0, 5, 10, 15) and 0 elsewhere,
            // except element 12 of the last operator, which holds the translation. Example: 0.5
            // moves x from 0.1 to 0.6.
            for (int k = 0; k < 16; ++k)
                ar << (k == 12 && i + 1 == ops.size() ? translation : k % 5 == 0 ? 1.0 : 0.0);
        }
    });
}

std::unique_ptr<Symmetry> ReadObjectForm(const Bytes& bytes)
{
    std::unique_ptr<Symmetry> read;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        // ReadObject is given Symmetry's runtime class, and its result is cast to Symmetry.
        read.reset(static_cast<Symmetry*>(ar.ReadObject(&Symmetry::runtimeClass)));
    });
    return read;
}

TEST(Symmetry, ReadsTheObjectForm)
{
    const auto s = ReadObjectForm(ObjectForm(9, {"x,y,z", "x+1/2,y,z"}, 0.5));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetTableNumber(), 2);
    // Qualifier 9 reads as Origin1 in the object form too.
    EXPECT_EQ(s->GetQualifier(), Symmetry::Origin1) << "a qualifier outside the names";
    EXPECT_TRUE(s->IsChanged());
    EXPECT_EQ(s->GetAltName(), "CI-1");
    EXPECT_EQ(OpTexts(*s), (std::vector<std::string>{"x,y,z", "x+1/2,y,z"}));
    Point3d out;
    s->GetSymmetryOp(1)->Transform(Point3d(0.1, 0.2, 0.3), out);
    EXPECT_NEAR(out.GetX(), 0.6, 1e-6);

    const uint32_t from = NextOID();
    // An infinite translation is rejected. So is a NaN in the second operator, after the first has
    // been read. Neither failed read leaves an object alive.
    EXPECT_THROW(ReadObjectForm(ObjectForm(0, {"x,y,z"}, std::numeric_limits<double>::infinity())),
                 CArchiveException);
    EXPECT_THROW(ReadObjectForm(ObjectForm(0, {"x,y,z", "y,x,z"}, std::nan(""))), CArchiveException)
        << "after an operator read";
    EXPECT_EQ(AliveSince(from), 0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
