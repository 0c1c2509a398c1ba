#pragma once
// A dihedral monitor of its own class: the torsion commands make it, and its
// class marks a torsion that can be driven.

#include "datamodel/monitors/DihedralMonitor.h"

namespace Orlun_MolecularDataModel {

class TorsionMonitor : public DihedralMonitor {
    DECLARE_MODEL_CLASS(TorsionMonitor)

public:
    TorsionMonitor() = default;
    TorsionMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d);
    TorsionMonitor(Object* parent, const OrdCollection& selection);

protected:
    TorsionMonitor(const TorsionMonitor& other) = default;
};

} // namespace Orlun_MolecularDataModel
