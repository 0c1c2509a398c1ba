#pragma once
// An Object with a position on the screen plane, for two-dimensional
// annotations (text boxes, shapes). SetXY raises the Geometric2d level's event 1;
// Translate moves the object silently.

#include "core/Point2d.h"
#include "datamodel/objects/PositionedObject.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Geometric2d : public PositionedObject<Geometric2d, Point2d> {
    DECLARE_MODEL_CLASS(Geometric2d)

public:
    static constexpr const char* positionKey = "XY";

    enum EventCode : unsigned short {
        eventMoved = 1,
    };

    Geometric2d() = default;
    explicit Geometric2d(Object* parent);

    // The legacy form keeps no position: it is the Object form.

    // "XY" ("%.4f %.4f"; both numbers needed to set it) and "X", "Y" ("%.4f"),
    // compared without regard to case; other names go to Object.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    virtual Point2d GetXY() const;
    // Raises eventMoved.
    virtual void SetXY(const Point2d& position);
    // Translate(delta); other is not used.
    virtual void Translate(const Point2d& delta, const Point2d& other);
    // Adds delta to the position without an event.
    virtual void Translate(const Point2d& delta);
    // The mean position of the Geometric2d descendants; the own position without any.
    virtual Point2d CalculateCenter() const;
    // The bounding box of the positions of the Geometric2d descendants: the
    // component-wise maximum (first) and minimum (second); the own position for
    // both without any.
    virtual void CalculateExtents(Point2d& first, Point2d& second) const;

protected:
    // The position is copied, the event mask not.
    Geometric2d(const Geometric2d& other) = default;
};

} // namespace Orlun_MolecularDataModel
