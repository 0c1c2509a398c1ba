/*
 * Builds a text-box annotation, either from its full constructor or from a parsed script line, and
 * adds it under the layer that AnnotationLayer::Find returns. Create reads x, y and a width from
 * the line's leading words, takes the rest of the line as the text and fills in fixed style
 * defaults. Do checks the document and its tree, then CreateTextBox clears the selection, creates
 * the box and selects it.
 */
#include "commands/CmdSproutTextBox.h"

#include "commands/AnnotationLayer.h"
#include "commands/ScriptWords.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

CmdSproutTextBox::CmdSproutTextBox(const std::string& text, int fontFamily, int fontSize, const Point2d& origin,
                                   const Color& outline, const Color& fill, double outlineWidth, double boxWidth,
                                   bool filled, bool outlined)
    : m_text(text), m_fontFamily(fontFamily), m_fontSize(fontSize), m_origin(origin), m_outline(outline),
      m_fill(fill), m_outlineWidth(outlineWidth), m_boxWidth(boxWidth), m_filled(filled), m_outlined(outlined)
{
}

Command* CmdSproutTextBox::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    if (!ScriptWords::ToNumber(ScriptWords::NextWord(rest), x) || !ScriptWords::ToNumber(ScriptWords::NextWord(rest), y) ||
        !ScriptWords::ToNumber(ScriptWords::NextWord(rest), width))
        return nullptr;
    // The width is a whole number of units.
    width = std::trunc(width);
    // The negated test also refuses a NaN; after truncation 0.7 becomes 0 and is refused, while
    // 3.9 becomes 3.
    if (!(width > 0.0))
        return nullptr;
    const std::string text = ScriptWords::RestOfLine(rest);
    if (text.empty())
        return nullptr;
    // Script-made boxes get fixed defaults: font size 8, outline width 1, outlined but not filled.
    return new CmdSproutTextBox(text, TextPrimitive::Helvetica, 8, Point2d(x, y), Color::White(), Color::Blue(), 1.0,
                                width, false, true);
}

Command* CmdSproutTextBox::Copy() const
{
    return new CmdSproutTextBox(*this);
}

bool CmdSproutTextBox::CreateTextBox(ChemDoc& doc) const
{
    TreeRoot& root = *doc.GetTreeRoot();
    Object* layer = AnnotationLayer::Find(root);
    // The selection is cleared before creation, so the box selected below ends up the only
    // selected object.
    root.UnSelect(true);
    TextBoxAnnotation* box = TextBoxAnnotation::Create(
        layer, m_text, m_origin, m_outline, static_cast<float>(m_outlineWidth), m_outlined, m_fill, m_filled,
        static_cast<TextPrimitive::FontFamily>(m_fontFamily), m_fontSize, static_cast<float>(m_boxWidth));
    // The run succeeds even when no box comes back; only the selection step is skipped.
    if (box != nullptr)
        box->Select(false);
    return true;
}

bool CmdSproutTextBox::Do(ChemDoc* doc)
{
    // The checks must come first, because CreateTextBox dereferences the tree root without testing
    // it.
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateTextBox(*doc);
}

std::string CmdSproutTextBox::GetName() const
{
    return "Create Text Box";
}
