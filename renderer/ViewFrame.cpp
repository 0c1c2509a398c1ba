/*
 * Builds one frame's projection from a ViewState. The constructor first sizes the half extents
 * from the window's aspect, then SetPerspective or SetOrthographic fills the near and far planes
 * and the matrix. Any empty or non-finite result afterwards marks the frame degenerate and nulls
 * the matrix. The static helpers build the overlay, pick and centring matrices without a frame,
 * and Overlay reuses the constructor with the projection forced to orthographic.
 */
#include "renderer/ViewFrame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using Orlun_MolecularDataModel::Matrix4x4;

namespace {

Matrix4x4 Translation(double x, double y, double z)
{
    Matrix4x4 m;
    m.SetTranslation(x, y, z);
    return m;
}

// glFrustum's matrix, transposed into the row-vector convention.
Matrix4x4 Frustum(double l, double r, double b, double t, double n, double f)
{
    return Matrix4x4(2 * n / (r - l), 0, 0, 0, 0, 2 * n / (t - b), 0, 0, (r + l) / (r - l), (t + b) / (t - b),
                     -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0);
}

// glOrtho's matrix, transposed into the row-vector convention.
Matrix4x4 Ortho(double l, double r, double b, double t, double n, double f)
{
    return Matrix4x4(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, -2 / (f - n), 0, -(r + l) / (r - l),
                     -(t + b) / (t - b), -(f + n) / (f - n), 1);
}

} // namespace

ViewFrame::ViewFrame(const ViewState& view, bool fog, int eye)
{
    const double w = view.GetViewWidth();
    const double h = view.windowSize.cy;
    const double v = view.viewSize;
    // The smaller window dimension spans the view size.
    if (w < h) {
        m_x = v / 2;
        m_y = v * h / w / 2;
    } else {
        // With w 200, h 100 and v 10: m_x = 10 * 200 / 100 / 2 = 10 and m_y = 5, so y spans the
        // view size and x twice it.
        m_x = v * w / h / 2;
        m_y = v / 2;
    }
    // In side-by-side stereo each view is half the window, so its half width is a quarter of the
    // window's.
    m_windowHalfWidth = view.IsSideBySide() ? view.windowSize.cx / 4.0 : view.windowSize.cx / 2.0;
    m_windowHalfHeight = h / 2;
    if (view.projection == 1)
        SetPerspective(view, eye);
    else
        SetOrthographic(view, fog);
    // Keeps a degenerate flag already set by SetPerspective; a NaN fails the m_x > 0 test, and
    // near equal to far would divide by zero in the matrices.
    m_degenerate = m_degenerate || !(m_x > 0 && m_y > 0 && std::isfinite(m_x) && std::isfinite(m_y)) ||
                   !std::isfinite(m_near) || !std::isfinite(m_far) || m_near == m_far;
    if (m_degenerate)
        m_projection.SetNull();
}

ViewFrame ViewFrame::Overlay(const ViewState& view)
{
    ViewState orthographic = view;
    orthographic.projection = 0;
    return ViewFrame(orthographic, false, Centre);
}

void ViewFrame::SetPerspective(const ViewState& view, int eye)
{
    const double v = view.viewSize;
    // Half the view size over the tangent of half the angle. At 90 degrees and v 10: L = 5, N0 =
    // max(0, 0.1) = 0.1, f0 = 10.
    m_viewingDistance = v / 2 / std::tan(view.perspectiveAngle * std::numbers::pi / 360);
    // The floor of 0.1 keeps the near plane in front of the eye when the model's front half
    // reaches it.
    m_n0 = std::max(m_viewingDistance - v / 2, 0.1);
    const double f0 = m_viewingDistance + v / 2;
    const double depth = f0 - m_n0;
    // Each adjustment moves its plane inward by a percentage of the depth: zNearAdj 10 with depth
    // 9.9 moves near by 0.99.
    m_near = m_n0 + view.zNearAdj * depth / 100;
    m_far = f0 - view.zFarAdj * depth / 100;
    // Similar triangles scale the extents at the model centre to the near plane.
    m_xn = m_x * m_near / m_viewingDistance;
    m_yn = m_y * m_near / m_viewingDistance;
    // A frustum needs both planes in front of the eye.
    m_degenerate = !(m_near > 0 && m_far > 0);
    double shift = 0.0;
    if (eye == Left || eye == Right) {
        // Only the factors' magnitudes count; the eye alone picks the direction, the left eye
        // skewing and shifting by +K and +S, the right by -K and -S.
        m_eyeShift = std::fabs(view.stereoSeparationFactor) * m_xn / 30;
        m_skew = std::fabs(view.stereoSkewFactor) * m_xn / 60;
        const double side = eye == Left ? 1.0 : -1.0;
        m_projection = Frustum(-m_xn + side * m_skew, m_xn + side * m_skew, -m_yn, m_yn, m_near, m_far);
        shift = side * m_eyeShift;
    } else {
        m_projection = Frustum(-m_xn, m_xn, -m_yn, m_yn, m_near, m_far);
    }
    // The eye shift, then the move of the model centre to the viewing
    // distance, both inside the projection.
    m_projection = Translation(shift, 0, -m_n0) * m_projection;
}

void ViewFrame::SetOrthographic(const ViewState& view, bool fog)
{
    const double v = view.viewSize;
    // Without fog the depth range reaches past the model, to 150 units.
    const double range = !fog && v < 150 ? 150.0 : v;
    m_near = (v - range) / 2 + view.zNearAdj * range / 100;
    m_far = (v + range) / 2 - view.zFarAdj * range / 100;
    m_projection = Ortho(-m_x, m_x, -m_y, m_y, m_near, m_far);
}

Matrix4x4 ViewFrame::GetWindowMatrix() const
{
    const double a = m_windowHalfWidth;
    const double b = m_windowHalfHeight;
    // x' = a x + a maps -1..1 to 0..2a; y' = -b y + b sends device y 1 to pixel 0, the top.
    return Matrix4x4(a, 0, 0, 0, 0, -b, 0, 0, 0, 0, 1, 0, a, b, 0, 1);
}

Matrix4x4 ViewFrame::PixelProjection(double a, double b)
{
    const double m = std::max(a, b) / 2;
    // a 200, b 100: m 100, s 2, the ortho spans x over ±200 and y over ±100, so after the scale by
    // 2 the half extents of 100 and 50 pixels reach the edges.
    const double s = a > b ? a / b : b / a;
    Matrix4x4 scale;
    scale.SetScale(s);
    const Matrix4x4 ortho = a > b ? Ortho(-s * m, s * m, -m, m, -1000000, 1000000)
                                  : Ortho(-m, m, -s * m, s * m, -1000000, 1000000);
    return scale * ortho;
}

Matrix4x4 ViewFrame::PickMatrix(double x, double y, double width, double height, const int viewport[4])
{
    const double sx = viewport[2] / width;
    const double sy = viewport[3] / height;
    // Viewport (0, 0, 200, 100) and a 10-pixel pick at x 50: sx 20, tx 10, so device x -0.5, pixel
    // 50, maps to 0.
    const double tx = (viewport[2] - 2 * (x - viewport[0])) / width;
    const double ty = (viewport[3] - 2 * (y - viewport[1])) / height;
    return Matrix4x4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, tx, ty, 0, 1);
}

Matrix4x4 ViewFrame::CentreTranslation(const ViewState& view)
{
    return Translation(0, 0, -view.viewSize / 2);
}
