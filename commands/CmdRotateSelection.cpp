/*
 * Rotates geometric objects in model space about a centre found in view space. Do picks the
 * objects, CreateTransform wraps the stored rotation between the view matrix, a shift to and from
 * the objects' mean position and the view's inverse, and RotateCollection applies that matrix to
 * each object. CreateTransform must run before RotateCollection for each set of objects, as it
 * leaves its result in m_transform. Merge multiplies in a later step's rotation and sums the
 * angles.
 */
#include "commands/CmdRotateSelection.h"

#include "commands/MovedObjects.h"
#include "commands/ScriptWords.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

Matrix4x4 Translation(const Point3d& offset)
{
    Matrix4x4 matrix(Matrix4x4::IdentityMatrix);
    matrix.SetTranslation(offset);
    return matrix;
}

// The inverse of the view matrix; the identity when it has none.
Matrix4x4 InverseOf(const Matrix4x4& matrix)
{
    Matrix4x4 inverse = matrix;
    if (!inverse.Invert())
        inverse.SetIdentity();
    return inverse;
}

// The active Geometric objects below root (selected ones, with selectedOnly)
// whose position is their own: the others follow their atoms. True when any
// Geometric object was taken into account.
bool CollectTurning(const Object& root, bool selectedOnly, OrdCollection& objects)
{
    bool any = false;
    MovedObjects::VisitActive(root, [&](Object& object) {
        if ((!selectedOnly || object.IsSelected()) && object.IsA(Geometric::classType)) {
            any = true;
            if (MovedObjects::HasOwnPosition(object))
                objects.Add(&object);
        }
        return true;
    });
    return any;
}

} // namespace

CmdRotateSelection::CmdRotateSelection() = default;

CmdRotateSelection::CmdRotateSelection(float x, float y, float z, bool flag) : m_x(x), m_y(y), m_z(z), m_flag(flag)
{
    m_rotation = Matrix4x4(Point3d::iVector, x) * Matrix4x4(Point3d::jVector, y) * Matrix4x4(Point3d::kVector, z);
}

CmdRotateSelection::~CmdRotateSelection() = default;

Command* CmdRotateSelection::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double angles[3] = {0.0, 0.0, 0.0};
    for (double& angle : angles)
        if (ScriptWords::ToNumber(ScriptWords::NextWord(rest), angle))
            angle = std::fmod(angle, 360.0);
    return new CmdRotateSelection(static_cast<float>(angles[0]), static_cast<float>(angles[1]),
                                  static_cast<float>(angles[2]), false);
}

Command* CmdRotateSelection::Copy() const
{
    return new CmdRotateSelection(*this);
}

std::string CmdRotateSelection::GetName() const
{
    // The trailing space keeps this name apart from CmdRotate's "Rotate", so the name checks in
    // both Merge methods never pair the two.
    return "Rotate ";
}

bool CmdRotateSelection::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot* root = doc->GetTreeRoot();
    OrdCollection selection;
    // Any selected Geometric object, even one that only follows its atoms, chooses this path, and
    // the whole selection then shares one centre.
    if (CollectTurning(*root, true, selection)) {
        CreateTransform(doc, selection, GetAngles());
        return RotateCollection(doc, selection);
    }
    // Each molecule with what lies below it, a molecule inside it included.
    OrdCollection molecules;
    MovedObjects::VisitActive(*root, [&](Object& object) {
        if (!object.IsA(Molecule::classType))
            return true;
        molecules.Add(&object);
        // Returning false stops the walk below this molecule.
        return false;
    });
    bool rotated = false;
    for (int i = 0; i < molecules.GetSize(); ++i) {
        OrdCollection objects;
        CollectTurning(*molecules[i], false, objects);
        CreateTransform(doc, objects, GetAngles());
        // Each molecule gets its own centre and transform; RotateCollection returns true, so Do
        // fails here only when no molecule was found.
        rotated = RotateCollection(doc, objects);
    }
    return rotated;
}

void CmdRotateSelection::CreateTransform(const ChemDoc* doc, const OrdCollection& objects, const Point3d&)
{
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int i = 0; i < objects.GetSize(); ++i) {
        const auto* object = static_cast<const Geometric*>(objects[i]);
        const Point3d position = object->GetXYZ();
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += position[axis];
        ++count;
    }
    const Matrix4x4& view = *doc->GetMatrix();
    Point3d center;
    // Example: objects at (0,0,0) and (2,0,0) give the mean (1,0,0), which is then mapped into
    // view space; with no objects the centre keeps Point3d's default value.
    if (count > 0)
        center = view.Transform(Point3d(sum[0] / count, sum[1] / count, sum[2] / count));
    // Taken in the order the factors are listed: into view space, centre to the origin, rotate,
    // shift back, back to model space; the angles argument is not read.
    m_transform = view * Translation(-center) * m_rotation * Translation(center) * InverseOf(view);
}

bool CmdRotateSelection::RotateCollection(const ChemDoc*, const OrdCollection& objects) const
{
    for (int i = 0; i < objects.GetSize(); ++i) {
        static_cast<Geometric*>(objects[i])->Transform(m_transform);
    }
    return true;
}

bool CmdRotateSelection::Merge(const Command* other)
{
    if (other == nullptr || other->GetName() != GetName())
        return false;
    const auto* newer = dynamic_cast<const CmdRotateSelection*>(other);
    if (newer == nullptr)
        return false;
    // The older turn comes first in the product; the summed angles only feed GetAngles, as the
    // rotation is never rebuilt from them.
    m_rotation = m_rotation * newer->m_rotation;
    m_x += newer->m_x;
    m_y += newer->m_y;
    m_z += newer->m_z;
    m_flag = newer->m_flag;
    return true;
}
