// The periodic cell as bonds see it: matrices, clip extents, and the tests of
// points inside the cell, on its faces and where a segment leaves it.

#include "datamodel/crystal/Cell.h"
#include "datamodel/crystal/Symmetry.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Orlun_MolecularDataModel {
namespace {

using PointExpectations::ExpectPointNear;

// A monoclinic cell of the given dimensionality: a = 10 along x, b = 12 along
// y, c = 15 tilted over a.
class CellUnderTest : public Cell {
public:
    // Points are row vectors multiplied on the left, so the rows a = (10, 0, 0), b = (0, 12, 0)
    // and c = (3, 0, 15) map (0.5, 0.5, 1) to (5 + 3, 6, 15) = (8, 6, 15).
    explicit CellUnderTest(Object* parent, int dimensionality = 3) : Cell(parent), m_dimensionality(dimensionality)
    {
        m_fracToCart.Set(10, 0, 0, 0, 12, 0, 3, 0, 15);
        // The inverse is taken from the same matrix, so both directions agree; its first entry is
        // 1/10 = 0.1.
        m_cartToFrac = m_fracToCart;
        m_cartToFrac.Invert();
    }
    // Lets a test build a slab: with 2, the c axis is not periodic.
    int GetDimensionality() const override { return m_dimensionality; }

private:
    int m_dimensionality;
};

// 2^-23, the tolerance of the tests, and twice that.
const double within = std::ldexp(1.0, -23);
// Exact powers of two, so 1 + within and 1 + beyond are exact doubles and the face comparisons
// involve no rounding.
const double beyond = std::ldexp(1.0, -22);

TEST(Cell, ANewCell)
{
    Object root;
    Cell* cell = new Cell(&root);
    // The class name differs from the common name.
    EXPECT_STREQ(cell->GetClassName(), "XXCell");
    EXPECT_EQ(cell->GetCommonName(), "Cell");
    EXPECT_TRUE(cell->IsA(Cell::classType));
    EXPECT_EQ(cell->GetColor(), Color::Grey());
    EXPECT_EQ(cell->GetDisplayStyle(), 0);
    EXPECT_EQ(cell->GetClip(), Point3d(1, 1, 1));
    EXPECT_EQ(cell->GetDimensionality(), 0);
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 1);
    EXPECT_EQ(cell->GetSymmetry()->GetNumSymmetryOps(), 1);
    EXPECT_EQ(cell->GetSymmetry()->GetCell(), cell);
    EXPECT_EQ(cell->GetSpecialPositionTol(), 0.001);
    EXPECT_FLOAT_EQ(cell->GetStickRadius(), 0.2f);
    EXPECT_EQ(cell->GetLabelOffset(), Point3d(0.1, 0.1, 0));
    EXPECT_EQ(cell->GetReplicateHint(), 0);
    // No periodic axis: every point is inside and none is on a face.
    Point3d far(1e6, -5, 0);
    EXPECT_TRUE(cell->InsideCell(far, false, true));
    EXPECT_EQ(cell->OnCellEdge(far, true), 0);
    cell->SetClip(2, 2, 2);
    // The copy keeps the clip of 2 and gets a group of its own that refers back to the copy.
    std::unique_ptr<Object> copy(cell->TreeCopy());
    ASSERT_TRUE(copy->IsA(Cell::classType));
    const auto* copied = static_cast<Cell*>(copy.get());
    EXPECT_EQ(copied->GetClip(), Point3d(2, 2, 2));
    EXPECT_NE(copied->GetSymmetry(), cell->GetSymmetry());
    EXPECT_EQ(copied->GetSymmetry()->GetCell(), copied) << "a copy's symmetry refers to the copy";
}

