/*
 * Implements the tail marker: the common name and the display tag are both "Tail", and a tail made
 * with a parent starts green, labelled "J1".
 */
#include "datamodel/molecule/Tail.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Tail, Atom3d)

namespace {

const char name[] = "Tail";

} // namespace

Tail::Tail() = default;

Tail::Tail(Object* parent) : MarkerAtom(parent, Color::Green())
{
    SetLabel("J1");
}

Tail::Tail(const Tail& other) = default;

std::string Tail::GetCommonName() const
{
    return name;
}

void Tail::NormalDisplay(DisplayList3D& list)
{
    DisplayWithTag(list, name);
}

} // namespace Orlun_MolecularDataModel
