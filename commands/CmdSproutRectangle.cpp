/*
 * Do checks for a document and tree root. CreateRectangle then passes the origin, the size, the
 * outline width narrowed to float, the outline colour and flag, and the fill colour and flag to
 * RectangleAnnotation::Create, in the layer AnnotationLayer::Find returns. CreateRectangle always
 * reports true, so Do fails only without a document or root, and the selection is left alone.
 */
#include "commands/CmdSproutRectangle.h"

#include "commands/AnnotationLayer.h"
#include "datamodel/graphics/RectangleAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutRectangle::CmdSproutRectangle(const Point2d& origin, const Point2d& size, const Color& outline,
                                 const Color& fill, double outlineWidth, bool outlined, bool filled)
    : m_origin(origin), m_size(size), m_outline(outline), m_fill(fill), m_outlineWidth(outlineWidth),
      m_outlined(outlined), m_filled(filled)
{
}

Command* CmdSproutRectangle::Copy() const
{
    return new CmdSproutRectangle(*this);
}

bool CmdSproutRectangle::CreateRectangle(ChemDoc& doc) const
{
    RectangleAnnotation::Create(AnnotationLayer::Find(*doc.GetTreeRoot()), m_origin, m_size,
                               static_cast<float>(m_outlineWidth), m_outline, m_outlined, m_fill, m_filled);
    return true;
}

bool CmdSproutRectangle::Do(ChemDoc* doc)
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateRectangle(*doc);
}

std::string CmdSproutRectangle::GetName() const
{
    return "Create Rectangle";
}
