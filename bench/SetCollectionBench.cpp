// Sets of model objects: building a set sized for its members, testing
// membership (every member and as many non-members), union and intersection of
// two sets that overlap by half, and a plain copy. At 10^5 and 10^6 members the
// time per member should stay flat.

#include "datamodel/objects/SetCollection.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// 2 * count objects under one parent: the first count are the members of the
// first set; the second set takes the last count - count / 2 of those and
// count / 2 more.
struct Model {
    explicit Model(int count) : parent(std::make_unique<Object>())
    {
        for (int i = 0; i < 2 * count; ++i)
            objects.push_back(new Object(parent.get()));
        first = std::make_unique<SetCollection>(count);
        second = std::make_unique<SetCollection>(count);
        for (int i = 0; i < count; ++i) {
            first->Add(objects[static_cast<size_t>(i)]);
            second->Add(objects[static_cast<size_t>(i + count / 2)]);
        }
    }

    std::unique_ptr<Object> parent;
    std::vector<Object*> objects;
    std::unique_ptr<SetCollection> first;
    std::unique_ptr<SetCollection> second;
};

Model& GetModel(int count)
{
    static std::map<int, std::unique_ptr<Model>> models;
    std::unique_ptr<Model>& model = models[count];
    if (!model)
        model = std::make_unique<Model>(count);
    return *model;
}

void BM_Build(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        SetCollection set(count);
        for (int i = 0; i < count; ++i)
            set.Add(model.objects[static_cast<size_t>(i)]);
        benchmark::DoNotOptimize(set.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Build)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_IsMember(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        int found = 0;
        for (const Object* object : model.objects)
            found += model.first->IsMember(object) ? 1 : 0;
        if (found != count)
            state.SkipWithError("wrong membership");
    }
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_IsMember)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Union(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        const SetCollection result = *model.first | *model.second;
        if (result.GetSize() != count + count / 2)
            state.SkipWithError("wrong union");
    }
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_Union)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_Intersection(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        const SetCollection result = *model.first & *model.second;
        if (result.GetSize() != count - count / 2)
            state.SkipWithError("wrong intersection");
    }
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_Intersection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_InPlaceIntersection(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        state.PauseTiming();
        SetCollection result(*model.first);
        state.ResumeTiming();
        result &= *model.second;
        benchmark::DoNotOptimize(result.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * 2 * count);
}
BENCHMARK(BM_InPlaceIntersection)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A copy is sized for the members it takes: no longer chains in a small table.
void BM_Copy(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Model& model = GetModel(count);
    for (auto _ : state) {
        const SetCollection copy(*model.first);
        benchmark::DoNotOptimize(copy.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Copy)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
