// Triangle meshes: the shared, copy-on-write data block, the moves and the
// stored form.

#include "core/Matrix4x4.h"
#include "core/TriangleMeshPrimitive.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using ArchiveBytes::Bytes;

// Reaches the block so that sharing can be seen.
class MeshProbe : public TriangleMeshPrimitive {
public:
    using TriangleMeshPrimitive::TriangleMeshPrimitive;
    // Lets a plain mesh be probed; the base copy constructor runs, so the probe joins that mesh's
    // block.
    MeshProbe(const TriangleMeshPrimitive& other) : TriangleMeshPrimitive(other) {}

    // Number of meshes holding the block: 1 means this mesh holds it alone.
    int RefCount() const { return m_data->refCount; }
    // Sharing here means the same block pointer; two blocks with equal contents do not count.
    bool SharesWith(const MeshProbe& other) const { return m_data == other.m_data; }
};

// The first vertex carries an alpha of 50, which the stored form does not keep.
TriangleMeshPrimitive::VertexArray ThreeVertices()
{
    return {
        VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), Color(255, 0, 0, 50)),
        VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), Color(0, 255, 0)),
        VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), Color(0, 0, 255)),
    };
}

MeshProbe MakeMesh()
{
    // One triangle over the three vertices, with IDs 11, 12 and 13, so that the IDs kept in a
    // private block can be checked after a write.
    return MeshProbe(ThreeVertices(), {TriangleIndex(0, 1, 2)}, OIDArray{11, 12, 13});
}

// Takes the mesh by value, so storing from a probe adds a holder of its block only for the length
// of the call.
Bytes Store(TriangleMeshPrimitive mesh, uint32_t schema)
{
    return ArchiveBytes::Store([&](CArchive& ar) { mesh.Serialize(ar); }, schema);
}

void Load(const Bytes& bytes, uint32_t schema, TriangleMeshPrimitive& mesh)
{
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { mesh.Serialize(ar); }, schema);
}

using PointExpectations::ExpectPointNear;

} // namespace

TEST(TriangleMeshTest, CopiesShareUntilOneChanges)
{
    MeshProbe first = MakeMesh();
    // A freshly built mesh holds its block alone.
    EXPECT_EQ(first.RefCount(), 1);
    // Copying shares the block instead of duplicating it, so the count rises to 2.
    MeshProbe second(first);
    EXPECT_EQ(first.RefCount(), 2);
    EXPECT_TRUE(second.SharesWith(first));

    // Writing through the second mesh gives it a private block first, so the first mesh's vertex
    // stays at the origin.
    second.SetVertexAt(0, VertexNormal(Point3d(5, 5, 5), Point3d(), Color()));
    EXPECT_FALSE(second.SharesWith(first));
    EXPECT_EQ(first.RefCount(), 1);
    EXPECT_EQ(second.RefCount(), 1);
    EXPECT_EQ(first.GetVertexAt(0).GetPoint(), Point3d(0, 0, 0));
    EXPECT_EQ(second.GetVertexAt(0).GetPoint(), Point3d(5, 5, 5));
    // The private copy kept everything else.
    EXPECT_EQ(second.GetNumTriangles(), 1);
    EXPECT_EQ(second.GetOIDAt(2), 13u);
}

