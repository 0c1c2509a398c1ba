// The volume grid: geometry, shared copies and its stored form, read back
// whole or refused whole when damaged.

#include "datamodel/graphics/NComponentVolume.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using ArchiveBytes::Bytes;

// The grid has 2 components and 2, 1 and 3 intervals along its axes, with spacings 0.5, 1 and
// 0.25. Points number intervals + 1 on each axis: 3 × 2 × 4 = 24 values per component.
NComponentVolume<float> SmallGrid()
{
    NComponentVolume<float> grid(2, 2, 1, 3, Point3d(1, -2, 0.5), 0.5f, 1.0f, 0.25f);
    // Each component gets distinct values, so a swap or an offset error shows up as a mismatch in
    // ExpectSameGrid.
    std::vector<float> first(24), second(24);
    for (int i = 0; i < 24; ++i) {
        first[i] = 0.5f * i;
        second[i] = -1.0f * i;
    }
    grid.SetComponent(0, first);
    grid.SetComponent(1, second);
    grid.SetAngles(80.0f, 95.0f, 120.0f);
    // The two words are stored after the components, so the last bytes of a stored grid belong to
    // them.
    grid.SetWords({7u, 0xDEADBEEFu});
    return grid;
}

// At object schema 8, as the grid's byte block is written: points as floats.
constexpr uint32_t schema = 8;

// The grid is taken by value so the lambda can call Serialize on a grid it may change. The bytes
// are written at the object schema above.
Bytes Store(NComponentVolume<float> grid)
{
    return ArchiveBytes::Store([&](CArchive& ar) { grid.Serialize(ar); }, schema);
}

// The round-trip test expects this to return 0 for a well-formed grid. Damaged bytes must throw
// instead.
uint64_t Load(const Bytes& bytes, NComponentVolume<float>& grid)
{
    return ArchiveBytes::Load(bytes, [&](CArchive& ar) { grid.Serialize(ar); }, schema);
}

// Every piece of geometry is compared axis by axis, then each component and the words. The ASSERT
// on the component count stops the loop from indexing past the shorter grid.
void ExpectSameGrid(const NComponentVolume<float>& a, const NComponentVolume<float>& b)
{
    EXPECT_EQ(a.GetOrigin(), b.GetOrigin());
    EXPECT_EQ(a.GetFarCorner(), b.GetFarCorner());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(a.GetNumIntervals(axis), b.GetNumIntervals(axis));
        EXPECT_EQ(a.GetSpacing(axis), b.GetSpacing(axis));
        EXPECT_EQ(a.GetAngle(axis), b.GetAngle(axis));
        EXPECT_EQ(a.GetAxis(axis), b.GetAxis(axis));
    }
    ASSERT_EQ(a.GetNumComponents(), b.GetNumComponents());
    for (int c = 0; c < a.GetNumComponents(); ++c)
        EXPECT_EQ(a.GetComponent(c), b.GetComponent(c));
    EXPECT_EQ(a.GetWords(), b.GetWords());
}

