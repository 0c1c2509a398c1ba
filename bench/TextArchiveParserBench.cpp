// The text reader: every line of a 5 MB PDB file (1aon.pdb, 58,870 atoms), read
// the way the readers read, from the disk file (page cache) and from memory.
// Target: at most 10 ms for the whole file, steady and on the first read. The file is one of the shared test
// files (ZYL_TESTDATA_DIR, set when configuring).

#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string path = ZYL_TESTDATA_DIR "/pdb/1aon.pdb";

// Reads every line of the file with the given reading call; returns the count.
template <typename ReadLine>
int ReadAllLines(CFile& file, ReadLine readLine)
{
    CArchive ar(&file, CArchive::load, 4096);
    CTextArchiveParser parser(ar);
    int lines = 0;
    while (readLine(parser))
        ++lines;
    return lines;
}

template <typename ReadLine>
void ReadFromDisk(benchmark::State& state, ReadLine readLine)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) {
        state.SkipWithError(("cannot open " + path).c_str());
        return;
    }
    int lines = 0;
    for (auto _ : state) {
        file.SeekToBegin();
        lines = ReadAllLines(file, readLine);
    }
    state.counters["lines"] = lines;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.GetLength()));
}

void BM_DiskLinesIntoBuffer(benchmark::State& state)
{
    char buf[1023];
    ReadFromDisk(state, [&](CTextArchiveParser& parser) { return parser.ReadString(buf, sizeof buf) != nullptr; });
}

// The first read in the process: buffers and pages touched for the first time.
void BM_FirstDiskRead(benchmark::State& state)
{
    BM_DiskLinesIntoBuffer(state);
}

void BM_DiskLinesIntoString(benchmark::State& state)
{
    std::string line;
    ReadFromDisk(state, [&](CTextArchiveParser& parser) { return parser.ReadString(line, 1023); });
}

void BM_MemoryLinesIntoBuffer(benchmark::State& state)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty()) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    CMemFile file(bytes);
    char buf[1023];
    int lines = 0;
    for (auto _ : state) {
        file.SeekToBegin();
        lines = ReadAllLines(file, [&](CTextArchiveParser& parser) { return parser.ReadString(buf, sizeof buf) != nullptr; });
    }
    state.counters["lines"] = lines;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(BM_FirstDiskRead)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskLinesIntoBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskLinesIntoString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryLinesIntoBuffer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
