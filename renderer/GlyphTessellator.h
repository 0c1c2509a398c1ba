#pragma once
// Filled glyphs as triangles: the GLU tessellator cuts a glyph's contours
// into triangles by the non-zero winding rule (what outline fonts use) and,
// because an edge-flag callback is set, emits separate triangles only, never
// strips or fans: lists that mix those break selection mode on some GL
// libraries. The tessellator is used through its callbacks alone, so it
// makes no GL call of its own.

#include "renderer/FontFace.h"

#include <array>
#include <vector>

namespace GlyphTessellator {

// Corners (x, y) three by three, each triangle counter-clockwise, so that
// culling back faces keeps them; empty when the contours enclose nothing or
// cannot be cut.
std::vector<std::array<double, 2>> Tessellate(const std::vector<FontFace::Contour>& contours);

} // namespace GlyphTessellator
