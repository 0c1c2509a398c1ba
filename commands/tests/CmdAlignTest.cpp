/*
 * Tests for CmdAlign: two copies of the same five-carbon shape are built, the second turned and
 * shifted rigidly, and TupleMonitor objects pair some atoms of one copy with the matching atoms of
 * the other. The tests expect Do to move one copy onto the other using those pairs. They also
 * expect a SolidSurface of the moved copy to follow it, and Do to succeed without moving anything
 * when no pair exists.
 */
#include "commands/CmdAlign.h"
#include "commands/tests/BuiltMolecules.h"

#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/TupleMonitor.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;

namespace {

// The points 0, 2 and 4 are not collinear, so the three tethered pairs fix a single rigid fit.
const std::vector<Point3d> shape = {Point3d(0.0, 0.0, 0.0), Point3d(1.5, 0.0, 0.0), Point3d(2.0, 1.4, 0.0),
                                    Point3d(3.4, 1.6, 0.7), Point3d(3.9, 2.9, 1.5)};

// The shape turned 40 degrees about z and then x, and shifted.
std::vector<Point3d> Moved(const std::vector<Point3d>& points)
{
    // Forty degrees in radians, with acos(-1) giving pi.
    const double a = 40.0 * std::acos(-1.0) / 180.0;
    std::vector<Point3d> moved;
    for (const Point3d& p : points) {
        const double x = p.GetX() * std::cos(a) - p.GetY() * std::sin(a);
        const double y = p.GetX() * std::sin(a) + p.GetY() * std::cos(a);
        const double z = p.GetZ();
        // After the turn about z, y and z are turned about x by the same angle, then shifted by
        // (5, -3, 2); the move is rigid, so every distance inside the shape is kept.
        moved.emplace_back(x + 5.0, y * std::cos(a) - z * std::sin(a) - 3.0, y * std::sin(a) + z * std::cos(a) + 2.0);
    }
    return moved;
}

} // namespace

TEST(CmdAlign, ATurnedShiftedCopyLandsOnTheOtherOnThreeTethers)
{
    ChemDoc doc;
    const std::vector<Atom3d*> first = Carbons(doc, shape);
    const std::vector<Atom3d*> second = Carbons(doc, Moved(shape));
    // Only atoms 0, 2 and 4 are tethered, yet all five atoms are checked, so passing needs the
    // whole copy moved as one body.
    for (int i : {0, 2, 4}) {
        OrdCollection pair;
        pair.Add(first[i]);
        pair.Add(second[i]);
        // The monitor's pointer is not kept; the test relies on a monitor under the tree root
        // being what CmdAlign counts as a tether.
        new TupleMonitor(doc.GetTreeRoot(), pair);
    }
    CmdAlign command;
    EXPECT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Do(&doc));
    for (size_t i = 0; i < shape.size(); ++i)
        EXPECT_LT((first[i]->GetXYZ() - second[i]->GetXYZ()).Length(), 1e-4) << "atom " << i;
}

// The moved copy's surface is rebuilt where its atoms land: it matches a
// surface of the other copy.
TEST(CmdAlign, TheMovedCopysSurfaceFollowsIt)
{
    ChemDoc doc;
    Molecule* fixed = nullptr;
    Molecule* moving = nullptr;
    const std::vector<Atom3d*> first = Carbons(doc, shape, false, &fixed);
    const std::vector<Atom3d*> second = Carbons(doc, Moved(shape), false, &moving);
    for (int i : {0, 2, 4}) {
        OrdCollection pair;
        pair.Add(first[i]);
        pair.Add(second[i]);
        new TupleMonitor(doc.GetTreeRoot(), pair);
    }
    // Builds a surface over the given atoms and reads its Volume property right away, as is done
    // again after the alignment before any position or volume is compared.
    const auto surfaceOf = [](Molecule* molecule, const std::vector<Atom3d*>& atoms) {
        OrdCollection set;
        for (Atom3d* atom : atoms)
            set.Add(atom);
        auto* surface = new SolidSurface(molecule, set);
        surface->GetPropertyAsString("Volume");
        return surface;
    };
    SolidSurface* moved = surfaceOf(moving, second);
    const Point3d before = moved->GetXYZ();
    ASSERT_TRUE(CmdAlign().Do(&doc));
    moved->GetPropertyAsString("Volume");
    const SolidSurface* reference = surfaceOf(fixed, first);
    // The surface must have moved, so the next check cannot pass on a position left from before
    // the alignment.
    EXPECT_GT((moved->GetXYZ() - before).Length(), 1.0);
    EXPECT_LT((moved->GetXYZ() - reference->GetXYZ()).Length(), 1e-3);
    // Volumes must agree within 1 percent of the reference volume.
    EXPECT_NEAR(moved->GetVolume(), reference->GetVolume(), 1e-2 * reference->GetVolume());
}

TEST(CmdAlign, NoTetherMovesNothingAndSucceeds)
{
    ChemDoc doc;
    const std::vector<Atom3d*> atoms = Carbons(doc, shape);
    CmdAlign command;
    // With no tether, IsSuitable is false, yet Do still returns true and leaves the atoms in
    // place; only a null document makes Do fail.
    EXPECT_FALSE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(atoms[4]->GetXYZ().GetX(), shape[4].GetX());
    EXPECT_FALSE(command.Do(nullptr));
}
