/*
 * Resolves each of three families to a face file through fontconfig, caching the answer per
 * process, and opens it with FreeType at a pixel size. Open fills the line metrics and, for all
 * 256 code-page bytes, a glyph index and an advance in pixels and in ems; RenderBitmap and
 * GetOutline then read glyphs of the open face. RenderBitmap turns a hinted monochrome glyph into
 * bottom-up, 4-byte-padded rows; GetOutline feeds the unscaled outline through FreeType callbacks
 * into an OutlineSink, which flattens curves into chords, and then trims the contours and scales
 * them to ems. Both return empty until an Open has fully succeeded.
 */
#include "renderer/FontFace.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// At 96 pixels an inch a point is 4/3 pixel: 12 points give 16 pixels an em, and 10 points give
// 13.33, rounded to 13.
constexpr double pixelsPerInch = 96.0;
constexpr double pointsPerInch = 72.0;
// A curve is split into at most this many chords.
constexpr int maxChords = 64;

// The Unicode characters of code page 1252's bytes 128 to 159; 0 where the
// code page defines none.
constexpr std::array<char32_t, 32> windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The character a byte stands for, 0 for the control codes and the
// undefined bytes.
char32_t FromWindows1252(uint8_t byte)
{
    if (byte < 0x20 || byte == 0x7F)
        return 0;
    if (byte >= 0x80 && byte < 0xA0)
        return windows1252High[byte - 0x80];
    // The remaining bytes, 0x20 to 0x7E and 0xA0 to 0xFF, equal their Unicode code points.
    return byte;
}

// The faces of the families: Helvetica, Times and Courier.
const char* const liberationFaces[3] = {"Liberation Sans", "Liberation Serif", "Liberation Mono"};
const char* const dejaVuFaces[3] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};

// Returns an empty string when the pattern cannot be made or no match is returned; FcFontMatch
// gives its nearest face, which need not be either named family.
std::string MatchFile(int index)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
        return {};
    // Both names go into one pattern with the Liberation one first, so fontconfig prefers it and
    // falls back to the DejaVu one.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(liberationFaces[index]));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(dejaVuFaces[index]));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Gathers a glyph's contours in font units, flattening its curves.
struct OutlineSink {
    std::vector<FontFace::Contour> contours;
    double tolerance = 1.0;
    double x = 0.0;
    double y = 0.0;

    // Opens a contour when none exists yet and skips a point equal to the last, so no zero-length
    // edge is kept; the current point moves either way.
    void LineTo(double px, double py)
    {
        if (contours.empty())
            contours.emplace_back();
        FontFace::Contour& contour = contours.back();
        if (contour.empty() || contour.back()[0] != px || contour.back()[1] != py)
            contour.push_back({px, py});
        x = px;
        y = py;
    }
    // Chords enough that a curve whose second derivative is at most
    // bend strays at most the tolerance: bend / (8 n^2) <= tolerance.
    int Chords(double bend) const
    {
        // From bend / (8 n^2) <= tolerance follows n >= sqrt(bend / (8 tolerance)): a bend of 800
        // at tolerance 1 gives 10 chords, and a straight segment (bend 0) still gets 1.
        const double n = std::ceil(std::sqrt(bend / (8.0 * tolerance)));
        return std::clamp(static_cast<int>(n), 1, maxChords);
    }
};

OutlineSink& Sink(void* user)
{
    return *static_cast<OutlineSink*>(user);
}

