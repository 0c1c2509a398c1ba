#pragma once
// A line through any number of overlay points, drawn in order.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Geometric2d.h"

#include <string>

namespace Orlun_MolecularDataModel {

class PolylineAnnotation : public Geometric2d {
    DECLARE_MODEL_CLASS(PolylineAnnotation)

public:
    PolylineAnnotation() = default;
    // No point, width 1.
    explicit PolylineAnnotation(Object* parent);

    // Keys "Points" (byte block) and "LineWidth" (float).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "LineWidth" ("%.4f", any number); other names go to Geometric2d.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // A segment between each two consecutive points, and a handle at every
    // point while selected; nothing with fewer than two points.
    void NormalDisplay(DisplayList3D& list) override;

    void GetPoints(Point2d::Array& points) const { points = m_points; }
    void SetPoints(const Point2d::Array& points) { m_points = points; }
    float GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(float width) { m_lineWidth = width; }

    // A PolylineAnnotation target is updated itself; else a new polyline is
    // made under target. Null for a null target.
    static PolylineAnnotation* Create(Object* target, const Point2d::Array& points, Color color, float width);

protected:
    PolylineAnnotation(const PolylineAnnotation& other) = default;

private:
    Point2d::Array m_points;
    float m_lineWidth = 1.0f;
};

} // namespace Orlun_MolecularDataModel
