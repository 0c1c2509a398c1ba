// Volume grid files: the two PoreBlazer grids against their fixture, the
// placement of values in both fast-axis orders, the box, and the refusals
// (another dialect, unsound counts, lengths and angles, non-finite values).

#include "core/DisplayList3D.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportGRD.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

class ImportGRDTest : public ::testing::Test {
protected:
    // Returns whether the import succeeded; on failure the reason is left in
    // m_handler.GetErrorMessage().
    bool Read(const std::string& text) { return ReadText::Import(m_handler, text, &m_root); }
    // Gathers every IsosurfaceObject below m_root in the iterator's walk order, so a test can
    // check both how many surfaces an import built and what they hold.
    std::vector<IsosurfaceObject*> Surfaces()
    {
        std::vector<IsosurfaceObject*> surfaces;
        DescendentIterator walk(&m_root, IsosurfaceObject::classType, false);
        for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
            surfaces.push_back(static_cast<IsosurfaceObject*>(object));
        return surfaces;
    }
    // Expects exactly one surface but does not stop the test; with none, at(0) throws instead of
    // reading past an empty vector.
    const NComponentVolume<float>& Grid()
    {
        const std::vector<IsosurfaceObject*> surfaces = Surfaces();
        EXPECT_EQ(surfaces.size(), 1u);
        return surfaces.at(0)->GetVolume();
    }

    ImportGRD m_handler;
    TreeRoot m_root;
};

// A header for intervals (nx, ny, nz) in a box of lengths 10 and the layout.
std::string GridHeader(const std::string& intervals, const std::string& layout)
{
    // Five header lines: a title, a format line, three box lengths of 10 with three angles of 90,
    // the interval counts, and the layout line. Intervals "1 1 1" mean two points per axis, so
    // eight values follow.
    return "title\n(1p,e12.5)\n 10 10 10 90 90 90\n" + intervals + "\n" + layout + "\n";
}

TEST_F(ImportGRDTest, HandlerAnswers)
{
    EXPECT_EQ(m_handler.GetFileType(), "grd");
    EXPECT_TRUE(m_handler.IsFileType("grd"));
    // The extension is matched case-sensitively, so "GRD" is not claimed.
    EXPECT_FALSE(m_handler.IsFileType("GRD"));
    EXPECT_EQ(m_handler.GetFilterString(), "ObrenixII Grid Files (*.grd) |*.grd|");
    EXPECT_FALSE(m_handler.IsExporter());
    EXPECT_FALSE(m_handler.IsBinary());
    const std::string text = GridHeader("1 1 1", "1 0 1 0 1 0 1") + "0 1 2 3 4 5 6 7\n";
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    // Even a well-formed eight-value grid makes Test answer false, so content probing does not
    // claim these files.
    EXPECT_FALSE(m_handler.Test(ar));
}

TEST_F(ImportGRDTest, PoreBlazerGridsReadAsTheFixtureSays)
{
    std::ifstream fixture(std::string(ZYL_TEST_DATA_DIR) + "/grid/grid.txt");
    std::string name;
    int intervals[3];
    long long count;
    double mean;
    int files = 0;
    // Each fixture line gives a file name, its three interval counts, its point count and its mean
    // value; the loop stops at the first line that does not extract all six.
    while (fixture >> name >> intervals[0] >> intervals[1] >> intervals[2] >> count >> mean) {
        ++files;
        TreeRoot root;
        // Each file gets its own tree so surfaces from earlier files cannot be counted again. The
        // ASSERT ends the whole test at the first file that fails.
        ASSERT_TRUE(ReadText::Import(m_handler, ReadText::TestFile("grid/" + name), &root))
            << name << ": " << m_handler.GetErrorMessage();
        DescendentIterator walk(&root, IsosurfaceObject::classType, false);
        auto* surface = static_cast<IsosurfaceObject*>(walk.GetNext());
        ASSERT_NE(surface, nullptr);
        const NComponentVolume<float>& grid = surface->GetVolume();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(grid.GetNumIntervals(axis), intervals[axis]) << name;
        // The point count is the product of intervals plus one per axis; for intervals 2 1 1 that
        // is 3 * 2 * 2 = 12.
        EXPECT_EQ(grid.GetNumPoints(), count) << name;
        EXPECT_EQ(static_cast<long long>(grid.GetComponent(0).size()), count) << name;
        // The isovalue is the mean of the grid values, compared with a tolerance relative to the
        // mean's size.
        EXPECT_NEAR(surface->GetIsovalue(), mean, 1e-5 * std::abs(mean)) << name;
        // The surface is contoured and has triangles.
        DisplayList3D list;
        surface->NormalDisplay(list);
        // Triangles are counted only after NormalDisplay has drawn into a scratch list.
        EXPECT_GT(surface->GetMesh().GetNumTriangles(), 0) << name;
    }
    // Both fixture entries must have been read; an empty or missing fixture gives 0.
    EXPECT_EQ(files, 2);
}

