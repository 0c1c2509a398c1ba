// The scene writers over GroEL-GroES (1aon, 58,870 atoms) in balls and
// sticks: the display list filled alone, then each writer's whole export
// (list filled and written) into memory, timed apart. Target 0.4 s each;
// PyMOL's cmd.get_povray() takes 1.3 s and cmd.save("1aon.wrl") 1.8 s here.

#include "GroelDocument.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/DescendentIterator.h"
#include "import/formats/ExportPOVRay.h"
#include "import/formats/ExportVRML.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

using namespace Orlun_MolecularDataModel;

namespace {

ChemDoc& Document()
{
    static const std::unique_ptr<ChemDoc> doc = [] {
        auto read = GroelDocument::Read();
        read->GetTreeRoot()->SetDisplayStyle(Atom::BallAndStick, Atom::classType, true, false);
        return read;
    }();
    return *doc;
}

void BM_FillDisplayList(benchmark::State& state)
{
    ChemDoc& doc = Document();
    for (auto _ : state) {
        DisplayList3D list;
        DescendentIterator walk(doc.GetTreeRoot(), false);
        for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
            object->Display(list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_FillDisplayList)->Unit(benchmark::kMillisecond);

void Export(benchmark::State& state, Importer& writer)
{
    ChemDoc& doc = Document();
    for (auto _ : state) {
        // Grown in large steps, as a file on disk would take the bytes.
        CMemFile file(1u << 24);
        {
            CArchive ar(&file, CArchive::store);
            writer.ExportChemDoc(ar, doc);
        }
        state.counters["bytes"] = static_cast<double>(file.GetLength());
    }
}

void BM_ExportPOVRay(benchmark::State& state)
{
    ExportPOVRay writer;
    Export(state, writer);
}
BENCHMARK(BM_ExportPOVRay)->Unit(benchmark::kMillisecond);

void BM_ExportVRML(benchmark::State& state)
{
    ExportVRML writer;
    Export(state, writer);
}
BENCHMARK(BM_ExportVRML)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
