/*
 * Runs one GLU tessellation per call, collecting the vertices it emits through data callbacks into
 * a Tessellation passed as polygon data, then turns each emitted triple into a triangle. Input
 * points and the points the tessellator makes at crossings share one deque, whose push_back leaves
 * earlier elements in place, so the pointers given to gluTessVertex stay valid until
 * gluTessEndPolygon.
 */
#include "renderer/GlyphTessellator.h"

#include <GL/glu.h>

#include <deque>
#include <memory>
#include <utility>

namespace {

using Vertex = std::array<double, 3>;

struct Tessellation {
    // Stable addresses: the tessellator hands these pointers back.
    std::deque<Vertex> vertices;
    // Each vertex the tessellator emits, in order; every three make one triangle because only
    // separate triangles are produced.
    std::vector<const Vertex*> corners;
    bool failed = false;
};

Tessellation& Of(void* data)
{
    return *static_cast<Tessellation*>(data);
}

void GLAPIENTRY OnBegin(GLenum, void*) {}

void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    Of(data).corners.push_back(static_cast<const Vertex*>(vertex));
}

// Called where edges cross: the new point joins the input points, and the neighbours' data and
// weights go unused because a vertex carries only its position.
void GLAPIENTRY OnCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* data)
{
    Tessellation& tessellation = Of(data);
    tessellation.vertices.push_back({coords[0], coords[1], coords[2]});
    *out = &tessellation.vertices.back();
}

void GLAPIENTRY OnError(GLenum, void* data)
{
    Of(data).failed = true;
}

struct TessDeleter {
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

} // namespace

std::vector<std::array<double, 2>> GlyphTessellator::Tessellate(const std::vector<FontFace::Contour>& contours)
{
    std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    // The unique_ptr deletes the tessellator on every return, this one included.
    if (tess == nullptr || contours.empty())
        return {};
    Tessellation tessellation;
    gluTessCallback(tess.get(), GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess.get(), &tessellation);
    for (const FontFace::Contour& contour : contours) {
        gluTessBeginContour(tess.get());
        for (const auto& point : contour) {
            tessellation.vertices.push_back({point[0], point[1], 0.0});
            Vertex& vertex = tessellation.vertices.back();
            gluTessVertex(tess.get(), vertex.data(), &vertex);
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    // A reported error or a count not divisible by three gives no triangles rather than a partial
    // set.
    if (tessellation.failed || tessellation.corners.size() % 3 != 0)
        return {};

    std::vector<std::array<double, 2>> triangles;
    triangles.reserve(tessellation.corners.size());
    for (std::size_t i = 0; i < tessellation.corners.size(); i += 3) {
        const Vertex& a = *tessellation.corners[i];
        Vertex b = *tessellation.corners[i + 1];
        Vertex c = *tessellation.corners[i + 2];
        // Twice the signed area in the xy plane, negative for a clockwise triple, which swapping b
        // and c turns round: a=(0,0), b=(0,1), c=(1,0) gives 0*0 - 1*1 = -1.
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        if (area < 0)
            std::swap(b, c);
        triangles.push_back({a[0], a[1]});
        triangles.push_back({b[0], b[1]});
        triangles.push_back({c[0], c[1]});
    }
    return triangles;
}
