#pragma once
// A contoured volume grid in the document tree: it owns the grid, an
// isovalue and the triangle mesh that MarchingCubes makes of the grid's first
// component, and draws the mesh in one colour. A change of grid, isovalue,
// flip or transparency marks the mesh for regeneration, which happens at the
// next drawing or store. A skewed grid (any cell angle not 90) is mapped
// through its cell matrix, normals by the inverse transpose; a regenerated
// mesh stays where the user moved it.

#include "core/Color.h"
#include "core/Matrix4x4.h"
#include "core/TriangleMeshPrimitive.h"
#include "datamodel/graphics/NComponentVolume.h"
#include "datamodel/objects/Geometric.h"

#include <string>

namespace Orlun_MolecularDataModel {

class IsosurfaceObject : public Geometric {
    DECLARE_MODEL_CLASS(IsosurfaceObject)

public:
    // White, display style 1, an empty grid, isovalue 0, flipped normals.
    IsosurfaceObject();
    explicit IsosurfaceObject(Object* parent);

    const NComponentVolume<float>& GetVolume() const { return m_volume; }
    void SetVolume(const NComponentVolume<float>& volume);
    float GetIsovalue() const { return m_isovalue; }
    // A value that is not finite is ignored.
    void SetIsovalue(float isovalue);
    bool GetFlipNormal() const { return m_flipNormal; }
    void SetFlipNormal(bool flip);
    bool GetTransparent() const { return m_transparent; }
    void SetTransparent(bool transparent);
    bool GetWireMesh() const { return m_wireMesh; }
    void SetWireMesh(bool wireMesh) { m_wireMesh = wireMesh; }
    bool NeedsRegeneration() const { return m_needsRegeneration; }
    // The mesh as last made (or loaded).
    const TriangleMeshPrimitive& GetMesh() const { return m_mesh; }
    // Every transform since construction, and whether there was any.
    const Matrix4x4& GetTransform() const { return m_transform; }
    bool IsTransformed() const { return m_isTransformed; }

    // The mesh's positions and normals; the transform is kept for the meshes
    // that later regenerations make. Raises Geometric's eventMoved. Rotate and
    // Translate come here.
    void Transform(const Matrix4x4& m) override;
    void Rotate(const Point3d& a, const Point3d& b, double degrees) override;
    void Rotate(const Point3d& axis, double degrees) override;
    void Translate(const Point3d& delta) override;

    // Regenerates when marked, colours the mesh (the selection colour while
    // selected, else the object's; A 127 when transparent) and adds it, as
    // wires when so flagged or in the fast render mode. An unchanged mesh is
    // added without copying its vertices.
    void NormalDisplay(DisplayList3D& list) override;

    // Object's, then "IsoValue" ("%.5f"; one finite number), "FlipNormal"
    // ("%d"; any integer, non-zero is true), "Transparent" and "Wire Mesh"
    // ("True"/"False"; set from "true"/"false" in any case or "1"/"0").
    // Other names go to Object.
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // Storing regenerates a marked mesh first. Geometric's form, the mesh,
    // the grid, the isovalue, the flip and transparent flags (bytes), the
    // transform and its flag (a byte). Transparent is read from object
    // schema 4 on, the transform from 5 on. A read mesh is used as it is.
    void Serialize(CArchive& ar) override;
    // The keys "IsoSurfaceObject TriangleMeshPrimitive", "... Volume",
    // "... Transform" (byte blocks), "... IsoValue" (float), "... Flip Normal",
    // "... Transparent", "... Is Transformed", "... as WireMesh" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // After loading: the mesh is picked as this object; storing is false
    // keeps the loaded mesh as it is.
    void PostProcess(bool storing);

protected:
    IsosurfaceObject(const IsosurfaceObject& other) = default;

    // Contours the grid into the mesh.
    virtual void Regenerate();

private:
    void MarkForRegeneration();

    TriangleMeshPrimitive m_mesh;
    NComponentVolume<float> m_volume;
    float m_isovalue = 0.0f;
    bool m_flipNormal = true;
    bool m_needsRegeneration = true;
    bool m_transparent = false;
    Matrix4x4 m_transform{Matrix4x4::IdentityMatrix};
    bool m_isTransformed = false;
    bool m_wireMesh = false;
    // The colour every vertex of the mesh has, once NormalDisplay gave it.
    Color m_meshColor;
    bool m_meshColored = false;
};

} // namespace Orlun_MolecularDataModel
