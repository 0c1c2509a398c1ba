// Neighbour list: filing a uniform random cloud at atom density (0.1 points
// per cubic angstrom) and finding all pairs within 4 angstroms, as a list or
// as rows. The time per point should stay flat as the cloud grows.

#include "core/NeighborList.h"
#include "tests/support/RandomPoints.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr double density = 0.1;
constexpr double cutoff = 4.0;

const Point3d::Array& Cloud(int count)
{
    static std::map<int, Point3d::Array> clouds;
    Point3d::Array& points = clouds[count];
    if (points.empty()) {
        const double half = std::cbrt(count / density) / 2.0;
        points = RandomPoints::Cloud(static_cast<uint32_t>(count), count, -half, half);
    }
    return points;
}

void BM_AddAndGetPairs(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Point3d::Array& points = Cloud(count);
    int pairs = 0;
    for (auto _ : state) {
        NeighborList list(cutoff, 1003);
        for (const Point3d& p : points)
            list.Add(p);
        std::vector<int> first, second;
        pairs = list.GetPairs(first, second);
        benchmark::DoNotOptimize(first.data());
        benchmark::DoNotOptimize(second.data());
    }
    state.counters["pairs"] = pairs;
    // Seconds per point.
    state.counters["per_point"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same pairs as rows by the smaller id, from one list cleared and filled
// again each time, as a caller that searches repeatedly keeps it.
void BM_AddAndGetPairRows(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Point3d::Array& points = Cloud(count);
    NeighborList list(cutoff, 1003);
    std::vector<int> rowStart, partners;
    for (auto _ : state) {
        list.Clear();
        for (const Point3d& p : points)
            list.Add(p);
        list.GetPairRows(rowStart, partners);
        benchmark::DoNotOptimize(partners.data());
    }
    state.counters["pairs"] = static_cast<double>(partners.size());
    state.counters["per_point"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_AddAndGetPairs)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndGetPairRows)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
