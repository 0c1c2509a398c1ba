// The data-model document: its stream (round trip, junk before the header,
// newer versions, damage and truncation, the old object form), the load fix-up
// of annotations, checkpoints, root ownership, the view operations, selection
// callbacks and the option forwarders.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "core/GraphicsAttributes.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/CSchemaException.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

// A positioned object that draws a pickable dot at its position.
class ChemDocTestPoint : public Geometric {
    DECLARE_MODEL_CLASS(ChemDocTestPoint)

public:
    ChemDocTestPoint() = default;
    ChemDocTestPoint(Object* parent, const Point3d& position) : Geometric(parent)
    {
        SetXYZ(position);
        SetDisplayStyle(1);
    }

    // Draws a jack in the point's colour carrying its identifier; this is the only drawing the
    // class does.
    void NormalDisplay(DisplayList3D& list) override { DisplayJack(GetColor(), GetOID(), list); }

protected:
    ChemDocTestPoint(const ChemDocTestPoint& other) = default;
};

IMPLEMENT_MODEL_CLASS(ChemDocTestPoint, Geometric)

namespace {

using namespace KeyedTest;

// The header is the 22 characters of "Orlun Viewer Version: " after one length byte, 23 bytes in
// all.
constexpr size_t headerBytes = 1 + 22; // length byte and text
// 31 bytes: the header, the version and the schema. The tree begins right after them.
constexpr size_t prefixBytes = headerBytes + 4 + 4; // and version and schema
// The view sits at the stream's end: view size, projection, quality and background as four-byte
// values, then the depth-cue and stereo bytes. OldView and its stereo byte follow the same order.
constexpr size_t viewBytes = 4 + 4 + 4 + 4 + 1 + 1;
// Sixteen doubles of the matrix are the stream's last bytes. WithKeyedTree cuts the tail at
// viewBytes + matrixBytes from the end.
constexpr size_t matrixBytes = 16 * 8;

// ---- Describing a document

std::string Number(double v)
{
    std::ostringstream os;
    // The classic locale keeps the decimal point a full stop whatever the global locale is, so
    // descriptions compare equal everywhere.
    os.imbue(std::locale::classic());
    os << v;
    return os.str();
}

// The subtree, one node per line, with everything the stored forms keep.
std::string Describe(const TreeNode& node)
{
    // The invariant and class name lead. Each flag is written only when the node is selected,
    // hidden, clipped or inactive.
    std::string text = node.GetInvariant() + " " + node.GetClassName();
    text += node.IsSelected() ? " selected" : "";
    text += node.IsVisible() ? "" : " invisible";
    text += node.IsClipped() ? " clipped" : "";
    text += node.IsObjectActive() ? "" : " inactive";
    if (node.IsA(Object::classType)) {
        const auto& object = static_cast<const Object&>(node);
        text += " label=" + object.GetLabel() + " color=" + std::to_string(object.GetColor().GetRGB()) +
                " id=" + std::to_string(object.GetID()) + " style=" + std::to_string(object.GetDisplayStyle());
        // The Mark property appears only where it was set, so a lost property changes the text.
        int32_t mark = 0;
        if (object.GetProperty("Mark", mark))
            text += " mark=" + std::to_string(mark);
    }
    if (node.IsA(Geometric::classType)) {
        const Point3d p = static_cast<const Geometric&>(node).GetXYZ();
        text += " xyz=" + Number(p.GetX()) + "," + Number(p.GetY()) + "," + Number(p.GetZ());
    }
    if (node.IsA(Geometric2d::classType)) {
        const Point2d p = static_cast<const Geometric2d&>(node).GetXY();
        text += " xy=" + Number(p.GetX()) + "," + Number(p.GetY());
    }
    text += "\n";
    for (int i = 0; i < node.GetNumChildren(); ++i) {
        const TreeNode* child = node.GetChild(i);
        // A child whose parent pointer does not lead back is written into the text, so a broken
        // link makes two descriptions differ.
        if (child->GetParent() != &node)
            text += "child " + std::to_string(i) + " has another parent\n";
        text += Describe(*child);
    }
    return text;
}

std::string DescribeMatrix(const Matrix4x4& m)
{
    std::string text;
    // Reads the matrix as its sixteen doubles through the pointer conversion, printing each with
    // Number.
    for (int i = 0; i < 16; ++i)
        text += Number(static_cast<const double*>(m)[i]) + " ";
    return text;
}

// The settings that the stream keeps.
std::string DescribeView(const ChemDoc& doc)
{
    // Lists only the settings the stream stores. Options such as hiding hydrogens are left out, so
    // a read that keeps the reader's options still compares equal.
    return "size=" + Number(doc.GetViewSize()) + " projection=" + std::to_string(doc.GetProjection()) +
           " quality=" + std::to_string(doc.GetGraphQuality()) +
           " background=" + std::to_string(doc.GetBkColor().GetRGB()) + " depthcue=" +
           std::to_string(doc.GetDepthCue()) + " stereo=" + std::to_string(doc.GetStereo()) +
           " matrix=" + DescribeMatrix(*doc.GetMatrix());
}

// Everything a document holds, its root object included (identifiers are never
// reused, so the same identifier is the same object).
std::string DescribeAll(const ChemDoc& doc)
{
    DataModelOptions o;
    doc.GetOptions(o);
    GraphicsAttributes attributes;
    o.GetGraphicsAttributes(attributes);
    // The graphics settings block is appended as raw bytes and the option flags as a run of
    // digits, so any change to either alters the text.
    const std::vector<uint8_t> block = attributes.GetSettingsBlock();
    return "root " + std::to_string(doc.GetTreeRoot()->GetOID()) + "\n" + Describe(*doc.GetTreeRoot()) +
           DescribeView(doc) + " graphics=" + std::string(block.begin(), block.end()) +
           " flags=" + std::to_string(o.GetAddAndUpdateHydrogens()) +
           std::to_string(o.GetAutomaticallyCleanMolecules()) + std::to_string(o.GetCleanSelectedAtoms()) +
           std::to_string(o.GetHideHydrogens()) + std::to_string(o.GetIncludeIntermolecularForces()) +
           std::to_string(o.GetPerceiveAndUpdateAromaticity()) + std::to_string(o.GetUpdateViews());
}

// ---- Documents

// A tree with every stored state set somewhere, under a new root. The old
// object form keeps no activation counter and (until the annotations have
// forms of their own) no annotation position.
void Populate(TreeRoot& root, bool oldForm = false)
{
    auto* mol = new Object(&root);
    mol->SetLabel("mol");
    mol->SetColor(Color(10, 20, 30));
    mol->SetID(7);
    mol->SetProperty("Mark", 42, 0);
    auto* a1 = new ChemDocTestPoint(mol, Point3d(1, 2, 3));
    a1->SetLabel("C1");
    // Select(false), SetInvisible(false), SetClipped(true) and, in the new form, Deactivate give
    // the tree a selected, a hidden, a clipped and an inactive node.
    a1->Select(false);
    auto* a2 = new ChemDocTestPoint(mol, Point3d(-4, 0.5, 8));
    a2->SetInvisible(false);
    a2->SetClipped(true);
    auto* note = new DecoratedAnnotation(&root);
    note->SetLabel("note");
    // The old form returns here, leaving the annotation at its default position and every node
    // active.
    if (oldForm)
        return;
    note->SetXY(Point2d(0.25, -0.5));
    a2->Deactivate();
}

void SetView(ChemDoc& doc)
{
    doc.SetViewSize(23.5);
    doc.SetProjection(1);
    doc.SetGraphQuality(3);
    doc.SetBkColor(Color(1, 2, 3, 200)); // the alpha byte is not stored
    doc.SetDepthCue(true);
    doc.SetStereo(true);
    // A turn about z plus a translation fills the rotation and the translation entries alike.
    Matrix4x4 m(Axis::Z, 30.0);
    m.SetTranslation(1.5, -2, 4);
    doc.SetMatrix(m);
}

std::unique_ptr<ChemDoc> MakeDocument()
{
    auto doc = std::make_unique<ChemDoc>();
    Populate(*doc->GetTreeRoot());
    SetView(*doc);
    return doc;
}

// Another document with settings of its own, to read into.
std::unique_ptr<ChemDoc> MakeOtherDocument()
{
    auto doc = std::make_unique<ChemDoc>();
    // The other document differs from MakeDocument in its tree, view size, stereo and matrix. It
    // also hides hydrogens, an option the stream does not hold, so reads into it can show that
    // this option survives.
    new Object(doc->GetTreeRoot());
    doc->GetTreeRoot()->GetChild(0)->SetLabel("other");
    doc->SetViewSize(11);
    doc->SetStereo(false);
    doc->SetHideHydrogens(true);
    Matrix4x4 m(Matrix4x4::IdentityMatrix);
    m.SetTranslation(9, 9, 9);
    doc->SetMatrix(m);
    return doc;
}

Bytes Write(ChemDoc& doc)
{
    return ArchiveBytes::Store([&](CArchive& ar) { doc.Serialize(ar); });
}

void Read(ChemDoc& doc, const Bytes& bytes, uint32_t schema = CArchive::schemaUnset)
{
    // A given schema is set on the archive before the document reads. The stream's own schema
    // field can then replace it, as the schema tests below show.
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { doc.Serialize(ar); }, schema);
}

