/*
 * Caches OpenGL display lists for 256 characters of each font: bitmap fonts take one slot per
 * family and size bucket, polygon fonts one per family. A Create call builds a slot once. It goes
 * through Begin, which reserves the lists and copies metrics and advances, then compiles one list
 * per character. Later calls and the Get accessors return the same slot. Release deletes the lists
 * and resets every slot, so a later Create rebuilds it.
 */
#include "renderer/FontCache.h"

#include "renderer/GLFunctions.h"
#include "renderer/GlyphTessellator.h"

namespace {

constexpr int numCharacters = 256;

// Reserves the lists and records what every entry keeps; false, leaving the
// entry uncreated, when no lists could be had.
bool Begin(const GLFunctions& gl, const FontFace& face, FontCache::Entry& entry)
{
    // GenLists returns 0 when it cannot reserve the range, which leaves the entry uncreated so a
    // later Create tries again.
    const GLuint base = gl.GenLists(numCharacters);
    if (base == 0)
        return false;
    entry.base = base;
    entry.metrics = face.GetMetrics();
    for (int c = 0; c < numCharacters; ++c)
        entry.advances[c] = face.GetAdvance(static_cast<uint8_t>(c));
    entry.created = true;
    return true;
}

} // namespace

int FontCache::Bucket(int size)
{
    // Example: size 10 is bucket 1, whose nominal size is 12; any size above 16 falls into bucket
    // 3.
    return size <= 8 ? 0 : size <= 12 ? 1 : size <= 16 ? 2 : 3;
}

int FontCache::NominalSize(int bucket)
{
    constexpr int sizes[numBuckets] = {8, 12, 16, 24};
    return sizes[bucket];
}

const FontCache::Entry& FontCache::GetBitmapFont(int family, int size) const
{
    // Slots are laid out family by family, numBuckets per family.
    return m_bitmapFonts[FontFace::FamilyIndex(family) * numBuckets + Bucket(size)];
}

FontCache::Entry& FontCache::GetBitmapFont(int family, int size)
{
    return m_bitmapFonts[FontFace::FamilyIndex(family) * numBuckets + Bucket(size)];
}

const FontCache::Entry& FontCache::GetPolygonFont(int family) const
{
    return m_polygonFonts[FontFace::FamilyIndex(family)];
}

const FontCache::Entry& FontCache::CreateBitmapFont(const GLFunctions& gl, int family, int size, float fontScale)
{
    Entry& entry = m_bitmapFonts[FontFace::FamilyIndex(family) * numBuckets + Bucket(size)];
    // A created slot keeps its first size even if the font scale changes later.
    if (entry.created)
        return entry;
    // Whole points, as a point font is asked for.
    const int points = static_cast<int>(NominalSize(Bucket(size)) * fontScale);
    FontFace face;
    // If opening fails the entry is returned uncreated, and a later call tries again.
    if (!face.Open(family, points) || !Begin(gl, face, entry))
        return entry;
    std::array<FontFace::Bitmap, numCharacters> glyphs;
    for (int c = 0; c < numCharacters; ++c) {
        const FontFace::Bitmap& glyph = glyphs[c] = face.RenderBitmap(static_cast<uint8_t>(c));
        gl.NewList(entry.base + c, GL_COMPILE);
        // Every character gets a list, so calling base + c for any byte is defined; a glyph with
        // no pixels and no advance compiles to an empty list.
        if (glyph.width > 0 || entry.advances[c] != 0)
            gl.Bitmap(glyph.width, glyph.height, static_cast<GLfloat>(glyph.xOrigin),
                      static_cast<GLfloat>(glyph.yOrigin), static_cast<GLfloat>(entry.advances[c]), 0.0f,
                      glyph.rows.empty() ? nullptr : glyph.rows.data());
        gl.EndList();
    }
    // The atlas is built from the same bitmaps and advances, giving a texture path alongside the
    // lists.
    entry.atlas.Create(gl, glyphs, entry.advances);
    return entry;
}

const FontCache::Entry& FontCache::CreatePolygonFont(const GLFunctions& gl, int family)
{
    Entry& entry = m_polygonFonts[FontFace::FamilyIndex(family)];
    if (entry.created)
        return entry;
    FontFace face;
    if (!face.Open(family, outlinePoints) || !Begin(gl, face, entry))
        return entry;
    for (int c = 0; c < numCharacters; ++c) {
        const auto character = static_cast<uint8_t>(c);
        const auto triangles = GlyphTessellator::Tessellate(face.GetOutline(character, outlineDeviation));
        gl.NewList(entry.base + c, GL_COMPILE);
        if (!triangles.empty()) {
            gl.Begin(GL_TRIANGLES);
            for (const auto& corner : triangles)
                gl.Vertex2d(corner[0], corner[1]);
            gl.End();
        }
        // Each list ends by moving right by the advance in ems, so calling a string's lists in
        // turn lays the string out.
        if (face.GetAdvanceInEms(character) != 0)
            gl.Translated(face.GetAdvanceInEms(character), 0.0, 0.0);
        gl.EndList();
    }
    return entry;
}

void FontCache::Release(const GLFunctions& gl)
{
    const auto release = [&gl](Entry& entry) {
        if (entry.created)
            gl.DeleteLists(entry.base, numCharacters);
        // The atlas is released for every slot, created or not, and the slot is reset so created
        // is false again.
        entry.atlas.Release(gl);
        entry = Entry{};
    };
    for (Entry& entry : m_bitmapFonts)
        release(entry);
    for (Entry& entry : m_polygonFonts)
        release(entry);
}
