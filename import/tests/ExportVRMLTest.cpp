// VRML scenes: the frame under another locale, shared sphere and cylinder
// nodes, materials, the text of lines, dashes, dots, texts, arcs, triangles
// and meshes, and what is left out (empty groups, cylinders of no length,
// non-finite numbers, mesh indices past the vertices).

#include "core/DisplayList3D.h"
#include "import/formats/ExportVRML.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Writes through the exporter into memory and returns the scene as text.
class VRMLWriter : public ExportVRML {
public:
    std::string Text(const DisplayList3D& list)
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // The archive is closed by its scope before Detach takes the bytes.
            Write(ar, list);
        }
        const std::vector<uint8_t> bytes = file.Detach();
        return std::string(bytes.begin(), bytes.end());
    }
    // What follows the frame, without the last closing brace.
    std::string Primitives(const DisplayList3D& list)
    {
        const std::string text = Text(list);
        const std::string frameEnd = "1.0\n} \n \n";
        // Cuts after the end of the frame's MatrixTransform and drops the final "} \n"; an empty
        // list leaves exactly those three characters, so its result is "".
        const size_t start = text.find(frameEnd) + frameEnd.size();
        return text.substr(start, text.size() - 3 - start);
    }
};

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    // Each search restarts one character past the last match, so overlapping matches are counted
    // too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

const Color red(255, 0, 0);
const Color blue(0, 0, 255);

// ExportVRML's matrix and background are static, so each test starts from the identity and black.
class ExportVRMLTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExportVRML::SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
        ExportVRML::SetBkColor(Color(0, 0, 0));
    }
    VRMLWriter m_writer;
};

TEST_F(ExportVRMLTest, HandlerAnswers)
{
    EXPECT_EQ(m_writer.GetFileType(), "wrl");
    EXPECT_TRUE(m_writer.IsFileType("wrl"));
    // Only "wrl" names this format; "vrml" is rejected.
    EXPECT_FALSE(m_writer.IsFileType("vrml"));
    EXPECT_EQ(m_writer.GetFilterString(), "VRML World Files (*.wrl) |*.wrl|");
    EXPECT_TRUE(m_writer.IsExporter());
    EXPECT_TRUE(m_writer.IsFileGraphicFormat());
}

TEST_F(ExportVRMLTest, FrameInTheCLocale)
{
    // The locale name is copied because setlocale may overwrite its returned string; it is
    // restored before the comparison.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    // The background info uses two decimals: 128/255 = 0.502, written as 0.50.
    ExportVRML::SetBkColor(Color(255, 128, 0));
    Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
    // Unlike the POV-Ray writer, the element (3, 2) stays inside the matrix, in the fourth row's
    // third column; the fourth column is written as fixed text.
    matrix.Set(3, 2, -2.5);
    ExportVRML::SetMatrix(matrix);
    DisplayList3D list;
    const std::string text = m_writer.Text(list);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, "#VRML V1.0 ascii\nSeparator {\n"
                    "DEF SceneInfo Info { \nstring \"Tessalyne\" \n} \n"
                    "DEF Title Info {  \nstring \"Tessalyne document\" \n} \n"
                    "DEF Tessalyne Info { \nstring \"examiner\" \n} \n"
                    "# Default Settings \nNormalBinding { value PER_VERTEX_INDEXED } \n"
                    "MaterialBinding { value OVERALL } \nShapeHints { \nvertexOrdering UNKNOWN_ORDERING \n"
                    "shapeType UNKNOWN_SHAPE_TYPE \nfaceType CONVEX \n} \n"
                    "DEF BackgroundColor Info { \nstring \"1.00 0.50 0.00\" \n} \n"
                    "Material { \nambientColor 0.2 0.2 0.2 \ndiffuseColor 1 1 1 \nspecularColor 0.8 0.8 0.8 \n"
                    "shininess 0.2 \n} \n \n"
                    "MatrixTransform { \n"
                    "matrix   1.000000 0.000000 0.000000 0.0\n"
                    "         0.000000 1.000000 0.000000 0.0\n"
                    "         0.000000 0.000000 1.000000 0.0\n"
                    "         0.000000 0.000000 -2.500000 1.0\n"
                    "} \n \n"
                    "} \n");
}

