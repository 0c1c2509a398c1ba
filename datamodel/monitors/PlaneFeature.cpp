/*
 * Puts the plane monitor into pharmacophore queries with its selection test and suggested value,
 * and lets file readers build a plane from three objects passed one by one.
 */
#include "datamodel/monitors/PlaneFeature.h"

#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(PlaneFeature, PlaneMonitor)

namespace {

// Packs three objects, in the given order, into the selection the PlaneMonitor constructor needs,
// as that constructor runs before this class's body.
OrdCollection Three(Object* a, Object* b, Object* c)
{
    OrdCollection list;
    list.Add(a);
    list.Add(b);
    list.Add(c);
    return list;
}

} // namespace

PlaneFeature::PlaneFeature(Object* parent, const OrdCollection& selection) : PlaneMonitor(parent, selection) {}

PlaneFeature::PlaneFeature(Object* parent, Object* a, Object* b, Object* c) : PlaneMonitor(parent, Three(a, b, c))
{
}

Base* PlaneFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new PlaneFeature(*this) : nullptr;
}

bool PlaneFeature::CanCreate(const OrdCollection& selection)
{
    return PlaneMonitor::CanCreate(selection);
}

bool PlaneFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    return PlaneMonitor::SuggestedValue(selection, text);
}

} // namespace Orlun_MolecularDataModel
