/*
 * Turns a volume grid into a drawable triangle mesh and keeps that mesh in step with the grid,
 * isovalue, flags and user transforms. Setters only mark the mesh. Regenerate runs MarchingCubes,
 * maps a skewed grid's vertices through a matrix of unit cell directions and their normals through
 * its inverse transpose, then replays the accumulated transform. NormalDisplay and both store
 * paths rebuild a marked mesh first, while both load paths take the stored mesh as it is and clear
 * the mark. The display colour is painted into the vertices lazily, tracked by m_meshColor and
 * m_meshColored, which every new mesh resets.
 */
#include "datamodel/graphics/IsosurfaceObject.h"

#include "core/DisplayList3D.h"
#include "datamodel/crystal/CellUtil.h"
#include "datamodel/graphics/GraphicProperty.h"
#include "datamodel/graphics/MarchingCubes.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(IsosurfaceObject, Geometric)

namespace {

// Keys of the property-storage form. Reading matches them without case against what was written,
// so renaming one leaves values stored under the old key unread by this class.
const char meshKey[] = "IsoSurfaceObject TriangleMeshPrimitive";
const char volumeKey[] = "IsoSurfaceObject Volume";
const char isovalueKey[] = "IsoSurfaceObject IsoValue";
const char flipKey[] = "IsoSurfaceObject Flip Normal";
const char transparentKey[] = "IsoSurfaceObject Transparent";
const char transformKey[] = "IsoSurfaceObject Transform";
const char isTransformedKey[] = "IsoSurfaceObject Is Transformed";
const char wireMeshKey[] = "IsoSurfaceObject as WireMesh";

// Names of the user-visible properties, matched without case by the property methods below.
const char isovalueName[] = "IsoValue";
const char flipName[] = "FlipNormal";
const char transparentName[] = "Transparent";
const char wireMeshName[] = "Wire Mesh";

// The map of a skewed grid: grid coordinates divided by the edge lengths L
// are fractions of the cell whose vectors are the rows of the result.
bool SkewMap(const NComponentVolume<float>& grid, double map[3][3])
{
    // L per axis: an axis of 4 intervals of 0.5 is 2.0 long, and zero intervals or zero spacing
    // give 0.
    double lengths[3];
    for (int axis = 0; axis < 3; ++axis)
        lengths[axis] = grid.GetNumIntervals(axis) * static_cast<double>(grid.GetSpacing(axis));
    const Matrix3x3 cell = CellUtil::MakeCellMatrix(lengths[0], lengths[1], lengths[2], grid.GetAngle(0),
                                                    grid.GetAngle(1), grid.GetAngle(2), CellUtil::CAlongZ);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Row r is cell vector r divided by its length L, a unit direction, so a vertex 2.5
            // along axis 0 moves 2.5 along that cell direction.
            map[row][column] = cell.Get(column, row) / lengths[row];
            // A zero axis length gives 0/0 or x/0 here, so the map is refused and Regenerate draws
            // nothing.
            if (!std::isfinite(map[row][column]))
                return false;
        }
    return true;
}