// Each move opens a new contour; one left with too few points is dropped later by GetOutline.
int MoveTo(const FT_Vector* to, void* user)
{
    OutlineSink& sink = Sink(user);
    sink.contours.emplace_back();
    sink.LineTo(to->x, to->y);
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    Sink(user).LineTo(to->x, to->y);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineSink& sink = Sink(user);
    const double x0 = sink.x, y0 = sink.y;
    const double x1 = control->x, y1 = control->y;
    const double x2 = to->x, y2 = to->y;
    // B'' = 2 (p0 - 2 p1 + p2).
    const int n = sink.Chords(2.0 * std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2));
    // t = k / n starts at k = 1 because the start is already the current point, and k = n lands
    // exactly on the end. For p0 (0, 0), p1 (50, 100), p2 (100, 0): p0 - 2 p1 + p2 = (0, -200), so
    // the bend is 400, and at tolerance 2 that is sqrt(400 / 16) = 5 chords.
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n;
        const double a = (1 - t) * (1 - t), b = 2 * t * (1 - t), c = t * t;
        sink.LineTo(a * x0 + b * x1 + c * x2, a * y0 + b * y1 + c * y2);
    }
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    OutlineSink& sink = Sink(user);
    const double x0 = sink.x, y0 = sink.y;
    const double x1 = control1->x, y1 = control1->y;
    const double x2 = control2->x, y2 = control2->y;
    const double x3 = to->x, y3 = to->y;
    // |B''| <= 6 max(|p0 - 2 p1 + p2|, |p1 - 2 p2 + p3|).
    const double bend =
        6.0 * std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
    const int n = sink.Chords(bend);
    for (int k = 1; k <= n; ++k) {
        const double t = static_cast<double>(k) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
        sink.LineTo(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
    }
    return 0;
}

} // namespace

struct FontFace::FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~FreeType()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

FontFace::FontFace() = default;

// Family 2 maps to 1, family 3 to 2, and every other number, 0 and 1 included, to 0.
int FontFace::FamilyIndex(int family)
{
    return family == 2 ? 1 : family == 3 ? 2 : 0;
}

// Defined here, where FreeType is a complete type, as std::unique_ptr's deleter requires.
FontFace::~FontFace() = default;

std::string FontFace::FindFile(int family)
{
    // Looked up once per process: fontconfig's answer does not change while
    // the program runs, and asking costs more than a font.
    static std::array<std::string, 3> files;
    // An empty answer is cached too, so a family without a face is not looked up again.
    static std::array<bool, 3> found{};
    const int index = FamilyIndex(family);
    if (!found[index]) {
        files[index] = MatchFile(index);
        found[index] = true;
    }
    return files[index];
}

int FontFace::PixelsPerEm(double points)
{
    return static_cast<int>(std::lround(points * pixelsPerInch / pointsPerInch));
}

bool FontFace::Open(int family, double points)
{
    // Dropping the old face first means that a failed Open also leaves RenderBitmap and GetOutline
    // returning empty.
    m_ft.reset();
    m_file = FindFile(family);
    m_pixelsPerEm = PixelsPerEm(points);
    // Sizes under 0.375 points round to 0 pixels and fail here.
    if (m_file.empty() || m_pixelsPerEm < 1)
        return false;
    auto ft = std::make_unique<FreeType>();
    if (FT_Init_FreeType(&ft->library) != 0 || FT_New_Face(ft->library, m_file.c_str(), 0, &ft->face) != 0 ||
        FT_Set_Pixel_Sizes(ft->face, 0, static_cast<FT_UInt>(m_pixelsPerEm)) != 0)
        return false;
    const FT_Face face = ft->face;
    // A units_per_EM of 0 is taken as 2048, so the divisions stay finite.
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    // With 2048 units per em and 13 pixels an em, 1854 units give 1854 x 13 / 2048 = 11.77, which
    // rounds to 12.
    const auto toPixels = [&](double units) { return static_cast<int>(std::lround(units * m_pixelsPerEm / unitsPerEm)); };

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const double hheaAscent = hhea != nullptr ? hhea->Ascender : face->ascender;
    const double hheaDescent = hhea != nullptr ? -hhea->Descender : -face->descender;
    const double lineGap = hhea != nullptr ? hhea->Line_Gap : 0;
    // An OS/2 table whose version reads 0xFFFF is treated as absent, and the hhea values are used.
    const double ascent = os2 != nullptr && os2->version != 0xFFFF ? os2->usWinAscent : hheaAscent;
    const double descent = os2 != nullptr && os2->version != 0xFFFF ? os2->usWinDescent : hheaDescent;
    m_metrics.ascent = toPixels(ascent);
    m_metrics.descent = toPixels(descent);
    // The line gap less what the Windows metrics already reach past the
    // typographic ones.
    m_metrics.externalLeading = std::max(0, toPixels(lineGap - ((ascent + descent) - (hheaAscent + hheaDescent))));

    for (int byte = 0; byte < 256; ++byte) {
        const char32_t character = FromWindows1252(static_cast<uint8_t>(byte));
        m_glyphs[byte] = character == 0 ? 0 : FT_Get_Char_Index(face, character);
        // FT_LOAD_NO_SCALE yields the unhinted advance in font units; a failed lookup counts as no
        // advance.
        FT_Fixed advance = 0;
        if (character != 0 && FT_Get_Advance(face, m_glyphs[byte], FT_LOAD_NO_SCALE, &advance) != 0)
            advance = 0;
        // An advance of 1139 units of 2048 is 0.556 em, and 1139 x 13 / 2048 = 7.23 rounds to 7
        // pixels.
        m_emAdvances[byte] = advance / unitsPerEm;
        m_advances[byte] = toPixels(static_cast<double>(advance));
    }
    m_ft = std::move(ft);
    return true;
}

