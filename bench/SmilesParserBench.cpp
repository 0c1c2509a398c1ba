// The SMILES parser with its template coordinates: every line of first_5K.smi
// (4,999 molecules, 82,047 heavy atoms; target: RDKit's MolFromSmiles time on
// the same lines, from bench/smiles_peers.py, better half of it), the
// oligonucleotide of 102Uridine.smi (target under 5 ms; RDKit's own SMILES of
// it, since the original numbers rings past 99), and chains and hubs of 10^3
// to 10^5 atoms, which must cost the same time per atom.

#include "SteadyHeap.h"

#include "import/formats/SmilesParser.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Parses and places every line; counts the atoms of the lines parsed.
void ParseAll(benchmark::State& state, const std::vector<std::string>& lines)
{
    if (lines.empty()) {
        state.SkipWithError("no lines to parse");
        return;
    }
    double atoms = 0, failed = 0;
    for (auto _ : state) {
        atoms = failed = 0;
        for (const std::string& line : lines) {
            std::unique_ptr<SmilesGraph> graph = parseSmiles(line, 100);
            if (!graph) {
                ++failed;
                continue;
            }
            BuildSmilesCoordinates(*graph);
            atoms += graph->AtomCount();
            benchmark::DoNotOptimize(graph->atoms.back()->position);
        }
    }
    state.counters["atoms"] = atoms;
    state.counters["failed"] = failed;
}

void BM_First5K(benchmark::State& state)
{
    static const std::vector<std::string> lines = Lines(ZYL_TESTDATA_DIR "/smiles/first_5K.smi");
    ParseAll(state, lines);
}

// The oligonucleotide as RDKit writes it: 2,037 atoms. The original text's
// ring numbers above 99 ("%(100)") are outside the grammar.
void BM_Uridine(benchmark::State& state)
{
    static const std::vector<std::string> lines =
        Lines(ZYL_SOURCE_DIR "/import/tests/data/smiles/102Uridine_rdkit.smi");
    ParseAll(state, lines);
}

// A chain of n atoms with a branch and a ring every ten atoms.
void BM_Chain(benchmark::State& state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0) / 10; ++i)
        text += "C1CC(O)C=CC1CCC";
    ParseAll(state, {text});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One atom bonded to n others, by branches, ring closures and "/" marks on
// double bonds: flat time per atom as well.
void BM_Hub(benchmark::State& state)
{
    std::string text = "[C@TH1]";
    for (int64_t i = 0; i < state.range(0) / 4; ++i)
        text += "(CC1)1(=C/F)";
    ParseAll(state, {text});
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_First5K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Uridine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Chain)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hub)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
