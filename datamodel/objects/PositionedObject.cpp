/*
 * Implements what the two positioned levels share: storing the position, a class-level event mask,
 * listing properties and finding descendant extents. It explicitly instantiates the 3D and 2D
 * Level/Point pairs.
 */
#include "datamodel/objects/PositionedObject.h"

#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

template <class Level, class Point>
void PositionedObject<Level, Point>::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                            Storage* storage)
{
    // Counting adds one slot, for the position, to what Object counts.
    if (mode == modeCount) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive position;
        position.WriteEmbeddedArchive([this](CArchive& inner) { inner << m_position; });
        Storage::WriteProperty(ar, index, Level::positionKey, position);
    } else if (mode == modeValue && key == Level::positionKey) {
        Point position;
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { inner >> position; });
        m_position = position;
    } else {
        // Any other mode or key, including loading of Object's own keys, is handled by Object.
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

template <class Level, class Point>
void PositionedObject<Level, Point>::SetEventMask(unsigned classType, unsigned short code)
{
    // Only the low byte of code fits the one-byte level mask; masks for other class types are kept
    // by Object.
    if (classType == Level::classType)
        m_levelEventMask = static_cast<uint8_t>(m_levelEventMask | (code & 0xFF));
    else
        Object::SetEventMask(classType, code);
}

template <class Level, class Point>
void PositionedObject<Level, Point>::UnsetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Level::classType)
        m_levelEventMask = static_cast<uint8_t>(m_levelEventMask & ~code);
    else
        Object::UnsetEventMask(classType, code);
}

template <class Level, class Point>
void PositionedObject<Level, Point>::ClearEventMask()
{
    m_levelEventMask = 0;
    Object::ClearEventMask();
}

template <class Level, class Point>
int PositionedObject<Level, Point>::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    // The position is appended after Object's entries, and the count returned includes both.
    properties.push_back(GetPropertyAsObjectProperty(Level::positionKey));
    return static_cast<int>(properties.size());
}

template <class Level, class Point>
bool PositionedObject<Level, Point>::DescendentExtents(Point (Level::*position)() const, Point& maximum,
                                                       Point& minimum) const
{
    // The first Level descendant sets both bounds and later ones widen them component-wise. For
    // example, points (1,5) and (3,2) give maximum (3,5) and minimum (1,2).
    bool any = false;
    VisitDescendents([&](Object& object) {
        if (object.IsA(Level::classType)) {
            const Point p = (static_cast<Level&>(object).*position)();
            if (any) {
                maximum.Maximum(p);
                minimum.Minimum(p);
            } else {
                maximum = minimum = p;
                any = true;
            }
        }
        return false;
    });
    return any;
}

// Only these two pairs are compiled here, so any other Level and Point pair has no member
// definitions to link against.
template class PositionedObject<Geometric, Point3d>;
template class PositionedObject<Geometric2d, Point2d>;

} // namespace Orlun_MolecularDataModel