// Two red spheres share one Material definition and one DEF'd Sphere node: the second USEs it,
// scaled by its 0.5 radius and moved to x = 2.
TEST_F(ExportVRMLTest, SpheresShareOneNodeAndOneMaterial)
{
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1, red, 0));
    list.Add(SpherePrimitive(Point3d(2, 0, 0), 0.5, red, 0));
    const std::string text = m_writer.Primitives(list);
    EXPECT_EQ(Count(text, "DEF  mat_255_0_0 Material {\ndiffuseColor 1.000 0.000 0.000\n"), 1u);
    EXPECT_EQ(Count(text, "DEF sphere Sphere {} \n"), 1u);
    EXPECT_EQ(Count(text, "USE sphere \n"), 1u);
    EXPECT_NE(text.find("translation 2.000000 0.000000 0.000000 \nscaleFactor 0.500000 0.500000 0.500000 \n"),
              std::string::npos);

    // A sphere whose colour has an alpha byte still defines the sphere node once.
    DisplayList3D transparent;
    transparent.Add(SpherePrimitive(Point3d(0, 0, 0), 1, Color(0, 0, 255, 100), 0));
    EXPECT_EQ(Count(m_writer.Primitives(transparent), "DEF sphere Sphere {} \n"), 1u);
}

TEST_F(ExportVRMLTest, CylindersTurnToTheirAxis)
{
    // Along +y no turn is needed, along +x the cylinder turns a quarter in heading and a quarter
    // in tilt, and along -y it tilts half a turn.
    const double halfPi = std::acos(-1.0) / 2;
    const struct {
        Point3d end2;
        double heading;
        double tilt;
    } cases[] = {{Point3d(0, 2, 0), 0, 0}, {Point3d(2, 0, 0), halfPi, halfPi}, {Point3d(0, -2, 0), 0, 2 * halfPi}};
    for (const auto& c : cases) {
        DisplayList3D list;
        list.Add(CylinderPrimitive(Point3d(0, 0, 0), red, c.end2, red, 0.25, 0));
        const std::string text = m_writer.Primitives(list);
        // The unit-height Cylinder node is scaled to (radius, length, radius), here 0.25 2 0.25,
        // for an axis of length 2.
        EXPECT_NE(text.find(NumberText::Format("rotation  0 1 0  %f \n} \nTransform {\nrotation  1 0 0  %f \n"
                                               "scaleFactor 0.250000 2.000000 0.250000 \n",
                                               c.heading, c.tilt)),
                  std::string::npos)
            << text;
        EXPECT_EQ(Count(text, "DEF cylinder Cylinder { \nparts SIDES \nheight 1\n} \n"), 1u);
    }
    // The two halves of a bicoloured cylinder share the node, one DEF and one USE, and the blue
    // half brings its own material.
    DisplayList3D bicoloured;
    bicoloured.Add(CylinderPrimitive(Point3d(0, 0, 0), red, Point3d(0, 2, 0), blue, 0.25, 0));
    const std::string text = m_writer.Primitives(bicoloured);
    EXPECT_EQ(Count(text, "DEF cylinder"), 1u);
    EXPECT_EQ(Count(text, "USE cylinder \n"), 1u);
    EXPECT_NE(text.find("mat_0_0_255"), std::string::npos);
}

