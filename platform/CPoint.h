#pragma once
// A point in window pixels: x to the right, y down.

struct CPoint {
    CPoint() = default;
    CPoint(int px, int py) : x(px), y(py) {}

    bool operator==(const CPoint&) const = default;

    int x = 0;
    int y = 0;
};
