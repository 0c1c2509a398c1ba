#pragma once
// What the marker atoms (Head, Tail, RGroup) share: an atom that marks a place
// in a structure rather than a chemical atom. It keeps the unknown element,
// has no hydrogens, hybridization or chirality, its symbol is its label, and
// it draws a text tag beside the atom. Markers are bonded, moved, selected,
// stored and drawn like any Atom3d.
//
// This class is no model class of its own: each marker registers itself and
// reports Atom3d as the level above it.

#include "datamodel/molecule/Atom3d.h"

#include <string>

namespace Orlun_MolecularDataModel {

class MarkerAtom : public Atom3d {
public:
    // The own label; the unknown element's symbol while it is empty.
    std::string GetElementSymbol() const override;
    // The element never changes.
    void SetElement(ElementType type) override;
    void SetElement(const std::string& symbol) override;
    // As for any atom, but the label stays: it is the marker's symbol.
    void ChangeElement(const std::string& symbol) override;
    float GetMass() const override;
    void SetHybridization(HybridizationType hybridization) override;
    HybridizationType GetHybridization() const override;
    HybridizationType PerceiveHybridization() const override;
    int GetValence() const override;
    Chirality GetChirality(bool recalculate) override;
    int GetNumHydrogens() const override;
    int GetHydrogens(BaseCollection& hydrogens) const override;
    int UpdateHydrogens(HydrogenSet set, bool add) override;
    void RemoveHydrogens(HydrogenSet set) override;

protected:
    MarkerAtom() = default;
    // The unknown element, then the colour.
    MarkerAtom(Object* parent, const Color& color);
    MarkerAtom(const MarkerAtom& other) = default;

    void SetElement(const Element* element) override;
    // The atom's picture, then the tag in the atom's colour above it.
    void DisplayWithTag(DisplayList3D& list, const std::string& tag);
};

} // namespace Orlun_MolecularDataModel
