#pragma once
// Sets the style, font, font size and colour of the applicable annotations.
// Without a defined colour the default-colour flag gives each annotation its
// own default colour back. The style starts defined as 0.

#include "commands/CmdDisplayStyle.h"
#include "core/TextPrimitive.h"

class CmdDisplayStyleLabel : public CmdDisplayStyle {
public:
    using FontFamily = Orlun_MolecularDataModel::TextPrimitive::FontFamily;

    CmdDisplayStyleLabel();
    CmdDisplayStyleLabel(const CmdDisplayStyleLabel& other) = default;
    CmdDisplayStyleLabel& operator=(const CmdDisplayStyleLabel& other) = default;
    ~CmdDisplayStyleLabel() override;

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // An Annotation is selected, or nothing is selected and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    // The style, font, font size and colour that all applicable annotations share.
    void SetInitialValues(const TreeRoot* root) override;

    FontFamily GetFont() const { return m_font; }
    void SetFont(FontFamily font);
    void SetFont(long font);
    bool IsFontDefined() const { return m_fontDefined; }
    long GetFontSize() const { return m_fontSize; }
    void SetFontSize(long size);
    bool IsFontSizeDefined() const { return m_fontSizeDefined; }
    bool GetDefaultColor() const { return m_defaultColor; }
    // Stores the flag and undefines the colour.
    void SetDefaultColor(bool defaultColor);

private:
    FontFamily m_font = Orlun_MolecularDataModel::TextPrimitive::Helvetica;
    bool m_fontDefined = false;
    int32_t m_fontSize = 8;
    bool m_fontSizeDefined = false;
    bool m_defaultColor = true;
};
