#pragma once
// A periodic cell in a plane: edge lengths U and V and the angle Theta
// between them, u along x and v in the xy-plane. Made only by the class
// factory (documents that hold one); it has no build step and draws nothing.
// Its setters do not mark it dirty.

#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/CellUtil.h"

#include <iosfwd>

namespace Orlun_MolecularDataModel {

class Cell2d : public Cell {
    DECLARE_MODEL_CLASS(Cell2d)
    friend class ClassFactory<Cell2d>;

public:
    explicit Cell2d(Object* parent);

    // 2.
    int GetDimensionality() const override;
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void Print(std::ostream& os) const override;

    // Only 0 (the default, 3) and 3 lay the vectors out; false for any other
    // value. A change recomputes the matrices.
    virtual bool SetOrientation(CellUtil::CellOrientation orientation);
    virtual CellUtil::CellOrientation GetOrientation(bool resolveDefault) const;
    // False, changing nothing, when a length or the angle is refused.
    virtual bool SetGeometry(const float* lengths, float theta);
    virtual bool SetGeometry(const double* lengths, double theta);
    virtual bool SetGeometry(double u, double v, double theta);
    virtual void GetGeometry(double* const lengths, double* theta) const;
    // Both at least single-precision epsilon.
    virtual bool SetLengths(double u, double v);
    virtual void GetLengths(double* u, double* v) const;
    virtual bool SetU(double u);
    virtual double GetU() const;
    virtual bool SetV(double v);
    virtual double GetV() const;
    // Above epsilon and below 180 - epsilon.
    virtual bool SetTheta(double theta);
    virtual double GetTheta() const;

protected:
    Cell2d();
    Cell2d(const Cell2d& other);

    virtual void CopyStaticData(const Cell2d& other);

private:
    void MakeTransforms();

    double m_u = 10.0;
    double m_v = 10.0;
    double m_theta = 90.0;
};

} // namespace Orlun_MolecularDataModel