TEST_F(ImportGRDTest, HexagonalCellKeepsItsAngles)
{
    ASSERT_TRUE(Read(ReadText::TestFile("grid/BHP_nitrogen_network.grd"))) << m_handler.GetErrorMessage();
    const NComponentVolume<float>& grid = Grid();
    EXPECT_FLOAT_EQ(grid.GetAngle(0), 90.0f);
    EXPECT_FLOAT_EQ(grid.GetAngle(2), 120.0f);
    // Spacing is box length over intervals along that axis: 12.58 over 24 intervals.
    EXPECT_FLOAT_EQ(grid.GetSpacing(0), 12.58f / 24);
    EXPECT_FLOAT_EQ(grid.GetSpacing(2), 12.45f / 23);
}

// Values 100 i + 10 j + k, written in each order, land at point (i, j, k).
TEST_F(ImportGRDTest, ValuesLandAtTheirPointInBothOrders)
{
    // Points are 3 along x and 2 along y, but n[2] is an interval count, so the z loops run to k
    // <= 1 for two points.
    const int n[3] = {3, 2, 1}; // points along x and y; intervals along z
    for (const bool xFastest : {true, false}) {
        // The first layout number selects the file's fastest axis: 1 for x, 3 for z.
        std::string text = GridHeader("2 1 1", xFastest ? "1 0 2 0 1 0 1" : "3 0 2 0 1 0 1");
        int written = 0;
        auto write = [&](int i, int j, int k) {
            // A line break after every seventh value makes the values cross line ends at uneven
            // places.
            text += std::to_string(100 * i + 10 * j + k) + (++written % 7 == 0 ? "\n" : " ");
        };
        if (xFastest) {
            for (int k = 0; k <= n[2]; ++k)
                for (int j = 0; j < n[1]; ++j)
                    for (int i = 0; i < n[0]; ++i)
                        write(i, j, k);
        } else {
            for (int i = 0; i < n[0]; ++i)
                for (int j = 0; j < n[1]; ++j)
                    for (int k = 0; k <= n[2]; ++k)
                        write(i, j, k);
        }
        TreeRoot root;
        // Trailing blank lines must not count as missing or extra values.
        ASSERT_TRUE(ReadText::Import(m_handler, text + "\n\n", &root)) << m_handler.GetErrorMessage();
        DescendentIterator walk(&root, IsosurfaceObject::classType, false);
        const auto& values = static_cast<IsosurfaceObject*>(walk.GetNext())->GetVolume().GetComponent(0);
        ASSERT_EQ(values.size(), 12u);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 2; ++j)
                for (int k = 0; k < 2; ++k)
                    EXPECT_EQ(values[i * 4 + j * 2 + k], 100 * i + 10 * j + k) << xFastest << i << j << k;
    }
}

TEST_F(ImportGRDTest, MeanOfEightValuesAndTheBoxOrigin)
{
    // The eight values are split 3, 4 and 1 over lines. Origin is the layout minimum times length
    // over intervals: -1 * 10 / 1 = -10, -2 * 10 = -20, -4 * 10 = -40.
    ASSERT_TRUE(Read(GridHeader("1 1 1", "0 -1 1 -2 1 -4 1 0") + "0 1 2\n3 4 5 6\n7\n")) << m_handler.GetErrorMessage();
    // The mean of 0 through 7 is 28 / 8 = 3.5.
    EXPECT_FLOAT_EQ(Surfaces()[0]->GetIsovalue(), 3.5f);
    EXPECT_EQ(Grid().GetOrigin(), Point3d(-10, -20, -40));

    TreeRoot root;
    // Title and format line may be any text. With 20 intervals per axis there are 21 * 21 * 21 =
    // 9261 values.
    std::string text = "t\nf\n10 10 10 90 90 90\n20 20 20\n1 -10 10 -10 10 -10 10\n";
    for (int i = 0; i < 21 * 21 * 21; ++i)
        text += (i % 20 == 19) ? "1.5\n" : "1.5 ";
    ASSERT_TRUE(ReadText::Import(m_handler, text, &root)) << m_handler.GetErrorMessage();
    DescendentIterator walk(&root, IsosurfaceObject::classType, false);
    const NComponentVolume<float>& grid = static_cast<IsosurfaceObject*>(walk.GetNext())->GetVolume();
    EXPECT_FLOAT_EQ(grid.GetSpacing(1), 0.5f);
    // Spacing 10 / 20 = 0.5; origin -10 * 10 / 20 = -5 on each axis.
    EXPECT_EQ(grid.GetOrigin(), Point3d(-5, -5, -5));
}

