/*
 * Pairs each feature and query class type with the static CanCreate that decides it, and fixes the
 * order in which "Add..." tries them. Both tables are function-local statics, built on first use
 * and shared afterwards. GetFeatureSelection builds the selection the tests run on.
 * CanAddAnyFeature walks the add order through the map, so a type in the order without a map entry
 * is skipped rather than failing.
 */
#include "datamodel/monitors/FeatureCanCreateMap.h"

#include "datamodel/graphics/Annotation.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/DihedralFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LineFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/NormalFeature.h"
#include "datamodel/monitors/PlaneFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

namespace Orlun_MolecularDataModel {

const std::unordered_map<unsigned, FeatureCanCreate>& GetFeatureCanCreateMap()
{
    // Seventeen entries, one per class type. NormalFeature's entry points at
    // PlaneFeature::CanCreate.
    static const std::unordered_map<unsigned, FeatureCanCreate> map = {
        {AcceptorFeature::classType, &AcceptorFeature::CanCreate},
        {AngleFeature::classType, &AngleFeature::CanCreate},
        {CentroidFeature::classType, &CentroidFeature::CanCreate},
        {DihedralFeature::classType, &DihedralFeature::CanCreate},
        {DistanceFeature::classType, &DistanceFeature::CanCreate},
        {DonorFeature::classType, &DonorFeature::CanCreate},
        {ExclusionFeature::classType, &ExclusionFeature::CanCreate},
        {LineFeature::classType, &LineFeature::CanCreate},
        {LocationFeature::classType, &LocationFeature::CanCreate},
        {NormalFeature::classType, &PlaneFeature::CanCreate},
        {RingAromaticFeature::classType, &RingAromaticFeature::CanCreate},
        {PlaneFeature::classType, &PlaneFeature::CanCreate},
        {PointOffsetFeature::classType, &PointOffsetFeature::CanCreate},
        {PointFeature::classType, &PointFeature::CanCreate},
        {QueryAtom::classType, &QueryAtom::CanCreate},
        {ShapeFeature::classType, &ShapeFeature::CanCreate},
        {QueryBond::classType, &QueryBond::CanCreate},
    };
    return map;
}

const std::vector<unsigned>& GetFeatureAddOrder()
{
    // Holds the same seventeen types as the map. Because CanAddAnyFeature stops at the first
    // success, this order changes only how soon it answers, not the answer.
    static const std::vector<unsigned> order = {
        QueryAtom::classType,         QueryBond::classType,          DonorFeature::classType,
        AcceptorFeature::classType,   PointFeature::classType,       CentroidFeature::classType,
        NormalFeature::classType,     PointOffsetFeature::classType, RingAromaticFeature::classType,
        LocationFeature::classType,   DistanceFeature::classType,    AngleFeature::classType,
        LineFeature::classType,       ExclusionFeature::classType,   DihedralFeature::classType,
        ShapeFeature::classType,      PlaneFeature::classType,
    };
    return order;
}

void GetFeatureSelection(TreeRoot& root, OrdCollection& selection)
{
    // Emptied first, so a reused collection never carries objects over from an earlier call.
    selection.RemoveAll();
    root.GetSelectionSet(selection, Object::classType, TreeRoot::allObjects);
    // Drops every object that is an Annotation and keeps everything else.
    selection.ApplyFilter(Annotation::classType, BaseCollection::keepFailing);
}

bool CanAddAnyFeature(const OrdCollection& selection)
{
    const auto& map = GetFeatureCanCreateMap();
    for (unsigned type : GetFeatureAddOrder()) {
        const auto found = map.find(type);
        // A type missing from the map is passed over instead of being called through a null
        // pointer.
        if (found != map.end() && found->second(selection))
            return true;
    }
    return false;
}

} // namespace Orlun_MolecularDataModel
