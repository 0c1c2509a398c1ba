// The clean-up force field on working sets of 10^3 to 10^5 atoms: the 3-D
// records of egfr.sdf (365 ligands with their hydrogens, the shared test
// file) tiled on a grid at 0.1 atoms per cubic angstrom, each a molecule,
// with partial charges on every atom. Hydrogens on carbon stay out of the
// working set, so its size counts the others. Timed: building the working
// set and its terms (SetApplyTo); one evaluation reusing the non-bonded pair
// list; one evaluation rebuilding it; the rebuild of the pair list alone;
// the descent's own work in a cycle (positions and forces kept, atoms
// moved), beside an evaluation; and the automatic clean-up's run of 100
// cycles after an edit, its working set built again.
// Each is given per working atom and per pair of the non-bonded list (for
// the set-up, the pairs its first evaluation finds).
//
// Heap counters are the bytes the allocator hands out (malloc_usable_size)
// for the working set, its terms and its pair list, per working atom, and
// for what the descent keeps beside them.

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "chemistry/CleanAtoms.h"
#include "chemistry/CleanAuto.h"
#include "core/Random.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/V2000Reader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The evaluation as a cycle of the minimiser runs it.
class BenchClean : public CleanAtoms {
public:
    double Evaluate(int cycle)
    {
        m_cycle = cycle;
        m_energy.Initialize(cycle);
        TotalEnergy();
        return m_energy.GetTotalEnergy();
    }
    // The non-bonded pair list found again, as every 20th cycle does.
    void RebuildPairs()
    {
        m_cycle = 0;
        NonbondPairs();
    }
    // The descent's work of one cycle beside the evaluation.
    void Bookkeeping(double step)
    {
        SaveCoords();
        UpdateCoords(step);
    }
    int GetNumAtoms() const { return Clean3d::GetNumAtoms(); }
    size_t GetNumPairs() const { return m_pairFirst.size(); }
};

// A hydrogen on a carbon that is no stereogenic centre: left out of the set.
bool StaysOut(const Atom3d& atom)
{
    if (atom.GetAtomicNumber() != 1 || atom.GetNumBonds() != 1)
        return false;
    const auto* carbon = static_cast<const Atom3d*>(atom.GetAttached(0));
    return carbon->GetAtomicNumber() == 6 && !(carbon->GetNumBonds() == 4 && carbon->GetNumHydrogens() == 1);
}

struct Tiled {
    Object root;
    OrdCollection molecules;
    int atoms = 0;
};

// Copies of the records, each centred on the next point of a cubic grid,
// until workingAtoms atoms would take part.
std::unique_ptr<Tiled> Tile(int workingAtoms)
{
    static Object records;
    static const std::vector<V2000Reader::Record> read =
        V2000Reader::ReadFile(ZYL_TESTDATA_DIR "/sdf/egfr.sdf", records);
    double meanAtoms = 0;
    for (const V2000Reader::Record& record : read)
        meanAtoms += static_cast<double>(record.atoms.size()) / static_cast<double>(read.size());
    const double spacing = std::cbrt(meanAtoms / 0.1);

    auto tiled = std::make_unique<Tiled>();
    RandomInteger generator(5);
    UniformRandomSequence charge(generator, -0.4, 0.4);
    int working = 0;
    int side = 1;
    while (side * side * side * meanAtoms * 0.62 < workingAtoms)
        ++side;
    for (int n = 0; working < workingAtoms; ++n) {
        const V2000Reader::Record& record = read[static_cast<size_t>(n) % read.size()];
        Point3d centre;
        for (const Atom3d* atom : record.atoms)
            centre += atom->GetXYZ() / static_cast<double>(record.atoms.size());
        const Point3d place(spacing * (n % side), spacing * (n / side % side), spacing * (n / side / side));
        auto* molecule = new Molecule(&tiled->root);
        std::vector<Atom3d*> atoms;
        for (const Atom3d* source : record.atoms) {
            atoms.push_back(new Atom3d(molecule, source->GetElement()));
            atoms.back()->SetXYZ(source->GetXYZ() - centre + place);
            atoms.back()->SetCharge(charge());
        }
        for (const Bond* bond : record.bonds) {
            const auto* a = static_cast<const Atom3d*>(bond->GetAtom1());
            const auto* b = static_cast<const Atom3d*>(bond->GetAtom2());
            const auto index = [&record](const Atom3d* atom) {
                for (size_t i = 0; i < record.atoms.size(); ++i)
                    if (record.atoms[i] == atom)
                        return i;
                return size_t{0};
            };
            atoms[index(a)]->MakeBond(atoms[index(b)], bond->GetType());
        }
        for (size_t i = 0; i < atoms.size(); ++i)
            atoms[i]->SetHybridization(record.atoms[i]->GetHybridization());
        for (const Atom3d* atom : atoms)
            working += StaysOut(*atom) ? 0 : 1;
        tiled->atoms += static_cast<int>(atoms.size());
        tiled->molecules.Add(molecule);
    }
    return tiled;
}

