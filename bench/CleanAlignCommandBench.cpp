// The clean and align commands on real structures. Clean: the first record
// of the shared cdk2.sdf, each run on a fresh copy of the document as read
// (so a first clean: charges, rings, the fresh run and 1000 cycles); target
// at most 7 ms. Align: two copies of 1aon (58,870 atoms), the second turned
// and shifted, tethered at 3 atom pairs, as AlignAtomsBench; target at most
// 25 ms.

#include "commands/CmdAlign.h"
#include "commands/CmdClean.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The first record of cdk2.sdf in a document of its own.
std::unique_ptr<ChemDoc> FirstCdk2Record()
{
    std::string text = ReadText(ZYL_TESTDATA_DIR "/sdf/cdk2.sdf");
    const size_t end = text.find("$$$$");
    if (end == std::string::npos)
        return nullptr;
    text.resize(end + 5);
    auto doc = std::make_unique<ChemDoc>();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    if (!ImportMOL().Import(ar, doc->GetTreeRoot()))
        return nullptr;
    return doc;
}

void BM_CleanCdk2Record(benchmark::State& state)
{
    const std::unique_ptr<ChemDoc> read = FirstCdk2Record();
    if (read == nullptr) {
        state.SkipWithError("cdk2.sdf not read: set ZYL_TESTDATA_DIR");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChemDoc> doc(read->CreateCheckpoint());
        state.ResumeTiming();
        CmdClean command;
        benchmark::DoNotOptimize(command.Do(doc.get()));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = read->GetTreeRoot()->GetNumDescendents(Atom::classType);
}
BENCHMARK(BM_CleanCdk2Record)->Unit(benchmark::kMillisecond);

// The positions of every atom of 1aon, in file order.
Point3d::Array Positions1aon()
{
    const std::string text = ReadText(ZYL_TESTDATA_DIR "/pdb/1aon.pdb");
    TreeRoot root;
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    ImportPDB().Import(ar, &root);
    Point3d::Array points;
    DescendentIterator walk(&root, Atom::classType, false);
    while (Object* atom = walk.GetNext())
        points.push_back(static_cast<Geometric*>(atom)->GetXYZ());
    return points;
}

std::vector<Atom3d*> AddCopy(TreeRoot& root, const Point3d::Array& points)
{
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> atoms;
    atoms.reserve(points.size());
    for (const Point3d& point : points) {
        atoms.push_back(new Atom3d(molecule, "C"));
        atoms.back()->SetXYZ(point);
    }
    return atoms;
}

void BM_AlignCommand(benchmark::State& state)
{
    const Point3d::Array points = Positions1aon();
    if (points.empty()) {
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
        return;
    }
    Matrix3x3 rotation;
    rotation.SetRotation(Point3d(0.3, -0.8, 0.5), 73);
    Point3d::Array moved;
    for (const Point3d& point : points)
        moved.push_back(rotation.Rotate(point) + Point3d(12, -7, 30));
    ChemDoc doc;
    TreeRoot& root = *doc.GetTreeRoot();
    const std::vector<Atom3d*> first = AddCopy(root, points);
    const std::vector<Atom3d*> second = AddCopy(root, moved);
    for (size_t i : {size_t{100}, points.size() / 2, points.size() - 100}) {
        OrdCollection pair;
        pair.Add(first[i]);
        pair.Add(second[i]);
        new TupleMonitor(&root, pair);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < points.size(); ++i) {
            first[i]->SetXYZ(points[i]);
            second[i]->SetXYZ(moved[i]);
        }
        state.ResumeTiming();
        CmdAlign command;
        benchmark::DoNotOptimize(command.Do(&doc));
    }
}
BENCHMARK(BM_AlignCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
