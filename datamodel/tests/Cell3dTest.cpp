// The crystal cell as the readers make it: lattice parameters and a space-group
// symbol, and a cell that refuses its geometry staying outside the tree.

#include "datamodel/crystal/Cell3d.h"

#include "core/DisplayList3D.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// One row of geometry input, with whether the cell must accept it.
struct GeometryCase {
    const char* name;
    double lengths[3];
    double angles[3];
    bool valid;
};

// Shared by the constructor test and the SetGeometry test. The refused rows cover a zero, negative
// or NaN length; a NaN or zero angle; one angle above the sum of the other two (60 + 60 < 130);
// angles summing to 360; and tiny angles with no volume. 119.9 + 120 + 120 = 359.9 passes.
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
    // The sums pass by a hair, but the cell spans no volume.
    {"angles passing by a hair", {10, 10, 10}, {0.0019998, 0.001, 0.001}, false},
};

// Uses exact equality, because accepted parameters are stored as given.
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
        // This constructor takes angles before lengths, then the group symbol. The unique_ptr owns
        // the cell until the test knows whether the cell joined the tree.
        std::unique_ptr<Cell3d> cell = std::make_unique<Cell3d>(&root, angles, lengths, "P 21 21 21", "", 0);
        if (c.valid) {
            EXPECT_EQ(cell->GetParent(), &root);
            ExpectParameters(*cell, c.lengths, c.angles);
            EXPECT_EQ(cell->GetSymmetry()->GetName(), "P212121");
            // The cell was added to root, which deletes its children, so the unique_ptr must let
            // go to avoid a second delete.
            cell.release(); // the root deletes it
        } else {
            // A refused geometry leaves the cell outside the tree with the default 10 and 90
            // parameters and the P1 group, even though a valid group was given.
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
        // Traces null as text, since a null char pointer can't be streamed.
        SCOPED_TRACE(c.symbol != nullptr ? c.symbol : "null");
        Object root;
        double lengths[3] = {10, 11, 12};
        double angles[3] = {90, 90, 90};
        // The geometry is valid in every row, so the cell always joins root. Case, spacing, and
        // missing or unknown symbols resolve to the names shown, and the last four rows fall back
        // to P1 with one operator.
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
    // A new cell is grey with display style 0.
    EXPECT_EQ(cell->GetColor(), Color::Grey());
    EXPECT_EQ(cell->GetDisplayStyle(), 0);

    // TreeCopy gives a new object that the test owns. The copy carries the parameters and all
    // eight operators of I 4.
    std::unique_ptr<Object> copy(cell->TreeCopy());
    ASSERT_TRUE(copy->IsA(Cell3d::classType));
    const auto* copied = static_cast<const Cell3d*>(copy.get());
    ExpectParameters(*copied, lengths, angles);
    EXPECT_EQ(copied->GetSymmetry()->GetName(), "I4");
    EXPECT_EQ(copied->GetSymmetry()->GetNumSymmetryOps(), 8) << "a copy keeps the operators";
}

// FracToCart x CartToFrac, which must be the identity.
void ExpectInverses(const Cell& cell)
{
    // With row vectors, FracToCart maps fractional to Cartesian and CartToFrac maps back, so a
    // product within 1e-12 of identity in each entry shows the two are kept consistent.
    const Matrix3x3 product = cell.GetFracToCart() * cell.GetCartToFrac();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.Get(i, j), i == j ? 1.0 : 0.0, 1e-12) << i << "," << j;
}

// Compares exactly; used where a matrix must be left untouched or must come out exact.
void ExpectSameMatrix(const Matrix3x3& a, const Matrix3x3& b)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(a.Get(i, j), b.Get(i, j)) << i << "," << j;
}