Bytes Slice(const Bytes& bytes, size_t from, size_t to)
{
    // Half-open: the bytes from index from up to, but not including, index to.
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

// The stream of doc with its tree replaced by the keyed record of object.
Bytes WithKeyedTree(ChemDoc& doc, Base& object)
{
    const Bytes stream = Write(doc);
    // Keeps the prefix and the view-and-matrix tail of a real stream and puts the keyed record of
    // object where the tree was, so only the tree differs from a stream the document wrote.
    return Slice(stream, 0, prefixBytes) + WriteKeyed(object) + Slice(stream, stream.size() - viewBytes - matrixBytes,
                                                                       stream.size());
}

// A read that must fail, leaving the document as it was and no object behind.
template <typename Exception = CArchiveException>
void ExpectRejected(ChemDoc& doc, const Bytes& bytes, int cause, uint32_t schema = CArchive::schemaUnset)
{
    // The description and the next identifier are taken before reading. After the throw, the
    // document must describe the same and no object made since may still be alive. A cause below
    // zero accepts any cause.
    const std::string before = DescribeAll(doc);
    const uint32_t from = NextOID();
    try {
        Read(doc, bytes, schema);
        ADD_FAILURE() << "the read succeeded";
    } catch (const Exception& e) {
        if (cause >= 0) {
            EXPECT_EQ(e.m_cause, cause);
        }
    }
    EXPECT_EQ(AliveSince(from), 0);
    EXPECT_EQ(DescribeAll(doc), before);
}

// ---- The stream

TEST(ChemDocStream, BeginsWithHeaderVersionAndSchema)
{
    ChemDoc doc;
    const Bytes stream = Write(doc);
    // The stream opens with the header text, version 0x40001 and schema 8. FindAndReadHeader
    // returns the offset just past the header's length byte and leaves the archive at the version.
    EXPECT_EQ(Slice(stream, 0, prefixBytes), Text("Orlun Viewer Version: ") + Int32(0x40001) + Int32(8));
    CMemFile file(stream);
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ChemDoc::FindAndReadHeader(ar), 1); // the length byte
    int32_t version = 0;
    ar >> version;
    EXPECT_EQ(version, ChemDoc::GetVersion());
}

TEST(ChemDocStream, RoundTripKeepsTreeViewAndMatrix)
{
    auto doc = MakeDocument();
    const Bytes stream = Write(*doc);
    // Reading into a document that already has its own tree and view shows that the read replaces
    // them.
    auto back = MakeOtherDocument();
    back->SetStereo(false);
    Read(*back, stream);

    EXPECT_EQ(Describe(*back->GetTreeRoot()), Describe(*doc->GetTreeRoot()));
    // The read builds a new root: its identifier differs even though the tree's description
    // matches.
    EXPECT_NE(back->GetTreeRoot()->GetOID(), doc->GetTreeRoot()->GetOID());
    // The stream drops the background's alpha and reads it back as 0, so the source is given alpha
    // 0 before the views are compared.
    doc->SetBkColor(Color(1, 2, 3, 0));
    EXPECT_EQ(DescribeView(*back), DescribeView(*doc));
    EXPECT_EQ(back->GetBkColor().GetA(), 0);
    // What the stream does not hold stays the reader's.
    EXPECT_TRUE(back->GetHideHydrogens());
}

TEST(ChemDocStream, JunkBeforeTheHeaderIsSkipped)
{
    auto doc = MakeDocument();
    // Bytes that begin the header, and a restart on its first character.
    const std::string junk = std::string("\x00\xFF", 2) + "Orlun Vi" + "OOrl" + "Orlun Viewer Version:x";
    const Bytes stream = Bytes(junk.begin(), junk.end()) + Write(*doc);

    {
        CMemFile file(stream);
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ChemDoc::FindAndReadHeader(ar), static_cast<int64_t>(junk.size() + 1));
    }
    ChemDoc back;
    Read(back, stream);
    EXPECT_EQ(Describe(*back.GetTreeRoot()), Describe(*doc->GetTreeRoot()));
}

TEST(ChemDocStream, WithoutHeaderFailsWithBadSchema)
{
    const std::string text = "Orlun Viewer Version"; // the stream ends inside the header
    {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        // -1 means no header was found before the stream ended. Reading such a stream fails with
        // badSchema and leaves the document as it was.
        EXPECT_EQ(ChemDoc::FindAndReadHeader(ar), -1);
    }
    auto doc = MakeDocument();
    ExpectRejected(*doc, Bytes(text.begin(), text.end()), CArchiveException::badSchema);
}

