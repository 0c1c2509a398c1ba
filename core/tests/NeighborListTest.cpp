#include "core/NeighborList.h"

#include "tests/support/RandomPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using Pair = std::pair<int, int>;

std::set<Pair> BrutePairs(const Point3d::Array& points, double cutoff)
{
    std::set<Pair> pairs;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            if (points[i].Distance2(points[j]) < cutoff * cutoff)
                pairs.emplace(static_cast<int>(i), static_cast<int>(j));
    return pairs;
}

std::vector<Pair> Pairs(const NeighborList& list)
{
    std::vector<int> first, second;
    const int count = list.GetPairs(first, second);
    EXPECT_EQ(count, static_cast<int>(first.size()));
    EXPECT_EQ(first.size(), second.size());
    std::vector<Pair> pairs;
    for (size_t i = 0; i < first.size(); ++i)
        pairs.emplace_back(first[i], second[i]);
    return pairs;
}

// The pairs as unordered pairs, failing on a pair reported twice.
std::set<Pair> UniquePairs(const std::vector<Pair>& pairs)
{
    std::set<Pair> unique;
    for (const Pair& p : pairs) {
        EXPECT_NE(p.first, p.second);
        EXPECT_TRUE(unique.emplace(std::min(p.first, p.second), std::max(p.first, p.second)).second)
            << "pair " << p.first << "-" << p.second << " reported twice";
    }
    return unique;
}

// The pairs of GetPairRows, checking the rows' form: a start for each point
// and one more, each row's partners later than its point and each once.
std::set<Pair> RowPairs(const NeighborList& list, size_t points)
{
    std::vector<int> rowStart{5, 7};
    std::vector<int> partners{9, 9, 9};
    list.GetPairRows(rowStart, partners);
    std::set<Pair> pairs;
    EXPECT_EQ(rowStart.size(), points + 1);
    if (rowStart.size() != points + 1)
        return pairs;
    EXPECT_EQ(rowStart.front(), 0);
    EXPECT_EQ(rowStart.back(), static_cast<int>(partners.size()));
    for (size_t i = 0; i < points; ++i) {
        EXPECT_LE(rowStart[i], rowStart[i + 1]);
        for (int k = rowStart[i]; k < rowStart[i + 1]; ++k) {
            const int partner = partners.at(static_cast<size_t>(k));
            EXPECT_GT(partner, static_cast<int>(i));
            EXPECT_TRUE(pairs.emplace(static_cast<int>(i), partner).second)
                << "pair " << i << "-" << partner << " reported twice";
        }
    }
    return pairs;
}

} // namespace

TEST(NeighborListTest, NewListFindsNothing)
{
    const NeighborList list(2.0, 1003);
    std::vector<int> first{7}, second{8}, out;
    EXPECT_EQ(list.GetPairs(first, second), 1);
    EXPECT_EQ(first, std::vector<int>{7});
    EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), -1);
    EXPECT_TRUE(out.empty());
}

TEST(NeighborListTest, AddNumbersPointsInCallOrder)
{
    NeighborList list(1.0, 11);
    EXPECT_EQ(list.Add(Point3d(1.0, 2.0, 3.0)), 0);
    EXPECT_EQ(list.Add(Point3d(1.0, 2.0, 3.0)), 1);
    EXPECT_EQ(list.Add(Point3d(-50.0, 2.0, 3.0)), 2);
    // Identical points are a pair.
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{0, 1}}));
}

TEST(NeighborListTest, NeighborsInCellOrderWithTheNearest)
{
    NeighborList list(1.0, 11);
    list.Add(Point3d(0.0, 0.0, 0.0));
    list.Add(Point3d(0.5, 0.0, 0.0));
    list.Add(Point3d(5.0, 0.0, 0.0));
    // The output is appended to.
    std::vector<int> out{42};
    EXPECT_EQ(list.GetNeighbors(Point3d(0.4, 0.0, 0.0), out), 1);
    EXPECT_EQ(out, (std::vector<int>{42, 0, 1}));

    // A point that coincides with an added one finds it.
    out.clear();
    EXPECT_EQ(list.GetNeighbors(Point3d(5.0, 0.0, 0.0), out), 2);
    EXPECT_EQ(out, std::vector<int>{2});

    // Within a smaller radius only.
    out.clear();
    EXPECT_EQ(list.GetNeighbors(Point3d(0.4, 0.0, 0.0), 0.2, out), 1);
    EXPECT_EQ(out, std::vector<int>{1});
}

