// Labelling every atom of GroEL-GroES (1aon, 58,674 atoms) with its name, as
// "label all, name" does: an AnnotationProperty of "Name" made on each atom,
// then the labels drawn into a display list. Targets: all labels made in
// 50 ms or less, drawn in 20 ms or less, at most 200 heap bytes per label
// (the label and its slot in the atom's child array).

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Groel {
    TreeRoot root;
    std::vector<Atom*> atoms;
};

const Groel& Structure()
{
    static const std::unique_ptr<Groel> structure = [] {
        auto groel = std::make_unique<Groel>();
        PdbChains::ReadFile(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb", *new Molecule(&groel->root));
        groel->root.VisitDescendents([&](Object& object) {
            if (object.IsA(Atom::classType))
                groel->atoms.push_back(static_cast<Atom*>(&object));
            return false;
        });
        return groel;
    }();
    return *structure;
}

std::vector<AnnotationProperty*> LabelAll(const Groel& groel)
{
    std::vector<AnnotationProperty*> labels;
    labels.reserve(groel.atoms.size());
    for (Atom* atom : groel.atoms)
        labels.push_back(AnnotationProperty::Create(atom, "Name", false));
    return labels;
}

void Unlabel(const std::vector<AnnotationProperty*>& labels)
{
    for (AnnotationProperty* label : labels)
        delete label;
}

void BM_LabelEveryAtom(benchmark::State& state)
{
    const Groel& groel = Structure();
    if (groel.atoms.empty()) {
        state.SkipWithError("1aon.pdb not read");
        return;
    }
    double bytesPerLabel = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::vector<AnnotationProperty*> labels = LabelAll(groel);
        state.PauseTiming();
        const size_t vectorBytes = labels.capacity() * sizeof(AnnotationProperty*);
        bytesPerLabel = static_cast<double>(HeapCounter::heapBytes - before - vectorBytes) /
                        static_cast<double>(labels.size());
        Unlabel(labels);
        state.ResumeTiming();
    }
    state.counters["labels"] = static_cast<double>(groel.atoms.size());
    state.counters["heap_bytes_per_label"] = bytesPerLabel;
}
BENCHMARK(BM_LabelEveryAtom)->Unit(benchmark::kMillisecond);

void BM_LabelDisplay(benchmark::State& state)
{
    const Groel& groel = Structure();
    if (groel.atoms.empty()) {
        state.SkipWithError("1aon.pdb not read");
        return;
    }
    const std::vector<AnnotationProperty*> labels = LabelAll(groel);
    int texts = 0;
    for (auto _ : state) {
        DisplayList3D list;
        for (AnnotationProperty* label : labels)
            label->Display(list);
        texts = list.GetNumText3D();
        state.PauseTiming();
        list.Clear();
        state.ResumeTiming();
    }
    state.counters["texts"] = texts;
    Unlabel(labels);
}
BENCHMARK(BM_LabelDisplay)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
