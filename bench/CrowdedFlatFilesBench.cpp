// Opening the flat files whose 2-D to 3-D clean-up would run for minutes
// (the program-file fuzz regressions, type byte first): a binary macromolecule
// file of 327 atoms, 228 at one point and bonded to one another, saved as a
// compound and opened again; the compound written from it; and that compound
// with its crowded atoms among 9,500 ordinary flat ones. Each is left flat
// with a note. Target: each opens within 1 s. The clean-up is on, as the
// program's import options start.

#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportQuendra.h"

#include "HeapCounter.h"
#include "ReaderStages.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The file's bytes, its type byte first.
std::string Regression(const char* name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR "/fuzz/regressions/program_file/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The compound the program writes of what was read.
std::string WrittenCompound(Object* root)
{
    ImportQuendra compound;
    return ReaderStages::Written(compound, root);
}

// A compound (type byte 10) opened; a binary macromolecule file (7) opened,
// saved as a compound and that opened, the step that took minutes. Null when
// a read fails or the last one does not leave the molecule flat.
std::unique_ptr<TreeRoot> Open(const std::string& file)
{
    std::string compoundText = file.substr(1);
    if (file[0] == 7) {
        ImportBrisel brisel;
        const std::unique_ptr<TreeRoot> read = ReaderStages::Read(brisel, file.substr(1));
        if (read == nullptr)
            return nullptr;
        compoundText = WrittenCompound(read.get());
    }
    ImportQuendra compound;
    auto root = ReaderStages::Read(compound, compoundText);
    if (compound.GetErrorMessage().find(Importer::leftFlatMessage) == std::string::npos)
        root.reset();
    return root;
}

void BM_Open(benchmark::State& state, const char* name)
{
    const std::string file = Regression(name);
    if (file.empty()) {
        state.SkipWithError("regression file missing");
        return;
    }
    Importer::SetConvert2DMoleculesTo3D(true);
    int atoms = 0;
    for (auto _ : state) {
        const std::unique_ptr<TreeRoot> root = Open(file);
        if (root == nullptr) {
            state.SkipWithError("not read, or not left flat");
            return;
        }
        atoms = root->GetNumDescendents(Atom3d::classType);
    }
    state.counters["atoms"] = atoms;
}

BENCHMARK_CAPTURE(BM_Open, dense_flat_macromolecule, "dense-flat-molecule-saved-as-compound.bin")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, crowded_compound, "crowded-flat-compound.bin")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Open, crowded_among_ordinary_atoms, "crowded-clique-among-ordinary-flat-atoms.bin")
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