TEST(ChemDocStream, NewerVersionIsRejectedWithTheNewerVersionMessage)
{
    auto doc = MakeDocument();
    Bytes stream = Write(*MakeOtherDocument());
    const Bytes newer = Int32(0x40002);
    // The version field directly follows the header. 0x40002 is one above the version this build
    // writes.
    std::copy(newer.begin(), newer.end(), stream.begin() + headerBytes);
    // The rejection is a CSchemaException, and its cause is still badSchema.
    ExpectRejected<CSchemaException>(*doc, stream, CArchiveException::badSchema);

    try {
        Read(*doc, stream);
    } catch (const CArchiveException& e) { // a kind of archive exception
        // Caught as the base CArchiveException, the error gives the newer-version message and no
        // file name.
        EXPECT_STREQ(e.what(), "Unable to read this file saved from a newer version of the QRT Orlun Viewer!");
        EXPECT_TRUE(e.m_strFileName.empty());
    }
}

TEST(ChemDocStream, EveryTruncationIsRejectedAndChangesNothing)
{
    auto doc = MakeDocument();
    const Bytes stream = Write(*MakeDocument());
    // Every proper prefix, from empty to one byte short, must fail with some cause and leave the
    // document unchanged.
    for (size_t length = 0; length < stream.size(); ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        ExpectRejected(*doc, Slice(stream, 0, length), -1);
    }
}

TEST(ChemDocStream, RootThatIsNoTreeRootIsRejected)
{
    auto doc = MakeDocument();
    Object object;
    new Object(&object);
    // The record in the tree's place is a plain Object, which fails with badClass.
    ExpectRejected(*doc, WithKeyedTree(*doc, object), CArchiveException::badClass);
}

TEST(ChemDocStream, RootThatNamesAParentIsRejected)
{
    auto doc = MakeDocument();
    Object parent;
    auto* root = new TreeRoot;
    root->SetParent(&parent);
    new Object(root);
    // A tree root that names a parent fails with badIndex, even though its class is right.
    ExpectRejected(*doc, WithKeyedTree(*doc, *root), CArchiveException::badIndex);
}

// Whatever reads or writes a document takes the root's children for model
// objects: a bare tree node there hands its children on to the root, after
// the others, and goes. Below an object a bare node stays.
TEST(ChemDocStream, BareTreeNodesAtTheTopHandTheirChildrenToTheRoot)
{
    ChemDoc doc;
    TreeRoot* root = doc.GetTreeRoot();
    auto* first = new Object(root);
    first->SetLabel("first");
    (new TreeNode(first))->SetClipped(true);
    // The top holds first, bare and last; bare holds inner and another bare node holding nested.
    // After the round trip the top reads first, last, inner, nested: bare's children follow the
    // others, and the inner bare node, once it reaches the top, hands nested on too. The bare node
    // under first must survive with its clipped flag.
    auto* bare = new TreeNode(root);
    (new Object(bare))->SetLabel("inner");
    (new Object(new TreeNode(bare)))->SetLabel("nested");
    (new Object(root))->SetLabel("last");

    ChemDoc back;
    Read(back, Write(doc));
    std::vector<std::string> top;
    for (int i = 0; i < back.GetTreeRoot()->GetNumChildren(); ++i) {
        // The TreeNode lookup returns each child as a plain node, so the class check below sees
        // whatever is there.
        const TreeNode* child = back.GetTreeRoot()->TreeNode::GetChild(i);
        ASSERT_TRUE(child->IsA(Object::classType)) << i;
        top.push_back(static_cast<const Object*>(child)->GetLabel());
    }
    EXPECT_EQ(top, (std::vector<std::string>{"first", "last", "inner", "nested"}));
    const TreeNode* kept = back.GetTreeRoot()->TreeNode::GetChild(0)->GetChild(0);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->IsClipped());
}

// A shape of the graphics subsystem that this build does not know: stored under
// its own name before those of its bases.
class UnknownShape : public DecoratedAnnotation {
public:
    using DecoratedAnnotation::DecoratedAnnotation;
    // Adds TextBox on top of its bases' names, so the stream carries a class this build cannot
    // make.
    void BuildClassHierarchy(ClassHierarchy& hierarchy) const override
    {
        DecoratedAnnotation::BuildClassHierarchy(hierarchy);
        hierarchy.AddClass("TextBox");
    }
    void SetCurrentClassHierarchy() const override { ClassHierarchy::SetAsCurrentClass("TextBox"); }
};

TEST(ChemDocStream, UnknownAnnotationsLoadAsDecoratedAnnotations)
{
    EXPECT_STREQ(DecoratedAnnotation::className, "XXDecoratedAnnotation");
    EXPECT_TRUE(DecoratedAnnotation::classInstance.IsA(Geometric2d::classType));
    TreeRoot root;
    (new UnknownShape(&root))->SetXY(Point2d(3, 4));
    ChemDoc doc;
    // On reading, the unknown TextBox record loads as a decorated annotation that keeps its
    // position.
    Read(doc, WithKeyedTree(doc, root));
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    const Object* shape = doc.GetTreeRoot()->GetChild(0);
    EXPECT_EQ(shape->GetClassType(), DecoratedAnnotation::classType);
    EXPECT_EQ(static_cast<const DecoratedAnnotation*>(shape)->GetXY().GetX(), 3);
}

TEST(ChemDocStream, IsRegisteredForTheClassLibrary)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("XXChemDoc");
    ASSERT_EQ(cls, &ChemDoc::runtimeClass);
    // Creating the class by name gives a document that already has a tree root.
    EXPECT_EQ(cls->m_schema, 0x80000008u);
    std::unique_ptr<CObject> made(cls->CreateObject());
    EXPECT_NE(static_cast<ChemDoc*>(made.get())->GetTreeRoot(), nullptr);
}

TEST(ChemDocStream, SchemaExceptionMessageIsCutToTheBuffer)
{
    const CSchemaException e;
    EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
    char buffer[10];
    ASSERT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    // The message is cut to nine characters plus the terminator. A null buffer or a zero size
    // gives false.
    EXPECT_STREQ(buffer, "Unable to");
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 10));
    EXPECT_FALSE(e.GetErrorMessage(buffer, 0));
}

// ---- Annotations of old object schemas

struct RescaleCase {
    const char* name;
    bool select;        // select annotation a and the hidden one
    const char* scaled; // which of a, b and the hidden one h are scaled
};

