/*
 * Applies a label display command to the applicable annotations and reads back the values they
 * share. Execute writes only the defined values, and a defined colour takes precedence over the
 * default-colour flag. SetInitialValues compares each annotation with the first and defines only
 * what all of them share.
 */
#include "commands/CmdDisplayStyleLabel.h"

#include "datamodel/graphics/Annotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdDisplayStyleLabel::CmdDisplayStyleLabel()
{
    // The style is defined from the start as 0, so Execute sets style 0 unless a caller changes
    // it.
    SetStyle(0);
}

CmdDisplayStyleLabel::~CmdDisplayStyleLabel() = default;

Command* CmdDisplayStyleLabel::Copy() const
{
    return new CmdDisplayStyleLabel(*this);
}

void CmdDisplayStyleLabel::SetFont(FontFamily font)
{
    m_font = font;
    m_fontDefined = true;
}

void CmdDisplayStyleLabel::SetFont(long font)
{
    // The number is cast straight to the font enumeration, with no range check.
    SetFont(static_cast<FontFamily>(font));
}

void CmdDisplayStyleLabel::SetFontSize(long size)
{
    // The size is narrowed to 32 bits when stored.
    m_fontSize = static_cast<int32_t>(size);
    m_fontSizeDefined = true;
}

void CmdDisplayStyleLabel::SetDefaultColor(bool defaultColor)
{
    m_defaultColor = defaultColor;
    // Undefining the colour lets Execute reach its default-colour branch, which it takes only when
    // no colour is defined.
    UndefineColor();
}

bool CmdDisplayStyleLabel::Execute(ChemDoc* doc)
{
    if (doc == nullptr)
        return true;
    OrdCollection annotations;
    doc->GetTreeRoot()->GetApplicableObjects(annotations, Annotation::classType);
    for (int i = 0; i < annotations.GetSize(); ++i) {
        auto* annotation = static_cast<Annotation*>(annotations[i]);
        if (IsStyleDefined())
            annotation->SetDisplayStyle(static_cast<int>(GetStyle()));
        if (m_fontDefined)
            annotation->SetFont(m_font);
        if (m_fontSizeDefined)
            annotation->SetFontSize(m_fontSize);
        // A defined colour wins; only without one does the default-colour flag give each
        // annotation back its own default.
        if (IsColorDefined())
            annotation->SetColor(GetColor());
        else if (m_defaultColor)
            annotation->SetDefaultColor();
    }
    return true;
}

bool CmdDisplayStyleLabel::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->CheckForObjects(FilterType(Annotation::classType, Filter::include));
}

void CmdDisplayStyleLabel::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    OrdCollection annotations;
    // The applicable-object query only reads the tree.
    if (const_cast<TreeRoot*>(root)->GetApplicableObjects(annotations, Annotation::classType) == 0)
        return;
    // annotations[0] exists because the count was non-zero.
    const auto* first = static_cast<const Annotation*>(annotations[0]);
    const int style = first->GetDisplayStyle();
    const FontFamily font = first->GetFont();
    const int fontSize = first->GetFontSize();
    const Color color = first->GetColor();
    bool sameStyle = true;
    bool sameFont = true;
    bool sameFontSize = true;
    bool sameColor = true;
    // The scan stops as soon as all four values differ, since nothing further could become shared.
    for (int i = 1; i < annotations.GetSize() && (sameStyle || sameFont || sameFontSize || sameColor); ++i) {
        const auto* annotation = static_cast<const Annotation*>(annotations[i]);
        sameStyle = sameStyle && annotation->GetDisplayStyle() == style;
        sameFont = sameFont && annotation->GetFont() == font;
        sameFontSize = sameFontSize && annotation->GetFontSize() == fontSize;
        sameColor = sameColor && annotation->GetColor() == color;
    }
    if (sameStyle)
        SetStyle(style);
    if (sameFont)
        SetFont(font);
    if (sameFontSize)
        SetFontSize(fontSize);
    if (sameColor)
        SetColor(color);
}
