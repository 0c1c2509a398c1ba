/*
 * Shifts the view by right-multiplying the document's model matrix with a translation. Create
 * reads the three offsets from a script line, and Merge sums the offsets of consecutive view
 * shifts into one undo step.
 */
#include "commands/CmdTranslate.h"

#include "commands/ScriptWords.h"
#include "core/Matrix4x4.h"
#include "datamodel/objects/ChemDoc.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

CmdTranslate::CmdTranslate(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

CmdTranslate::CmdTranslate(const Point3d& offset)
    : m_x(static_cast<float>(offset.GetX())), m_y(static_cast<float>(offset.GetY())),
      m_z(static_cast<float>(offset.GetZ()))
{
}

Command* CmdTranslate::Create(const char* args)
{
    // A null argument text reads as empty.
    std::string rest = args != nullptr ? args : "";
    double offsets[3] = {0.0, 0.0, 0.0};
    for (double& offset : offsets)
        ScriptWords::ToNumber(ScriptWords::NextWord(rest), offset);
    return new CmdTranslate(static_cast<float>(offsets[0]), static_cast<float>(offsets[1]),
                            static_cast<float>(offsets[2]));
}

Command* CmdTranslate::Copy() const
{
    return new CmdTranslate(*this);
}

bool CmdTranslate::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(m_x, m_y, m_z);
    *doc->GetMatrix() *= translation;
    return true;
}

bool CmdTranslate::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdTranslate*>(other);
    if (newer == nullptr)
        return false;
    // The sums are formed in float, e.g. an x of 1.5 followed by 2.25 merges to 3.75.
    const float x = m_x + newer->m_x;
    const float y = m_y + newer->m_y;
    const float z = m_z + newer->m_z;
    // A sum beyond the floats would not replay the two shifts: two undo steps.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return false;
    m_x = x;
    m_y = y;
    m_z = z;
    return true;
}
