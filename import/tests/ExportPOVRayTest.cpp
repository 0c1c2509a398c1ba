// POV-Ray scenes: the header with an injected clock under another locale,
// the text of every primitive kind, and the primitives left out because
// POV-Ray would refuse them (coincident ends, non-finite numbers, mesh
// indices past the vertices).

#include "core/DisplayList3D.h"
#include "import/formats/ExportPOVRay.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Reaches the exporter's Write through a subclass and hands the result back as a string, so each
// test compares plain text.
class POVWriter : public ExportPOVRay {
public:
    std::string Text(const DisplayList3D& list)
    {
        CMemFile file;
        {
            // The archive's scope closes before Detach, so the bytes are taken only once the
            // archive is done with the file.
            CArchive ar(&file, CArchive::store);
            Write(ar, list);
        }
        const std::vector<uint8_t> bytes = file.Detach();
        return std::string(bytes.begin(), bytes.end());
    }
    // What the union holds.
    std::string Primitives(const DisplayList3D& list)
    {
        const std::string text = Text(list);
        const std::string open = "union { \n";
        // The union's contents run from just after "union { \n" up to the "}\nmatrix <" that
        // closes it; for an empty list both marks touch and the result is "".
        const size_t start = text.find(open) + open.size();
        return text.substr(start, text.find("}\nmatrix <") - start);
    }
};

// Full-intensity channels, so the scene text shows them as 1.000000 and 0.000000.
const Color pureRed(255, 0, 0);
const Color pureBlue(0, 0, 255);

// The exporter's settings are static and shared by every test, so SetUp puts the same matrix,
// background, distance, angle and clock in place before each one.
class ExportPOVRayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ExportPOVRay::SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
        ExportPOVRay::SetBkColor(Color(0, 0, 0));
        ExportPOVRay::SetViewingDistance(20.0f);
        ExportPOVRay::SetPerspectiveAngle(60.0f);
        // 86400 * 365 seconds is 365 days after the epoch, which the header prints as Fri Jan 01
        // 00:00:00 +0000 1971.
        ExportPOVRay::SetClock([] { return std::time_t(86400 * 365); });
        // The variable is copied into a string before setenv runs, because the text getenv points
        // at may be overwritten by a later setenv; m_hadTz tells an unset TZ apart from an empty
        // one.
        const char* tz = std::getenv("TZ");
        m_tz = tz != nullptr ? tz : "";
        m_hadTz = tz != nullptr;
        // With TZ set to UTC, the header's time and its +0000 offset do not depend on the
        // machine's zone; tzset makes the C library read the new value.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Restores TZ exactly as SetUp found it: set again when it existed, removed when it did not.
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        // Puts back the real clock, so later exports carry the actual time.
        ExportPOVRay::SetClock([] { return std::time(nullptr); });
    }

    POVWriter m_writer;
    std::string m_tz;
    bool m_hadTz = false;
};

// File types are matched by case: "pov" is accepted and "POV" is not.
TEST_F(ExportPOVRayTest, HandlerAnswers)
{
    EXPECT_EQ(m_writer.GetFileType(), "pov");
    EXPECT_TRUE(m_writer.IsFileType("pov"));
    EXPECT_FALSE(m_writer.IsFileType("POV"));
    EXPECT_EQ(m_writer.GetFilterString(), "POV-Ray Scene Files (*.pov) |*.pov|");
    EXPECT_TRUE(m_writer.IsExporter());
    EXPECT_TRUE(m_writer.IsFileGraphicFormat());
}

