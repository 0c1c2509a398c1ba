/*
 * Puts the normal monitor into pharmacophore queries with the same selection test, labelling each
 * one built from a selection "PointNormal".
 */
#include "datamodel/monitors/NormalFeature.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(NormalFeature, NormalMonitor)

NormalFeature::NormalFeature(Object* parent, const OrdCollection& selection) : NormalMonitor(parent, selection)
{
    SetLabel("PointNormal");
}

Base* NormalFeature::ShallowCopy() const
{
    // Null unless the monitor and its items lie below the copied root.
    return ShallowCopyOK() ? new NormalFeature(*this) : nullptr;
}

bool NormalFeature::CanCreate(const OrdCollection& selection)
{
    return NormalMonitor::CanCreate(selection);
}

bool NormalFeature::SuggestedValue(const OrdCollection&, std::string&)
{
    return true;
}

} // namespace Orlun_MolecularDataModel
