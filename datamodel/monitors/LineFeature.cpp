/*
 * Makes a pharmacophore line that behaves exactly as a LineMonitor: construction, copying, the
 * creation test and the suggested value all pass straight to the line monitor's code.
 */
#include "datamodel/monitors/LineFeature.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(LineFeature, LineMonitor)

LineFeature::LineFeature(Object* parent, const OrdCollection& selection) : LineMonitor(parent, selection) {}

Base* LineFeature::ShallowCopy() const
{
    // No copy is made when ShallowCopyOK finds the line or any of its items outside the copy root.
    return ShallowCopyOK() ? new LineFeature(*this) : nullptr;
}

bool LineFeature::CanCreate(const OrdCollection& selection)
{
    return LineMonitor::CanCreate(selection);
}

bool LineFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    return LineMonitor::SuggestedValue(selection, text);
}

} // namespace Orlun_MolecularDataModel