TEST(NeighborListTest, PointsAddedBetweenSearchesAreFound)
{
    NeighborList list(2.0, 11);
    std::vector<int> out;
    EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), -1);
    list.Add(Point3d(1.0, 0.0, 0.0));
    EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), 0);
    list.Add(Point3d(0.5, 0.0, 0.0));
    list.Add(Point3d(-1.25, 0.0, 0.0));
    out.clear();
    EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), 1);
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(UniquePairs(Pairs(list)), (std::set<Pair>{{0, 1}, {1, 2}}));
}

TEST(NeighborListTest, FirstOfEqualDistancesIsTheNearest)
{
    NeighborList list(1.0, 11);
    list.Add(Point3d(0.25, 0.5, 0.5));
    list.Add(Point3d(0.75, 0.5, 0.5));
    std::vector<int> out;
    EXPECT_EQ(list.GetNeighbors(Point3d(0.5, 0.5, 0.5), out), 0);
    EXPECT_EQ(out, (std::vector<int>{0, 1}));
}

TEST(NeighborListTest, ExactCutoffIsNotWithin)
{
    // Distances exact in float, within a cell and across cells.
    NeighborList list(2.0, 11);
    list.Add(Point3d(0.25, 0.0, 0.0));
    list.Add(Point3d(2.25, 0.0, 0.0)); // exactly 2 from the first
    list.Add(Point3d(0.25, 1.998, 0.0)); // 0.999 x the cut-off from the first
    list.Add(Point3d(0.25, -1.998, 0.0)); // same, in the cell below
    EXPECT_EQ(UniquePairs(Pairs(list)), (std::set<Pair>{{0, 2}, {0, 3}}));

    std::vector<int> out;
    EXPECT_EQ(list.GetNeighbors(Point3d(2.25, 0.0, 0.0), out), 1);
    EXPECT_EQ(out, std::vector<int>{1});
}

TEST(NeighborListTest, PairOrderFollowsTheCellsInTheOrderTheyFilled)
{
    // Each cell gives its own pairs, then those with its half-shell
    // neighbours, the id of its own point first: the pairs across x = 41 come
    // with the cell below that line, those across x = 40 with the cell below
    // that one, which was filled last.
    NeighborList list(1.0, 1003);
    for (const double x : {40.5, 40.6, -30.5, -30.6, 7.5, 7.6, 40.7, 41.2, 39.8})
        list.Add(Point3d(x, 0.5, 0.5));
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{0, 1},
                                              {0, 6},
                                              {1, 6},
                                              {0, 7},
                                              {1, 7},
                                              {6, 7},
                                              {2, 3},
                                              {4, 5},
                                              {8, 0},
                                              {8, 1},
                                              {8, 6}}));
}

TEST(NeighborListTest, PairRowsOnALatticeAtTheCutoff)
{
    // Points half a cut-off apart, two steps apart, lie at exactly the
    // cut-off, which is not within; on a lattice a little tighter they pair.
    for (const double spacing : {0.75, 0.75 * (1.0 - 1e-6)}) {
        SCOPED_TRACE(spacing);
        Point3d::Array points;
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 6; ++y)
                for (int z = 0; z < 5; ++z)
                    points.emplace_back(-2.0 + spacing * x, spacing * y, 10.0 + spacing * z);
        NeighborList list(1.5, 1003);
        for (const Point3d& p : points)
            list.Add(p);
        const std::set<Pair> expected = BrutePairs(points, 1.5);
        EXPECT_EQ(RowPairs(list, points.size()), expected);
    }
}

