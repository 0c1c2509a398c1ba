/*
 * Implements the plane cell. U, V and Theta are checked by the setters, by the object read and by
 * the keyed property load. Each accepted change recomputes both matrices through MakeTransforms,
 * which lays the vectors out by the resolved orientation and hands them to Cell::SetMatrices. Both
 * load paths end the same way: bad geometry throws an archive exception, and an unknown stored
 * orientation is replaced by the default before the matrices are made. The keyed form also writes
 * the three values back under their own keys.
 */
#include "datamodel/crystal/Cell2d.h"

#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <ostream>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Cell2d, Cell)

namespace {

// Single-precision epsilon. It is the least length, and the least margin Theta must keep from 0
// and from 180.
constexpr double epsilon = 1.1920929e-7;
// 180 - 2^-23.
constexpr double widestTheta = 179.9999998807907;

// The three property keys. keyCount counts them and must stay equal to the number of WriteProperty
// calls in GetSetObjectProperties.
const char uKey[] = "Cell2D Length 0";
const char vKey[] = "Cell2D Length 1";
const char thetaKey[] = "Cell2D Theta";
constexpr int keyCount = 3;

// Written so that a value that is not a number fails.
bool IsValidLength(double length)
{
    return length >= epsilon;
}

bool IsValidTheta(double theta)
{
    // Both bounds are strict. Theta 90 passes, while 0 and 180 are refused, as is anything at or
    // above widestTheta.
    return theta > epsilon && theta < widestTheta;
}

bool IsKnownOrientation(int32_t orientation)
{
    // Only these two orientations lay out a plane cell. The load paths reset any other stored
    // value to DefaultOrientation.
    return orientation == CellUtil::DefaultOrientation || orientation == CellUtil::PlaneUAlongX;
}

} // namespace

Cell2d::Cell2d() : Cell(nullptr) {}

Cell2d::Cell2d(Object* parent) : Cell(parent) {}

Cell2d::Cell2d(const Cell2d& other) : Cell(other)
{
    CopyStaticData(other);
}

void Cell2d::CopyStaticData(const Cell2d& other)
{
    Cell::CopyStaticData(other);
    m_u = other.m_u;
    m_v = other.m_v;
    m_theta = other.m_theta;
}

int Cell2d::GetDimensionality() const
{
    return 2;
}

void Cell2d::MakeTransforms()
{
    // Resolving the default makes a stored 0 lay out as PlaneUAlongX. The transposed matrix is
    // what SetMatrices takes as FracToCart, with the cell vectors as rows.
    Matrix3x3 vectors = CellUtil::MakeCellMatrix2d(m_u, m_v, m_theta, GetOrientation(true));
    vectors.Transpose();
    SetMatrices(vectors);
}

bool Cell2d::SetOrientation(CellUtil::CellOrientation orientation)
{
    // Other values define no layout: their matrices would be zero.
    if (!IsKnownOrientation(orientation))
        return false;
    // An unchanged orientation skips the recomputation.
    if (orientation != GetStoredOrientation()) {
        SetStoredOrientation(orientation);
        MakeTransforms();
    }
    return true;
}

CellUtil::CellOrientation Cell2d::GetOrientation(bool resolveDefault) const
{
    const auto stored = static_cast<CellUtil::CellOrientation>(GetStoredOrientation());
    // With resolveDefault, a stored DefaultOrientation reads back as PlaneUAlongX. Without it, the
    // stored value comes back as it is.
    return resolveDefault && stored == CellUtil::DefaultOrientation ? CellUtil::PlaneUAlongX : stored;
}

bool Cell2d::SetGeometry(const float* lengths, float theta)
{
    // Reads lengths[0] and lengths[1], so the array must hold at least two values. The floats
    // widen to double before the checks.
    return SetGeometry(lengths[0], lengths[1], theta);
}

bool Cell2d::SetGeometry(const double* lengths, double theta)
{
    return SetGeometry(lengths[0], lengths[1], theta);
}

