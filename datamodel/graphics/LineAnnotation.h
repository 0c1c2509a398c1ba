#pragma once
// A straight line over the 3-D scene, between two overlay points.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Geometric2d.h"

#include <string>

namespace Orlun_MolecularDataModel {

class LineAnnotation : public Geometric2d {
    DECLARE_MODEL_CLASS(LineAnnotation)

public:
    LineAnnotation() = default;
    // Both points at the origin, width 1.
    explicit LineAnnotation(Object* parent);

    // Keys "Points" (byte block) and "LineWidth" (float).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // "LineWidth" ("%.4f", any number); other names go to Geometric2d.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // One segment, and a handle at each end while selected.
    void NormalDisplay(DisplayList3D& list) override;

    void GetPoints(Point2d::Array& points) const { points = m_points; }
    // The first two points; an array of fewer keeps the line as it is.
    void SetPoints(const Point2d::Array& points);
    float GetLineWidth() const { return m_lineWidth; }
    void SetLineWidth(float width) { m_lineWidth = width; }

    // A LineAnnotation target is updated itself; else a new line is made under
    // target. Null for a null target.
    static LineAnnotation* Create(Object* target, const Point2d& start, const Point2d& end, Color color, float width);

protected:
    LineAnnotation(const LineAnnotation& other) = default;

private:
    Point2d::Array m_points{Point2d(), Point2d()};
    float m_lineWidth = 1.0f;
};

} // namespace Orlun_MolecularDataModel
