/*
 * Builds the geometry of chain cartoons into a DisplayList3D: edges and flat slabs for rings, a
 * Hermite-spline tube with end caps, and a strand arrow with a body and a tapering head. Each
 * builder clamps its count to the arrays it is given and returns without output when too few
 * points remain. The list's render mode picks the form: Normal gives shaded meshes and Fast gives
 * lines, while ring slabs are outlined in any mode but Normal. Local helpers derive an arrow's
 * width and thickness directions, smooth points in place, wind triangles to match stored normals
 * and draw the arrow's outline.
 */
#include "datamodel/molecule/ChainMeshBuilders.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "core/Spline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orlun_MolecularDataModel {

namespace {

using VertexArray = TriangleMeshPrimitive::VertexArray;
using TriangleArray = TriangleMeshPrimitive::TriangleArray;

// Below three samples a segment has no inner sample, and the arrow's head
// parameter s / (a - 2) would divide by zero.
constexpr int minimumSamplesPerSegment = 3;
// The width directions of an arrow are averaged with their neighbours this
// many times, so that the arrow does not flutter.
constexpr int arrowWidthPasses = 3;
// The body ends this far into the segment before the head, just short of the
// head's base.
constexpr double bodyEndParameter = 0.99;

int Size(const Point3d::Array& points)
{
    return static_cast<int>(points.size());
}

// The triangle i0, i1, i2, wound so that its face agrees with the normal
// stored at its first corner.
TriangleIndex Facing(const VertexArray& vertices, int i0, int i1, int i2)
{
    const Point3d face = Normal(vertices[i0].GetPoint(), vertices[i1].GetPoint(), vertices[i2].GetPoint());
    // A negative dot product means the corners run against the stored normal, so swapping the last
    // two flips the face; the stored normal itself is not changed.
    if (face.Dot(vertices[i0].GetNormal()) < 0.0)
        return TriangleIndex(i0, i2, i1);
    return TriangleIndex(i0, i1, i2);
}

// Width directions of an arrow: the local bend normals, kept on one side and
// smoothed; the ends copy their neighbours.
Point3d::Array ArrowWidths(const Point3d::Array& p, int c)
{
    Point3d::Array w(static_cast<size_t>(c));
    // Two points have no bend to cross, so both ends take the Normal of the single segment.
    if (c == 2) {
        w[0] = w[1] = Normal(p[1] - p[0]);
        return w;
    }
    for (int i = 1; i < c - 1; ++i)
        w[i] = Normalize((p[i] - p[i - 1]).Cross(p[i + 1] - p[i]));
    w[0] = w[1];
    w[c - 1] = w[c - 2];
    // This runs after the ends are copied, so each direction, ends included, is flipped to agree
    // with the one before it and the width never turns over between neighbours.
    for (int i = 1; i < c; ++i)
        if (w[i - 1].Dot(w[i]) < 0.0)
            w[i] = -w[i];
    Point3d::Array smoothed = w;
    // Every pass averages each inner direction with its neighbours as they stood after the
    // previous pass, not with values already updated in this pass, then copies the ends again.
    for (int pass = 0; pass < arrowWidthPasses; ++pass) {
        for (int i = 1; i < c - 1; ++i)
            smoothed[i] = Normalize(w[i - 1] + w[i] + w[i + 1]);
        smoothed[0] = smoothed[1];
        smoothed[c - 1] = smoothed[c - 2];
        w = smoothed;
    }
    return w;
}

// Thickness directions of an arrow: across the chain and the width; the ends
// copy their neighbours.
Point3d::Array ArrowThicknesses(const Point3d::Array& p, const Point3d::Array& w, int c)
{
    Point3d::Array t(static_cast<size_t>(c));
    if (c == 2) {
        t[0] = t[1] = Normalize((p[1] - p[0]).Cross(w[0]));
        return t;
    }
    for (int i = 1; i < c - 1; ++i)
        t[i] = Normalize((p[i + 1] - p[i - 1]).Cross(w[i]));
    t[0] = t[1];
    t[c - 1] = t[c - 2];
    return t;
}

void SmoothPoints(Point3d::Array& p, int c, int passes)
{
    Point3d::Array smoothed(p.begin(), p.begin() + c);
    for (int pass = 0; pass < passes; ++pass) {
        // Each inner point moves halfway toward its neighbours' midpoint, reading only the
        // previous pass: a middle value of 4 between two 0s becomes 2 after one pass. The ends
        // never move, and the caller's array is changed.
        for (int i = 1; i < c - 1; ++i)
            smoothed[i] = (p[i] + (p[i - 1] + p[i + 1]) / 2.0) / 2.0;
        std::copy(smoothed.begin() + 1, smoothed.end() - 1, p.begin() + 1);
    }
}

void AddArrowOutline(const Point3d::Array& p, const Point3d::Array& w, int c, double headHalfWidth,
                     double bodyHalfWidth, const Color& color, unsigned int id, DisplayList3D& list)
{
    // Every outline line is two wide and carries the one id.
    auto line = [&](const Point3d& a, const Point3d& b) { list.Add(LinePrimitive(a, b, color, 2, id)); };
    // The body gets a cross bar at every point but the tip, plus a centre line along the chain.
    for (int i = 0; i < c - 1; ++i) {
        line(p[i] + bodyHalfWidth * w[i], p[i] - bodyHalfWidth * w[i]);
        line(p[i], p[i + 1]);
    }
    // The body's two edges join the bars from p[0] up to the head's base, p[c - 2].
    for (int i = 1; i < c - 1; ++i) {
        line(p[i] + bodyHalfWidth * w[i], p[i - 1] + bodyHalfWidth * w[i - 1]);
        line(p[i] - bodyHalfWidth * w[i], p[i - 1] - bodyHalfWidth * w[i - 1]);
    }
    // The head is a triangle from its base, at full head width, to the tip, with two short ledges
    // joining the body's edges to the head's.
    const Point3d& base = p[c - 2];
    const Point3d& tip = p[c - 1];
    const Point3d& across = w[c - 2];
    line(tip, base + headHalfWidth * across);
    line(tip, base - headHalfWidth * across);
    line(base + bodyHalfWidth * across, base + headHalfWidth * across);
    line(base - bodyHalfWidth * across, base - headHalfWidth * across);
}

} // namespace