bool Cell2d::SetGeometry(double u, double v, double theta)
{
    // Checked together: a refused angle leaves the lengths as they were.
    if (!IsValidLength(u) || !IsValidLength(v) || !IsValidTheta(theta))
        return false;
    m_u = u;
    m_v = v;
    m_theta = theta;
    MakeTransforms();
    return true;
}

void Cell2d::GetGeometry(double* const lengths, double* theta) const
{
    lengths[0] = m_u;
    lengths[1] = m_v;
    *theta = m_theta;
}

// SetU and SetV call this with the other length unchanged. A bad length therefore refuses the
// whole call and leaves both lengths as they were.
bool Cell2d::SetLengths(double u, double v)
{
    if (!IsValidLength(u) || !IsValidLength(v))
        return false;
    m_u = u;
    m_v = v;
    MakeTransforms();
    return true;
}

void Cell2d::GetLengths(double* u, double* v) const
{
    *u = m_u;
    *v = m_v;
}

bool Cell2d::SetU(double u)
{
    return SetLengths(u, m_v);
}

double Cell2d::GetU() const
{
    return m_u;
}

bool Cell2d::SetV(double v)
{
    return SetLengths(m_u, v);
}

double Cell2d::GetV() const
{
    return m_v;
}

bool Cell2d::SetTheta(double theta)
{
    if (!IsValidTheta(theta))
        return false;
    m_theta = theta;
    MakeTransforms();
    return true;
}

double Cell2d::GetTheta() const
{
    return m_theta;
}

void Cell2d::Print(std::ostream& os) const
{
    os << "2D Cell:\n";
    os << "U = \t" << m_u << "\tTheta = \t" << m_theta << "\n";
    os << "V = \t" << m_v << "\n";
    Cell::Print(os);
}

// ---- Persistence

void Cell2d::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    Cell::Serialize(ar);
    double u = 0;
    double v = 0;
    double theta = 0;
    // The read order is part of the archive layout: U, V and Theta follow the base cell's data.
    // The values are checked before any field is touched.
    ar >> u >> v >> theta;
    if (!IsValidLength(u) || !IsValidLength(v) || !IsValidTheta(theta))
        throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
    // The orientation is made known before SetGeometry, so that MakeTransforms lays out a defined
    // orientation.
    if (!IsKnownOrientation(GetStoredOrientation()))
        SetStoredOrientation(CellUtil::DefaultOrientation);
    SetGeometry(u, v, theta);
}

void Cell2d::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                    Storage* storage)
{
    // Storing in keyed form writes the base cell's properties first, then U, V and Theta under
    // their keys.
    if (mode == modeValue && ar.IsStoring()) {
        Cell::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, uKey, Storage::DoubleStorage, m_u);
        Storage::WriteProperty(ar, index, vKey, Storage::DoubleStorage, m_v);
        Storage::WriteProperty(ar, index, thetaKey, Storage::DoubleStorage, m_theta);
        return;
    }
    // Loading in keyed form stores each recognised key unchecked. Keys this class does not know
    // pass to the base cell.
    if (mode == modeValue) {
        if (key == uKey)
            m_u = storage->GetNumber<double>();
        else if (key == vKey)
            m_v = storage->GetNumber<double>();
        else if (key == thetaKey)
            m_theta = storage->GetNumber<double>();
        else
            Cell::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    Cell::GetSetObjectProperties(ar, mode, index, key, storage);
    if (mode == modeCount) {
        // The count of properties grows by this class's keys.
        index += keyCount;
    } else if (mode == modeAfter && ar.IsLoading()) {
        // The check waits until every key has been read, because each value arrived unchecked and
        // a partly loaded cell may hold a zero length.
        if (!IsValidLength(m_u) || !IsValidLength(m_v) || !IsValidTheta(m_theta))
            throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
        if (!IsKnownOrientation(GetStoredOrientation()))
            SetStoredOrientation(CellUtil::DefaultOrientation);
        MakeTransforms();
    }
}

} // namespace Orlun_MolecularDataModel
