/*
 * Rotates stored atom references about a fixed axis. Do builds one rotation matrix from the axis
 * direction, a point on the axis and the angle, and applies it to each reference that still
 * resolves to a Geometric object. Merge folds a later step into this one by summing the angles.
 */
#include "commands/CmdTorsion.h"

#include "core/Matrix4x4.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdTorsion::CmdTorsion(const Point3d& axisDirection, const Point3d& axisPoint, const OIV::Array& atoms, double angle)
    : m_axisDirection(axisDirection), m_axisPoint(axisPoint), m_atoms(atoms), m_angle(angle)
{
}

CmdTorsion::~CmdTorsion() = default;

Command* CmdTorsion::Copy() const
{
    return new CmdTorsion(*this);
}

std::string CmdTorsion::GetName() const
{
    return "Torsion";
}

bool CmdTorsion::Do(ChemDoc* doc)
{
    // A zero angle leaves every position unchanged, so it succeeds even before the document is
    // checked.
    if (m_angle == 0.0)
        return true;
    if (doc == nullptr)
        return false;
    Matrix4x4 rotation(Matrix4x4::IdentityMatrix);
    rotation.SetRotation(m_axisDirection, m_axisPoint, m_angle);
    const TreeRoot& root = *doc->GetTreeRoot();
    for (const OIV& reference : m_atoms)
        if (auto* object = static_cast<Geometric*>(reference.GetObject(root, Geometric::classType)))
            object->SetXYZ(rotation.Transform(object->GetXYZ()));
    return true;
}

bool CmdTorsion::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdTorsion*>(other);
    // Merging holds only when both steps turn exactly the same atoms about the same axis; then
    // turns of 5 and 10 equal one turn of 15.
    if (newer == nullptr || newer->m_axisDirection != m_axisDirection || newer->m_axisPoint != m_axisPoint ||
        newer->m_atoms != m_atoms)
        return false;
    m_angle += newer->m_angle;
    return true;
}
