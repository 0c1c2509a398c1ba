/*
 * A Geometric object that holds one triangle mesh primitive. Every path that replaces the mesh
 * stamps the mesh's ID with this object's OID: construction, both assignments, Serialize and the
 * property read at modeAfter. Rotate and Translate build a matrix and go through Transform, which
 * changes the mesh and notifies eventMoved. Display works on a copy, so selection colouring never
 * touches the stored vertex colours.
 */
#include "datamodel/graphics/TriangleMeshObject.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TriangleMeshObject, Geometric)

namespace {

const char meshKey[] = "TriangleMeshObject TriangleMeshPrimitive";

} // namespace

TriangleMeshObject::TriangleMeshObject(Object* parent) : Geometric(parent)
{
    // Both constructors set display style 1 and stamp the mesh with this object's OID.
    SetDisplayStyle(1);
    m_mesh.SetID(GetOID());
}

TriangleMeshObject::TriangleMeshObject(Object* parent, const TriangleMeshPrimitive& mesh)
    : Geometric(parent), m_mesh(mesh)
{
    SetDisplayStyle(1);
    m_mesh.SetID(GetOID());
}

TriangleMeshObject& TriangleMeshObject::operator=(const TriangleMeshPrimitive& mesh)
{
    m_mesh = mesh;
    m_mesh.SetID(GetOID());
    return *this;
}

TriangleMeshObject& TriangleMeshObject::operator=(const TriangleMeshObject& other)
{
    // Only the mesh is taken, through the primitive overload, so its ID becomes this object's OID
    // and not the other's.
    return *this = other.m_mesh;
}

void TriangleMeshObject::Transform(const Matrix4x4& m)
{
    m_mesh.TransformAll(m);
    DoNotify(Geometric::classType, eventMoved);
}

void TriangleMeshObject::Rotate(const Point3d& a, const Point3d& b, double degrees)
{
    // The axis runs from a towards b and passes through a.
    Transform(Matrix4x4(b - a, a, degrees));
}

void TriangleMeshObject::Rotate(const Point3d& axis, double degrees)
{
    Transform(Matrix4x4(axis, degrees));
}

void TriangleMeshObject::Translate(const Point3d& delta)
{
    // The identity matrix plus the translation moves each vertex by delta.
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(delta);
    Transform(translation);
}

void TriangleMeshObject::NormalDisplay(DisplayList3D& list)
{
    // A copy is coloured so the stored colours survive deselection; its ID is stamped again before
    // it is drawn.
    TriangleMeshPrimitive mesh = m_mesh;
    mesh.SetID(GetOID());
    if (IsSelected()) {
        for (VertexNormal& vertex : mesh.GetVertexArray()) {
            Color selected = Color::Selected();
            // Keeping each vertex's own alpha keeps a translucent mesh translucent while selected.
            selected.SetA(vertex.GetColor().GetA());
            vertex.SetColor(selected);
        }
    }
    list.Add(mesh);
}

void TriangleMeshObject::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        m_mesh.Serialize(ar);
        return;
    }
    m_mesh.Serialize(ar);
    // A loaded mesh carries the ID it was stored with, so it is stamped again with this object's
    // OID.
    m_mesh.SetID(GetOID());
}

void TriangleMeshObject::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // One property, the mesh block, is counted on top of the base's count.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive mesh = PrimitiveBlock::Write(m_mesh);
        Storage::WriteProperty(ar, index, meshKey, mesh);
    } else if (mode == modeValue && EqualsNoCase(key, meshKey)) {
        // The block is read into the mesh here; the ID is stamped at modeAfter.
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_mesh);
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeAfter && !ar.IsStoring())
            m_mesh.SetID(GetOID());
    }
}

} // namespace Orlun_MolecularDataModel
