#pragma once
// Where OpenGL puts the raster position of a point, worked out from the
// context's matrices, viewport and clip planes as they stand
// when it is made: texts and markers drawn as rectangles in window pixels
// take their places from it, and are left out wherever a raster position
// would be invalid (outside the clip volume or cut by a clip plane).

#include "core/Matrix4x4.h"
#include "core/Point3d.h"

#include <array>
#include <vector>

struct GLFunctions;

struct RasterPoint {
    bool valid = false;
    // Window pixels from the bottom left, and the depth (the renderer keeps
    // OpenGL's depth range of 0 to 1).
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class RasterProjection {
public:
    // Nothing projects: every point is invalid.
    RasterProjection() = default;
    // The context's state now; the context must be current.
    static RasterProjection Current(const GLFunctions& gl);

    // A point under the model-view, as glRasterPos would place it.
    RasterPoint Project(const Orlun_MolecularDataModel::Point3d& p) const;
    // A point already in eye coordinates.
    RasterPoint ProjectEye(const Orlun_MolecularDataModel::Point3d& eye) const;

private:
    bool m_set = false;
    Orlun_MolecularDataModel::Matrix4x4 m_modelView;
    Orlun_MolecularDataModel::Matrix4x4 m_projection;
    std::array<double, 4> m_viewport{};
    // The enabled clip planes, in eye coordinates.
    std::vector<std::array<double, 4>> m_planes;
};
