// The crystal cell as the readers make it: lattice parameters and a space-group
// symbol, and a cell that refuses its geometry staying outside the tree.

#include "datamodel/crystal/Cell3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

struct GeometryCase {
    const char* name;
    double lengths[3];
    double angles[3];
    bool valid;
};

const GeometryCase geometryCases[] = {
    {"hexagonal", {10, 10, 12}, {90, 90, 120}, true},
    {"triclinic", {5.1, 6.2, 7.3}, {81.5, 77.25, 66.0}, true},
    {"shortest length", {1.1920929e-7, 1, 1}, {90, 90, 90}, true},
    {"zero length", {10, 0, 10}, {90, 90, 90}, false},
    {"negative length", {10, 10, -3}, {90, 90, 90}, false},
    {"length not a number", {NAN, 10, 10}, {90, 90, 90}, false},
    {"angle sum of two below the third", {10, 10, 10}, {60, 60, 130}, false},
    {"angles summing to 360", {10, 10, 10}, {120, 120, 120}, false},
    {"angles just below 360", {10, 10, 10}, {119.9, 120, 120}, true},
    {"angle not a number", {10, 10, 10}, {90, NAN, 90}, false},
    {"zero angles", {10, 10, 10}, {0, 0, 0}, false},
};

void ExpectParameters(const Cell3d& cell, const double (&lengths)[3], const double (&angles)[3])
{
    EXPECT_EQ(cell.GetA(), lengths[0]);
    EXPECT_EQ(cell.GetB(), lengths[1]);
    EXPECT_EQ(cell.GetC(), lengths[2]);
    EXPECT_EQ(cell.GetAlpha(), angles[0]);
    EXPECT_EQ(cell.GetBeta(), angles[1]);
    EXPECT_EQ(cell.GetGamma(), angles[2]);
}

TEST(Cell3d, GoesUnderItsParentOnlyWithAValidGeometry)
{
    for (const GeometryCase& c : geometryCases) {
        SCOPED_TRACE(c.name);
        Object root;
        double lengths[3] = {c.lengths[0], c.lengths[1], c.lengths[2]};
        double angles[3] = {c.angles[0], c.angles[1], c.angles[2]};
        std::unique_ptr<Cell3d> cell = std::make_unique<Cell3d>(&root, angles, lengths, "P 21 21 21", "", 0);
        if (c.valid) {
            EXPECT_EQ(cell->GetParent(), &root);
            ExpectParameters(*cell, c.lengths, c.angles);
            EXPECT_EQ(cell->GetSymmetry()->GetName(), "P212121");
            cell.release(); // the root deletes it
        } else {
            EXPECT_EQ(cell->GetParent(), nullptr);
            EXPECT_EQ(root.GetNumChildren(), 0);
            ExpectParameters(*cell, {10, 10, 10}, {90, 90, 90});
            EXPECT_EQ(cell->GetSymmetry()->GetName(), "P1");
        }
    }
}

TEST(Cell3d, LoadsItsGroupFromTheTable)
{
    const struct {
        const char* symbol;
        const char* name;
        const char* spaced;
        int operators;
    } cases[] = {
        {"P 21 21 21", "P212121", "P 21 21 21", 4},
        {" p 1 21/c 1   ", "P21/C", "P 1 21/c 1", 4},
        {"", "P1", "P 1", 1},
        {"   ", "P1", "P 1", 1},
        {nullptr, "P1", "P 1", 1},
        {"not a group", "P1", "P 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol != nullptr ? c.symbol : "null");
        Object root;
        double lengths[3] = {10, 11, 12};
        double angles[3] = {90, 90, 90};
        auto* cell = new Cell3d(&root, angles, lengths, c.symbol, "", 0);
        ASSERT_EQ(cell->GetParent(), &root);
        EXPECT_EQ(cell->GetSymmetry()->GetName(), c.name);
        EXPECT_EQ(cell->GetSymmetry()->GetSpacedName(), c.spaced);
        EXPECT_EQ(cell->GetSymmetry()->GetNumSymmetryOps(), c.operators);
    }
}

TEST(Cell3d, IsAThreeDimensionalCellAndCopiesItsParameters)
{
    Object root;
    double lengths[3] = {5, 6, 7};
    double angles[3] = {80, 85, 95};
    auto* cell = new Cell3d(&root, angles, lengths, "I 4", "", 0);
    EXPECT_STREQ(cell->GetClassName(), "XXCell3d");
    EXPECT_TRUE(cell->IsA(Cell::classType));
    EXPECT_TRUE(cell->IsA(Cell3d::classType));
    EXPECT_EQ(cell->GetDimensionality(), 3);
    EXPECT_EQ(cell->GetColor(), Color::Grey());
    EXPECT_EQ(cell->GetDisplayStyle(), 0);

    std::unique_ptr<Object> copy(cell->TreeCopy());
    ASSERT_TRUE(copy->IsA(Cell3d::classType));
    const auto* copied = static_cast<const Cell3d*>(copy.get());
    ExpectParameters(*copied, lengths, angles);
    EXPECT_EQ(copied->GetSymmetry()->GetName(), "I4");
    EXPECT_EQ(copied->GetSymmetry()->GetNumSymmetryOps(), 8) << "a copy keeps the operators";
}

} // namespace
} // namespace Orlun_MolecularDataModel