void AddRingEdge(const Point3d& a, const Color& colorA, const Point3d& b, const Color& colorB, double radius,
                 unsigned int id, DisplayList3D& list)
{
    // Render modes other than Normal and Fast add nothing.
    if (list.GetRenderMode() == DisplayList3D::Normal)
        list.Add(CylinderPrimitive(a, colorA, b, colorB, radius, id));
    else if (list.GetRenderMode() == DisplayList3D::Fast)
        list.Add(LinePrimitive(a, colorA, b, colorB, 2, id));
}

void AddRingSlab(const Point3d::Array& points, int n, double halfThickness, const Color& color, unsigned int id,
                 DisplayList3D& list)
{
    // Fewer than three corners make no face.
    n = std::min(n, Size(points));
    if (n < 3)
        return;
    const double t = halfThickness;
    Point3d centroid;
    for (int k = 0; k < n; ++k)
        centroid += points[k];
    centroid /= n;
    Point3d::Array ring(points.begin(), points.begin() + n);
    // Each corner moves outwards from the centroid by t / 2, a quarter of the full thickness,
    // widening the ring slightly.
    for (Point3d& p : ring)
        p += (t / 2.0) * Normalize(p - centroid);
    Point3d::Array normals(static_cast<size_t>(n));
    // A corner's normal comes from itself and its two neighbours, the indices wrapping so that
    // corner 0 uses n - 1 and 1.
    for (int k = 0; k < n; ++k)
        normals[k] = Normal(ring[k], ring[(k + n - 1) % n], ring[(k + 1) % n]);
    Point3d centreNormal = normals[0];
    // Each normal is flipped to agree with the one before it so all lie on one side; their sum,
    // normalised, is the normal at the centroid.
    for (int k = 1; k < n; ++k) {
        if (normals[k - 1].Dot(normals[k]) < 0.0)
            normals[k] = -normals[k];
        centreNormal += normals[k];
    }
    centreNormal.Normalize();

    // Outside Normal mode the slab is outlined: per corner, an edge of the top face, an edge of
    // the bottom face and the upright between them, each one wide.
    if (list.GetRenderMode() != DisplayList3D::Normal) {
        for (int k = 0; k < n; ++k) {
            const int k1 = (k + 1) % n;
            list.Add(LinePrimitive(ring[k] + t * normals[k], ring[k1] + t * normals[k1], color, 1, id));
            list.Add(LinePrimitive(ring[k1] - t * normals[k1], ring[k] - t * normals[k], color, 1, id));
            list.Add(LinePrimitive(ring[k] - t * normals[k], ring[k] + t * normals[k], color, 1, id));
        }
        return;
    }

    // One face at +t along the normals, the other at -t facing the other way.
    VertexArray vertices(static_cast<size_t>(n) + 1);
    // Each face is a fan of n triangles about the centroid, vertex n; the bottom reverses the
    // top's order so that each face is wound along its own normals. The same arrays are refilled
    // for the second face.
    TriangleArray triangles(static_cast<size_t>(n));
    for (const double side : {1.0, -1.0}) {
        for (int k = 0; k < n; ++k)
            vertices[k] = VertexNormal(ring[k] + side * t * normals[k], side * normals[k], color);
        vertices[n] = VertexNormal(centroid + side * t * centreNormal, side * centreNormal, color);
        for (int k = 0; k < n; ++k)
            triangles[k] = side > 0.0 ? TriangleIndex((k + 1) % n, k, n) : TriangleIndex(n, k, (k + 1) % n);
        list.Add(TriangleMeshPrimitive(vertices, triangles, id));
    }

    // The walls, each quad lit by the sum of its halves' normals turned away
    // from the centre.
    auto outwards = [&centroid](Point3d normal, const Point3d& corner) {
        // A normal that points toward the centroid, judged from the given corner, is reversed.
        return normal.Dot(corner - centroid) < 0.0 ? -normal : normal;
    };
    for (int k = 0; k < n; ++k) {
        const int k1 = (k + 1) % n;
        const Point3d bottom = ring[k] - t * normals[k];
        const Point3d top = ring[k] + t * normals[k];
        const Point3d bottom1 = ring[k1] - t * normals[k1];
        const Point3d top1 = ring[k1] + t * normals[k1];
        // Both triangles of a wall take this one normal, so each wall is lit flat.
        const Point3d face = Normalize(outwards(Normal(bottom, top, bottom1), bottom) +
                                       outwards(Normal(top, bottom1, top1), bottom));
        list.Add(TrianglePrimitive(bottom, top, bottom1, face, color, id));
        list.Add(TrianglePrimitive(top1, bottom1, top, face, color, id));
    }
}

