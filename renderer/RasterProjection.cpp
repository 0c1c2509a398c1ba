/*
 * Captures the fixed-function transform state once, then repeats on the CPU the steps OpenGL takes
 * for a raster position: model-view, clip-plane test, projection, clip-volume test, perspective
 * divide and viewport mapping.
 */
#include "renderer/RasterProjection.h"

#include "renderer/CRenderGL.h"
#include "renderer/GLFunctions.h"

using namespace Orlun_MolecularDataModel;

namespace {

using Vector4 = std::array<double, 4>;

// The row vector v times m.
Vector4 Times(const Vector4& v, const Matrix4x4& m)
{
    Vector4 out{};
    for (int j = 0; j < 4; ++j)
        out[j] = v[0] * m.Get(0, j) + v[1] * m.Get(1, j) + v[2] * m.Get(2, j) + v[3] * m.Get(3, j);
    return out;
}

} // namespace

RasterProjection RasterProjection::Current(const GLFunctions& gl)
{
    RasterProjection projection;
    // OpenGL's column-major matrices read as row-major ones map row vectors.
    double values[16];
    gl.GetDoublev(GL_MODELVIEW_MATRIX, values);
    projection.m_modelView.Set(values);
    gl.GetDoublev(GL_PROJECTION_MATRIX, values);
    projection.m_projection.Set(values);
    gl.GetDoublev(GL_VIEWPORT, projection.m_viewport.data());
    for (int i = 0; i < CRenderGL::numClipPlanes; ++i) {
        if (!gl.IsEnabled(GL_CLIP_PLANE0 + i))
            continue;
        std::array<double, 4> plane{};
        // OpenGL hands clip planes back in eye coordinates, so ProjectEye tests eye positions
        // against them with no further transform.
        gl.GetClipPlane(GL_CLIP_PLANE0 + i, plane.data());
        projection.m_planes.push_back(plane);
    }
    projection.m_set = true;
    return projection;
}

RasterPoint RasterProjection::Project(const Point3d& p) const
{
    const Vector4 eye = Times({p.GetX(), p.GetY(), p.GetZ(), 1.0}, m_modelView);
    // A w of 0 is a point at infinity, which has no position in eye space.
    if (eye[3] == 0.0)
        return {};
    return ProjectEye(Point3d(eye[0] / eye[3], eye[1] / eye[3], eye[2] / eye[3]));
}

RasterPoint RasterProjection::ProjectEye(const Point3d& eye) const
{
    if (!m_set)
        return {};
    const Vector4 e{eye.GetX(), eye.GetY(), eye.GetZ(), 1.0};
    for (const std::array<double, 4>& plane : m_planes)
        if (plane[0] * e[0] + plane[1] * e[1] + plane[2] * e[2] + plane[3] * e[3] < 0.0)
            return {};
    const Vector4 clip = Times(e, m_projection);
    const double w = clip[3];
    // Written negated so that a NaN coordinate also counts as outside.
    for (int k = 0; k < 3; ++k)
        if (!(-w <= clip[k] && clip[k] <= w))
            return {};
    // Only the clip-space origin passes the test above with w 0; it is refused before the divide.
    if (w == 0.0)
        return {};
    RasterPoint point;
    point.valid = true;
    // Normalised x in [-1, 1] spans the viewport: with viewport (0, 0, 800, 600), x 0 gives 0 + 1
    // * 800 / 2 = 400.
    point.x = static_cast<float>(m_viewport[0] + (clip[0] / w + 1.0) * m_viewport[2] / 2.0);
    point.y = static_cast<float>(m_viewport[1] + (clip[1] / w + 1.0) * m_viewport[3] / 2.0);
    point.z = static_cast<float>((clip[2] / w + 1.0) / 2.0);
    return point;
}