// Lets the test output name each case by its name field.
void PrintTo(const RescaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChemDocRescale : public testing::TestWithParam<RescaleCase> {
protected:
    // The positions of a, b and h after reading stream into a document.
    static std::string ReadPositions(const Bytes& stream, uint32_t schema)
    {
        ChemDoc doc;
        Read(doc, stream, schema);
        std::string text;
        for (int i = 0; i < doc.GetTreeRoot()->GetNumChildren(); ++i) {
            const Object* child = doc.GetTreeRoot()->GetChild(i);
            if (child->IsA(Geometric2d::classType)) {
                const Point2d p = static_cast<const Geometric2d*>(child)->GetXY();
                text += child->GetLabel() + "=" + Number(p.GetX()) + "," + Number(p.GetY()) + " ";
            }
        }
        return text;
    }

    static std::unique_ptr<ChemDoc> MakeAnnotated(bool select)
    {
        auto doc = std::make_unique<ChemDoc>();
        // View size 20: a scaled annotation at (0.5, −0.25) reads back at (10, −5).
        doc->SetViewSize(20);
        TreeRoot& root = *doc->GetTreeRoot();
        auto* a = new DecoratedAnnotation(&root);
        auto* b = new DecoratedAnnotation(&root);
        auto* h = new DecoratedAnnotation(&root);
        // The plain Geometric2d never appears in a scaled string, so every case expects it to stay
        // where it was put.
        auto* plain = new Geometric2d(&root); // not a decorated annotation
        const std::vector<std::pair<Geometric2d*, const char*>> labelled = {{a, "a"}, {b, "b"}, {h, "h"}, {plain, "p"}};
        for (const auto& [object, label] : labelled) {
            object->SetLabel(label);
            object->SetXY(Point2d(0.5, -0.25));
        }
        // h is hidden, and with select, a and h are selected too. Both cases expect a, b and h to
        // be scaled alike.
        h->SetInvisible(false);
        if (select) {
            a->Select(false);
            h->Select(false);
        }
        return doc;
    }

    static std::string Expected(const char* scaled)
    {
        std::string text;
        for (const char* label : {"a", "b", "h", "p"}) {
            // A label counts as scaled when its letter is in the scaled string.
            const bool on = std::strchr(scaled, label[0]) != nullptr;
            text += std::string(label) + (on ? "=10,-5 " : "=0.5,-0.25 ");
        }
        return text;
    }
};

TEST_P(ChemDocRescale, SchemaSevenScalesEveryDecoratedAnnotation)
{
    Bytes stream = Write(*MakeAnnotated(GetParam().select));
    const Bytes seven = Int32(7);
    // Overwrites the schema field, which follows the header and the version, with 7.
    std::copy(seven.begin(), seven.end(), stream.begin() + headerBytes + 4);
    EXPECT_EQ(ReadPositions(stream, CArchive::schemaUnset), Expected(GetParam().scaled));
}

TEST_P(ChemDocRescale, VersionWithoutSchemaFollowsTheArchiveSchema)
{
    const Bytes stream = Write(*MakeAnnotated(GetParam().select));
    // Version 0x40000 stores no schema: the archive keeps the caller's.
    const Bytes old = Slice(stream, 0, headerBytes) + Int32(0x40000) + Slice(stream, prefixBytes, stream.size());
    // Only an archive schema of 7 scales the annotations; 8 and unset leave every position as it
    // was.
    EXPECT_EQ(ReadPositions(old, 7), Expected(GetParam().scaled));
    EXPECT_EQ(ReadPositions(old, 8), Expected(""));
    EXPECT_EQ(ReadPositions(old, CArchive::schemaUnset), Expected(""));
}

INSTANTIATE_TEST_SUITE_P(Table, ChemDocRescale,
                         testing::Values(RescaleCase{"nothing selected", false, "abh"},
                                         RescaleCase{"hidden and unselected ones too", true, "abh"}));

TEST(ChemDocStream, AStoredViewSizeThatIsNoSizeKeepsTheCurrentOne)
{
    // NaN, infinity, a negative and zero: the document keeps the view size it had, and the
    // positions stay finite.
    for (const double bad : {std::nan(""), HUGE_VAL, -3.0, 0.0}) {
        ChemDoc source;
        source.SetViewSize(bad);
        auto* note = new DecoratedAnnotation(source.GetTreeRoot());
        note->SetXY(Point2d(0.5, -0.25));
        ChemDoc doc;
        const float before = doc.GetViewSize();
        Read(doc, Write(source), 7); // annotations are rescaled by the view size
        EXPECT_EQ(doc.GetViewSize(), before) << bad;
        const Point2d p = static_cast<const Geometric2d*>(doc.GetTreeRoot()->GetChild(0))->GetXY();
        EXPECT_TRUE(std::isfinite(p.GetX()) && std::isfinite(p.GetY())) << bad;
    }
}

TEST(ChemDocStream, SchemaEightScalesNothing)
{
    auto doc = std::make_unique<ChemDoc>();
    (new DecoratedAnnotation(doc->GetTreeRoot()))->SetXY(Point2d(0.5, 0.5));
    ChemDoc back;
    // Write stores schema 8, which replaces the 7 passed here, so the position stays 0.5.
    Read(back, Write(*doc), 7); // the stored schema replaces the caller's
    EXPECT_EQ(static_cast<const DecoratedAnnotation*>(back.GetTreeRoot()->GetChild(0))->GetXY().GetX(), 0.5);
}

// ---- The old object form

// The tree in the class library's object form, as versions below 0x40000 stored
// it: written through the archive's object serialisation at the given object
// schema, with each class record then given that schema (old records carry the
// schemas of their time, and below 7 points are doubles).
Bytes LegacyTree(const TreeNode& root, uint16_t schema)
{
    // The tree is written as an object at the given schema, then each matching class record's
    // schema field is rewritten.
    Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&root); }, schema);
    // Each new class record: FF FF, schema 0x0008, name length, "XX...".
    for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
        // A record is matched by its two tag bytes, a schema field of 8 in two bytes, and a name
        // beginning XX that follows the two-byte name length.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xFF && bytes[i + 2] == 0x08 && bytes[i + 3] == 0x00 &&
            bytes[i + 6] == 'X' && bytes[i + 7] == 'X') {
            // The low byte comes first, the order the match above reads.
            bytes[i + 2] = static_cast<uint8_t>(schema);
            bytes[i + 3] = static_cast<uint8_t>(schema >> 8);
        }
    }
    return bytes;
}

Bytes Float(float v)
{
    Bytes bytes(4);
    // Copies the float's four bytes as they lie in memory.
    std::memcpy(bytes.data(), &v, 4);
    return bytes;
}

Bytes MatrixBytes(const Matrix4x4& m)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ar << m; });
}

Bytes Header(int32_t version)
{
    // No schema follows the version in these old headers.
    return Text("Orlun Viewer Version: ") + Int32(version);
}

// View size 12.5, projection 1, quality 2, background 0x00030201, depth cue on.
Bytes OldView()
{
    return Float(12.5f) + Int32(1) + Int32(2) + Int32(0x00030201) + Bytes{1};
}

Matrix4x4 OldMatrix()
{
    Matrix4x4 m(Axis::X, 45.0);
    m.SetTranslation(-1, 2, -3);
    return m;
}

