#pragma once
// Marks a rotatable bond: drawn as a curved arrow about the bond (an arc and a
// cone), without a measurement, and drawn also over hidden atoms.

#include "datamodel/monitors/TorsionMonitor.h"

#include <string>

namespace Orlun_MolecularDataModel {

class RotatableBondMonitor : public TorsionMonitor {
    DECLARE_MODEL_CLASS(RotatableBondMonitor)

public:
    RotatableBondMonitor() = default;
    RotatableBondMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d);
    RotatableBondMonitor(Object* parent, const OrdCollection& selection);

    // "Rotatable Bond".
    std::string GetCommonName() const override;
    void NormalDisplay(DisplayList3D& list) override;

protected:
    RotatableBondMonitor(const RotatableBondMonitor& other) = default;
};

} // namespace Orlun_MolecularDataModel