TEST(Cell, OwnsItsSymmetry)
{
    Object root;
    Cell* cell = new Cell(&root);
    auto* symmetry = new Symmetry;
    ASSERT_TRUE(symmetry->LoadSpaceGroup(19, "", 0));
    cell->SetSymmetry(symmetry);
    EXPECT_EQ(cell->GetSymmetry(), symmetry);
    EXPECT_EQ(symmetry->GetCell(), cell);
    cell->SetSymmetry(symmetry); // the same one: kept, not deleted
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 19);
    // The hint holds separate bits; clearing one of them leaves the symmetry bit set.
    cell->SetReplicateHint(Cell::ReplicateHint(Cell::SymmetryHint | Cell::PeriodicClippedHint));
    EXPECT_TRUE(cell->ReplicateAtomsExist(Cell::PeriodicClippedHint));
    cell->ClearReplicateHint(Cell::PeriodicClippedHint);
    EXPECT_FALSE(cell->ReplicateAtomsExist(Cell::PeriodicClippedHint));
    EXPECT_TRUE(cell->ReplicateAtomsExist(Cell::SymmetryHint));
}

TEST(Cell, NormalizeOffsetBringsAnIndexBack)
{
    Object root;
    CellUnderTest cell(&root);
    cell.SetClip(3, 1, 2);
    const struct {
        LatticeOffset index;
        bool useClip;
        LatticeOffset expected;
    } rows[] = {
        {LatticeOffset(2, -1, 0), false, LatticeOffset(-2, 1, 0)},
        // Clip 3 along a, 1 along b (negated), 2 along c.
        {LatticeOffset(-1, -1, -1), true, LatticeOffset(3, 1, 2)},
        {LatticeOffset(3, 4, 2), true, LatticeOffset(-3, -4, -2)},
        {LatticeOffset(7, 0, 5), true, LatticeOffset(-6, 0, -4)},
        {LatticeOffset(1, 0, 1), true, LatticeOffset(1, 0, 1)},
        // Far below -n: into [0, n) all the same.
        {LatticeOffset(-4, 0, -5), true, LatticeOffset(6, 0, 6)},
        {LatticeOffset(-7, 0, -2), true, LatticeOffset(9, 0, 2)},
    };
    // Each row works on its own copy of the index, because NormalizeOffset rewrites its argument
    // in place.
    for (const auto& row : rows) {
        LatticeOffset offset = row.index;
        cell.NormalizeOffset(offset, row.useClip);
        EXPECT_TRUE(offset.IsSame(row.expected))
            << row.index.GetAt(0) << "," << row.index.GetAt(1) << "," << row.index.GetAt(2) << " gave "
            << offset.GetAt(0) << "," << offset.GetAt(1) << "," << offset.GetAt(2);
    }
}

TEST(Cell, MatricesAndClipExtents)
{
    Object root;
    CellUnderTest cell(&root);
    Matrix3x3 m;
    cell.GetFracToCart(m);
    EXPECT_EQ(m.Get(2, 0), 3.0);
    EXPECT_EQ(cell.GetCartToFrac().Get(0, 0), 0.1);
    ExpectPointNear(Point3d(0.5, 0.5, 1) * cell.GetFracToCart(), Point3d(8, 6, 15));

    // Counts of zero or less become 1, giving (2, 1, 1). Then the zero in (0, 3, 1) keeps x at 2,
    // and the zero in (0.5, 0, 4) keeps y at 3, while fractional extents such as 0.5 are kept as
    // given.
    cell.SetClip(2, -1, 0);
    EXPECT_EQ(cell.GetClip(), Point3d(2, 1, 1));
    LatticeOffset cells(0, 3, 1);
    cell.SetClip(cells);
    EXPECT_EQ(cell.GetClip(), Point3d(2, 3, 1));
    Point3d extents(0.5, 0, 4);
    cell.SetClip(extents);
    EXPECT_DOUBLE_EQ(cell.GetClipX(), 0.5);
    EXPECT_DOUBLE_EQ(cell.GetClipY(), 3);
    EXPECT_DOUBLE_EQ(cell.GetClipZ(), 4);
}

