// The clean and align commands on real structures. Clean: the first record
// of the shared cdk2.sdf, each run on a fresh copy of the document as read
// (so a first clean: charges, rings, the fresh run and 1000 cycles); target
// at most 7 ms. Align: two copies of 1aon (58,870 atoms), the second turned
// and shifted, tethered at 3 atom pairs, as AlignAtomsBench; target at most
// 25 ms.

#include "commands/CmdAlign.h"
#include "commands/CmdClean.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "bench/TetheredCopies.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first record of cdk2.sdf in a document of its own.
std::unique_ptr<ChemDoc> FirstCdk2Record()
{
    std::string text = ReadText(ZYL_TESTDATA_DIR "/sdf/cdk2.sdf");
    const size_t end = text.find("$$$$");
    if (end == std::string::npos)
        return nullptr;
    text.resize(end + 5);
    auto doc = std::make_unique<ChemDoc>();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    if (!ImportMOL().Import(ar, doc->GetTreeRoot()))
        return nullptr;
    return doc;
}

void BM_CleanCdk2Record(benchmark::State& state)
{
    const std::unique_ptr<ChemDoc> read = FirstCdk2Record();
    if (read == nullptr) {
        state.SkipWithError("cdk2.sdf not read: set ZYL_TESTDATA_DIR");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChemDoc> doc(read->CreateCheckpoint());
        state.ResumeTiming();
        CmdClean command;
        benchmark::DoNotOptimize(command.Do(doc.get()));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = read->GetTreeRoot()->GetNumDescendents(Atom::classType);
}
BENCHMARK(BM_CleanCdk2Record)->Unit(benchmark::kMillisecond);



void BM_AlignCommand(benchmark::State& state)
{
    ChemDoc doc;
    TreeRoot& root = *doc.GetTreeRoot();
    TetheredCopies copies(root);
    if (copies.points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        copies.Reset();
        state.ResumeTiming();
        CmdAlign command;
        benchmark::DoNotOptimize(command.Do(&doc));
    }
}
BENCHMARK(BM_AlignCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
