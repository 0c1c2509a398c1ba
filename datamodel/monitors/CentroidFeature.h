#pragma once
// A centroid of a pharmacophore: a centroid monitor that outlives its items,
// staying at the mean of those left (or at its last position).

#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class CentroidFeature : public CentroidMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(CentroidFeature)

public:
    CentroidFeature() = default;
    CentroidFeature(Object* parent, const OrdCollection& selection);

    static bool CanCreate(const OrdCollection& selection);
    // Takes no value: false.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

protected:
    CentroidFeature(const CentroidFeature& other) = default;

    // A centroid stays when its items go.
    bool ShouldDeleteMonitor() const override;
};

} // namespace Orlun_MolecularDataModel