// Every change made through a shared mesh stays with that mesh.
TEST(TriangleMeshTest, EveryWriteUnlinksFirst)
{
    // A translation by one along x for the cases that take a matrix; the other cases ignore it.
    const Matrix4x4 shift = [] {
        Matrix4x4 m(Matrix4x4::IdentityMatrix);
        m.SetTranslation(1, 0, 0);
        return m;
    }();
    // Each case makes one write through a shared copy. GetVertices, GetVertexArray and
    // GetTriangleArray are listed because changes made through the references they return must not
    // reach the original.
    struct Case {
        const char* name;
        void (*change)(MeshProbe&, const Matrix4x4&);
    };
    const Case cases[] = {
        {"SetOIDAt", [](MeshProbe& m, const Matrix4x4&) { m.SetOIDAt(0, 99); }},
        {"SetTriangleAt", [](MeshProbe& m, const Matrix4x4&) { m.SetTriangleAt(0, TriangleIndex(2, 1, 0)); }},
        {"GetVertices", [](MeshProbe& m, const Matrix4x4&) { m.GetVertices()[0].SetPoint(Point3d(9, 9, 9)); }},
        {"GetVertexArray", [](MeshProbe& m, const Matrix4x4&) { m.GetVertexArray().pop_back(); }},
        {"GetTriangleArray", [](MeshProbe& m, const Matrix4x4&) { m.GetTriangleArray().clear(); }},
        {"Transform", [](MeshProbe& m, const Matrix4x4& t) { m.Transform(t); }},
        {"TransformAll", [](MeshProbe& m, const Matrix4x4& t) { m.TransformAll(t); }},
        {"Rotate", [](MeshProbe& m, const Matrix4x4&) { m.Rotate(Point3d(0, 0, 1), 90.0); }},
        {"RotateAbout", [](MeshProbe& m, const Matrix4x4&) { m.Rotate(Point3d(0, 0, 1), Point3d(1, 1, 0), 90.0); }},
        {"Translate", [](MeshProbe& m, const Matrix4x4&) { m.Translate(Point3d(1, 0, 0)); }},
        {"Set", [](MeshProbe& m, const Matrix4x4&) { m.Set({}, {}); }},
        {"Clear", [](MeshProbe& m, const Matrix4x4&) { m.Clear(); }},
        {"Serialize", [](MeshProbe& m, const Matrix4x4&) {
             // The mesh read in differs from MakeMesh in its triangle and its first vertex, so
             // anything that leaked into the original would change the original's stored bytes.
             TriangleMeshPrimitive other(ThreeVertices(), {TriangleIndex(2, 2, 2)}, 1);
             other.GetVertices()[0].SetPoint(Point3d(7, 7, 7));
             Load(Store(other, 8), 8, m);
         }},
    };
    // The original's stored bytes before any change, compared after each case to catch a write
    // that reached the shared block.
    const Bytes before = Store(MakeMesh(), 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for each case, so every case starts from a block held by exactly two
        // meshes.
        MeshProbe original = MakeMesh();
        MeshProbe copy(original);
        c.change(copy, shift);
        EXPECT_FALSE(copy.SharesWith(original));
        // Once the copy unlinks, the original holds its block alone again.
        EXPECT_EQ(original.RefCount(), 1);
        EXPECT_EQ(Store(original, 8), before);
        // IDs are checked on their own because the stored form does not carry them.
        EXPECT_EQ(original.GetOIDAt(0), 11u);
    }
}

TEST(TriangleMeshTest, SharingFollowsAssignmentAndDestruction)
{
    MeshProbe a = MakeMesh();
    {
        MeshProbe b(a);
        // Default-constructed, then assigned: c gives up its own block and joins a's, so the block
        // has three holders.
        MeshProbe c;
        c = b;
        EXPECT_EQ(a.RefCount(), 3);
        // Self-assignment leaves the count at 3.
        c = c;
        EXPECT_EQ(a.RefCount(), 3);
        // Assigning a mesh that shares the block already changes nothing.
        c = a;
        EXPECT_EQ(a.RefCount(), 3);
    }
    // Leaving the scope destroys b and c, so each gives back its share and a holds the block
    // alone.
    EXPECT_EQ(a.RefCount(), 1);

    // A zero translation does not even unlink.
    MeshProbe d(a);
    d.Translate(Point3d(0, 0, 0));
    EXPECT_TRUE(d.SharesWith(a));
    // Nor do writes that are ignored.
    d.SetVertexAt(3, VertexNormal());
    d.SetVertexAt(-1, VertexNormal());
    d.SetTriangleAt(1, TriangleIndex());
    d.SetOIDAt(3, 1);
    EXPECT_TRUE(d.SharesWith(a));
    // The ignored writes did not grow the shared vertex array.
    EXPECT_EQ(a.GetNumVertices(), 3);
}

