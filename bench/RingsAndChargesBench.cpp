// Ring perception with write-back, then Gasteiger charges, as the import
// post-processing runs them on each molecule: over 10^4 to 10^6 atoms of
// tiled egfr.sdf (365 drug-like molecules with their hydrogens, 14,958 atoms
// a copy; 104,706 atoms are seven copies), and over one fragment of 10^5 to
// 10^6 atoms with a ring every ten atoms. Time per atom; each run starts from
// the bond types of the file.

#include "SteadyHeap.h"

#include "chemistry/GasteigerCharge.h"
#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "tests/support/V2000Reader.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace SteadyArrays {

// The arrays of a charge calculation over 10^6 atoms outgrow the largest
// block the C library keeps after SteadyHeap: without mmap they stay in the
// heap as well, and the runs after the first reuse them as a running program
// does.
inline const bool kept = mallopt(M_MMAP_MAX, 0) != 0;

} // namespace SteadyArrays

namespace {

struct Structure {
    std::unique_ptr<Object> root = std::make_unique<Object>();
    std::vector<Molecule*> molecules;
    int atoms = 0;
    // Every bond with the type it was drawn with.
    std::vector<std::pair<Bond*, Bond::BondType>> drawn;

    void KeepDrawnTypes(const std::vector<Bond*>& bonds)
    {
        for (Bond* bond : bonds)
            drawn.emplace_back(bond, bond->GetType());
    }
    void RestoreDrawnTypes()
    {
        for (const auto& [bond, type] : drawn)
            bond->SetType(type);
    }
};

// Whole copies of egfr.sdf, one molecule a record, until count atoms.
std::unique_ptr<Structure> TiledEgfr(int count)
{
    auto structure = std::make_unique<Structure>();
    while (structure->atoms < count) {
        for (const V2000Reader::Record& record :
             V2000Reader::ReadFile(ZYL_SOURCE_DIR "/chemistry/tests/data/egfr.sdf", *structure->root)) {
            structure->molecules.push_back(record.molecule);
            structure->atoms += static_cast<int>(record.atoms.size());
            structure->KeepDrawnTypes(record.bonds);
        }
    }
    return structure;
}

// One molecule: benzene rings drawn with alternating bonds, each joined to
// the next by a chain of four carbons.
std::unique_ptr<Structure> RingEveryTenAtoms(int count)
{
    auto structure = std::make_unique<Structure>();
    auto* molecule = new Molecule(structure->root.get());
    structure->molecules.push_back(molecule);
    std::vector<Bond*> bonds;
    Atom3d* previous = nullptr;
    for (int unit = 0; unit < count / 10; ++unit) {
        Atom3d* ring[6];
        for (Atom3d*& atom : ring)
            atom = new Atom3d(molecule, "C");
        for (int k = 0; k < 6; ++k)
            bonds.push_back(ring[k]->MakeBond(ring[(k + 1) % 6], k % 2 == 0 ? Bond::Double : Bond::Single));
        if (previous != nullptr)
            bonds.push_back(previous->MakeBond(ring[0], Bond::Single));
        previous = ring[3];
        for (int k = 0; k < 4; ++k) {
            auto* atom = new Atom3d(molecule, "C");
            bonds.push_back(previous->MakeBond(atom, Bond::Single));
            previous = atom;
        }
    }
    structure->atoms = count / 10 * 10;
    structure->KeepDrawnTypes(bonds);
    return structure;
}

void PerceiveAndCharge(benchmark::State& state, Structure& structure)
{
    for (auto _ : state) {
        for (Molecule* molecule : structure.molecules) {
            RingPerception perceiver;
            perceiver.SetApplyTo(molecule);
            perceiver.SetApplyPerception(true);
            perceiver.SetApplyAromaticity(true);
            perceiver.Perceive();
            const GasteigerCharge charges(perceiver.GetAtoms(), true);
            benchmark::DoNotOptimize(charges.GetTotalCharge());
        }
        state.PauseTiming();
        structure.RestoreDrawnTypes();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * structure.atoms);
    state.counters["atoms"] = structure.atoms;
    state.counters["seconds/atom"] = benchmark::Counter(
        structure.atoms, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PerceiveAndChargeTiledEgfr(benchmark::State& state)
{
    const std::unique_ptr<Structure> structure = TiledEgfr(static_cast<int>(state.range(0)));
    PerceiveAndCharge(state, *structure);
}
BENCHMARK(BM_PerceiveAndChargeTiledEgfr)
    ->Arg(10000)
    ->Arg(104706)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

// Charges alone, as Open Babel's option computes them, on perceived molecules.
void BM_ChargeTiledEgfr(benchmark::State& state)
{
    const std::unique_ptr<Structure> structure = TiledEgfr(static_cast<int>(state.range(0)));
    for (Molecule* molecule : structure->molecules) {
        RingPerception perceiver;
        perceiver.SetApplyTo(molecule);
        perceiver.SetApplyPerception(true);
        perceiver.SetApplyAromaticity(true);
        perceiver.Perceive();
    }
    for (auto _ : state)
        for (Molecule* molecule : structure->molecules) {
            const GasteigerCharge charges(molecule, true);
            benchmark::DoNotOptimize(charges.GetTotalCharge());
        }
    state.SetItemsProcessed(state.iterations() * structure->atoms);
    state.counters["atoms"] = structure->atoms;
}
BENCHMARK(BM_ChargeTiledEgfr)->Arg(104706)->Unit(benchmark::kMillisecond);

void BM_PerceiveAndChargeRingEveryTenAtoms(benchmark::State& state)
{
    const std::unique_ptr<Structure> structure = RingEveryTenAtoms(static_cast<int>(state.range(0)));
    PerceiveAndCharge(state, *structure);
}
BENCHMARK(BM_PerceiveAndChargeRingEveryTenAtoms)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
