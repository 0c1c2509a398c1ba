// Residue bonding as a PDB reader runs it: the 58,870 atoms of GroEL-GroES
// (1aon: 8,015 residues in 21 chains from the ATOM records, and the 14 hetero
// groups, 7 ADP and 7 Mg, in chains of their own) created through the residue
// pool without bonds, then ConstructResidueBonds. Target: under 50 ms. The
// counters give the bonds made and the heap bytes the bonding adds per bond.
//
// Then the two searches that a file could make quadratic: BondHydrogens on one
// residue of 20,001 atoms (6,667 waters) and FindDisulfides on one molecule of
// 20,000 cysteines. Target: under 20 ms each.
//
// Every iteration bonds a structure built afresh outside the timing.

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

ResiduePool& Pool()
{
    return *ResiduePool::GetResiduePool();
}

const std::string& GroelText()
{
    static const std::string text = [] {
        std::ifstream in(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb");
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }();
    return text;
}

Atom3d* AddAtom(Residue* residue, const char* symbol, const char* label, const Point3d& position)
{
    auto* atom = new Atom3d(residue, symbol);
    atom->SetLabel(label);
    atom->SetXYZ(position);
    return atom;
}

// The HETATM records, a plain chain for each chain identifier after the
// polymer chains, as a PDB reader puts them; the residue bonding bonds them by
// distance. Returns the atoms added.
int AddHeteroGroups(const std::string& text, Object& molecule)
{
    using namespace PdbChains::Detail;
    std::istringstream in(text);
    std::string line;
    Chain* chain = nullptr;
    Residue* residue = nullptr;
    char chainId = ' ';
    int number = 0;
    int atoms = 0;
    while (std::getline(in, line) && line.compare(0, 6, "ENDMDL") != 0) {
        if (line.compare(0, 6, "HETATM") != 0)
            continue;
        line.resize(80, ' ');
        const std::string name = Trim(line.substr(17, 3));
        const int lineNumber = std::atoi(line.substr(22, 4).c_str());
        if (chain == nullptr || line[21] != chainId) {
            chainId = line[21];
            chain = NewChain(molecule, name, chainId);
            residue = nullptr;
        }
        if (residue == nullptr || lineNumber != number) {
            number = lineNumber;
            residue = NewResidue(*chain, name, number);
        }
        const std::string atomName = Trim(line.substr(12, 4));
        AddAtom(residue, ElementSymbol(line, atomName).c_str(), atomName.c_str(),
                Point3d(Coordinate(line, 30), Coordinate(line, 38), Coordinate(line, 46)));
        ++atoms;
    }
    return atoms;
}

void BM_ConstructResidueBonds(benchmark::State& state)
{
    PdbChains::Structure read;
    int heteroAtoms = 0;
    int bonds = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<TreeRoot>();
        std::istringstream in(GroelText());
        auto* molecule = new Molecule(root.get());
        read = PdbChains::Read(in, *molecule, PdbChains::Bonds::None);
        heteroAtoms = AddHeteroGroups(GroelText(), *molecule);
        const size_t before = HeapCounter::heapBytes;
        state.ResumeTiming();
        Pool().ConstructResidueBonds(root.get());
        state.PauseTiming();
        bytes = HeapCounter::heapBytes - before;
        bonds = root->GetNumDescendents(Bond::classType);
        root.reset();
        state.ResumeTiming();
    }
    if (read.atoms == 0) {
        state.SkipWithError("1aon.pdb not read");
        return;
    }
    state.counters["atoms"] = read.atoms + heteroAtoms;
    state.counters["residues"] = static_cast<double>(read.residues.size());
    state.counters["chains"] = static_cast<double>(read.chains.size());
    state.counters["bonds"] = bonds;
    state.counters["heap bytes/bond"] = static_cast<double>(bytes) / bonds;
}
BENCHMARK(BM_ConstructResidueBonds)->Iterations(10)->Unit(benchmark::kMillisecond);

// Waters on a 3.1 angstrom grid, 19 x 19 x 19 less the last few.
void BM_BondHydrogensOneResidue(benchmark::State& state)
{
    constexpr int waters = 6667;
    int bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<TreeRoot>();
        Residue* residue = Pool().CreateResidue(root.get(), "HOH");
        for (int i = 0; i < waters; ++i) {
            const Point3d oxygen(3.1 * (i % 19), 3.1 * (i / 19 % 19), 3.1 * (i / 361));
            AddAtom(residue, "O", "O", oxygen);
            AddAtom(residue, "H", "H1", oxygen + Point3d(0.96, 0, 0));
            AddAtom(residue, "H", "H2", oxygen + Point3d(-0.24, 0.93, 0));
        }
        state.ResumeTiming();
        Pool().BondHydrogens(residue);
        state.PauseTiming();
        bonds = residue->GetNumChildren(Bond::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = 3 * waters;
    state.counters["bonds"] = bonds;
}
BENCHMARK(BM_BondHydrogensOneResidue)->Unit(benchmark::kMillisecond);

// Cysteines in pairs whose SG atoms are 2.05 angstrom apart, the pairs on a
// 6 angstrom grid.
void BM_FindDisulfidesOneMolecule(benchmark::State& state)
{
    constexpr int pairs = 10000;
    int bonds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = std::make_unique<TreeRoot>();
        auto* chain = new AminoAcidChain(new Molecule(root.get()));
        for (int i = 0; i < pairs; ++i) {
            const Point3d first(6.0 * (i % 22), 6.0 * (i / 22 % 22), 6.0 * (i / 484));
            AddAtom(Pool().CreateResidue(chain, "CYS"), "S", "SG", first);
            AddAtom(Pool().CreateResidue(chain, "CYS"), "S", "SG", first + Point3d(2.05, 0, 0));
        }
        state.ResumeTiming();
        Pool().FindDisulfides(root.get());
        state.PauseTiming();
        bonds = chain->GetNumChildren(Bond::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["cysteines"] = 2 * pairs;
    state.counters["bridges"] = bonds;
}
BENCHMARK(BM_FindDisulfidesOneMolecule)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
