// Writing and reading the keyed form: flat trees of 10^5 and 10^6 small objects
// and chains 10^4 and 10^5 deep. Counters: bytes per object and objects per second
// (real time: writing runs on a thread of its own, with a large stack).

#include "datamodel/objects/Base.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/SimpleStorage.h"
#include "platform/CArchive.h"
#include "platform/LargeStack.h"
#include "tests/support/ArchiveBytes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace Orlun_MolecularDataModel {

// A small tree node with the keys and load checks a tree node has.
class BenchNode : public Base {
    // Paired with IMPLEMENT_MODEL_CLASS below, which names Base as the base class.
    DECLARE_MODEL_CLASS(BenchNode)

public:
    BenchNode() = default;
    // The parent must not be null: the new node appends itself to its parent's child list.
    explicit BenchNode(BenchNode* parent) : m_parent(parent) { parent->m_children.push_back(this); }
    // The destructor recurses once per level, so deleting a chain goes as deep as the chain is
    // long; Delete runs it on LargeStack for that reason.
    ~BenchNode() override
    {
        for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
            delete *it;
    }

    // Storing writes five properties: Parent, Children, Value, Selected and Label. Loading then
    // calls this once per key, and any key not handled here, Selected among them, is passed on to
    // Base.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage) override
    {
        if (mode == modeValue && ar.IsStoring()) {
            PropertyStorageObject parent(m_parent);
            Storage::WriteProperty(ar, index, "Parent", parent);
            // The value returned stands for the array, and each child is written as one of its
            // elements.
            const int children = Storage::WriteArrayProperty(ar, index, "Children", static_cast<int>(m_children.size()));
            for (BenchNode* child : m_children) {
                PropertyStorageObject value(child);
                Storage::WriteElement(ar, children, value);
            }
            Storage::WriteProperty(ar, index, "Value", Storage::IntStorage, m_value);
            Storage::WriteProperty(ar, index, "Selected", Storage::BoolStorage, false);
            PropertyStorageString label(m_label);
            Storage::WriteProperty(ar, index, "Label", label);
            return;
        }
        if (mode == modeValue) {
            if (key == "Parent") {
                m_parent = storage->GetObjectAs<BenchNode>();
            } else if (key == "Children") {
                BenchNode* child = storage->GetObjectAs<BenchNode>();
                // A child is rejected if it is this node, if another slot has already claimed it,
                // or if its own Parent is not this node, so each node can appear in one child list
                // only, the one its Parent names.
                if (child != nullptr && (child == this || child->m_linked || child->m_parent != this))
                    ar.ThrowArchiveException(CArchiveException::badIndex);
                if (child != nullptr)
                    child->m_linked = true;
                // at throws for an index beyond the size set in modeArraySize.
                m_children.at(static_cast<size_t>(index)) = child;
            } else if (key == "Value") {
                m_value = storage->GetNumber<int32_t>();
            } else if (key == "Label") {
                m_label = storage->GetText();
            } else {
                Base::GetSetObjectProperties(ar, mode, index, key, storage);
            }
            return;
        }
        // The count matches the five properties written above.
        if (mode == modeCount)
            index += 5;
        else if (mode == modeArraySize && key == "Children")
            m_children.assign(static_cast<size_t>(index), nullptr);
        else if (mode == modeDropLinks) {
            // The links are dropped without deleting anything, so that the destructor then deletes
            // no children.
            m_parent = nullptr;
            m_children.clear();
        } else if (mode == modeReadComplete && m_parent != nullptr && !m_linked)
            ar.ThrowArchiveException(CArchiveException::badIndex);
    }

private:
    BenchNode* m_parent = nullptr;
    std::vector<BenchNode*> m_children;
    int32_t m_value = 0;
    std::string m_label;
    // Set only while loading, when some parent's Children array lists this node.
    bool m_linked = false;
};

IMPLEMENT_MODEL_CLASS(BenchNode, Base)

namespace {

// A root and objects − 1 children, so objects nodes in all: 100,000 gives the root and 99,999
// children.
BenchNode* FlatTree(int objects)
{
    auto* root = new BenchNode;
    for (int i = 1; i < objects; ++i)
        new BenchNode(root);
    return root;
}

// objects nodes, each the only child of the one before, so 100,000 gives a chain 100,000 deep.
BenchNode* Chain(int objects)
{
    auto* root = new BenchNode;
    BenchNode* node = root;
    for (int i = 1; i < objects; ++i)
        node = new BenchNode(node);
    return root;
}

std::vector<uint8_t> Write(Base& root)
{
    return ArchiveBytes::Store([&](CArchive& ar) { Base::WriteProperties(ar, root); }, 8);
}

// The caller owns the root returned and frees it through Delete.
Base* Read(const std::vector<uint8_t>& bytes)
{
    Base* root = nullptr;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { root = Base::ReadProperties(ar); }, 8);
    return root;
}

void Delete(Base* root)
{
    LargeStack::Run([root] { delete root; });
}

// bytes/object divides the archive's size by the node count, for example 2,000,000 bytes over
// 100,000 nodes gives 20; objects/s is the node count times the iterations over the time measured.
void Report(benchmark::State& state, size_t bytes)
{
    const auto objects = static_cast<double>(state.range(0));
    state.counters["bytes/object"] = static_cast<double>(bytes) / objects;
    state.counters["objects/s"] = benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate);
}

void WriteTree(benchmark::State& state, BenchNode* (*build)(int))
{
    // The tree is built and deleted outside the timed loop; bytes keeps the size of the last
    // archive written.
    BenchNode* root = build(static_cast<int>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Write(*root).size();
    Report(state, bytes);
    Delete(root);
}

void ReadTree(benchmark::State& state, BenchNode* (*build)(int))
{
    BenchNode* root = build(static_cast<int>(state.range(0)));
    const std::vector<uint8_t> bytes = Write(*root);
    // The tree is deleted before the loop, so each timed read builds every node anew, and each
    // tree read is deleted with the timing paused.
    Delete(root);
    for (auto _ : state) {
        Base* read = Read(bytes);
        state.PauseTiming();
        Delete(read);
        state.ResumeTiming();
    }
    Report(state, bytes.size());
}

void BM_WriteFlat(benchmark::State& state)
{
    WriteTree(state, FlatTree);
}
void BM_ReadFlat(benchmark::State& state)
{
    ReadTree(state, FlatTree);
}
void BM_WriteDeep(benchmark::State& state)
{
    WriteTree(state, Chain);
}
void BM_ReadDeep(benchmark::State& state)
{
    ReadTree(state, Chain);
}

BENCHMARK(BM_WriteFlat)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFlat)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteDeep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadDeep)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace Orlun_MolecularDataModel

BENCHMARK_MAIN();
