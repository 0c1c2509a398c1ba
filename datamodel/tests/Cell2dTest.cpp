// The two-dimensional cell: lengths U and V, the angle Theta, one layout, and
// setters that check everything before they change anything.

#include "datamodel/crystal/Cell2d.h"

#include "datamodel/crystal/Symmetry.h"
#include "datamodel/objects/RuntimeMap.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace Orlun_MolecularDataModel {
namespace {

using PointExpectations::ExpectPointNear;

// Creates the cell through the runtime factory by its registered name and hangs it under the given
// root, so the root owns and deletes it; the static_cast relies on the factory returning a Cell2d
// for that name.
Cell2d* MakeCell(Object& root)
{
    // Made only by name, as a document's reader makes it.
    auto* cell = static_cast<Cell2d*>(RuntimeMap::CreateObject("Cell2d"));
    cell->SetParent(&root);
    return cell;
}

TEST(Cell2d, MadeByTheFactoryWithZeroMatrices)
{
    Object root;
    Cell2d* cell = MakeCell(root);
    // The factory-made cell reports its class name with the XX prefix and counts as a Cell of
    // dimensionality 2.
    EXPECT_STREQ(cell->GetClassName(), "XXCell2d");
    EXPECT_TRUE(cell->IsA(Cell::classType));
    EXPECT_EQ(cell->GetDimensionality(), 2);
    EXPECT_EQ(cell->GetU(), 10);
    EXPECT_EQ(cell->GetTheta(), 90);
    // Before any SetGeometry call the cell holds the defaults U 10 and Theta 90, but its matrices
    // are still all zero and so singular.
    EXPECT_TRUE(Cell::IsSingular(cell->GetFracToCart()));
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 1);

    ASSERT_TRUE(cell->SetGeometry(10, 10, 90));
    ExpectPointNear(Point3d(1, 1, 0) * cell->GetFracToCart(), Point3d(10, 10, 0));
    EXPECT_EQ(cell->GetFracToCart().Get(2, 2), -1.0) << "the normal points down z";
    // With U 2, V 3 and Theta 60, the fractional point (0, 1, 0) is the V vector: 3 cos 60 = 1.5
    // along x and 3 sin 60 ≈ 2.598076 along y. The next check maps it back through CartToFrac.
    ASSERT_TRUE(cell->SetGeometry(2, 3, 60));
    ExpectPointNear(Point3d(0, 1, 0) * cell->GetFracToCart(), Point3d(1.5, 2.598076, 0));
    ExpectPointNear(Point3d(1.5, 2.598076, 0) * cell->GetCartToFrac(), Point3d(0, 1, 0));
}

TEST(Cell2d, SettersCheckFirst)
{
    Object root;
    Cell2d* cell = MakeCell(root);
    ASSERT_TRUE(cell->SetGeometry(4, 5, 70));
    const struct {
        const char* name;
        double u, v, theta;
        bool accepted;
    } rows[] = {
        {"good", 6, 7, 80, true},
        {"theta 180", 8, 9, 180, false},
        {"theta 0", 8, 9, 0, false},
        {"theta NaN", 8, 9, NAN, false},
        {"zero length", 0, 9, 80, false},
        {"theta 179.9", 8, 9, 179.9, true},
    };
    // Rows run in order on one cell, so each starts from what the last accepted row left. After
    // "good", each refused row must keep 6, 7 and 80, and 179.9 is then accepted.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double lengths[2];
        double theta = 0;
        cell->GetGeometry(lengths, &theta);
        EXPECT_EQ(cell->SetGeometry(row.u, row.v, row.theta), row.accepted);
        double after[2];
        double afterTheta = 0;
        cell->GetGeometry(after, &afterTheta);
        if (row.accepted) {
            EXPECT_EQ(after[0], row.u);
            EXPECT_EQ(afterTheta, row.theta);
        } else {
            // A refused angle leaves the lengths too.
            EXPECT_EQ(after[0], lengths[0]);
            EXPECT_EQ(after[1], lengths[1]);
            EXPECT_EQ(afterTheta, theta);
        }
    }
    // The single setters follow the same rules: an angle of 180 and a negative length are refused,
    // and a positive V is taken.
    EXPECT_FALSE(cell->SetTheta(180));
    EXPECT_FALSE(cell->SetU(-1));
    EXPECT_TRUE(cell->SetV(3));
    EXPECT_EQ(cell->GetV(), 3);
}

TEST(Cell2d, OnlyItsOwnLayout)
{
    Object root;
    Cell2d* cell = MakeCell(root);
    for (int refused : {-1, 1, 2, 4, 13, 15, 18})
        EXPECT_FALSE(cell->SetOrientation(static_cast<CellUtil::CellOrientation>(refused))) << refused;
    // Asked with true, the default layout is reported as the concrete PlaneUAlongX.
    EXPECT_EQ(cell->GetOrientation(true), CellUtil::PlaneUAlongX);
    EXPECT_TRUE(cell->SetOrientation(CellUtil::PlaneUAlongX));
    // The cell had no geometry set, so non-singular matrices here come from the orientation change
    // itself.
    EXPECT_FALSE(Cell::IsSingular(cell->GetFracToCart())) << "a change computes the matrices";
    EXPECT_TRUE(cell->SetOrientation(CellUtil::DefaultOrientation));

    // The first two axes only.
    Point3d above(0.5, 0.5, 7);
    // A z of 7 is ignored, because only the first two fractional coordinates are checked against
    // the cell.
    EXPECT_TRUE(cell->InsideCell(above, true, false));

    std::ostringstream text;
    cell->Print(text);
    // Print writes U and Theta on the first line and V on the next, with tabs between them.
    EXPECT_TRUE(text.str().starts_with("2D Cell:\nU = \t10\tTheta = \t90\nV = \t10\n")) << text.str();
    std::unique_ptr<Object> copy(cell->TreeCopy());
    ASSERT_TRUE(copy->IsA(Cell2d::classType));
    EXPECT_EQ(static_cast<Cell2d*>(copy.get())->GetTheta(), 90);
}

} // namespace
} // namespace Orlun_MolecularDataModel
