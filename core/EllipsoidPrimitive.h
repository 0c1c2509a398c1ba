#pragma once
// A lit ellipsoid: a coloured centre, three semi-axes and an orientation.
// A non-zero A of the colour files it among the transparent ellipsoids.

#include "core/GraphicsPrimitive.h"
#include "core/Matrix4x4.h"
#include "core/Vertex.h"

namespace Orlun_MolecularDataModel {

class EllipsoidPrimitive : public LitPrimitive {
public:
    EllipsoidPrimitive() = default;
    EllipsoidPrimitive(const Point3d& center, const Point3d& size, const Matrix4x4& matrix, const Color& color,
                       unsigned int id)
        : LitPrimitive(id), m_center(center, color), m_size(size), m_matrix(matrix)
    {
    }

    const Point3d& GetCenter() const { return m_center.GetPoint(); }
    void SetCenter(const Point3d& center) { m_center.SetPoint(center); }
    Color GetColor() const { return m_center.GetColor(); }
    void SetColor(const Color& color) { m_center.SetColor(color); }
    const Point3d& GetSize() const { return m_size; }
    void SetSize(const Point3d& size) { m_size = size; }
    const Matrix4x4& GetMatrix() const { return m_matrix; }
    void SetMatrix(const Matrix4x4& matrix) { m_matrix = matrix; }

    // The lit fields, the centre vertex (A dropped), the size, the matrix.
    void Serialize(CArchive& ar);

private:
    Vertex m_center;
    Point3d m_size;
    Matrix4x4 m_matrix{Matrix4x4::IdentityMatrix};
};

} // namespace Orlun_MolecularDataModel
