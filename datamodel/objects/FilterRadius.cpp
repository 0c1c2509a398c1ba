#include "datamodel/objects/FilterRadius.h"

#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

FilterRadius::FilterRadius(const OrdCollection& centres, double radius, FilterMode mode)
    : Filter(mode), m_radius(radius)
{
    for (int i = 0; i < centres.GetSize(); ++i) {
        const Object* object = centres.GetAt(i);
        if (object != nullptr && object->IsA(Geometric::classType))
            m_centres.push_back(static_cast<const Geometric*>(object)->GetXYZ());
    }
}

FilterRadius::~FilterRadius() = default;

Filter* FilterRadius::Copy() const
{
    return new FilterRadius(*this);
}

bool FilterRadius::IsValidObject(const Object* object) const
{
    return object != nullptr && object->IsA(Geometric::classType);
}

bool FilterRadius::DoTest(const Object* object) const
{
    if (!IsValidObject(object))
        return false;
    const Point3d position = static_cast<const Geometric*>(object)->GetXYZ();
    for (const Point3d& centre : m_centres)
        if (Distance(position, centre) <= m_radius)
            return true;
    return false;
}

} // namespace Orlun_MolecularDataModel
