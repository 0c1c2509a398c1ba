#pragma once
// A lit triangle mesh: ribbons, tubes, slabs and molecular surfaces. Its
// triangles, vertices and optional per-vertex pick IDs live in a reference-
// counted block that copies share (a mesh added to a display list copies no
// vertices); any change goes to a private copy of the block first.
//
// The mesh's ID picks every vertex and triangle unless the IDs array holds
// at least one entry per vertex: then vertex i is picked by the i-th entry
// and a triangle by the entry of its first corner.

#include "core/GraphicsPrimitive.h"
#include "core/OIDArray.h"
#include "core/TriangleIndex.h"
#include "core/Vertex.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class Matrix4x4;

class TriangleMeshPrimitive : public LitPrimitive {
public:
    using VertexArray = std::vector<VertexNormal>;
    using TriangleArray = std::vector<TriangleIndex>;

    TriangleMeshPrimitive();
    TriangleMeshPrimitive(const VertexArray& vertices, const TriangleArray& triangles, unsigned int id);
    // With per-vertex IDs; the mesh's own ID is 0.
    TriangleMeshPrimitive(const VertexArray& vertices, const TriangleArray& triangles, const OIDArray& ids);
    // Shares the other mesh's block.
    TriangleMeshPrimitive(const TriangleMeshPrimitive& other);
    TriangleMeshPrimitive& operator=(const TriangleMeshPrimitive& other);
    virtual ~TriangleMeshPrimitive();

    // Reading; indices are not checked.
    int GetNumTriangles() const { return static_cast<int>(m_data->triangles.size()); }
    int GetNumVertices() const { return static_cast<int>(m_data->vertices.size()); }
    int GetNumOIDs() const { return static_cast<int>(m_data->ids.size()); }
    const TriangleIndex& GetTriangleAt(int i) const { return m_data->triangles[i]; }
    const VertexNormal& GetVertexAt(int i) const { return m_data->vertices[i]; }
    unsigned int GetOIDAt(int i) const { return m_data->ids[i]; }
    const VertexNormal* GetVertices() const { return m_data->vertices.data(); }
    const TriangleArray& GetTriangleArray() const { return m_data->triangles; }
    const VertexArray& GetVertexArray() const { return m_data->vertices; }
    bool GetTwoSided() const { return m_twoSided; }

    // Replaces triangles and vertices. The IDs are kept in a private block
    // and dropped with a shared one.
    void Set(const VertexArray& vertices, const TriangleArray& triangles);
    // Each ignores an index outside its array.
    void SetTriangleAt(int i, const TriangleIndex& triangle);
    void SetVertexAt(int i, const VertexNormal& vertex);
    void SetOIDAt(int i, unsigned int id);
    // For changing in place: the block is made private first.
    VertexNormal* GetVertices();
    TriangleArray& GetTriangleArray();
    VertexArray& GetVertexArray();
    // Empties the mesh; a shared block is left to the other meshes.
    void Clear();
    // Both faces lit.
    void SetTwoSided(bool twoSided) { m_twoSided = twoSided; }

    // Gives this mesh a private copy of a shared block.
    void UnlinkData();

    // The lit fields, the triangles, the vertices (A dropped), the two-sided
    // flag (read from object schema 7 on). The IDs are not stored: a mesh
    // read back keeps the IDs it had.
    virtual void Serialize(CArchive& ar);
    // Positions only; normals are not changed.
    virtual void Rotate(const Point3d& axis, const Point3d& point, double angle);
    virtual void Rotate(const Point3d& axis, double angle);
    virtual void Transform(const Matrix4x4& m);
    // Nothing happens, not even unlinking, for a zero vector.
    virtual void Translate(const Point3d& v);
    // Positions and normals: the normals follow rotations, not translations.
    virtual void TransformAll(const Matrix4x4& m);

protected:
    struct Data {
        int refCount = 1;
        TriangleArray triangles;
        VertexArray vertices;
        OIDArray ids;
    };

    // A new empty block.
    void CreateData();
    // Lets go of the block, freeing it when this was its last mesh; the mesh
    // then has none until it is given one.
    void DeleteData();
    // Shares data, or takes a new empty block when data is null.
    void CopyData(Data* data);
    // Replaces a shared block by a new empty one.
    void SaveData();

    Data* m_data = nullptr;
    bool m_twoSided = false;
};

} // namespace Orlun_MolecularDataModel
