#pragma once
// A coloured point, and the same with a normal: the corners of spheres,
// cylinders, lines, dots and mesh vertices. The stored forms drop the
// colour's A, so a stored primitive always loads opaque.

#include "core/Color.h"
#include "core/Point3d.h"

class CArchive;

namespace Orlun_MolecularDataModel {

class Vertex {
public:
    Vertex() = default;
    Vertex(const Point3d& point, const Color& color) : m_point(point), m_color(color) {}
    Vertex(const Vertex&) = default;
    Vertex& operator=(const Vertex&) = default;
    virtual ~Vertex() = default;

    const Point3d& GetPoint() const { return m_point; }
    void SetPoint(const Point3d& point) { m_point = point; }
    Color GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }

    // Equal points and equal R, G, B; A is ignored.
    bool operator==(const Vertex& v) const;
    bool operator!=(const Vertex& v) const { return !(*this == v); }

    // Colour with A written as 0, then the point.
    void Serialize(CArchive& ar);

private:
    Point3d m_point;
    Color m_color;
};

class VertexNormal : public Vertex {
public:
    VertexNormal() = default;
    VertexNormal(const Point3d& point, const Point3d& normal, const Color& color)
        : Vertex(point, color), m_normal(normal)
    {
    }

    const Point3d& GetNormal() const { return m_normal; }
    void SetNormal(const Point3d& normal) { m_normal = normal; }
    void Normalize() { m_normal.Normalize(); }

    bool operator==(const VertexNormal& v) const { return Vertex::operator==(v) && m_normal == v.m_normal; }
    bool operator!=(const VertexNormal& v) const { return !(*this == v); }

    // The vertex, then the normal.
    void Serialize(CArchive& ar);

private:
    Point3d m_normal;
};

} // namespace Orlun_MolecularDataModel
