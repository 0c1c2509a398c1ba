#pragma once
// An Object with a position in model space: atoms, bonds, molecules, chains,
// cells, monitors and surfaces derive from it. Moving it raises the Geometric
// level's event 1.

#include "core/Color.h"
#include "core/Point3d.h"
#include "datamodel/objects/PositionedObject.h"

#include <string>

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class Matrix4x4;

class Geometric : public PositionedObject<Geometric, Point3d> {
    DECLARE_MODEL_CLASS(Geometric)

public:
    static constexpr const char* positionKey = "XYZ";

    enum EventCode : unsigned short {
        eventMoved = 1,
    };

    Geometric() = default;
    explicit Geometric(Object* parent);

    // The legacy form: the Object part, then the position.
    void Serialize(CArchive& ar) override;
    // "XYZ" ("%.4f %.4f %.4f"; all three numbers needed to set it) and "X", "Y",
    // "Z" ("%.4f"), compared without regard to case; other names go to Object.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    virtual Point3d GetXYZ() const;
    // Raises eventMoved.
    virtual void SetXYZ(const Point3d& position);
    // About the line through a and b.
    virtual void Rotate(const Point3d& a, const Point3d& b, double degrees);
    // About the axis through the origin.
    virtual void Rotate(const Point3d& axis, double degrees);
    virtual void Transform(const Matrix4x4& m);
    virtual void Translate(const Point3d& delta);
    // The mean position of the Geometric descendants; the own position without any.
    virtual Point3d CalculateCenter() const;
    // The component-wise maximum (first) and minimum (second) of the positions of
    // the Geometric descendants; the own position for both without any.
    virtual void CalculateExtents(Point3d& first, Point3d& second) const;
    // Where annotations of the object are drawn: the maximum corner of the extents.
    virtual Point3d GetAnnotationXYZ() const;

    // A marker for objects without a shape of their own: three short lines
    // through the position and a pickable dot at it.
    void DisplayJack(const Color& color, unsigned id, DisplayList3D& list) const;

protected:
    // The position is copied, the event mask not.
    Geometric(const Geometric& other) = default;
};

} // namespace Orlun_MolecularDataModel
