#pragma once
// A marker atom: the connection point at the head of a polymer unit.
// Labelled "J2" and green at creation; it keeps the partial and formal
// charges of an atom.

#include "datamodel/molecule/MarkerAtom.h"

namespace Orlun_MolecularDataModel {

class Head : public MarkerAtom {
    DECLARE_MODEL_CLASS(Head)

public:
    explicit Head(Object* parent);

    // "Head".
    std::string GetCommonName() const override;
    // The atom, and the tag "Head".
    void NormalDisplay(DisplayList3D& list) override;

protected:
    friend class ClassFactory<Head>;

    Head();
    Head(const Head& other);
};

} // namespace Orlun_MolecularDataModel
