#pragma once
// The monitor benchmarks' share: GroEL-GroES (1aon), its atoms moved back and
// forth so that every move marks the monitors on them stale, and the timed
// reads and frames that follow such a move.

#include "core/DisplayList3D.h"
#include "core/Point3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace MonitoredGroel {

using Orlun_MolecularDataModel::Atom3d;

inline const char* const path = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// Every atom below root, in tree order.
inline std::vector<Atom3d*> AtomsBelow(Orlun_MolecularDataModel::TreeRoot& root)
{
    std::vector<Atom3d*> atoms;
    root.VisitDescendents([&](Orlun_MolecularDataModel::Object& object) {
        if (object.IsA(Atom3d::classType))
            atoms.push_back(static_cast<Atom3d*>(&object));
        return false;
    });
    return atoms;
}

inline void MoveEveryAtom(const std::vector<Atom3d*>& atoms, double by)
{
    for (Atom3d* atom : atoms)
        atom->SetXYZ(atom->GetXYZ() + Orlun_MolecularDataModel::Point3d(by, 0, 0));
}

// Each run moves every atom (untimed), then reads every monitor.
template <class Monitor, class Read>
void ReadAfterMoves(benchmark::State& state, const std::vector<Atom3d*>& atoms,
                    const std::vector<Monitor*>& monitors, Read read)
{
    double by = 0.5;
    double sum = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        MoveEveryAtom(atoms, by);
        by = -by;
        state.ResumeTiming();
        for (Monitor* monitor : monitors)
            sum += read(*monitor);
    }
    benchmark::DoNotOptimize(sum);
}

// Each run moves every atom (untimed), then every monitor recomputes and
// draws into a frame's display list. Returns the lines of the last frame.
template <class Monitor>
int DrawAfterMoves(benchmark::State& state, const std::vector<Atom3d*>& atoms, const std::vector<Monitor*>& monitors)
{
    double by = 0.5;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MoveEveryAtom(atoms, by);
        by = -by;
        Orlun_MolecularDataModel::DisplayList3D list;
        state.ResumeTiming();
        for (Monitor* monitor : monitors)
            monitor->Display(list);
        lines = list.GetNumLines();
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    return lines;
}

} // namespace MonitoredGroel
