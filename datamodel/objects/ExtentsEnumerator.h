#pragma once
// Measures the bounding box of the positions of the geometric objects it is
// fed.

#include "core/Point3d.h"
#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

class ExtentsEnumerator : public Enumerator {
public:
    explicit ExtentsEnumerator(const Filter* filter = nullptr);
    ExtentsEnumerator(const ExtentsEnumerator& other) = default;
    ExtentsEnumerator& operator=(const ExtentsEnumerator& other) = default;
    ~ExtentsEnumerator() override;

    // Resets the corners (the count stays; it is cleared only at construction).
    bool Initialize() override;
    bool Enumerate(Object* object, int index) override;
    // A Geometric that passes the filter.
    bool IsValidObject(Object* object) const override;

    Point3d m_minimum = Point3d::maximum;
    Point3d m_maximum = Point3d::minimum;
    int m_count = 0; // objects measured
};

} // namespace Orlun_MolecularDataModel
