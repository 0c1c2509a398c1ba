// Drawing the protein pictures of a large real structure: every chain of
// GroEL-GroES (1aon, 21 chains, 8,015 residues, secondary structure assigned)
// into one display list, in each protein style 1-7 and in the full (1) and the
// light (2) picture. Targets: under 100 ms per style in the full picture and
// under 50 ms in the light one. The counters report what the list holds:
// mesh vertices and triangles (flat triangles included) and the bytes of its
// primitives and mesh blocks.

#include "SteadyHeap.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Groel {
    TreeRoot root;
    std::vector<AminoAcidChain*> chains;
};

// Read into one molecule, as a reader does, and assigned once, outside the
// timings.
const Groel& Structure()
{
    static const std::unique_ptr<Groel> structure = [] {
        auto groel = std::make_unique<Groel>();
        const char* path = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";
        for (Chain* chain : PdbChains::ReadFile(path, *new Molecule(&groel->root)).chains) {
            if (!chain->IsA(AminoAcidChain::classType))
                continue;
            auto* protein = static_cast<AminoAcidChain*>(chain);
            protein->CalcSecondaryStructure();
            groel->chains.push_back(protein);
        }
        return groel;
    }();
    return *structure;
}

struct Contents {
    double vertices = 0;
    double triangles = 0;
    double bytes = 0;
};

template <typename Primitive>
double Bytes(int count)
{
    return static_cast<double>(count) * sizeof(Primitive);
}

Contents Measure(const DisplayList3D& list)
{
    Contents contents;
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i) {
        const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(i);
        contents.vertices += mesh.GetNumVertices();
        contents.triangles += mesh.GetNumTriangles();
        contents.bytes += sizeof(TriangleMeshPrimitive) + Bytes<VertexNormal>(mesh.GetNumVertices()) +
                          Bytes<TriangleIndex>(mesh.GetNumTriangles()) + Bytes<uint32_t>(mesh.GetNumOIDs());
    }
    contents.triangles += list.GetNumTriangles();
    contents.bytes += Bytes<LinePrimitive>(list.GetNumLines()) + Bytes<SpherePrimitive>(list.GetNumOpaqueSpheres()) +
                      Bytes<CylinderPrimitive>(list.GetNumOpaqueCylinders()) +
                      Bytes<ConePrimitive>(list.GetNumCones()) + Bytes<TrianglePrimitive>(list.GetNumTriangles()) +
                      Bytes<DotPrimitive>(list.GetNumDots());
    return contents;
}

// The structure, or null with the benchmark skipped when the file was not
// read.
const Groel* StructureOrSkip(benchmark::State& state)
{
    const Groel& groel = Structure();
    if (groel.chains.size() == 21)
        return &groel;
    state.SkipWithError("1aon.pdb not read");
    return nullptr;
}

std::unique_ptr<DisplayList3D> DisplayAll(const Groel& groel, DisplayList3D::RenderMode mode)
{
    auto list = std::make_unique<DisplayList3D>();
    list->SetRenderMode(mode);
    for (AminoAcidChain* chain : groel.chains)
        chain->Display(*list);
    return list;
}

// Arguments: the protein style and the render mode.
void BM_ChainDisplay(benchmark::State& state)
{
    const Groel* groel = StructureOrSkip(state);
    if (groel == nullptr)
        return;
    const int style = static_cast<int>(state.range(0));
    const auto mode = static_cast<DisplayList3D::RenderMode>(state.range(1));
    for (AminoAcidChain* chain : groel->chains)
        chain->SetDisplayStyle(style);
    Contents contents;
    for (auto _ : state) {
        auto list = DisplayAll(*groel, mode);
        state.PauseTiming();
        contents = Measure(*list);
        list.reset();
        state.ResumeTiming();
    }
    state.counters["vertices"] = contents.vertices;
    state.counters["triangles"] = contents.triangles;
    state.counters["bytes"] = benchmark::Counter(contents.bytes, benchmark::Counter::kDefaults,
                                                 benchmark::Counter::OneK::kIs1024);
}
BENCHMARK(BM_ChainDisplay)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {DisplayList3D::Normal, DisplayList3D::Fast}})
    ->ArgNames({"style", "mode"})
    ->Unit(benchmark::kMillisecond);

// The same in the full picture with every fourth residue hidden, which cuts
// each chain into runs of three residues: the cost per run must stay small.
void BM_ChainDisplayHiddenRuns(benchmark::State& state)
{
    const Groel* groel = StructureOrSkip(state);
    if (groel == nullptr)
        return;
    const int style = static_cast<int>(state.range(0));
    std::vector<Object*> hidden;
    int runs = 0;
    for (AminoAcidChain* chain : groel->chains) {
        chain->SetDisplayStyle(style);
        int residues = 0;
        for (int i = 0; i < chain->GetNumChildren(); ++i) {
            Object* child = chain->GetChild(i);
            if (child->IsA(AminoAcid::classType) && ++residues % 4 == 0)
                hidden.push_back(child);
        }
        runs += (residues + 3) / 4;
    }
    for (Object* residue : hidden)
        residue->SetInvisible(false);
    for (auto _ : state) {
        auto list = DisplayAll(*groel, DisplayList3D::Normal);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    for (Object* residue : hidden)
        residue->SetVisible(false);
    state.counters["runs"] = runs;
}
BENCHMARK(BM_ChainDisplayHiddenRuns)->DenseRange(1, 7)->ArgName("style")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
