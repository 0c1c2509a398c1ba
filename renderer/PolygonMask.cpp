#include "renderer/PolygonMask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

PolygonMask::PolygonMask(int width, int height, const std::vector<CPoint>& polygon)
{
    if (width < 1 || height < 1)
        return;
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    if (polygon.empty())
        return;
    Fill(polygon);
    DrawOutline(polygon);
}

void PolygonMask::Set(int x, int y)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x] = 1;
}

void PolygonMask::Fill(const std::vector<CPoint>& polygon)
{
    const std::size_t n = polygon.size();
    if (n < 3)
        return;
    // Each row's crossings with the edges at the pixel centres' height, with
    // the winding each adds; the spans between them whose winding is not 0
    // are inside.
    std::vector<std::pair<double, int>> crossings;
    for (int y = 0; y < m_height; ++y) {
        const double yc = y + 0.5;
        crossings.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const CPoint& a = polygon[i];
            const CPoint& b = polygon[(i + 1) % n];
            const bool down = a.y <= yc && yc < b.y;
            const bool up = b.y <= yc && yc < a.y;
            if (!down && !up)
                continue;
            const double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.emplace_back(x, down ? 1 : -1);
        }
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
            winding += crossings[k].second;
            if (winding == 0)
                continue;
            // Pixels whose centre x + 0.5 lies in [from, to).
            const double from = std::max(crossings[k].first - 0.5, -1.0);
            const double to = std::min(crossings[k + 1].first - 0.5, static_cast<double>(m_width));
            for (int x = static_cast<int>(std::ceil(from)); x < to; ++x)
                Set(x, y);
        }
    }
}

namespace {

// Cuts the segment a-b to the box [box0, box1] x [box2, box3] (Liang and
// Barsky); false when it misses the box.
bool Clip(const double box[4], double& ax, double& ay, double& bx, double& by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - box[0], box[1] - ax, ay - box[2], box[3] - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return false;
    const double x0 = ax, y0 = ay;
    ax = x0 + t0 * dx;
    ay = y0 + t0 * dy;
    bx = x0 + t1 * dx;
    by = y0 + t1 * dy;
    return true;
}

} // namespace

void PolygonMask::DrawOutline(const std::vector<CPoint>& polygon)
{
    // Bresenham's lines from each point to the next, closing the polygon,
    // each first cut to a pixel's margin around the grid so that far points
    // cost no more than near ones.
    const double box[4] = {-1.0, static_cast<double>(m_width), -1.0, static_cast<double>(m_height)};
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        double ax = polygon[i].x, ay = polygon[i].y;
        double bx = polygon[(i + 1) % polygon.size()].x, by = polygon[(i + 1) % polygon.size()].y;
        if (!Clip(box, ax, ay, bx, by))
            continue;
        CPoint p(static_cast<int>(std::lround(ax)), static_cast<int>(std::lround(ay)));
        const CPoint q(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)));
        const long dx = std::labs(static_cast<long>(q.x) - p.x);
        const long dy = -std::labs(static_cast<long>(q.y) - p.y);
        const int sx = p.x < q.x ? 1 : -1;
        const int sy = p.y < q.y ? 1 : -1;
        long error = dx + dy;
        for (;;) {
            Set(p.x, p.y);
            if (p == q)
                break;
            const long twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.x += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.y += sy;
            }
        }
    }
}
