#pragma once
// A triangle mesh of the document tree, made by importers and other objects:
// one lit mesh primitive, picked as the object. The mesh shares its vertices
// with the primitive it was made from until either changes.

#include "core/TriangleMeshPrimitive.h"
#include "datamodel/objects/Geometric.h"

#include <string>

namespace Orlun_MolecularDataModel {

class TriangleMeshObject : public Geometric {
    DECLARE_MODEL_CLASS(TriangleMeshObject)

public:
    TriangleMeshObject() = default;
    explicit TriangleMeshObject(Object* parent);
    TriangleMeshObject(Object* parent, const TriangleMeshPrimitive& mesh);
    // Each takes the mesh only, picked as this object.
    TriangleMeshObject& operator=(const TriangleMeshPrimitive& mesh);
    TriangleMeshObject& operator=(const TriangleMeshObject& other);

    const TriangleMeshPrimitive& GetMesh() const { return m_mesh; }

    // Positions and normals, so a turned mesh is lit from its new side;
    // raises Geometric's eventMoved. Rotate and Translate come here.
    void Transform(const Matrix4x4& m) override;
    void Rotate(const Point3d& a, const Point3d& b, double degrees) override;
    void Rotate(const Point3d& axis, double degrees) override;
    void Translate(const Point3d& delta) override;

    // While selected every vertex takes the selection colour with its own A.
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's form, then the mesh.
    void Serialize(CArchive& ar) override;
    // "TriangleMeshObject TriangleMeshPrimitive" (byte block).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    TriangleMeshObject(const TriangleMeshObject& other) = default;

private:
    TriangleMeshPrimitive m_mesh;
};

} // namespace Orlun_MolecularDataModel
