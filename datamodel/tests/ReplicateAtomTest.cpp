// Images of atoms in a crystal: symmetry and periodic images, their labels,
// parents and borrowed chemistry, the searches by position, removal, and the
// re-placing that follows a change of the cell.

#include "datamodel/crystal/ReplicateAtom.h"

#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/crystal/SymmetryOp.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/Base.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace Orlun_MolecularDataModel {
namespace {

using PointExpectations::ExpectPointNear;

// A P 21 21 21 cell (operators x,y,z; -x+1/2,-y,z+1/2; -x,y+1/2,-z+1/2;
// x+1/2,-y+1/2,-z) of 10 x 20 x 30 with a carbon C1 at fractional (0.1, 0.2, 0.3).
class ReplicateAtomTest : public testing::Test {
protected:
    void SetUp() override
    {
        double lengths[3] = {10, 20, 30};
        double angles[3] = {90, 90, 90};
        // The constructor takes angles before lengths. In this orthogonal cell, fractional
        // coordinates are the Cartesian ones divided by 10, 20 and 30. That makes C1 at (1, 4, 9)
        // sit at fractional (0.1, 0.2, 0.3).
        cell = new Cell3d(&root, angles, lengths, "P 21 21 21", "", 0);
        ASSERT_EQ(cell->GetParent(), &root);
        atom = new Atom3d(cell, "C");
        atom->SetLabel("C1");
        atom->SetXYZ(Point3d(1, 4, 9));
    }

    // Builds the expected position of an image without using ReplicateAtom. It takes the atom to
    // fractional coordinates with the row-vector product by CartToFrac, applies operator op, adds
    // the lattice offset and converts back with FracToCart. Operator 0 with a zero offset gives
    // the atom's own place.
    Point3d Image(int op, const LatticeOffset& offset) const
    {
        Point3d f;
        cell->GetSymmetry()->GetSymmetryOp(op)->Transform(atom->GetXYZ() * cell->GetCartToFrac(), f);
        return (f + Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2))) * cell->GetFracToCart();
    }

    Object root;
    Cell3d* cell = nullptr;
    Atom3d* atom = nullptr;
};

TEST_F(ReplicateAtomTest, SymmetryAndPeriodicImages)
{
    auto* symmetric = new ReplicateAtom;
    // No cell is passed, so the cell is found above the atom; the orphan below, with no cell over
    // it, fails. The label joins the source label, '#' and the operator index.
    ASSERT_TRUE(symmetric->MakeSymmetric(atom, 2, nullptr));
    EXPECT_EQ(symmetric->GetParent(), atom);
    EXPECT_EQ(symmetric->GetLabel(), "C1#2");
    EXPECT_EQ(symmetric->GetCommonName(), "SymmetryAtom");
    ExpectPointNear(symmetric->GetXYZ(), Image(2, LatticeOffset()), 1e-5);
    // Making a symmetry image sets the cell's symmetry hint, which is what ReplicateAtomsExist
    // reports.
    EXPECT_TRUE(cell->ReplicateAtomsExist(Cell::SymmetryHint));

    auto* periodic = new ReplicateAtom;
    // Offset (1, 0, -1) moves fractional (0.1, 0.2, 0.3) to (1.1, 0.2, -0.7). That is Cartesian
    // (11, 4, -21), and the offset follows '@' in the label as comma-separated integers.
    ASSERT_TRUE(periodic->MakePeriodic(atom, LatticeOffset(1, 0, -1), nullptr));
    EXPECT_EQ(periodic->GetLabel(), "C1@1,0,-1");
    EXPECT_EQ(periodic->GetCommonName(), "PeriodicAtom");
    EXPECT_EQ(periodic->GetPeriodicParent(), atom);
    ExpectPointNear(periodic->GetXYZ(), Point3d(11, 4, -21), 1e-5);
    EXPECT_TRUE(cell->ReplicateAtomsExist(Cell::PeriodicShownHint));

    auto* both = new ReplicateAtom;
    // Imaging an image composes the labels. The periodic parent is the image it was made from,
    // while the chemical parent goes on down to the real atom.
    ASSERT_TRUE(both->MakePeriodic(symmetric, LatticeOffset(1, 0, -1), nullptr));
    EXPECT_EQ(both->GetLabel(), "C1#2@1,0,-1");
    EXPECT_TRUE(both->IsPeriodic());
    EXPECT_TRUE(both->IsSymmetric());
    EXPECT_EQ(both->GetCommonName(), "PeriodicAtom");
    EXPECT_EQ(both->GetPeriodicParent(), symmetric);
    EXPECT_EQ(both->GetChemicalParent(), atom);
    EXPECT_EQ(both->GetPropertyAsString("operator"), "2 (1,0,-1)");
    EXPECT_EQ(symmetric->GetPropertyAsString("Operator"), "2");
    // Each fractional coordinate is printed with four decimals and a trailing space: 1.1000,
    // 0.2000, -0.7000.
    EXPECT_EQ(periodic->GetPropertyAsString("Fractional XYZ"), "1.1000 0.2000 -0.7000 ");
    // The operator is fixed once the image is made; setting it from a string is refused.
    EXPECT_FALSE(periodic->SetPropertyFromString("Operator", "1"));

    // Without a cell there is nothing to image.
    Object bare;
    auto* lone = new Atom3d(&bare, "N");
    ReplicateAtom orphan;
    EXPECT_FALSE(orphan.MakePeriodic(lone, LatticeOffset(1, 0, 0), nullptr));
    // P 21 21 21 has four operators, indices 0 to 3, so index 9 makes no image.
    EXPECT_FALSE(ReplicateAtom().MakeSymmetric(atom, 9, nullptr)) << "no such operator";
}