TEST(Cell3d, ARefusedGeometryChangesNothing)
{
    for (const GeometryCase& c : geometryCases) {
        SCOPED_TRACE(c.name);
        Object root;
        auto* cell = new Cell3d(&root);
        // Starts each case from a non-default triclinic geometry, so a refused case can be told
        // apart from the defaults.
        ASSERT_TRUE(cell->SetGeometry(5, 6, 7, 80, 85, 95));
        const Matrix3x3 before = cell->GetFracToCart();
        EXPECT_EQ(cell->SetGeometry(c.lengths, c.angles), c.valid);
        if (c.valid) {
            ExpectParameters(*cell, c.lengths, c.angles);
            ExpectInverses(*cell);
        } else {
            ExpectParameters(*cell, {5, 6, 7}, {80, 85, 95});
            ExpectSameMatrix(cell->GetFracToCart(), before);
        }
    }
}

TEST(Cell3d, SingleParameterSetters)
{
    Object root;
    auto* cell = new Cell3d(&root);
    // Rows apply in order, so later checks see earlier changes. With alpha 100, beta 190 equals
    // 100 + 90 and is refused. With alpha 100, beta 90 and gamma 120 set, gamma 170 would give 100
    // + 90 + 170 = 360 and is refused.
    const struct {
        const char* name;
        // A pointer to one of the six single-parameter setters, called on cell through ->*.
        bool (Cell3d::*set)(double);
        double value;
        bool accepted;
    } rows[] = {
        {"a", &Cell3d::SetA, 12, true},        {"a zero", &Cell3d::SetA, 0, false},
        {"b NaN", &Cell3d::SetB, NAN, false},  {"c", &Cell3d::SetC, 3, true},
        {"alpha", &Cell3d::SetAlpha, 100, true}, {"beta sum of the others", &Cell3d::SetBeta, 190, false},
        {"gamma", &Cell3d::SetGamma, 120, true}, {"gamma sum 360", &Cell3d::SetGamma, 170, false},
        {"alpha zero", &Cell3d::SetAlpha, 0, false},
    };
    // An accepted row must change exactly one of the six parameters and a refused row none; the
    // matrices must stay mutual inverses after each row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        double lengths[3];
        double angles[3];
        cell->GetGeometry(lengths, angles);
        EXPECT_EQ((cell->*row.set)(row.value), row.accepted);
        double after[3];
        double afterAngles[3];
        cell->GetGeometry(after, afterAngles);
        // Counts the parameters that differ from their values before the call.
        const int changed = (lengths[0] != after[0]) + (lengths[1] != after[1]) + (lengths[2] != after[2]) +
                            (angles[0] != afterAngles[0]) + (angles[1] != afterAngles[1]) +
                            (angles[2] != afterAngles[2]);
        EXPECT_EQ(changed, row.accepted ? 1 : 0);
        ExpectInverses(*cell);
    }
    // SetAngles checks all three together: 60 + 60 < 130 is refused, and so is 3 x 120 = 360.
    EXPECT_FALSE(cell->SetAngles(60, 60, 130));
    EXPECT_FALSE(cell->SetAngles(120, 120, 120));
    EXPECT_TRUE(cell->SetAngles(90, 90, 90));
}

TEST(Cell3d, ZeroMatricesUntilAGeometry)
{
    Object root;
    // The one-argument constructor gives default parameters but leaves both matrices zero.
    auto* cell = new Cell3d(&root);
    ExpectParameters(*cell, {10, 10, 10}, {90, 90, 90});
    EXPECT_TRUE(Cell::IsSingular(cell->GetFracToCart()));
    // Re-placing atoms with zero matrices would put every atom at the origin.
    auto* atom = new Atom3d(cell, "C");
    atom->SetXYZ(Point3d(1, 2, 3));
    Matrix3x3 previous = cell->GetCartToFrac();
    // UpdateASU with a singular previous CartToFrac leaves the atom where it was, as the next
    // check requires.
    cell->UpdateASU(previous);
    EXPECT_EQ(atom->GetXYZ(), Point3d(1, 2, 3));

    ASSERT_TRUE(cell->SetGeometry(10, 10, 10, 90, 90, 90));
    Matrix3x3 tenfold;
    // A cube of edge 10 with right angles gives a FracToCart of exactly 10 times the identity.
    tenfold.SetScale(10);
    ExpectSameMatrix(cell->GetFracToCart(), tenfold);
    // The atom keeps its fractional place when the cell grows.
    previous = cell->GetCartToFrac();
    // The fractional position (0.1, 0.2, 0.3) under the old matrix becomes (2, 2, 3) once a is 20.
    ASSERT_TRUE(cell->SetA(20));
    cell->UpdateASU(previous);
    PointExpectations::ExpectPointNear(atom->GetXYZ(), Point3d(2, 2, 3));
}

