#pragma once
// Rectangles on the window's pixel grid, each at one depth in one colour,
// solid or showing a cell of a glyph atlas: markers and bitmap texts, drawn
// with the pixels that bitmap calls from their raster positions would give,
// many in one draw. Such fragments are not fogged, not cut by clip planes
// and not lit; they take the depth test. The rectangles are drawn in the
// order they were added in, a run of one kind a draw. A solid square is a
// point of its size, which the software rasteriser sets up at a third of
// the cost of a quad, with the same pixels.

#include "core/Color.h"
#include "renderer/GlyphAtlas.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct GLFunctions;

class WindowRectBatch {
public:
    struct Vertex {
        float position[3];
        float texCoord[2];
        uint8_t color[4];
    };

    bool IsEmpty() const { return m_vertices.empty(); }

    // A solid width x height rectangle whose bottom-left pixel is (x, y).
    void AddSolid(int x, int y, int width, int height, float depth, const Orlun_MolecularDataModel::Color& color);
    // A cell of the atlas's texture with its bottom-left pixel at (x, y).
    void AddCell(const GlyphAtlas& atlas, const GlyphAtlas::Cell& cell, int x, int y, float depth,
                 const Orlun_MolecularDataModel::Color& color);
    // Draws the rectangles over a window of the given size in pixels, then
    // empties the batch. Every state it changes is restored.
    void Draw(const GLFunctions& gl, int windowWidth, int windowHeight);

private:
    // Vertices from the first on: squares of pointSize as points, or quads
    // showing the texture (0: solid).
    struct Run {
        int pointSize;
        unsigned int texture;
        std::size_t first;
    };

    void StartRun(int pointSize, unsigned int texture);
    void AddVertex(float x, float y, float depth, float u, float v, const Orlun_MolecularDataModel::Color& color);
    void AddQuad(unsigned int texture, float x0, float y0, float x1, float y1, float depth, const float texCoords[4],
                 const Orlun_MolecularDataModel::Color& color);
    void DrawRun(const GLFunctions& gl, const Run& run, std::size_t end) const;

    std::vector<Run> m_runs;
    std::vector<Vertex> m_vertices;
};