TEST_F(ReplicateAtomTest, ChemistryIsTheSourceAtoms)
{
    static_assert(sizeof(ReplicateAtom) <= sizeof(Atom3d), "an image is no larger than the atom it images");
    auto* image = new ReplicateAtom;
    // Element, atomic number and charge are read from the source atom. Setters write through to
    // it, so changing an image changes every image of that atom.
    ASSERT_TRUE(image->MakeSymmetric(atom, 1, cell));
    EXPECT_EQ(image->GetElementSymbol(), "C");
    EXPECT_EQ(image->GetAtomicNumber(), 6);
    image->SetCharge(0.5);
    EXPECT_EQ(atom->GetCharge(), 0.5) << "a setter changes the source";
    image->SetElement("N");
    EXPECT_EQ(atom->GetElementSymbol(), "N");

    // An image made from nothing has no source. Its getters return the placeholders checked here,
    // and setters have nothing to write to.
    ReplicateAtom lone;
    EXPECT_EQ(lone.GetElementSymbol(), "??");
    EXPECT_EQ(lone.GetElementName(), "????");
    EXPECT_EQ(lone.GetCharge(), 0.0);
    EXPECT_EQ(lone.GetChirality(false), Atom::NotStereocentre);
    lone.SetCharge(1); // nothing to change
    EXPECT_EQ(lone.GetCommonName(), "ReplicateAtom");
    EXPECT_FALSE(lone.HasAncestor(Object::classType));
    // Both the prefixed class name and the spaced alias resolve to the ReplicateAtom class.
    EXPECT_EQ(Base::GetCommonName("XXReplicateAtom"), "ReplicateAtom");
    EXPECT_EQ(Base::FindClassType("Symmetry Atom"), ReplicateAtom::classType) << "the aliases";
}

TEST_F(ReplicateAtomTest, FoundByPositionWithinTheTolerance)
{
    auto* image = new ReplicateAtom;
    // Offset (0, 1, 0) places the image at Cartesian (1, 24, 9).
    ASSERT_TRUE(image->MakePeriodic(atom, LatticeOffset(0, 1, 0), cell));
    const Point3d at = image->GetXYZ();
    const struct {
        Point3d shift;
        bool found;
    } rows[] = {
        {Point3d(0, 0, 0), true},
        {Point3d(0.1, 0.05, 0), true},  // sum 0.15
        {Point3d(0.1, 0.1, 0), false},  // sum 0.2, above 0.19
        {Point3d(-0.06, 0.06, 0.06), true},
    };
    // The found rows pass a per-axis sum of absolute shifts: 0, 0.15 and 0.18. The row summing 0.2
    // does not pass.
    for (const auto& row : rows) {
        Point3d p = at + row.shift;
        EXPECT_EQ(ReplicateAtom::FindReplicateAtom(atom, p), row.found ? image : nullptr) << row.shift;
        // From another image of the same atom, the search starts at the source.
        EXPECT_EQ(ReplicateAtom::FindReplicateAtom(image, p), row.found ? image : nullptr) << row.shift;
    }
    // Operator 0 with an offset finds the periodic image. No image with operator 1 exists yet, so
    // that search gives null.
    EXPECT_EQ(ReplicateAtom::FindReplicateAtom(atom, 0, LatticeOffset(0, 1, 0)), image);
    EXPECT_EQ(ReplicateAtom::FindPeriodicAtom(atom, LatticeOffset(0, 1, 0)), image);
    EXPECT_EQ(ReplicateAtom::FindSymmetryAtom(atom, 1), nullptr);
}

