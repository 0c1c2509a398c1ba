/*
 * Builds a text-callout annotation tied to a Geometric target held as an OIV, which is resolved
 * against the tree only when Do runs. CreateTextCallout finds the annotation layer, clears the
 * selection and resolves the target, and only then creates the callout and selects it. IsSuitable
 * lets the command run only when the tree holds some Geometric object.
 */
#include "commands/CmdSproutTextCallout.h"

#include "commands/AnnotationLayer.h"
#include "datamodel/graphics/TextCalloutAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutTextCallout::CmdSproutTextCallout(const OIV& target, const std::string& text, int fontFamily, int fontSize,
                                           const Point2d& origin, const Color& outline, const Color& fill,
                                           double outlineWidth, double boxWidth, bool filled, bool outlined)
    : m_target(target), m_text(text), m_fontFamily(fontFamily), m_fontSize(fontSize), m_origin(origin),
      m_outline(outline), m_fill(fill), m_outlineWidth(outlineWidth), m_boxWidth(boxWidth), m_filled(filled),
      m_outlined(outlined)
{
}

Command* CmdSproutTextCallout::Copy() const
{
    return new CmdSproutTextCallout(*this);
}

bool CmdSproutTextCallout::CreateTextCallout(ChemDoc& doc) const
{
    TreeRoot& root = *doc.GetTreeRoot();
    Object* layer = AnnotationLayer::Find(root);
    // The selection is cleared before the target is resolved, so a vanished target still leaves
    // nothing selected.
    root.UnSelect(true);
    auto* target = static_cast<Geometric*>(m_target.GetObject(root, Geometric::classType));
    // No target means no callout, yet true is returned, so Do reports success.
    if (target == nullptr)
        return true;
    TextCalloutAnnotation* callout = TextCalloutAnnotation::Create(
        layer, m_text, m_origin, m_outline, static_cast<float>(m_outlineWidth), m_outlined, m_fill, m_filled,
        static_cast<TextPrimitive::FontFamily>(m_fontFamily), m_fontSize, static_cast<float>(m_boxWidth), target);
    // A null callout is not a failure either; only the selection step is skipped.
    if (callout != nullptr)
        callout->Select(false);
    return true;
}

bool CmdSproutTextCallout::Do(ChemDoc* doc)
{
    // The checks come first, because CreateTextCallout dereferences the tree root without testing
    // it.
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateTextCallout(*doc);
}

std::string CmdSproutTextCallout::GetName() const
{
    return "Create Text Callout";
}

bool CmdSproutTextCallout::IsSuitable(const ChemDoc* doc) const
{
    // Only the existence of some Geometric is checked, not the stored target, which may still fail
    // to resolve in Do.
    return doc != nullptr && doc->GetTreeRoot() != nullptr &&
           doc->GetTreeRoot()->FindDescendent(FilterType(Geometric::classType, Filter::include)) != nullptr;
}
