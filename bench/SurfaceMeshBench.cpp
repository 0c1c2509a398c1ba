// Molecular surface meshes of real proteins: HIV protease (1hpv, 1,631 atoms)
// and GroEL-GroES (1aon). Targets on 1hpv: solvent surface 0.25 s, soft and
// van der Waals 0.1 s; on 1aon: solvent 3 s, the others 1.5 s; by probe
// radius, with the work the surface estimates. Also the 17
// feature creation tests on every atom of 1aon as one selection: 20 ms.
// Each recolouring of a 1hpv surface: 30 ms. Mesh memory: 70 B per vertex.

#include "MonitoredGroel.h"

#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/graphics/SurfaceMeshBuilders.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/monitors/FeatureCanCreateMap.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Protein {
    TreeRoot root;
    std::vector<const Atom*> atoms;
};

const Protein& Read(const std::string& name)
{
    static std::vector<std::pair<std::string, std::unique_ptr<Protein>>> read;
    for (const auto& [known, protein] : read)
        if (known == name)
            return *protein;
    auto protein = std::make_unique<Protein>();
    PdbChains::ReadFile(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/" + name, protein->root);
    for (Atom3d* atom : MonitoredGroel::AtomsBelow(protein->root))
        protein->atoms.push_back(atom);
    read.emplace_back(name, std::move(protein));
    return *read.back().second;
}

void Report(benchmark::State& state, const Protein& protein, const TriangleMeshPrimitive& mesh, float area)
{
    state.counters["atoms"] = static_cast<double>(protein.atoms.size());
    state.counters["vertices"] = mesh.GetNumVertices();
    state.counters["area"] = area;
    // The mesh's arrays as allocated, triangles included (target 70 B).
    const double bytes = static_cast<double>(mesh.GetVertexArray().capacity() * sizeof(VertexNormal) +
                                             mesh.GetTriangleArray().capacity() * sizeof(TriangleIndex));
    state.counters["meshBytesPerVertex"] = bytes / std::max(mesh.GetNumVertices(), 1);
}

void BM_SolventSurface(benchmark::State& state, const char* name)
{
    const Protein& protein = Read(name);
    TriangleMeshPrimitive mesh;
    float volume = 0.0f, area = 0.0f;
    for (auto _ : state)
        BuildSolventSurfaceMesh(protein.atoms, 1.4f, mesh, volume, area);
    Report(state, protein, mesh, area);
}

void BM_SoftSurface(benchmark::State& state, const char* name)
{
    const Protein& protein = Read(name);
    TriangleMeshPrimitive mesh;
    float volume = 0.0f, area = 0.0f;
    for (auto _ : state)
        BuildSoftSurfaceMesh(protein.atoms, mesh, volume, area);
    Report(state, protein, mesh, area);
}

void BM_VanDerWaalsSurface(benchmark::State& state, const char* name)
{
    const Protein& protein = Read(name);
    TriangleMeshPrimitive mesh;
    float volume = 0.0f, area = 0.0f;
    for (auto _ : state)
        BuildShapeSurfaceMesh(protein.atoms, mesh, volume, area);
    Report(state, protein, mesh, area);
}

// The solvent surface of 1aon by probe radius (tenths of an angstrom), with
// the work the surface estimates before it builds.
void BM_SolventSurfaceByProbe(benchmark::State& state)
{
    const Protein& protein = Read("1aon.pdb");
    const auto probe = static_cast<float>(state.range(0)) / 10.0f;
    TriangleMeshPrimitive mesh;
    float volume = 0.0f, area = 0.0f;
    for (auto _ : state)
        BuildSolventSurfaceMesh(protein.atoms, probe, mesh, volume, area);
    Report(state, protein, mesh, area);
    state.counters["work"] = EstimateSolventSurfaceWork(protein.atoms, probe);
}

// The check a surface runs before it builds, at a radius it refuses.
void BM_EstimateSolventSurfaceWork(benchmark::State& state)
{
    const Protein& protein = Read("1aon.pdb");
    double work = 0.0;
    for (auto _ : state)
        work = EstimateSolventSurfaceWork(protein.atoms, 20.0f);
    state.counters["work"] = work;
}

BENCHMARK_CAPTURE(BM_SolventSurface, 1hpv, "1hpv.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SoftSurface, 1hpv, "1hpv.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VanDerWaalsSurface, 1hpv, "1hpv.pdb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SolventSurface, 1aon, "1aon.pdb")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SoftSurface, 1aon, "1aon.pdb")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_VanDerWaalsSurface, 1aon, "1aon.pdb")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EstimateSolventSurfaceWork)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolventSurfaceByProbe)->Arg(14)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// A surface whose recolouring is timed alone.
class RecoloredSurface : public SolidSurface {
public:
    using SolidSurface::SolidSurface;
    using SolidSurface::RecolorMesh;
};

void BM_RecolorSurface(benchmark::State& state, const char* scheme)
{
    const Protein& protein = Read("1hpv.pdb");
    OrdCollection atoms;
    for (const Atom* atom : protein.atoms)
        atoms.Add(atom);
    RecoloredSurface surface(nullptr, atoms);
    surface.GetPropertyAsString("Volume"); // builds the mesh
    surface.SetColorScheme(scheme);
    for (auto _ : state)
        surface.RecolorMesh();
    state.counters["vertices"] = surface.GetTriangleMesh().GetNumVertices();
}

BENCHMARK_CAPTURE(BM_RecolorSurface, atom_color, "Atom Color")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecolorSurface, parent_color, "Parent Color")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecolorSurface, atom_charge, "Atom Charge")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RecolorSurface, potential, "Electrostatic Potential")->Unit(benchmark::kMillisecond);

void BM_FeatureCanCreateMap(benchmark::State& state)
{
    const Protein& protein = Read("1aon.pdb");
    OrdCollection selection;
    for (const Atom* atom : protein.atoms)
        selection.Add(atom);
    int enabled = 0;
    for (auto _ : state) {
        enabled = 0;
        for (const auto& [type, test] : GetFeatureCanCreateMap())
            enabled += test(selection) ? 1 : 0;
    }
    state.counters["selected"] = selection.GetSize();
    state.counters["enabled"] = enabled;
}

BENCHMARK(BM_FeatureCanCreateMap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
