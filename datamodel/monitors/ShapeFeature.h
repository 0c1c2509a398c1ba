#pragma once
// The overall shape of a ligand as a pharmacophore feature: spheres taken
// from the atoms of a whole molecule (or read from a file), drawn as one
// translucent mesh around them. It keeps its own copy of the spheres and does
// not follow the atoms afterwards.

#include "core/Matrix4x4.h"
#include "core/TriangleMeshPrimitive.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/objects/Geometric.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class ShapeFeature : public Geometric, public QueryFeature {
    DECLARE_MODEL_CLASS(ShapeFeature)

public:
    ShapeFeature();
    // A sphere per atom of items, in order; hydrogens on carbon are left out.
    ShapeFeature(Object* parent, const OrdCollection& items);
    ShapeFeature(Object* parent, const Point3d::Array& positions, const std::vector<float>& radii);

    // The items hold every atom of their common ancestor, and at least one.
    static bool CanCreate(const OrdCollection& items);

    const Point3d::Array& GetPositions() const { return m_positions; }
    const std::vector<float>& GetRadii() const { return m_radii; }
    double GetSimilarityTolerance() const { return m_similarityTolerance; }
    void SetSimilarityTolerance(double tolerance) { m_similarityTolerance = tolerance; }
    const Matrix4x4& GetTransform() const { return m_transform; }
    const TriangleMeshPrimitive& GetMesh() const { return m_mesh; }

    // The first mesh vertex once built, else the Geometric position.
    Point3d GetXYZ() const override;
    void SetColor(const Color& color) override;
    // Kept in the accumulated transform for every rebuild.
    void Transform(const Matrix4x4& m) override;
    void Rotate(const Point3d& a, const Point3d& b, double degrees) override;
    void Rotate(const Point3d& axis, double degrees) override;
    void Translate(const Point3d& delta) override;
    // The translucent mesh; in the fast mode a dot for every sixth vertex.
    void NormalDisplay(DisplayList3D& list) override;

    // Geometric's, then "Similarity Tolerance" ("%.2f"; one number).
    int GetProperties(ObjectProperty::Array& properties) const override;
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // Geometric's form, the positions and radii (counted arrays), the
    // tolerance (double) and the transform (read from object schema 6 on).
    // Arrays of unequal length fail the read.
    void Serialize(CArchive& ar) override;
    // Keys "ShapeFeature Positions", "... Radii", "... Transform" (byte
    // blocks) and "... Similarity Tolerance" (double).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    // The spheres and settings; the mesh is rebuilt.
    ShapeFeature(const ShapeFeature& other);

    virtual float GetRadiiFromAtomicNumber(int atomicNumber, int hydrogens) const;
    // Builds the mesh when flagged.
    void Regenerate() const;

private:
    Point3d::Array m_positions;
    std::vector<float> m_radii;
    mutable bool m_needsRegeneration = true;
    mutable TriangleMeshPrimitive m_mesh;
    Matrix4x4 m_transform{Matrix4x4::IdentityMatrix};
    double m_similarityTolerance = 0.5;
};

} // namespace Orlun_MolecularDataModel