TEST_F(ReplicateAtomTest, RemovalCascadesAndClearsWhatWent)
{
    // One child is built per non-identity operator: three for the four operators of P 21 21 21.
    ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                          cell->GetSymmetry());
    ASSERT_EQ(atom->GetNumChildren(), 3);
    auto* symmetric = ReplicateAtom::FindSymmetryAtom(atom, 3);
    ASSERT_NE(symmetric, nullptr);
    auto* below = new ReplicateAtom;
    ASSERT_TRUE(below->MakePeriodic(symmetric, LatticeOffset(0, 0, 1), cell));
    // C1 is clipped before the next image is made, so that image counts as packed and sets the
    // clipped hint. The image under the unclipped symmetry atom stays shown.
    atom->SetClipped(true);
    auto* packed = new ReplicateAtom;
    ASSERT_TRUE(packed->MakePeriodic(atom, LatticeOffset(1, 0, 0), cell));
    EXPECT_TRUE(packed->IsPeriodicPacked());
    EXPECT_FALSE(below->IsPeriodicPacked()) << "its parent is shown";
    EXPECT_EQ(cell->GetReplicateHint(), Cell::SymmetryHint | Cell::PeriodicShownHint | Cell::PeriodicClippedHint);
    // Kinds 0 to 4 all report images while the three hints are set; kind 5 never does.
    for (int kind = 0; kind <= 4; ++kind)
        EXPECT_TRUE(cell->ReplicateAtomsExist(kind)) << kind;
    EXPECT_FALSE(cell->ReplicateAtomsExist(5));

    // Each successful removal clears one hint. Kind 3 clears the clipped hint, kind 4 the shown
    // one and kind 1 the symmetry one. Kind 2 finds nothing to remove and returns false, and kind
    // 0 fails once the hint is 0.
    EXPECT_FALSE(cell->RemoveReplicateAtoms(2));
    EXPECT_TRUE(cell->RemoveReplicateAtoms(3));
    EXPECT_FALSE(cell->ReplicateAtomsExist(3));
    EXPECT_EQ(cell->GetReplicateHint(), Cell::SymmetryHint | Cell::PeriodicShownHint) << "bit 4 went";
    EXPECT_TRUE(cell->RemoveReplicateAtoms(4));
    EXPECT_EQ(cell->GetReplicateHint(), Cell::SymmetryHint) << "bit 2 went";
    EXPECT_TRUE(cell->RemoveReplicateAtoms(1));
    EXPECT_EQ(cell->GetReplicateHint(), 0);
    EXPECT_FALSE(cell->ReplicateAtomsExist(0));
    EXPECT_FALSE(cell->RemoveReplicateAtoms(0));

    // The periodic images below a symmetry atom go with it.
    ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                          cell->GetSymmetry());
    auto* again = new ReplicateAtom;
    ASSERT_TRUE(again->MakePeriodic(ReplicateAtom::FindSymmetryAtom(atom, 1), LatticeOffset(0, 0, 1), cell));
    // The OID is kept because the object is gone after the removal and can only be checked through
    // the global lookup.
    const uint32_t id = again->GetOID();
    EXPECT_TRUE(ReplicateAtom::RemoveAllSymmetryChildren(atom));
    EXPECT_EQ(Base::GetObject(id), nullptr);
    EXPECT_EQ(atom->GetNumChildren(), 0);
}

TEST_F(ReplicateAtomTest, ImagesFollowTheirAtomAndTheCell)
{
    ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                          cell->GetSymmetry());
    auto* shifted = new ReplicateAtom;
    ASSERT_TRUE(shifted->MakePeriodic(ReplicateAtom::FindSymmetryAtom(atom, 2), LatticeOffset(1, -1, 0), cell));
    auto* plain = new ReplicateAtom;
    ASSERT_TRUE(plain->MakePeriodic(atom, LatticeOffset(0, 0, 2), cell));

    // The new place (2.5, 3, 4) is fractional (0.25, 0.15, 4/30). UpdateCoords re-places each
    // image from that, both the symmetry images and the periodic images hanging under them or
    // under the atom.
    atom->SetXYZ(Point3d(2.5, 3, 4));
    ReplicateAtom::UpdateCoords(atom, cell);
    for (int op = 1; op <= 3; ++op)
        ExpectPointNear(ReplicateAtom::FindSymmetryAtom(atom, op)->GetXYZ(), Image(op, LatticeOffset()), 1e-5);
    ExpectPointNear(shifted->GetXYZ(), Image(2, LatticeOffset(1, -1, 0)), 1e-5);
    ExpectPointNear(plain->GetXYZ(), Image(0, LatticeOffset(0, 0, 2)), 1e-5);

    // A new geometry: the atom keeps its fractional place, its images follow.
    Matrix3x3 previous = cell->GetCartToFrac();
    ASSERT_TRUE(cell->SetGeometry(12, 20, 30, 90, 100, 90));
    cell->UpdateASU(previous);
    ExpectPointNear(atom->GetXYZ() * cell->GetCartToFrac(), Point3d(0.25, 0.15, 4.0 / 30), 1e-6);
    ExpectPointNear(shifted->GetXYZ(), Image(2, LatticeOffset(1, -1, 0)), 1e-5);

    // Refresh re-places, or rebuilds the symmetry images.
    atom->SetXYZ(Point3d(1, 1, 1));
    // Refresh(false) re-places the existing images for the atom's new position.
    cell->Refresh(false);
    ExpectPointNear(plain->GetXYZ(), Image(0, LatticeOffset(0, 0, 2)), 1e-5);
    // Refresh(true) rebuilds the three symmetry images. The image hanging under the old symmetry
    // atom 2 is not among C1's children, so the count is three plus the direct periodic one.
    cell->Refresh(true);
    EXPECT_EQ(atom->GetNumChildren(), 4) << "three symmetry images and the periodic one";
    ExpectPointNear(ReplicateAtom::FindSymmetryAtom(atom, 3)->GetXYZ(), Image(3, LatticeOffset()), 1e-5);
}

