#pragma once
// Adds a text string to the document's 2-D annotation layer and leaves it the
// only selected object.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"

#include <string>

class CmdSproutTextString : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutTextString(const std::string& text, int fontFamily, int fontSize, const Point2d& origin,
                        const Color& outline, const Color& fill, double outlineWidth, bool filled, bool outlined);

    // The "textstring" script line: x and y, then the rest of the line as the
    // text; null when a coordinate is not a number or there is no text.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

    const std::string& GetText() const { return m_text; }
    const Point2d& GetOrigin() const { return m_origin; }

private:
    bool CreateTextString(ChemDoc& doc) const;

    std::string m_text;
    int m_fontFamily;
    int m_fontSize;
    Point2d m_origin;
    Color m_outline;
    Color m_fill;
    double m_outlineWidth;
    bool m_filled;
    bool m_outlined;
};
