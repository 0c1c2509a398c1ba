#pragma once
// A display list's lines, dashed lines and dots as vertex arrays, built once
// per version of the list, so that a frame draws them with two calls
// whatever the model's turn: the segments in list order (the lines, then
// each dash), then the points. Flat shading gives a segment the colour of
// its second end, as it does when the lines are drawn one by one.

#include "core/DisplayList3D.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct GLFunctions;

class LineArrays {
public:
    struct Vertex {
        float position[3];
        uint8_t color[4];
    };

    // The ends of a dashed line's dashes, a pair per dash: the line cut into
    // equal intervals, dashes on every other one, from end to end or between
    // a gap at each end.
    static std::vector<Orlun_MolecularDataModel::Point3d> DashEnds(
        const Orlun_MolecularDataModel::DashedLinePrimitive& line);

    // Rebuilds the arrays unless they hold this version of the list.
    void Update(const Orlun_MolecularDataModel::DisplayList3D& list);
    // Draws under the current matrices, width, point size and shading.
    void Draw(const GLFunctions& gl) const;

    // The segments' ends, a pair per segment, then the points.
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    std::size_t GetNumSegmentVertices() const { return m_numSegmentVertices; }

private:
    void Add(const Orlun_MolecularDataModel::Point3d& p, const Orlun_MolecularDataModel::Color& color);

    // Lists count their versions from 1: 0 is no list.
    uint64_t m_version = 0;
    std::vector<Vertex> m_vertices;
    std::size_t m_numSegmentVertices = 0;
};
