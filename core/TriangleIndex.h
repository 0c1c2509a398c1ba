#pragma once
// One triangle of a mesh: the indices of its first, second and third corner
// in the mesh's vertex array.

#include <cstdint>

namespace Orlun_MolecularDataModel {

class TriangleIndex {
public:
    TriangleIndex() = default;
    TriangleIndex(int first, int second, int third) : a(first), b(second), c(third) {}
    TriangleIndex(const TriangleIndex&) = default;
    TriangleIndex& operator=(const TriangleIndex&) = default;
    virtual ~TriangleIndex() = default;

    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

} // namespace Orlun_MolecularDataModel
