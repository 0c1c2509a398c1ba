/*
 * Implements one symmetry operator: a 4x4 matrix and its text, the accessors over them, and its
 * two file forms. Serialize only reads the object form. GetSetObjectProperties writes and reads
 * the keyed form, with the matrix nested in an embedded archive. Both read paths pass the matrix
 * through ReadMatrix, so a non-finite entry ends the read with an archive exception before the
 * operator changes.
 */
#include "datamodel/crystal/SymmetryOp.h"

#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <cmath>
#include <ostream>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(SymmetryOp, Base)

namespace {

// On reading, keys are compared exactly, so their spelling is part of the file format.
const char opNameKey[] = "SymmetryOp Op Name";
const char matrixKey[] = "SymmetryOp Matrix";

// A matrix read from a file: every entry a finite number, or the read fails.
Matrix4x4 ReadMatrix(CArchive& ar)
{
    Matrix4x4 m;
    ar >> m;
    // Views the matrix as 16 doubles through its pointer conversion; a NaN or infinity in any of
    // them throws badIndex with the archive's file name.
    for (int k = 0; k < 16; ++k)
        if (!std::isfinite(static_cast<const double*>(m)[k]))
            throw CArchiveException(CArchiveException::badIndex, ar.GetFileName());
    return m;
}

} // namespace

SymmetryOp::SymmetryOp() = default;

SymmetryOp::SymmetryOp(const SymmetryOp& other) : Base(other), m_matrix(other.m_matrix), m_text(other.m_text) {}

SymmetryOp& SymmetryOp::operator=(const SymmetryOp& other)
{
    // Only matrix and text are assigned; this operator's Base part and m_owned are kept as they
    // were.
    m_matrix = other.m_matrix;
    m_text = other.m_text;
    return *this;
}

void SymmetryOp::SetMatrix(const float* values)
{
    // Row-major: value k goes to row k/4, column k%4, so values[7] lands at row 1, column 3.
    for (int k = 0; k < 16; ++k)
        m_matrix.Set(k / 4, k % 4, values[k]);
}

void SymmetryOp::SetMatrix(const Matrix4x4& m)
{
    m_matrix = m;
}

void SymmetryOp::GetRotationTranslation(Matrix3x3& rotation, Point3d& translation) const
{
    // Copies the upper-left block entry by entry, in the matrix's own row-vector layout.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rotation(i, j) = m_matrix.Get(i, j);
    // Row 3 holds the translation, the row that the row-vector product in Transform adds.
    translation = Point3d(m_matrix.Get(3, 0), m_matrix.Get(3, 1), m_matrix.Get(3, 2));
}

void SymmetryOp::GetMatrix(Matrix4x4& m) const
{
    m = m_matrix;
}

void SymmetryOp::SetOpName(const std::string& text)
{
    m_text = text;
}

std::string SymmetryOp::GetOpName() const
{
    return m_text;
}

void SymmetryOp::Transform(const Point3d& in, Point3d& out) const
{
    out = in * m_matrix;
}

void SymmetryOp::Print(std::ostream& os) const
{
    os << "Symmetry Operator:" << std::endl;
    os << "Name: " << m_text << std::endl;
    os << "Matrix: " << m_matrix << std::endl;
}

std::string SymmetryOp::GetText(bool withText) const
{
    return withText ? m_text : std::string();
}

void SymmetryOp::Serialize(CArchive& ar)
{
    // The object form is read, never written.
    if (ar.IsStoring())
        return;
    Base::Serialize(ar);
    std::string text;
    ar >> text;
    // Text and matrix are read into locals and assigned only after ReadMatrix has checked the
    // matrix, so a throw leaves both as they were.
    const Matrix4x4 m = ReadMatrix(ar);
    m_text = std::move(text);
    m_matrix = m;
}

void SymmetryOp::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                        Storage* storage)
{
    if (mode == modeCount) {
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two own properties, name and matrix, are counted on top of Base's; this must match the
        // two WriteProperty calls below.
        index += 2;
        return;
    }
    if (mode != modeValue) {
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    if (ar.IsStoring()) {
        // Base's properties are written first, then the name, then the matrix, which the lambda
        // writes into an embedded archive.
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString text(m_text);
        Storage::WriteProperty(ar, index, opNameKey, text);
        PropertyStorageArchive matrix;
        matrix.WriteEmbeddedArchive([this](CArchive& inner) { inner << m_matrix; });
        Storage::WriteProperty(ar, index, matrixKey, matrix);
        return;
    }
    if (key == opNameKey) {
        m_text = storage->GetText();
    } else if (key == matrixKey) {
        Matrix4x4 m;
        // The embedded archive is read through the outer one and checked by ReadMatrix; m_matrix
        // changes only when that succeeds.
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { m = ReadMatrix(inner); });
        m_matrix = m;
    } else {
        // Keys that are not this class's own go to Base.
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
