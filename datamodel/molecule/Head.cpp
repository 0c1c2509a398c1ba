/*
 * Defines the head marker: green and labelled "J2" when made with a parent, named and tagged
 * "Head" when drawn, and registered with Atom3d as the level above it.
 */
#include "datamodel/molecule/Head.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Head, Atom3d)

namespace {

const char name[] = "Head";

} // namespace

Head::Head() = default;

Head::Head(Object* parent) : MarkerAtom(parent, Color::Green())
{
    SetLabel("J2");
}

Head::Head(const Head& other) = default;

std::string Head::GetCommonName() const
{
    return name;
}

void Head::NormalDisplay(DisplayList3D& list)
{
    DisplayWithTag(list, name);
}

} // namespace Orlun_MolecularDataModel
