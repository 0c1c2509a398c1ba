#include "renderer/GlyphAtlas.h"

#include "renderer/GLFunctions.h"

#include <algorithm>

namespace {

// 16 MB of texture at most: a font too large for it (a font scale in the
// tens) is drawn glyph by glyph instead.
constexpr int largestSide = 4096;
// At least as wide as a long label, and as many rows again for texts.
constexpr int narrowestSide = 1024;
constexpr int rowsForTexts = 1024;
// A texel of space between cells.
constexpr int gap = 1;

int PowerOfTwoAtLeast(int n)
{
    int power = 1;
    while (power < n)
        power *= 2;
    return power;
}

// Places the cell in the rows across a width, at (x, y) in the current row
// (rowHeight high so far) or at the start of the next; false when it is wider
// than the width. The cell receives its texels' corner.
bool PlaceInRow(int width, int& x, int& y, int& rowHeight, GlyphAtlas::Cell& cell)
{
    if (cell.width > width)
        return false;
    if (x + cell.width > width) {
        x = 0;
        y += rowHeight + gap;
        rowHeight = 0;
    }
    cell.x = x;
    cell.y = y;
    x += cell.width + gap;
    rowHeight = std::max(rowHeight, cell.height);
    return true;
}

} // namespace

bool GlyphAtlas::Create(const GLFunctions& gl, const std::array<FontFace::Bitmap, 256>& bitmaps,
                        const std::array<int, 256>& advances)
{
    std::array<Glyph, 256> glyphs{};
    std::array<std::vector<uint8_t>, 256> texels{};
    for (std::size_t c = 0; c < bitmaps.size(); ++c) {
        const FontFace::Bitmap& bitmap = bitmaps[c];
        Glyph& glyph = glyphs[c];
        glyph.advance = advances[c];
        if (bitmap.width <= 0 || bitmap.height <= 0)
            continue;
        glyph.cell.width = bitmap.width;
        glyph.cell.height = bitmap.height;
        glyph.cell.left = -bitmap.xOrigin;
        glyph.cell.bottom = -bitmap.yOrigin;
        // One byte a texel, 255 where the bitmap has its bit set.
        const std::size_t stride = bitmap.rows.size() / static_cast<std::size_t>(bitmap.height);
        texels[c].resize(static_cast<std::size_t>(bitmap.width) * bitmap.height);
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column)
                texels[c][row * bitmap.width + column] =
                    (bitmap.rows[row * stride + column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
    }

    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const int limit = std::min<int>(maxSize, largestSide);
    // The narrowest power of two whose rows of glyphs fit in a square.
    int width = 0;
    int used = 0;
    for (int side = narrowestSide; side <= limit && width == 0; side *= 2) {
        int x = 0;
        int y = 0;
        int rowHeight = 0;
        bool placed = true;
        for (Glyph& glyph : glyphs)
            if (glyph.cell.width > 0)
                placed = placed && PlaceInRow(side, x, y, rowHeight, glyph.cell);
        if (placed && y + rowHeight <= side) {
            width = side;
            used = y + rowHeight;
        }
    }
    if (width == 0)
        return false;
    const int height = std::min(limit, PowerOfTwoAtLeast(used + rowsForTexts));

    std::vector<uint8_t> image(static_cast<std::size_t>(width) * height, 0);
    for (std::size_t c = 0; c < glyphs.size(); ++c) {
        const Cell& cell = glyphs[c].cell;
        for (int row = 0; row < cell.height; ++row)
            std::copy_n(&texels[c][row * cell.width], cell.width, &image[(cell.y + row) * width + cell.x]);
    }
    GLuint texture = 0;
    gl.GenTextures(1, &texture);
    if (texture == 0)
        return false;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, width, height, 0, GL_ALPHA, GL_UNSIGNED_BYTE, image.data());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    m_texture = texture;
    m_width = width;
    m_height = height;
    m_glyphs = glyphs;
    m_texels = std::move(texels);
    m_stripX = 0;
    m_stripY = used + gap;
    m_stripRowHeight = 0;
    m_strips.clear();
    return true;
}

void GlyphAtlas::Release(const GLFunctions& gl)
{
    if (m_texture != 0) {
        const GLuint texture = m_texture;
        gl.DeleteTextures(1, &texture);
    }
    *this = GlyphAtlas();
}

const GlyphAtlas::Cell* GlyphAtlas::FindOrAddStrip(const GLFunctions& gl, std::string_view text)
{
    if (m_texture == 0)
        return nullptr;
    const auto [found, added] = m_strips.try_emplace(std::string(text));
    Cell& strip = found->second;
    if (!added)
        return strip.width > 0 ? &strip : nullptr;

    // The glyphs' extent around the pen, which moves on by whole pixels.
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    bool inked = false;
    int pen = 0;
    for (const char byte : text) {
        const Glyph& glyph = m_glyphs[static_cast<unsigned char>(byte)];
        const Cell& cell = glyph.cell;
        if (cell.width > 0) {
            const int x = pen + cell.left;
            left = inked ? std::min(left, x) : x;
            right = inked ? std::max(right, x + cell.width) : x + cell.width;
            bottom = inked ? std::min(bottom, cell.bottom) : cell.bottom;
            top = inked ? std::max(top, cell.bottom + cell.height) : cell.bottom + cell.height;
            inked = true;
        }
        pen += glyph.advance;
    }
    Cell placed{0, 0, right - left, top - bottom, left, bottom};
    if (!inked || !PlaceInRow(m_width, m_stripX, m_stripY, m_stripRowHeight, placed) ||
        placed.y + placed.height > m_height) {
        // Remembered as not stripped: the room only ever shrinks.
        return nullptr;
    }

    // Overlapping glyphs each set their own bits, as their bitmaps would.
    std::vector<uint8_t> texels(static_cast<std::size_t>(placed.width) * placed.height, 0);
    pen = 0;
    for (const char byte : text) {
        const unsigned char character = static_cast<unsigned char>(byte);
        const Cell& cell = m_glyphs[character].cell;
        const int x0 = pen + cell.left - left;
        const int y0 = cell.bottom - bottom;
        for (int row = 0; row < cell.height; ++row)
            for (int column = 0; column < cell.width; ++column)
                texels[(y0 + row) * placed.width + x0 + column] |= m_texels[character][row * cell.width + column];
        pen += m_glyphs[character].advance;
    }
    gl.BindTexture(GL_TEXTURE_2D, m_texture);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, placed.x, placed.y, placed.width, placed.height, GL_ALPHA, GL_UNSIGNED_BYTE,
                     texels.data());
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    strip = placed;
    return &strip;
}
