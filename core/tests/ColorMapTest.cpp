/*
 * Tests ColorMap, a fixed-size table of colours laid over a value range from Begin to End. Ramp
 * fills the table from control colours, either blended or in bands, and IndexOfValue maps a value
 * to a clamped table index that ColorAtValue reads. Most tests size the map in the constructor,
 * call SetBeginEnd before Ramp, and then compare the whole table against exact byte values through
 * the Table helper. Other tests pin the clamping of reads and writes, Invert, Resize, and
 * degenerate inputs such as no control colours or an empty table.
 */
#include "core/ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Reads the first n entries through ColorAtIndex so that a whole table can be checked with one
// EXPECT_EQ; n should equal the map's size, because ColorAtIndex clamps indices past the end and
// would repeat the last entry instead of failing.
std::vector<Color> Table(const ColorMap& map, int n)
{
    std::vector<Color> table;
    for (int i = 0; i < n; ++i)
        table.push_back(map.ColorAtIndex(i));
    return table;
}

// The charge map: 8 entries over -1 .. 1, red through white to blue.
ColorMap RedWhiteBlue(bool blended)
{
    ColorMap map(8);
    map.SetBeginEnd(-1.0, 1.0);
    // Three control colours over eight entries: blended, entries 3 and 4 are both white; banded,
    // red gets two entries, white two and blue four.
    map.Ramp(Color::Red(), Color::White(), Color::Blue(), blended);
    return map;
}

} // namespace

TEST(ColorMap, GreyRamp)
{
    ColorMap map(5);
    // The expected values match truncating i × 63.75 (255 spread over 4 steps): 63.75 gives 63,
    // 127.5 gives 127, 191.25 gives 191, and the last entry lands exactly on 255.
    map.Ramp(Color::Black(), Color::White(), true);
    const std::vector<Color> expected = {Color(0, 0, 0), Color(63, 63, 63), Color(127, 127, 127),
                                         Color(191, 191, 191), Color(255, 255, 255)};
    EXPECT_EQ(Table(map, 5), expected);
    EXPECT_TRUE(map.IsBlended());
}

TEST(ColorMap, BlendedRedWhiteBlue)
{
    const ColorMap map = RedWhiteBlue(true);
    // Each segment starts exactly on its control colour; the float step makes
    // the white-to-blue segment fall one unit short in its inner entries.
    const std::vector<Color> expected = {Color(255, 0, 0),     Color(255, 85, 85),  Color(255, 170, 170),
                                         Color(255, 255, 255), Color(255, 255, 255), Color(169, 169, 255),
                                         Color(84, 84, 255),   Color(0, 0, 255)};
    EXPECT_EQ(Table(map, 8), expected);

    // Begin reads index 0 and End reads the last index; values outside the range clamp to those
    // ends, so ±5 read blue and red.
    EXPECT_EQ(map.ColorAtValue(-1.0), Color::Red());
    EXPECT_EQ(map.ColorAtValue(1.0), Color::Blue());
    // 0 lies halfway through -1 .. 1; half of the last index 7 is 3.5, which truncates to 3, the
    // first white entry.
    EXPECT_EQ(map.IndexOfValue(0.0), 3);
    EXPECT_EQ(map.ColorAtValue(0.0), Color::White());
    EXPECT_EQ(map.ColorAtValue(5.0), Color::Blue());
    EXPECT_EQ(map.ColorAtValue(-5.0), Color::Red());
}

TEST(ColorMap, BandedRedWhiteBlue)
{
    const ColorMap map = RedWhiteBlue(false);
    // In banded mode the three colours are not spread evenly: the last colour takes the leftover
    // four entries.
    const std::vector<Color> expected = {Color::Red(),  Color::Red(),  Color::White(), Color::White(),
                                         Color::Blue(), Color::Blue(), Color::Blue(),  Color::Blue()};
    EXPECT_EQ(Table(map, 8), expected);
    EXPECT_FALSE(map.IsBlended());
}

TEST(ColorMap, SegmentEndsOneUnitShortThroughTheRoundedStep)
{
    ColorMap map(2);
    map.Ramp(Color(4, 4, 4), Color(1, 1, 1), true);
    // Two entries from 4 down to 1: the first entry is the start colour exactly, but the last
    // reaches 0, one unit below the end colour.
    EXPECT_EQ(Table(map, 2), (std::vector<Color>{Color(4, 4, 4), Color(0, 0, 0)}));
}

