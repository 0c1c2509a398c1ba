/*
 * Gives the marker atoms their shared behaviour by overriding Atom3d's chemistry. The element
 * setters and the hybridization setter do nothing. The hydrogen, valence, hybridization and
 * chirality queries report none or zero, and the mass is a small fixed constant. The own label
 * serves as the element symbol, so ChangeElement saves it and restores it around the base change.
 */
#include "datamodel/molecule/MarkerAtom.h"

#include "core/DisplayList3D.h"

namespace Orlun_MolecularDataModel {

namespace {

// A marker weighs next to nothing, yet something.
constexpr float markerMass = 0.1f;
constexpr int tagSize = 12;

} // namespace

MarkerAtom::MarkerAtom(Object* parent, const Color& color) : Atom3d(parent, UnknownElement)
{
    SetColor(color);
}

std::string MarkerAtom::GetElementSymbol() const
{
    // Not GetLabel: an atom without a label of its own is labelled by its symbol.
    const std::string label = Object::GetLabel();
    return label.empty() ? Atom3d::GetElementSymbol() : label;
}

void MarkerAtom::SetElement(ElementType) {}

void MarkerAtom::SetElement(const std::string&) {}

void MarkerAtom::SetElement(const Element*) {}

void MarkerAtom::ChangeElement(const std::string& symbol)
{
    const std::string label = Object::GetLabel();
    // The label is read before the base call and written back after it, so the marker keeps its
    // symbol whatever the base change does to the label.
    Atom3d::ChangeElement(symbol);
    SetLabel(label);
}

float MarkerAtom::GetMass() const
{
    return markerMass;
}

void MarkerAtom::SetHybridization(HybridizationType) {}

Atom::HybridizationType MarkerAtom::GetHybridization() const
{
    return NoHybridization;
}

Atom::HybridizationType MarkerAtom::PerceiveHybridization() const
{
    return NoHybridization;
}

int MarkerAtom::GetValence() const
{
    return 0;
}

Atom::Chirality MarkerAtom::GetChirality(bool)
{
    return NotStereocentre;
}

int MarkerAtom::GetNumHydrogens() const
{
    return 0;
}

int MarkerAtom::GetHydrogens(BaseCollection&) const
{
    return 0;
}

int MarkerAtom::UpdateHydrogens(HydrogenSet, bool)
{
    return 0;
}

void MarkerAtom::RemoveHydrogens(HydrogenSet) {}

void MarkerAtom::DisplayWithTag(DisplayList3D& list, const std::string& tag)
{
    // Called by qualified name, so a subclass override of NormalDisplay that calls DisplayWithTag,
    // as Head's does, is not entered again.
    Atom::NormalDisplay(list);
    // The text sits at the annotation point, in the atom's colour, and carries the atom's
    // identifier.
    list.Add(Text3DPrimitive(tag.c_str(), GetAnnotationXYZ(), 0.0, GetColor(), TextPrimitive::Helvetica, tagSize,
                             GetOID()));
}

} // namespace Orlun_MolecularDataModel