TEST(NComponentVolume, ResizeClampsNegativeCounts)
{
    // Counts -3 and -1 become 0 intervals, which is one point on those axes. That gives 1 × 5 × 1
    // = 5 points, and axis 1 runs from 0 in steps of 0.5 up to 2.0.
    NComponentVolume<float> grid(1);
    grid.Resize(-3, 4, -1, Point3d(0, 0, 0), 1.0f, 0.5f, 1.0f);
    EXPECT_EQ(grid.GetNumIntervals(0), 0);
    EXPECT_EQ(grid.GetNumIntervals(1), 4);
    EXPECT_EQ(grid.GetNumIntervals(2), 0);
    EXPECT_EQ(grid.GetNumPoints(), 5);
    EXPECT_EQ(grid.GetComponent(0).size(), 5u);
    EXPECT_EQ(grid.GetAxis(1), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
}

TEST(NComponentVolume, CopiesShareValuesUntilOneIsSet)
{
    const NComponentVolume<float> grid = SmallGrid();
    // The copy starts out sharing each component's storage with the grid it was copied from.
    NComponentVolume<float> copy = grid;
    EXPECT_TRUE(copy.SharesComponent(grid, 0));
    // Setting component 0 on the copy unshares only that component. Component 1 stays shared, and
    // the original still holds 0.5 × 3 = 1.5 at index 3.
    copy.SetComponent(0, std::vector<float>(24, 1.0f));
    EXPECT_FALSE(copy.SharesComponent(grid, 0));
    EXPECT_TRUE(copy.SharesComponent(grid, 1));
    EXPECT_EQ(grid.GetComponent(0)[3], 1.5f);
}

TEST(NComponentVolume, StoredFormRoundTrips)
{
    const NComponentVolume<float> grid = SmallGrid();
    NComponentVolume<float> read;
    EXPECT_EQ(Load(Store(grid), read), 0u);
    ExpectSameGrid(read, grid);

    // 65535 values and more take the long count form.
    NComponentVolume<float> large(1, 40, 40, 40, Point3d(0, 0, 0), 1.0f, 1.0f, 1.0f);
    const Bytes bytes = Store(large);
    // Origin, counts, spacings and angles take three 4-byte values each, then 4 bytes for the
    // component count, so 52. The two 0xFF bytes there mark the long count form.
    const size_t header = 12 + 12 + 12 + 12 + 4;
    EXPECT_EQ(bytes[header], 0xFF);
    EXPECT_EQ(bytes[header + 1], 0xFF);
    NComponentVolume<float> readLarge;
    Load(bytes, readLarge);
    ExpectSameGrid(readLarge, large);

    // The empty grid of a new isosurface, and one with components not yet filled.
    for (const NComponentVolume<float>& empty : {NComponentVolume<float>(0), NComponentVolume<float>(2)}) {
        // readEmpty starts as a full SmallGrid, so the test checks that loading replaces every
        // field instead of leaving old ones behind.
        NComponentVolume<float> readEmpty = grid;
        Load(Store(empty), readEmpty);
        ExpectSameGrid(readEmpty, empty);
    }
}

// Writes the 4 bytes of value at the given offset in host byte order. The caller must keep at + 4
// within the buffer.
void PutInt32(Bytes& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

TEST(NComponentVolume, DamagedFormsFailBeforeAllocatingAndChangeNothing)
{
    const Bytes good = Store(SmallGrid());
    // Offsets: origin 0, counts 12, spacings 24, angles 36, component count 48,
    // first component's count 52, its values 54.
    struct Damage {
        const char* name;
        std::function<void(Bytes&)> apply;
    };
    // Each case damages one field of a stored SmallGrid. The counts are at 12, 16 and 20, so
    // offset 16 is the second axis.
    const std::vector<Damage> damages = {
        {"negative interval count", [](Bytes& b) { PutInt32(b, 16, -1); }},
        {"points past 32 bits", [](Bytes& b) { PutInt32(b, 12, 2000000); PutInt32(b, 16, 2000000); }},
        {"negative component count", [](Bytes& b) { PutInt32(b, 48, -2); }},
        {"component count past the bytes", [](Bytes& b) { PutInt32(b, 48, 0x7FFFFFFF); }},
        {"component shorter than the grid", [](Bytes& b) { b[52] = 23; }},
        {"values past the bytes", [](Bytes& b) { b.resize(54 + 10 * 4); }},
        {"huge axis without values",
         [](Bytes& b) {
             // Keeps only origin, counts, spacings and angles. The first axis is set to 0x7FFFFFF0
             // intervals and the others to 0, and six zero bytes follow, starting with a component
             // count of 0, so the loader has no values to measure the size against.
             Bytes cut(b.begin(), b.begin() + 48);
             PutInt32(cut, 12, 0x7FFFFFF0);
             PutInt32(cut, 16, 0);
             PutInt32(cut, 20, 0);
             const Bytes tail = {0, 0, 0, 0, 0, 0};
             cut.insert(cut.end(), tail.begin(), tail.end());
             b = cut;
         }},
        {"cut in the words", [](Bytes& b) { b.erase(b.end() - 2, b.end()); }},
    };
    for (const Damage& damage : damages) {
        Bytes bytes = good;
        damage.apply(bytes);
        // The target grid gets geometry unlike SmallGrid's, so any field changed by a failed load
        // shows up in the check below.
        NComponentVolume<float> grid(1, 1, 1, 1, Point3d(5, 5, 5), 2.0f, 2.0f, 2.0f);
        const NComponentVolume<float> before = grid;
        // The case name is streamed into the failure message to show which damage was not refused.
        EXPECT_THROW(Load(bytes, grid), CArchiveException)
            << damage.name;
        ExpectSameGrid(grid, before);
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
