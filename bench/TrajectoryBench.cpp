// A trajectory step the size of a large structure: 58,870 atoms (those of
// 1aon), each paired with a state that puts it at a position. Applying the
// step moves every atom.
//
// Heap counters are the bytes the allocator hands out (malloc_usable_size):
// per pair, what the step keeps (its two indexes and the watch registered on
// the atom and on the state), apart from the state objects themselves.

#include "HeapCounter.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ObjectFrame.h"
#include "datamodel/molecule/TrajectoryFrame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int pairs = 58870;

// A state that puts its object at a position.
class PositionFrame : public ObjectFrame {
public:
    explicit PositionFrame(const Point3d& position) : m_position(position) {}
    void Apply(Object* target) override { static_cast<Geometric*>(target)->SetXYZ(m_position); }

private:
    Point3d m_position;
};

struct Step {
    std::unique_ptr<Object> molecule = std::make_unique<Object>();
    std::unique_ptr<Object> states = std::make_unique<Object>();
    std::vector<Atom3d*> atoms;
    std::vector<PositionFrame*> frames;
    std::unique_ptr<TrajectoryFrame> step;
    size_t pairBytes = 0;

    Step()
    {
        for (int i = 0; i < pairs; ++i) {
            atoms.push_back(new Atom3d(molecule.get(), "C"));
            auto* frame = new PositionFrame(Point3d(i, 0.5 * i, -i));
            frame->SetParent(states.get());
            frames.push_back(frame);
        }
        const size_t before = HeapCounter::heapBytes;
        step = std::make_unique<TrajectoryFrame>();
        for (int i = 0; i < pairs; ++i)
            step->AddFrame(atoms[static_cast<size_t>(i)], frames[static_cast<size_t>(i)]);
        pairBytes = HeapCounter::heapBytes - before;
    }
};

void BM_TrajectoryFrameApply(benchmark::State& state)
{
    Step step;
    for (auto _ : state)
        step.step->Apply();
    state.SetItemsProcessed(state.iterations() * pairs);
    state.counters["pairs"] = step.step->GetNumFrames();
    state.counters["heap bytes/pair"] = static_cast<double>(step.pairBytes) / pairs;
}
BENCHMARK(BM_TrajectoryFrameApply)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
