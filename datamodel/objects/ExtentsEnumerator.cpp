/*
 * Grows a bounding box over the positions of the geometric objects that pass the filter, counting
 * each one measured.
 */
#include "datamodel/objects/ExtentsEnumerator.h"

#include "datamodel/objects/Geometric.h"

namespace Orlun_MolecularDataModel {

ExtentsEnumerator::ExtentsEnumerator(const Filter* filter) : Enumerator(filter) {}

ExtentsEnumerator::~ExtentsEnumerator() = default;

bool ExtentsEnumerator::Initialize()
{
    // The corners start inverted, with the minimum at the largest point and the maximum at the
    // smallest, so the first position measured sets both. With no objects measured, they stay
    // inverted.
    m_minimum = Point3d::maximum;
    m_maximum = Point3d::minimum;
    return true;
}

bool ExtentsEnumerator::IsValidObject(Object* object) const
{
    return object != nullptr && object->IsA(Geometric::classType) && Enumerator::IsValidObject(object);
}

bool ExtentsEnumerator::Enumerate(Object* object, int /*index*/)
{
    if (IsValidObject(object)) {
        Point3d position = static_cast<Geometric*>(object)->GetXYZ();
        m_minimum.Minimum(position);
        m_maximum.Maximum(position);
        ++m_count;
    }
    return true;
}

} // namespace Orlun_MolecularDataModel