TEST(NeighborListTest, PairRowsOfClustersFarApart)
{
    // Two small clusters at opposite corners of the grid: a grid of fine
    // cells over their box would hold billions of cells.
    Point3d::Array points = RandomPoints::Cloud(7, 200, -640.0, -635.0);
    for (const Point3d& p : RandomPoints::Cloud(8, 200, 635.0, 640.0))
        points.push_back(p);
    NeighborList list(1.0, 1003);
    for (const Point3d& p : points)
        list.Add(p);
    const std::set<Pair> expected = BrutePairs(points, 1.0);
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(RowPairs(list, points.size()), expected);
}

TEST(NeighborListTest, ClearedListStartsAgain)
{
    // The first points pair densely; after Clear, ids start from 0, the old
    // points are gone from every search, and the pairs are those of the new.
    NeighborList list(2.0, 11);
    for (const Point3d& p : RandomPoints::Cloud(3, 300, -3.0, 3.0))
        list.Add(p);
    std::vector<int> out;
    list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out);
    ASSERT_FALSE(RowPairs(list, 300).empty());

    list.Clear();
    const Point3d::Array points = RandomPoints::Cloud(4, 100, 20.0, 30.0);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(list.Add(points[i]), static_cast<int>(i));
    out.clear();
    EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), -1);
    EXPECT_TRUE(out.empty());
    const std::set<Pair> expected = BrutePairs(points, 2.0);
    EXPECT_EQ(RowPairs(list, points.size()), expected);
    EXPECT_EQ(UniquePairs(Pairs(list)), expected);
}

TEST(NeighborListTest, MatchesBruteForceOnRandomClouds)
{
    struct Cloud {
        uint32_t seed;
        int count;
        double low, high, cutoff;
    };
    const Cloud clouds[] = {
        {1, 1500, -8.0, 8.0, 1.5},  // around the origin, negative coordinates too
        {2, 1200, 100.0, 112.0, 2.0},
        {3, 300, -3.0, 3.0, 4.0},   // only a few cells
        {4, 800, -20.0, 20.0, 0.7}, // sparse
    };
    for (const Cloud& c : clouds) {
        SCOPED_TRACE(c.seed);
        const Point3d::Array points = RandomPoints::Cloud(c.seed, c.count, c.low, c.high);
        NeighborList list(c.cutoff, 1003);
        for (const Point3d& p : points)
            list.Add(p);

        const std::vector<Pair> pairs = Pairs(list);
        const std::set<Pair> expected = BrutePairs(points, c.cutoff);
        EXPECT_EQ(pairs.size(), expected.size());
        EXPECT_EQ(UniquePairs(pairs), expected);
        EXPECT_EQ(RowPairs(list, points.size()), expected);

        for (const Point3d& q : RandomPoints::Cloud(c.seed + 100, 50, c.low, c.high)) {
            std::vector<int> found;
            const int nearest = list.GetNeighbors(q, found);
            std::vector<int> within;
            int bruteNearest = -1;
            for (size_t i = 0; i < points.size(); ++i) {
                const double d2 = q.Distance2(points[i]);
                if (d2 < c.cutoff * c.cutoff) {
                    within.push_back(static_cast<int>(i));
                    if (bruteNearest < 0 || d2 < q.Distance2(points[bruteNearest]))
                        bruteNearest = static_cast<int>(i);
                }
            }
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, within);
            if (bruteNearest < 0) {
                EXPECT_EQ(nearest, -1);
            } else {
                ASSERT_GE(nearest, 0);
                EXPECT_DOUBLE_EQ(q.Distance2(points[nearest]), q.Distance2(points[bruteNearest]));
            }
        }
    }
}

TEST(NeighborListTest, PointsOutsideTheGridAreAddedButNeverReported)
{
    NeighborList list(1.0, 11);
    EXPECT_EQ(list.Add(Point3d(700.0, 0.0, 0.0)), 0);
    EXPECT_EQ(list.Add(Point3d(700.5, 0.0, 0.0)), 1);
    EXPECT_EQ(list.Add(Point3d(644.5, 0.0, 0.0)), 2); // the last cell inside
    // Less than a cell below the grid is outside too.
    EXPECT_EQ(list.Add(Point3d(-645.5, 0.0, 0.0)), 3);
    EXPECT_EQ(list.Add(Point3d(-644.9, 0.0, 0.0)), 4);
    std::vector<int> out;
    EXPECT_EQ(list.GetNeighbors(Point3d(700.0, 0.0, 0.0), out), -1);
    EXPECT_TRUE(out.empty());
    // A query just beyond the grid still finds the points in the cell next to it.
    EXPECT_EQ(list.GetNeighbors(Point3d(645.2, 0.0, 0.0), out), 2);
    EXPECT_TRUE(Pairs(list).empty());
    EXPECT_TRUE(RowPairs(list, 5).empty());
}

