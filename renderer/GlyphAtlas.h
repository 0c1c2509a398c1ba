#pragma once
// The glyphs of one bitmap font in one alpha texture, so that a text is
// drawn as textured rectangles rather than one bitmap call a character: a
// software rasteriser turns every bitmap call into a texture upload and a
// draw of its own. Each glyph keeps the placement a bitmap call would give
// it: its bottom-left pixel lies xOrigin and yOrigin pixels left of and
// below the pen, which then moves on by the advance.
//
// The texture's free rows take whole texts too, each composed once from its
// glyphs into a strip that one rectangle draws: a model's labels repeat a
// few texts thousands of times, and the rasteriser's cost is per rectangle.

#include "renderer/FontFace.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct GLFunctions;

class GlyphAtlas {
public:
    // A rectangle of texels, and where it is drawn: its bottom-left pixel
    // lies left and bottom pixels from the pixel of the pen.
    struct Cell {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int left = 0;
        int bottom = 0;
    };
    struct Glyph {
        // Width and height 0 for a blank.
        Cell cell;
        int advance = 0;
    };

    // Packs the 256 glyphs of the face into a texture no wider or taller
    // than the context allows, with room left for texts (the context must be
    // current); false, leaving the atlas without a texture, when they do not
    // fit. advances: pixels, per character code.
    bool Create(const GLFunctions& gl, const std::array<FontFace::Bitmap, 256>& bitmaps,
                const std::array<int, 256>& advances);
    // Deletes the texture; the context must be current.
    void Release(const GLFunctions& gl);

    // 0 while there is no texture.
    unsigned int GetTexture() const { return m_texture; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    const Glyph& GetGlyph(unsigned char character) const { return m_glyphs[character]; }

    // The strip of the text's glyphs as bitmap calls from one pen would lay
    // them out, composed and uploaded on first use (the context must be
    // current); null for a text without ink, or when no room is left for it.
    const Cell* FindOrAddStrip(const GLFunctions& gl, std::string_view text);

private:
    unsigned int m_texture = 0;
    int m_width = 0;
    int m_height = 0;
    std::array<Glyph, 256> m_glyphs{};
    // Each glyph's texels, rows from the bottom up, to compose strips from.
    std::array<std::vector<uint8_t>, 256> m_texels{};
    // Where the next strip goes: rows above the glyphs.
    int m_stripX = 0;
    int m_stripY = 0;
    int m_stripRowHeight = 0;
    // A text without a strip (no ink, or no room) maps to a cell of no width.
    std::unordered_map<std::string, Cell> m_strips;
};
