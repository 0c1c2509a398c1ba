// SMILES files: writing the 365 records of egfr.sdf (14,958 atoms) and the
// 58,870 atoms of 1aon.pdb, and reading SMILES lines into cleaned 3-D
// molecules (the first 300 lines of first_5K.smi, and the oligonucleotide
// of 102Uridine as RDKit writes it: 2,037 atoms, 408 centres).
//
// Targets (bench/smiles_file_peers.py times RDKit on the same data): writing
// egfr.sdf within MolToSmiles, 1aon.pdb within MolToSmiles and linear;
// reading per molecule within AddHs + EmbedMolecule; 102Uridine under 10 s.
// Writing runs on a thread of its own (a large stack): wall-clock times.

#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportSMI.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FirstLines(const std::string& text, int count)
{
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i)
        end = text.find('\n', end == 0 && i == 0 ? 0 : end + 1);
    return end == std::string::npos ? text : text.substr(0, end + 1);
}

bool Read(Importer& reader, const std::string& text, Object* root)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    return reader.Import(ar, root);
}

void TimeWriting(benchmark::State& state, Importer& reader, const std::string& path)
{
    Importer::SetAddHydrogens(false);
    TreeRoot root;
    if (!Read(reader, FileText(path), &root)) {
        state.SkipWithError("the file does not read");
        return;
    }
    ImportSMI writer;
    size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            writer.Export(ar, &root);
        }
        bytes = static_cast<size_t>(file.GetLength());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WriteEgfr(benchmark::State& state)
{
    ImportMOL reader;
    TimeWriting(state, reader, ZYL_TESTDATA_DIR "/sdf/egfr.sdf");
}
BENCHMARK(BM_WriteEgfr)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Write1aon(benchmark::State& state)
{
    ImportPDB reader;
    TimeWriting(state, reader, ZYL_TESTDATA_DIR "/pdb/1aon.pdb");
}
BENCHMARK(BM_Write1aon)->Unit(benchmark::kMillisecond)->UseRealTime();

void TimeReading(benchmark::State& state, const std::string& text)
{
    Importer::SetAddHydrogens(false);
    ImportSMI reader;
    int molecules = 0;
    for (auto _ : state) {
        TreeRoot root;
        if (!Read(reader, text, &root)) {
            state.SkipWithError("the text does not read");
            return;
        }
        molecules = root.GetNumChildren();
    }
    state.counters["per molecule"] =
        benchmark::Counter(static_cast<double>(molecules), benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
}

void BM_ReadFirst300(benchmark::State& state)
{
    TimeReading(state, FirstLines(FileText(ZYL_TESTDATA_DIR "/smiles/first_5K.smi"), 300));
}
BENCHMARK(BM_ReadFirst300)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadUridine(benchmark::State& state)
{
    TimeReading(state, FileText(ZYL_SOURCE_DIR "/import/tests/data/smiles/102Uridine_rdkit.smi"));
}
BENCHMARK(BM_ReadUridine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