// The inverse transpose of m, for normals; false when m is singular. The rows
// of a skew map are unit vectors: a cell flatter than this holds nothing.
bool InverseTranspose(const double m[3][3], double result[3][3])
{
    double cofactor[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Cyclic indices give each signed cofactor directly, so no (-1)^(i+j) sign is needed.
            cofactor[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    // Expansion along row 0. Dividing the cofactor matrix by it gives the transpose of the
    // inverse, since the inverse is the transposed cofactors over det.
    const double det = m[0][0] * cofactor[0][0] + m[0][1] * cofactor[0][1] + m[0][2] * cofactor[0][2];
    // The negated test also rejects a NaN determinant.
    if (!(std::fabs(det) > 1e-6))
        return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result[i][j] = cofactor[i][j] / det;
    return true;
}

// Row vector p times m.
Point3d Times(const Point3d& p, const double m[3][3])
{
    // x scales row 0, y row 1 and z row 2, matching the row layout SkewMap builds.
    return Point3d(p.GetX() * m[0][0] + p.GetY() * m[1][0] + p.GetZ() * m[2][0],
                   p.GetX() * m[0][1] + p.GetY() * m[1][1] + p.GetZ() * m[2][1],
                   p.GetX() * m[0][2] + p.GetY() * m[1][2] + p.GetZ() * m[2][2]);
}

bool IsSkewed(const NComponentVolume<float>& grid)
{
    // Exact comparison: an angle off 90 by any amount takes the mapping path, while a rectangular
    // grid keeps MarchingCubes' coordinates unchanged.
    return grid.GetAngle(0) != 90.0f || grid.GetAngle(1) != 90.0f || grid.GetAngle(2) != 90.0f;
}

} // namespace

IsosurfaceObject::IsosurfaceObject()
{
    SetDisplayStyle(1);
    SetColor(Color::White());
}

IsosurfaceObject::IsosurfaceObject(Object* parent) : Geometric(parent)
{
    SetDisplayStyle(1);
    SetColor(Color::White());
    // The parented object tags its mesh with its object ID at once; the default constructor leaves
    // that to Regenerate, NormalDisplay or loading.
    m_mesh.SetID(GetOID());
}

void IsosurfaceObject::MarkForRegeneration()
{
    m_needsRegeneration = true;
}

void IsosurfaceObject::SetVolume(const NComponentVolume<float>& volume)
{
    // Always marks, even for an equal grid, since grids are not compared.
    m_volume = volume;
    MarkForRegeneration();
}

void IsosurfaceObject::SetIsovalue(float isovalue)
{
    // Ignoring an equal value keeps an unchanged mesh from being rebuilt.
    if (!std::isfinite(isovalue) || isovalue == m_isovalue)
        return;
    m_isovalue = isovalue;
    MarkForRegeneration();
}

void IsosurfaceObject::SetFlipNormal(bool flip)
{
    if (flip == m_flipNormal)
        return;
    m_flipNormal = flip;
    MarkForRegeneration();
}

void IsosurfaceObject::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    // Marking also makes the next draw rebuild the mesh and repaint its colour.
    MarkForRegeneration();
}

void IsosurfaceObject::Regenerate()
{
    TriangleMeshPrimitive::VertexArray vertices;
    TriangleMeshPrimitive::TriangleArray triangles;
    // On failure MarchingCubes leaves both arrays as they came in, here empty, so a failed contour
    // yields an empty mesh.
    MarchingCubes(m_isovalue, m_volume, vertices, triangles, m_flipNormal);

    // An empty result skips the mapping, so an empty grid never has its cell matrix built.
    if (IsSkewed(m_volume) && !vertices.empty()) {
        double map[3][3];
        double normalMap[3][3];
        // Both matrices must exist. Normals go through the inverse transpose so they stay
        // perpendicular to the sheared surface, and they are renormalised because the map does not
        // keep lengths.
        if (SkewMap(m_volume, map) && InverseTranspose(map, normalMap)) {
            for (VertexNormal& vertex : vertices) {
                vertex.SetPoint(Times(vertex.GetPoint(), map));
                vertex.SetNormal(Normalize(Times(vertex.GetNormal(), normalMap)));
            }
        } else {
            // No cell has these angles: nothing to draw.
            vertices.clear();
            triangles.clear();
        }
    }

    m_mesh.Set(vertices, triangles);
    // Vertices come out in grid space, so the user's accumulated moves are replayed to keep the
    // new mesh where the old one was.
    if (m_isTransformed)
        m_mesh.TransformAll(m_transform);
    // The new vertices carry no display colour yet, and clearing the flag makes the next
    // NormalDisplay paint them.
    m_meshColored = false;
    m_needsRegeneration = false;
    m_mesh.SetID(GetOID());
}

void IsosurfaceObject::Transform(const Matrix4x4& m)
{
    // Accumulates as m_transform * m so later regenerations replay every move in order. The mesh
    // already holds the earlier moves, so it takes only m.
    m_transform *= m;
    m_isTransformed = true;
    m_mesh.TransformAll(m);
    DoNotify(Geometric::classType, eventMoved);
}

void IsosurfaceObject::Rotate(const Point3d& a, const Point3d& b, double degrees)
{
    // The axis runs from a to b and passes through a.
    Transform(Matrix4x4(b - a, a, degrees));
}

void IsosurfaceObject::Rotate(const Point3d& axis, double degrees)
{
    Transform(Matrix4x4(axis, degrees));
}

void IsosurfaceObject::Translate(const Point3d& delta)
{
    // A pure translation: the identity with delta in its translation part.
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(delta);
    Transform(translation);
}

