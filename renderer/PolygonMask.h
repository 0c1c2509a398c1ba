#pragma once
// The lasso's mask: a width x height grid of window pixels, set where a
// closed polygon covers them. A pixel is covered when its centre lies inside
// by the non-zero winding rule (so the points where a lasso crosses itself
// and the core of a star count as inside), or when the polygon's outline,
// drawn one pixel wide, passes through it.

#include "platform/CPoint.h"

#include <cstdint>
#include <vector>

class PolygonMask {
public:
    // An extent below 1 gives an empty mask; fewer than 3 points cover no
    // interior, only their outline.
    PolygonMask(int width, int height, const std::vector<CPoint>& polygon);

    // False for a pixel outside the grid.
    bool IsSet(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_width && y < m_height &&
               m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x] != 0;
    }

private:
    void Fill(const std::vector<CPoint>& polygon);
    void DrawOutline(const std::vector<CPoint>& polygon);
    void Set(int x, int y);

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};
