/*
 * Implements a query point: a logic node that also carries the query-feature mark and draws itself
 * as a small ball at its own position. It can be created from exactly one atom.
 */
#include "datamodel/monitors/QueryPoint.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

// Uses the plain copying ShallowCopy the macro supplies.
IMPLEMENT_FEATURE_CLASS(QueryPoint, QueryOp)

namespace {

constexpr float ballRadius = 0.1f;

} // namespace

QueryPoint::QueryPoint(Object* parent, OpType op) : QueryOp(parent, op)
{
    SetDisplayStyle(1);
}

bool QueryPoint::CanCreate(const OrdCollection& selection)
{
    return selection.GetSize() == 1 && selection.GetAt(0) != nullptr && selection.GetAt(0)->IsA(Atom::classType);
}

bool QueryPoint::SuggestedValue(const OrdCollection& selection, std::string&)
{
    return selection.GetSize() == 1;
}

Point3d QueryPoint::GetAnnotationXYZ() const
{
    return GetXYZ();
}

void QueryPoint::NormalDisplay(DisplayList3D& list)
{
    // The ball is drawn in the selection colour while the point is selected, and in its own colour
    // otherwise.
    list.Add(SpherePrimitive(GetXYZ(), ballRadius, IsSelected() ? Color::Selected() : GetColor(), GetOID()));
}

} // namespace Orlun_MolecularDataModel
