/*
 * A pharmacophore centroid that keeps CentroidMonitor's creation check, position and drawing. It
 * takes no suggested value and never asks to be deleted when its items go.
 */
#include "datamodel/monitors/CentroidFeature.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(CentroidFeature, CentroidMonitor)

CentroidFeature::CentroidFeature(Object* parent, const OrdCollection& selection) : CentroidMonitor(parent, selection)
{
}

Base* CentroidFeature::ShallowCopy() const
{
    // Null when ShallowCopyOK refuses.
    return ShallowCopyOK() ? new CentroidFeature(*this) : nullptr;
}

bool CentroidFeature::CanCreate(const OrdCollection& selection)
{
    return CentroidMonitor::CanCreate(selection);
}

bool CentroidFeature::SuggestedValue(const OrdCollection&, std::string&)
{
    return false;
}

bool CentroidFeature::ShouldDeleteMonitor() const
{
    return false;
}

} // namespace Orlun_MolecularDataModel