TEST(Cell3d, OrientationsAndExactZeros)
{
    Object root;
    auto* cell = new Cell3d(&root);
    ASSERT_TRUE(cell->SetGeometry(10, 10, 10, 90, 90, 120));
    // GetOrientation(false) returns the stored default, and GetOrientation(true) returns the
    // layout that default resolves to.
    EXPECT_EQ(cell->GetOrientation(false), CellUtil::DefaultOrientation);
    EXPECT_EQ(cell->GetOrientation(true), CellUtil::AAlongX);
    Point3d a;
    Point3d b;
    Point3d c;
    cell->GetVectors(a, b, c);
    // With a along x and gamma 120, b = 10 (cos 120, sin 120, 0) = (-5, 8.660254, 0). The x and y
    // of c must be exact zeros.
    PointExpectations::ExpectPointNear(b, Point3d(-5, 8.660254, 0));
    EXPECT_EQ(c.GetX(), 0.0) << "exactly, not a rounding residue";
    EXPECT_EQ(c.GetY(), 0.0);

    // Raw integers are cast to the enumeration; each must be refused and must leave the stored
    // orientation unchanged.
    for (int refused : {-1, 1, 3, 7, 14, 16, 17, 19, 255})
        EXPECT_FALSE(cell->SetOrientation(static_cast<CellUtil::CellOrientation>(refused))) << refused;
    EXPECT_EQ(cell->GetOrientation(false), CellUtil::DefaultOrientation);
    ASSERT_TRUE(cell->SetOrientation(CellUtil::CAlongZ));
    cell->GetVectors(a, b, c);
    // With c along z, c is exactly (0, 0, 10) and b has an exact zero x.
    EXPECT_EQ(c, Point3d(0, 0, 10));
    EXPECT_EQ(b.GetX(), 0.0);
    ExpectInverses(*cell);
    ASSERT_TRUE(cell->SetOrientation(CellUtil::AAlongX));
    cell->GetVectors(a, b, c);
    EXPECT_EQ(a, Point3d(10, 0, 0));
}

// The rows of cell_metrics_gemmi.tsv.
struct Metrics {
    std::string name;
    double parameters[6];
    double volume;
    double tensor[6]; // g11 g22 g33 g12 g13 g23
};

// Skips empty lines and lines starting with #. Each row is a tab-ended name, then six parameters,
// the volume and six tensor entries.
std::vector<Metrics> ReadMetrics()
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/crystal/cell_metrics_gemmi.tsv");
    std::vector<Metrics> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Metrics row;
        std::getline(fields, row.name, '\t');
        for (double& v : row.parameters)
            fields >> v;
        fields >> row.volume;
        for (double& v : row.tensor)
            fields >> v;
        rows.push_back(row);
    }
    return rows;
}

// Returns the dot product of rows i and j. Each row of FracToCart is a cell vector, so this is the
// metric tensor entry g_ij.
double RowDot(const Matrix3x3& m, int i, int j)
{
    return m.Get(i, 0) * m.Get(j, 0) + m.Get(i, 1) * m.Get(j, 1) + m.Get(i, 2) * m.Get(j, 2);
}

