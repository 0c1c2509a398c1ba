/*
 * Do checks for a document and tree root, then CreateLine passes both endpoints, the colour and
 * the width narrowed to float to LineAnnotation::Create, in the layer AnnotationLayer::Find
 * returns. CreateLine always reports true, so Do fails only without a document or root.
 */
#include "commands/CmdSproutLine.h"

#include "commands/AnnotationLayer.h"
#include "datamodel/graphics/LineAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutLine::CmdSproutLine(const Point2d& from, const Point2d& to, const Color& color, double width)
    : m_from(from), m_to(to), m_color(color), m_width(width)
{
}

Command* CmdSproutLine::Copy() const
{
    return new CmdSproutLine(*this);
}

bool CmdSproutLine::CreateLine(ChemDoc& doc) const
{
    LineAnnotation::Create(AnnotationLayer::Find(*doc.GetTreeRoot()), m_from, m_to, m_color,
                           static_cast<float>(m_width));
    return true;
}

bool CmdSproutLine::Do(ChemDoc* doc)
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateLine(*doc);
}

std::string CmdSproutLine::GetName() const
{
    return "Create Line";
}