TEST(TriangleMeshTest, SetAndClearOfASharedMeshDropTheIDs)
{
    MeshProbe a = MakeMesh();
    MeshProbe b(a);
    // A const view, so that reading a's arrays does not make a unlink by itself; only b's Set
    // should unlink.
    const MeshProbe& readOnly = a;
    // Set on a shared mesh unlinks to a new block that holds only the given vertices and
    // triangles, so b reads 0 IDs while a keeps its three.
    b.Set(readOnly.GetVertexArray(), readOnly.GetTriangleArray());
    EXPECT_EQ(b.GetNumVertices(), 3);
    EXPECT_EQ(b.GetNumOIDs(), 0);
    EXPECT_EQ(a.GetNumOIDs(), 3);
    EXPECT_EQ(a.RefCount(), 1);

    // A private mesh keeps its IDs through Set.
    a.Set({VertexNormal()}, {});
    // One vertex but still three IDs: Set on a private block does not trim the IDs to the vertex
    // count.
    EXPECT_EQ(a.GetNumVertices(), 1);
    EXPECT_EQ(a.GetNumOIDs(), 3);

    MeshProbe c(a);
    // Clear on a shared copy empties only the copy.
    c.Clear();
    EXPECT_EQ(c.GetNumVertices(), 0);
    EXPECT_EQ(a.GetNumVertices(), 1);
    // On a private mesh Clear drops the IDs too, unlike Set.
    a.Clear();
    EXPECT_EQ(a.GetNumOIDs(), 0);
}

TEST(TriangleMeshTest, TransformAllTurnsNormalsWithoutMovingThem)
{
    TriangleMeshPrimitive mesh({VertexNormal(Point3d(3, -2, 5), Point3d(1, 0, 0), Color())}, {}, 1);

    Matrix4x4 shift(Matrix4x4::IdentityMatrix);
    shift.SetTranslation(10, 20, 30);
    mesh.TransformAll(shift);
    // The point moves by the translation to (3+10, -2+20, 5+30), while the normal gets only the
    // rotation part and stays (1, 0, 0).
    ExpectPointNear(mesh.GetVertexAt(0).GetPoint(), Point3d(13, 18, 35));
    ExpectPointNear(mesh.GetVertexAt(0).GetNormal(), Point3d(1, 0, 0));

    mesh.TransformAll(Matrix4x4(Point3d(0, 0, 1), 90.0));
    // A 90-degree turn about z maps (x, y) to (-y, x), so (13, 18) goes to (-18, 13) and the
    // normal (1, 0, 0) goes to (0, 1, 0).
    ExpectPointNear(mesh.GetVertexAt(0).GetPoint(), Point3d(-18, 13, 35), 1e-5);
    ExpectPointNear(mesh.GetVertexAt(0).GetNormal(), Point3d(0, 1, 0), 1e-5);

    // Transform and Rotate move positions only.
    mesh.Transform(Matrix4x4(Point3d(0, 0, 1), 90.0));
    // The normal did not turn with the point.
    ExpectPointNear(mesh.GetVertexAt(0).GetNormal(), Point3d(0, 1, 0), 1e-5);
    // Turning back by -90 degrees undoes the Transform above and returns the point to (-18, 13,
    // 35).
    mesh.Rotate(Point3d(0, 0, 1), -90.0);
    ExpectPointNear(mesh.GetVertexAt(0).GetPoint(), Point3d(-18, 13, 35), 1e-5);
    mesh.Translate(Point3d(18, -13, -35));
    // Translating by the negated point brings it to the origin, while the normal still points
    // along y.
    ExpectPointNear(mesh.GetVertexAt(0).GetPoint(), Point3d(0, 0, 0), 1e-5);
    ExpectPointNear(mesh.GetVertexAt(0).GetNormal(), Point3d(0, 1, 0), 1e-5);
}