TEST_F(ExportVRMLTest, LinesDashesDotsTextsAndArcs)
{
    DisplayList3D list;
    // From 0 to 6 the dashes cover 1–2, 3–4 and 5–6: six points, with every pair joined but the
    // last pair not closed by -1.
    list.Add(DashedLinePrimitive(Point3d(0, 0, 0), Point3d(6, 0, 0), red, 1, 3, false, 0));
    EXPECT_EQ(m_writer.Primitives(list),
              "# Dashed Line definition \nCoordinate3 { \npoint [ \n"
              "1.000000 0.000000 0.000000,\n2.000000 0.000000 0.000000,\n3.000000 0.000000 0.000000,\n"
              "4.000000 0.000000 0.000000,\n5.000000 0.000000 0.000000,\n6.000000 0.000000 0.000000] \n} \n\n"
              "DEF  mat_255_0_0 Material {\ndiffuseColor 1.000 0.000 0.000\nambientColor 0.2 0.2 0.2 \n"
              "specularColor 0.8 0.8 0.8 \nshininess 0.2 \n} \n\n"
              "IndexedLineSet  { \ncoordIndex [ \n    0, 1, -1, \n    2, 3, -1, \n    4, 5 \n] \n} \n\n");

    DisplayList3D lines;
    // One two-coloured line and one red line give four per-vertex colours, red, blue, red, red,
    // and two segments.
    lines.Add(LinePrimitive(Point3d(0, 0, 0), red, Point3d(1, 0, 0), blue, 1, 0));
    lines.Add(LinePrimitive(Point3d(0, 1, 0), Point3d(1, 1, 0), red, 1, 0));
    const std::string lineText = m_writer.Primitives(lines);
    EXPECT_NE(lineText.find("diffuseColor [ \n1.00 0.00 0.00, \n0.00 0.00 1.00, \n1.00 0.00 0.00, \n1.00 0.00 0.00, \n"),
              std::string::npos);
    EXPECT_NE(lineText.find("coordIndex [ \n    0, 1, -1, \n    2, 3 \n] \n} \n} \n"), std::string::npos);

    DisplayList3D texts;
    // The newline splits the text into two strings, with the quote and the backslash each escaped;
    // Courier is written as the TYPEWRITER family.
    texts.Add(Text3DPrimitive("C\"1\nN\\2", Point3d(1, 0, 0), 0, red, TextPrimitive::Courier, 10, 0));
    const std::string text = m_writer.Primitives(texts);
    EXPECT_NE(text.find("FontStyle { \nsize 0.800000 \nfamily TYPEWRITER \n} \n\nAsciiText { \n"
                        "string [  \"C\\\"1\", \"N\\\\2\",] \njustification LEFT \n"),
              std::string::npos)
        << text;

    DisplayList3D arcs;
    // This 330-degree arc has 12 points, indexed 0 to 11 in one line set, with a line break after
    // the eleventh index.
    arcs.Add(ArcPrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 0), 330, 11, red, 1, 0));
    ASSERT_EQ(arcs.GetArc(0).GetNumPoints(), 12);
    EXPECT_NE(m_writer.Primitives(arcs).find("coordIndex [ \n0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,  \n11,  \n] \n} \n"),
              std::string::npos);

    DisplayList3D dots;
    dots.Add(DotPrimitive(Point3d(1, 2, 3), red, 1, 0));
    dots.Add(DotPrimitive(Point3d(1, 2, 4), blue, 1, 0));
    // Two dots of different colours need per-vertex material binding and go into a single PointSet
    // of 2 points.
    const std::string dotText = m_writer.Primitives(dots);
    EXPECT_NE(dotText.find("MaterialBinding {value PER_VERTEX} \n"), std::string::npos);
    EXPECT_NE(dotText.find("PointSet  { \nstartIndex 0 \nnumPoints 2 \n} \n} \n"), std::string::npos);
}

// Triangles of two colours are bound one colour per face: red, then blue, over coordinates 0–2 and
// 3–5.
TEST_F(ExportVRMLTest, TrianglesOfSeveralColoursBindOneColourAFace)
{
    DisplayList3D list;
    list.Add(TrianglePrimitive(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), red, 0));
    list.Add(TrianglePrimitive(Point3d(0, 0, 1), Point3d(1, 0, 1), Point3d(0, 1, 1), Point3d(0, 0, 1), blue, 0));
    const std::string text = m_writer.Primitives(list);
    EXPECT_NE(text.find("MaterialBinding {value PER_FACE} \n"), std::string::npos);
    EXPECT_EQ(Count(text, "PER_VERTEX_INDEXED"), 0u);
    EXPECT_NE(text.find("diffuseColor [ \n1.00 0.00 0.00, \n0.00 0.00 1.00, \n] \n"), std::string::npos);
    EXPECT_NE(text.find("coordIndex [ \n    0, 1,  2, -1, \n    3, 4,  5 \n] \n} \n} \n"), std::string::npos);
}