void AddSplineTube(Point3d::Array& points, const std::vector<Color>& colors, int n, const Point3d* startTarget,
                   const Point3d* endTarget, int samplesPerSegment, int sides, double radius, double tangentScale,
                   int smoothingPasses, unsigned int meshID, const OIDArray& pointIDs, DisplayList3D& list)
{
    // The count is clamped to both points and colours; a tube needs two points and a cross-section
    // of at least three sides.
    n = std::min({n, Size(points), static_cast<int>(colors.size())});
    if (n < 2 || sides < 3)
        return;
    // Hermite curves need no basis matrix, so the spline's type plays no part.
    Spline hermite(Spline::NoSpline);
    Point3d::Array s;
    // m is the number of curve samples written to s; the samples per segment are raised to the
    // minimum first.
    const int m = hermite.GetHermiteSpline(points, n, s, startTarget, endTarget, smoothingPasses,
                                           std::max(samplesPerSegment, minimumSamplesPerSegment), tangentScale);
    if (m < 2)
        return;

    // Per-vertex ids are used only when there is one for every point; otherwise the whole mesh
    // takes meshID.
    const bool perPointIDs = static_cast<int>(pointIDs.size()) >= n;
    // m rings of sides vertices along the curve, plus two rings for the caps, which repeat the end
    // rings' positions with axial normals.
    const size_t vertexCount = static_cast<size_t>(m + 2) * static_cast<size_t>(sides);
    VertexArray vertices(vertexCount);
    // 2 * (m - 1) * sides wall triangles plus sides - 2 per cap: with m = 10 and sides = 8 that is
    // 144 + 12 = 156, the 2 * m * sides - 4 allocated.
    TriangleArray triangles(static_cast<size_t>(2 * m * sides - 4));
    OIDArray ids(perPointIDs ? vertexCount : 0);

    std::vector<double> cosines(static_cast<size_t>(sides));
    std::vector<double> sines(static_cast<size_t>(sides));
    // The unit circle is sampled once; each ring then scales it and places it in its frame.
    for (int k = 0; k < sides; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / sides;
        cosines[k] = std::cos(angle);
        sines[k] = std::sin(angle);
    }

    // A frame carried along the curve by the rotation between successive
    // tangents, so that the sides do not twist.
    Point3d tangent = Normalize(s[1] - s[0]);
    // The first tangent's Normal seeds the frame; after that only its transport along the curve
    // matters.
    Point3d normal = tangent.Normal();
    Point3d binormal = Normalize(tangent.Cross(normal));
    // q rings per point, each point colouring the rings nearest to it.
    const int q = m / (n - 1);
    for (int i = 0; i < m; ++i) {
        const Point3d previous = tangent;
        // The end samples use one-sided differences, the inner samples the central one.
        tangent = Normalize(i == 0 ? s[1] - s[0] : i == m - 1 ? s[m - 1] - s[m - 2] : s[i + 1] - s[i - 1]);
        // The turn from the previous tangent to this one is applied to both frame vectors, then
        // cross products rebuild the frame so that it stays orthonormal and perpendicular to the
        // tangent.
        const Matrix3x3 turn(previous, tangent);
        binormal = Normalize(binormal * turn);
        normal = Normalize(normal * turn);
        binormal = Normalize(tangent.Cross(normal));
        normal = Normalize(binormal.Cross(tangent));
        // Rounds i / q to the nearest point: with n = 3 and m = 20, q = 10, sample 4 takes point
        // (4 + 5) / 10 = 0, sample 5 point 1 and sample 15 point 2; the min keeps late samples on
        // the last point.
        const int point = std::min((i + q / 2) / q, n - 1);
        for (int k = 0; k < sides; ++k) {
            const Point3d offset = radius * (cosines[k] * normal + sines[k] * binormal);
            const size_t v = static_cast<size_t>(i * sides + k);
            vertices[v] = VertexNormal(s[i] + offset, Normalize(offset), colors[point]);
            if (perPointIDs)
                ids[v] = pointIDs[point];
        }
    }
    // The cap normals point out of the tube along its axis at either end.
    const Point3d startNormal = Normalize(s[0] - s[1]);
    const Point3d endNormal = Normalize(s[m - 1] - s[m - 2]);
    for (int k = 0; k < sides; ++k) {
        const size_t start = static_cast<size_t>(m * sides + k);
        const size_t end = static_cast<size_t>((m + 1) * sides + k);
        // The cap rings copy the first and last rings' positions and take the end points' colours
        // and ids.
        vertices[start] = VertexNormal(vertices[k].GetPoint(), startNormal, colors[0]);
        vertices[end] = VertexNormal(vertices[(m - 1) * sides + k].GetPoint(), endNormal, colors[n - 1]);
        if (perPointIDs) {
            ids[start] = pointIDs[0];
            ids[end] = pointIDs[n - 1];
        }
    }

    // The sides run counterclockwise about the tangent (N x B = T): wound
    // this way, every triangle faces outwards, along its vertices' normals.
    size_t t = 0;
    // Ring i joins ring i + 1 by two triangles per side; the last ring has no successor.
    for (int i = 0; i < m - 1; ++i) {
        const int b = i * sides;
        for (int k = 0; k < sides; ++k) {
            const int k1 = (k + 1) % sides;
            triangles[t++] = TriangleIndex(b + k, b + k1, b + sides + k);
            triangles[t++] = TriangleIndex(b + sides + k, b + k1, b + sides + k1);
        }
    }
    const int startCap = m * sides;
    const int endCap = (m + 1) * sides;
    // Each cap is a fan from its ring's first vertex, sides - 2 triangles, the two caps wound in
    // opposite orders to face opposite ways.
    for (int j = 1; j < sides - 1; ++j) {
        triangles[t++] = TriangleIndex(startCap, startCap + j + 1, startCap + j);
        triangles[t++] = TriangleIndex(endCap, endCap + j, endCap + j + 1);
    }

    if (perPointIDs)
        list.Add(TriangleMeshPrimitive(vertices, triangles, ids));
    else
        list.Add(TriangleMeshPrimitive(vertices, triangles, meshID));
}

