/*
 * A DihedralMonitor under its own class; its constructors pass straight through, and its copy
 * keeps the class.
 */
#include "datamodel/monitors/TorsionMonitor.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(TorsionMonitor, DihedralMonitor)

TorsionMonitor::TorsionMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d)
    : DihedralMonitor(parent, a, b, c, d)
{
}

TorsionMonitor::TorsionMonitor(Object* parent, const OrdCollection& selection) : DihedralMonitor(parent, selection) {}

Base* TorsionMonitor::ShallowCopy() const
{
    // Returns null when ShallowCopyOK refuses.
    return ShallowCopyOK() ? new TorsionMonitor(*this) : nullptr;
}

} // namespace Orlun_MolecularDataModel
