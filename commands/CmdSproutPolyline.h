/*
 * Holds a polyline's point array, colour and width, fixed at construction and passed unchanged on
 * every Do.
 */
#pragma once
// Adds a polyline to the document's 2-D annotation layer; the selection stays.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"

class CmdSproutPolyline : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutPolyline(const Point2d::Array& points, const Color& color, double width);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    bool CreatePolyline(ChemDoc& doc) const;

    // Passed whole to the annotation; no point count is checked here.
    Point2d::Array m_points;
    Color m_color;
    // Narrowed to float when the polyline is created.
    double m_width;
};
