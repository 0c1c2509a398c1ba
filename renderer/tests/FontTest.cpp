// The renderer's fonts against what fontTools reads from the same faces
// (data/font_metrics.tsv, written by data/make_font_metrics.py), and text
// drawing and picking with them.

#include "renderer/FontCache.h"
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

struct FixtureRow {
    std::string kind;
    int family = 0;
    int points = 0;
    std::string key;
    std::vector<int> values;
};

std::vector<FixtureRow> ReadFixture()
{
    std::ifstream in(std::string(ZYL_TEST_DATA_DIR) + "/font_metrics.tsv");
    EXPECT_TRUE(in.good());
    std::vector<FixtureRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        FixtureRow row;
        std::string family, points, values;
        std::getline(fields, row.kind, '\t');
        std::getline(fields, family, '\t');
        std::getline(fields, points, '\t');
        std::getline(fields, row.key, '\t');
        std::getline(fields, values, '\t');
        row.family = std::stoi(family);
        row.points = std::stoi(points);
        std::istringstream numbers(values);
        for (int v; numbers >> v;)
            row.values.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The bitmap font of a size in points: a size bucket and the font scale that
// make it. 10 points is the outline fonts' size.
struct BitmapSize {
    int size;
    float scale;
};
const std::map<int, BitmapSize> bitmapSizes = {
    {8, {8, 1.0f}}, {12, {12, 1.0f}}, {16, {16, 1.0f}}, {24, {24, 1.0f}}, {18, {12, 1.5f}}};

} // namespace

TEST(Font, FamiliesFindTheLiberationFaces)
{
    for (const FixtureRow& row : ReadFixture())
        if (row.kind == "metrics") {
            const std::string file = FontFace::FindFile(row.family);
            EXPECT_EQ(file.substr(file.rfind('/') + 1), row.key) << row.family;
        }
    // Unknown families are Helvetica.
    EXPECT_EQ(FontFace::FindFile(0), FontFace::FindFile(1));
    EXPECT_EQ(FontFace::FindFile(7), FontFace::FindFile(1));
}

TEST(Font, MetricsAndAdvancesMatchTheFaces)
{
    // One renderer per font scale: a font keeps the scale it was made with.
    Scene scene(8, 8);
    Scene scaled(8, 8);
    scaled.renderer.SetFontScale(1.5f);
    for (const FixtureRow& row : ReadFixture()) {
        CRenderWGL& r = scene.renderer;
        const std::string where = row.kind + " " + std::to_string(row.family) + " " + std::to_string(row.points);
        if (row.points == static_cast<int>(FontCache::outlinePoints)) {
            ASSERT_NE(r.CreatePolygonFont(row.family), 0u);
            CSize extent;
            if (row.kind == "metrics") {
                r.MeasurePolygonString(row.family, "x", extent);
                EXPECT_NEAR(extent.cy, row.values[0] + row.values[1], 1) << where;
                EXPECT_NEAR(r.GetPolygonHeight(row.family), row.values[0] + row.values[1] + row.values[2], 1) << where;
            } else {
                r.MeasurePolygonString(row.family, FromHex(row.key), extent);
                EXPECT_NEAR(extent.cx, row.values[0], 1) << where;
            }
            continue;
        }
        const BitmapSize bitmap = bitmapSizes.at(row.points);
        Scene& sized = bitmap.scale == 1.0f ? scene : scaled;
        ASSERT_NE(sized.renderer.CreateBitmapFont(row.family, bitmap.size), 0u);
        Point2d lo, hi;
        if (row.kind == "metrics") {
            EXPECT_NEAR(sized.renderer.GetBitmapAscent(row.family, bitmap.size), row.values[0], 1) << where;
            EXPECT_NEAR(sized.renderer.GetBitmapDescent(row.family, bitmap.size), row.values[1], 1) << where;
            EXPECT_NEAR(sized.renderer.GetBitmapHeight(row.family, bitmap.size),
                        row.values[0] + row.values[1] + row.values[2], 1)
                << where;
        } else if (row.kind == "width") {
            sized.renderer.BitmapStringRectangle(row.family, bitmap.size, FromHex(row.key), lo, hi);
            EXPECT_NEAR(hi.GetX(), row.values[0], 1) << where << " " << row.key;
        } else {
            for (int c = 0; c < 256; ++c) {
                sized.renderer.BitmapStringRectangle(row.family, bitmap.size, std::string(1, static_cast<char>(c)), lo,
                                                     hi);
                EXPECT_NEAR(hi.GetX(), row.values[c], 1) << where << " byte " << c;
            }
        }
    }
}

