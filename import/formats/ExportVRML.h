#pragma once
// VRML 1.0 scene files (ASCII): what the objects below the exported one draw
// in 3-D, under the view matrix, as coordinate, line, point and face sets and
// shared sphere and cylinder nodes with named materials. The view's matrix
// and background are statics that keep their last values between exports.
//
// Left out, since a reader would refuse or misdraw them: groups with nothing
// to show, non-finite numbers, cylinders of no length and mesh triangles whose
// indices pass the vertices. Several triangle colours bind per face. Texts are
// escaped. Numbers are C-locale whatever the user's locale.

#include "core/Color.h"
#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "import/formats/Importer.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

class ArcPrimitive;
class CylinderPrimitive;
class DashedLinePrimitive;
class DisplayList3D;
class SpherePrimitive;
class Text3DPrimitive;
class TriangleMeshPrimitive;

class ExportVRML : public Importer {
public:
    enum Axis { xAxis = 0, yAxis = 1, zAxis = 2 };

    Importer* Copy() const override { return new ExportVRML(*this); }
    bool IsFileType(const std::string& type) const override { return type == "wrl"; }
    std::string GetFileType() const override { return "wrl"; }
    std::string GetFilterString() const override { return "VRML World Files (*.wrl) |*.wrl|"; }
    bool Test(CArchive&) override { return false; }
    bool IsExporter() const override { return true; }
    bool IsFileGraphicFormat() const override { return true; }

    // Draws every object below root into a fresh list and writes it.
    bool Export(CArchive& ar, Object* root) override;
    // Takes the document's matrix and background first.
    bool ExportChemDoc(CArchive& ar, ChemDoc& doc) override;

    static void SetMatrix(const Matrix4x4& matrix) { m_matrix = matrix; }
    static void SetBkColor(const Color& color) { m_bkColor = color; }
    static Color GetBkColor() { return m_bkColor; }

protected:
    // Empties the material table and renders the list into the archive.
    void Write(CArchive& ar, const DisplayList3D& list);
    virtual void Render(const DisplayList3D& list);
    void DefineDefaults();
    void DoPrimitives(const DisplayList3D& list);

    void Lines(const DisplayList3D& list);
    void DashedLine(const DashedLinePrimitive& line);
    void Dots(const DisplayList3D& list);
    void Text(const Text3DPrimitive& text);
    void FontStyle(int family, int size);
    void Sphere(const SpherePrimitive& sphere, bool define);
    void Cylinder(const CylinderPrimitive& cylinder, bool define);
    void Triangles(const DisplayList3D& list);
    void TriangleMesh(const TriangleMeshPrimitive& mesh);
    void Arc(const ArcPrimitive& arc);
    void WriteMaterialColor(const Color& color);

    void OutputLine(const std::string& text);
    void Point3(const Point3d& p, const char* tail);
    void TranslateColor(const Color& color);
    void Translation(const Point3d& p);
    void Scale(double s) { Scale(s, s, s); }
    void Scale(double x, double y, double z);
    void Rotate(Axis axis, double angle);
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
    // "] \n" then "} \n".
    void CloseList()
    {
        CloseBracket();
        CloseBrace();
    }

private:
    static Matrix4x4 m_matrix;
    static Color m_bkColor;
    // The colour of the last material written, for the whole process.
    static uint32_t m_lastMaterial;

    CArchive* m_archive = nullptr;
    std::unordered_set<uint32_t> m_materials;
    bool m_sphereDefined = false;
    bool m_cylinderDefined = false;
    int m_indent = 0;
};

} // namespace Orlun_MolecularDataModel