TEST_F(ExportPOVRayTest, HeaderAndFrameInTheCLocale)
{
    // The name is copied because the pointer setlocale returns can be overwritten by the next
    // setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the locale cannot be set, the test stops with the process locale unchanged, so it needs
    // no restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    // 51/255 = 0.2, so the background reads 1.000000, 0.200000, 0.000000.
    ExportPOVRay::SetBkColor(Color(255, 51, 0));
    Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
    // Element (3, 0) is not written in the matrix rows, whose last row stays 0, 0, 0; it comes out
    // as translate< 1.500000, 0, 0 >.
    matrix.Set(3, 0, 1.5);
    ExportPOVRay::SetMatrix(matrix);
    DisplayList3D list;
    const std::string text = m_writer.Text(list);
    // The locale is restored before the check, so a failure leaves later tests in the previous
    // locale; under de_DE a comma would be the decimal mark, and the expected dots show the output
    // does not follow it.
    std::setlocale(LC_ALL, previous.c_str());
    // The camera sits at z = 20 from the viewing distance and uses the 60-degree angle; the side
    // lights sit at x = -20 and x = 20.
    EXPECT_EQ(text, "//\n"
                    "//  Norvane Tessalyne POV-Ray file\n"
                    "//  Created:  Fri Jan 01 00:00:00 +0000 1971\n"
                    "//\n\n"
                    "camera { \nlocation < 0.0, 0.0, 20.000000 >\nright -4/3*x\nangle 60.000000\n"
                    "look_at < 0, 0, 0 >\n}\n\n"
                    "light_source { <0,0,20.000000> rgb<.7,.7,.7> }\n"
                    "light_source { <-20.000000,0,0> rgb<0.3,0.3,0.3> shadowless }\n"
                    "light_source { <20.000000,0,0> rgb<0.3,0.3,0.3> shadowless }\n\n"
                    "background { color rgb < 1.000000, 0.200000, 0.000000 > }\n\n"
                    "object {\n"
                    "#declare _OLTS_line_width = 0.02;\n"
                    "#declare _OLTS_dot_size   = 0.03;\n"
                    "#declare _OLTS_text_depth = 0.0;\n"
                    "#declare _OLTS_text_scale = 0.3;\n"
                    "#declare _OLTS_finish = finish { diffuse 0.9 ambient 0 specular 0.4 roughness 0.2 }\n"
                    "union { \n"
                    "}\n"
                    "matrix < 1.000000, 0.000000, 0.000000,\n"
                    "         0.000000, 1.000000, 0.000000,\n"
                    "         0.000000, 0.000000, 1.000000,\n"
                    "         0, 0, 0 >\n"
                    "translate< 1.500000, 0.000000, 0.000000 >\n"
                    "}\n");
}

// The closing text of every solid primitive except the mesh.
const char* const finish = "finish { _OLTS_finish }\n}\n";

