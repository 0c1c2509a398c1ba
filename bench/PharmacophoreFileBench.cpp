// The pharmacophore compound writer and reader on the molecule of the shared
// 1aon.pdb (58,870 atoms, ZYL_TESTDATA_DIR set when configuring) with one more
// conformation, and a query of 10^4 features and constraints read and
// flattened. Targets: writing at most 0.1 s, reading at most 0.25 s and 400
// heap bytes per atom, the query at most 50 ms. No other program reads the
// format: the PDB reader on the same file, in the same run, is the yardstick.
// The tokenizer is timed alone, and the read without the conformation records
// so that they show as the difference.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/CPDTokenizer.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQuendra.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "ReaderStages.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::string PdbText()
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ReaderStages::Read;

// 1aon's molecule (which the reader puts in its crystal cell) alone under a
// root, with a second conformation.
std::unique_ptr<TreeRoot> Groel()
{
    ImportPDB pdb;
    std::unique_ptr<TreeRoot> read = Read(pdb, PdbText());
    Object* molecule = read != nullptr ? read->FindDescendent(std::string("1AON"), Molecule::classType) : nullptr;
    if (molecule == nullptr) {
        DescendentIterator molecules(read.get(), Molecule::classType, false);
        molecule = read != nullptr ? molecules.GetNext() : nullptr;
    }
    if (molecule == nullptr)
        return nullptr;
    auto root = std::make_unique<TreeRoot>();
    molecule->SetParent(root.get());
    new Conformation(molecule);
    return root;
}

std::string Written(Object* root)
{
    ImportQuendra handler;
    return ReaderStages::Written(handler, root);
}

const std::string& GroelText()
{
    static const std::string text = [] {
        std::unique_ptr<TreeRoot> root = Groel();
        return root != nullptr ? Written(root.get()) : std::string();
    }();
    return text;
}

void BM_WriteCompound(benchmark::State& state)
{
    std::unique_ptr<TreeRoot> root = Groel();
    if (root == nullptr) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Written(root.get()).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The whole read, with the pass after reading (rings, charges) kept apart.
// Without its conformations every atom is at the origin: no clean-up to 3-D.
void ReadCompound(benchmark::State& state, const std::string& text)
{
    const bool convert = Importer::GetConvert2DMoleculesTo3D();
    Importer::SetConvert2DMoleculesTo3D(false);
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportQuendra>>(state, text, "1aon.pdb not found: set ZYL_TESTDATA_DIR");
    Importer::SetConvert2DMoleculesTo3D(convert);
}

void BM_ReadCompound(benchmark::State& state)
{
    ReadCompound(state, GroelText());
}

// The same text without its CONF records.
void BM_ReadCompoundWithoutConformations(benchmark::State& state)
{
    std::istringstream in(GroelText());
    std::string text;
    bool inConf = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("  CONF ", 0) == 0)
            inConf = true;
        if (!inConf)
            text += line + "\n";
        if (inConf && line == "  }")
            inConf = false;
    }
    ReadCompound(state, text);
}

void BM_TokenizeCompound(benchmark::State& state)
{
    const std::string& text = GroelText();
    size_t tokens = 0;
    for (auto _ : state) {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        CTextArchiveParser reader(ar);
        CPDTokenizer tokenizer(reader);
        tokens = 0;
        while (tokenizer.GetToken() != ImportQuendra::tokenEnd)
            ++tokens;
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}

void BM_ReadPdb(benchmark::State& state)
{
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportPDB>>(state, PdbText(), "1aon.pdb not found: set ZYL_TESTDATA_DIR");
}

// Points, each with a distance to the next, under an OR, flattened by a FIT.
void BM_ReadQuery(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0)) / 2;
    std::string text = "QUERY q {\n AND t { OBJECTS :\n";
    for (int i = 0; i < points; ++i)
        text += "  POINT p" + std::to_string(i) + " COORD3D ( " + std::to_string(i * 10) + " 0 0 )\n";
    text += " }\n FIT f ( t ) { ATTRIBUTES : ROOT ; CONSTRAINTS :\n";
    for (int i = 0; i < points; ++i)
        text += "  DISTANCE d" + std::to_string(i) + " ( t/p" + std::to_string(i) + " t/p" +
                std::to_string((i + 1) % points) + " ) BETWEEN ( 100 200 ) ;\n";
    text += " }\n}\n";
    ImportQuendra handler;
    int objects = 0;
    for (auto _ : state) {
        std::unique_ptr<TreeRoot> root = Read(handler, text);
        if (root == nullptr) {
            state.SkipWithError(handler.GetErrorMessage().c_str());
            break;
        }
        objects = root->GetNumDescendents();
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
}

} // namespace

BENCHMARK(BM_WriteCompound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCompound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadCompoundWithoutConformations)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TokenizeCompound)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPdb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadQuery)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
