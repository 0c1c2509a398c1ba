// Cells and their images in the stored forms: keyed round trips that keep the
// geometry, the group (owned by the loaded cell) and every image; damaged
// documents that fail cleanly; and the object form, which is read only.

#include "KeyedArchiveSupport.h"

#include "datamodel/crystal/Cell2d.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/ReplicateAtom.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/RuntimeMap.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::AliveSince;
using KeyedTest::Bytes;
using KeyedTest::NextOID;
using KeyedTest::ReadKeyed;
using KeyedTest::WriteKeyed;

// Replaces the first stored double equal to from by to; false when none is.
bool PatchDouble(Bytes& bytes, double from, double to)
{
    // The pattern holds the bytes of from as they sit in memory, so a match needs the archive to
    // hold the double in that same byte order; the loop further down calls this until it returns
    // false, which replaces every occurrence in turn.
    uint8_t pattern[8];
    std::memcpy(pattern, &from, 8);
    const auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + 8);
    if (at == bytes.end())
        return false;
    // The replacement is written in place over the same eight bytes, so the document keeps its
    // length and every later offset in it stays where it was.
    std::memcpy(&*at, &to, 8);
    return true;
}

// A P 21 21 2 cell laid c along z, with an atom, two of its symmetry images
// and a periodic image of one of them.
struct Crystal {
    Crystal()
    {
        double lengths[3] = {25.526, 26.525, 18.44};
        double angles[3] = {90, 90, 90};
        // The cell hangs under root, which is what the tests hand to WriteKeyed, so the cell, the
        // atom and every image below it are stored together.
        cell = new Cell3d(&root, angles, lengths, "P 21 21 2", "", 0);
        cell->SetOrientation(CellUtil::CAlongZ);
        cell->SetAuxDisplay(1);
        cell->SetDisplayStyle(2);
        // This build uses a 0.125 tolerance and a (2, 1, 3) tiling; the round trip compares the
        // read build settings with these field by field through operator ==.
        cell->Build(Cell3d::BuildInfo(Cell::WrapIntoCell, 0.125, false, LatticeOffset(2, 1, 3)));
        // After the build, which sets it to the build's tolerance.
        cell->SetSpecialPositionTol(0.0375);
        atom = new Atom3d(cell, "S");
        atom->SetLabel("SG");
        atom->SetXYZ(Point3d(3, 4, 5));
        // The atom gets its symmetry images under the group's operators; the round trip later
        // expects three of them as the atom's children.
        ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                              cell->GetSymmetry());
        auto* periodic = new ReplicateAtom;
        // The image made under operator 1 is moved by the lattice step (-1, 0, 2); after reading,
        // it is found again by that operator and step and labelled "SG#1@-1,0,2".
        periodic->MakePeriodic(ReplicateAtom::FindSymmetryAtom(atom, 1), LatticeOffset(-1, 0, 2), cell);
    }

    // The top of the stored tree; the cell and atom pointers only reach into it.
    Object root;
    Cell3d* cell = nullptr;
    Atom3d* atom = nullptr;
};

// The class-wide same-coordinate tolerance, given back when the test ends.
class SameCoordTolKept {
public:
    // The value is captured at construction so that the destructor can put it back, whatever
    // tolerance the test sets or a read loads.
    SameCoordTolKept() : m_kept(ReplicateAtom::GetSameCoordTol()) {}
    ~SameCoordTolKept() { ReplicateAtom::SetSameCoordTol(m_kept); }

private:
    double m_kept;
};

// The crystal's keyed form written with that same-coordinate tolerance, which
// is 0.19 again afterwards.
Bytes WriteWithSameCoordTol(Crystal& crystal, double tolerance)
{
    // The tolerance is set before writing because the keyed form stores it with the images.
    // Resetting it to 0.19 afterwards means that a later read which yields the written value can
    // only have taken it from the document.
    ReplicateAtom::SetSameCoordTol(tolerance);
    const Bytes bytes = WriteKeyed(crystal.root);
    ReplicateAtom::SetSameCoordTol(0.19);
    return bytes;
}

