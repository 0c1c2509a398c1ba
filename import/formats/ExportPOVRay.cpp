/*
 * Writes a display list as POV-Ray scene text. Export lets each object a DescendentIterator over
 * root yields draw itself into a DisplayList3D, then Write points m_archive at the output for the
 * span of Render. Render writes the header, camera, lights and background from the static view
 * settings. It then writes one object holding the declarations, a union of every primitive kind in
 * fixed order, and the view matrix. Each primitive writer opens one block, adds a pigment and
 * closes it through EndPrimitive, and leaves out primitives with non-finite coordinates.
 */
#include "import/formats/ExportPOVRay.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Object.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <sstream>
#include <iomanip>

namespace Orlun_MolecularDataModel {

Matrix4x4 ExportPOVRay::m_matrix(Matrix4x4::IdentityMatrix);
Color ExportPOVRay::m_bkColor(0, 0, 0, 0);
float ExportPOVRay::m_viewingDistance = 20.0f;
float ExportPOVRay::m_perspectiveAngle = 60.0f;
// The header's creation time is read through this pointer rather than from std::time directly.
std::time_t (*ExportPOVRay::m_clock)() = [] { return std::time(nullptr); };

namespace {

using NumberText::Format;

// "%f" of printf, C locale, without its cost: scenes write millions of numbers.
std::string Fixed(double value)
{
    // 400 characters hold any finite double in fixed form: at most 309 integer digits plus sign,
    // point and six decimals.
    char text[400];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6).ptr;
    return std::string(text, end);
}

bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

std::string Vector(const Point3d& p)
{
    return "<" + Fixed(p.GetX()) + "," + Fixed(p.GetY()) + "," + Fixed(p.GetZ()) + ">";
}

float Component(unsigned char byte)
{
    // Maps a colour byte to 0..1: 255 gives 1.0, 128 gives about 0.501961.
    return byte / 255.0f;
}

// A text as a POV-Ray string body: quotes and backslashes escaped.
std::string Escaped(const std::string& text)
{
    // For a"b the body is a\"b, so the text cannot end the POV-Ray string early.
    std::string escaped;
    for (char c : text) {
        if (c == '"' || c == '\\')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

bool ExportPOVRay::Export(CArchive& ar, Object* root)
{
    DisplayList3D list;
    // Each object the iterator yields adds its own primitives to the list; Export answers true
    // whatever the list holds.
    DescendentIterator walk(root, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        object->Display(list);
    Write(ar, list);
    return true;
}

void ExportPOVRay::Write(CArchive& ar, const DisplayList3D& list)
{
    // m_archive is set only while Render runs; OutputLine writes through it, so no output method
    // may be called outside Write.
    m_archive = &ar;
    Render(list);
    m_archive = nullptr;
}

void ExportPOVRay::Render(const DisplayList3D& list)
{
    DefineDefaults();
    DoPrimitives(list);
}

void ExportPOVRay::OutputLine(const std::string& text)
{
    m_archive->Write(text.data(), static_cast<unsigned>(text.size()));
}

void ExportPOVRay::DefineDefaults()
{
    const std::time_t now = m_clock();
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream date;
    // The classic locale keeps day and month names the same whatever the user's locale.
    date.imbue(std::locale::classic());
    date << std::put_time(&local, "%a %b %d %X %z %Y");

    OutputLine("//\n");
    OutputLine("//  Norvane Tessalyne POV-Ray file\n");
    OutputLine("//  Created:  " + date.str() + "\n");
    OutputLine("//\n\n");

    // The camera sits on the z axis at the viewing distance, looking at the origin; the negative
    // right vector flips the x direction, with a 4:3 width to height.
    OutputLine("camera { ");
    NewLine();
    OutputLine(Format("location < 0.0, 0.0, %f >\n", m_viewingDistance));
    OutputLine("right -4/3*x");
    NewLine();
    OutputLine(Format("angle %f\n", m_perspectiveAngle));
    OutputLine("look_at < 0, 0, 0 >");
    NewLine();
    OutputLine("}");
    NewLine();
    NewLine();

    // One light at the camera and two shadowless fill lights at plus and minus the viewing
    // distance on the x axis.
    OutputLine(Format("light_source { <0,0,%f> rgb<.7,.7,.7> }", m_viewingDistance));
    NewLine();
    OutputLine(Format("light_source { <%f,0,0> rgb<0.3,0.3,0.3> shadowless }", -m_viewingDistance));
    NewLine();
    OutputLine(Format("light_source { <%f,0,0> rgb<0.3,0.3,0.3> shadowless }", m_viewingDistance));
    NewLine();
    NewLine();

    // Only the red, green and blue of the background are written; its alpha is dropped.
    OutputLine(Format("background { color rgb < %f, %f, %f > }\n", Component(m_bkColor.GetR()),
                      Component(m_bkColor.GetG()), Component(m_bkColor.GetB())));
    NewLine();
}

void ExportPOVRay::DoPrimitives(const DisplayList3D& list)
{
    OutputLine("object {");
    NewLine();
    // Line width, dot size, text scale and the finish are declared once and referred to by name in
    // each primitive below.
    for (const char* line : {"#declare _OLTS_line_width = 0.02;", "#declare _OLTS_dot_size   = 0.03;",
                             "#declare _OLTS_text_depth = 0.0;", "#declare _OLTS_text_scale = 0.3;",
                             "#declare _OLTS_finish = finish { diffuse 0.9 ambient 0 specular 0.4 roughness 0.2 }"}) {
        OutputLine(line);
        NewLine();
    }
    // The macro is written only when there are meshes, since only ColoredSmoothTriangle calls it,
    // and it must come before the union that uses it.
    if (list.GetNumOpaqueTriangleMeshes() > 0 || list.GetNumTransparentTriangleMeshes() > 0)
        WriteTriColorMacro();

    // Primitive kinds go into one union in this fixed order, opaque before transparent for
    // spheres, cylinders and meshes.
    OutputLine("union { ");
    NewLine();
    for (int i = 0; i < list.GetNumLines(); ++i)
        Line(list.GetLine(i), true);
    for (int i = 0; i < list.GetNumDashedLines(); ++i)
        DashedLine(list.GetDashedLine(i));
    for (int i = 0; i < list.GetNumDots(); ++i)
        Dot(list.GetDot(i));
    for (int i = 0; i < list.GetNumText3D(); ++i)
        Text3D(list.GetText3D(i));
    for (int i = 0; i < list.GetNumArcs(); ++i)
        Arc(list.GetArc(i));
    for (int i = 0; i < list.GetNumOpaqueSpheres(); ++i)
        Sphere(list.GetOpaqueSphere(i));
    for (int i = 0; i < list.GetNumTransparentSpheres(); ++i)
        Sphere(list.GetTransparentSphere(i));
    for (int i = 0; i < list.GetNumCones(); ++i)
        Cone(list.GetCone(i));
    for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i)
        Cylinder(list.GetOpaqueCylinder(i));
    for (int i = 0; i < list.GetNumTransparentCylinders(); ++i)
        Cylinder(list.GetTransparentCylinder(i));
    for (int i = 0; i < list.GetNumTriangles(); ++i)
        Triangle(list.GetTriangle(i));
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        TriangleMesh(list.GetOpaqueTriangleMesh(i));
    for (int i = 0; i < list.GetNumTransparentTriangleMeshes(); ++i)
        TriangleMesh(list.GetTransparentTriangleMesh(i));
    OutputLine("}");
    NewLine();

    // The upper three rows of the view matrix fill the first nine of POV-Ray's twelve matrix
    // values; the last three are zero and its translation goes in a separate translate.
    OutputLine(Format("matrix < %f, %f, %f,\n", m_matrix.Get(0, 0), m_matrix.Get(0, 1), m_matrix.Get(0, 2)));
    for (int row = 1; row < 3; ++row)
        OutputLine(Format("         %f, %f, %f,\n", m_matrix.Get(row, 0), m_matrix.Get(row, 1), m_matrix.Get(row, 2)));
    OutputLine("         0, 0, 0 >");
    NewLine();
    const Point3d translation = m_matrix.GetTranslation();
    OutputLine(Format("translate< %f, %f, %f >\n", translation.GetX(), translation.GetY(), translation.GetZ()));
    OutputLine("}");
    NewLine();
}

void ExportPOVRay::EndPrimitive()
{
    // Every primitive writer opens exactly one block, so this single close keeps braces balanced.
    OutputLine("finish { _OLTS_finish }");
    NewLine();
    OutputLine("}");
    NewLine();
}

void ExportPOVRay::Pigment(const Color& color)
{
    // Opaque pigment: the colour's alpha is not written.
    OutputLine(Format("pigment { rgb <%f,%f,%f> }", Component(color.GetR()), Component(color.GetG()),
                      Component(color.GetB())));
    NewLine();
}

void ExportPOVRay::PigmentTransmit(const Color& color)
{
    // The alpha byte, scaled to 0..1, becomes POV-Ray's transmit value.
    OutputLine(Format("pigment { rgbt <%f,%f,%f,%f> }", Component(color.GetR()), Component(color.GetG()),
                      Component(color.GetB()), Component(color.GetA())));
    NewLine();
}

void ExportPOVRay::Line(const LinePrimitive& line, bool withEnds)
{
    if (line.GetEnd1() == line.GetEnd2() || !IsFinite(line.GetEnd1()) || !IsFinite(line.GetEnd2()))
        return;
    // Only the first colour is used for the whole line.
    ThinCylinder(line.GetEnd1(), line.GetEnd2(), line.GetColor1());
    // End spheres of the same radius as the cylinder round off the ends; dashes pass false and
    // keep flat ends.
    if (withEnds) {
        EndpointSphere(line.GetEnd1(), line.GetColor1());
        EndpointSphere(line.GetEnd2(), line.GetColor1());
    }
}

void ExportPOVRay::ThinCylinder(const Point3d& p, const Point3d& q, const Color& color)
{
    // POV-Ray refuses a cylinder of no length.
    if (p == q || !IsFinite(p) || !IsFinite(q))
        return;
    OutputLine("cylinder { ");
    NewLine();
    OutputLine(Vector(p) + ", " + Vector(q) + ", _OLTS_line_width");
    NewLine();
    Pigment(color);
    EndPrimitive();
}

void ExportPOVRay::EndpointSphere(const Point3d& p, const Color& color)
{
    OutputLine("sphere { ");
    NewLine();
    // Built at the origin and translated into place, like dots and spheres.
    OutputLine("<0,0,0>, _OLTS_line_width");
    NewLine();
    OutputLine("translate " + Vector(p));
    NewLine();
    Pigment(color);
    EndPrimitive();
}

void ExportPOVRay::DashedLine(const DashedLinePrimitive& line)
{
    const int dashes = line.GetNumDashes();
    if (dashes < 1)
        return;
    const Point3d start = line.GetEnd1();
    // With a starting blank the line splits into 2n+1 steps and dashes fill the odd ones, leaving
    // gaps at both ends; without it, 2n-1 steps with dashes on the even ones, touching both ends.
    // For n = 3 without a blank: five steps, dashes over steps 0, 2 and 4.
    const Point3d step = (line.GetEnd2() - start) / (line.GetStartBlank() ? 2 * dashes + 1 : 2 * dashes - 1);
    const int first = line.GetStartBlank() ? 1 : 0;
    for (int i = 0; i < dashes; ++i) {
        const int interval = first + 2 * i;
        // Each dash copies the line, keeping its colours; only its ends change.
        LinePrimitive dash(line);
        dash.SetEnd1(start + step * interval);
        dash.SetEnd2(start + step * (interval + 1));
        Line(dash, false);
    }
}

void ExportPOVRay::Dot(const DotPrimitive& dot)
{
    const Point3d& p = dot.GetCoord();
    if (!IsFinite(p))
        return;
    OutputLine("sphere { ");
    NewLine();
    OutputLine("<0,0,0>, _OLTS_dot_size");
    NewLine();
    OutputLine("translate " + Vector(p));
    NewLine();
    Pigment(dot.GetColor());
    EndPrimitive();
}

void ExportPOVRay::Text3D(const Text3DPrimitive& text)
{
    const Point3d& p = text.GetPosition();
    // Annotations are left out of the scene.
    if (text.GetIsAnnotation() || !IsFinite(p))
        return;
    // Times and Courier map to the serif font file, every other family to the other one.
    const bool serif = text.GetFontFamily() == TextPrimitive::Times || text.GetFontFamily() == TextPrimitive::Courier;
    OutputLine("text { ");
    NewLine();
    OutputLine("ttf ");
    OutputLine(Format("\"%s\" ", serif ? "timrom.ttf" : "cyrvetic.ttf"));
    // The text is followed by thickness 0 and offset 0.
    OutputLine("\"" + Escaped(text.GetText()) + "\" 0 0\n");
    NewLine();
    Pigment(text.GetColor());
    // Translating by the position divided by the text scale and then scaling puts the text at the
    // position while shrinking the glyphs: x = 1.5 with scale 0.3 translates 5, scaled back to
    // 1.5.
    OutputLine(Format("translate <%f/_OLTS_text_scale,%f/_OLTS_text_scale,%f/_OLTS_text_scale>", p.GetX(), p.GetY(), p.GetZ()));
    NewLine();
    OutputLine("scale _OLTS_text_scale");
    NewLine();
    EndPrimitive();
}

void ExportPOVRay::Sphere(const SpherePrimitive& sphere)
{
    const Point3d& c = sphere.GetCenter();
    if (!IsFinite(c) || !std::isfinite(sphere.GetRadius()))
        return;
    OutputLine("sphere { ");
    NewLine();
    OutputLine(Format("<0,0,0>, %f", sphere.GetRadius()));
    NewLine();
    OutputLine("translate " + Vector(c));
    NewLine();
    PigmentTransmit(sphere.GetColor());
    EndPrimitive();
}

void ExportPOVRay::Cylinder(const CylinderPrimitive& cylinder)
{
    const Point3d& p = cylinder.GetEnd1();
    const Point3d& q = cylinder.GetEnd2();
    // Ends whose GetRGB differ are split at the middle, each half in its own colour; when they
    // match, the first colour covers the whole cylinder.
    if (cylinder.GetColor1().GetRGB() != cylinder.GetColor2().GetRGB()) {
        const Point3d middle = (p + q) * 0.5;
        Cylinder(p, middle, cylinder.GetRadius(), cylinder.GetColor1(), cylinder.GetIsCapped());
        Cylinder(middle, q, cylinder.GetRadius(), cylinder.GetColor2(), cylinder.GetIsCapped());
    } else {
        Cylinder(p, q, cylinder.GetRadius(), cylinder.GetColor1(), cylinder.GetIsCapped());
    }
}

void ExportPOVRay::Cylinder(const Point3d& p, const Point3d& q, double radius, const Color& color, bool capped)
{
    // Zero length, non-finite ends or a non-finite radius skip the cylinder, as the other writers
    // here skip theirs.
    if (p == q || !IsFinite(p) || !IsFinite(q) || !std::isfinite(radius))
        return;
    OutputLine("cylinder { ");
    NewLine();
    // An uncapped cylinder gets the open keyword, leaving its end discs out.
    OutputLine(Vector(p) + ", " + Vector(q) + Format(", %f ", radius) + (capped ? "" : "open"));
    NewLine();
    PigmentTransmit(color);
    EndPrimitive();
}

void ExportPOVRay::Cone(const ConePrimitive& cone)
{
    Cone(cone.GetBase(), cone.GetRadius(), cone.GetTip(), cone.GetColor());
}

void ExportPOVRay::Cone(const Point3d& base, double radius, const Point3d& tip, const Color& color)
{
    if (base == tip || !IsFinite(base) || !IsFinite(tip) || !std::isfinite(radius))
        return;
    OutputLine("cone { ");
    NewLine();
    // The tip radius is 0, and open leaves the base disc out.
    OutputLine(Vector(base) + Format(", %f, ", radius) + Vector(tip) + ", 0.0 open");
    NewLine();
    PigmentTransmit(color);
    EndPrimitive();
}

void ExportPOVRay::Triangle(const TrianglePrimitive& triangle)
{
    // A plain triangle is written as a smooth one with its single normal at all three corners.
    SmoothTriangle(triangle);
}

void ExportPOVRay::SmoothTriangle(const TrianglePrimitive& triangle)
{
    const Point3d& n = triangle.GetNormal();
    if (!IsFinite(triangle.GetEnd1()) || !IsFinite(triangle.GetEnd2()) || !IsFinite(triangle.GetEnd3()) || !IsFinite(n))
        return;
    OutputLine("smooth_triangle { ");
    NewLine();
    OutputLine(Vector(triangle.GetEnd1()) + ", " + Vector(n) + ", ");
    NewLine();
    OutputLine(Vector(triangle.GetEnd2()) + ", " + Vector(n) + ", ");
    NewLine();
    OutputLine(Vector(triangle.GetEnd3()) + ", " + Vector(n));
    NewLine();
    Pigment(triangle.GetColor());
    EndPrimitive();
}

void ExportPOVRay::TriangleMesh(const TriangleMeshPrimitive& mesh)
{
    const int vertices = mesh.GetNumVertices();
    for (const TriangleIndex& t : mesh.GetTriangleArray()) {
        // Meshes come from stored documents: an index may point anywhere.
        if (t.a < 0 || t.b < 0 || t.c < 0 || t.a >= vertices || t.b >= vertices || t.c >= vertices)
            continue;
        ColoredSmoothTriangle(mesh.GetVertexAt(t.a), mesh.GetVertexAt(t.b), mesh.GetVertexAt(t.c));
    }
}

void ExportPOVRay::ColoredSmoothTriangle(const VertexNormal& a, const VertexNormal& b, const VertexNormal& c)
{
    const VertexNormal* corners[3] = {&a, &b, &c};
    for (const VertexNormal* v : corners) {
        if (!IsFinite(v->GetPoint()) || !IsFinite(v->GetNormal()))
            return;
    }
    // Any two corners with Distance2 of at most 1e-9 skip the triangle: the macro's texture matrix
    // is built from two edges and their cross product, which would then be zero.
    constexpr double smallest = 1e-9;
    if (Distance2(a.GetPoint(), b.GetPoint()) <= smallest || Distance2(b.GetPoint(), c.GetPoint()) <= smallest ||
        Distance2(c.GetPoint(), a.GetPoint()) <= smallest)
        return;
    auto corner = [](const VertexNormal& v) {
        const Color color = v.GetColor();
        return Vector(v.GetPoint()) + ", " + Vector(v.GetNormal()) +
               Format(", rgbt <%f,%f,%f,%f>", Component(color.GetR()), Component(color.GetG()),
                      Component(color.GetB()), Component(color.GetA()));
    };
    // A call of the macro written by WriteTriColorMacro, with point, normal and colour for each
    // corner in its nine-argument order.
    OutputLine("colored_smooth_triangle ( ");
    NewLine();
    OutputLine(corner(a) + ", ");
    NewLine();
    OutputLine(corner(b) + ", ");
    NewLine();
    OutputLine(corner(c));
    NewLine();
    OutputLine(")");
    NewLine();
}

void ExportPOVRay::Arc(const ArcPrimitive& arc)
{
    // Consecutive points are joined by thin cylinders; fewer than two points draw nothing.
    for (int i = 0; i + 1 < arc.GetNumPoints(); ++i)
        ThinCylinder(arc.GetPointAt(i), arc.GetPointAt(i + 1), arc.GetColor());
}

void ExportPOVRay::WriteTriColorMacro()
{
    // triangle_texture colours uniformly when all three colours are equal. Otherwise it averages
    // three onion-and-radial blends, one centred on each corner, and maps them onto the triangle
    // by a matrix built from its edges. The other two macros wrap a plain or smooth triangle in
    // that texture with the shared finish.
    static const char* const lines[] = {
        "#macro triangle_texture (P1, C1, P2, C2, P3, C3) ",
        "   texture { ",
        "      #ifdef (triangle_base_texture) ",
        "         triangle_base_texture",
        "      #end",
        "      pigment { ",
        "         #if (C1.red=C2.red & C1.red=C3.red & ",
        "              C1.green=C2.green & C1.green=C3.green &",
        "              C1.blue=C2.blue & C1.blue=C3.blue & ",
        "              C1.filter=C2.filter & C1.filter=C3.filter &",
        "              C1.transmit=C2.transmit & C1.transmit=C3.transmit) ",
        "            C1 ",
        "         #else",
        "            #local SX = P2 - P1; ",
        "            #local SZ = P3 - P1; ",
        "            #local SY = vcross(SX, SZ); average",
        "            pigment_map {",
        "            [1 onion pigment_map {[0 C1] [.85 radial pigment_map {[0 C3] [1 C2]} frequency 6]}]",
        "            [1 onion pigment_map {[0 C2] [.85 radial pigment_map {[0 C1] [1 C3]} frequency 6]} translate x]",
        "            [1 onion pigment_map {[0 C3] [.85 radial pigment_map {[0 C2] [1 C1]} frequency 6]} translate <.5, 0, .8660254>]}",
        "            matrix <1.01, 0, 0, 0, 1, 0, -.57735, 0, 1.1647, -.005, 0, -.002>",
        "            matrix <SX.x, SX.y, SX.z, SY.x, SY.y, SY.z, SZ.x, SZ.y, SZ.z, P1.x, P1.y, P1.z>",
        "         #end ",
        "      }",
        "   } ",
        "#end",
        "#macro colored_triangle (P1, C1, P2, C2, P3, C3) ",
        "   triangle {P1, P2, P3",
        "   triangle_texture (P1, C1, P2, C2, P3, C3) finish {_OLTS_finish}} ",
        "#end",
        "#macro colored_smooth_triangle (P1, N1, C1, P2, N2, C2, P3, N3, C3) ",
        "   smooth_triangle {P1, N1, P2, N2, P3, N3  triangle_texture (P1, C1, P2, C2, P3, C3) finish {_OLTS_finish}} ",
        "#end",
    };
    for (const char* line : lines) {
        OutputLine(line);
        NewLine();
    }
    NewLine();
}

} // namespace Orlun_MolecularDataModel