TEST(Cell, InsideWithinEpsilonOfTheFaces)
{
    Object root;
    CellUnderTest cell(&root);
    // With the clip, the a range runs to 2, so (1.5, 0.5, 0.5) is inside only when the clip is
    // used.
    cell.SetClip(2, 1, 1);
    const struct {
        Point3d p;
        bool useClip;
        bool inside;
    } rows[] = {
        {Point3d(0.5, 0.5, 0.5), false, true},
        {Point3d(1.0, 0.5, 0.5), false, true},
        {Point3d(1 + within, 0.5, 0.5), false, true},
        {Point3d(1 + beyond, 0.5, 0.5), false, false},
        {Point3d(0.5, -within, 0.5), false, true},
        {Point3d(0.5, -beyond, 0.5), false, false},
        {Point3d(0.5, 0.5, 1 + beyond), false, false},
        {Point3d(1.5, 0.5, 0.5), false, false},
        {Point3d(1.5, 0.5, 0.5), true, true},
        {Point3d(2 + 2 * beyond, 0.5, 0.5), true, false},
        {Point3d(0.5, 0.5, std::nan("")), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p << (row.useClip ? " clipped" : ""));
        Point3d p = row.p;
        // true marks the point as fractional; the cartesian check below passes false.
        EXPECT_EQ(cell.InsideCell(p, true, row.useClip), row.inside);
        // Away from the faces, rounding in the conversion does not matter.
        Point3d cartesian = row.p * cell.GetFracToCart();
        if (std::abs(row.p.GetX() - 1) > within && std::abs(row.p.GetY()) > within) {
            EXPECT_EQ(cell.InsideCell(cartesian, false, row.useClip), row.inside);
        }
    }
    // Only the periodic axes count.
    CellUnderTest slab(&root, 2);
    Point3d above(0.5, 0.5, 7);
    EXPECT_TRUE(slab.InsideCell(above, true, false));
    EXPECT_EQ(slab.OnCellEdge(above, true), 0);
}

TEST(Cell, TheCellIndexOfAPointOutside)
{
    Object root;
    CellUnderTest cell(&root);
    const struct {
        Point3d p;
        bool inside;
        LatticeOffset index;
    } rows[] = {
        {Point3d(0.5, 0.5, 0.5), true, LatticeOffset(0, 0, 0)},
        {Point3d(1.001, 0.5, 0.5), false, LatticeOffset(1, 0, 0)},
        // Shifted up by epsilon, the upper face belongs to the next cell.
        {Point3d(1.0, 0.5, 0.5), false, LatticeOffset(1, 0, 0)},
        {Point3d(-0.5, 0.5, 2.5), false, LatticeOffset(-1, 0, 2)},
        {Point3d(-within, 0.5, 0.5), true, LatticeOffset(0, 0, 0)},
        {Point3d(std::nan(""), 0.5, 0.5), false, LatticeOffset(0, 0, 0)},
        {Point3d(1e30, 0.5, 0.5), false, LatticeOffset(-1, 0, 0)}, // the int's low 16 bits
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p);
        Point3d p = row.p;
        // The index starts at (9, 9, 9), so a row passes only if every component is written, even
        // for a point inside.
        LatticeOffset index(9, 9, 9);
        EXPECT_EQ(cell.InsideCell(p, index, true, false), row.inside);
        EXPECT_TRUE(index.IsSame(row.index)) << index.GetAt(0) << " " << index.GetAt(1) << " " << index.GetAt(2);
    }
    // With a tolerance, the faces near the point are flagged as well.
    Point3d near(0.005, 0.5, 1.3);
    LatticeOffset index;
    LatticeOffset faces;
    // x = 0.005 lies within 0.01 of the x = 0 face, so that face is flagged, and z = 1.3 falls in
    // the cell above; the point is therefore not inside.
    EXPECT_FALSE(cell.InsideCell(near, index, faces, 0.01, true, false));
    EXPECT_TRUE(index.IsSame(LatticeOffset(0, 0, 1)));
    EXPECT_TRUE(faces.IsSame(LatticeOffset(1, 0, 0)));
}