TEST_F(ImportGRDTest, UnsoundFilesAreRefusedWithAMessageAndBuildNothing)
{
    const std::string eight = "0 1 2 3 4 5 6 7\n";
    const std::string layout = "1 0 1 0 1 0 1";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "Grid File not read properly (line 1)."},
        {"no box", "t\nf\n", "Grid File not read properly (line 3)."},
        {"five box numbers", "t\nf\n10 10 10 90 90\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"length 0", "t\nf\n10 0 10 90 90 90\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"length -1", "t\nf\n10 -1 10 90 90 90\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"length nan", "t\nf\nnan 10 10 90 90 90\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"flat cell", "t\nf\n10 10 10 90 90 180\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"angles make no cell", "t\nf\n10 10 10 120 120 120\n1 1 1\n" + layout + "\n" + eight, "Grid File not read properly (line 3)."},
        {"count 0", GridHeader("0 1 1", layout) + eight, "Grid File not read properly (line 4)."},
        {"count -1", GridHeader("1 -1 1", layout) + eight, "Grid File not read properly (line 4)."},
        {"count 2^31", GridHeader("1 1 2147483648", layout) + eight, "Grid File not read properly (line 4)."},
        {"two counts", GridHeader("1 1", layout) + eight, "Grid File not read properly (line 4)."},
        {"short layout", GridHeader("1 1 1", "1 0 1 0 1") + eight, "Grid File not read properly (line 5)."},
        {"huge counts", GridHeader("2147483647 2147483647 2147483647", layout) + eight, "Grid File not read properly"},
        {"one value too many", GridHeader("1 1 1", layout) + eight + "8\n", "Grid File not read properly"},
        {"one value short", GridHeader("1 1 1", layout) + "0 1 2 3 4 5 6\n", "Grid File not read properly"},
        {"value inf", GridHeader("1 1 1", layout) + "0 1 2 3 4 inf 6 7\n", "Grid File not read properly"},
        {"value past float", GridHeader("1 1 1", layout) + "0 1 2 3 4 1e39 6 7\n", "Grid File not read properly"},
        {"value nan", GridHeader("1 1 1", layout) + "0 1 2 3 4 5 6 nan\n", "Grid File not read properly"},
    };
    for (const auto& c : cases) {
        TreeRoot root;
        EXPECT_FALSE(ReadText::Import(m_handler, c.text, &root)) << c.what;
        EXPECT_EQ(m_handler.GetErrorMessage(), c.message) << c.what;
        // A refused file must leave no partial surface in the tree.
        EXPECT_EQ(root.GetNumDescendents(IsosurfaceObject::classType), 0) << c.what;
    }
}

TEST_F(ImportGRDTest, AnotherDialectIsRefusedNamingItsLine)
{
    EXPECT_FALSE(Read(ReadText::TestFile("grid/corundum.grd")));
    // The other dialect is refused at its third line, the box line.
    EXPECT_EQ(m_handler.GetErrorMessage(), "Grid File not read properly (line 3).");
    EXPECT_TRUE(Surfaces().empty());
}

TEST_F(ImportGRDTest, ReadingEndsAtALineWithoutNumbers)
{
    ASSERT_TRUE(Read(GridHeader("1 1 1", "1 0 1 0 1 0 1") + "0 1 2 3\n\n4 5 6 7 x\nend\n8 9\n")) << m_handler.GetErrorMessage();
    // Only eight values are taken before "end": the 8 and 9 after it would make a ninth value,
    // which the "one value too many" case shows is refused, so the mean stays 3.5.
    EXPECT_FLOAT_EQ(Surfaces()[0]->GetIsovalue(), 3.5f);
}

TEST_F(ImportGRDTest, NumbersDoNotDependOnTheLocale)
{
    // The current numeric locale is saved by value, because the pointer setlocale returns may
    // change on the next call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    // Under de_DE the decimal separator is a comma, yet "10.5" and "0.5" must still read as
    // points.
    const bool read = Read("t\nf\n10.5 10 10 90 90 90\n1 1 1\n1 0 1 0 1 0 1\n0.5 1.5 2.5 3.5 4.5 5.5 6.5 7.5\n");
    // The locale is restored before any ASSERT that could return early and leave the process in
    // the German locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_TRUE(read) << m_handler.GetErrorMessage();
    // The mean of 0.5 through 7.5 is 32 / 8 = 4.0, and spacing is 10.5 over one interval.
    EXPECT_FLOAT_EQ(Surfaces()[0]->GetIsovalue(), 4.0f);
    EXPECT_FLOAT_EQ(Grid().GetSpacing(0), 10.5f);
}

} // namespace

} // namespace Orlun_MolecularDataModel
