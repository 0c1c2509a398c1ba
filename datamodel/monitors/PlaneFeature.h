#pragma once
// A plane of a pharmacophore: the best-fit plane through its items.

#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PlaneFeature : public PlaneMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(PlaneFeature)

public:
    PlaneFeature() = default;
    PlaneFeature(Object* parent, const OrdCollection& selection);
    // The plane through the three named objects (file readers).
    PlaneFeature(Object* parent, Object* a, Object* b, Object* c);

    static bool CanCreate(const OrdCollection& selection);
    // As the plane monitor's.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

protected:
    PlaneFeature(const PlaneFeature& other) = default;
};

} // namespace Orlun_MolecularDataModel