void AddStrandArrow(Point3d::Array& points, int c, double tangentLength, double headHalfWidth, double bodyHalfWidth,
                    double halfThickness, int samplesPerSegment, int smoothingPasses, const Color& color,
                    unsigned int id, DisplayList3D& list)
{
    // Fewer than two points make no arrow.
    c = std::min(c, Size(points));
    if (c < 2)
        return;
    const int a = std::max(samplesPerSegment, minimumSamplesPerSegment);
    Point3d::Array& p = points;
    const Point3d::Array w = ArrowWidths(p, c);
    const Point3d::Array thick = ArrowThicknesses(p, w, c);
    // Smooths the caller's points in place, after the widths and thicknesses have been taken from
    // the unsmoothed points.
    SmoothPoints(p, c, smoothingPasses);
    // Fast mode draws only the outline, along the smoothed points.
    if (list.GetRenderMode() == DisplayList3D::Fast) {
        AddArrowOutline(p, w, c, headHalfWidth, bodyHalfWidth, color, id, list);
        return;
    }

    // Every segment gives a - 1 samples: the body's, then the head's from its
    // base at p[c - 2] to the tip.
    const int perSegment = a - 1;
    // q samples in all, body of them before the head: with c = 4 and a = 3, two samples per
    // segment give q = 6 and body = 4.
    const int q = perSegment * (c - 1);
    const int body = perSegment * (c - 2);
    // Two points make a head alone, with no step from a body to close.
    const int extras = body > 0 ? 12 : 4;
    // Eight strips of q vertices: strips 0 to 3 are the flat faces and 4 to 7 the side walls at
    // the same corners, so faces and walls keep separate normals; extras hold the rear cap and two
    // ledges, four corners each. With c = 4, a = 3 that is 8 * 6 + 12 = 60.
    VertexArray vertices(static_cast<size_t>(8 * q + extras));
    const int bodyWalls = std::max(body - 1, 0);
    const int headWalls = q - 1 - body;
    // Two triangles per step on each flat face, two per wall step on each side and two per quad of
    // extras: for c = 4, a = 3, 20 + 12 + 4 + 6 = 42.
    TriangleArray triangles(static_cast<size_t>(4 * (q - 1) + 4 * bodyWalls + 4 * headWalls + extras / 2));

    const Point3d firstTangent = Normalize(p[1] - p[0]) * tangentLength;
    Point3d startTangent = firstTangent;
    Point3d headTangent = firstTangent;
    for (int k = 0; k < c - 1; ++k) {
        const bool head = k == c - 2;
        const bool beforeHead = k == c - 3;
        // Inner ends take the central direction and the tip the head's own chord; each segment
        // starts with the tangent the previous one ended with, so the curve is smooth at the
        // joins.
        const Point3d endTangent = Normalize(head ? p[k + 1] - p[k] : p[k + 2] - p[k]) * tangentLength;
        // The tangent at the head's base later orients the ledges.
        if (head)
            headTangent = startTangent;
        const double length = (p[k] - p[k + 1]).Length();
        for (int step = 0; step < perSegment; ++step) {
            // The head and the segment before it reach u = 1 at their last step, since step runs
            // to a - 2; other segments stop short, as the next segment's first sample is their
            // end. With a = 3: 0 and 0.5, then 0 and 0.99 before the head, then 0 and 1 in the
            // head.
            double u = head || beforeHead ? step / (a - 2.0) : step / (a - 1.0);
            if (beforeHead)
                u = std::min(u, bodyEndParameter);
            const Point3d h = Spline::HermiteSingle(p[k], p[k + 1], startTangent, endTangent, u);
            const Point3d across = Normalize((1.0 - u) * w[k] + u * w[k + 1]);
            const Point3d up = Normalize((1.0 - u) * thick[k] + u * thick[k + 1]);
            // The head narrows with the distance left to the tip.
            double halfWidth = bodyHalfWidth;
            // At the base h is p[k], giving the full head width; at the tip the width is 0. A
            // zero-length head gets no width.
            if (head)
                halfWidth = length > 0.0 ? headHalfWidth * (h - p[k + 1]).Length() / length : 0.0;
            const int sample = k * perSegment + step;
            for (int strip = 0; strip < 4; ++strip) {
                // Bit 0 of strip picks the width side and bit 1 the thickness side: strip 0 is (-,
                // -), 1 is (+, -), 2 is (-, +) and 3 is (+, +).
                const double e = (strip & 1) != 0 ? 1.0 : -1.0;
                const double f = (strip & 2) != 0 ? 1.0 : -1.0;
                const Point3d corner = h + e * halfWidth * across + f * halfThickness * up;
                // The face copy is lit along the thickness, the wall copy along the segment's
                // starting width direction w[k].
                vertices[strip * q + sample] = VertexNormal(corner, f * up, color);
                vertices[(4 + strip) * q + sample] = VertexNormal(corner, e * w[k], color);
            }
        }
        startTangent = endTangent;
    }

    size_t t = 0;
    // Strips 0 and 1 make the face on the -up side, strips 2 and 3 the face on the +up side.
    for (int j = 0; j < q - 1; ++j) {
        triangles[t++] = TriangleIndex(j, q + j, j + 1);
        triangles[t++] = TriangleIndex(q + j + 1, j + 1, q + j);
        triangles[t++] = TriangleIndex(2 * q + j, 2 * q + j + 1, 3 * q + j);
        triangles[t++] = TriangleIndex(3 * q + j + 1, 3 * q + j, 2 * q + j + 1);
    }
    // Strips 4 and 6 make the -width wall and 5 and 7 the +width wall, between samples j and j +
    // 1.
    const auto wall = [&](int j) {
        const TriangleIndex walls[4] = {
            TriangleIndex(4 * q + j, 4 * q + j + 1, 6 * q + j),
            TriangleIndex(4 * q + j + 1, 6 * q + j + 1, 6 * q + j),
            TriangleIndex(5 * q + j, 7 * q + j, 5 * q + j + 1),
            TriangleIndex(5 * q + j + 1, 7 * q + j, 7 * q + j + 1),
        };
        for (const TriangleIndex& triangle : walls)
            triangles[t++] = triangle;
    };
    // Stops at body - 2, so no wall joins the last body sample to the head's base; the ledges
    // close that step.
    for (int j = 0; j < body - 1; ++j)
        wall(j);
    // The head's sides slant: each triangle is lit by its own face.
    for (int j = body; j < q - 1; ++j) {
        wall(j);
        // A vertex shared by two head triangles keeps the face of the last one set.
        for (size_t i = t - 4; i < t; ++i) {
            const TriangleIndex& triangle = triangles[i];
            Point3d face = Normal(vertices[triangle.a].GetPoint(), vertices[triangle.b].GetPoint(),
                                  vertices[triangle.c].GetPoint());
            if (face.Dot(vertices[triangle.a].GetNormal()) < 0.0)
                face = -face;
            for (const int corner : {triangle.a, triangle.b, triangle.c})
                vertices[corner].SetNormal(face);
        }
    }

    // The rear cap, then the two ledges from the body's width out to the
    // head's, all facing backwards.
    const int x = 8 * q;
    const Point3d rear = -Normalize(firstTangent);
    // The rear cap repeats the four corners of the first sample, facing back along the first
    // tangent.
    for (int strip = 0; strip < 4; ++strip)
        vertices[x + strip] = VertexNormal(vertices[strip * q].GetPoint(), rear, color);
    // Each ledge quad spans one width side, at both thickness sides, from the last body sample to
    // the head's base sample.
    if (body > 0) {
        const Point3d back = -Normalize(headTangent);
        for (int e = 0; e < 2; ++e) {
            const int ledge = x + 4 + 4 * e;
            vertices[ledge] = VertexNormal(vertices[e * q + body - 1].GetPoint(), back, color);
            vertices[ledge + 1] = VertexNormal(vertices[(2 + e) * q + body - 1].GetPoint(), back, color);
            vertices[ledge + 2] = VertexNormal(vertices[e * q + body].GetPoint(), back, color);
            vertices[ledge + 3] = VertexNormal(vertices[(2 + e) * q + body].GetPoint(), back, color);
        }
    }
    // Each quad of four vertices takes two triangles, wound by Facing to agree with its corner
    // normals.
    for (int quad = x; quad < x + extras; quad += 4) {
        triangles[t++] = Facing(vertices, quad, quad + 2, quad + 1);
        triangles[t++] = Facing(vertices, quad + 1, quad + 3, quad + 2);
    }

    list.Add(TriangleMeshPrimitive(vertices, triangles, id));
}

} // namespace Orlun_MolecularDataModel
