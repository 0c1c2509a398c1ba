// Secondary-structure assignment on a large real structure: the 21 chains of
// GroEL-GroES (1aon, 8,015 residues, bonded by their templates as a reader
// would leave them), all together (steady, and the first pass after a read)
// and one chain at a time, so that the cost per residue of a long chain (524
// residues) shows beside that of a short one (97). Target: under 25 ms for all
// chains, and at most 1.5 times the short chain's cost per residue for the
// long one.

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/SecondaryPredict.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Groel {
    TreeRoot root;
    std::vector<AminoAcidChain*> chains;
    int residues = 0;
};

std::unique_ptr<Groel> ReadGroel()
{
    auto groel = std::make_unique<Groel>();
    const PdbChains::Structure read =
        PdbChains::ReadFile(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb", groel->root);
    for (Chain* chain : read.chains)
        if (chain->IsA(AminoAcidChain::classType))
            groel->chains.push_back(static_cast<AminoAcidChain*>(chain));
    groel->residues = static_cast<int>(read.residues.size());
    return groel;
}

// Read once, outside the timings.
const Groel& Structure()
{
    static const std::unique_ptr<Groel> structure = ReadGroel();
    return *structure;
}

void ReportPerResidue(benchmark::State& state, int residues)
{
    state.SetItemsProcessed(state.iterations() * residues);
    state.counters["residues"] = residues;
    state.counters["seconds/residue"] = benchmark::Counter(
        static_cast<double>(residues), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SecondaryPredictAllChains(benchmark::State& state)
{
    const Groel& groel = Structure();
    if (groel.chains.empty()) {
        state.SkipWithError("1aon.pdb not read");
        return;
    }
    for (auto _ : state)
        for (AminoAcidChain* chain : groel.chains)
            SecondaryPredict predict(chain);
    state.counters["chains"] = static_cast<double>(groel.chains.size());
    ReportPerResidue(state, groel.residues);
}
BENCHMARK(BM_SecondaryPredictAllChains)->Unit(benchmark::kMillisecond);

// The first assignment after a structure has been read, as when it is first
// drawn: each iteration reads the file afresh outside the timing.
void BM_SecondaryPredictFirstPass(benchmark::State& state)
{
    int residues = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Groel> groel = ReadGroel();
        residues = groel->residues;
        state.ResumeTiming();
        for (AminoAcidChain* chain : groel->chains)
            SecondaryPredict predict(chain);
        state.PauseTiming();
        groel.reset();
        state.ResumeTiming();
    }
    ReportPerResidue(state, residues);
}
BENCHMARK(BM_SecondaryPredictFirstPass)->Iterations(5)->Unit(benchmark::kMillisecond);

// Argument: the chain's index (0 is GroEL's chain A, 14 GroES's chain O).
void BM_SecondaryPredictOneChain(benchmark::State& state)
{
    const Groel& groel = Structure();
    if (groel.chains.size() <= static_cast<size_t>(state.range(0))) {
        state.SkipWithError("1aon.pdb not read");
        return;
    }
    AminoAcidChain* chain = groel.chains[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        SecondaryPredict predict(chain);
    ReportPerResidue(state, chain->GetNumChildren(AminoAcid::classType));
}
BENCHMARK(BM_SecondaryPredictOneChain)->Arg(0)->Arg(14)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