TEST_F(ReplicateAtomTest, AnImageOfAnOperatorTheGroupLacksStays)
{
    auto* image = new ReplicateAtom;
    ASSERT_TRUE(image->MakeSymmetric(atom, 3, cell));
    const Point3d before = image->GetXYZ();
    // Space group 1 has only the identity, so operator 3 no longer exists. UpdateCoords leaves
    // that image where it was instead of moving it.
    ASSERT_TRUE(cell->AttachSpaceGroup("1", ""));
    ReplicateAtom::UpdateCoords(atom, cell);
    EXPECT_EQ(image->GetXYZ(), before);
}

TEST_F(ReplicateAtomTest, BondsBetweenImages)
{
    auto* other = new Atom3d(cell, "O");
    // The oxygen sits 1.2 angstrom from C1 along z.
    other->SetXYZ(Point3d(1, 4, 10.2));
    Bond* bond = atom->MakeBond(other, Bond::Double);
    ASSERT_NE(bond, nullptr);
    ReplicateAtom::ConstructSymmetryAtoms(atom, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                          cell->GetSymmetry());
    ReplicateAtom::ConstructSymmetryAtoms(other, cell, cell->GetFracToCart(), cell->GetCartToFrac(),
                                          cell->GetSymmetry());
    ReplicateAtom* image = ReplicateAtom::FindSymmetryAtom(atom, 2);
    ReplicateAtom* partner = ReplicateAtom::FindSymmetryAtom(other, 2);
    image->SetID(0x7FFFFFFF); // the largest identifier: the bond's wraps, it does not overflow
    // The source atom's bonds are copied onto the image. Each bond goes to the partner's image
    // under the same operator and keeps its type.
    image->ConstructBonds(atom);
    ASSERT_EQ(image->GetNumBonds(), 1);
    EXPECT_EQ(image->GetAttached(0), partner);
    EXPECT_EQ(image->GetBond(0)->GetType(), Bond::Double);
    // The bond ID is the image ID times 1000, computed in 32-bit unsigned arithmetic so it wraps
    // before the cast to int32_t.
    EXPECT_EQ(image->GetBond(0)->GetID(), static_cast<int32_t>(0x7FFFFFFFu * 1000u));
    image->ConstructBonds(atom);
    EXPECT_EQ(image->GetNumBonds(), 1) << "bonded once";
}

TEST_F(ReplicateAtomTest, CopiedOnlyWithTheirSource)
{
    auto* image = new ReplicateAtom;
    ASSERT_TRUE(image->MakePeriodic(atom, LatticeOffset(1, 0, 0), cell));
    // Copying the source copies its images too. The copied image's chemical parent is the copied
    // atom, not the original.
    std::unique_ptr<Object> copy(atom->TreeCopy());
    ASSERT_EQ(copy->GetNumChildren(), 1);
    const auto* copied = static_cast<const ReplicateAtom*>(copy->GetChild(0));
    EXPECT_TRUE(copied->GetLatticeOffset().IsSame(LatticeOffset(1, 0, 0)));
    EXPECT_EQ(copied->GetChemicalParent(), copy.get());
    EXPECT_EQ(image->TreeCopy(), nullptr) << "without its source";

    std::ostringstream text;
    // Print writes a "Replicate Atom" header with the coordinate, and for a periodic image the
    // offset in brackets.
    image->Print(text);
    EXPECT_TRUE(text.str().starts_with("Replicate Atom: coord=(")) << text.str();
    EXPECT_NE(text.str().find("PERIODIC  Offset= [1 0 0]"), std::string::npos) << text.str();
    std::ostringstream dump;
    cell->Print(dump);
    EXPECT_NE(dump.str().find("Replicate Atoms in Cell ... "), std::string::npos);
}

} // namespace
} // namespace Orlun_MolecularDataModel
