#pragma once
// Lit triangles gathered into arrays and drawn with one call: the vertices
// (position, normal, colour) and the corners' indices. The arrays are kept from one
// batch to the next, so that a frame allocates nothing once warm.
//
// Colours follow the rule of lit primitives: alpha 0 is opaque, any other
// alpha a is the opacity a / 255. The batch draws them through colour
// material tracking ambient and diffuse of both faces, which gives the same
// materials as setting them one primitive at a time.

#include "core/Color.h"

#include <cstdint>
#include <vector>

struct GLFunctions;

class TriangleBatch {
public:
    // Vertices past which a batch is worth drawing: big enough to make calls
    // rare, small enough to stay in the caches.
    static constexpr unsigned int fullSize = 16384;

    // Appends a vertex and returns its index in the batch.
    unsigned int AddVertex(const double position[3], const double normal[3], const Orlun_MolecularDataModel::Color& color);
    void AddTriangle(unsigned int a, unsigned int b, unsigned int c);

    // A vertex as the arrays hold it: the colour's alpha is already the opacity.
    struct Vertex {
        float position[3];
        float normal[3];
        uint8_t color[4];
    };

    unsigned int GetNumVertices() const { return static_cast<unsigned int>(m_vertices.size()); }
    unsigned int GetNumTriangles() const { return static_cast<unsigned int>(m_indices.size() / 3); }
    bool IsFull() const { return GetNumVertices() >= fullSize; }
    const std::vector<Vertex>& GetVertices() const { return m_vertices; }
    const std::vector<uint32_t>& GetIndices() const { return m_indices; }

    // Draws the triangles under the current model-view and empties the
    // batch. colorMaterialOn: colour material is already enabled and set so.
    void Draw(const GLFunctions& gl, bool colorMaterialOn);
    // Empties the batch, keeping its room.
    void Clear();

private:
    std::vector<Vertex> m_vertices;
    std::vector<uint32_t> m_indices;
};
