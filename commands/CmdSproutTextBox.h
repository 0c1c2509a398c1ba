#pragma once
// Adds a text box to the document's 2-D annotation layer and leaves it the
// only selected object.

#include "core/Color.h"
#include "core/Point2d.h"
#include "datamodel/objects/Command.h"

#include <string>

class CmdSproutTextBox : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Color = Orlun_MolecularDataModel::Color;
    using Point2d = Orlun_MolecularDataModel::Point2d;

    CmdSproutTextBox(const std::string& text, int fontFamily, int fontSize, const Point2d& origin,
                     const Color& outline, const Color& fill, double outlineWidth, double boxWidth, bool filled,
                     bool outlined);

    // The "textbox" script line: x, y and a box width above 0, then the rest
    // of the line as the text; null when a number is missing or bad or there
    // is no text.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

    const std::string& GetText() const { return m_text; }
    const Point2d& GetOrigin() const { return m_origin; }
    double GetBoxWidth() const { return m_boxWidth; }
    int GetFontFamily() const { return m_fontFamily; }
    int GetFontSize() const { return m_fontSize; }
    const Color& GetOutline() const { return m_outline; }
    bool IsFilled() const { return m_filled; }
    bool IsOutlined() const { return m_outlined; }

private:
    bool CreateTextBox(ChemDoc& doc) const;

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
