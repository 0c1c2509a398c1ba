/*
 * Holds a set of spheres, each a position and a radius, taken from atoms at construction or passed
 * in, and shows them as one translucent triangle mesh. The mesh is a cache. Regenerate builds it
 * from the spheres, tags it with the object ID and applies the accumulated transform. A load, a
 * move or a color change only raises m_needsRegeneration, and the next GetXYZ or NormalDisplay
 * rebuilds the mesh. Moves never touch the stored positions: they multiply into m_transform, which
 * is saved with the spheres in both the binary and the keyed form, and both forms refuse arrays of
 * unequal length.
 */
#include "datamodel/monitors/ShapeFeature.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/PrimitiveBlock.h"
#include "datamodel/graphics/SurfaceMeshBuilders.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeWalks.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>
#include <cstdlib>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(ShapeFeature, Geometric)

namespace {

// Keys of the four entries written by GetSetObjectProperties; on reading they are matched without
// regard to case.
const char positionsKey[] = "ShapeFeature Positions";
const char radiiKey[] = "ShapeFeature Radii";
const char toleranceKey[] = "ShapeFeature Similarity Tolerance";
const char transformKey[] = "ShapeFeature Transform";
// The user-facing property name, shared by the getters and the setter and also matched without
// regard to case.
const char toleranceName[] = "Similarity Tolerance";
// In the fast render mode only every sixth mesh vertex becomes a dot: a mesh of 100 vertices gives
// dots at 0, 6, ..., 96, 17 in all.
constexpr int draftDotStep = 6;

// The counted array forms of the keyed blocks and the binary form.
struct PositionArray {
    // Lets a point array be written as a count followed by each point, for both Serialize and
    // PrimitiveBlock.
    Point3d::Array values;
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(values.size()));
            for (const Point3d& p : values)
                ar << p;
            return;
        }
        // Reading goes into a local array, and values is replaced only after every point is read,
        // so a throw part-way leaves values as it was.
        const uint32_t count = ar.ReadCount();
        // The count is checked against the bytes left, at three floats per point, before an array
        // of that size is allocated.
        ar.EnsureBytesLeft(count, 3 * sizeof(float));
        Point3d::Array read(count);
        for (Point3d& p : read)
            ar >> p;
        values = std::move(read);
    }
};

// Same counted layout as PositionArray, with one float per radius.
struct RadiusArray {
    std::vector<float> values;
    void Serialize(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount(static_cast<uint32_t>(values.size()));
            for (float r : values)
                ar << r;
            return;
        }
        const uint32_t count = ar.ReadCount();
        ar.EnsureBytesLeft(count, sizeof(float));
        std::vector<float> read(count);
        for (float& r : read)
            ar >> r;
        values = std::move(read);
    }
};

// Counts only non-null entries that are atoms; other objects are ignored.
int CountAtoms(const OrdCollection& items)
{
    int atoms = 0;
    for (int i = 0; i < items.GetSize(); ++i)
        if (const Object* item = items.GetAt(i); item != nullptr && item->IsA(Atom::classType))
            ++atoms;
    return atoms;
}

} // namespace

ShapeFeature::ShapeFeature() = default;

// Spheres follow the atoms' order in items, skipping null entries and non-atoms.
ShapeFeature::ShapeFeature(Object* parent, const OrdCollection& items) : Geometric(parent)
{
    SetLabel("Shape");
    SetDisplayStyle(1);
    for (int i = 0; i < items.GetSize(); ++i) {
        const Object* item = items.GetAt(i);
        if (item == nullptr || !item->IsA(Atom::classType))
            continue;
        const auto* atom = static_cast<const Atom*>(item);
        // A hydrogen on carbon is inside the carbon's grown sphere.
        if (atom->GetAtomicNumber() == 1 && atom->GetNumAttached() == 1 &&
            atom->GetAttached(0)->IsA(Atom::classType) &&
            static_cast<const Atom*>(atom->GetAttached(0))->GetAtomicNumber() == 6)
            continue;
        // Each kept atom adds one position and one radius together, so the two arrays stay
        // index-aligned.
        m_positions.push_back(atom->GetXYZ());
        m_radii.push_back(GetRadiiFromAtomicNumber(atom->GetAtomicNumber(), atom->GetNumHydrogens()));
    }
}

// The arrays are taken as given; their lengths are not compared here.
ShapeFeature::ShapeFeature(Object* parent, const Point3d::Array& positions, const std::vector<float>& radii)
    : Geometric(parent), m_positions(positions), m_radii(radii)
{
    SetLabel("Shape");
    SetDisplayStyle(1);
}

