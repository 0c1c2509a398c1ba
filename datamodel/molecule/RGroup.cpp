/*
 * Implements the R-group marker: the constructor numbers each new atom from its RGroup siblings,
 * display tags the atom with its label, and the charge accessors hold the charge at zero.
 */
#include "datamodel/molecule/RGroup.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <cstdint>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(RGroup, Atom3d)

namespace {

const char name[] = "RGroup";

} // namespace

RGroup::RGroup() = default;

RGroup::RGroup(Object* parent) : MarkerAtom(parent, Color::White())
{
    // Example: RGroup siblings with IDs 1 and 3 give largest 3, so this atom becomes "R4" with ID
    // 4; with no RGroup sibling it becomes "R1".
    int32_t largest = 0;
    if (const Object* above = GetParent()) {
        for (int i = 0; i < above->GetNumChildren(); ++i) {
            const Object* sibling = above->GetChild(i);
            if (sibling != nullptr && sibling != this && sibling->IsA(RGroup::classType))
                largest = std::max(largest, sibling->GetID());
        }
    }
    // At INT32_MAX the number is not incremented, which avoids signed overflow.
    const int32_t number = largest < INT32_MAX ? largest + 1 : largest;
    SetLabel(NumberText::Format("R%d", number));
    SetID(number);
}

RGroup::RGroup(const RGroup& other) = default;

std::string RGroup::GetCommonName() const
{
    return name;
}

void RGroup::NormalDisplay(DisplayList3D& list)
{
    DisplayWithTag(list, GetLabel());
}

double RGroup::GetCharge() const
{
    return 0.0;
}

void RGroup::SetCharge(double) {}

Rational RGroup::GetFormalCharge() const
{
    return Rational(0, 1);
}

void RGroup::SetFormalCharge(const Rational&) {}

void RGroup::SetFormalCharge(int, int) {}

} // namespace Orlun_MolecularDataModel