TEST(TriangleMeshTest, StoredFormKeepsGeometryNotIDs)
{
    MeshProbe mesh = MakeMesh();
    // Set so that the test can check that the schema 8 form carries the two-sided flag.
    mesh.SetTwoSided(true);
    const Bytes bytes = Store(mesh, 8);

    TriangleMeshPrimitive fresh;
    Load(bytes, 8, fresh);
    ASSERT_EQ(fresh.GetNumVertices(), 3);
    ASSERT_EQ(fresh.GetNumTriangles(), 1);
    // IDs are not part of the stored form, so a fresh mesh reads none.
    EXPECT_EQ(fresh.GetNumOIDs(), 0);
    EXPECT_TRUE(fresh.GetTwoSided());
    EXPECT_EQ(fresh.GetTriangleAt(0).c, 2);
    EXPECT_EQ(fresh.GetVertexAt(1).GetPoint(), Point3d(1, 0, 0));
    EXPECT_EQ(fresh.GetVertexAt(1).GetNormal(), Point3d(0, 0, 1));
    // The first vertex had A = 50.
    EXPECT_EQ(fresh.GetVertexAt(0).GetColor(), Color(255, 0, 0, 0));

    // A mesh read back keeps the IDs it had, also when it shared its block.
    MeshProbe holder = MakeMesh();
    MeshProbe reader(holder);
    Load(Store(TriangleMeshPrimitive(), 8), 8, reader);
    EXPECT_EQ(reader.GetNumVertices(), 0);
    // The read replaced the vertices but kept the three IDs of the block reader shared, while
    // holder kept its vertices, so the read unlinked first.
    EXPECT_EQ(reader.GetNumOIDs(), 3);
    EXPECT_EQ(holder.GetNumVertices(), 3);
}

TEST(TriangleMeshTest, Schema6FormIsOneSided)
{
    // An old writer: no representation, points as doubles, no two-sided flag.
    Bytes bytes;
    // Appends the raw in-memory bytes of v, which builds the old archive by hand.
    auto put = [&bytes](const auto v) {
        uint8_t raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        bytes.insert(bytes.end(), raw, raw + sizeof v);
    };
    // Object ID, checked below as GetID() == 4.
    put(uint32_t{4});
    put(int32_t{0});
    // Triangle count 1, followed by that triangle's three indices.
    put(int32_t{1});
    for (int32_t i : {0, 0, 0})
        put(i);
    // Vertex count 1; the vertex's colour comes first, then its point and normal as six doubles.
    put(int32_t{1});
    put(uint32_t{0x00FF0000});
    for (double d : {1.0, 2.0, 3.0, 0.0, 0.0, 1.0})
        put(d);

    TriangleMeshPrimitive mesh;
    Load(bytes, 6, mesh);
    EXPECT_EQ(mesh.GetID(), 4u);
    // The schema 6 form has no two-sided flag, so the mesh comes back one-sided.
    EXPECT_FALSE(mesh.GetTwoSided());
    ASSERT_EQ(mesh.GetNumVertices(), 1);
    EXPECT_EQ(mesh.GetVertexAt(0).GetPoint(), Point3d(1, 2, 3));
    EXPECT_EQ(mesh.GetVertexAt(0).GetColor(), Color(0, 0, 255));
}

// A failed read throws and leaves triangles and vertices as they were.
TEST(TriangleMeshTest, BadStoredFormsThrow)
{
    const Bytes good = Store(MakeMesh(), 8);
    // Copies the good bytes and overwrites the 4-byte integer at offset with value.
    auto patched = [&good](size_t offset, int32_t value) {
        Bytes b = good;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    // Layout: lit fields 12, triangle count at 12, indices at 16, vertex count at 28.
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Offsets follow the layout above: 20 and 24 are the triangle's second and third indices, 12
    // is the triangle count and 28 is the vertex count.
    const Case cases[] = {
        {"index past the vertices", patched(20, 3)},
        {"negative index", patched(24, -1)},
        {"negative triangle count", patched(12, -1)},
        {"huge triangle count", patched(12, 0x7FFFFFFF)},
        {"huge vertex count", patched(28, 0x7FFFFFFF)},
        {"negative vertex count", patched(28, -5)},
        {"fewer vertices than indices need", patched(28, 2)},
        {"truncated", Bytes(good.begin(), good.end() - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one vertex and one triangle, so a failed read that touched either would show
        // in the counts.
        TriangleMeshPrimitive mesh({VertexNormal()}, {TriangleIndex(0, 0, 0)}, 1);
        // Only CArchiveException passes; an exception of any other type fails the case.
        EXPECT_THROW(Load(c.bytes, 8, mesh), CArchiveException);
        EXPECT_EQ(mesh.GetNumVertices(), 1);
        EXPECT_EQ(mesh.GetNumTriangles(), 1);
    }
}
