// A DescendentIterator over trees of 10^5 and 10^6 objects, in two shapes: a
// structure-like tree (chains of residues of ten atoms) and a single chain as
// deep as the tree is large. The walk must cost the same per object whatever
// the size and depth. Also the walk with a class-type filter, which tests
// every object and returns the atoms.

#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Geometric.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// Chains of 100 residues of 10 atoms under one root: count objects besides
// the root.
std::unique_ptr<Object> BuildStructure(int count)
{
    auto root = std::make_unique<Object>();
    Object* chain = nullptr;
    Object* residue = nullptr;
    for (int made = 0; made < count; ++made) {
        if (chain == nullptr || chain->GetNumChildren() == 100) {
            chain = new Object(root.get());
            residue = nullptr;
        } else if (residue == nullptr || residue->GetNumChildren() == 10) {
            residue = new Object(chain);
        } else {
            new Geometric(residue);
        }
    }
    return root;
}

std::unique_ptr<Object> BuildDeepChain(int count)
{
    auto root = std::make_unique<Object>();
    Object* node = root.get();
    for (int i = 0; i < count; ++i)
        node = new Object(node);
    return root;
}

// count: the objects of the tree, each visited once per walk.
void Walk(benchmark::State& state, int count, const DescendentIterator& prototype)
{
    for (auto _ : state) {
        DescendentIterator iterator(prototype);
        int found = 0;
        while (iterator.GetNext() != nullptr)
            ++found;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DescendentIterator_Structure(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto root = BuildStructure(count);
    Walk(state, count, DescendentIterator(root.get(), true));
}
BENCHMARK(BM_DescendentIterator_Structure)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DescendentIterator_StructureByType(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto root = BuildStructure(count);
    Walk(state, count, DescendentIterator(root.get(), Geometric::classType, true));
}
BENCHMARK(BM_DescendentIterator_StructureByType)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DescendentIterator_DeepChain(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto root = BuildDeepChain(count);
    Walk(state, count, DescendentIterator(root.get(), true));
}
BENCHMARK(BM_DescendentIterator_DeepChain)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