// Cofactor expansion along the first row; for FracToCart the test compares this determinant with
// the volume column.
double Determinant(const Matrix3x3& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

TEST(Cell3d, MetricTensorAndVolumeAsGemmiGivesThem)
{
    const std::vector<Metrics> rows = ReadMetrics();
    // Requiring at least eight rows stops a missing or truncated file from passing with nothing
    // checked.
    ASSERT_GE(rows.size(), 8u);
    for (const Metrics& row : rows) {
        // The tensor and volume don't depend on how the cell sits in Cartesian space, so both
        // layouts must give the same values.
        for (const auto orientation : {CellUtil::AAlongX, CellUtil::CAlongZ}) {
            SCOPED_TRACE(row.name + (orientation == CellUtil::AAlongX ? " a along x" : " c along z"));
            Object root;
            auto* cell = new Cell3d(&root);
            ASSERT_TRUE(cell->SetOrientation(orientation));
            const double* p = row.parameters;
            ASSERT_TRUE(cell->SetGeometry(p[0], p[1], p[2], p[3], p[4], p[5]));
            const Matrix3x3 m = cell->GetFracToCart();
            const int pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 1}, {0, 2}, {1, 2}};
            for (int k = 0; k < 6; ++k)
                EXPECT_NEAR(RowDot(m, pairs[k][0], pairs[k][1]), row.tensor[k], 1e-9 * row.tensor[0]) << k;
            EXPECT_NEAR(Determinant(m), row.volume, 1e-9 * row.volume);
            ExpectInverses(*cell);
        }
    }
}

// CRYST1 and SCALEn of the PDB test files: the fractionalisation that the
// depositors computed, to the six decimals the records keep.
TEST(Cell3d, CartToFracAsTheScaleRecordsGiveIt)
{
    int files = 0;
    // Scans every .pdb file in the data directory; files without one CRYST1 and three SCALE
    // records are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(ZYL_TEST_DATA_DIR "/pdb")) {
        if (entry.path().extension() != ".pdb")
            continue;
        std::ifstream in(entry.path());
        double parameters[6] = {};
        double scale[3][3] = {};
        int found = 0;
        // Stops at the first ATOM record, since the header records come before it.
        for (std::string line; std::getline(in, line) && !line.starts_with("ATOM");) {
            if (line.starts_with("CRYST1")) {
                for (int i = 0; i < 3; ++i) {
                    // Fixed columns counted from 0: a, b and c are 9 characters each from column
                    // 6, and the angles are 7 characters each from column 33.
                    parameters[i] = std::stod(line.substr(6 + 9 * i, 9));
                    parameters[3 + i] = std::stod(line.substr(33 + 7 * i, 7));
                }
                ++found;
            } else if (line.starts_with("SCALE") && line.size() > 40) {
                // The digit after SCALE picks the row, so 1 to 3 give 0 to 2. Each row has three
                // 10-character fields from column 10.
                const int row = line[5] - '1';
                for (int j = 0; j < 3; ++j)
                    scale[row][j] = std::stod(line.substr(10 + 10 * j, 10));
                ++found;
            }
        }
        // Needs one CRYST1 and three SCALE rows; a file whose first length is exactly 1.0 is
        // skipped.
        if (found != 4 || parameters[0] == 1.0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        Object root;
        auto* cell = new Cell3d(&root);
        ASSERT_TRUE(cell->SetGeometry(parameters[0], parameters[1], parameters[2], parameters[3], parameters[4],
                                      parameters[5]));
        // Row vectors: fractional = Cartesian x CartToFrac, the transposed SCALE.
        const Matrix3x3 m = cell->GetCartToFrac();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(m.Get(j, i), scale[i][j], 5.1e-7) << i << "," << j;
    }
    // At least four files must have been checked.
    EXPECT_GE(files, 4);
}

