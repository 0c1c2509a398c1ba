#pragma once
// POV-Ray scene files: what the objects below the exported one draw in 3-D,
// as a header, a camera, three lights, the background and one object holding
// the union of the primitives, transformed by the view matrix. The view's
// settings are statics that the application sets before each export; they
// keep their last values between exports.
//
// Primitives that POV-Ray would refuse are left out: a non-finite number, a
// cylinder or cone whose ends coincide, a mesh index past its vertices.
// Texts are escaped. Numbers are C-locale whatever the user's locale.

#include "core/Color.h"
#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "import/formats/Importer.h"

#include <ctime>
#include <string>

namespace Orlun_MolecularDataModel {

class ArcPrimitive;
class ConePrimitive;
class CylinderPrimitive;
class DashedLinePrimitive;
class DisplayList3D;
class DotPrimitive;
class LinePrimitive;
class SpherePrimitive;
class Text3DPrimitive;
class TriangleMeshPrimitive;
class TrianglePrimitive;
class VertexNormal;

class ExportPOVRay : public Importer {
public:
    Importer* Copy() const override { return new ExportPOVRay(*this); }
    bool IsFileType(const std::string& type) const override { return type == "pov"; }
    std::string GetFileType() const override { return "pov"; }
    std::string GetFilterString() const override { return "POV-Ray Scene Files (*.pov) |*.pov|"; }
    bool Test(CArchive&) override { return false; }
    bool IsExporter() const override { return true; }
    bool IsFileGraphicFormat() const override { return true; }

    // Draws every object below root (and root) into a fresh list and writes it.
    bool Export(CArchive& ar, Object* root) override;

    static void SetMatrix(const Matrix4x4& matrix) { m_matrix = matrix; }
    static void SetBkColor(const Color& color) { m_bkColor = color; }
    static void SetViewingDistance(float distance) { m_viewingDistance = distance; }
    static void SetPerspectiveAngle(float angle) { m_perspectiveAngle = angle; }
    // The clock of the header's date; the system clock unless a test sets one.
    static void SetClock(std::time_t (*clock)()) { m_clock = clock; }

protected:
    // Renders the list into the archive.
    void Write(CArchive& ar, const DisplayList3D& list);
    virtual void Render(const DisplayList3D& list);
    void DefineDefaults();
    void DoPrimitives(const DisplayList3D& list);

    void Line(const LinePrimitive& line, bool withEnds);
    void DashedLine(const DashedLinePrimitive& line);
    void Dot(const DotPrimitive& dot);
    void Text3D(const Text3DPrimitive& text);
    void Sphere(const SpherePrimitive& sphere);
    void EndpointSphere(const Point3d& p, const Color& color);
    void Cylinder(const CylinderPrimitive& cylinder);
    void Cylinder(const Point3d& p, const Point3d& q, double radius, const Color& color, bool capped);
    void ThinCylinder(const Point3d& p, const Point3d& q, const Color& color);
    void Cone(const ConePrimitive& cone);
    void Cone(const Point3d& base, double radius, const Point3d& tip, const Color& color);
    void Triangle(const TrianglePrimitive& triangle);
    void SmoothTriangle(const TrianglePrimitive& triangle);
    void ColoredSmoothTriangle(const VertexNormal& a, const VertexNormal& b, const VertexNormal& c);
    void WriteTriColorMacro();
    void TriangleMesh(const TriangleMeshPrimitive& mesh);
    void Arc(const ArcPrimitive& arc);

    void OutputLine(const std::string& text);
    void Indent() { ++m_indent; }
    void Outdent()
    {
        if (m_indent > 0)
            --m_indent;
    }
    void NewLine() { OutputLine("\n"); }
    void Separator() { OutputLine("Separator {\n"); }
    void Transform() { OutputLine("Transform {\n"); }
    void CloseBrace() { OutputLine("} \n"); }
    void CloseBracket() { OutputLine("] \n"); }

private:
    // "finish { _OLTS_finish }" and the closing brace of a primitive.
    void EndPrimitive();
    void Pigment(const Color& color);
    void PigmentTransmit(const Color& color);

    static Matrix4x4 m_matrix;
    static Color m_bkColor;
    static float m_viewingDistance;
    static float m_perspectiveAngle;
    static std::time_t (*m_clock)();

    CArchive* m_archive = nullptr;
    int m_indent = 0;
};

} // namespace Orlun_MolecularDataModel
