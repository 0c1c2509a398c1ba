// Shape monitors and query elements on a large real structure: a centroid
// monitor per residue and a plane monitor per aromatic ring of GroEL-GroES
// (1aon). Targets: all made in 30 ms; every position read again after a move
// of every atom in 5 ms; a frame's display-list fill in 10 ms; at most 300 B of
// heap per watched item, registrations included. Also the heap of a query atom
// (at most 200 B) and of a query bond (at most 700 B).

#include "HeapCounter.h"
#include "MonitoredGroel.h"
#include "SteadyHeap.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryBond.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Groel {
    TreeRoot root;
    std::vector<Atom3d*> atoms;
    // The atoms of each residue, and of each aromatic ring.
    std::vector<OrdCollection> residues;
    std::vector<OrdCollection> rings;
    size_t watched = 0;
};

// The ring atoms of the aromatic side chains, by residue name.
const std::vector<std::vector<const char*>>& RingsOf(const std::string& name)
{
    static const std::vector<std::vector<const char*>> none;
    static const std::vector<std::vector<const char*>> benzene = {{"CG", "CD1", "CD2", "CE1", "CE2", "CZ"}};
    static const std::vector<std::vector<const char*>> imidazole = {{"CG", "ND1", "CD2", "CE1", "NE2"}};
    static const std::vector<std::vector<const char*>> indole = {{"CG", "CD1", "NE1", "CE2", "CD2"},
                                                                 {"CD2", "CE2", "CE3", "CZ2", "CZ3", "CH2"}};
    if (name == "PHE" || name == "TYR")
        return benzene;
    if (name == "HIS")
        return imidazole;
    return name == "TRP" ? indole : none;
}

std::unique_ptr<Groel> ReadGroel()
{
    auto groel = std::make_unique<Groel>();
    const PdbChains::Structure read =
        PdbChains::ReadFile(MonitoredGroel::path, groel->root);
    for (const PdbChains::ResidueRecord& record : read.residues) {
        OrdCollection atoms;
        for (int i = 0; i < record.residue->GetNumChildren(); ++i)
            if (Object* child = record.residue->GetChild(i); child->IsA(Atom3d::classType))
                atoms.Add(child);
        groel->watched += static_cast<size_t>(atoms.GetSize());
        groel->residues.push_back(atoms);
        for (const std::vector<const char*>& names : RingsOf(record.name)) {
            OrdCollection ring;
            for (const char* name : names)
                if (Object* atom = record.residue->FindChild(name, Atom3d::classType))
                    ring.Add(atom);
            if (ring.GetSize() == static_cast<int>(names.size())) {
                groel->watched += names.size();
                groel->rings.push_back(ring);
            }
        }
    }
    groel->atoms = MonitoredGroel::AtomsBelow(groel->root);
    return groel;
}

Groel& Structure()
{
    static const std::unique_ptr<Groel> structure = ReadGroel();
    return *structure;
}

// The monitors live under a holder of their own, so that deleting it removes them.
std::vector<GeometryMonitor*> MakeMonitors(Groel& groel, Object& holder)
{
    std::vector<GeometryMonitor*> monitors;
    monitors.reserve(groel.residues.size() + groel.rings.size());
    for (const OrdCollection& residue : groel.residues)
        monitors.push_back(new CentroidMonitor(&holder, residue));
    for (const OrdCollection& ring : groel.rings)
        monitors.push_back(new PlaneMonitor(&holder, ring));
    return monitors;
}

void BM_ShapeMonitorsMade(benchmark::State& state)
{
    Groel& groel = Structure();
    size_t bytes = 0;
    for (auto _ : state) {
        auto* holder = new Object(&groel.root);
        const size_t before = HeapCounter::heapBytes;
        std::vector<GeometryMonitor*> monitors = MakeMonitors(groel, *holder);
        state.PauseTiming();
        // The array of pointers is the benchmark's own.
        bytes = HeapCounter::heapBytes - before - monitors.capacity() * sizeof(GeometryMonitor*);
        delete holder;
        state.ResumeTiming();
    }
    state.counters["centroids"] = static_cast<double>(groel.residues.size());
    state.counters["planes"] = static_cast<double>(groel.rings.size());
    state.counters["heap bytes/watched item"] = static_cast<double>(bytes) / static_cast<double>(groel.watched);
}
BENCHMARK(BM_ShapeMonitorsMade)->Unit(benchmark::kMillisecond);

// Every atom moves (each move marks its monitors stale), then every position is read.
void BM_ShapeMonitorsReadAfterMove(benchmark::State& state)
{
    Groel& groel = Structure();
    auto* holder = new Object(&groel.root);
    const std::vector<GeometryMonitor*> monitors = MakeMonitors(groel, *holder);
    MonitoredGroel::ReadAfterMoves(state, groel.atoms, monitors,
                                   [](GeometryMonitor& monitor) { return monitor.GetXYZ().GetX(); });
    state.counters["monitors"] = static_cast<double>(monitors.size());
    delete holder;
}
BENCHMARK(BM_ShapeMonitorsReadAfterMove)->Unit(benchmark::kMillisecond);

// A frame after a move: every monitor recomputes and draws.
void BM_ShapeMonitorsDrawn(benchmark::State& state)
{
    Groel& groel = Structure();
    auto* holder = new Object(&groel.root);
    const std::vector<GeometryMonitor*> monitors = MakeMonitors(groel, *holder);
    MonitoredGroel::DrawAfterMoves(state, groel.atoms, monitors);
    state.counters["monitors"] = static_cast<double>(monitors.size());
    delete holder;
}
BENCHMARK(BM_ShapeMonitorsDrawn)->Unit(benchmark::kMillisecond);

// The heap of a query atom on every atom and of a query bond on every bond of
// the first chain.
void BM_QueryElementsHeap(benchmark::State& state)
{
    Groel& groel = Structure();
    std::vector<Atom3d*> atoms;
    std::vector<Bond*> bonds;
    const Object* firstChain = groel.atoms.front()->GetParent()->GetParent();
    for (Atom3d* atom : groel.atoms) {
        if (atom->GetParent()->GetParent() != firstChain)
            break;
        atoms.push_back(atom);
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            if (Bond* bond = atom->GetBond(i); bond->GetAtom1() == atom)
                bonds.push_back(bond);
    }
    size_t atomBytes = 0;
    size_t bondBytes = 0;
    for (auto _ : state) {
        std::vector<QueryAtom*> queryAtoms;
        std::vector<QueryBond*> queryBonds;
        queryAtoms.reserve(atoms.size());
        queryBonds.reserve(bonds.size());
        size_t before = HeapCounter::heapBytes;
        for (Atom3d* atom : atoms)
            queryAtoms.push_back(new QueryAtom(atom, QueryOp::Or));
        atomBytes = HeapCounter::heapBytes - before;
        before = HeapCounter::heapBytes;
        for (Bond* bond : bonds)
            queryBonds.push_back(new QueryBond(bond));
        bondBytes = HeapCounter::heapBytes - before;
        state.PauseTiming();
        for (QueryAtom* query : queryAtoms)
            delete query;
        for (QueryBond* query : queryBonds)
            delete query;
        state.ResumeTiming();
    }
    state.counters["heap bytes/query atom"] = static_cast<double>(atomBytes) / static_cast<double>(atoms.size());
    state.counters["heap bytes/query bond"] = static_cast<double>(bondBytes) / static_cast<double>(bonds.size());
}
BENCHMARK(BM_QueryElementsHeap)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