TEST(CellStoredForms, KeyedRoundTripKeepsCellGroupAndImages)
{
    SameCoordTolKept kept;
    Crystal crystal;
    // 0.5 differs from both the 0.19 reset and the value the guard restores, so a match below can
    // only come from the stored document.
    const Bytes bytes = WriteWithSameCoordTol(crystal, 0.5);

    std::unique_ptr<Base> read(ReadKeyed(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ReplicateAtom::GetSameCoordTol(), 0.5) << "the document's tolerance is read back";
    auto* root = static_cast<Object*>(read.get());
    ASSERT_EQ(root->GetNumChildren(), 1);
    ASSERT_TRUE(root->GetChild(0)->IsA(Cell3d::classType));
    const auto* cell = static_cast<const Cell3d*>(root->GetChild(0));
    EXPECT_EQ(cell->GetA(), 25.526);
    EXPECT_EQ(cell->GetC(), 18.44);
    EXPECT_EQ(cell->GetOrientation(false), CellUtil::CAlongZ);
    EXPECT_EQ(cell->GetAuxDisplay(), 1);
    EXPECT_EQ(cell->GetSpecialPositionTol(), 0.0375);
    EXPECT_TRUE(cell->GetBuildInfo() == crystal.cell->GetBuildInfo());
    // Both bits are expected: one for the group images the constructor made and one for the
    // periodic image.
    EXPECT_EQ(cell->GetReplicateHint(), Cell::SymmetryHint | Cell::PeriodicShownHint);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(cell->GetFracToCart().Get(i, j), crystal.cell->GetFracToCart().Get(i, j));
    const Symmetry* symmetry = cell->GetSymmetry();
    // 18 is the standard space-group table number of P 21 21 2, and its four operators give the
    // atom its three non-identity images.
    EXPECT_EQ(symmetry->GetTableNumber(), 18);
    EXPECT_EQ(symmetry->GetNumSymmetryOps(), 4);
    EXPECT_EQ(symmetry->GetCell(), cell) << "the stored group refers to the loaded cell";

    ASSERT_EQ(cell->GetNumChildren(), 1);
    const Object* atom = cell->GetChild(0);
    ASSERT_EQ(atom->GetNumChildren(), 3);
    const auto* symmetric = static_cast<const ReplicateAtom*>(atom->GetChild(0));
    EXPECT_EQ(symmetric->GetLabel(), "SG#1");
    EXPECT_EQ(symmetric->GetSymmetryOperator(), 1);
    EXPECT_EQ(symmetric->GetChemicalParent(), atom);
    EXPECT_EQ(symmetric->GetElementSymbol(), "S");
    const ReplicateAtom* periodic = ReplicateAtom::FindReplicateAtom(symmetric, 1, LatticeOffset(-1, 0, 2));
    ASSERT_NE(periodic, nullptr);
    EXPECT_EQ(periodic->GetLabel(), "SG#1@-1,0,2");
    const auto* original = static_cast<const Atom*>(crystal.atom->GetChild(0));
    // The expected position comes from the tree that was written: the operator-1 image of
    // crystal.atom and its (-1, 0, 2) periodic image.
    EXPECT_EQ(periodic->GetXYZ(), ReplicateAtom::FindReplicateAtom(original, 1, LatticeOffset(-1, 0, 2))->GetXYZ());
}

TEST(CellStoredForms, ImagesAreFoundWithTheToleranceTheDocumentWasSavedWith)
{
    SameCoordTolKept kept;
    Crystal crystal;
    const Bytes bytes = WriteWithSameCoordTol(crystal, 0.05);

    std::unique_ptr<Base> read(ReadKeyed(bytes));
    ASSERT_NE(read, nullptr);
    const auto* atom = static_cast<const Atom*>(static_cast<Object*>(read.get())->GetChild(0)->GetChild(0));
    const auto* image = static_cast<const ReplicateAtom*>(atom->GetChild(0));
    // near is moved 0.02 along two axes and far is moved 0.05; with the saved tolerance of 0.05
    // only near matches, while 0.19 would have matched both.
    Point3d near = image->GetXYZ() + Point3d(0.02, 0.02, 0);
    Point3d far = image->GetXYZ() + Point3d(0.05, 0.05, 0);
    EXPECT_EQ(ReplicateAtom::FindReplicateAtom(atom, near), image);
    EXPECT_EQ(ReplicateAtom::FindReplicateAtom(atom, far), nullptr) << "0.1 apart, beyond 0.05 though within 0.19";

    // A stored value no comparison could use leaves the tolerance.
    for (const double stored : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        // Each stored value starts from a fresh copy of the undamaged bytes.
        Bytes damaged = bytes;
        int patched = 0;
        while (PatchDouble(damaged, 0.05, stored))
            ++patched;
        ASSERT_EQ(patched, 4) << "one per image: three of the group, one periodic";
        // The tolerance is reset before each read, so the check below shows whether the read
        // replaced it; neither -1 nor NaN may do so.
        ReplicateAtom::SetSameCoordTol(0.19);
        // The read does not have to succeed; whatever it returns is only destroyed.
        std::unique_ptr<Base> again(ReadKeyed(damaged));
        EXPECT_EQ(ReplicateAtom::GetSameCoordTol(), 0.19) << stored;
    }
}

// The object form of a cell as archives of an object schema wrote it: the
// object part of a plain object, the cell's fields, the display record with
// build flags 4 and tiling (2, 1, 1), from schema 2 on build settings of their
// own, then a 10 A cube.
Bytes LegacyCell3dBytes(uint32_t schema)
{
    // An unset schema is written like schema 1: no extra int32 and no separate build settings.
    const bool unset = schema == CArchive::schemaUnset;
    return ArchiveBytes::Store(
        [&](CArchive& ar) {
            Object plain;
            plain.Serialize(ar);
            ar << 0.01 << Point3d(0, 0, 0) << 0.1f << int32_t{0} << int32_t{0};
            // This int32 is written for schemas 2 and 8 in the test rows, but not for the unset
            // schema or schema 1.
            if (!unset && schema != 1)
                ar << int32_t{0};
            ar << int32_t{CellUtil::AAlongX} << int32_t{0} << int32_t{0};
            Cell3d::PerDisplay display;
            display.SetBuildFlags(4);
            display.SetTiling(LatticeOffset(2, 1, 1));
            display.Serialize(ar);
            // These settings differ from what the display record gives, so the test can tell which
            // source the cell used.
            if (!unset && schema >= 2)
                Cell3d::BuildInfo(Cell::SourceOnly, 0.25, false, LatticeOffset(3, 1, 1)).Serialize(ar);
            for (double value : {10.0, 10.0, 10.0, 90.0, 90.0, 90.0})
                ar << value;
        },
        schema);
}

TEST(CellStoredForms, OnlyArchivesOfSchemaTwoOnCarryBuildSettings)
{
    // This is the build state the test expects when no build settings are stored, taken together
    // with build flags 4 and the (2, 1, 1) tiling of the display record.
    const Cell3d::BuildInfo fromDisplay(Cell::WrapIntoCell, 0.001, true, LatticeOffset(2, 1, 1));
    const Cell3d::BuildInfo stored(Cell::SourceOnly, 0.25, false, LatticeOffset(3, 1, 1));
    const struct {
        uint32_t schema;
        const Cell3d::BuildInfo& settings;
    } rows[] = {{CArchive::schemaUnset, fromDisplay}, {1, fromDisplay}, {2, stored}, {8, stored}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.schema);
        Cell3d cell(nullptr);
        EXPECT_EQ(ArchiveBytes::Load(LegacyCell3dBytes(row.schema), [&](CArchive& ar) { cell.Serialize(ar); },
                                     row.schema),
                  0u);
        EXPECT_TRUE(cell.GetBuildInfo() == row.settings);
        EXPECT_EQ(cell.GetA(), 10.0);
    }
}