struct OldForm {
    TreeRoot root;
    // The old-form tree lacks the annotation position and the activation state, which that form
    // does not keep.
    OldForm() { Populate(root, true); }
};

void ExpectOldView(const ChemDoc& doc, bool stereo)
{
    EXPECT_EQ(doc.GetViewSize(), 12.5f);
    EXPECT_EQ(doc.GetProjection(), 1);
    EXPECT_EQ(doc.GetGraphQuality(), 2);
    EXPECT_EQ(doc.GetBkColor().GetRGB(), 0x00030201u);
    EXPECT_TRUE(doc.GetDepthCue());
    EXPECT_EQ(doc.GetStereo(), stereo);
    EXPECT_EQ(DescribeMatrix(*doc.GetMatrix()), DescribeMatrix(OldMatrix()));
}

TEST(ChemDocOldForm, VersionTwoReadsTreeViewAndMatrix)
{
    OldForm old;
    for (uint16_t schema : {uint16_t(5), uint16_t(8)}) {
        SCOPED_TRACE("schema " + std::to_string(schema));
        const Bytes tree = LegacyTree(old.root, schema);
        // A new class record (tag, schema, name length, name), then the root's data:
        // its null parent and a new class record for its child array.
        Bytes start{0xFF, 0xFF, static_cast<uint8_t>(schema), 0x00, 0x0A, 0x00};
        for (const char c : std::string("XXTreeRoot") + std::string("\0\0\xFF\xFF\0\0\x08\0CObArray", 16))
            start.push_back(static_cast<uint8_t>(c));
        // The child array's record keeps its own schema, since LegacyTree rewrites only records
        // whose names begin with XX.
        EXPECT_EQ(Slice(tree, 0, start.size()), start);
        // Version 0x30000: header, tree, view, a stereo byte of 1, then the matrix.
        const Bytes stream = Header(0x30000) + tree + OldView() + Bytes{1} + MatrixBytes(OldMatrix());
        // This document starts with stereo off, so the stereo byte must turn it on.
        auto doc = MakeOtherDocument();
        Read(*doc, stream);
        EXPECT_EQ(Describe(*doc->GetTreeRoot()), Describe(old.root));
        ExpectOldView(*doc, true);
    }
}

TEST(ChemDocOldForm, VersionOneHasTheMatrixFirstAndNoStereo)
{
    OldForm old;
    // Version 0x10000 puts the matrix first and has no stereo byte.
    const Bytes stream = Header(0x10000) + MatrixBytes(OldMatrix()) + LegacyTree(old.root, 3) + OldView();
    auto doc = MakeOtherDocument();
    // The document's own stereo is set on; with no stereo byte to read, it must stay on.
    doc->SetStereo(true);
    Read(*doc, stream);
    EXPECT_EQ(Describe(*doc->GetTreeRoot()), Describe(old.root));
    ExpectOldView(*doc, true); // kept the document's own
}

TEST(ChemDocOldForm, EveryTruncationIsRejectedAndChangesNothing)
{
    OldForm old;
    // The stereo byte is 0 here.
    const Bytes two = Header(0x30000) + LegacyTree(old.root, 5) + OldView() + Bytes{0} + MatrixBytes(OldMatrix());
    const Bytes one = Header(0x10000) + MatrixBytes(OldMatrix()) + LegacyTree(old.root, 5) + OldView();
    auto doc = MakeDocument();
    for (const Bytes* stream : {&two, &one}) {
        // Lengths start at the end of the header text, so each cut falls inside the version,
        // matrix, tree or view.
        for (size_t length = headerBytes; length < stream->size(); ++length) {
            SCOPED_TRACE("length " + std::to_string(length));
            ExpectRejected(*doc, Slice(*stream, 0, length), -1);
        }
    }
}

TEST(ChemDocOldForm, RootOfAnotherClassIsRejected)
{
    Object object;
    new Object(&object);
    auto doc = MakeDocument();
    ExpectRejected(*doc, Header(0x30000) + LegacyTree(object, 8) + OldView() + Bytes{0} + MatrixBytes(OldMatrix()),
                   CArchiveException::badClass);
    // Two zero bytes stand where the tree should be.
    ExpectRejected(*doc, Header(0x30000) + Bytes{0, 0} + OldView() + Bytes{0} + MatrixBytes(OldMatrix()),
                   CArchiveException::badClass); // no root at all
}

TEST(ChemDocOldForm, RootThatNamesAParentIsRejected)
{
    Object parent;
    auto* root = new TreeRoot;
    root->SetParent(&parent);
    new Object(root);
    auto doc = MakeDocument();
    // In the old form, too, a root that names a parent fails with badIndex.
    ExpectRejected(*doc, Header(0x30000) + LegacyTree(*root, 8) + OldView() + Bytes{0} + MatrixBytes(OldMatrix()),
                   CArchiveException::badIndex);
}

// ---- Checkpoints and ownership

TEST(ChemDocCheckpoint, RestoreBringsBackEverything)
{
    auto doc = MakeDocument();
    // An option, the line width and a light source are set too, so the checkpoint must carry more
    // than the stream holds.
    doc->SetHideHydrogens(true);
    doc->SetLineWidth(3.5);
    doc->SetLightSource(2, LightSource(Point3d(1, 0, 0), Color(9, 8, 7), true));
    // The checkpoint is a separate document the caller owns, with its own root and the same tree
    // and view.
    const std::unique_ptr<ChemDoc> checkpoint(doc->CreateCheckpoint());
    ASSERT_NE(checkpoint, nullptr);
    const std::string held = Describe(*doc->GetTreeRoot()) + DescribeView(*doc);
    EXPECT_EQ(Describe(*checkpoint->GetTreeRoot()) + DescribeView(*checkpoint), held);
    EXPECT_NE(checkpoint->GetTreeRoot(), doc->GetTreeRoot());

    // Change everything.
    doc->GetTreeRoot()->GetChild(0)->SetLabel("changed");
    static_cast<Geometric*>(doc->GetTreeRoot()->GetChild(0)->GetChild(0))->SetXYZ(Point3d(7, 7, 7));
    // Child 1 is the annotation; it is deleted outright.
    delete doc->GetTreeRoot()->GetChild(1);
    doc->GetTreeRoot()->Select(true);
    new Object(doc->GetTreeRoot());
    doc->SetHideHydrogens(false);
    doc->SetLineWidth(1);
    doc->SetLightSource(2, LightSource());
    // FitToScreen changes the view size and the matrix.
    doc->FitToScreen(false);
    const std::string checkpointBefore = DescribeAll(*checkpoint);

    EXPECT_TRUE(doc->RestoreCheckpoint(checkpoint.get()));
    EXPECT_EQ(Describe(*doc->GetTreeRoot()) + DescribeView(*doc), held);
    EXPECT_TRUE(doc->GetHideHydrogens());
    EXPECT_EQ(doc->GetLineWidth(), 3.5f);
    EXPECT_EQ(doc->GetLightSource(2).GetColor().GetRGB(), Color(9, 8, 7).GetRGB());
    // Restoring copies from the checkpoint and leaves the checkpoint as it was.
    EXPECT_EQ(DescribeAll(*checkpoint), checkpointBefore);
    // A restored document is a document of its own.
    EXPECT_NE(doc->GetTreeRoot(), checkpoint->GetTreeRoot());

    const std::string restored = DescribeAll(*doc);
    // Null and the document itself are both accepted, return true and change nothing.
    EXPECT_TRUE(doc->RestoreCheckpoint(nullptr));
    EXPECT_TRUE(doc->RestoreCheckpoint(doc.get()));
    EXPECT_EQ(DescribeAll(*doc), restored);
}

