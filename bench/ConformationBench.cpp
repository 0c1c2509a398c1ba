// Rotatable bonds of a large structure: the 58,870 atoms of 1aon (the shared
// test file; its directory from ZYL_TESTDATA, else the shared folder beside the
// repository) as one reference bonded by distance. A new conformation lists
// the atoms and bonds and asks IsBondRotatable of every bond: one walk finds
// every bridge and its sides. Turning one bond then walks only the atoms that
// move.
//
// Heap counters are the bytes the allocator hands out (malloc_usable_size):
// those the info keeps per atom and bond, with the conformation's points.

#include "HeapCounter.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Conformation.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

using namespace Orlun_MolecularDataModel;

namespace {

std::string TestDataFile(const char* name)
{
    const char* folder = std::getenv("ZYL_TESTDATA");
    return std::string(folder != nullptr ? folder : ZYL_SOURCE_DIR "/../shared/testdata") + "/" + name;
}

double Coordinate(std::string_view line, size_t from)
{
    std::string_view field = line.substr(from, 8);
    while (!field.empty() && field.front() == ' ')
        field.remove_prefix(1);
    double value = 0;
    std::from_chars(field.data(), field.data() + field.size(), value);
    return value;
}

// The ATOM and HETATM records of a PDB file as atoms under one object,
// bonded by distance; null when the file cannot be read.
std::unique_ptr<Object> ReadBondedPdb(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return nullptr;
    auto reference = std::make_unique<Object>();
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 54 || (line.compare(0, 6, "ATOM  ") != 0 && line.compare(0, 6, "HETATM") != 0))
            continue;
        std::string symbol = line.size() >= 78 ? line.substr(76, 2) : line.substr(12, 2);
        symbol.erase(0, symbol.find_first_not_of(' '));
        auto* atom = new Atom3d(reference.get(), symbol.c_str());
        atom->SetXYZ(Point3d(Coordinate(line, 30), Coordinate(line, 38), Coordinate(line, 46)));
    }
    Atom::ConstructBonds(reference.get());
    return reference;
}

Object* Structure()
{
    static std::unique_ptr<Object> structure = ReadBondedPdb(TestDataFile("pdb/1aon.pdb"));
    return structure.get();
}

void BM_IsBondRotatableEveryBond(benchmark::State& state)
{
    Object* reference = Structure();
    if (reference == nullptr) {
        state.SkipWithError("1aon.pdb not found (set ZYL_TESTDATA)");
        return;
    }
    int atoms = 0;
    int bonds = 0;
    int rotatable = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        auto* conformation = new Conformation(reference);
        bonds = conformation->GetNumBonds();
        rotatable = 0;
        for (int bond = 0; bond < bonds; ++bond)
            rotatable += conformation->IsBondRotatable(bond) ? 1 : 0;
        state.PauseTiming();
        bytes = HeapCounter::heapBytes - before;
        atoms = conformation->GetNumAtoms();
        delete conformation;
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.counters["rotatable"] = rotatable;
    state.counters["heap bytes/(atom+bond)"] = static_cast<double>(bytes) / (atoms + bonds);
}
BENCHMARK(BM_IsBondRotatableEveryBond)->Unit(benchmark::kMillisecond);

// One turn of the rotatable bond whose moving side is largest.
void BM_IncrementBondTorsion(benchmark::State& state)
{
    Object* reference = Structure();
    if (reference == nullptr) {
        state.SkipWithError("1aon.pdb not found (set ZYL_TESTDATA)");
        return;
    }
    Conformation conformation(reference);
    int turned = -1;
    size_t largest = 0;
    Point3d::Array before;
    Point3d::Array after;
    conformation.GetXYZ(before);
    for (int bond = 0; bond < conformation.GetNumBonds(); ++bond) {
        if (!conformation.IsBondRotatable(bond))
            continue;
        conformation.IncrementBondTorsion(bond, 180);
        conformation.GetXYZ(after);
        size_t moved = 0;
        for (size_t i = 0; i < before.size(); ++i)
            moved += before[i] != after[i] ? 1 : 0;
        conformation.IncrementBondTorsion(bond, 180);
        conformation.GetXYZ(before);
        if (moved > largest) {
            largest = moved;
            turned = bond;
        }
    }
    for (auto _ : state)
        conformation.IncrementBondTorsion(turned, 10);
    state.counters["moving atoms"] = static_cast<double>(largest);
}
BENCHMARK(BM_IncrementBondTorsion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
