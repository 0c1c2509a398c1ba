#pragma once
// A reader's stages as the read benchmarks time them: the whole read from
// memory with the pass after reading kept apart, and the residue bonding
// alone. Include after HeapCounter.h.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ReaderStages {

// A reader with the time and heap of its pass after reading kept apart.
template <typename Reader>
class Timed : public Reader {
public:
    void PostProcess(Orlun_MolecularDataModel::Object* parent) override
    {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = HeapCounter::heapBytes;
        Reader::PostProcess(parent);
        postSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Negative when the pass gives back more than it takes.
        postHeap = static_cast<double>(HeapCounter::heapBytes) - static_cast<double>(before);
    }
    double postSeconds = 0.0;
    double postHeap = 0.0;
};

// text read by handler into a new tree; null when the read fails.
template <typename Handler>
std::unique_ptr<Orlun_MolecularDataModel::TreeRoot> Read(Handler& handler, const std::string& text)
{
    auto root = std::make_unique<Orlun_MolecularDataModel::TreeRoot>();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    if (!handler.Import(ar, root.get()))
        root.reset();
    return root;
}

// The tree under root as handler writes it.
template <typename Handler>
std::string Written(Handler& handler, Orlun_MolecularDataModel::Object* root)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        handler.Export(ar, root);
    }
    const std::vector<uint8_t> bytes = file.Detach();
    return {bytes.begin(), bytes.end()};
}

// The whole read of text by a Timed reader (or one derived from it), with
// what it built counted and the heap it holds per atom; missing says how to
// get the input when there is none.
template <typename TimedReader>
void ReadWhole(benchmark::State& state, const std::string& text, const char* missing)
{
    using namespace Orlun_MolecularDataModel;
    if (text.empty()) {
        state.SkipWithError(missing);
        return;
    }
    TimedReader handler;
    int atoms = 0;
    int bonds = 0;
    int residues = 0;
    int chains = 0;
    size_t heap = 0;
    double postSeconds = 0.0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::unique_ptr<TreeRoot> root = Read(handler, text);
        heap = HeapCounter::heapBytes - before;
        state.PauseTiming();
        if (root == nullptr) {
            state.SkipWithError(handler.GetErrorMessage().c_str());
            break;
        }
        postSeconds += handler.postSeconds;
        atoms = root->GetNumDescendents(Atom3d::classType);
        bonds = root->GetNumDescendents(Bond::classType);
        residues = root->GetNumDescendents(Residue::classType);
        chains = root->GetNumDescendents(Chain::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.counters["residues"] = residues;
    state.counters["chains"] = chains;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
    state.counters["of which after reading"] = handler.postHeap / std::max(atoms, 1);
    state.counters["pass after reading s"] =
        postSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

// The residue bonding alone: the bonds of a read tree deleted, then made
// again from the residue templates.
inline void TimeResidueBonding(benchmark::State& state, Orlun_MolecularDataModel::TreeRoot& root)
{
    using namespace Orlun_MolecularDataModel;
    const int atoms = root.GetNumDescendents(Atom3d::classType);
    size_t heap = 0;
    int bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Object*> made;
        DescendentIterator walk(&root, Bond::classType, false);
        for (Object* bond = walk.GetNext(); bond != nullptr; bond = walk.GetNext())
            made.push_back(bond);
        for (Object* bond : made)
            delete bond;
        const size_t before = HeapCounter::heapBytes;
        state.ResumeTiming();
        ResiduePool::GetResiduePool()->ConstructResidueBonds(&root);
        heap = HeapCounter::heapBytes - before;
        bonds = root.GetNumDescendents(Bond::classType);
    }
    state.counters["bonds"] = bonds;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
}

} // namespace ReaderStages
