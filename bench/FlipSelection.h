#pragma once
// Selects an unselected object and unselects a selected one: a change of the
// selection for the benchmarks of the states that follow a change.

#include "datamodel/objects/Object.h"

inline void FlipSelection(Orlun_MolecularDataModel::Object& object)
{
    if (object.IsSelected())
        object.UnSelect(true);
    else
        object.Select(true);
}