FontFace::Bitmap FontFace::RenderBitmap(uint8_t character) const
{
    Bitmap bitmap;
    if (m_ft == nullptr || FromWindows1252(character) == 0)
        return bitmap;
    const FT_Face face = m_ft->face;
    if (FT_Load_Glyph(face, m_glyphs[character], FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return bitmap;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& source = slot->bitmap;
    // A blank glyph such as the space has no rows and yields an empty bitmap, as does any render
    // that is not one bit a pixel.
    if (source.pixel_mode != FT_PIXEL_MODE_MONO || source.width == 0 || source.rows == 0)
        return bitmap;
    bitmap.width = static_cast<int>(source.width);
    bitmap.height = static_cast<int>(source.rows);
    // bitmap_left is how far the left column lies right of the pen, and bitmap_top how far the top
    // row lies above it; a glyph 10 rows high with bitmap_top 7 has its pen 3 rows above the
    // bottom, so yOrigin is 3.
    bitmap.xOrigin = -slot->bitmap_left;
    bitmap.yOrigin = bitmap.height - slot->bitmap_top;
    const std::size_t rowBytes = (source.width + 7) / 8;
    // A width of 13 needs 2 bytes a row, padded to a stride of 4; a width of 33 needs 5, padded to
    // 8.
    const std::size_t stride = (rowBytes + 3) / 4 * 4;
    bitmap.rows.assign(stride * source.rows, 0);
    for (unsigned int row = 0; row < source.rows; ++row) {
        // FreeType's rows run from the top down; a negative pitch only
        // changes where the first one starts.
        const unsigned char* from = source.buffer + static_cast<std::ptrdiff_t>(row) * source.pitch;
        // FreeType's row r lands at row rows - 1 - r, which turns the top-down rows bottom-up.
        std::memcpy(&bitmap.rows[(source.rows - 1 - row) * stride], from, rowBytes);
    }
    return bitmap;
}

std::vector<FontFace::Contour> FontFace::GetOutline(uint8_t character, double tolerance) const
{
    if (m_ft == nullptr || FromWindows1252(character) == 0)
        return {};
    const FT_Face face = m_ft->face;
    // Unscaled loading keeps the points in font units, embedded bitmaps are skipped, and a glyph
    // that is not an outline gives no contours.
    if (FT_Load_Glyph(face, m_glyphs[character], FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    const double unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    OutlineSink sink;
    // Converts pixels of the opened size to font units: 0.4 pixels at 13 pixels an em and 2048
    // units per em is 63 units. The 0.01 floor keeps Chords from dividing by zero.
    sink.tolerance = std::max(tolerance, 0.01) * unitsPerEm / m_pixelsPerEm;
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
        return {};
    std::vector<Contour> contours;
    for (Contour& contour : sink.contours) {
        // Closed implicitly: the last point repeats the first.
        if (contour.size() > 1 && contour.front() == contour.back())
            contour.pop_back();
        // Fewer than three points enclose no area, so such a contour, an empty one included, is
        // dropped.
        if (contour.size() < 3)
            continue;
        for (auto& point : contour) {
            point[0] /= unitsPerEm;
            point[1] /= unitsPerEm;
        }
        contours.push_back(std::move(contour));
    }
    return contours;
}
