#pragma once
// A normal of a pharmacophore: a normal monitor labelled "PointNormal".

#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class NormalFeature : public NormalMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(NormalFeature)

public:
    NormalFeature() = default;
    // The plane and the point of the selection.
    NormalFeature(Object* parent, const OrdCollection& selection);

    static bool CanCreate(const OrdCollection& selection);
    // True, text unchanged.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

protected:
    NormalFeature(const NormalFeature& other) = default;
};

} // namespace Orlun_MolecularDataModel