TEST(Cell3d, MadeFromVectorsAndNumbers)
{
    Object root;
    Point3d vectors[3] = {Point3d(10, 0, 0), Point3d(-5, 8.660254, 0), Point3d(0, 0, 12)};
    // Builds the cell from three cell vectors and a group table number. b = (-5, 8.660254) gives a
    // length of about 10 and gamma about 120, and the symmetry points back to the cell.
    auto* cell = new Cell3d(&root, vectors, 169, "", 0);
    ASSERT_EQ(cell->GetParent(), &root);
    EXPECT_NEAR(cell->GetGamma(), 120, 1e-5);
    EXPECT_NEAR(cell->GetB(), 10, 1e-6);
    EXPECT_EQ(cell->GetSymmetry()->GetName(), "P61");
    EXPECT_EQ(cell->GetSymmetry()->GetCell(), cell);

    // A zero b vector spans no volume, so this cell stays outside the tree and falls back to table
    // number 1.
    Point3d flat[3] = {Point3d(10, 0, 0), Point3d(0, 0, 0), Point3d(0, 0, 12)};
    std::unique_ptr<Cell3d> refused = std::make_unique<Cell3d>(&root, flat, 169, "", 0);
    EXPECT_EQ(refused->GetParent(), nullptr);
    EXPECT_EQ(refused->GetSymmetry()->GetTableNumber(), 1);

    double lengths[3] = {5, 6, 7};
    double angles[3] = {90, 90, 90};
    auto* symmetry = new Symmetry;
    ASSERT_TRUE(symmetry->LoadSpaceGroup(19, "", 0));
    // This constructor takes the given Symmetry object itself and sets that object's cell to the
    // new cell.
    auto* taken = new Cell3d(&root, angles, lengths, symmetry);
    EXPECT_EQ(taken->GetSymmetry(), symmetry);
    EXPECT_EQ(symmetry->GetCell(), taken);
    // Without a parent the cell lives on the stack; its group symbol still resolves to table
    // number 19.
    Cell3d parentless(angles, lengths, "P 21 21 21");
    EXPECT_EQ(parentless.GetParent(), nullptr);
    EXPECT_EQ(parentless.GetSymmetry()->GetTableNumber(), 19);
}

