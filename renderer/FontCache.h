#pragma once
// The fonts of one renderer's context: 12 bitmap fonts (three families in
// four size buckets) and 3 outline fonts (one per family), each a block of
// 256 display lists, one per character code, made on first use and kept
// until the context goes. A bitmap character's list draws its glyph at the
// raster position and moves that on by the advance; an outline character's
// list draws its filled glyph, one em tall, and moves the model-view on. A
// bitmap font also keeps its glyphs in one texture.

#include "renderer/FontFace.h"
#include "renderer/GlyphAtlas.h"

#include <array>

struct GLFunctions;

class FontCache {
public:
    static constexpr int numFamilies = 3;
    static constexpr int numBuckets = 4;
    // The outline fonts' size, and how far their chords may stray from the
    // curves, in pixels of that size.
    static constexpr double outlinePoints = 10.0;
    static constexpr double outlineDeviation = 0.4;

    struct Entry {
        bool created = false;
        // The first of the 256 lists; 0 while not created.
        unsigned int base = 0;
        FontFace::Metrics metrics;
        // Pixels, at the size the font was made.
        std::array<int, 256> advances{};
        // A bitmap font's glyphs in one texture, which texts are drawn
        // from; without a texture when they did not fit in one.
        GlyphAtlas atlas;
    };

    // 0 up to 8 points, 1 up to 12, 2 up to 16, 3 above.
    static int Bucket(int size);
    // 8, 12, 16 or 24 points.
    static int NominalSize(int bucket);

    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The entries, made when first asked for (the context must be current):
    // a bitmap font of trunc(nominal size x fontScale) points, kept at that
    // size whatever the scale later; an outline font from the family's face
    // at 10 points. An entry whose lists could not be reserved, or whose face
    // could not be read, stays uncreated.
    const Entry& CreateBitmapFont(const GLFunctions& gl, int family, int size, float fontScale);
    const Entry& CreatePolygonFont(const GLFunctions& gl, int family);
    // The entries as they are, without making them.
    const Entry& GetBitmapFont(int family, int size) const;
    Entry& GetBitmapFont(int family, int size);
    const Entry& GetPolygonFont(int family) const;

    // Deletes every created entry's lists and texture and marks it
    // uncreated; the context must be current.
    void Release(const GLFunctions& gl);

private:
    std::array<Entry, numFamilies * numBuckets> m_bitmapFonts;
    std::array<Entry, numFamilies> m_polygonFonts;
};
