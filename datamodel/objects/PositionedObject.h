#pragma once
// What Geometric and Geometric2d share: an Object with a position of type
// Point, kept under one key of the keyed form, and a class level of events of
// its own (Level's type, one mask byte). Not a model class: Level registers
// itself directly under Object and names its key as Level::positionKey.

#include "datamodel/objects/Object.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

template <class Level, class Point>
class PositionedObject : public Object {
public:
    // The position in an embedded archive under Level::positionKey; read back
    // without an event.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;
    // Object's, then the position.
    int GetProperties(ObjectProperty::Array& properties) const override;

protected:
    PositionedObject() = default;
    explicit PositionedObject(Object* parent) : Object(parent), m_levelEventMask(AncestorTreeMask(Level::classType))
    {
    }
    // The position is copied; the event mask starts empty, as registrations are not copied.
    PositionedObject(const PositionedObject& other) : Object(other), m_position(other.m_position) {}

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == Level::classType ? (m_levelEventMask & code) != 0
                                             : Object::IsEventMaskSet(classType, code);
    }
    void DoNotify(unsigned classType, unsigned short code, const char* attribute = nullptr)
    {
        RaiseEvent(classType, code, attribute, IsEventMaskSet(classType, code));
    }

    // The component-wise maximum and minimum of position() over the Level
    // descendants; false, with both untouched, without any.
    bool DescendentExtents(Point (Level::*position)() const, Point& maximum, Point& minimum) const;

    Point m_position;

private:
    uint8_t m_levelEventMask = 0;
};

} // namespace Orlun_MolecularDataModel
