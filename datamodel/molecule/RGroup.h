#pragma once
// A marker atom: the attachment point of a substituent in a scaffold. White at
// creation, labelled "R1", "R2" ... and identified 1, 2 ... in turn under one
// parent. It carries no charge.

#include "datamodel/molecule/MarkerAtom.h"

namespace Orlun_MolecularDataModel {

class RGroup : public MarkerAtom {
    DECLARE_MODEL_CLASS(RGroup)

public:
    // Numbered one above the largest identifier of the RGroup siblings, so
    // that a number stays unique after a sibling is deleted.
    explicit RGroup(Object* parent);

    // "RGroup".
    std::string GetCommonName() const override;
    // The atom, and the label as tag.
    void NormalDisplay(DisplayList3D& list) override;
    // No charge: 0 and 0/1, and setting changes nothing.
    double GetCharge() const override;
    void SetCharge(double charge) override;
    Rational GetFormalCharge() const override;
    void SetFormalCharge(const Rational& charge) override;
    void SetFormalCharge(int numerator, int denominator) override;

protected:
    friend class ClassFactory<RGroup>;

    RGroup();
    RGroup(const RGroup& other);
};

} // namespace Orlun_MolecularDataModel
