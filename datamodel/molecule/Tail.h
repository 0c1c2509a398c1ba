#pragma once
// A marker atom: the connection point at the tail of a polymer unit, where
// the next unit attaches. Labelled "J1" and green at creation; it keeps the
// partial and formal charges of an atom.

#include "datamodel/molecule/MarkerAtom.h"

namespace Orlun_MolecularDataModel {

class Tail : public MarkerAtom {
    DECLARE_MODEL_CLASS(Tail)

public:
    explicit Tail(Object* parent);

    // "Tail".
    std::string GetCommonName() const override;
    // The atom, and the tag "Tail".
    void NormalDisplay(DisplayList3D& list) override;

protected:
    friend class ClassFactory<Tail>;

    Tail();
    Tail(const Tail& other);
};

} // namespace Orlun_MolecularDataModel
