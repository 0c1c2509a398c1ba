#include "renderer/LineArrays.h"

#include "renderer/GLFunctions.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

namespace {

// The software rasteriser sorts a whole draw into screen tiles before it
// draws any of it, and so held every segment of 1aon at once (60 MB):
// batches with a flush between them hold one batch. The segments keep their
// order, and the picture stays the same.
void DrawInBatches(const GLFunctions& gl, GLenum mode, GLsizei first, GLsizei count)
{
    // Even, so that a batch of lines ends on a whole segment.
    constexpr GLsizei batch = 16384;
    for (GLsizei done = 0; done < count; done += batch) {
        gl.DrawArrays(mode, first + done, std::min(batch, count - done));
        if (count - done > batch)
            gl.Flush();
    }
}

} // namespace

std::vector<Point3d> LineArrays::DashEnds(const DashedLinePrimitive& line)
{
    std::vector<Point3d> ends;
    const int dashes = line.GetNumDashes();
    if (dashes <= 0)
        return ends;
    // Counted in doubles, where twice the largest count fits.
    const bool startBlank = line.GetStartBlank();
    const double intervals = startBlank ? 2.0 * dashes + 1 : 2.0 * dashes - 1;
    const Point3d start = line.GetEnd1();
    const Point3d step = (line.GetEnd2() - start) / intervals;
    ends.reserve(2 * static_cast<std::size_t>(dashes));
    for (int k = 0; k < dashes; ++k) {
        const double interval = startBlank ? 2.0 * k + 1 : 2.0 * k;
        ends.push_back(start + step * interval);
        ends.push_back(start + step * (interval + 1));
    }
    return ends;
}

void LineArrays::Update(const DisplayList3D& list)
{
    if (list.GetVersion() == m_version)
        return;
    m_vertices.clear();
    m_vertices.reserve(2 * static_cast<std::size_t>(list.GetNumLines()) + list.GetNumDots());
    for (int i = 0; i < list.GetNumLines(); ++i) {
        const LinePrimitive& line = list.GetLine(i);
        Add(line.GetEnd1(), line.GetColor1());
        Add(line.GetEnd2(), line.GetColor2());
    }
    for (int i = 0; i < list.GetNumDashedLines(); ++i) {
        const DashedLinePrimitive& line = list.GetDashedLine(i);
        for (const Point3d& end : DashEnds(line))
            Add(end, line.GetColor1());
    }
    m_numSegmentVertices = m_vertices.size();
    for (int i = 0; i < list.GetNumDots(); ++i)
        Add(list.GetDot(i).GetCoord(), list.GetDot(i).GetColor());
    m_version = list.GetVersion();
}

void LineArrays::Add(const Point3d& p, const Color& color)
{
    // Unlit colours are opaque whatever their alpha.
    const float* xyz = p;
    m_vertices.push_back(Vertex{{xyz[0], xyz[1], xyz[2]}, {color.GetR(), color.GetG(), color.GetB(), 255}});
}

void LineArrays::Draw(const GLFunctions& gl) const
{
    if (m_vertices.empty())
        return;
    constexpr GLsizei stride = sizeof(Vertex);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, stride, m_vertices.data()->position);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, m_vertices.data()->color);
    const auto segmentVertices = static_cast<GLsizei>(m_numSegmentVertices);
    DrawInBatches(gl, GL_LINES, 0, segmentVertices);
    const auto points = static_cast<GLsizei>(m_vertices.size() - m_numSegmentVertices);
    DrawInBatches(gl, GL_POINTS, segmentVertices, points);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_VERTEX_ARRAY);
}
