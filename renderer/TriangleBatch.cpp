#include "renderer/TriangleBatch.h"

#include "renderer/GLFunctions.h"

using Orlun_MolecularDataModel::Color;

unsigned int TriangleBatch::AddVertex(const double position[3], const double normal[3], const Color& color)
{
    const unsigned int index = GetNumVertices();
    for (int k = 0; k < 3; ++k) {
        m_positions.push_back(static_cast<float>(position[k]));
        m_normals.push_back(static_cast<float>(normal[k]));
    }
    m_colors.push_back(color.GetR());
    m_colors.push_back(color.GetG());
    m_colors.push_back(color.GetB());
    m_colors.push_back(color.GetA() == 0 ? 255 : color.GetA());
    return index;
}

void TriangleBatch::AddTriangle(unsigned int a, unsigned int b, unsigned int c)
{
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

void TriangleBatch::Draw(const GLFunctions& gl, bool colorMaterialOn)
{
    if (!m_indices.empty()) {
        gl.EnableClientState(GL_VERTEX_ARRAY);
        gl.EnableClientState(GL_NORMAL_ARRAY);
        gl.EnableClientState(GL_COLOR_ARRAY);
        gl.VertexPointer(3, GL_FLOAT, 0, m_positions.data());
        gl.NormalPointer(GL_FLOAT, 0, m_normals.data());
        gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colors.data());
        if (!colorMaterialOn) {
            gl.ColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
            gl.Enable(GL_COLOR_MATERIAL);
        }
        gl.DrawRangeElements(GL_TRIANGLES, 0, GetNumVertices() - 1, static_cast<GLsizei>(m_indices.size()),
                             GL_UNSIGNED_INT, m_indices.data());
        if (!colorMaterialOn)
            gl.Disable(GL_COLOR_MATERIAL);
        gl.DisableClientState(GL_COLOR_ARRAY);
        gl.DisableClientState(GL_NORMAL_ARRAY);
        gl.DisableClientState(GL_VERTEX_ARRAY);
    }
    Clear();
}

void TriangleBatch::Clear()
{
    m_positions.clear();
    m_normals.clear();
    m_colors.clear();
    m_indices.clear();
}
