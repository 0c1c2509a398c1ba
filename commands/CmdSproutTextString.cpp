/*
 * Builds a text-string annotation, either from its full constructor or from a parsed script line,
 * and adds it under the layer that AnnotationLayer::Find returns. Create reads two coordinates,
 * takes the rest of the line as the text and applies fixed style defaults. Do checks the document
 * and its tree, then CreateTextString clears the selection, creates the string and selects it.
 */
#include "commands/CmdSproutTextString.h"

#include "commands/AnnotationLayer.h"
#include "commands/ScriptWords.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutTextString::CmdSproutTextString(const std::string& text, int fontFamily, int fontSize,
                                         const Point2d& origin, const Color& outline, const Color& fill,
                                         double outlineWidth, bool filled, bool outlined)
    : m_text(text), m_fontFamily(fontFamily), m_fontSize(fontSize), m_origin(origin), m_outline(outline),
      m_fill(fill), m_outlineWidth(outlineWidth), m_filled(filled), m_outlined(outlined)
{
}

Command* CmdSproutTextString::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double x = 0.0;
    double y = 0.0;
    // Unlike the text box, no width is read: everything after the second word is the text.
    if (!ScriptWords::ToNumber(ScriptWords::NextWord(rest), x) || !ScriptWords::ToNumber(ScriptWords::NextWord(rest), y))
        return nullptr;
    const std::string text = ScriptWords::RestOfLine(rest);
    if (text.empty())
        return nullptr;
    // Script-made strings have both the outline and fill flags off, although the colours and the
    // width of 1 are still stored.
    return new CmdSproutTextString(text, TextPrimitive::Helvetica, 8, Point2d(x, y), Color::White(), Color::Blue(),
                                   1.0, false, false);
}

Command* CmdSproutTextString::Copy() const
{
    return new CmdSproutTextString(*this);
}

bool CmdSproutTextString::CreateTextString(ChemDoc& doc) const
{
    TreeRoot& root = *doc.GetTreeRoot();
    Object* layer = AnnotationLayer::Find(root);
    // Clearing first makes the new string, selected below, the only selected object.
    root.UnSelect(true);
    TextStringAnnotation* text = TextStringAnnotation::Create(
        layer, m_text, m_origin, m_outline, static_cast<float>(m_outlineWidth), m_outlined, m_fill, m_filled,
        static_cast<TextPrimitive::FontFamily>(m_fontFamily), m_fontSize);
    // A null result still counts as success; only the selection is skipped.
    if (text != nullptr)
        text->Select(false);
    return true;
}

bool CmdSproutTextString::Do(ChemDoc* doc)
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateTextString(*doc);
}

std::string CmdSproutTextString::GetName() const
{
    return "Create Text String";
}