TEST(ChemDocCheckpoint, ReplaceChemDocTakesTheOthersViewAsItsOptions)
{
    auto doc = MakeOtherDocument();
    auto other = MakeDocument();
    // The font scale is an option rather than a view setting, and it is taken too.
    other->SetFontScale(2.5);
    doc->ReplaceChemDoc(other.get());
    EXPECT_EQ(Describe(*doc->GetTreeRoot()), Describe(*other->GetTreeRoot()));
    EXPECT_EQ(DescribeView(*doc), DescribeView(*other));
    EXPECT_EQ(doc->GetFontScale(), 2.5f);
    const std::string held = DescribeAll(*doc);
    // Null and the document itself leave everything as it was.
    doc->ReplaceChemDoc(nullptr);
    doc->ReplaceChemDoc(doc.get());
    EXPECT_EQ(DescribeAll(*doc), held);
}

TEST(ChemDocCheckpoint, ReplaceTreeRootCopiesEvenFromInsideTheOldTree)
{
    ChemDoc doc;
    auto* inner = new TreeRoot;
    // inner hangs below the document's own root, so ReplaceTreeRoot must copy it before it deletes
    // the tree that holds it.
    inner->SetParent(doc.GetTreeRoot());
    (new Object(inner))->SetLabel("kept");
    const TreeRoot* old = doc.GetTreeRoot();
    doc.ReplaceTreeRoot(inner); // the old root, and inner with it, goes
    EXPECT_NE(doc.GetTreeRoot(), old);
    ASSERT_EQ(doc.GetTreeRoot()->GetNumChildren(), 1);
    EXPECT_EQ(doc.GetTreeRoot()->GetChild(0)->GetLabel(), "kept");
    // The copy has no parent, even though inner had one.
    EXPECT_EQ(doc.GetTreeRoot()->GetParent(), nullptr);
    // Passing the current root, or null, changes nothing.
    doc.ReplaceTreeRoot(doc.GetTreeRoot());
    doc.ReplaceTreeRoot(nullptr);
    EXPECT_EQ(doc.GetTreeRoot()->GetChild(0)->GetLabel(), "kept");
}

TEST(ChemDocCheckpoint, ReferencesWithinTheTreeFollowTheCopies)
{
    ChemDoc doc;
    auto* target = new Object(doc.GetTreeRoot());
    auto* holder = new Object(target);
    // One reference to an object inside the tree, one to the root, and below, one to an object
    // outside it.
    holder->SetProperty("Target", static_cast<const Base*>(target), 6);
    holder->SetProperty("Root", static_cast<const Base*>(doc.GetTreeRoot()), 6);
    Object outside;
    holder->SetProperty("Outside", static_cast<const Base*>(&outside), 6);
    const std::unique_ptr<ChemDoc> checkpoint(doc.CreateCheckpoint());

    // The originals go before the undo.
    delete target;
    // The originals are gone, so the restore cannot lean on them.
    ASSERT_TRUE(doc.RestoreCheckpoint(checkpoint.get()));
    Object* restored = doc.GetTreeRoot()->GetChild(0);
    ASSERT_NE(restored, nullptr);
    Base* reference = nullptr;
    ASSERT_TRUE(restored->GetChild(0)->GetProperty("Target", reference));
    // The references now name the copies of their targets.
    EXPECT_EQ(reference, restored);
    ASSERT_TRUE(restored->GetChild(0)->GetProperty("Root", reference));
    EXPECT_EQ(reference, doc.GetTreeRoot());
    // An object outside the copied tree is still the one referred to.
    ASSERT_TRUE(restored->GetChild(0)->GetProperty("Outside", reference));
    EXPECT_EQ(reference, &outside);
}

TEST(ChemDocOwnership, SetTreeRootHandsBackThePreviousRoot)
{
    ChemDoc doc;
    TreeRoot* first = doc.GetTreeRoot();
    auto given = std::make_unique<TreeRoot>();
    TreeRoot* second = given.get();
    // The document takes the new root and hands the previous one back for the caller to own.
    std::unique_ptr<TreeRoot> previous = doc.SetTreeRoot(std::move(given));
    EXPECT_EQ(previous.get(), first);
    EXPECT_EQ(doc.GetTreeRoot(), second);

    // The current root again: still one owner.
    EXPECT_EQ(doc.SetTreeRoot(std::unique_ptr<TreeRoot>(second)), nullptr);
    EXPECT_EQ(doc.GetTreeRoot(), second);

    // Null: a new empty root.
    previous = doc.SetTreeRoot(nullptr);
    EXPECT_EQ(previous.get(), second);
    ASSERT_NE(doc.GetTreeRoot(), nullptr);
    EXPECT_EQ(doc.GetTreeRoot()->GetNumChildren(), 0);

    // A root taken from another tree leaves it.
    Object parent;
    auto* child = new TreeRoot;
    child->SetParent(&parent);
    // The root is taken out of its parent's children and its parent is cleared.
    doc.SetTreeRoot(std::unique_ptr<TreeRoot>(child));
    EXPECT_EQ(parent.GetNumChildren(), 0);
    EXPECT_EQ(doc.GetTreeRoot()->GetParent(), nullptr);
}

// ---- View

TEST(ChemDocView, FitToScreenOnAnEmptyDocument)
{
    ChemDoc doc;
    Matrix4x4 m(Axis::Y, 10.0);
    m.SetTranslation(1, 2, 3);
    doc.SetMatrix(m);
    // With nothing in the tree, the view size becomes 10 and the matrix stays.
    doc.FitToScreen(false);
    EXPECT_EQ(doc.GetViewSize(), 10.0f);
    EXPECT_EQ(DescribeMatrix(*doc.GetMatrix()), DescribeMatrix(m));
}

struct DegenerateExtentsCase {
    const char* name;
    std::vector<Point3d> points;
    float viewSize;
};

class ChemDocDegenerateExtents : public testing::TestWithParam<DegenerateExtentsCase> {};

bool IsFinite(const Matrix4x4& m)
{
    // Checks all sixteen doubles.
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(static_cast<const double*>(m)[i]))
            return false;
    return true;
}

