// The clean-up on real records: the conversion to 3-D of each flat record of
// pubchem.200.sdf (the shared test file), given per record, and a clean-up
// of 1000 cycles of the first cdk2.sdf ligand, working set included. Each
// run starts from the positions as read.

#include "SteadyHeap.h"

#include "chemistry/Clean2dTo3d.h"
#include "chemistry/CleanAtoms.h"
#include "tests/support/V2000Reader.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The records of a file with their positions as read.
struct Records {
    Object root;
    std::vector<V2000Reader::Record> read;
    std::vector<std::vector<Point3d>> positions;

    explicit Records(const std::string& path) : read(V2000Reader::ReadFile(path, root))
    {
        for (const V2000Reader::Record& record : read) {
            positions.emplace_back();
            for (const Atom3d* atom : record.atoms)
                positions.back().push_back(atom->GetXYZ());
        }
    }

    void Restore(size_t record)
    {
        for (size_t i = 0; i < read[record].atoms.size(); ++i)
            read[record].atoms[i]->SetXYZ(positions[record][i]);
    }
};

void BM_Clean2dTo3dPerRecord(benchmark::State& state)
{
    static Records pubchem(ZYL_TESTDATA_DIR "/sdf/pubchem.200.sdf");
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t r = 0; r < pubchem.read.size(); ++r)
            pubchem.Restore(r);
        state.ResumeTiming();
        for (const V2000Reader::Record& record : pubchem.read) {
            Clean2dTo3d to3d;
            to3d.SetApplyTo(record.molecule);
            to3d.Clean();
        }
    }
    state.counters["records"] = static_cast<double>(pubchem.read.size());
    state.counters["seconds/record"] =
        benchmark::Counter(static_cast<double>(pubchem.read.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Clean2dTo3dPerRecord)->Unit(benchmark::kMillisecond);

void BM_Clean1000Cycles(benchmark::State& state)
{
    static Records cdk2(ZYL_TESTDATA_DIR "/sdf/cdk2.sdf");
    int atoms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cdk2.Restore(0);
        state.ResumeTiming();
        CleanAtoms clean;
        clean.SetApplyTo(cdk2.read[0].molecule);
        clean.SetNumCycles(1000);
        benchmark::DoNotOptimize(clean.Clean());
        atoms = static_cast<int>(cdk2.read[0].atoms.size());
    }
    state.counters["atoms"] = atoms;
}
BENCHMARK(BM_Clean1000Cycles)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
