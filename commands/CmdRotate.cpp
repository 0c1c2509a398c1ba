/*
 * Parses, applies and merges view rotations: Create turns the script angles into a matrix, Do
 * multiplies the document's model matrix by it in place, and Merge folds later rotations of the
 * same kind into this command.
 */
#include "commands/CmdRotate.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

CmdRotate::CmdRotate() : m_rotation(Matrix4x4::IdentityMatrix) {}

CmdRotate::CmdRotate(float x, float y, float z, int absolute) : m_absolute(absolute)
{
    m_rotation = Matrix4x4(X, x) * Matrix4x4(Y, y) * Matrix4x4(Z, z);
}

CmdRotate::CmdRotate(const Matrix4x4& rotation, int absolute) : m_rotation(rotation), m_absolute(absolute) {}

Command* CmdRotate::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double angles[3] = {0.0, 0.0, 0.0};
    for (double& angle : angles) {
        ScriptWords::ToNumber(ScriptWords::NextWord(rest), angle);
        angle = std::fmod(angle, 360.0);
    }
    // Example: "90 30 400 true" gives x 90, y -30 after negation, z 40 since fmod(400, 360) is 40,
    // and absolute 1; any other fourth word gives 0.
    const int absolute = ScriptWords::IsKeyword(ScriptWords::NextWord(rest), "true") ? 1 : 0;
    return new CmdRotate(static_cast<float>(angles[0]), static_cast<float>(-angles[1]), static_cast<float>(angles[2]),
                         absolute);
}

Command* CmdRotate::Copy() const
{
    return new CmdRotate(*this);
}

bool CmdRotate::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    Matrix4x4& matrix = *doc->GetMatrix();
    if (m_absolute != 0) {
        // The fourth row is reset to 0 0 0 1 and the rest inverted; when no inverse exists the
        // matrix is left as it is and R applies on top of the current view.
        Matrix4x4 ownRotation = matrix;
        ownRotation.Set(3, 0, 0.0);
        ownRotation.Set(3, 1, 0.0);
        ownRotation.Set(3, 2, 0.0);
        ownRotation.Set(3, 3, 1.0);
        if (ownRotation.Invert())
            matrix *= ownRotation;
    }
    matrix *= m_rotation;
    return true;
}

bool CmdRotate::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdRotate*>(other);
    if (newer == nullptr || newer->m_absolute != m_absolute)
        return false;
    if (m_absolute != 0)
        m_rotation = newer->m_rotation;
    else
        m_rotation *= newer->m_rotation;
    return true;
}