// Points at no finite place bound nothing, and boxes near the float limits
// still give a finite view.
TEST_P(ChemDocDegenerateExtents, FitAndCenterKeepTheViewFinite)
{
    ChemDoc doc;
    for (const Point3d& p : GetParam().points)
        new ChemDocTestPoint(doc.GetTreeRoot(), p);
    doc.FitToScreen(false);
    EXPECT_TRUE(IsFinite(*doc.GetMatrix()));
    EXPECT_EQ(doc.GetViewSize(), GetParam().viewSize);
    doc.Center(false);
    EXPECT_TRUE(IsFinite(*doc.GetMatrix()));
    const Point3d center = doc.GetCenterOfGeometry();
    // The centre of geometry must be finite too.
    EXPECT_TRUE(std::isfinite(center.GetX()) && std::isfinite(center.GetY()) && std::isfinite(center.GetZ()));
}

// Near the float maximum, so a box between −3e38 and 3e38 is wider than a float can hold.
constexpr double hugeCoordinate = 3e38;
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinite = std::numeric_limits<double>::infinity();

// A lone point, or one that is only NaN or infinite, leaves a view size of 10. The box 6e38 wide
// is held at the float maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, ChemDocDegenerateExtents,
    testing::Values(
        DegenerateExtentsCase{"OnePointNearTheLimit", {Point3d(hugeCoordinate, hugeCoordinate, 0)}, 10.0f},
        DegenerateExtentsCase{"BoxWiderThanAFloat",
                              {Point3d(-hugeCoordinate, 0, 0), Point3d(hugeCoordinate, 0, 0)},
                              std::numeric_limits<float>::max()},
        DegenerateExtentsCase{"OnlyANaN", {Point3d(notANumber, 0, 0)}, 10.0f},
        DegenerateExtentsCase{"NaNBesideAPoint", {Point3d(notANumber, 1, 1), Point3d(1, 2, 3)}, 10.0f},
        DegenerateExtentsCase{"InfinityBesideAPoint", {Point3d(0, infinite, 0), Point3d(0, 8, 0)}, 10.0f}),
    [](const testing::TestParamInfo<DegenerateExtentsCase>& info) { return std::string(info.param.name); });

TEST(ChemDocView, FitToScreenCentresTheBoxAndSizesTheView)
{
    ChemDoc doc;
    new ChemDocTestPoint(doc.GetTreeRoot(), Point3d(0, 0, 0));
    new ChemDocTestPoint(doc.GetTreeRoot(), Point3d(10, 2, 4));
    auto* far = new ChemDocTestPoint(doc.GetTreeRoot(), Point3d(-30, 0, 0));
    far->SetInvisible(false); // not drawn, not counted
    // The hidden point at −30 is left out. The box of the other two spans x 0 to 10 and z 0 to 4,
    // centred at 5 and 2.
    const Point3d center = doc.GetCenterOfGeometry();
    EXPECT_EQ(center.GetX(), 5);
    EXPECT_EQ(center.GetZ(), 2);

    doc.FitToScreen(false);
    // For this 10-wide box the test expects a view size of 15, with the box then centred on the
    // origin.
    EXPECT_EQ(doc.GetViewSize(), 15.0f);
    Point3d min;
    Point3d max;
    // GetBoundingBox gives the box in view coordinates, after the matrix.
    doc.GetBoundingBox(min, max, false);
    EXPECT_EQ(min.GetX(), -5);
    EXPECT_EQ(max.GetX(), 5);
    EXPECT_EQ(max.GetY(), 1);
    EXPECT_EQ(min.GetZ(), -2);

    // Small boxes get 10.
    doc.GetTreeRoot()->GetChild(0)->Select(false);
    // Only the point at the origin is selected. Its box has no size, gets 10, and is centred at 0.
    doc.FitToScreen(true);
    EXPECT_EQ(doc.GetViewSize(), 10.0f);
    doc.GetBoundingBox(min, max, false);
    EXPECT_EQ(min.GetX(), 0);
}

// Atoms and bonds measured from their coordinates give the box and mean of
// the pick points of their drawn extents, in every state that changes what
// the fast picture of them holds.
struct ChemDocExtentsCase {
    const char* name;
    std::function<void(std::vector<Atom3d*>&)> change;
    bool selectedOnly;
};

class ChemDocExtents : public testing::TestWithParam<ChemDocExtentsCase> {};