TEST(ColorMap, EveryEntryIsOpaque)
{
    ColorMap map(6);
    // Both control colours carry a nonzero A, yet every table entry comes back with A = 0, whether
    // blended or banded.
    map.Ramp(Color(10, 20, 30, 200), Color(200, 100, 0, 50), true);
    for (const Color& c : Table(map, 6))
        EXPECT_EQ(c.GetA(), 0);
    map.Ramp(Color(10, 20, 30, 200), Color(200, 100, 0, 50), false);
    EXPECT_EQ(map.ColorAtIndex(0), Color(10, 20, 30, 0));
    EXPECT_EQ(map.ColorAtIndex(5), Color(200, 100, 0, 0));
}

TEST(ColorMap, SetColorForRange)
{
    const Color c(1, 2, 3);
    ColorMap down = RedWhiteBlue(true);
    // The bounds may come in either order: IndexOfValue(-0.9) is trunc(0.05 × 7) = 0 and
    // IndexOfValue(0.9) is trunc(0.95 × 7) = 6, so both calls set entries 0 through 6 and leave
    // entry 7 blue.
    down.SetColorForRange(0.9, -0.9, c);
    ColorMap up = RedWhiteBlue(true);
    up.SetColorForRange(-0.9, 0.9, c);
    for (const ColorMap* map : {&down, &up}) {
        for (int i = 0; i <= 6; ++i)
            EXPECT_EQ(map->ColorAtIndex(i), c) << i;
        EXPECT_EQ(map->ColorAtIndex(7), Color::Blue());
    }

    // With begin above end the first index lies past the second: nothing is set.
    ColorMap reversed(8);
    reversed.SetBeginEnd(1.0, -1.0);
    reversed.Ramp(Color::Red(), Color::White(), Color::Blue(), true);
    const std::vector<Color> before = Table(reversed, 8);
    reversed.SetColorForRange(0.9, -0.9, c);
    EXPECT_EQ(Table(reversed, 8), before);
}

TEST(ColorMap, IndexOfValue)
{
    ColorMap map(8);
    map.SetBeginEnd(-1.0, 1.0);
    EXPECT_EQ(map.IndexOfValue(-1.0), 0);
    EXPECT_EQ(map.IndexOfValue(0.9), 6);
    EXPECT_EQ(map.IndexOfValue(1.0), 7);
    // Far outside the range and NaN stay inside the table.
    EXPECT_EQ(map.IndexOfValue(1e300), 7);
    EXPECT_EQ(map.IndexOfValue(-1e300), 0);
    // NaN lands on index 0 rather than outside the table.
    EXPECT_EQ(map.IndexOfValue(std::numeric_limits<double>::quiet_NaN()), 0);

    // Equal bounds: scale 1, so the index is trunc(begin - x), clamped.
    map.SetBeginEnd(5.0, 5.0);
    EXPECT_EQ(map.IndexOfValue(10.0), 0);
    EXPECT_EQ(map.IndexOfValue(5.0), 0);
    // 5 - 2.5 = 2.5, which truncates to 2; at 127, 5 - (-100) = 105 clamps to the last index 7,
    // and at 124, 5 - 10 = -5 clamps to 0.
    EXPECT_EQ(map.IndexOfValue(2.5), 2);
    EXPECT_EQ(map.IndexOfValue(-100.0), 7);

    map.SetBegin(0.0);
    EXPECT_EQ(map.Begin(), 0.0);
    EXPECT_EQ(map.End(), 5.0);
    // The range is now 0 .. 5, so 2.5 sits halfway: 0.5 × 7 = 3.5, which truncates to 3.
    EXPECT_EQ(map.IndexOfValue(2.5), 3);
}

TEST(ColorMap, InvertReversesControlsAndTable)
{
    ColorMap map(8);
    map.Ramp(Color::Red(), Color::Blue(), true);
    std::vector<Color> table = Table(map, 8);
    map.Invert();
    // Invert reverses the control colours as well as the table, so both entry 0 and table index 0
    // are now blue.
    EXPECT_EQ(map.ColorAtEntry(0), Color::Blue());
    EXPECT_EQ(map.ColorAtEntry(1), Color::Red());
    EXPECT_EQ(Table(map, 8), std::vector<Color>(table.rbegin(), table.rend()));
    EXPECT_EQ(map.ColorAtIndex(0), Color::Blue());
}

