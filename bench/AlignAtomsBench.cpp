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

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The positions of every atom of 1aon, in file order.
Point3d::Array Positions1aon()
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TreeRoot root;
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    ImportPDB().Import(ar, &root);
    Point3d::Array points;
    DescendentIterator walk(&root, Atom::classType, false);
    while (Object* atom = walk.GetNext())
        points.push_back(static_cast<Geometric*>(atom)->GetXYZ());
    return points;
}

std::vector<Atom3d*> AddCopy(TreeRoot& root, const Point3d::Array& points)
{
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> atoms;
    atoms.reserve(points.size());
    for (const Point3d& point : points) {
        atoms.push_back(new Atom3d(molecule, "C"));
        atoms.back()->SetXYZ(point);
    }
    return atoms;
}

void BM_Align(benchmark::State& state)
{
    const Point3d::Array points = Positions1aon();
    if (points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    Matrix3x3 rotation;
    rotation.SetRotation(Point3d(0.3, -0.8, 0.5), 73);
    Point3d::Array moved;
    for (const Point3d& point : points)
        moved.push_back(rotation.Rotate(point) + Point3d(12, -7, 30));
    TreeRoot root;
    const std::vector<Atom3d*> first = AddCopy(root, points);
    const std::vector<Atom3d*> second = AddCopy(root, moved);
    OrdCollection tethers;
    for (size_t i : {size_t{100}, points.size() / 2, points.size() - 100}) {
        OrdCollection pair;
        pair.Add(first[i]);
        pair.Add(second[i]);
        tethers.Add(new TupleMonitor(&root, pair));
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < points.size(); ++i) {
            first[i]->SetXYZ(points[i]);
            second[i]->SetXYZ(moved[i]);
        }
        state.ResumeTiming();
        AlignAtoms align;
        align.SetApplyTo(&tethers);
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
        atoms = AddCopy(root, points);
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
    const Point3d::Array points = Positions1aon();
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
    const Point3d::Array points = Positions1aon();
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
    AddCopy(atomsOnly, points);
    const size_t without = ArchiveBytes::Store([&atomsOnly](CArchive& ar) { Base::WriteProperties(ar, atomsOnly); }, 8).size();
    state.counters["stored_per_state"] =
        (static_cast<double>(bytes.size()) - static_cast<double>(without)) / static_cast<double>(points.size());
}

void BM_DynamicsFrameLoad(benchmark::State& state)
{
    const Point3d::Array points = Positions1aon();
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