TEST(Cell, PointsOnTheFaces)
{
    Object root;
    CellUnderTest cell(&root);
    const struct {
        Point3d p;
        int faces;
    } rows[] = {
        {Point3d(0.5, 0.5, 0.5), 0},
        {Point3d(0, 0.5, 1), 2},
        {Point3d(within / 2, 1 - within / 2, 0.5), 2},
        {Point3d(beyond, 1 + beyond, 0.5), 0},
        {Point3d(1, 1, 1), 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.p);
        Point3d p = row.p;
        // The result counts the axes on which the point sits on a face: (0, 0.5, 1) has two and
        // (1, 1, 1) has three. The list form returns the same count and leaves its list empty for
        // these points.
        EXPECT_EQ(cell.OnCellEdge(p, true), row.faces);
        std::vector<LatticeOffset> list;
        EXPECT_EQ(cell.OnCellEdge(p, list), row.faces);
        EXPECT_TRUE(list.empty());
    }
    // Fractional (1, 0.5, 0) lies on the x and z faces, so its cartesian form gives 2 with false.
    Point3d cartesian = Point3d(1, 0.5, 0) * cell.GetFracToCart();
    EXPECT_EQ(cell.OnCellEdge(cartesian, false), 2);
    Point3d image(-1, 0.5, 0.25);
    LatticeOffset offset(1, 0, 0);
    // With this offset, y = 0.5 and z = 0.25 are interior, and x is the only face that counts.
    EXPECT_EQ(cell.OnCellEdge(image, offset, true), 1);
}

TEST(Cell, WhereASegmentLeavesTheClipBox)
{
    Object root;
    CellUnderTest cell(&root);
    const struct {
        Point3d from, to, expected;
    } rows[] = {
        {Point3d(0.5, 0.5, 0.5), Point3d(0.8, 0.5, 0.5), Point3d(0.8, 0.5, 0.5)},
        {Point3d(0.5, 0.5, 0.5), Point3d(1.5, 0.5, 0.5), Point3d(1, 0.5, 0.5)},
        {Point3d(0.5, 0.5, 0.5), Point3d(0.5, -0.5, 0.5), Point3d(0.5, 0, 0.5)},
        // The nearest face wins.
        {Point3d(0.5, 0.5, 0.5), Point3d(1.5, 2.5, 0.5), Point3d(0.75, 1, 0.5)},
        // Parallel to the faces of an axis it lies beyond: only the others cut.
        {Point3d(0.5, 1.5, 0.5), Point3d(1.5, 1.5, 0.5), Point3d(1, 1.5, 0.5)},
    };
    // A segment stops at its nearest crossing: from (0.5, 0.5, 0.5) to (1.5, 2.5, 0.5), x reaches
    // 1 at t = 0.5 but y reaches 1 at t = 0.25, giving (0.75, 1, 0.5).
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " to " << row.to);
        Point3d from = row.from;
        Point3d to = row.to;
        ExpectPointNear(cell.ClipVector(from, to, true), row.expected, 1e-6);
        Point3d fromCartesian = row.from * cell.GetFracToCart();
        Point3d toCartesian = row.to * cell.GetFracToCart();
        // The cartesian check uses a looser 1e-5, because the coordinates there reach about 15.
        ExpectPointNear(cell.ClipVector(fromCartesian, toCartesian, false), row.expected * cell.GetFracToCart(),
                        1e-5);
    }
    // A clip of 2 along a moves the exit along x from 1 to 2.
    cell.SetClip(2, 1, 1);
    Point3d from(0.5, 0.5, 0.5);
    Point3d to(2.5, 0.5, 0.5);
    ExpectPointNear(cell.ClipVector(from, to, true), Point3d(2, 0.5, 0.5));
}

} // namespace
} // namespace Orlun_MolecularDataModel