TEST(ColorMap, ClampedLookups)
{
    ColorMap map = RedWhiteBlue(true);
    // Indices below 0 or past the end clamp to the nearest entry, and ColorAtEntry clamps the same
    // way over the three control colours.
    EXPECT_EQ(map.ColorAtIndex(-5), map.ColorAtIndex(0));
    EXPECT_EQ(map.ColorAtIndex(1000), map.ColorAtIndex(7));
    EXPECT_EQ(map.ColorAtEntry(99), Color::Blue());
    EXPECT_EQ(map.ColorAtEntry(-1), Color::Red());
    EXPECT_EQ(map.SizeColors(), 3);
}

TEST(ColorMap, ResizeKeepsTheOldScale)
{
    ColorMap map;
    map.Ramp(Color::Black(), Color::White(), true);
    map.Resize(16);
    // After growing to 16 entries, the last entry is still the end colour of the ramp.
    EXPECT_EQ(map.ColorAtIndex(15), Color::White());
    // The default map steps one table index per unit of value (0 .. 255 over 256 entries); Resize
    // keeps that scale, so value 3 reads index 3, value 15 reads the last index, and 200 clamps to
    // 15.
    EXPECT_EQ(map.ColorAtValue(3.0), map.ColorAtIndex(3));
    EXPECT_EQ(map.ColorAtValue(15.0), map.ColorAtIndex(15));
    EXPECT_EQ(map.ColorAtValue(200.0), map.ColorAtIndex(15));
    EXPECT_TRUE(map.IsBlended());
}

TEST(ColorMap, DefaultRampIsAllButBlack)
{
    const ColorMap map;
    EXPECT_EQ(map.SizeColors(), 3);
    EXPECT_EQ(map.ColorAtEntry(0), Color(0, 0, 1));
    EXPECT_EQ(map.ColorAtEntry(2), Color(1, 0, 0));
    EXPECT_EQ(map.ColorAtIndex(0), Color(0, 0, 1));
    // Index 255 reads the last control colour, and Begin and End span 0 .. 255.
    EXPECT_EQ(map.ColorAtIndex(255), Color(1, 0, 0));
    EXPECT_EQ(map.Begin(), 0.0);
    EXPECT_EQ(map.End(), 255.0);
}

TEST(ColorMap, TooFewControlColoursDoNotDivideByZero)
{
    // One colour blended: the whole table is that colour.
    ColorMap one(4);
    const Color c(10, 20, 30, 40);
    // With a single control colour there is no segment to divide by, so every entry takes that
    // colour with A cleared.
    one.Ramp(1, &c, true);
    EXPECT_EQ(Table(one, 4), std::vector<Color>(4, Color(10, 20, 30, 0)));
    EXPECT_TRUE(one.IsBlended());

    // None, blended or banded: the table is all zeros.
    for (bool blended : {true, false}) {
        ColorMap none(4);
        // With no control colours and a null array, every entry stays a default Color, and a later
        // Resize keeps it that way.
        none.Ramp(0, nullptr, blended);
        EXPECT_EQ(Table(none, 4), std::vector<Color>(4, Color()));
        EXPECT_EQ(none.ColorAtEntry(0), Color());
        none.Resize(3);
        EXPECT_EQ(Table(none, 3), std::vector<Color>(3, Color()));
    }

    // More control colours than entries.
    const Color many[5] = {Color::Red(), Color::Green(), Color::Blue(), Color::White(), Color::Cyan()};
    for (bool blended : {true, false}) {
        ColorMap small(2);
        // Five colours into two entries: in both modes the last entry gets the last control
        // colour.
        small.Ramp(5, many, blended);
        EXPECT_EQ(small.ColorAtIndex(1), Color::Cyan());
    }
}

TEST(ColorMap, OutOfRangeWritesAndEmptyTables)
{
    ColorMap map = RedWhiteBlue(true);
    const std::vector<Color> before = Table(map, 8);
    // Writes at -1 and 8 fall outside the eight entries and are dropped, not clamped; 7 is the
    // last valid index.
    map.SetColorAtIndex(-1, Color::Green());
    map.SetColorAtIndex(8, Color::Green());
    EXPECT_EQ(Table(map, 8), before);
    map.SetColorAtIndex(7, Color::Green());
    EXPECT_EQ(map.ColorAtIndex(7), Color::Green());

    // In a zero-size table, reads return a default Color, while a range write and a negative
    // Resize leave the table empty and reads unchanged.
    ColorMap empty(0);
    EXPECT_EQ(empty.ColorAtIndex(0), Color());
    EXPECT_EQ(empty.ColorAtValue(1.0), Color());
    empty.SetColorForRange(-10.0, 10.0, Color::Red());
    empty.Resize(-3);
    EXPECT_EQ(empty.ColorAtIndex(0), Color());
}
