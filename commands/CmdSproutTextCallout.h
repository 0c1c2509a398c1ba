#pragma once
// Adds a text callout pointing at a Geometric object to the document's 2-D
// annotation layer and leaves it the only selected object. A target that no
// longer exists gets no callout; the run still succeeds.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <string>

class CmdSproutTextCallout : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using OIV = Orlun_MolecularDataModel::OIV;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutTextCallout(const OIV& target, const std::string& text, int fontFamily, int fontSize,
                         const Point2d& origin, const Color& outline, const Color& fill, double outlineWidth,
                         double boxWidth, bool filled, bool outlined);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // The tree holds a Geometric object.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    bool CreateTextCallout(ChemDoc& doc) const;

    OIV m_target;
    std::string m_text;
    int m_fontFamily;
    int m_fontSize;
    Point2d m_origin;
    Color m_outline;
    Color m_fill;
    double m_outlineWidth;
    double m_boxWidth;
    bool m_filled;
    bool m_outlined;
};