// The mesh is not copied: the copy starts with its regeneration flag set and builds its own mesh
// on first use.
ShapeFeature::ShapeFeature(const ShapeFeature& other)
    : Geometric(other), QueryFeature(other), m_positions(other.m_positions), m_radii(other.m_radii),
      m_transform(other.m_transform), m_similarityTolerance(other.m_similarityTolerance)
{
}

Base* ShapeFeature::ShallowCopy() const
{
    return new ShapeFeature(*this);
}

// Returns false when there are no atoms or no common ancestor. Otherwise the atoms below the
// ancestor must equal the atoms in items.
bool ShapeFeature::CanCreate(const OrdCollection& items)
{
    const int atoms = CountAtoms(items);
    if (atoms == 0)
        return false;
    const Object* ancestor = items.FindCommonAncestor();
    if (ancestor == nullptr)
        return false;
    // The ancestor holds no other atoms: the count stops past the items'.
    CountTreeWalk();
    int held = 0;
    // With 3 selected atoms under an ancestor holding 50, held reaches 4 and the result is false;
    // with exactly 3 held, it is true.
    ancestor->VisitDescendents([&](const Object& object) { return object.IsA(Atom::classType) && ++held > atoms; });
    return held == atoms;
}

// Unlisted elements get 2.0. Only carbon uses hydrogens: a carbon with two gets 1.949 + 0.16 =
// 2.109.
float ShapeFeature::GetRadiiFromAtomicNumber(int atomicNumber, int hydrogens) const
{
    switch (atomicNumber) {
    case 1: return 1.2f;
    case 6: return 1.949f + 0.08f * static_cast<float>(hydrogens);
    case 7: return 1.83f;
    case 8: return 1.7f;
    case 9: return 1.735f;
    case 14: return 2.13f;
    case 15:
    case 53: return 2.075f;
    case 17: return 1.975f;
    case 20: return 2.75f;
    case 26: return 2.27f;
    case 29:
    case 30: return 1.4f;
    case 35: return 2.1f;
    default: return 2.0f;
    }
}

// Const, but it rebuilds the mutable mesh. The mesh is built from the untransformed spheres and
// then moved by m_transform, so the stored positions stay as first given.
void ShapeFeature::Regenerate() const
{
    if (!m_needsRegeneration)
        return;
    // The builder also reports volume and area; both are discarded here.
    float volume = 0.0f, area = 0.0f;
    BuildShapeFeatureMesh(m_positions, m_radii, m_mesh, volume, area);
    m_mesh.SetID(GetOID());
    m_mesh.TransformAll(m_transform);
    m_needsRegeneration = false;
}

// No spheres give an empty mesh, and then the Geometric position is used instead.
Point3d ShapeFeature::GetXYZ() const
{
    Regenerate();
    return m_mesh.GetNumVertices() > 0 ? m_mesh.GetVertexAt(0).GetPoint() : Geometric::GetXYZ();
}

// The flag forces a rebuild before the next draw.
void ShapeFeature::SetColor(const Color& color)
{
    m_needsRegeneration = true;
    Geometric::SetColor(color);
}

void ShapeFeature::Transform(const Matrix4x4& m)
{
    // Moves live only in this matrix, and m_positions never change; Rotate and Translate all route
    // through here.
    m_transform *= m;
    m_needsRegeneration = true;
    // The rebuilt mesh already carries m: its first vertex is the new place.
    SetXYZ(GetXYZ());
}

void ShapeFeature::Rotate(const Point3d& a, const Point3d& b, double degrees)
{
    // Rotation about the line through a and b, passed as the direction b - a and the point a.
    Transform(Matrix4x4(b - a, a, degrees));
}

void ShapeFeature::Rotate(const Point3d& axis, double degrees)
{
    Transform(Matrix4x4(axis, degrees));
}

void ShapeFeature::Translate(const Point3d& delta)
{
    // Starts from identity so that only the translation part is set.
    Matrix4x4 translation(Matrix4x4::IdentityMatrix);
    translation.SetTranslation(delta);
    Transform(translation);
}

void ShapeFeature::NormalDisplay(DisplayList3D& list)
{
    // NoModifyScope is held for the whole draw, including the rebuild and the recoloring.
    const NoModifyScope noModify;
    Regenerate();
    // The selection color wins over the object's color; alpha 127 of 255 makes the mesh about half
    // transparent.
    Color color = IsSelected() ? Color::Selected() : GetColor();
    color.SetA(static_cast<unsigned char>(127));
    // Vertex colors are rewritten on every draw, so a change of selection shows without a rebuild.
    for (VertexNormal& vertex : m_mesh.GetVertexArray())
        vertex.SetColor(color);
    // Every mode other than Fast adds the whole mesh.
    if (list.GetRenderMode() != DisplayList3D::Fast) {
        list.Add(m_mesh);
        return;
    }
    for (int i = 0; i < m_mesh.GetNumVertices(); i += draftDotStep)
        list.Add(DotPrimitive(m_mesh.GetVertexAt(i).GetPoint(), m_mesh.GetVertexAt(i).GetColor(), 2, GetOID()));
}

