/*
 * Tests for CmdTileMolecules: Layout picks columns and rows for a molecule count at a wanted
 * aspect ratio, checked against LiteralLayout, an exhaustive search. Do is then checked to place
 * molecules in tiles left to right and top to bottom, to reset the view rotation and size, and to
 * record one entry per molecule. With no molecules it returns false and leaves the view alone.
 */
#include "commands/CmdTileMolecules.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// The layout search as written, every path followed: the reference the
// command's search, which visits each pair once, must agree with.
struct LiteralLayout {
    long n;
    double aspect;
    long columns = 0;
    long rows = 0;
    long count = 0;

    // From c columns and r rows, while c / r stays in the band ([1, 1.2 × aspect] for aspect ≥ 1,
    // else [0.8 × aspect, 1]) and capacity t is below n, tries one more column recursively, then
    // adds a row; leaving the band abandons the path without recording.
    void Dig(long c, long r)
    {
        long t = c * r;
        for (;;) {
            const double d = static_cast<double>(c) / static_cast<double>(r);
            if (aspect >= 1.0) {
                if (!(1.0 <= d && d <= 1.2 * aspect))
                    return;
            } else if (!(0.8 * aspect <= d && d <= 1.0)) {
                return;
            }
            if (t >= n)
                break;
            Dig(c + 1, r);
            r = r + 1;
            // One more row adds c tiles.
            t = t + c;
        }
        // Keeps the first grid found with fewer tiles than the best so far.
        if (t < count) {
            columns = c;
            rows = r;
            count = t;
        }
    }

    // Starts at columns = ⌊√n + 0.99⌋ and rows = ⌊√n + 0.51⌋; for n = 5 that is 3 × 2 = 6, then
    // Dig(2, 1) at aspect 1 finds c / r = 2 outside [1, 1.2] and keeps 3 × 2.
    LiteralLayout(long molecules, double wanted) : n(molecules), aspect(wanted)
    {
        const double s = std::sqrt(static_cast<double>(n));
        columns = static_cast<long>(s + 0.99);
        rows = static_cast<long>(s + 0.51);
        count = columns * rows;
        const long c = static_cast<long>(std::sqrt(static_cast<double>(columns)));
        Dig(columns - c, rows - c);
    }
};

} // namespace

TEST(TileLayout, SmallCounts)
{
    const struct {
        int n, columns, rows;
    } cases[] = {{1, 1, 1}, {2, 2, 1}, {4, 2, 2}, {5, 3, 2}};
    for (const auto& row : cases) {
        CmdTileMolecules tile(1.0);
        int columns = 0;
        int rows = 0;
        tile.Layout(row.n, columns, rows);
        EXPECT_EQ(columns, row.columns) << row.n;
        EXPECT_EQ(rows, row.rows) << row.n;
    }
}

// Three aspect ratios, counts 1 to 300, and the grid must always hold all n molecules.
TEST(TileLayout, AgreesWithTheSearchAsWritten)
{
    for (const double aspect : {1.0, 1.5, 0.6}) {
        for (int n = 1; n <= 300; ++n) {
            CmdTileMolecules tile(aspect);
            int columns = 0;
            int rows = 0;
            tile.Layout(n, columns, rows);
            const LiteralLayout expected(n, aspect);
            ASSERT_EQ(columns, expected.columns) << n << " at " << aspect;
            ASSERT_EQ(rows, expected.rows) << n << " at " << aspect;
            ASSERT_GE(columns * rows, n);
        }
    }
}

TEST(TileMolecules, OneMoleculeGoesToTheFirstTile)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    for (const Point3d& p : {Point3d(3, 1, 2), Point3d(7, 1, 2), Point3d(5, 2, 5)}) {
        auto* atom = new Atom3d(molecule, "C");
        atom->SetXYZ(p);
    }
    const double edge = 4.0; // the largest extent: x
    // The view is turned 40° about X before tiling, so the identity checked afterwards shows the
    // rotation was reset.
    doc.SetMatrix(Matrix4x4(X, 40.0));
    CmdTileMolecules tile;
    ASSERT_TRUE(tile.Do(&doc));
    const Point3d centre = molecule->CalculateCenter();
    // With a 4.0 edge the tile is 1.4 × 4 = 5.6 wide, and the molecule's centre lands at (−2.8,
    // 2.8, 0).
    EXPECT_NEAR(centre.GetX(), -0.7 * edge, 1e-5);
    EXPECT_NEAR(centre.GetY(), 0.7 * edge, 1e-5);
    EXPECT_NEAR(centre.GetZ(), 0.0, 1e-5);
    ASSERT_EQ(tile.GetEntries().size(), 1u);
    EXPECT_FLOAT_EQ(tile.GetEntries()[0].tileSize[0], static_cast<float>(1.4 * edge));
    // The identity, then fitted: a translation alone.
    const Matrix4x4& matrix = *doc.GetMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(matrix.Get(i, j), i == j ? 1.0 : 0.0, 1e-12);
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 9.0f);
}

TEST(TileMolecules, RowsRunLeftToRightTopToBottom)
{
    // Three molecules read from a file.
    auto doc = CommandDocs::Read("egfr-3.sdf");
    CmdTileMolecules tile;
    ASSERT_TRUE(tile.Do(doc.get()));
    // Three molecules: two columns, two rows.
    std::vector<Point3d> centres;
    for (int i = 0; i < 3; ++i)
        centres.push_back(static_cast<Molecule*>(doc->GetTreeRoot()->GetChild(i))->CalculateCenter());
    // The first two share a row, left to right; the third sits below the first in the same column.
    EXPECT_LT(centres[0].GetX(), centres[1].GetX());
    EXPECT_NEAR(centres[0].GetY(), centres[1].GetY(), 1e-4);
    EXPECT_NEAR(centres[2].GetX(), centres[0].GetX(), 1e-4);
    EXPECT_GT(centres[0].GetY(), centres[2].GetY());
    // The third entry records row 1 of a two-column grid.
    EXPECT_EQ(tile.GetEntries()[2].row, 1);
    EXPECT_EQ(tile.GetEntries()[2].columns, 2);
}

TEST(TileMolecules, WithoutMoleculesNothingChanges)
{
    ChemDoc doc;
    const Matrix4x4 matrix(Y, 25.0);
    doc.SetMatrix(matrix);
    doc.SetViewSize(33.0);
    // No molecules: Do returns false, and one matrix element and the view size keep their values.
    EXPECT_FALSE(CmdTileMolecules().Do(&doc));
    EXPECT_EQ(doc.GetMatrix()->Get(0, 2), matrix.Get(0, 2));
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 33.0f);
}