TEST_P(ChemDocExtents, CoordinatesGiveTheBoxOfTheDrawnExtents)
{
    using AtomTest::NewAtom;
    ChemDoc doc;
    Object& root = *doc.GetTreeRoot();
    // A chain with a double bond, a lone oxygen, and a pair far off beside a
    // point of another class.
    std::vector<Atom3d*> atoms = AtomTest::NewChain(root, 4);
    atoms[1]->GetBond(1)->SetType(Bond::Double);
    atoms.push_back(NewAtom(root, "O", 3, -7, 2));
    atoms.push_back(NewAtom(root, "N", -12, 4, 9));
    atoms.push_back(NewAtom(root, "N", -13, 5, 8));
    atoms[5]->MakeBond(atoms[6], Bond::Triple);
    new ChemDocTestPoint(&root, Point3d(1, 15, -3));
    // Every atom is drawn in line style, whose fast picture the test measures.
    for (Atom3d* atom : atoms)
        atom->SetDisplayStyle(Atom::Line);
    GetParam().change(atoms);
    Matrix4x4 m(Axis::X, 35.0);
    m.SetTranslation(2, -1, 4);
    doc.SetMatrix(m);

    const bool selectedOnly = GetParam().selectedOnly;
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    // DisplayExtents draws the fast picture whose pick dots give the expected extents.
    doc.DisplayExtents(list, selectedOnly);
    DisplayList3D::DotArray dots;
    list.GetPickDots(dots);
    ASSERT_FALSE(dots.empty());
    Point3d drawnMin = Point3d::maximum;
    Point3d drawnMax = Point3d::minimum;
    Point3d sum(0, 0, 0);
    for (const DotPrimitive& dot : dots) {
        // The dots are in model coordinates; the matrix takes them to the view coordinates
        // GetBoundingBox uses.
        const Point3d p = dot.GetCoord() * m;
        drawnMin.Minimum(p);
        drawnMax.Maximum(p);
        sum = sum + p;
    }
    const Point3d drawnMean = sum * (1.0 / static_cast<double>(dots.size()));

    Point3d min;
    Point3d max;
    const Point3d mean = doc.GetBoundingBox(min, max, selectedOnly);
    for (int axis = 0; axis < 3; ++axis) {
        // Exact equality: the box must come from the very points the picture draws.
        EXPECT_EQ(min[axis], drawnMin[axis]);
        EXPECT_EQ(max[axis], drawnMax[axis]);
    }
    // The mean is compared within 1e-9, which allows for rounding between the two sums.
    EXPECT_NEAR(mean.GetX(), drawnMean.GetX(), 1e-9);
    EXPECT_NEAR(mean.GetY(), drawnMean.GetY(), 1e-9);
    EXPECT_NEAR(mean.GetZ(), drawnMean.GetZ(), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChemDocExtents,
    testing::Values(
        ChemDocExtentsCase{"AllDrawn", [](std::vector<Atom3d*>&) {}, false},
        ChemDocExtentsCase{"SelectedAtomsHaveMarkers",
                           [](std::vector<Atom3d*>& a) {
                               // Selected atoms draw markers, and the box must include them.
                               a[0]->Select(false);
                               a[5]->Select(false);
                           },
                           false},
        ChemDocExtentsCase{"SelectedOnly",
                           [](std::vector<Atom3d*>& a) {
                               a[2]->Select(false);
                               a[1]->GetBond(1)->Select(false);
                           },
                           true},
        ChemDocExtentsCase{"AtomWithoutStyle", [](std::vector<Atom3d*>& a) { a[3]->SetDisplayStyle(0); }, false},
        ChemDocExtentsCase{"HiddenAtom", [](std::vector<Atom3d*>& a) { a[6]->SetInvisible(false); }, false},
        ChemDocExtentsCase{"HiddenBondsLeaveJacks",
                           [](std::vector<Atom3d*>& a) { a[5]->GetBond(0)->SetInvisible(false); }, false},
        ChemDocExtentsCase{"ClippedAtomAndBond",
                           [](std::vector<Atom3d*>& a) {
                               // A clipped atom and a clipped bond change the fast picture, and
                               // the box must follow.
                               a[0]->SetClipped(true);
                               a[2]->GetBond(1)->SetClipped(true);
                           },
                           false}),
    [](const testing::TestParamInfo<ChemDocExtentsCase>& info) { return std::string(info.param.name); });

TEST(ChemDocView, CenterAndApplyMatrix)
{
    ChemDoc doc;
    auto* a = new ChemDocTestPoint(doc.GetTreeRoot(), Point3d(2, 0, 0));
    auto* b = new ChemDocTestPoint(a, Point3d(4, 6, 0));
    Matrix4x4 m(Matrix4x4::IdentityMatrix);
    m.SetScale(2.0);
    doc.SetMatrix(m);
    // The box of (2,0,0) and (4,6,0) is centred at (3,3,0), which the doubling matrix takes to
    // (6,6,0); Center moves that point to the origin.
    doc.Center(false);
    const Point3d center = doc.GetCenterOfGeometry();
    EXPECT_EQ(center.GetX(), 0);
    EXPECT_EQ(center.GetY(), 0);

    // ApplyMatrix writes the matrix into the coordinates and resets it to identity. b goes to 4·2
    // − 6 = 2 and 6·2 − 6 = 6.
    doc.ApplyMatrix();
    EXPECT_EQ(DescribeMatrix(*doc.GetMatrix()), DescribeMatrix(Matrix4x4(Matrix4x4::IdentityMatrix)));
    EXPECT_EQ(a->GetXYZ().GetX(), -2); // 2 * 2 - 6
    EXPECT_EQ(b->GetXYZ().GetX(), 2);
    EXPECT_EQ(b->GetXYZ().GetY(), 6);
}

TEST(ChemDocView, SelectCallBackCoversTheObjectsOfTheClass)
{
    ChemDoc doc;
    auto* mol = new Object(doc.GetTreeRoot());
    auto* point = new ChemDocTestPoint(mol, Point3d());
    int calls = 0;
    // The callback counts through the data pointer given when it was registered.
    auto count = [](Event& e) { ++*static_cast<int*>(e.GetData()); };
    doc.SetSelectCallBack(ChemDocTestPoint::classType, true, count, &calls);
    point->Select(false);
    mol->Select(false); // not of the class
    EXPECT_EQ(calls, 1);
    // Registering again with false stops the count.
    doc.SetSelectCallBack(ChemDocTestPoint::classType, false, count, &calls);
    point->UnSelect(false);
    EXPECT_EQ(calls, 1);
}

// ---- Options

TEST(ChemDocOptions, NewDocumentsCopyTheDefaults)
{
    DataModelOptions saved;
    ChemDoc::GetDefaultOptions(saved);
    DataModelOptions changed = saved;
    changed.SetLineWidth(4);
    ChemDoc::SetDefaultOptions(changed);
    ChemDoc doc;
    // The defaults are restored at once; the document keeps the line width it copied when it was
    // made.
    ChemDoc::SetDefaultOptions(saved);
    EXPECT_EQ(doc.GetLineWidth(), 4.0f);
}

TEST(ChemDocOptions, TheMatrixIsTheDocumentsAndTheSynchroniseFlagProgramWide)
{
    const bool saved = ChemDoc::GetSyncronizedViews();
    ChemDoc doc;
    Matrix4x4 m(Axis::Z, 90.0);
    DataModelOptions options;
    options.SetModelMatrix(m);
    // The synchronise flag is shared by all documents, so setting it through one document's
    // options changes it everywhere; the test saves it first and restores it after.
    options.SetSyncronizeViews(!saved);
    options.SetViewSize(33);
    doc.SetOptions(options);
    EXPECT_EQ(DescribeMatrix(*doc.GetMatrix()), DescribeMatrix(m));
    EXPECT_EQ(ChemDoc::GetSyncronizedViews(), !saved);
    EXPECT_EQ(doc.GetViewSize(), 33.0f);

    doc.SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
    ChemDoc::SetSyncronizedViews(saved);
    DataModelOptions back;
    doc.GetOptions(back);
    EXPECT_EQ(DescribeMatrix(back.GetModelMatrix()), DescribeMatrix(Matrix4x4(Matrix4x4::IdentityMatrix)));
    EXPECT_EQ(back.GetSyncronizeViews(), saved);

    GraphicsAttributes attributes;
    doc.GetGraphAttr(attributes);
    // GetGraphAttr hands out the document's current matrix and view size.
    EXPECT_EQ(DescribeMatrix(attributes.GetMatrix()), DescribeMatrix(*doc.GetMatrix()));
    EXPECT_EQ(attributes.GetViewSize(), 33.0);
}

TEST(ChemDocOptions, LightSources)
{
    ChemDoc doc;
    doc.SetLightSource(1, LightSource(Point3d(0, 1, 0), Color(5, 6, 7), true));
    const LightSource light = doc.GetLightSource(1);
    EXPECT_TRUE(light.GetEnabled());
    EXPECT_EQ(light.GetColor().GetRGB(), Color(5, 6, 7).GetRGB());
    EXPECT_EQ(light.GetPosition().GetY(), 1);
    // Indices 4 and −1 lie outside the sources: setting there is ignored, and getting there gives
    // a disabled light.
    doc.SetLightSource(4, light); // outside: nothing
    EXPECT_FALSE(doc.GetLightSource(4).GetEnabled());
    EXPECT_FALSE(doc.GetLightSource(-1).GetEnabled());
}

} // namespace
} // namespace Orlun_MolecularDataModel
