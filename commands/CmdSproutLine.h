/*
 * Holds a line's two 2-D endpoints, colour and width, set at construction and used unchanged on
 * every Do, so a copied command draws the same line.
 */
#pragma once
// Adds a line to the document's 2-D annotation layer; the selection stays.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"

class CmdSproutLine : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutLine(const Point2d& from, const Point2d& to, const Color& color, double width);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    bool CreateLine(ChemDoc& doc) const;

    Point2d m_from;
    Point2d m_to;
    Color m_color;
    // Narrowed to float at creation.
    double m_width;
};
