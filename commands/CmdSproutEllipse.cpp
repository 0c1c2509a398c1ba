/*
 * Do checks for a document and tree root, then CreateEllipse hands the stored geometry, colours,
 * flags and width (narrowed to float) to EllipseAnnotation::Create, in the layer that
 * AnnotationLayer::Find returns for that root. CreateEllipse always reports true, so Do succeeds
 * whenever the root exists.
 */
#include "commands/CmdSproutEllipse.h"

#include "commands/AnnotationLayer.h"
#include "datamodel/graphics/EllipseAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSproutEllipse::CmdSproutEllipse(const Point2d& origin, const Point2d& size, const Color& outline,
                                 const Color& fill, double outlineWidth, bool outlined, bool filled)
    : m_origin(origin), m_size(size), m_outline(outline), m_fill(fill), m_outlineWidth(outlineWidth),
      m_outlined(outlined), m_filled(filled)
{
}

Command* CmdSproutEllipse::Copy() const
{
    return new CmdSproutEllipse(*this);
}

bool CmdSproutEllipse::CreateEllipse(ChemDoc& doc) const
{
    EllipseAnnotation::Create(AnnotationLayer::Find(*doc.GetTreeRoot()), m_origin, m_size,
                               static_cast<float>(m_outlineWidth), m_outline, m_outlined, m_fill, m_filled);
    return true;
}

bool CmdSproutEllipse::Do(ChemDoc* doc)
{
    // The checks short-circuit, so CreateEllipse never runs without a root.
    return doc != nullptr && doc->GetTreeRoot() != nullptr && CreateEllipse(*doc);
}

std::string CmdSproutEllipse::GetName() const
{
    return "Create Ellipse";
}
