// The sketch reader over a generated drawing of 10^5 atoms (target 50 ms):
// ten zigzag chains with a charged oxygen every tenth atom and a double bond
// every fifth, read from memory into a fresh tree; the pass after reading
// (rings and charges) is reported apart. The clean-up of flat molecules to
// 3-D is switched off: it is timed with its own subsystem.

#include "import/formats/ImportSketch.h"

#include "HeapCounter.h"
#include "ReaderStages.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Chains of atomsEach atoms, each in a level of its own: a level's objects
// are named by 16-bit indices.
std::string Chains(int chains, int atomsEach)
{
    std::string file;
    const auto word = [](int value) { return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; };
    const auto record = [&](int tag, const std::string& payload) {
        file += std::string(1, static_cast<char>(tag)) + word(static_cast<int>(payload.size()) + 2) + payload;
    };
    const auto number = [](float value) {
        std::string bytes(4, '\0');
        std::memcpy(bytes.data(), &value, 4);
        return bytes;
    };
    record(1, std::string(1, 3));
    for (int chain = 0; chain < chains; ++chain) {
        record(19, "");
        // The atoms fill entries 1 to atomsEach of the level, the bonds follow.
        record(3, std::string(1, 12));
        for (int i = 0; i < atomsEach; ++i) {
            record(3, std::string(1, 33));
            record(22, number(static_cast<float>(i) * 130.0f) + number(static_cast<float>(chain * 1000 + (i % 2) * 75)));
            if (i % 10 == 9) {
                record(23, word(8));
                record(27, std::string(1, 15));
            }
        }
        for (int i = 1; i < atomsEach; ++i) {
            record(3, std::string(1, 32));
            record(39, word(i) + word(i + 1));
            record(40, std::string(1, i % 5 == 0 ? 2 : 1));
        }
        record(20, "");
    }
    return file;
}

void BM_ReadSketch100k(benchmark::State& state)
{
    static const std::string file = Chains(10, 10000);
    ImportOptions saved;
    Importer::GetOptions(saved);
    Importer::SetConvert2DMoleculesTo3D(false);
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportSketch>>(state, file, "no sketch generated");
    Importer::SetOptions(saved);
}
BENCHMARK(BM_ReadSketch100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