TEST_F(ExportPOVRayTest, EveryPrimitiveKindAsText)
{
    // A width-1 line becomes a cylinder of radius _OLTS_line_width, followed by one sphere at each
    // end.
    const std::string thin = "cylinder { \n<0.000000,0.000000,0.000000>, <1.000000,0.000000,0.000000>, _OLTS_line_width\n"
                             "pigment { rgb <1.000000,0.000000,0.000000> }\n" + std::string(finish);
    auto endSphere = [](const char* at) {
        return "sphere { \n<0,0,0>, _OLTS_line_width\ntranslate <" + std::string(at) +
               ">\npigment { rgb <1.000000,0.000000,0.000000> }\n" + finish;
    };
    // Each dash of a dashed line is written as a cylinder of its own, with no end spheres.
    auto dash = [](const char* from, const char* to) {
        return "cylinder { \n<" + std::string(from) + ">, <" + to + ">, _OLTS_line_width\n"
               "pigment { rgb <1.000000,0.000000,0.000000> }\n" + finish;
    };
    const struct {
        const char* kind;
        // Fills a fresh list with the one primitive whose text the case expects.
        std::function<void(DisplayList3D&)> fill;
        std::string expected;
    } cases[] = {
        {"line with its end spheres", [](DisplayList3D& l) { l.Add(LinePrimitive(Point3d(0, 0, 0), Point3d(1, 0, 0), pureRed, 1, 0)); },
         thin + endSphere("0.000000,0.000000,0.000000") + endSphere("1.000000,0.000000,0.000000")},
        {"dashed line", [](DisplayList3D& l) { l.Add(DashedLinePrimitive(Point3d(0, 0, 0), Point3d(3, 0, 0), pureRed, 1, 2, false, 0)); },
         dash("0.000000,0.000000,0.000000", "1.000000,0.000000,0.000000") +
             dash("2.000000,0.000000,0.000000", "3.000000,0.000000,0.000000")},
        {"dashed line with a start blank", [](DisplayList3D& l) { l.Add(DashedLinePrimitive(Point3d(0, 0, 0), Point3d(5, 0, 0), pureRed, 1, 2, true, 0)); },
         dash("1.000000,0.000000,0.000000", "2.000000,0.000000,0.000000") +
             dash("3.000000,0.000000,0.000000", "4.000000,0.000000,0.000000")},
        {"dot", [](DisplayList3D& l) { l.Add(DotPrimitive(Point3d(1, 2, 3), pureBlue, 1, 0)); },
         "sphere { \n<0,0,0>, _OLTS_dot_size\ntranslate <1.000000,2.000000,3.000000>\n"
         "pigment { rgb <0.000000,0.000000,1.000000> }\n" + std::string(finish)},
        {"text, quote and backslash escaped", [](DisplayList3D& l) { l.Add(Text3DPrimitive("a\"b\\c", Point3d(0.3, 0, 0), 0, pureBlue, TextPrimitive::Times, 8, 0)); },
         "text { \nttf \"timrom.ttf\" \"a\\\"b\\\\c\" 0 0\n\npigment { rgb <0.000000,0.000000,1.000000> }\n"
         "translate <0.300000/_OLTS_text_scale,0.000000/_OLTS_text_scale,0.000000/_OLTS_text_scale>\n"
         "scale _OLTS_text_scale\n" + std::string(finish)},
        {"sphere with transmit", [](DisplayList3D& l) { l.Add(SpherePrimitive(Point3d(1, 0, 0), 1.5, Color(0, 0, 255, 128), 0)); },
         "sphere { \n<0,0,0>, 1.500000\ntranslate <1.000000,0.000000,0.000000>\n"
         "pigment { rgbt <0.000000,0.000000,1.000000,0.501961> }\n" + std::string(finish)},
        {"bicoloured open cylinder", [](DisplayList3D& l) {
             // From 0 to 2 the cylinder splits at its midpoint, y = 1: each half takes its own
             // end's colour, and "open" follows from the missing caps.
             CylinderPrimitive c(Point3d(0, 0, 0), pureRed, Point3d(0, 2, 0), pureBlue, 0.25, 0);
             c.SetIsCapped(false);
             l.Add(c);
         },
         "cylinder { \n<0.000000,0.000000,0.000000>, <0.000000,1.000000,0.000000>, 0.250000 open\n"
         "pigment { rgbt <1.000000,0.000000,0.000000,0.000000> }\n" + std::string(finish) +
             "cylinder { \n<0.000000,1.000000,0.000000>, <0.000000,2.000000,0.000000>, 0.250000 open\n"
             "pigment { rgbt <0.000000,0.000000,1.000000,0.000000> }\n" + finish},
        {"cone", [](DisplayList3D& l) { l.Add(ConePrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), pureRed, 0.5, 0)); },
         "cone { \n<0.000000,0.000000,0.000000>, 0.500000, <0.000000,0.000000,1.000000>, 0.0 open\n"
         "pigment { rgbt <1.000000,0.000000,0.000000,0.000000> }\n" + std::string(finish)},
        {"triangle", [](DisplayList3D& l) { l.Add(TrianglePrimitive(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), pureRed, 0)); },
         "smooth_triangle { \n<0.000000,0.000000,0.000000>, <0.000000,0.000000,1.000000>, \n"
         "<1.000000,0.000000,0.000000>, <0.000000,0.000000,1.000000>, \n"
         "<0.000000,1.000000,0.000000>, <0.000000,0.000000,1.000000>\n"
         "pigment { rgb <1.000000,0.000000,0.000000> }\n" + std::string(finish)},
        {"mesh", [](DisplayList3D& l) {
             // Of the three triangles, only (0, 1, 2) is written: (0, 1, 3) names vertex 3 of
             // three, and (0, 0, 1) uses vertex 0 twice.
             const TriangleMeshPrimitive::VertexArray v = {VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), pureRed),
                                                           VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), pureBlue),
                                                           VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), pureRed)};
             l.Add(TriangleMeshPrimitive(v, {TriangleIndex(0, 1, 2), TriangleIndex(0, 1, 3), TriangleIndex(0, 0, 1)}, 0));
         },
         "colored_smooth_triangle ( \n"
         "<0.000000,0.000000,0.000000>, <0.000000,0.000000,1.000000>, rgbt <1.000000,0.000000,0.000000,0.000000>, \n"
         "<1.000000,0.000000,0.000000>, <0.000000,0.000000,1.000000>, rgbt <0.000000,0.000000,1.000000,0.000000>, \n"
         "<0.000000,1.000000,0.000000>, <0.000000,0.000000,1.000000>, rgbt <1.000000,0.000000,0.000000,0.000000>\n)\n"},
    };
    // Each case gets a new list, so no primitive from an earlier case leaks into its text.
    for (const auto& c : cases) {
        DisplayList3D list;
        c.fill(list);
        EXPECT_EQ(m_writer.Primitives(list), c.expected) << c.kind;
    }
}