TEST(NeighborListTest, FarPointDoesNotShareACellWithOneInside)
{
    // With cut-off 1, cell (645, 644, 1935) would have the index of cell
    // (645, 645, 645) if coordinates beyond the grid were indexed like the
    // ones inside; filed first, it would set that cell's coordinates and hide
    // the pair of points 1 and 2 across the x boundary.
    NeighborList list(1.0, 11);
    list.Add(Point3d(0.5, -0.5, 1290.5));
    list.Add(Point3d(0.9, 0.5, 0.5));
    list.Add(Point3d(1.1, 0.5, 0.5));
    EXPECT_EQ(Pairs(list), (std::vector<Pair>{{1, 2}}));
    EXPECT_EQ(RowPairs(list, 3), (std::set<Pair>{{1, 2}}));
}

TEST(NeighborListTest, ExtremeCoordinatesAreOutsideTheGrid)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    NeighborList list(1.5, 11);
    const double extremes[] = {3e9, -3e9, 1e30, -1e30, inf, -inf, nan};
    int id = 0;
    for (const double v : extremes) {
        EXPECT_EQ(list.Add(Point3d(v, 0.0, 0.0)), id++);
        EXPECT_EQ(list.Add(Point3d(0.0, v, 0.0)), id++);
        EXPECT_EQ(list.Add(Point3d(0.0, 0.0, v)), id++);
    }
    const int inside = list.Add(Point3d(0.0, 0.0, 0.0));
    EXPECT_EQ(inside, id);
    EXPECT_TRUE(Pairs(list).empty());
    EXPECT_TRUE(RowPairs(list, static_cast<size_t>(inside) + 1).empty());
    std::vector<int> out;
    EXPECT_EQ(list.GetNeighbors(Point3d(0.1, 0.0, 0.0), out), inside);
    EXPECT_EQ(out, std::vector<int>{inside});
    for (const double v : extremes) {
        out.clear();
        EXPECT_EQ(list.GetNeighbors(Point3d(v, v, v), out), -1);
        EXPECT_TRUE(out.empty());
    }
}

TEST(NeighborListTest, CutoffThatIsNotPositiveFindsNothing)
{
    for (const double cutoff : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(cutoff);
        NeighborList list(cutoff, 11);
        list.Add(Point3d(0.0, 0.0, 0.0));
        list.Add(Point3d(0.0, 0.0, 0.0));
        list.Add(Point3d(0.3, 0.0, 0.0));
        EXPECT_TRUE(Pairs(list).empty());
        EXPECT_TRUE(RowPairs(list, 3).empty());
        std::vector<int> out;
        EXPECT_EQ(list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out), -1);
        EXPECT_TRUE(out.empty());
        // An explicit radius still searches the cells around the point.
        EXPECT_EQ(list.GetNeighbors(Point3d(0.2, 0.0, 0.0), 0.5, out), 2);
        EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    }
}

TEST(NeighborListTest, CutoffBeyondAnyDistanceFindsEveryPoint)
{
    // The cut-off of a box whose width overflows float.
    for (const double cutoff : {1e300, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(cutoff);
        NeighborList list(cutoff, 11);
        list.Add(Point3d(-1e38, 0.0, 0.0));
        list.Add(Point3d(0.0, 0.0, 0.0));
        list.Add(Point3d(1e38, 1.0, 0.0));
        EXPECT_EQ(Pairs(list).size(), 3u);
        std::vector<int> out;
        list.GetNeighbors(Point3d(0.0, 0.0, 0.0), out);
        std::sort(out.begin(), out.end());
        EXPECT_EQ(out, (std::vector<int>{0, 1, 2}));
    }
}
