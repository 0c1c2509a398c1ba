/*
 * Collects lit triangles into two reused vectors, vertices and index triples, and hands them to
 * OpenGL as interleaved client-side arrays in one indexed draw. AddVertex returns the index that
 * AddTriangle expects, so a caller adds a triangle's corners first and then its triple. Draw
 * empties both vectors afterwards, whether or not it drew.
 */
#include "renderer/TriangleBatch.h"

#include "renderer/GLFunctions.h"

using Orlun_MolecularDataModel::Color;

unsigned int TriangleBatch::AddVertex(const double position[3], const double normal[3], const Color& color)
{
    const unsigned int index = GetNumVertices();
    // An alpha of 0 is stored as 255, so (10, 20, 30, 0) becomes (10, 20, 30, 255); any other
    // alpha passes through.
    const uint8_t opacity = color.GetA() == 0 ? 255 : color.GetA();
    m_vertices.push_back(Vertex{{static_cast<float>(position[0]), static_cast<float>(position[1]),
                                 static_cast<float>(position[2])},
                                {static_cast<float>(normal[0]), static_cast<float>(normal[1]),
                                 static_cast<float>(normal[2])},
                                {color.GetR(), color.GetG(), color.GetB(), opacity}});
    return index;
}

void TriangleBatch::AddTriangle(unsigned int a, unsigned int b, unsigned int c)
{
    m_indices.insert(m_indices.end(), {a, b, c});
}

void TriangleBatch::Draw(const GLFunctions& gl, bool colorMaterialOn)
{
    if (!m_indices.empty()) {
        // The three arrays interleave in one Vertex, so each pointer starts at a member of the
        // first vertex and steps by the whole struct.
        constexpr GLsizei stride = sizeof(Vertex);
        const Vertex* first = m_vertices.data();
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, stride, first->position);
        gl.NormalPointer(GL_FLOAT, stride, first->normal);
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, stride, first->color);
        // When the caller already has colour material on, its setting is left as it is; otherwise
        // it is enabled for this draw only and disabled again after it.
        if (!colorMaterialOn) {
            gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            gl.Enable(GL_COLOR_MATERIAL);
        }
        // The range 0 to GetNumVertices() - 1 promises OpenGL that every index lies among the
        // batch's vertices.
        gl.DrawRangeElements(GL_TRIANGLES, 0, GetNumVertices() - 1, static_cast<GLsizei>(m_indices.size()),
                             GL_UNSIGNED_INT, m_indices.data());
        if (!colorMaterialOn)
            gl.Disable(GL_COLOR_MATERIAL);
        gl.DisableClientState(GL_COLOR_ARRAY);
        gl.DisableClientState(GL_NORMAL_ARRAY);
        gl.DisableClientState(GL_VERTEX_ARRAY);
    }
    // Runs even with no indices, so vertices added without triangles are dropped as well.
    Clear();
}

void TriangleBatch::Clear()
{
    m_vertices.clear();
    m_indices.clear();
}
