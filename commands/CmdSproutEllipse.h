/*
 * Holds an ellipse's 2-D origin and size, outline and fill colours, outline width and two flags,
 * all set at construction and used unchanged by each Do.
 */
#pragma once
// Adds an ellipse to the document's 2-D annotation layer; the selection stays.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"

class CmdSproutEllipse : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutEllipse(const Point2d& origin, const Point2d& size, const Color& outline, const Color& fill,
                    double outlineWidth, bool outlined, bool filled);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    bool CreateEllipse(ChemDoc& doc) const;

    Point2d m_origin;
    Point2d m_size;
    Color m_outline;
    Color m_fill;
    // Kept as double and narrowed to float only when the ellipse is created.
    double m_outlineWidth;
    bool m_outlined;
    bool m_filled;
};
