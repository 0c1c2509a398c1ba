#pragma once
// A rectangle in window pixels. The right and bottom edges lie just outside
// it, so a rectangle holds Width() x Height() pixels.

#include "platform/CPoint.h"
#include "platform/CSize.h"

#include <utility>

struct CRect {
    CRect() = default;
    CRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    bool operator==(const CRect&) const = default;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }

    // Swaps the edges where needed, so that left <= right and top <= bottom.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    bool PtInRect(const CPoint& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
