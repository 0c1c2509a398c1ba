#pragma once
// An extent in pixels: a width cx and a height cy.

struct CSize {
    CSize() = default;
    CSize(int width, int height) : cx(width), cy(height) {}

    bool operator==(const CSize&) const = default;

    int cx = 0;
    int cy = 0;
};