TEST(Font, SizeBuckets)
{
    for (const auto& [size, bucket] : {std::pair{8, 0}, std::pair{9, 1}, std::pair{12, 1}, std::pair{13, 2},
                                       std::pair{16, 2}, std::pair{17, 3}, std::pair{-3, 0}, std::pair{99, 3}})
        EXPECT_EQ(FontCache::Bucket(size), bucket) << size;
    // Sizes of one bucket share a font.
    Scene scene(8, 8);
    EXPECT_EQ(scene.renderer.CreateBitmapFont(1, 9), scene.renderer.CreateBitmapFont(1, 12));
    EXPECT_NE(scene.renderer.CreateBitmapFont(1, 12), scene.renderer.CreateBitmapFont(1, 13));
    EXPECT_NE(scene.renderer.CreateBitmapFont(1, 12), scene.renderer.CreateBitmapFont(2, 12));
    EXPECT_EQ(scene.renderer.CreateBitmapFont(1, 12), scene.renderer.CreateBitmapFont(5, 12));
}

// A bitmap font keeps the scale in force when it was made.
TEST(Font, ScaleIsBakedIntoTheFont)
{
    Scene reference(8, 8);
    reference.renderer.CreateBitmapFont(1, 24);
    const int ascent18 = [] {
        Scene s(8, 8);
        s.renderer.SetFontScale(1.5f);
        s.renderer.CreateBitmapFont(1, 12);
        return s.renderer.GetBitmapAscent(1, 12);
    }();

    Scene scene(8, 8);
    EXPECT_EQ(scene.renderer.GetBitmapAscent(1, 12), 0) << "not made yet";
    EXPECT_EQ(scene.renderer.GetBitmapHeight(1, 12), 0);
    scene.renderer.SetFontScale(1.5f);
    scene.renderer.CreateBitmapFont(1, 10);
    EXPECT_EQ(scene.renderer.GetBitmapAscent(1, 12), ascent18);
    EXPECT_LT(ascent18, reference.renderer.GetBitmapAscent(1, 24));
    scene.renderer.SetFontScale(2.0f);
    scene.renderer.CreateBitmapFont(1, 10);
    EXPECT_EQ(scene.renderer.GetBitmapAscent(1, 12), ascent18);
}

namespace {

// An annotation text whose baseline origin is at overlay pixel (x, y).
Text3DPrimitive Annotation(const std::string& text, double x, double y, int family, int size, unsigned int id)
{
    Text3DPrimitive t(text.c_str(), Point3d(x, y, 0), 0.0, Color(255, 255, 0),
                      static_cast<TextPrimitive::FontFamily>(family), size, id);
    t.SetIsAnnotation(true);
    return t;
}

} // namespace

// The glyphs fall inside the box BitmapStringRectangle gives, and fill most
// of its width.
TEST(Font, BitmapTextLiesInItsBox)
{
    constexpr int w = 240, h = 100;
    for (int family = 1; family <= 3; ++family) {
        Scene scene(w, h);
        DisplayList3D list;
        const std::string text = "Quick jumpy Fox";
        list.Add(Annotation(text, -100, -10, family, 16, 1));
        scene.renderer.Render(&list);
        Point2d lo, hi;
        scene.renderer.BitmapStringRectangle(family, 16, text, lo, hi);
        // Overlay (x, y) is window (w / 2 + x, h / 2 - y), y down.
        const double left = w / 2 - 100 + lo.GetX(), right = w / 2 - 100 + hi.GetX();
        const double top = h / 2 + 10 - hi.GetY(), bottom = h / 2 + 10 - lo.GetY();
        int lit = 0, outside = 0, leftmost = w, rightmost = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (scene.At(x, y) == (Pixel{255, 255, 0})) {
                    ++lit;
                    leftmost = std::min(leftmost, x);
                    rightmost = std::max(rightmost, x);
                    outside += x < left - 1 || x > right || y < top - 1 || y > bottom ? 1 : 0;
                }
        EXPECT_GT(lit, 100) << family;
        EXPECT_EQ(outside, 0) << family;
        EXPECT_GT(rightmost - leftmost, 0.8 * (right - left)) << family;
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
    }
}

