/*
 * Maps each object to the node whose rings are perceived and keeps a list of the nodes already
 * done, so each distinct node gets one perception however many objects name it.
 */
#include "commands/RingFlags.h"

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/FilterType.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

void RingFlags::Update(const std::vector<Object*>& objects)
{
    std::vector<Object*> done;
    for (Object* object : objects) {
        if (object == nullptr)
            continue;
        Object* molecule = object->FindAncestor(FilterType(Molecule::classType, Filter::include));
        // An object without a molecule ancestor falls back to its parent, and an object without a
        // parent is perceived itself.
        if (molecule == nullptr)
            molecule = object->GetParent() != nullptr ? object->GetParent() : object;
        if (std::find(done.begin(), done.end(), molecule) != done.end())
            continue;
        done.push_back(molecule);
        RingPerception rings;
        rings.SetApplyTo(molecule);
        rings.SetApplyPerception(true);
        rings.SetApplyAromaticity(false);
        rings.Perceive();
    }
}
