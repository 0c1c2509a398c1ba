/*
 * Manages a mesh whose triangles, vertices and pick IDs live in a reference-counted Data block.
 * Copy construction and assignment share the block through CopyData. The setters and the non-const
 * accessors call UnlinkData so that a shared block is copied before it is written. Set, Clear and
 * Serialize call SaveData instead, which trades a shared block for an empty one. DeleteData drops
 * one reference and frees the block at the last one. The transforms move vertices in a private
 * copy.
 */
#include "core/TriangleMeshPrimitive.h"

#include "core/Matrix4x4.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

// Every constructor gives the mesh a block, because the inline accessors dereference m_data
// without a null check.
TriangleMeshPrimitive::TriangleMeshPrimitive()
{
    CreateData();
}

TriangleMeshPrimitive::TriangleMeshPrimitive(const VertexArray& vertices, const TriangleArray& triangles,
                                             unsigned int id)
    : LitPrimitive(id)
{
    CreateData();
    m_data->vertices = vertices;
    m_data->triangles = triangles;
}

TriangleMeshPrimitive::TriangleMeshPrimitive(const VertexArray& vertices, const TriangleArray& triangles,
                                             const OIDArray& ids)
{
    CreateData();
    m_data->vertices = vertices;
    m_data->triangles = triangles;
    m_data->ids = ids;
}

// No arrays are copied; the block's refCount goes up by one.
TriangleMeshPrimitive::TriangleMeshPrimitive(const TriangleMeshPrimitive& other)
    : LitPrimitive(other), m_twoSided(other.m_twoSided)
{
    CopyData(other.m_data);
}

// Assignment lets go of this mesh's block and shares the other's; assigning a mesh to itself
// changes nothing.
TriangleMeshPrimitive& TriangleMeshPrimitive::operator=(const TriangleMeshPrimitive& other)
{
    if (this != &other) {
        LitPrimitive::operator=(other);
        m_twoSided = other.m_twoSided;
        CopyData(other.m_data);
    }
    return *this;
}

TriangleMeshPrimitive::~TriangleMeshPrimitive()
{
    DeleteData();
}

void TriangleMeshPrimitive::CreateData()
{
    m_data = new Data;
}

void TriangleMeshPrimitive::DeleteData()
{
    // DeleteData leaves m_data null, so calling it a second time does nothing.
    if (m_data == nullptr)
        return;
    // Example: two meshes share a block with refCount 2. Destroying the first drops the count to
    // 1, and destroying the second frees the block.
    if (m_data->refCount == 1)
        delete m_data;
    else
        --m_data->refCount;
    m_data = nullptr;
}

void TriangleMeshPrimitive::CopyData(Data* data)
{
    // Taken before letting go, in case data is this mesh's own block.
    if (data != nullptr)
        ++data->refCount;
    // With this mesh's own block at refCount 1, the increment above makes it 2. DeleteData then
    // drops it back to 1 instead of freeing it, and the same block is taken back.
    DeleteData();
    if (data != nullptr)
        m_data = data;
    else
        CreateData();
}

void TriangleMeshPrimitive::SaveData()
{
    // A private block keeps its contents. Only a shared block is swapped for an empty one, so the
    // caller must refill whatever it needs.
    if (m_data->refCount > 1) {
        DeleteData();
        CreateData();
    }
}

void TriangleMeshPrimitive::UnlinkData()
{
    // A count of 1 means the block is already private, so nothing is copied.
    if (m_data->refCount <= 1)
        return;
    Data* shared = m_data;
    Data* own = new Data;
    own->triangles = shared->triangles;
    own->vertices = shared->vertices;
    own->ids = shared->ids;
    // Example: three meshes share a block at refCount 3. After the call, that block is at 2 and
    // this mesh's new block is at 1.
    --shared->refCount;
    m_data = own;
}

void TriangleMeshPrimitive::Set(const VertexArray& vertices, const TriangleArray& triangles)
{
    // A shared block stays alive with its other meshes, so the arguments stay
    // valid even when they are its arrays.
    SaveData();
    m_data->vertices = vertices;
    m_data->triangles = triangles;
}

void TriangleMeshPrimitive::SetTriangleAt(int i, const TriangleIndex& triangle)
{
    // The index is checked before unlinking, so an ignored call leaves the block shared.
    if (i < 0 || i >= GetNumTriangles())
        return;
    UnlinkData();
    m_data->triangles[i] = triangle;
}

void TriangleMeshPrimitive::SetVertexAt(int i, const VertexNormal& vertex)
{
    if (i < 0 || i >= GetNumVertices())
        return;
    UnlinkData();
    m_data->vertices[i] = vertex;
}

void TriangleMeshPrimitive::SetOIDAt(int i, unsigned int id)
{
    if (i < 0 || i >= GetNumOIDs())
        return;
    UnlinkData();
    m_data->ids[i] = id;
}

VertexNormal* TriangleMeshPrimitive::GetVertices()
{
    // The block is unlinked even if the caller only reads, so calling this on a non-const mesh
    // ends the sharing.
    UnlinkData();
    return m_data->vertices.data();
}

TriangleMeshPrimitive::TriangleArray& TriangleMeshPrimitive::GetTriangleArray()
{
    UnlinkData();
    return m_data->triangles;
}