namespace {

// A font that could not get its lists: the first list of 0.
class FontlessRenderer : public CRenderWGL {
public:
    unsigned int CreateBitmapFont(int family, int size) override
    {
        CRenderWGL::CreateBitmapFont(family, size);
        return 0;
    }
};

} // namespace

// Lists from 0 on belong to other fonts: drawing from base 0 draws nothing.
TEST(Font, AFontWithoutListsDrawsNothing)
{
    BasicScene<FontlessRenderer> scene(100, 60);
    FontlessRenderer& r = scene.renderer;
    // The font's own lists start low: "AB" from base 0 would call its '@'
    // and 'A'.
    const unsigned int base = r.CRenderWGL::CreateBitmapFont(1, 24);
    ASSERT_GT(base, 0u);
    ASSERT_LT(base, 64u);
    DisplayList3D list;
    list.Add(Annotation("AB", -40, -10, 1, 24, 1));
    r.Render(&list);
    EXPECT_EQ(scene.CountLit(), 0);
}

namespace {

// The byte's glyph has area: printable, not a blank.
bool HasInk(int byte, const std::vector<int>& advances)
{
    return advances[byte] > 0 && byte != 0x20 && byte != 0xA0;
}

} // namespace

// In selection mode texts are filled outlines: every glyph can be hit.
TEST(Font, EveryPrintableGlyphIsHitInSelectionMode)
{
    constexpr int size = 24;
    for (const FixtureRow& row : ReadFixture()) {
        if (row.kind != "advances")
            continue;
        Scene scene(200, 200);
        // The em of the outline, f x size pixels; a glyph may reach below the
        // baseline by a third of it.
        const double em = (row.family == 3 ? 2.15 : 2.2) * size;
        const CRect em_box(100, static_cast<int>(100 - em), static_cast<int>(100 + em), static_cast<int>(100 + em / 3));
        int tried = 0;
        for (int byte = 0; byte < 256; ++byte) {
            if (!HasInk(byte, row.values))
                continue;
            ++tried;
            DisplayList3D list;
            list.Add(Annotation(std::string(1, static_cast<char>(byte)), 0, 0, row.family, size,
                                static_cast<unsigned int>(byte)));
            OIDArray oids;
            EXPECT_EQ(scene.renderer.Pick(list, em_box, oids), 1) << row.family << " byte " << byte;
            EXPECT_EQ(oids, OIDArray{static_cast<uint32_t>(byte)}) << row.family << " byte " << byte;
        }
        EXPECT_GT(tried, 200);
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
    }
}

// A label stands at its model point whatever the turn, its baseline origin
// on the point's window position.
TEST(Font, LabelsFollowTheModelAndFaceTheViewer)
{
    Scene scene(200, 200);
    const Matrix4x4 turn(Point3d(1, 1, 0), 70.0);
    scene.renderer.SetModelMatrix(&turn);
    DisplayList3D list;
    const Point3d at(2, -1, 1.5);
    list.Add(Text3DPrimitive("HH", at, 0.0, Color(255, 255, 0), TextPrimitive::Helvetica, 16, 1));
    scene.renderer.Render(&list);
    const Point3d p = scene.ToScreen(at);
    int leftmost = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (scene.At(x, y) == (Pixel{255, 255, 0})) {
                leftmost = std::min(leftmost, x);
                bottom = std::max(bottom, y);
            }
    // 'H' starts a pixel or two right of the origin and sits on the baseline.
    EXPECT_NEAR(leftmost, p.GetX() + 1.5, 2.0);
    EXPECT_NEAR(bottom, p.GetY() - 0.5, 1.0);
}
