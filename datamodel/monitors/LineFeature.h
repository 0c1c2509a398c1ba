#pragma once
// A line of a pharmacophore: the best-fit line through its items.

#include "datamodel/monitors/LineMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class LineFeature : public LineMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(LineFeature)

public:
    LineFeature() = default;
    LineFeature(Object* parent, const OrdCollection& selection);

    static bool CanCreate(const OrdCollection& selection);
    // As the line monitor's.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

protected:
    LineFeature(const LineFeature& other) = default;
};

} // namespace Orlun_MolecularDataModel