// The keys as documents of other versions spell them.
TEST(CellStoredForms, KeysAreLiteral)
{
    Crystal crystal;
    // A Cell2d is created by its class name, so its keys are written into the same document and
    // can be checked below.
    auto* plane = static_cast<Cell2d*>(RuntimeMap::CreateObject("Cell2d"));
    plane->SetParent(&crystal.root);
    const Bytes bytes = WriteKeyed(crystal.root);
    // The bytes are searched as text, so each key must appear exactly as spelled, case included:
    // "Cell3D PerDisplay" beside "Cell3d Length 0".
    const std::string text(bytes.begin(), bytes.end());
    for (const char* key : {"Special Tol", "Cell Offset", "Cell Stick Radius", "Cell Replicate Hint",
                            "Cell AuxDisplay", "Cell Network Hint", "Cell Orientation", "Cell Periodicity",
                            "Cell Symmetry", "Cell3D PerDisplay", "Cell3D BuildInfo", "Cell3d Length 0",
                            "Cell3d Length 2", "Cell3d Angle 0", "Cell3d Angle 2", "Cell2D Length 0",
                            "Cell2D Length 1", "Cell2D Theta", "ReplicateAtom Lattice Offset",
                            "ReplicateAtom SymmetryOperator", "ReplicateAtom Same CoordTol"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST(CellStoredForms, TwoDimensionalCellRoundTrip)
{
    Object root;
    auto* cell = static_cast<Cell2d*>(RuntimeMap::CreateObject("Cell2d"));
    cell->SetParent(&root);
    ASSERT_TRUE(cell->SetGeometry(2, 3, 60));
    std::unique_ptr<Base> read(ReadKeyed(WriteKeyed(root)));
    ASSERT_NE(read, nullptr);
    const auto* copy = static_cast<const Cell2d*>(static_cast<Object*>(read.get())->GetChild(0));
    ASSERT_TRUE(copy->IsA(Cell2d::classType));
    EXPECT_EQ(copy->GetV(), 3);
    EXPECT_EQ(copy->GetTheta(), 60);
    // b is 3 long at 60 degrees, and the fractional point (0, 1, 0) picks out the b row of the
    // matrix, whose y is 3 sin 60 = 2.598076.
    EXPECT_NEAR((Point3d(0, 1, 0) * copy->GetFracToCart()).GetY(), 2.598076, 1e-6);
}

TEST(CellStoredForms, ACellStoredWithoutAGroupIsP1)
{
    Object root;
    auto* cell = new Cell3d(&root);
    // The group is removed before writing; the read must still give the cell a P1 group that
    // points back to it.
    cell->SetSymmetry(nullptr);
    std::unique_ptr<Base> read(ReadKeyed(WriteKeyed(root)));
    ASSERT_NE(read, nullptr);
    const auto* loaded = static_cast<const Cell*>(static_cast<Object*>(read.get())->GetChild(0));
    ASSERT_NE(loaded->GetSymmetry(), nullptr);
    EXPECT_EQ(loaded->GetSymmetry()->GetTableNumber(), 1);
    EXPECT_EQ(loaded->GetSymmetry()->GetCell(), loaded);
}

TEST(CellStoredForms, StoredValuesTheSettersRefuseFailTheRead)
{
    const struct {
        const char* name;
        double from;
        double to;
        bool fails;
    } rows[] = {
        {"length zero", 25.526, 0.0, true},
        {"length not a number", 26.525, std::numeric_limits<double>::quiet_NaN(), true},
        {"angles", 90.0, 200.0, true},
        {"tolerance not a number", 0.0375, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Crystal crystal;
        Bytes bytes = WriteKeyed(crystal.root);
        ASSERT_TRUE(PatchDouble(bytes, row.from, row.to));
        // The object id is noted before the read, so AliveSince can show that a failed read leaves
        // none of the objects it made.
        const uint32_t from = NextOID();
        if (row.fails) {
            EXPECT_THROW(ReadKeyed(bytes), CArchiveException);
            EXPECT_EQ(AliveSince(from), 0);
        } else {
            std::unique_ptr<Base> read(ReadKeyed(bytes));
            const auto* cell = static_cast<const Cell*>(static_cast<Object*>(read.get())->GetChild(0));
            // A NaN tolerance does not fail the read; the cell keeps 0.001 instead of the stored
            // 0.0375.
            EXPECT_EQ(cell->GetSpecialPositionTol(), 0.001) << "the default";
        }
    }
}

TEST(CellStoredForms, EveryCutOfADocumentFailsCleanly)
{
    Crystal crystal;
    const Bytes bytes = WriteKeyed(crystal.root);
    // The step is size/64 but at least 1: every length up to 64 is tried, then 128 steps by 2 and
    // 640 by 10, so short cuts are tested densely.
    for (size_t size = 0; size < bytes.size(); size += std::max<size_t>(1, size / 64)) {
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        const uint32_t from = NextOID();
        try {
            // A cut may still read successfully; either way nothing made during the read may be
            // left alive.
            std::unique_ptr<Base> read(ReadKeyed(cut));
        } catch (const CException&) {
        }
        EXPECT_EQ(AliveSince(from), 0) << size;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
