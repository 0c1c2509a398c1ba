#pragma once
// One symmetry operator of a space group: its matrix and its text in the
// usual notation ("-x,y+1/2,-z"). The matrix acts on row vectors: rows 0 to 2
// hold the columns of the rotation R and row 3 the translation t, so that a
// fractional point p maps to p x M = R p + t.

#include "core/Matrix3x3.h"
#include "core/Matrix4x4.h"
#include "core/Point3d.h"
#include "datamodel/objects/Base.h"

#include <iosfwd>
#include <string>

namespace Orlun_MolecularDataModel {

class SymmetryOp : public Base {
    DECLARE_MODEL_CLASS(SymmetryOp)

public:
    // The zero matrix and no text.
    SymmetryOp();
    SymmetryOp(const SymmetryOp& other);
    // Text and matrix.
    SymmetryOp& operator=(const SymmetryOp& other);

    // Sixteen values, row by row.
    virtual void SetMatrix(const float* values);
    virtual void SetMatrix(const Matrix4x4& m);
    // The upper-left 3x3 block and the translation row.
    virtual void GetRotationTranslation(Matrix3x3& rotation, Point3d& translation) const;
    virtual void GetMatrix(Matrix4x4& m) const;
    virtual void SetOpName(const std::string& text);
    virtual std::string GetOpName() const;
    // out = in x matrix.
    virtual void Transform(const Point3d& in, Point3d& out) const;
    virtual void Print(std::ostream& os) const;
    // The text when asked for, else "".
    virtual std::string GetText(bool withText) const;

    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

private:
    friend class Symmetry;

    // Set once a symmetry has taken the operator from a read, so that no
    // second one takes it too.
    bool m_owned = false;
    Matrix4x4 m_matrix;
    std::string m_text;
};

} // namespace Orlun_MolecularDataModel
