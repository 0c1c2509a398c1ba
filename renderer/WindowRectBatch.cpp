#include "renderer/WindowRectBatch.h"

#include "renderer/CRenderGL.h"
#include "renderer/GLFunctions.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

void WindowRectBatch::AddSolid(int x, int y, int width, int height, float depth, const Color& color)
{
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Add(0, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
        static_cast<float>(y + height), depth, none, color);
}

void WindowRectBatch::AddCell(const GlyphAtlas& atlas, const GlyphAtlas::Cell& cell, int x, int y, float depth,
                              const Color& color)
{
    // Texel edges: each pixel's centre samples the middle of its texel.
    const auto u = [&atlas](int texel) { return static_cast<float>(texel) / static_cast<float>(atlas.GetWidth()); };
    const auto v = [&atlas](int texel) { return static_cast<float>(texel) / static_cast<float>(atlas.GetHeight()); };
    const float texCoords[4] = {u(cell.x), v(cell.y), u(cell.x + cell.width), v(cell.y + cell.height)};
    Add(atlas.GetTexture(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + cell.width),
        static_cast<float>(y + cell.height), depth, texCoords, color);
}

void WindowRectBatch::Add(unsigned int texture, float x0, float y0, float x1, float y1, float depth,
                          const float texCoords[4], const Color& color)
{
    if (m_runs.empty() || m_runs.back().texture != texture)
        m_runs.push_back(Run{texture, m_vertices.size()});
    // Counter-clockwise in the window, so that culling keeps them; unlit
    // colours are opaque whatever their alpha. A depth d is the eye's z of
    // -d in the projection of Draw.
    const uint8_t r = color.GetR();
    const uint8_t g = color.GetG();
    const uint8_t b = color.GetB();
    const float corners[4][4] = {{x0, y0, texCoords[0], texCoords[1]},
                                 {x1, y0, texCoords[2], texCoords[1]},
                                 {x1, y1, texCoords[2], texCoords[3]},
                                 {x0, y1, texCoords[0], texCoords[3]}};
    for (const auto& corner : corners)
        m_vertices.push_back(Vertex{{corner[0], corner[1], -depth}, {corner[2], corner[3]}, {r, g, b, 255}});
}

void WindowRectBatch::Draw(const GLFunctions& gl, int windowWidth, int windowHeight)
{
    if (IsEmpty())
        return;
    gl.PushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT);
    // The raster positions were cut already; the rectangles themselves are
    // not, nor fogged.
    for (int i = 0; i < CRenderGL::numClipPlanes; ++i)
        gl.Disable(GL_CLIP_PLANE0 + i);
    gl.Disable(GL_FOG);
    gl.Disable(GL_LIGHTING);
    gl.Viewport(0, 0, windowWidth, windowHeight);
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    // Window pixels, and the depth range of 0 to 1 as eye z from 0 to -1.
    gl.Ortho(0.0, windowWidth, 0.0, windowHeight, 0.0, 1.0);
    gl.MatrixMode(GL_MODELVIEW);
    gl.PushMatrix();
    gl.LoadIdentity();
    // A glyph's clear bits make no fragment, as a bitmap's make none.
    gl.AlphaFunc(GL_GREATER, 0.5f);
    constexpr GLsizei stride = sizeof(Vertex);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, stride, m_vertices.data()->position);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, m_vertices.data()->color);
    gl.TexCoordPointer(2, GL_FLOAT, stride, m_vertices.data()->texCoord);
    for (std::size_t i = 0; i < m_runs.size(); ++i)
        DrawRun(gl, m_runs[i], i + 1 < m_runs.size() ? m_runs[i + 1].first : m_vertices.size());
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.MatrixMode(GL_PROJECTION);
    gl.PopMatrix();
    gl.MatrixMode(GL_MODELVIEW);
    gl.PopMatrix();
    gl.PopAttrib();
    m_runs.clear();
    m_vertices.clear();
}

void WindowRectBatch::DrawRun(const GLFunctions& gl, const Run& run, std::size_t end) const
{
    if (run.texture != 0) {
        gl.Enable(GL_TEXTURE_2D);
        gl.Enable(GL_ALPHA_TEST);
        gl.BindTexture(GL_TEXTURE_2D, run.texture);
    } else {
        gl.Disable(GL_TEXTURE_2D);
        gl.Disable(GL_ALPHA_TEST);
    }
    // As for lines: the software rasteriser holds a whole draw at once.
    constexpr std::size_t batch = 4 * 16384;
    for (std::size_t done = run.first; done < end; done += batch) {
        gl.DrawArrays(GL_QUADS, static_cast<GLint>(done), static_cast<GLsizei>(std::min(batch, end - done)));
        if (end - done > batch)
            gl.Flush();
    }
}
