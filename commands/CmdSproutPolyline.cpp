/*
 * Do checks for a document and tree root, then CreatePolyline passes the stored point array, the
 * colour and the width narrowed to float to PolylineAnnotation::Create, in the layer
 * AnnotationLayer::Find returns. CreatePolyline always reports true, so Do fails only when the
 * document or its root is missing.
 */
#include "commands/CmdSproutPolyline.h"

#include "commands/AnnotationLayer.h"
#include "datamodel/graphics/PolylineAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutPolyline::CmdSproutPolyline(const Point2d::Array& points, const Color& color, double width)
    : m_points(points), m_color(color), m_width(width)
{
}

Command* CmdSproutPolyline::Copy() const
{
    return new CmdSproutPolyline(*this);
}

bool CmdSproutPolyline::CreatePolyline(ChemDoc& doc) const
{
    PolylineAnnotation::Create(AnnotationLayer::Find(*doc.GetTreeRoot()), m_points, m_color,
                               static_cast<float>(m_width));
    return true;
}

bool CmdSproutPolyline::Do(ChemDoc* doc)
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreatePolyline(*doc);
}

std::string CmdSproutPolyline::GetName() const
{
    return "Create Polyline";
}