// The colored_smooth_triangle macro is written only once a mesh is in the list, and its #end comes
// before the union that calls it.
TEST_F(ExportPOVRayTest, OnlyMeshesBringTheMacros)
{
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1, pureRed, 0));
    EXPECT_EQ(m_writer.Text(list).find("#macro"), std::string::npos);
    const TriangleMeshPrimitive::VertexArray v = {VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), pureRed),
                                                  VertexNormal(Point3d(1, 0, 0), Point3d(0, 0, 1), pureRed),
                                                  VertexNormal(Point3d(0, 1, 0), Point3d(0, 0, 1), pureRed)};
    list.Add(TriangleMeshPrimitive(v, {TriangleIndex(0, 1, 2)}, 0));
    const std::string text = m_writer.Text(list);
    EXPECT_NE(text.find("#macro colored_smooth_triangle (P1, N1, C1, P2, N2, C2, P3, N3, C3) \n"), std::string::npos);
    EXPECT_LT(text.find("#end\n\nunion { \n"), text.find("colored_smooth_triangle ( \n"));
}

TEST_F(ExportPOVRayTest, WhatPovRayWouldRefuseIsLeftOut)
{
    // Every primitive below is expected to vanish: coincident ends, NaN coordinates, zero-length
    // cylinders in one or two colours, a cone with no length, a NaN in a triangle's normal, an
    // annotation text, and a default ellipsoid.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DisplayList3D list;
    list.Add(LinePrimitive(Point3d(1, 1, 1), Point3d(1, 1, 1), pureRed, 1, 0));
    list.Add(LinePrimitive(Point3d(nan, 0, 0), Point3d(1, 1, 1), pureRed, 1, 0));
    // Both the bicoloured and the one-colour form of a zero-length cylinder are tried, so neither
    // way of writing it lets one through.
    list.Add(CylinderPrimitive(Point3d(1, 1, 1), pureRed, Point3d(1, 1, 1), pureBlue, 0.2, 0));
    list.Add(CylinderPrimitive(Point3d(1, 1, 1), pureRed, Point3d(1, 1, 1), pureRed, 0.2, 0));
    list.Add(ConePrimitive(Point3d(0, 0, 0), Point3d(0, 0, 0), pureRed, 0.5, 0));
    list.Add(SpherePrimitive(Point3d(0, nan, 0), 1, pureRed, 0));
    list.Add(DotPrimitive(Point3d(0, 0, nan), pureRed, 1, 0));
    list.Add(TrianglePrimitive(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(nan, 0, 1), pureRed, 0));
    Text3DPrimitive annotation("note", Point3d(0, 0, 0), pureRed, 0);
    annotation.SetIsAnnotation(true);
    list.Add(annotation);
    list.Add(EllipsoidPrimitive());
    // An empty union is expected, so not one of these primitives may leave any text.
    EXPECT_EQ(m_writer.Primitives(list), "");
}

} // namespace

} // namespace Orlun_MolecularDataModel