void IsosurfaceObject::NormalDisplay(DisplayList3D& list)
{
    // Regenerating while drawing runs under a NoModifyScope, as the store paths do.
    const NoModifyScope noModify;
    if (m_needsRegeneration)
        Regenerate();
    // The selection colour wins over the object's, and transparency then sets alpha 127 either
    // way.
    Color color = IsSelected() ? Color::Selected() : GetColor();
    if (m_transparent)
        color = GraphicProperty::HalfTransparent(color);
    // Recoloured only when the colour changed: a mesh that the list still
    // shares would be copied first.
    if (!m_meshColored || color != m_meshColor) {
        for (VertexNormal& vertex : m_mesh.GetVertexArray())
            vertex.SetColor(color);
        m_meshColor = color;
        m_meshColored = true;
    }
    // Fast render mode forces wires without changing the flag.
    const bool wire = m_wireMesh || list.GetRenderMode() == DisplayList3D::Fast;
    m_mesh.SetRepresentation(wire ? LitPrimitive::Wire : LitPrimitive::Solid);
    // Tagged on every draw, so the drawn mesh keeps this object's ID even after a load or copy
    // replaced the mesh.
    m_mesh.SetID(GetOID());
    list.Add(m_mesh);
}

int IsosurfaceObject::GetProperties(ObjectProperty::Array& properties) const
{
    // Starts from Object's list, then appends four entries in fixed order. The count returned
    // includes Object's entries.
    Object::GetProperties(properties);
    for (const char* name : {isovalueName, flipName, transparentName, wireMeshName})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

ObjectProperty IsosurfaceObject::GetPropertyAsObjectProperty(const std::string& name) const
{
    // Names match without case but come back spelled as defined. IsoValue and FlipNormal are plain
    // text, and the two flags are boolean.
    if (EqualsNoCase(name, isovalueName))
        return GraphicProperty::Plain(isovalueName, GetPropertyAsString(name));
    if (EqualsNoCase(name, flipName))
        return GraphicProperty::Plain(flipName, GetPropertyAsString(name));
    if (EqualsNoCase(name, transparentName))
        return GraphicProperty::Boolean(transparentName, GetPropertyAsString(name));
    if (EqualsNoCase(name, wireMeshName))
        return GraphicProperty::Boolean(wireMeshName, GetPropertyAsString(name));
    return Object::GetPropertyAsObjectProperty(name);
}

std::string IsosurfaceObject::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, isovalueName))
        return NumberText::Format("%.5f", static_cast<double>(m_isovalue));
    // Written as 1 or 0, while setting accepts any integer.
    if (EqualsNoCase(name, flipName))
        return NumberText::Format("%d", m_flipNormal ? 1 : 0);
    if (EqualsNoCase(name, transparentName))
        return GraphicProperty::BooleanText(m_transparent);
    if (EqualsNoCase(name, wireMeshName))
        return GraphicProperty::BooleanText(m_wireMesh);
    return Object::GetPropertyAsString(name);
}

bool IsosurfaceObject::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, isovalueName)) {
        float isovalue = 0.0f;
        // Finiteness is checked here so a non-finite number is reported as false instead of being
        // dropped silently by SetIsovalue. An equal value still returns true with nothing marked.
        if (!ObjectProperty::ScanFloat(value, isovalue) || !std::isfinite(isovalue))
            return false;
        SetIsovalue(isovalue);
        return true;
    }
    if (EqualsNoCase(name, flipName)) {
        int32_t flip = 0;
        if (!ObjectProperty::ScanInteger(value, flip))
            return false;
        // Any non-zero integer, for instance -3, sets the flip.
        SetFlipNormal(flip != 0);
        return true;
    }
    if (EqualsNoCase(name, transparentName) || EqualsNoCase(name, wireMeshName)) {
        bool flag = false;
        // For text such as "yes" the scan fails, the flag stays untouched and false is returned.
        if (!GraphicProperty::ScanTrueFalse(value, flag))
            return false;
        // The name is tested again only to pick the setter. SetWireMesh does not mark the mesh,
        // because wires are chosen at draw time.
        EqualsNoCase(name, transparentName) ? SetTransparent(flag) : SetWireMesh(flag);
        return true;
    }
    return Object::SetPropertyFromString(name, value);
}