// The time per working atom and per non-bonded pair of the list.
void PerAtomAndPair(benchmark::State& state, const BenchClean& clean, const Tiled& tiled)
{
    const auto timePer = [](double count) {
        return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    };
    state.counters["working atoms"] = clean.GetNumAtoms();
    state.counters["all atoms"] = tiled.atoms;
    state.counters["pairs"] = static_cast<double>(clean.GetNumPairs());
    state.counters["seconds/atom"] = timePer(static_cast<double>(clean.GetNumAtoms()));
    state.counters["seconds/pair"] = timePer(static_cast<double>(clean.GetNumPairs()));
}

void BM_Setup(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    // The working set with its pair list, as the first cycle leaves it.
    const size_t before = HeapCounter::heapBytes;
    auto measured = std::make_unique<BenchClean>();
    measured->SetApplyTo(&tiled->molecules, nullptr);
    measured->Evaluate(0);
    const size_t bytes = HeapCounter::heapBytes - before;
    for (auto _ : state) {
        auto clean = std::make_unique<BenchClean>();
        clean->SetApplyTo(&tiled->molecules, nullptr);
        // Its memory is given back outside the time measured.
        state.PauseTiming();
        clean.reset();
        state.ResumeTiming();
    }
    PerAtomAndPair(state, *measured, *tiled);
    state.counters["heap bytes/atom"] = static_cast<double>(bytes) / measured->GetNumAtoms();
}
BENCHMARK(BM_Setup)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EvaluateReusingPairs(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    BenchClean clean;
    clean.SetApplyTo(&tiled->molecules, nullptr);
    clean.Evaluate(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(clean.Evaluate(1));
    PerAtomAndPair(state, clean, *tiled);
}
BENCHMARK(BM_EvaluateReusingPairs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EvaluateRebuildingPairs(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    BenchClean clean;
    clean.SetApplyTo(&tiled->molecules, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(clean.Evaluate(0));
    PerAtomAndPair(state, clean, *tiled);
}
BENCHMARK(BM_EvaluateRebuildingPairs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RebuildPairList(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    BenchClean clean;
    clean.SetApplyTo(&tiled->molecules, nullptr);
    for (auto _ : state)
        clean.RebuildPairs();
    PerAtomAndPair(state, clean, *tiled);
}
BENCHMARK(BM_RebuildPairList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DescentBookkeeping(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    BenchClean clean;
    clean.SetApplyTo(&tiled->molecules, nullptr);
    clean.Evaluate(0);
    const size_t before = HeapCounter::heapBytes;
    clean.Bookkeeping(0.0);
    const size_t bytes = HeapCounter::heapBytes - before;
    for (auto _ : state)
        clean.Bookkeeping(1e-12);
    PerAtomAndPair(state, clean, *tiled);
    state.counters["heap bytes/atom"] = static_cast<double>(bytes) / clean.GetNumAtoms();
}
BENCHMARK(BM_DescentBookkeeping)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CleanAutoAfterAnEdit(benchmark::State& state)
{
    const std::unique_ptr<Tiled> tiled = Tile(static_cast<int>(state.range(0)));
    CleanAuto clean;
    clean.SetApplyTo(&tiled->root);
    clean.Clean();
    auto* first = static_cast<Atom3d*>(tiled->molecules.GetAt(0)->GetChild(0));
    for (auto _ : state) {
        // A moved atom asks for a run.
        first->SetXYZ(first->GetXYZ() + Point3d(0.01, 0, 0));
        benchmark::DoNotOptimize(clean.Clean());
    }
    state.counters["all atoms"] = tiled->atoms;
}
BENCHMARK(BM_CleanAutoAfterAnEdit)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