TEST(Cell3d, PropertiesAreReadOnlyTextsInTheCLocale)
{
    // Copies the current numeric locale name so it can be restored at the end.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A German numeric locale writes a decimal comma; the test fails if that locale is not
    // installed.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    Object root;
    double lengths[3] = {5.12345, 6, 7};
    double angles[3] = {90, 101.256, 90};
    auto* cell = new Cell3d(&root, angles, lengths, "P 1 21/c 1", "", 0);
    // Lengths come out with four decimals and angles with two, using points despite the locale.
    // Property names match in any letter case.
    const struct {
        const char* name;
        const char* text;
    } rows[] = {
        {"Length A", "5.1235"}, {"length b", "6.0000"}, {"Length C", "7.0000"},
        {"Angle Alpha", "90.00"}, {"ANGLE BETA", "101.26"}, {"Angle Gamma", "90.00"},
        {"Space Group", "14   (P21/C B-Unique Choice: 1)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(cell->GetPropertyAsString(row.name), row.text);
        const ObjectProperty property = cell->GetPropertyAsObjectProperty(row.name);
        EXPECT_TRUE(property.IsReadable());
        // Each of these properties is read-only, so setting it from text is refused.
        EXPECT_FALSE(cell->SetPropertyFromString(row.name, "3"));
    }
    ObjectProperty::Array all;
    cell->GetProperties(all);
    ASSERT_GE(all.size(), 7u);
    // The cell's seven properties come last in the list, from Length A to Space Group.
    EXPECT_EQ(all[all.size() - 7].GetName(), "Length A");
    EXPECT_EQ(all.back().GetName(), "Space Group");
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// Counts of what one drawing of the cell adds.
struct DrawnBoxes {
    int lines, cylinders, spheres, texts;
};

// Displays the cell into a fresh list in the given mode, checks that each line, cylinder and text
// carries the cell's object ID, and returns the counts.
DrawnBoxes Draw(Cell3d& cell, DisplayList3D::RenderMode mode)
{
    DisplayList3D list;
    list.SetRenderMode(mode);
    cell.Display(list);
    for (int i = 0; i < list.GetNumLines(); ++i)
        EXPECT_EQ(list.GetLine(i).GetID(), cell.GetOID());
    for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i)
        EXPECT_EQ(list.GetOpaqueCylinder(i).GetID(), cell.GetOID());
    for (int i = 0; i < list.GetNumText3D(); ++i)
        EXPECT_EQ(list.GetText3D(i).GetID(), cell.GetOID());
    return {list.GetNumLines(), list.GetNumOpaqueCylinders(), list.GetNumOpaqueSpheres(), list.GetNumText3D()};
}

TEST(Cell3d, DrawsABoxPerTiledCell)
{
    // A box has 12 edges. Style 1 draws them as lines; style 2 draws them as cylinders with 8
    // corner spheres, or as lines in Fast mode; aux 1 adds 4 labels; style 0 draws nothing even
    // with aux 1. 2 x 3 x 1 tiles give 6 x 12 = 72 lines. 12 tiles along a are drawn as 9, giving
    // 9 x 12 = 108. A zero tile still draws one box.
    const struct {
        const char* name;
        int style;
        DisplayList3D::RenderMode mode;
        int aux;
        LatticeOffset tile;
        DrawnBoxes expected;
    } rows[] = {
        {"not drawn", 0, DisplayList3D::Normal, 1, LatticeOffset(1, 1, 1), {0, 0, 0, 0}},
        {"lines", 1, DisplayList3D::Normal, 0, LatticeOffset(1, 1, 1), {12, 0, 0, 0}},
        {"sticks", 2, DisplayList3D::Normal, 0, LatticeOffset(1, 1, 1), {0, 12, 8, 0}},
        {"sticks moving", 2, DisplayList3D::Fast, 0, LatticeOffset(1, 1, 1), {12, 0, 0, 0}},
        {"other style", 3, DisplayList3D::Normal, 0, LatticeOffset(1, 1, 1), {0, 0, 0, 0}},
        {"labels", 1, DisplayList3D::Normal, 1, LatticeOffset(1, 1, 1), {12, 0, 0, 4}},
        {"tiled", 1, DisplayList3D::Normal, 0, LatticeOffset(2, 3, 1), {72, 0, 0, 0}},
        {"tiles past 9", 1, DisplayList3D::Fast, 0, LatticeOffset(12, 1, 1), {108, 0, 0, 0}},
        {"no tiles", 2, DisplayList3D::Normal, 0, LatticeOffset(0, 1, 1), {0, 12, 8, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        auto* cell = new Cell3d(&root);
        ASSERT_TRUE(cell->SetGeometry(10, 11, 12, 90, 90, 90));
        cell->SetDisplayStyle(row.style);
        cell->SetAuxDisplay(row.aux);
        ASSERT_TRUE(cell->SetTileSettings(row.tile));
        const DrawnBoxes drawn = Draw(*cell, row.mode);
        EXPECT_EQ(drawn.lines, row.expected.lines);
        EXPECT_EQ(drawn.cylinders, row.expected.cylinders);
        EXPECT_EQ(drawn.spheres, row.expected.spheres);
        EXPECT_EQ(drawn.texts, row.expected.texts);
    }
    // A parentless cell refuses a negative tile too.
    EXPECT_FALSE(Cell3d(nullptr).SetTileSettings(LatticeOffset(-1, 1, 1)));
}

TEST(Cell3d, BoxCornersLabelsAndColours)
{
    Object root;
    auto* cell = new Cell3d(&root);
    ASSERT_TRUE(cell->SetGeometry(10, 11, 12, 90, 90, 90));
    cell->SetDisplayStyle(2);
    cell->SetAuxDisplay(1);
    ASSERT_TRUE(cell->SetTileSettings(LatticeOffset(2, 1, 1)));
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Normal);
    cell->Display(list);
    // Two tiles along a give 2 x 8 = 16 corner spheres. Spheres 8 to 15 belong to the second box,
    // which starts at x = 10, so its corner (1, 0, 0) lies at x = 20.
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 16);
    EXPECT_EQ(list.GetOpaqueSphere(9).GetCenter(), Point3d(20, 0, 0)) << "the second cell's corner (1, 0, 0)";
    EXPECT_EQ(list.GetOpaqueSphere(0).GetColor(), Color::Grey());
    EXPECT_FLOAT_EQ(list.GetOpaqueSphere(0).GetRadius(), 0.2f);
    ASSERT_EQ(list.GetNumText3D(), 4);
    EXPECT_STREQ(list.GetText3D(1).GetText(), "A");
    EXPECT_EQ(list.GetText3D(1).GetColor(), Color::Red());
    // The A label sits 0.2 past the end of a in x and 0.1 off in y. The label at index 3 is 0.1
    // off in x and y, and 0.1 past c at 12.1.
    PointExpectations::ExpectPointNear(list.GetText3D(1).GetPosition(), Point3d(10.2, 0.1, 0));
    PointExpectations::ExpectPointNear(list.GetText3D(3).GetPosition(), Point3d(0.1, 0.1, 12.1));

    // Once the cell is selected, its box lines take the selection colour; Fast mode draws lines
    // even for style 2.
    cell->Select(false);
    DisplayList3D selected;
    selected.SetRenderMode(DisplayList3D::Fast);
    cell->Display(selected);
    ASSERT_GT(selected.GetNumLines(), 0);
    EXPECT_EQ(selected.GetLine(0).GetColor1(), Color::Selected());
}

TEST(Cell3d, BuildSettingsSpaceGroupAndPrint)
{
    Object root;
    auto* cell = new Cell3d(&root);
    // A default-constructed BuildInfo equals a new cell's settings.
    const Cell3d::BuildInfo defaults;
    EXPECT_TRUE(cell->GetBuildInfo() == defaults);
    EXPECT_EQ(defaults.GetSymMethod(), Cell::DefaultPacking);
    EXPECT_EQ(defaults.GetSameTol(), 0.05);
    const Cell3d::BuildInfo packed(Cell::WrapIntoCell, 0.1, false, LatticeOffset(2, 2, 1));
    EXPECT_FALSE(packed == defaults);
    // Build on a cell with no atoms returns false but still stores the settings, and the 2 x 2 x 1
    // tile makes the cell tiled.
    EXPECT_FALSE(cell->Build(packed));
    EXPECT_TRUE(cell->GetBuildInfo() == packed);
    EXPECT_TRUE(cell->IsTiled());

    // An unknown symbol is refused and leaves P1, while the text "19" is read as a table number.
    EXPECT_FALSE(cell->AttachSpaceGroup("no group", ""));
    EXPECT_EQ(cell->GetSymmetry()->GetTableNumber(), 1);
    EXPECT_TRUE(cell->AttachSpaceGroup("19", ""));
    EXPECT_EQ(cell->GetSymmetry()->GetName(), "P212121");
    // Special positions are possible only once the cell holds an atom.
    EXPECT_FALSE(cell->IsSpecialPositionPossible()) << "no atom";
    new Atom3d(cell, "C");
    EXPECT_TRUE(cell->IsSpecialPositionPossible());

    ASSERT_TRUE(cell->SetGeometry(10, 11, 12, 90, 90, 90));
    std::ostringstream text;
    cell->Print(text);
    // Print writes A with Alpha, then B with Beta, separated by tabs, followed somewhere by the
    // FracToCart matrix and a line of equals signs.
    EXPECT_TRUE(text.str().starts_with("3D Cell:\nA = \t10\tAlpha = \t90\nB = \t11\tBeta  = \t90\n")) << text.str();
    EXPECT_NE(text.str().find("FracToCart Matrix: "), std::string::npos);
    EXPECT_NE(text.str().find("===================="), std::string::npos);

    Cell3d::PerDisplay display;
    // The per-display flags and the fix-fractional setting are not carried to the copy, while the
    // build settings and the matrix are.
    display.SetBuildFlags(4);
    cell->SetPerDisplay(display);
    ASSERT_TRUE(cell->SetFixFractional(true));
    std::unique_ptr<Object> copy(cell->TreeCopy());
    const auto* copied = static_cast<const Cell3d*>(copy.get());
    EXPECT_TRUE(copied->GetBuildInfo() == packed);
    EXPECT_EQ(copied->GetPerDisplay().GetBuildFlags(), 0) << "a copy has a default display record";
    EXPECT_FALSE(copied->GetFixFractional());
    EXPECT_EQ(copied->GetSymmetry()->GetCell(), copied) << "the copy's symmetry refers to the copy";
    ExpectSameMatrix(copied->GetFracToCart(), cell->GetFracToCart());
}

} // namespace
} // namespace Orlun_MolecularDataModel