TriangleMeshPrimitive::VertexArray& TriangleMeshPrimitive::GetVertexArray()
{
    UnlinkData();
    return m_data->vertices;
}

void TriangleMeshPrimitive::Clear()
{
    // A shared block becomes a new empty one with no IDs, and the other meshes keep their data.
    if (m_data->refCount > 1) {
        SaveData();
        return;
    }
    m_data->triangles.clear();
    m_data->vertices.clear();
    m_data->ids.clear();
}

void TriangleMeshPrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    // The stored form is the triangle count, a, b and c for each triangle, the vertex count, each
    // vertex, then the flag.
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_data->triangles.size());
        for (const TriangleIndex& t : m_data->triangles)
            ar << t.a << t.b << t.c;
        ar << static_cast<int32_t>(m_data->vertices.size());
        // Each vertex is taken by copy because VertexNormal::Serialize is not const.
        for (VertexNormal v : m_data->vertices)
            v.Serialize(ar);
        ar << static_cast<int32_t>(m_twoSided ? 1 : 0);
        return;
    }

    // Read in full and checked before the block is touched, so a failed read
    // leaves triangles and vertices as they were.
    int32_t numTriangles;
    ar >> numTriangles;
    // A negative count is rejected before it is turned into an unsigned size.
    if (numTriangles < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    // Each triangle takes 12 bytes: three 32-bit indices.
    ar.EnsureBytesLeft(static_cast<uint64_t>(numTriangles), 3 * sizeof(int32_t));
    TriangleArray triangles(static_cast<size_t>(numTriangles));
    for (TriangleIndex& t : triangles)
        ar >> t.a >> t.b >> t.c;

    int32_t numVertices;
    ar >> numVertices;
    if (numVertices < 0)
        ar.ThrowArchiveException(CArchiveException::genericException);
    // A vertex is a 4-byte colour plus a point and a normal. That makes 4 + 2 × 12 = 28 bytes from
    // schema 7 on, when points are floats, and 4 + 2 × 24 = 52 bytes before, when they are
    // doubles.
    const uint64_t pointBytes = HasSchema7(ar) ? 3 * sizeof(float) : 3 * sizeof(double);
    ar.EnsureBytesLeft(static_cast<uint64_t>(numVertices), sizeof(uint32_t) + 2 * pointBytes);
    VertexArray vertices(static_cast<size_t>(numVertices));
    for (VertexNormal& v : vertices)
        v.Serialize(ar);

    // Every corner must name a vertex that was read. With 10 vertices, a corner of 10 or -1 throws
    // badIndex before the mesh is changed.
    for (const TriangleIndex& t : triangles) {
        for (int32_t corner : {t.a, t.b, t.c}) {
            if (corner < 0 || corner >= numVertices)
                ar.ThrowArchiveException(CArchiveException::badIndex);
        }
    }

    // Before schema 7 no flag is stored, so the mesh keeps its current two-sided setting.
    bool twoSided = m_twoSided;
    if (HasSchema7(ar)) {
        int32_t flag;
        ar >> flag;
        twoSided = flag != 0;
    }

    // A shared block is left to the other meshes; this one keeps its IDs.
    if (m_data->refCount > 1) {
        // The IDs are copied out before SaveData hands this mesh an empty block, then swapped into
        // that block.
        OIDArray ids = m_data->ids;
        SaveData();
        m_data->ids.swap(ids);
    }
    // Swapping moves the new arrays in without copying them; the old arrays are freed with the
    // locals.
    m_data->triangles.swap(triangles);
    m_data->vertices.swap(vertices);
    m_twoSided = twoSided;
}

void TriangleMeshPrimitive::Rotate(const Point3d& axis, const Point3d& point, double angle)
{
    // The rotations only build a matrix and go through Transform.
    Transform(Matrix4x4(axis, point, angle));
}

void TriangleMeshPrimitive::Rotate(const Point3d& axis, double angle)
{
    Transform(Matrix4x4(axis, angle));
}

void TriangleMeshPrimitive::Transform(const Matrix4x4& m)
{
    UnlinkData();
    for (VertexNormal& v : m_data->vertices)
        v.SetPoint(v.GetPoint() * m);
}

void TriangleMeshPrimitive::Translate(const Point3d& v)
{
    // A NaN length also returns here, since the test is written as "not greater than zero".
    if (!(v.Length2() > 0.0))
        return;
    UnlinkData();
    for (VertexNormal& vertex : m_data->vertices)
        vertex.SetPoint(vertex.GetPoint() + v);
}

void TriangleMeshPrimitive::TransformAll(const Matrix4x4& m)
{
    UnlinkData();
    for (VertexNormal& v : m_data->vertices) {
        const Point3d p = v.GetPoint();
        const Point3d moved = p * m;
        // The normal is moved as a direction: its tip p + n is transformed and the moved point is
        // subtracted. For a shift by (5, 0, 0) with p at the origin and n = (0, 0, 1): (5, 0, 1) −
        // (5, 0, 0) = (0, 0, 1).
        v.SetNormal((p + v.GetNormal()) * m - moved);
        v.SetPoint(moved);
    }
}

} // namespace Orlun_MolecularDataModel