int ShapeFeature::GetProperties(ObjectProperty::Array& properties) const
{
    // The tolerance is appended after Geometric's entries. The returned count covers the whole
    // array, including anything it held before the call.
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty(toleranceName));
    return static_cast<int>(properties.size());
}

ObjectProperty ShapeFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, toleranceName))
        return ObjectProperty(toleranceName, m_similarityTolerance, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return Geometric::GetPropertyAsObjectProperty(name);
}

// Two decimals: a tolerance of 0.456 reads back as "0.46".
std::string ShapeFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, toleranceName))
        return NumberText::Format("%.2f", m_similarityTolerance);
    return Geometric::GetPropertyAsString(name);
}

bool ShapeFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, toleranceName))
        return Geometric::SetPropertyFromString(name, value);
    // A text that is no number is refused rather than read as 0.
    float tolerance = 0.0f;
    // Infinity and NaN are refused along with unreadable text, and the tolerance stays unchanged.
    if (!ObjectProperty::ScanFloat(value, tolerance) || !std::isfinite(tolerance))
        return false;
    SetSimilarityTolerance(tolerance);
    return true;
}

// The order is Geometric's data, positions, radii, tolerance, then transform; loading reads in the
// same order.
void ShapeFeature::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        PositionArray{m_positions}.Serialize(ar);
        RadiusArray{m_radii}.Serialize(ar);
        ar << m_similarityTolerance;
        m_transform.Serialize(ar);
        return;
    }
    // Everything is read into locals first, so a length mismatch or a failed read throws before
    // any member changes.
    PositionArray positions;
    positions.Serialize(ar);
    RadiusArray radii;
    radii.Serialize(ar);
    if (positions.values.size() != radii.values.size())
        ar.ThrowArchiveException(CArchiveException::genericException);
    double tolerance = 0.0;
    ar >> tolerance;
    Matrix4x4 transform(Matrix4x4::IdentityMatrix);
    // Object schema 5 and earlier carry no transform, so such objects keep the identity.
    if (ar.GetObjectSchema() > 5)
        transform.Serialize(ar);
    m_positions = std::move(positions.values);
    m_radii = std::move(radii.values);
    m_similarityTolerance = tolerance;
    m_transform = transform;
    // The mesh is rebuilt from the loaded spheres on next use.
    m_needsRegeneration = true;
}

void ShapeFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    // Count mode reserves four entries: positions, radii, tolerance and transform.
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 4;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Positions, radii and transform are written as byte blocks, and the tolerance as a plain
        // double.
        PropertyStorageArchive positions = PrimitiveBlock::Write(PositionArray{m_positions});
        Storage::WriteProperty(ar, index, positionsKey, positions);
        PropertyStorageArchive radii = PrimitiveBlock::Write(RadiusArray{m_radii});
        Storage::WriteProperty(ar, index, radiiKey, radii);
        Storage::WriteProperty(ar, index, toleranceKey, Storage::DoubleStorage, m_similarityTolerance);
        PropertyStorageArchive transform = PrimitiveBlock::Write(m_transform);
        Storage::WriteProperty(ar, index, transformKey, transform);
    } else if (mode == modeValue && EqualsNoCase(key, positionsKey)) {
        // Each key fills one member. The length check waits for modeAfter, because positions and
        // radii arrive under separate keys.
        PositionArray positions{m_positions};
        PrimitiveBlock::Read(ar, storage->GetArchive(), positions);
        m_positions = std::move(positions.values);
    } else if (mode == modeValue && EqualsNoCase(key, radiiKey)) {
        RadiusArray radii{m_radii};
        PrimitiveBlock::Read(ar, storage->GetArchive(), radii);
        m_radii = std::move(radii.values);
    } else if (mode == modeValue && EqualsNoCase(key, toleranceKey)) {
        m_similarityTolerance = storage->GetNumber<double>();
    } else if (mode == modeValue && EqualsNoCase(key, transformKey)) {
        PrimitiveBlock::Read(ar, storage->GetArchive(), m_transform);
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // After a keyed load, arrays of unequal length fail the read; otherwise the mesh is
        // flagged for rebuild.
        if (mode == modeAfter && !ar.IsStoring()) {
            if (m_positions.size() != m_radii.size())
                ar.ThrowArchiveException(CArchiveException::genericException);
            m_needsRegeneration = true;
        }
    }
}

} // namespace Orlun_MolecularDataModel
