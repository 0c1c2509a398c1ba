// Donor, acceptor and ring-aromatic features on every eligible atom and ring
// of the 365 molecules of egfr.sdf (about 3,000 features). Targets: all made
// in 30 ms; every head read again after a move of every atom in 5 ms; a
// frame's display-list fill in 5 ms; at most 2.5 KB of heap per donor or
// acceptor with its two points. The peer (RDKit's feature factory on the same
// molecules) is timed by bench/vector_feature_peers.py.

#include "HeapCounter.h"
#include "MonitoredGroel.h"
#include "SteadyHeap.h"

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/RingAromaticFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Site {
    Molecule* molecule = nullptr;
    Atom* atom = nullptr;
    OrdCollection ring;
};

Site OnAtom(Molecule* molecule, Atom* atom)
{
    Site site;
    site.molecule = molecule;
    site.atom = atom;
    return site;
}

struct Egfr {
    TreeRoot root;
    std::vector<Atom3d*> atoms;
    std::vector<Site> acceptors;
    std::vector<Site> donors;
    std::vector<Site> rings;
};

std::unique_ptr<Egfr> ReadEgfr()
{
    auto egfr = std::make_unique<Egfr>();
    CFile file;
    if (!file.Open(ZYL_TESTDATA_DIR "/sdf/egfr.sdf", CFile::modeRead))
        return egfr;
    {
        CArchive ar(&file, CArchive::load);
        ImportMOL().Import(ar, &egfr->root);
    }
    egfr->atoms = MonitoredGroel::AtomsBelow(egfr->root);
    for (Atom3d* atom : egfr->atoms) {
        OrdCollection one;
        one.Add(atom);
        auto* molecule = static_cast<Molecule*>(atom->GetParent());
        if (AcceptorFeature::CanCreate(one))
            egfr->acceptors.push_back(OnAtom(molecule, atom));
        if (DonorFeature::CanCreate(one))
            egfr->donors.push_back(OnAtom(molecule, atom));
    }
    for (int i = 0; i < egfr->root.GetNumChildren(); ++i) {
        auto* molecule = static_cast<Molecule*>(egfr->root.GetChild(i));
        RingPerception rings;
        rings.SetApplyTo(molecule);
        rings.SetFindSmallestSetOfRings(true);
        rings.Perceive();
        for (unsigned r = 0; r < rings.GetNumRings(); ++r) {
            OrdCollection ring;
            rings.GetRingAtoms(static_cast<int>(r), ring);
            if (RingAromaticFeature::CanCreate(ring)) {
                egfr->rings.emplace_back();
                egfr->rings.back().molecule = molecule;
                egfr->rings.back().ring = ring;
            }
        }
    }
    return egfr;
}

Egfr& Molecules()
{
    static const std::unique_ptr<Egfr> molecules = ReadEgfr();
    return *molecules;
}

// Every feature, under the molecule of its atom or ring; deleting them is the caller's.
std::vector<GeometryMonitor*> MakeFeatures(const Egfr& egfr)
{
    std::vector<GeometryMonitor*> features;
    features.reserve(egfr.acceptors.size() + egfr.donors.size() + egfr.rings.size());
    for (const Site& site : egfr.acceptors)
        features.push_back(new AcceptorFeature(site.molecule, site.atom));
    for (const Site& site : egfr.donors)
        features.push_back(new DonorFeature(site.molecule, site.atom));
    for (const Site& site : egfr.rings)
        features.push_back(new RingAromaticFeature(site.molecule, site.ring));
    return features;
}

void DeleteFeatures(const std::vector<GeometryMonitor*>& features)
{
    for (GeometryMonitor* feature : features)
        delete feature;
}

void Count(benchmark::State& state, const Egfr& egfr)
{
    state.counters["acceptors"] = static_cast<double>(egfr.acceptors.size());
    state.counters["donors"] = static_cast<double>(egfr.donors.size());
    state.counters["rings"] = static_cast<double>(egfr.rings.size());
}

void BM_VectorFeaturesMade(benchmark::State& state)
{
    Egfr& egfr = Molecules();
    if (egfr.atoms.empty()) {
        state.SkipWithError("cannot read egfr.sdf: set ZYL_TESTDATA_DIR");
        return;
    }
    for (auto _ : state) {
        const std::vector<GeometryMonitor*> features = MakeFeatures(egfr);
        state.PauseTiming();
        DeleteFeatures(features);
        state.ResumeTiming();
    }
    Count(state, egfr);
}
BENCHMARK(BM_VectorFeaturesMade)->Unit(benchmark::kMillisecond);

// The heap of the donors and acceptors with their points.
void BM_HydrogenBondFeatureHeap(benchmark::State& state)
{
    Egfr& egfr = Molecules();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<GeometryMonitor*> features;
        features.reserve(egfr.acceptors.size() + egfr.donors.size());
        const size_t before = HeapCounter::heapBytes;
        for (const Site& site : egfr.acceptors)
            features.push_back(new AcceptorFeature(site.molecule, site.atom));
        for (const Site& site : egfr.donors)
            features.push_back(new DonorFeature(site.molecule, site.atom));
        bytes = HeapCounter::heapBytes - before;
        state.PauseTiming();
        DeleteFeatures(features);
        state.ResumeTiming();
    }
    state.counters["heap bytes/feature"] =
        static_cast<double>(bytes) / static_cast<double>(egfr.acceptors.size() + egfr.donors.size());
}
BENCHMARK(BM_HydrogenBondFeatureHeap)->Unit(benchmark::kMillisecond);

// Every atom moves (each move marks its features stale), then every head is read.
void BM_VectorFeaturesReadAfterMove(benchmark::State& state)
{
    Egfr& egfr = Molecules();
    const std::vector<GeometryMonitor*> features = MakeFeatures(egfr);
    MonitoredGroel::ReadAfterMoves(state, egfr.atoms, features,
                                   [](GeometryMonitor& feature) { return feature.GetXYZ().GetX(); });
    Count(state, egfr);
    DeleteFeatures(features);
}
BENCHMARK(BM_VectorFeaturesReadAfterMove)->Unit(benchmark::kMillisecond);

// A frame after a move: every feature recomputes and draws.
void BM_VectorFeaturesDrawn(benchmark::State& state)
{
    Egfr& egfr = Molecules();
    const std::vector<GeometryMonitor*> features = MakeFeatures(egfr);
    MonitoredGroel::DrawAfterMoves(state, egfr.atoms, features);
    Count(state, egfr);
    DeleteFeatures(features);
}
BENCHMARK(BM_VectorFeaturesDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