void IsosurfaceObject::Serialize(CArchive& ar)
{
    // Storing regenerates first so the written mesh matches the written grid and isovalue.
    if (ar.IsStoring() && m_needsRegeneration) {
        const NoModifyScope noModify;
        Regenerate();
    }
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        m_mesh.Serialize(ar);
        m_volume.Serialize(ar);
        // Flags go out as single bytes. The wire-mesh flag has no place in this form.
        ar << m_isovalue << static_cast<uint8_t>(m_flipNormal) << static_cast<uint8_t>(m_transparent);
        m_transform.Serialize(ar);
        ar << static_cast<uint8_t>(m_isTransformed);
        return;
    }

    // Every field is read into a local that starts from its current value and is assigned only
    // after the last read, so a read that throws midway leaves the object unchanged.
    TriangleMeshPrimitive mesh = m_mesh;
    mesh.Serialize(ar);
    NComponentVolume<float> volume = m_volume;
    volume.Serialize(ar);
    float isovalue = 0.0f;
    uint8_t flip = 0;
    ar >> isovalue >> flip;
    // Before object schema 4 there is no transparent byte and the current value stays; the same
    // holds for the transform and its flag before schema 5.
    uint8_t transparent = m_transparent;
    if (ar.GetObjectSchema() > 3)
        ar >> transparent;
    Matrix4x4 transform = m_transform;
    uint8_t isTransformed = m_isTransformed;
    if (ar.GetObjectSchema() > 4) {
        transform.Serialize(ar);
        ar >> isTransformed;
    }
    m_mesh = mesh;
    m_volume = volume;
    m_isovalue = isovalue;
    m_flipNormal = flip != 0;
    m_transparent = transparent != 0;
    m_transform = transform;
    m_isTransformed = isTransformed != 0;
    m_meshColored = false;
    // The loaded mesh is taken as stored. Clearing the mark stops the next draw from rebuilding
    // it, and the cleared colour flag gets it repainted.
    m_needsRegeneration = false;
    m_mesh.SetID(GetOID());
}

void IsosurfaceObject::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                              Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Eight, one for each key written in the storing branch.
        index += 8;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Regenerated after the base properties and before the mesh key, so the stored mesh
        // matches the stored grid.
        if (m_needsRegeneration) {
            const NoModifyScope noModify;
            Regenerate();
        }
        PropertyStorageArchive mesh = PrimitiveBlock::Write(m_mesh);
        Storage::WriteProperty(ar, index, meshKey, mesh);
        PropertyStorageArchive volume = PrimitiveBlock::Write(m_volume);
        Storage::WriteProperty(ar, index, volumeKey, volume);
        Storage::WriteProperty(ar, index, isovalueKey, Storage::FloatStorage, m_isovalue);
        Storage::WriteProperty(ar, index, flipKey, Storage::BoolStorage, m_flipNormal);
        Storage::WriteProperty(ar, index, transparentKey, Storage::BoolStorage, m_transparent);
        PropertyStorageArchive transform = PrimitiveBlock::Write(m_transform);
        Storage::WriteProperty(ar, index, transformKey, transform);
        Storage::WriteProperty(ar, index, isTransformedKey, Storage::BoolStorage, m_isTransformed);
        Storage::WriteProperty(ar, index, wireMeshKey, Storage::BoolStorage, m_wireMesh);
    } else if (mode == modeValue && EqualsNoCase(key, meshKey)) {
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_mesh);
        // A read mesh carries no known colour, so the next draw repaints it.
        m_meshColored = false;
    } else if (mode == modeValue && EqualsNoCase(key, volumeKey)) {
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_volume);
    } else if (mode == modeValue && EqualsNoCase(key, isovalueKey)) {
        // Grid and isovalue are assigned directly, without marking. PostProcess later clears the
        // constructor's mark, so the loaded mesh is kept rather than rebuilt.
        m_isovalue = storage->GetNumber<float>();
    } else if (mode == modeValue && EqualsNoCase(key, flipKey)) {
        m_flipNormal = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, transparentKey)) {
        m_transparent = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, transformKey)) {
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_transform);
    } else if (mode == modeValue && EqualsNoCase(key, isTransformedKey)) {
        m_isTransformed = storage->GetNumber<bool>();
    } else if (mode == modeValue && EqualsNoCase(key, wireMeshKey)) {
        m_wireMesh = storage->GetNumber<bool>();
    } else {
        // Other keys and modes go to Geometric, and modeAfter then runs PostProcess with the
        // archive's direction.
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeAfter)
            PostProcess(ar.IsStoring());
    }
}

void IsosurfaceObject::PostProcess(bool storing)
{
    m_mesh.SetID(GetOID());
    // Only a load clears the mark, so a store keeps a pending rebuild.
    if (!storing)
        m_needsRegeneration = false;
}

} // namespace Orlun_MolecularDataModel
