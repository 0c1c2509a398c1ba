// The CIF reader on two shared files (ZYL_TESTDATA_DIR set when configuring),
// read from memory:
// - mmcif/6zu5.cif.gz (a ribosome, 165,175 atoms, 21 MB unpacked) into a tree
//   with chains, residues and residue bonds. Targets: at most 0.5 s and 400
//   heap bytes per atom held. By stage: the tokens alone, the residue
//   bonding alone, and the pass after reading (rings and charges), so that
//   making the atoms shows as the difference.
// - cif/hashizume.cif (20 structures in 21 blocks), every cell built: at most
//   10 ms.
// bench/cif_peers.py times gemmi on the same files.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/CifTokenizer.h"
#include "import/formats/ImportCIF.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "ReaderStages.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const std::string& name)
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shared file is stored compressed.
std::string UnpackedText(const std::string& name)
{
    const std::string command = "gzip -dc '" + std::string(ZYL_TESTDATA_DIR) + "/" + name + "'";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1 << 16];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The reader, with the time and heap of its pass after reading kept apart.
using ReaderStages::Read;

const std::string& Ribosome()
{
    static const std::string text = UnpackedText("mmcif/6zu5.cif.gz");
    return text;
}

void BM_ReadCif6zu5(benchmark::State& state)
{
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportCIF>>(state, Ribosome(),
                                                            "mmcif/6zu5.cif.gz not found: set ZYL_TESTDATA_DIR");
}

// The tokens alone: lines read and cut into tags and values.
void BM_TokenizeCif6zu5(benchmark::State& state)
{
    const std::string& text = Ribosome();
    size_t tokens = 0;
    for (auto _ : state) {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        CTextArchiveParser parser(ar);
        CifTokenizer tokenizer(parser);
        tokens = 0;
        while (tokenizer.Next().kind != CifTokenizer::Kind::End)
            ++tokens;
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_BondCif6zu5Residues(benchmark::State& state)
{
    ImportCIF handler;
    const std::unique_ptr<TreeRoot> root = Read(handler, Ribosome());
    ReaderStages::TimeResidueBonding(state, *root);
}

void BM_ReadCifHashizume(benchmark::State& state)
{
    const std::string text = FileText("cif/hashizume.cif");
    if (text.empty())
        state.SkipWithError("cif/hashizume.cif not found: set ZYL_TESTDATA_DIR");
    ImportCIF handler;
    int cells = 0;
    int atoms = 0;
    for (auto _ : state) {
        std::unique_ptr<TreeRoot> root = Read(handler, text);
        state.PauseTiming();
        if (root == nullptr) {
            state.SkipWithError(handler.GetErrorMessage().c_str());
            break;
        }
        cells = root->GetNumDescendents(Cell3d::classType);
        atoms = root->GetNumDescendents(Atom::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["cells"] = cells;
    state.counters["atoms and images"] = atoms;
}

} // namespace

BENCHMARK(BM_ReadCif6zu5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TokenizeCif6zu5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BondCif6zu5Residues)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCifHashizume)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
