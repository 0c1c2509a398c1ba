// Building the cell of the shared 1aon.pdb (GroEL-GroES, 58,870 atoms,
// P 21 21 2, ZYL_TESTDATA_DIR set when configuring) with default packing and
// proximity bonding, whole and step by step, and re-displaying a 9 x 9 x 9
// tile of a small molecular crystal. Targets: the whole build in at most 0.8 s
// with at most 400 heap bytes per replicate with its bonds; the tile
// re-displayed in at most 0.1 s.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::unique_ptr<TreeRoot> ReadCrystal()
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto root = std::make_unique<TreeRoot>();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    ImportPDB handler;
    handler.Import(ar, root.get());
    return root;
}

Cell3d* FindCell(const TreeRoot& root)
{
    for (int i = 0; i < root.GetNumChildren(); ++i)
        if (root.GetChild(i)->IsA(Cell3d::classType))
            return static_cast<Cell3d*>(root.GetChild(i));
    return nullptr;
}

int CountReplicates(const Cell3d& cell)
{
    int count = 0;
    cell.VisitDescendents([&](Object& object) {
        count += object.IsA(ReplicateAtom::classType) ? 1 : 0;
        return false;
    });
    return count;
}

// hint: 0 source only (no packing), 1 default packing. proximity: bonds
// across the faces.
void BM_BuildProteinCell(benchmark::State& state)
{
    std::unique_ptr<TreeRoot> root = ReadCrystal();
    Cell3d* cell = FindCell(*root);
    if (cell == nullptr) {
        state.SkipWithError("1aon.pdb not found or without a cell: set ZYL_TESTDATA_DIR");
        return;
    }
    const auto hint = static_cast<Cell::SymBuildHint>(state.range(0));
    const bool proximity = state.range(1) != 0;
    size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cell->Unbuild();
        cell->SetA(cell->GetA()); // marks the cell for a rebuild
        state.ResumeTiming();
        const size_t before = HeapCounter::heapBytes;
        cell->Build(Cell3d::BuildInfo(hint, 0.05, proximity, LatticeOffset(1, 1, 1)));
        heap = HeapCounter::heapBytes - before;
    }
    const double replicates = CountReplicates(*cell);
    state.counters["replicates"] = replicates;
    state.counters["heap bytes/replicate"] = static_cast<double>(heap) / replicates;
}
BENCHMARK(BM_BuildProteinCell)
    ->ArgNames({"hint", "proximity"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// A paracetamol-sized cell (P 21/c, 20 atoms bonded as one molecule) tiled
// 9 x 9 x 9: about 58,000 atoms shown. Re-displaying changes only the packing.
void BM_RedisplayTiledCell(benchmark::State& state)
{
    TreeRoot root;
    double lengths[3] = {7.1, 9.2, 11.6};
    double angles[3] = {90, 97.8, 90};
    auto* cell = new Cell3d(&root, angles, lengths, "P 1 21/c 1", "", 0);
    Atom3d* previous = nullptr;
    for (int i = 0; i < 20; ++i) {
        auto* atom = new Atom3d(cell, i % 5 == 0 ? "O" : "C");
        atom->SetXYZ(Point3d(0.3 + 0.02 * i, 0.2 + 0.013 * i, 0.4 + 0.01 * (i % 7)) * cell->GetFracToCart());
        if (previous != nullptr)
            atom->MakeBond(previous, Bond::Single);
        previous = atom;
    }
    cell->Build(Cell3d::BuildInfo(Cell::DefaultPacking, 0.05, true, LatticeOffset(9, 9, 9)));
    bool wrap = false;
    for (auto _ : state) {
        wrap = !wrap;
        cell->Build(Cell3d::BuildInfo(wrap ? Cell::WrapIntoCell : Cell::DefaultPacking, 0.05, true,
                                      LatticeOffset(9, 9, 9)));
    }
    state.counters["replicates"] = CountReplicates(*cell);
}
BENCHMARK(BM_RedisplayTiledCell)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
