#pragma once
// A reader's residue-bonding stage alone: the bonds of a read tree deleted,
// then made again from the residue templates. Counts the bonds made and the
// heap they hold per atom. Include after HeapCounter.h.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void TimeResidueBonding(benchmark::State& state, Orlun_MolecularDataModel::TreeRoot& root)
{
    using namespace Orlun_MolecularDataModel;
    const int atoms = root.GetNumDescendents(Atom3d::classType);
    size_t heap = 0;
    int bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Object*> made;
        DescendentIterator walk(&root, Bond::classType, false);
        for (Object* bond = walk.GetNext(); bond != nullptr; bond = walk.GetNext())
            made.push_back(bond);
        for (Object* bond : made)
            delete bond;
        const size_t before = HeapCounter::heapBytes;
        state.ResumeTiming();
        ResiduePool::GetResiduePool()->ConstructResidueBonds(&root);
        heap = HeapCounter::heapBytes - before;
        bonds = root.GetNumDescendents(Bond::classType);
    }
    state.counters["bonds"] = bonds;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
}
