// The document's stream and undo checkpoints at 10^5 and 10^6 objects: saving
// and loading the whole document, taking a checkpoint and restoring one (which
// copies the tree and frees the old one). The tree is shaped like a structure:
// molecules of 1000 positioned objects under the root. Counters: bytes per
// object of the stream and objects per second (real time: writing and copying
// run on a thread with a large stack).

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int objectsPerMolecule = 1000;

// A document of about objects objects (molecules included).
std::unique_ptr<ChemDoc> MakeDocument(int objects)
{
    auto doc = std::make_unique<ChemDoc>();
    TreeRoot* root = doc->GetTreeRoot();
    int made = 0;
    while (made < objects) {
        auto* molecule = new Object(root);
        molecule->SetLabel("molecule");
        ++made;
        for (int i = 1; i < objectsPerMolecule && made < objects; ++i, ++made) {
            auto* atom = new Geometric(molecule);
            atom->SetXYZ(Point3d(0.1 * i, 0.2 * made, -0.3 * i));
            atom->SetDisplayStyle(3);
        }
    }
    return doc;
}

std::vector<uint8_t> Save(ChemDoc& doc)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        doc.Serialize(ar);
    }
    return file.Detach();
}

void Load(ChemDoc& doc, const std::vector<uint8_t>& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
}

void Report(benchmark::State& state, size_t bytes = 0)
{
    const auto objects = static_cast<double>(state.range(0));
    if (bytes != 0)
        state.counters["bytes/object"] = static_cast<double>(bytes) / objects;
    state.counters["objects/s"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveDocument(benchmark::State& state)
{
    auto doc = MakeDocument(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Save(*doc).size();
    Report(state, bytes);
}

// Into a new document: the read tree replaces its empty root.
void BM_LoadDocument(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = Save(*MakeDocument(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        auto doc = std::make_unique<ChemDoc>();
        Load(*doc, bytes);
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void BM_CreateCheckpoint(benchmark::State& state)
{
    auto doc = MakeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<ChemDoc> checkpoint(doc->CreateCheckpoint());
        state.PauseTiming();
        checkpoint.reset();
        state.ResumeTiming();
    }
    Report(state);
}

// Copies the checkpoint's tree and frees the document's own.
void BM_RestoreCheckpoint(benchmark::State& state)
{
    auto doc = MakeDocument(static_cast<int>(state.range(0)));
    const std::unique_ptr<ChemDoc> checkpoint(doc->CreateCheckpoint());
    for (auto _ : state)
        doc->RestoreCheckpoint(checkpoint.get());
    Report(state);
}

BENCHMARK(BM_SaveDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadDocument)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CreateCheckpoint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreCheckpoint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
