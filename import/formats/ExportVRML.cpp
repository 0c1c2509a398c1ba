/*
 * Writes VRML 1.0 ascii scenes of what the objects below the exported one draw in 3-D. Export
 * fills a display list from those objects, and Write resets the per-export state, points m_archive
 * at the archive and calls Render. Render writes info nodes, the defaults with the view matrix,
 * then every primitive kind in the fixed order of DoPrimitives. Materials are keyed by RGB and
 * written once with DEF, then reused with USE. The sphere and cylinder shapes are defined the
 * first time one is written and reused after that. Primitives with non-finite coordinates are left
 * out.
 */
#include "import/formats/ExportVRML.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Object.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {

// These statics are shared by every instance and keep their last values between exports;
// ExportChemDoc overwrites the matrix and background colour, and until then they are identity and
// black.
Matrix4x4 ExportVRML::m_matrix(Matrix4x4::IdentityMatrix);
Color ExportVRML::m_bkColor(0, 0, 0, 0);
// Write never resets this static, but WriteMaterialColor also checks that the per-export set is
// non-empty, so the first material of each export is always written.
uint32_t ExportVRML::m_lastMaterial = 0;

namespace {

using NumberText::Format;

// "%f" of printf, C locale, without its cost: scenes write millions of numbers.
std::string Fixed(double value)
{
    // The largest finite double printed in fixed form with 6 decimals needs about 317 characters
    // (309 integer digits, point, decimals, sign), so 400 always fits.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    return std::string(text, end);
}

// Fails when any coordinate is NaN or infinite.
bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

// Maps 0–255 channels to 0–1 with two decimals, e.g. (255, 128, 0) gives "1.00 0.50 0.00"; alpha
// is not written.
std::string ColorToRGB(const Color& c)
{
    return Format("%.2f %.2f %.2f", c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0);
}

// A text as a VRML string body: quotes and backslashes escaped.
std::string Escaped(const std::string& text)
{
    // For example a"b\c becomes a\"b\\c; newlines are not touched because Text splits on them
    // first.
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// "    a, b, -1, \n" for each pair but the last, "    a, b \n" for it.
std::string PairIndices(int count)
{
    // Points are written two per segment, so segment i joins points 2i and 2i+1; for count 2 this
    // gives "    0, 1, -1, \n    2, 3 \n", and for 0 an empty string.
    std::string text;
    for (int i = 0; i < count; ++i)
        text += i + 1 < count ? Format("    %d, %d, -1, \n", 2 * i, 2 * i + 1) : Format("    %d, %d \n", 2 * i, 2 * i + 1);
    return text;
}

} // namespace

// Each visited object appends its primitives to the list through Display, and the whole list is
// written in one pass; the result is true whatever the archive does.
bool ExportVRML::Export(CArchive& ar, Object* root)
{
    DisplayList3D list;
    DescendentIterator walk(root, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        object->Display(list);
    Write(ar, list);
    return true;
}

// The document's matrix and background are stored in the statics before the base class runs, so
// the scene is written with this document's view.
bool ExportVRML::ExportChemDoc(CArchive& ar, ChemDoc& doc)
{
    m_matrix = *doc.GetMatrix();
    m_bkColor = doc.GetBkColor();
    return Importer::ExportChemDoc(ar, doc);
}

void ExportVRML::Write(CArchive& ar, const DisplayList3D& list)
{
    // m_archive is only valid inside Write, and OutputLine dereferences it, so Render and its
    // helpers must run only from here.
    m_archive = &ar;
    // DEF names belong to one file, so the material set and the shape flags are cleared; otherwise
    // this file would USE names defined only in an earlier export.
    m_materials.clear();
    m_sphereDefined = false;
    m_cylinderDefined = false;
    Render(list);
    m_archive = nullptr;
}

void ExportVRML::OutputLine(const std::string& text)
{
    m_archive->Write(text.data(), static_cast<unsigned>(text.size()));
}

void ExportVRML::Point3(const Point3d& p, const char* tail)
{
    // tail carries the separator: ",\n" between list items and "" after the last one.
    OutputLine(Fixed(p.GetX()) + " " + Fixed(p.GetY()) + " " + Fixed(p.GetZ()) + tail);
}

void ExportVRML::TranslateColor(const Color& color)
{
    OutputLine(ColorToRGB(color) + ", \n");
}

void ExportVRML::Translation(const Point3d& p)
{
    OutputLine("translation " + Fixed(p.GetX()) + " " + Fixed(p.GetY()) + " " + Fixed(p.GetZ()) + " \n");
}

void ExportVRML::Scale(double x, double y, double z)
{
    OutputLine("scaleFactor " + Fixed(x) + " " + Fixed(y) + " " + Fixed(z) + " \n");
}

// axis indexes the table directly, so xAxis, yAxis and zAxis must be 0, 1 and 2 in that order;
// angle is in radians.
void ExportVRML::Rotate(Axis axis, double angle)
{
    static const char* const axes[] = {"1 0 0", "0 1 0", "0 0 1"};
    OutputLine(Format("rotation  %s  %f \n", axes[axis], angle));
}

void ExportVRML::Render(const DisplayList3D& list)
{
    // Gives "#VRML V1.0 ascii", which has to be the file's first line.
    OutputLine(Format("#VRML V%d.%d ascii\n", 1, 0));
    // Opens the Separator that wraps the whole scene; the CloseBrace after DoPrimitives closes it.
    Separator();
    OutputLine("DEF SceneInfo Info { \n");
    OutputLine("string \"Tessalyne\" \n");
    CloseBrace();
    OutputLine("DEF Title Info {  \n");
    OutputLine("string \"Tessalyne document\" \n");
    CloseBrace();
    OutputLine("DEF Tessalyne Info { \n");
    OutputLine("string \"examiner\" \n");
    CloseBrace();
    DefineDefaults();
    DoPrimitives(list);
    CloseBrace();
}

void ExportVRML::DefineDefaults()
{
    // The white default Material and bindings set the state that primitives without their own
    // material inherit; the background colour is written only as an Info string.
    for (const char* line : {"# Default Settings \n", "NormalBinding { value PER_VERTEX_INDEXED } \n",
                             "MaterialBinding { value OVERALL } \n", "ShapeHints { \n", "vertexOrdering UNKNOWN_ORDERING \n",
                             "shapeType UNKNOWN_SHAPE_TYPE \n", "faceType CONVEX \n", "} \n", "DEF BackgroundColor Info { \n"})
        OutputLine(line);
    OutputLine("string \"" + ColorToRGB(m_bkColor) + "\" \n");
    for (const char* line : {"} \n", "Material { \n", "ambientColor 0.2 0.2 0.2 \n", "diffuseColor 1 1 1 \n",
                             "specularColor 0.8 0.8 0.8 \n", "shininess 0.2 \n", "} \n", " \n", "MatrixTransform { \n"})
        OutputLine(line);
    // The first three rows hold the view's rotation part with 0 in the fourth column, and the last
    // row holds the translation with 1, so it applies to every node after it in the scene's
    // Separator.
    OutputLine(Format("matrix   %f %f %f 0.0\n", m_matrix.Get(0, 0), m_matrix.Get(0, 1), m_matrix.Get(0, 2)));
    for (int row = 1; row < 3; ++row)
        OutputLine(Format("         %f %f %f 0.0\n", m_matrix.Get(row, 0), m_matrix.Get(row, 1), m_matrix.Get(row, 2)));
    const Point3d t = m_matrix.GetTranslation();
    OutputLine(Format("         %f %f %f 1.0\n", t.GetX(), t.GetY(), t.GetZ()));
    CloseBrace();
    OutputLine(" \n");
}

void ExportVRML::DoPrimitives(const DisplayList3D& list)
{
    // Sphere and Cylinder are called with define true until one of them actually writes the DEF; a
    // skipped non-finite sphere leaves the flag unset, so the next one defines it.
    Lines(list);
    for (int i = 0; i < list.GetNumDashedLines(); ++i)
        DashedLine(list.GetDashedLine(i));
    Dots(list);
    for (int i = 0; i < list.GetNumText3D(); ++i)
        Text(list.GetText3D(i));
    for (int i = 0; i < list.GetNumArcs(); ++i)
        Arc(list.GetArc(i));
    for (int i = 0; i < list.GetNumOpaqueSpheres(); ++i)
        Sphere(list.GetOpaqueSphere(i), !m_sphereDefined);
    for (int i = 0; i < list.GetNumTransparentSpheres(); ++i)
        Sphere(list.GetTransparentSphere(i), !m_sphereDefined);
    for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i)
        Cylinder(list.GetOpaqueCylinder(i), !m_cylinderDefined);
    for (int i = 0; i < list.GetNumTransparentCylinders(); ++i)
        Cylinder(list.GetTransparentCylinder(i), !m_cylinderDefined);
    Triangles(list);
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        TriangleMesh(list.GetOpaqueTriangleMesh(i));
    for (int i = 0; i < list.GetNumTransparentTriangleMeshes(); ++i)
        TriangleMesh(list.GetTransparentTriangleMesh(i));
}

// Alpha is not part of the key. Re-emitting is skipped when the colour equals the last material
// written, because that material is still current. Otherwise red (255, 0, 0) becomes "DEF
// mat_255_0_0" the first time and "USE mat_255_0_0" on later switches back to it.
void ExportVRML::WriteMaterialColor(const Color& color)
{
    const uint32_t key = color.GetRGB();
    if (key == m_lastMaterial && !m_materials.empty())
        return;
    const std::string name = Format("mat_%d_%d_%d", color.GetR(), color.GetG(), color.GetB());
    if (m_materials.count(key) != 0) {
        OutputLine("USE " + name + " \n");
    } else {
        m_materials.insert(key);
        OutputLine("DEF  " + name + " Material {\n");
        OutputLine(Format("diffuseColor %.3f %.3f %.3f\n", color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0));
        OutputLine("ambientColor 0.2 0.2 0.2 \n");
        OutputLine("specularColor 0.8 0.8 0.8 \n");
        OutputLine("shininess 0.2 \n");
        CloseBrace();
    }
    m_lastMaterial = key;
    NewLine();
}

void ExportVRML::Lines(const DisplayList3D& list)
{
    // Only finite lines are gathered first, so the point list, colours and index pairs all count
    // the same lines.
    std::vector<const LinePrimitive*> lines;
    for (int i = 0; i < list.GetNumLines(); ++i) {
        const LinePrimitive& line = list.GetLine(i);
        if (IsFinite(line.GetEnd1()) && IsFinite(line.GetEnd2()))
            lines.push_back(&line);
    }
    if (lines.empty())
        return;
    OutputLine("# Lines \n");
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    for (size_t i = 0; i < lines.size(); ++i) {
        Point3(lines[i]->GetEnd1(), ",\n");
        Point3(lines[i]->GetEnd2(), i + 1 < lines.size() ? ",\n" : "");
    }
    CloseList();
    NewLine();
    const Color first = lines[0]->GetColor1();
    // The lines count as multicoloured when any endpoint colour differs from the first line's
    // first colour; then every endpoint gets its own colour.
    const bool multicoloured = std::any_of(lines.begin(), lines.end(), [&](const LinePrimitive* line) {
        return !(line->GetColor1() == first) || !(line->GetColor2() == first);
    });
    if (multicoloured) {
        // The Separator confines the per-vertex binding and colour list to this line set, so later
        // primitives go back to the shared materials.
        Separator();
        OutputLine("MaterialBinding {value PER_VERTEX_INDEXED} \n");
        OutputLine("Material { \n");
        OutputLine("diffuseColor [ \n");
        for (const LinePrimitive* line : lines) {
            TranslateColor(line->GetColor1());
            TranslateColor(line->GetColor2());
        }
        CloseList();
    } else {
        WriteMaterialColor(first);
    }
    NewLine();
    OutputLine("IndexedLineSet  { \n");
    OutputLine("coordIndex [ \n");
    OutputLine(PairIndices(static_cast<int>(lines.size())));
    CloseList();
    if (multicoloured)
        CloseBrace();
    NewLine();
}

void ExportVRML::DashedLine(const DashedLinePrimitive& line)
{
    const int dashes = line.GetNumDashes();
    // A count below one gives nothing to draw and would divide by zero in step.
    if (dashes < 1 || !IsFinite(line.GetEnd1()) || !IsFinite(line.GetEnd2()))
        return;
    OutputLine("# Dashed Line definition \n");
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    // Each dash spans one step and each gap one step, starting with a gap at end 1. For ends
    // (0,0,0) and (4,0,0) with 2 dashes, step is (1,0,0) and the dashes run 1–2 and 3–4.
    const Point3d step = (line.GetEnd2() - line.GetEnd1()) / dashes / 2;
    Point3d p = line.GetEnd1();
    for (int i = 0; i < dashes; ++i) {
        p += step;
        Point3(p, ",\n");
        p += step;
        Point3(p, i + 1 < dashes ? ",\n" : "");
    }
    CloseList();
    NewLine();
    WriteMaterialColor(line.GetColor1());
    OutputLine("IndexedLineSet  { \n");
    OutputLine("coordIndex [ \n");
    OutputLine(PairIndices(dashes));
    CloseList();
    NewLine();
}

void ExportVRML::Dots(const DisplayList3D& list)
{
    std::vector<const DotPrimitive*> dots;
    for (int i = 0; i < list.GetNumDots(); ++i) {
        if (IsFinite(list.GetDot(i).GetCoord()))
            dots.push_back(&list.GetDot(i));
    }
    if (dots.empty())
        return;
    OutputLine("# Dots definition \n");
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    for (size_t i = 0; i < dots.size(); ++i)
        Point3(dots[i]->GetCoord(), i + 1 < dots.size() ? ",\n" : "");
    CloseList();
    NewLine();
    const Color first = dots[0]->GetColor();
    const bool multicoloured =
        std::any_of(dots.begin(), dots.end(), [&](const DotPrimitive* dot) { return !(dot->GetColor() == first); });
    if (multicoloured) {
        Separator();
        // A PointSet has no index list, so colours bind per vertex in the order the points were
        // written.
        OutputLine("MaterialBinding {value PER_VERTEX} \n");
        OutputLine("Material { \n");
        OutputLine("diffuseColor [ \n");
        for (const DotPrimitive* dot : dots)
            TranslateColor(dot->GetColor());
        CloseList();
    } else {
        WriteMaterialColor(first);
    }
    NewLine();
    OutputLine("PointSet  { \n");
    OutputLine("startIndex 0 \n");
    // The count is taken from the filtered list, so it matches the points written above.
    OutputLine(Format("numPoints %d \n", static_cast<int>(dots.size())));
    CloseBrace();
    if (multicoloured)
        CloseBrace();
    NewLine();
}

void ExportVRML::Text(const Text3DPrimitive& text)
{
    // Annotations are left out, as are texts with a non-finite position.
    if (text.GetIsAnnotation() || !IsFinite(text.GetPosition()))
        return;
    WriteMaterialColor(text.GetColor());
    Separator();
    Transform();
    Translation(text.GetPosition());
    CloseBrace();
    FontStyle(text.GetFontFamily(), text.GetSize());
    OutputLine("AsciiText { \n");
    std::string strings = "string [ ";
    const std::string whole = text.GetText();
    size_t start = 0;
    // Each line of the text becomes one VRML string, e.g. "a\nb" gives "a", "b". On the last pass
    // end is npos and substr takes the rest, so empty text still yields one empty string.
    while (true) {
        const size_t end = whole.find('\n', start);
        strings += " \"" + Escaped(whole.substr(start, end - start)) + "\",";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    OutputLine(strings);
    CloseBracket();
    OutputLine("justification LEFT \n");
    CloseBrace();
    CloseBrace();
    NewLine();
}

void ExportVRML::FontStyle(int family, int size)
{
    OutputLine("FontStyle { \n");
    // The size is scaled by 0.08, so 12 gives 0.96. Helvetica maps to SANS and every other family
    // to TYPEWRITER.
    OutputLine(Format("size %f \n", size * 0.08));
    OutputLine(Format("family %s \n", family == TextPrimitive::Helvetica ? "SANS" : "TYPEWRITER"));
    CloseBrace();
    NewLine();
}

void ExportVRML::Sphere(const SpherePrimitive& sphere, bool define)
{
    if (!IsFinite(sphere.GetCenter()) || !std::isfinite(sphere.GetRadius()))
        return;
    // The shared Sphere node has unit size; the transform carries both the centre and the radius.
    WriteMaterialColor(sphere.GetColor());
    Separator();
    Transform();
    Translation(sphere.GetCenter());
    Scale(sphere.GetRadius());
    CloseBrace();
    if (define) {
        OutputLine("DEF sphere Sphere {} \n");
        m_sphereDefined = true;
    } else {
        OutputLine("USE sphere \n");
    }
    CloseBrace();
    NewLine();
}

void ExportVRML::Cylinder(const CylinderPrimitive& cylinder, bool define)
{
    const Point3d& p = cylinder.GetEnd1();
    const Point3d& q = cylinder.GetEnd2();
    const double radius = cylinder.GetRadius();
    const Point3d v = q - p;
    const double length = v.Length();
    // A cylinder of no length has no direction to turn to.
    if (!IsFinite(p) || !IsFinite(q) || !std::isfinite(radius) || !(length > 0.0))
        return;
    // A two-coloured cylinder is split at its middle into two single-coloured halves, each handled
    // by the single-colour branch. For ends (0,0,0) and (0,2,0) the halves meet at (0,1,0), and
    // only the first may define the shape.
    if (cylinder.GetColor1().GetRGB() != cylinder.GetColor2().GetRGB()) {
        const Point3d middle = (p + q) * 0.5;
        CylinderPrimitive first(cylinder);
        first.SetEnd2(middle);
        first.SetColor2(cylinder.GetColor1());
        CylinderPrimitive second(cylinder);
        second.SetEnd1(middle);
        second.SetColor1(cylinder.GetColor2());
        Cylinder(first, define);
        Cylinder(second, false);
        return;
    }
    // The unit cylinder lies along Y. It is scaled, tilted about X by the angle between v and Y,
    // then turned about Y toward v's X–Z direction. For v = (1,0,0), tilt = acos 0 = π/2 and
    // heading = atan2(1, 0) = π/2, which brings Y onto X. The clamp keeps rounding from pushing
    // acos past ±1 into NaN.
    const double tilt = std::acos(std::clamp(v.GetY() / length, -1.0, 1.0));
    const double heading = std::atan2(v.GetX(), v.GetZ());
    WriteMaterialColor(cylinder.GetColor1());
    Separator();
    Transform();
    Translation((p + q) * 0.5);
    Rotate(yAxis, heading);
    CloseBrace();
    Transform();
    Rotate(xAxis, tilt);
    Scale(radius, length, radius);
    CloseBrace();
    if (define) {
        OutputLine("DEF cylinder Cylinder { \n");
        // Only the sides are drawn, with no end caps.
        OutputLine("parts SIDES \n");
        OutputLine("height 1\n");
        CloseBrace();
        m_cylinderDefined = true;
    } else {
        OutputLine("USE cylinder \n");
    }
    CloseBrace();
    NewLine();
}

void ExportVRML::Triangles(const DisplayList3D& list)
{
    std::vector<const TrianglePrimitive*> triangles;
    for (int i = 0; i < list.GetNumTriangles(); ++i) {
        const TrianglePrimitive& t = list.GetTriangle(i);
        if (IsFinite(t.GetEnd1()) && IsFinite(t.GetEnd2()) && IsFinite(t.GetEnd3()))
            triangles.push_back(&t);
    }
    if (triangles.empty())
        return;
    // Points are written three per triangle, so face k uses indices 3k, 3k+1 and 3k+2.
    const int n = static_cast<int>(triangles.size());
    OutputLine("# Triangles definition \n");
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    for (const TrianglePrimitive* t : triangles) {
        Point3(t->GetEnd1(), ",\n");
        Point3(t->GetEnd2(), ",\n");
        Point3(t->GetEnd3(), ",\n");
    }
    CloseList();
    NewLine();
    const Color first = triangles[0]->GetColor();
    const bool multicoloured = std::any_of(triangles.begin(), triangles.end(),
                                           [&](const TrianglePrimitive* t) { return !(t->GetColor() == first); });
    if (multicoloured) {
        Separator();
        // One colour a face: there are as many colours as triangles.
        OutputLine("MaterialBinding {value PER_FACE} \n");
        OutputLine("Material { \n");
        OutputLine("diffuseColor [ \n");
        for (const TrianglePrimitive* t : triangles)
            TranslateColor(t->GetColor());
        CloseBracket();
        OutputLine("ambientColor [ \n");
        // With a per-face binding every material field gets one entry per face, so the constant
        // ambient, specular and shininess values are repeated n times.
        for (int i = 0; i < n; ++i)
            OutputLine("0.2 0.2 0.2,\n");
        CloseBracket();
        OutputLine("specularColor [ \n");
        for (int i = 0; i < n; ++i)
            OutputLine("0.8 0.8 0.8,\n");
        CloseBracket();
        OutputLine("shininess [ \n");
        for (int i = 0; i < n; ++i)
            OutputLine("0.2,\n");
        CloseList();
    } else {
        WriteMaterialColor(first);
    }
    OutputLine("IndexedFaceSet  { \n");
    OutputLine("coordIndex [ \n");
    for (int k = 0; k < n; ++k)
        OutputLine(Format(k + 1 < n ? "    %d, %d,  %d, -1, \n" : "    %d, %d,  %d \n", 3 * k, 3 * k + 1, 3 * k + 2));
    CloseList();
    if (multicoloured)
        CloseBrace();
    NewLine();
}

void ExportVRML::TriangleMesh(const TriangleMeshPrimitive& mesh)
{
    // Triangle indices refer to every vertex, so a single non-finite point or normal drops the
    // whole mesh instead of one face.
    const int vertices = mesh.GetNumVertices();
    for (int i = 0; i < vertices; ++i) {
        if (!IsFinite(mesh.GetVertexAt(i).GetPoint()) || !IsFinite(mesh.GetVertexAt(i).GetNormal()))
            return;
    }
    // Meshes come from stored documents: an index may point anywhere.
    std::vector<TriangleIndex> triangles;
    for (const TriangleIndex& t : mesh.GetTriangleArray()) {
        // Faces with any index outside 0 to vertices−1 are dropped, and the rest keep their
        // original indices.
        if (t.a >= 0 && t.b >= 0 && t.c >= 0 && t.a < vertices && t.b < vertices && t.c < vertices)
            triangles.push_back(t);
    }
    if (triangles.empty())
        return;
    // Vertex 0 exists here, because a surviving face needs at least one vertex.
    const Color first = mesh.GetVertexAt(0).GetColor();
    bool multicoloured = false;
    for (int i = 0; i < vertices && !multicoloured; ++i)
        multicoloured = !(mesh.GetVertexAt(i).GetColor() == first);
    // Only multicoloured meshes whose first vertex has non-zero alpha get transparency, and then
    // every vertex is set to 0.5; single-coloured meshes are written opaque.
    const bool transparent = multicoloured && first.GetA() != 0;
    if (!multicoloured)
        WriteMaterialColor(first);
    OutputLine("# Triangle Mesh definition \n");
    Separator();
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    for (int i = 0; i < vertices; ++i)
        Point3(mesh.GetVertexAt(i).GetPoint(), ",\n");
    CloseList();
    NewLine();
    OutputLine("# Normal definition \n");
    OutputLine("Normal { \n");
    OutputLine("vector [ \n");
    for (int i = 0; i < vertices; ++i)
        Point3(mesh.GetVertexAt(i).GetNormal(), ",\n");
    CloseList();
    NewLine();
    OutputLine("NormalBinding {value PER_VERTEX_INDEXED} \n");
    if (multicoloured) {
        Separator();
        OutputLine("MaterialBinding {value PER_VERTEX_INDEXED} \n");
        OutputLine("Material { \n");
        OutputLine("diffuseColor [ \n");
        for (int i = 0; i < vertices; ++i)
            TranslateColor(mesh.GetVertexAt(i).GetColor());
        CloseBracket();
        if (transparent) {
            OutputLine("transparency [ \n");
            for (int i = 0; i < vertices; ++i)
                OutputLine("0.5,\n");
            CloseBracket();
        }
        CloseBrace();
        NewLine();
    }
    std::string indices;
    // Points, normals and colours are all listed per vertex in the same order, so one index string
    // serves as coord, material and normal index.
    for (size_t k = 0; k < triangles.size(); ++k) {
        const TriangleIndex& t = triangles[k];
        indices += Format(k + 1 < triangles.size() ? "    %d, %d, %d, -1,\n" : "    %d, %d, %d\n", t.a, t.b, t.c);
    }
    OutputLine("IndexedFaceSet  { \n");
    OutputLine("coordIndex [ \n");
    OutputLine(indices);
    CloseBracket();
    OutputLine("materialIndex [ \n");
    OutputLine(indices);
    CloseBracket();
    OutputLine("normalIndex [ \n");
    OutputLine(indices);
    CloseList();
    CloseBrace();
    if (multicoloured)
        CloseBrace();
    NewLine();
}

void ExportVRML::Arc(const ArcPrimitive& arc)
{
    // Any non-finite point drops the whole arc, and fewer than two points leave no segment to
    // draw.
    const int n = arc.GetNumPoints();
    for (int i = 0; i < n; ++i) {
        if (!IsFinite(arc.GetPointAt(i)))
            return;
    }
    if (n < 2)
        return;
    OutputLine("# Arc definition \n");
    OutputLine("Coordinate3 { \n");
    OutputLine("point [ \n");
    for (int i = 0; i < n; ++i)
        Point3(arc.GetPointAt(i), i + 1 < n ? ",\n" : "");
    CloseList();
    NewLine();
    WriteMaterialColor(arc.GetColor());
    OutputLine("IndexedLineSet  { \n");
    OutputLine("coordIndex [ \n");
    std::string line;
    // One polyline runs through all points with no -1 break. Indices are flushed eleven to a line,
    // so for 13 points the first line holds 0 to 10 and the second 11 and 12.
    for (int i = 0; i < n; ++i) {
        line += Format("%d, ", i);
        if (i % 11 == 10 || i + 1 == n) {
            OutputLine(line + " \n");
            line.clear();
        }
    }
    CloseList();
    NewLine();
}

} // namespace Orlun_MolecularDataModel
