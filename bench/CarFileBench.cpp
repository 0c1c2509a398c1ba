// The CAR reader over nylon.car tiled to 1000 molecules (117,000 atoms), each
// ended by an "end" line, with nylon.mdf tiled to match (a block per
// molecule), both read from memory: atoms, residues, the MDF's bonds and the
// post-processing. Target: at most 0.2 s, against 0.43 s of `obabel -icar`
// on the same archive (bench/car_peers.py). ZYL_TESTDATA_DIR is set when
// configuring.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportCAR.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const std::string& name)
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/car/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The header (four lines), then the atoms up to the closing "end" lines.
void SplitArchive(const std::string& text, std::string& header, std::string& atoms)
{
    size_t at = 0;
    for (int line = 0; line < 4; ++line)
        at = text.find('\n', at) + 1;
    header = text.substr(0, at);
    atoms = text.substr(at, text.find("\nend") + 1 - at);
}

// The reader with its connectivity file from memory.
class MemoryCAR : public ImportCAR {
public:
    explicit MemoryCAR(const std::string& mdf) : m_mdf(mdf) {}

protected:
    std::unique_ptr<CFile> OpenConnectivityFile(const std::string&) override
    {
        return std::make_unique<CMemFile>(m_mdf.data(), m_mdf.size());
    }

private:
    const std::string& m_mdf;
};

void BM_ReadTiledNylon(benchmark::State& state)
{
    const int copies = static_cast<int>(state.range(0));
    std::string header;
    std::string atoms;
    SplitArchive(FileText("nylon.car"), header, atoms);
    std::string archive = header;
    for (int i = 0; i < copies; ++i)
        archive += atoms + "end\n";
    archive += "end\n";
    const std::string mdfText = FileText("nylon.mdf");
    const size_t block = mdfText.find("@molecule");
    const std::string molecule = mdfText.substr(block, mdfText.find("#end") - block);
    std::string mdf = mdfText.substr(0, block);
    for (int i = 0; i < copies; ++i)
        mdf += molecule;

    MemoryCAR handler(mdf);
    int atomCount = 0;
    int bonds = 0;
    size_t heap = 0;
    for (auto _ : state) {
        auto root = std::make_unique<TreeRoot>();
        CMemFile file(archive.data(), archive.size());
        CArchive ar(&file, CArchive::load);
        const size_t before = HeapCounter::heapBytes;
        if (!handler.Import(ar, root.get()) || !handler.GetErrorMessage().empty())
            state.SkipWithError(("read failed: " + handler.GetErrorMessage()).c_str());
        heap = HeapCounter::heapBytes - before;
        state.PauseTiming();
        atomCount = root->GetNumDescendents(Atom3d::classType);
        bonds = root->GetNumDescendents(Bond::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atomCount;
    state.counters["bonds"] = bonds;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atomCount, 1);
}

} // namespace

BENCHMARK(BM_ReadTiledNylon)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