// Only (0, 1, 2) survives: (0, 1, 3) names vertex 3 of three, and (-1, 0, 1) starts below 0.
TEST_F(ExportVRMLTest, MeshesKeepTheirIndicesInRange)
{
    const TriangleMeshPrimitive::VertexArray v = {VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), Color(255, 0, 0, 50)),
                                                  VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), blue),
                                                  VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), red)};
    DisplayList3D list;
    list.Add(TriangleMeshPrimitive(v, {TriangleIndex(0, 1, 2), TriangleIndex(0, 1, 3), TriangleIndex(-1, 0, 1)}, 0));
    const std::string text = m_writer.Primitives(list);
    // The surviving index list shows up three times in the text, and no trace of the dropped
    // triangles remains.
    EXPECT_EQ(Count(text, "    0, 1, 2\n] \n"), 3u) << text;
    EXPECT_EQ(Count(text, ", 3"), 0u) << text;
    EXPECT_EQ(Count(text, "-1, 0"), 0u) << text;
    // With one vertex carrying an alpha byte, the mesh writes a transparency list of 0.5 for each
    // of its three vertices.
    EXPECT_NE(text.find("transparency [ \n0.5,\n0.5,\n0.5,\n] \n"), std::string::npos);

    // A mesh of one opaque colour writes neither a material binding nor a transparency.
    DisplayList3D oneColour;
    const TriangleMeshPrimitive::VertexArray same = {VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), red),
                                                     VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), red),
                                                     VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), red)};
    oneColour.Add(TriangleMeshPrimitive(same, {TriangleIndex(0, 1, 2)}, 0));
    const std::string plain = m_writer.Primitives(oneColour);
    EXPECT_EQ(Count(plain, "MaterialBinding"), 0u);
    EXPECT_EQ(Count(plain, "transparency"), 0u);
}

TEST_F(ExportVRMLTest, NothingToShowWritesNothing)
{
    // Each entry here is expected to write nothing: an empty mesh, a mesh whose only triangle
    // names vertices past its single vertex, zero-length cylinders, NaN coordinates, a dashed line
    // with 0 as its fifth argument, an annotation text, and a cone.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DisplayList3D list;
    list.Add(TriangleMeshPrimitive());
    list.Add(TriangleMeshPrimitive({VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), red)}, {TriangleIndex(0, 1, 2)}, 0));
    list.Add(CylinderPrimitive(Point3d(1, 1, 1), red, Point3d(1, 1, 1), red, 0.2, 0));
    list.Add(CylinderPrimitive(Point3d(1, 1, 1), red, Point3d(1, 1, 1), blue, 0.2, 0));
    list.Add(SpherePrimitive(Point3d(nan, 0, 0), 1, red, 0));
    list.Add(LinePrimitive(Point3d(nan, 0, 0), Point3d(1, 0, 0), red, 1, 0));
    list.Add(DotPrimitive(Point3d(0, nan, 0), red, 1, 0));
    list.Add(DashedLinePrimitive(Point3d(0, 0, 0), Point3d(6, 0, 0), red, 1, 0, false, 0));
    Text3DPrimitive annotation("note", Point3d(0, 0, 0), red, 0);
    annotation.SetIsAnnotation(true);
    list.Add(annotation);
    list.Add(ConePrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), red, 0.5, 0));
    // The frame alone is left, so even an empty group for any of these primitives would fail the
    // check.
    EXPECT_EQ(m_writer.Primitives(list), "");
}

} // namespace

} // namespace Orlun_MolecularDataModel
