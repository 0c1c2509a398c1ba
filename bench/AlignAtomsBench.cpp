// Alignment and trajectory frames on the shared 1aon.pdb (58,870 atoms,
// ZYL_TESTDATA_DIR set when configuring). Align: two copies, the second
// rotated and shifted, tethered at 3 atom pairs; 9 fits in all; target at most
// 20 ms, at most 2 ms a fit. A dynamics step with a state for every atom:
// Apply at most 10 ms, keyed save and load at most 0.1 s each, at most 160
// heap bytes a state (300 with its pair) and 100 stored bytes.

#include "chemistry/AlignAtoms.h"
#include "chemistry/AtomFrame.h"
#include "chemistry/DynamicsFrame.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "tests/support/ArchiveBytes.h"
#include "bench/TetheredCopies.h"

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {



void BM_Align(benchmark::State& state)
{
    TreeRoot root;
    TetheredCopies copies(root);
    if (copies.points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        copies.Reset();
        state.ResumeTiming();
        AlignAtoms align;
        align.SetApplyTo(&copies.tethers);
        align.Align();
    }
}

// root: one molecule of 1aon's atoms and a dynamics step with a state for each.
struct Step {
    TreeRoot root;
    std::vector<Atom3d*> atoms;
    DynamicsFrame* step = nullptr;
    double stateHeap = 0;

    explicit Step(const Point3d::Array& points)
    {
        atoms = TetheredCopies::AddCopy(root, points);
        step = new DynamicsFrame(1, -5.0, 300.0, 0.5);
        step->SetParent(&root);
        const size_t before = HeapCounter::heapBytes;
        std::vector<AtomFrame*> states;
        for (const Point3d& point : points) {
            states.push_back(new AtomFrame(point + Point3d(0.5, 0, 0), Point3d(0, 0.1, 0)));
            states.back()->SetParent(step);
        }
        const size_t made = HeapCounter::heapBytes;
        for (size_t i = 0; i < atoms.size(); ++i)
            step->AddFrame(atoms[i], states[i]);
        stateHeap = static_cast<double>(made - before) / static_cast<double>(points.size());
        pairedHeap = static_cast<double>(HeapCounter::heapBytes - before) / static_cast<double>(points.size());
    }
    double pairedHeap = 0;
};

void BM_DynamicsFrameApply(benchmark::State& state)
{
    const Point3d::Array points = TetheredCopies::Positions1aon();
    if (points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    Step step(points);
    for (auto _ : state)
        step.step->Apply();
    state.counters["heap_per_state"] = step.stateHeap;
    state.counters["heap_per_paired_state"] = step.pairedHeap;
}

void BM_DynamicsFrameSave(benchmark::State& state)
{
    const Point3d::Array points = TetheredCopies::Positions1aon();
    if (points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    Step step(points);
    ArchiveBytes::Bytes bytes;
    const auto stored = [&step](CArchive& ar) { Base::WriteProperties(ar, step.root); };
    for (auto _ : state)
        bytes = ArchiveBytes::Store(stored, 8);
    // What the step adds to the same atoms stored without it.
    TreeRoot atomsOnly;
    TetheredCopies::AddCopy(atomsOnly, points);
    const size_t without = ArchiveBytes::Store([&atomsOnly](CArchive& ar) { Base::WriteProperties(ar, atomsOnly); }, 8).size();
    state.counters["stored_per_state"] =
        (static_cast<double>(bytes.size()) - static_cast<double>(without)) / static_cast<double>(points.size());
}

void BM_DynamicsFrameLoad(benchmark::State& state)
{
    const Point3d::Array points = TetheredCopies::Positions1aon();
    if (points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    Step step(points);
    const ArchiveBytes::Bytes bytes = ArchiveBytes::Store([&step](CArchive& ar) { Base::WriteProperties(ar, step.root); }, 8);
    for (auto _ : state) {
        Base* read = nullptr;
        ArchiveBytes::Load(bytes, [&read](CArchive& ar) { read = Base::ReadProperties(ar); }, 8);
        state.PauseTiming();
        delete read;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_Align)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DynamicsFrameApply)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DynamicsFrameSave)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DynamicsFrameLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
