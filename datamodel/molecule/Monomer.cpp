/*
 * Implements the monomer's properties and backbone marks. Monomer Weight is computed on every read
 * from the atomic weights of the Atom descendants, periodic ones left out, and it is answered
 * before SubUnit sees the name. An object is a backbone atom when it carries the user property
 * "_Backbone". GetBackboneAtoms and the count read that mark back from direct atom children only.
 */
#include "datamodel/molecule/Monomer.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Monomer, SubUnit)

namespace {

const char backboneMark[] = "_Backbone";
const char monomerWeight[] = "Monomer Weight";

} // namespace

Monomer::Monomer(Object* parent) : SubUnit(parent) {}

ObjectProperty Monomer::GetPropertyAsObjectProperty(const std::string& name) const
{
    // An empty name matches nothing here and goes on to SubUnit.
    if (EqualsNoCase(name, monomerWeight))
        return ObjectProperty(monomerWeight, GetPropertyAsString(name), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    return SubUnit::GetPropertyAsObjectProperty(name);
}

int Monomer::GetProperties(ObjectProperty::Array& properties) const
{
    SubUnit::GetProperties(properties);
    // Always appended, with its value as computed at this moment.
    properties.push_back(GetPropertyAsObjectProperty(monomerWeight));
    return static_cast<int>(properties.size());
}

std::string Monomer::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, monomerWeight))
        return NumberText::Format("%.3f", CalculateWeight());
    return SubUnit::GetPropertyAsString(name);
}

bool Monomer::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    return SubUnit::SetPropertyFromString(name, value);
}

void Monomer::AssignBackboneAtoms(const OrdCollection& atoms)
{
    for (int i = 0; i < atoms.GetSize(); ++i)
        if (Object* atom = atoms.GetAt(i))
            atom->SetProperty(backboneMark, 1, 0);
}

int Monomer::GetBackboneAtoms(OrdCollection& atoms) const
{
    int appended = 0;
    for (int i = 0; i < GetNumChildren(); ++i) {
        const Object* child = GetChild(i);
        // Only direct children are checked, so a marked atom deeper in the tree, or a marked
        // object that is not an atom, is not returned.
        if (child != nullptr && child->IsA(Atom::classType) && child->HasProperty(backboneMark)) {
            atoms.Add(child);
            ++appended;
        }
    }
    return appended;
}

int Monomer::GetNumberBackboneAtoms() const
{
    OrdCollection atoms;
    // Counts by filling a collection that is then thrown away.
    return GetBackboneAtoms(atoms);
}

float Monomer::CalculateWeight() const
{
    float weight = 0.0f;
    DescendentIterator walk(this, Atom::classType, false);
    while (const Object* object = walk.GetNext()) {
        const auto* atom = static_cast<const Atom*>(object);
        // Periodic atoms add nothing, and unlike Molecule's weights no implicit hydrogens are
        // added.
        if (!atom->IsPeriodic())
            weight += atom->GetElement()->GetAtomicWeight();
    }
    return weight;
}

} // namespace Orlun_MolecularDataModel
