#include "renderer/WindowRectBatch.h"

#include "renderer/CRenderGL.h"
#include "renderer/GLFunctions.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

namespace {

// The viewport reaches this far past the window: a point is dropped whole
// when its centre leaves the viewport, while a marker whose raster position
// lies on the window's edge shows its part inside.
constexpr int margin = 8;

} // namespace

void WindowRectBatch::AddSolid(int x, int y, int width, int height, float depth, const Color& color)
{
    const auto x0 = static_cast<float>(x);
    const auto y0 = static_cast<float>(y);
    if (width == height) {
        // A point of size w covers the w x w pixels centred on it.
        StartRun(width, 0);
        AddVertex(x0 + width / 2.0f, y0 + height / 2.0f, depth, 0.0f, 0.0f, color);
        return;
    }
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    AddQuad(0, x0, y0, x0 + static_cast<float>(width), y0 + static_cast<float>(height), depth, none, color);
}

void WindowRectBatch::AddCell(const GlyphAtlas& atlas, const GlyphAtlas::Cell& cell, int x, int y, float depth,
                              const Color& color)
{
    // Texel edges: each pixel's centre samples the middle of its texel.
    const auto u = [&atlas](int texel) { return static_cast<float>(texel) / static_cast<float>(atlas.GetWidth()); };
    const auto v = [&atlas](int texel) { return static_cast<float>(texel) / static_cast<float>(atlas.GetHeight()); };
    const float texCoords[4] = {u(cell.x), v(cell.y), u(cell.x + cell.width), v(cell.y + cell.height)};
    AddQuad(atlas.GetTexture(), static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + cell.width),
            static_cast<float>(y + cell.height), depth, texCoords, color);
}

void WindowRectBatch::StartRun(int pointSize, unsigned int texture)
{
    if (m_runs.empty() || m_runs.back().pointSize != pointSize || m_runs.back().texture != texture)
        m_runs.push_back(Run{pointSize, texture, m_vertices.size()});
}

void WindowRectBatch::AddVertex(float x, float y, float depth, float u, float v, const Color& color)
{
    // Unlit colours are opaque whatever their alpha. A depth d is the eye's
    // z of -d in the projection of Draw.
    m_vertices.push_back(Vertex{{x, y, -depth}, {u, v}, {color.GetR(), color.GetG(), color.GetB(), 255}});
}

void WindowRectBatch::AddQuad(unsigned int texture, float x0, float y0, float x1, float y1, float depth,
                              const float texCoords[4], const Color& color)
{
    StartRun(0, texture);
    // Counter-clockwise in the window, so that culling keeps it.
    AddVertex(x0, y0, depth, texCoords[0], texCoords[1], color);
    AddVertex(x1, y0, depth, texCoords[2], texCoords[1], color);
    AddVertex(x1, y1, depth, texCoords[2], texCoords[3], color);
    AddVertex(x0, y1, depth, texCoords[0], texCoords[3], color);
}

void WindowRectBatch::Draw(const GLFunctions& gl, int windowWidth, int windowHeight)
{
    if (IsEmpty())
        return;
    gl.PushAttrib(GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_POINT_BIT);
    // The raster positions were cut already; the rectangles themselves are
    // not, nor fogged.
    for (int i = 0; i < CRenderGL::numClipPlanes; ++i)
        gl.Disable(GL_CLIP_PLANE0 + i);
    gl.Disable(GL_FOG);
    gl.Disable(GL_LIGHTING);
    // Every fragment is opaque: blending would only read the picture back.
    gl.Disable(GL_BLEND);
    gl.Viewport(-margin, -margin, windowWidth + 2 * margin, windowHeight + 2 * margin);
    gl.MatrixMode(GL_PROJECTION);
    gl.PushMatrix();
    gl.LoadIdentity();
    // Window pixels, and the depth range of 0 to 1 as eye z from 0 to -1.
    gl.Ortho(-margin, windowWidth + margin, -margin, windowHeight + margin, 0.0, 1.0);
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
    if (run.pointSize > 0)
        gl.PointSize(static_cast<GLfloat>(run.pointSize));
    const GLenum mode = run.pointSize > 0 ? GL_POINTS : GL_QUADS;
    // As for lines: the software rasteriser holds a whole draw at once. A
    // multiple of 4, so that a part ends on a whole quad.
    constexpr std::size_t part = 65536;
    for (std::size_t done = run.first; done < end; done += part) {
        gl.DrawArrays(mode, static_cast<GLint>(done), static_cast<GLsizei>(std::min(part, end - done)));
        if (end - done > part)
            gl.Flush();
    }
}
