// Symmetry images of the shared 1aon.pdb (GroEL-GroES, 58,870 atoms, P 21 21 2,
// ZYL_TESTDATA_DIR set when configuring): three images of every atom by
// MakeSymmetric, then re-placed after a change of the cell by UpdateASU and
// Refresh(false), and the images through a keyed round trip. Targets: making
// the images in at most 0.2 s with at most 150 heap bytes per image (label
// included), re-placing them in at most 5 ms, and a keyed round trip no dearer
// per image than per atom.

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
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
#include <vector>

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

std::vector<Atom3d*> SourceAtoms(const Cell3d& cell)
{
    std::vector<Atom3d*> atoms;
    cell.VisitDescendents([&](Object& object) {
        if (object.IsA(Atom3d::classType))
            atoms.push_back(static_cast<Atom3d*>(&object));
        return false;
    });
    return atoms;
}

void MakeImages(Cell3d& cell, const std::vector<Atom3d*>& atoms)
{
    for (Atom3d* atom : atoms)
        for (int op = 1; op < cell.GetSymmetry()->GetNumSymmetryOps(); ++op)
            (new ReplicateAtom)->MakeSymmetric(atom, op, &cell);
}

void BM_MakeSymmetric(benchmark::State& state)
{
    std::unique_ptr<TreeRoot> root = ReadCrystal();
    Cell3d* cell = FindCell(*root);
    if (cell == nullptr) {
        state.SkipWithError("1aon.pdb not found or without a cell: set ZYL_TESTDATA_DIR");
        return;
    }
    const std::vector<Atom3d*> atoms = SourceAtoms(*cell);
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        MakeImages(*cell, atoms);
        heap = HeapCounter::heapBytes - before;
        state.PauseTiming();
        cell->RemoveReplicateAtoms(0);
        state.ResumeTiming();
    }
    const double images = static_cast<double>(atoms.size()) * (cell->GetSymmetry()->GetNumSymmetryOps() - 1);
    state.counters["images"] = images;
    state.counters["heap bytes/image"] = static_cast<double>(heap) / images;
    state.counters["sizeof image"] = sizeof(ReplicateAtom);
    state.counters["sizeof atom"] = sizeof(Atom3d);
}
BENCHMARK(BM_MakeSymmetric)->Unit(benchmark::kMillisecond);

void BM_ReplaceAfterCellChange(benchmark::State& state)
{
    std::unique_ptr<TreeRoot> root = ReadCrystal();
    Cell3d* cell = FindCell(*root);
    if (cell == nullptr) {
        state.SkipWithError("1aon.pdb not found or without a cell: set ZYL_TESTDATA_DIR");
        return;
    }
    MakeImages(*cell, SourceAtoms(*cell));
    double a = cell->GetA();
    for (auto _ : state) {
        Matrix3x3 previous = cell->GetCartToFrac();
        a = a == cell->GetA() ? a * 1.001 : cell->GetA();
        state.PauseTiming();
        cell->SetA(a);
        state.ResumeTiming();
        cell->UpdateASU(previous);
        cell->Refresh(false);
    }
}
BENCHMARK(BM_ReplaceAfterCellChange)->Unit(benchmark::kMillisecond);

// The keyed form written and read back, with and without the images: the
// difference per image against the whole per atom.
void BM_KeyedRoundTrip(benchmark::State& state)
{
    std::unique_ptr<TreeRoot> root = ReadCrystal();
    Cell3d* cell = FindCell(*root);
    if (cell == nullptr) {
        state.SkipWithError("1aon.pdb not found or without a cell: set ZYL_TESTDATA_DIR");
        return;
    }
    const std::vector<Atom3d*> atoms = SourceAtoms(*cell);
    if (state.range(0) != 0)
        MakeImages(*cell, atoms);
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.SetObjectSchema(8);
            Base::WriteProperties(ar, *root);
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        ar.SetObjectSchema(8);
        std::unique_ptr<Base> read(Base::ReadProperties(ar));
        benchmark::DoNotOptimize(read.get());
    }
    state.counters["atoms"] = static_cast<double>(atoms.size());
    state.counters["images"] = state.range(0) != 0 ? static_cast<double>(atoms.size()) * 3 : 0.0;
}
BENCHMARK(BM_KeyedRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
