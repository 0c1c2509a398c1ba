// Molecule values, hydrogens and bond pictures at the scale of large
// structures, 10^4 to 10^6 atoms: formula, weights and volume of tiled
// caffeine; adding hydrogens to a bare carbon chain (time per hydrogen);
// drawing the bonds of tiled caffeine as lines and as sticks (time per bond),
// a quarter of them double and a quarter aromatic.

#include "SteadyHeap.h"
#include "TiledCaffeine.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace SteadyLists {

// The display lists of 10^6 bonds outgrow the largest block the C library
// keeps after SteadyHeap: without mmap they stay in the heap as well, and the
// runs after the first reuse them as a running program does.
inline const bool kept = mallopt(M_MMAP_MAX, 0) != 0;

} // namespace SteadyLists

namespace {

// Tiled caffeine bonded by distance under one molecule.
std::unique_ptr<Object> TiledCaffeine(int count, Molecule*& molecule)
{
    auto root = std::make_unique<Object>();
    molecule = new Molecule(root.get());
    for (const Caffeine::Placed& atom : Caffeine::Tiled(count))
        (new Atom3d(molecule, atom.symbol.c_str()))->SetXYZ(atom.position);
    Atom::ConstructBonds(molecule);
    return root;
}

void PerAtom(benchmark::State& state, int count, const char* what)
{
    state.SetItemsProcessed(state.iterations() * count);
    state.counters[std::string("seconds/") + what] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

template <typename Compute>
void MoleculeValue(benchmark::State& state, Compute compute)
{
    const int count = static_cast<int>(state.range(0));
    Molecule* molecule = nullptr;
    const std::unique_ptr<Object> root = TiledCaffeine(count, molecule);
    for (auto _ : state)
        benchmark::DoNotOptimize(compute(*molecule));
    PerAtom(state, count, "atom");
}

void BM_MolFormula(benchmark::State& state)
{
    MoleculeValue(state, [](const Molecule& m) { return m.CalculateMolFormula(); });
}
BENCHMARK(BM_MolFormula)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_MolWeight(benchmark::State& state)
{
    MoleculeValue(state, [](const Molecule& m) { return m.CalculateMolWeight(); });
}
BENCHMARK(BM_MolWeight)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ExactWeight(benchmark::State& state)
{
    MoleculeValue(state, [](const Molecule& m) { return m.CalculateExactWeight(); });
}
BENCHMARK(BM_ExactWeight)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FastVolume(benchmark::State& state)
{
    MoleculeValue(state, [](const Molecule& m) { return m.CalculateFastVolume(); });
}
BENCHMARK(BM_FastVolume)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A bare chain of count carbons, 1.54 apart along a zigzag: 2 count + 2
// hydrogens to add.
void BM_AddHydrogens(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<Object>();
        auto* molecule = new Molecule(root.get());
        Atom3d* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* atom = new Atom3d(molecule, "C");
            atom->SetXYZ(Point3d(1.26 * i, (i % 2) * 0.89, 0));
            if (previous != nullptr)
                previous->MakeBond(atom, Bond::Single);
            previous = atom;
        }
        state.ResumeTiming();
        molecule->AddHydrogens(Atom::AllAtoms);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    PerAtom(state, 2 * count + 2, "hydrogen");
}
BENCHMARK(BM_AddHydrogens)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void DrawBonds(benchmark::State& state, int style)
{
    const int count = static_cast<int>(state.range(0));
    Molecule* molecule = nullptr;
    const std::unique_ptr<Object> root = TiledCaffeine(count, molecule);
    std::vector<Bond*> bonds;
    DescendentIterator walk(molecule, false);
    while (Object* object = walk.GetNext()) {
        object->SetDisplayStyle(style);
        if (object->IsA(Bond::classType))
            bonds.push_back(static_cast<Bond*>(object));
    }
    const Bond::BondType types[] = {Bond::Single, Bond::Double, Bond::Single, Bond::Aromatic};
    for (size_t i = 0; i < bonds.size(); ++i)
        bonds[i]->SetType(types[i % 4]);
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Normal);
    for (auto _ : state) {
        for (Bond* bond : bonds)
            bond->Display(list);
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    PerAtom(state, static_cast<int>(bonds.size()), "bond");
}

void BM_DrawBondsAsLines(benchmark::State& state)
{
    DrawBonds(state, Atom::Line);
}
BENCHMARK(BM_DrawBondsAsLines)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DrawBondsAsSticks(benchmark::State& state)
{
    DrawBonds(state, Atom::Stick);
}
BENCHMARK(BM_DrawBondsAsSticks)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
