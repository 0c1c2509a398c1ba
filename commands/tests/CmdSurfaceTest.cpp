/*
 * Tests for CmdSurface on documents built with BuiltMolecules: which atoms a new surface monitors,
 * where it is attached, its colouring and style, and which charges the command writes. The
 * TwoMolecules fixture holds two four-carbon zigzags; the second has every charge set to 0.5 and
 * carries the KeepCharges property. Further cases check that an empty or null document, or a
 * molecule selected without its atoms, is refused.
 */
#include "commands/CmdSurface.h"
#include "commands/tests/BuiltMolecules.h"

#include "chemistry/GasteigerCharge.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/objects/DescendentIterator.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;
using BuiltMolecules::Carbons;
using BuiltMolecules::ZigZag;

namespace {

// Linear search over the monitor's items for the given object.
bool SurfaceWatches(const Monitor& monitor, const Object* object)
{
    for (int i = 0; i < monitor.GetNumItemsMonitoring(); ++i)
        if (monitor.GetItem(i) == object)
            return true;
    return false;
}

std::vector<SolidSurface*> Surfaces(ChemDoc& doc)
{
    std::vector<SolidSurface*> surfaces;
    DescendentIterator walk(doc.GetTreeRoot(), SolidSurface::classType, false);
    while (Object* object = walk.GetNext())
        surfaces.push_back(static_cast<SolidSurface*>(object));
    return surfaces;
}

struct TwoMolecules {
    ChemDoc doc;
    Molecule* first = nullptr;
    Molecule* second = nullptr;
    std::vector<Atom3d*> a;
    std::vector<Atom3d*> b;
    TwoMolecules()
    {
        // The last argument receives the molecule that holds the new carbons.
        a = Carbons(doc, ZigZag(4), false, &first);
        b = Carbons(doc, ZigZag(4, Point3d(0.0, 8.0, 0.0)), false, &second);
        for (Atom3d* atom : b)
            atom->SetCharge(0.5);
        second->SetProperty("KeepCharges");
    }
};

} // namespace

// With nothing selected the surface hangs under the root and monitors 7 of the 8 atoms, all but
// a[3] after SetInvisible(false).
TEST(CmdSurface, NothingSelectedCoversEveryVisibleAtomAndChargesAllButKept)
{
    TwoMolecules two;
    two.a[3]->SetInvisible(false);
    CmdSurface command;
    ASSERT_TRUE(command.IsSuitable(&two.doc));
    ASSERT_TRUE(command.Do(&two.doc));
    const std::vector<SolidSurface*> made = Surfaces(two.doc);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetParent(), two.doc.GetTreeRoot());
    EXPECT_EQ(made[0]->GetNumItemsMonitoring(), 7);
    EXPECT_FALSE(SurfaceWatches(*made[0], two.a[3]));
    EXPECT_EQ(made[0]->GetColorScheme(), "Electrostatic Potential");
    EXPECT_FALSE(made[0]->GetTransparent());

    // The first molecule's charges must match a fresh Gasteiger calculation on it; the KeepCharges
    // molecule stays at 0.5.
    const GasteigerCharge expected(two.first, false);
    for (Atom3d* atom : two.a)
        EXPECT_FLOAT_EQ(static_cast<float>(atom->GetCharge()), expected.GetCharge(atom));
    for (Atom3d* atom : two.b)
        EXPECT_EQ(atom->GetCharge(), 0.5);
}

// Two atoms of the first molecule are selected and a[1] is excluded through SetInvisible(false),
// leaving one monitored atom; the surface goes under that molecule in solvent style and a[0] stays
// selected.
TEST(CmdSurface, SelectedAtomsOfOneMoleculeGoUnderItAndStaySelected)
{
    TwoMolecules two;
    two.a[0]->Select(false);
    two.a[1]->Select(false);
    two.a[1]->SetInvisible(false);
    CmdSurface command(CmdSurface::solvent);
    ASSERT_TRUE(command.Do(&two.doc));
    const std::vector<SolidSurface*> made = Surfaces(two.doc);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetParent(), two.first);
    EXPECT_EQ(made[0]->GetNumItemsMonitoring(), 1);
    EXPECT_EQ(made[0]->GetDisplayStyle(), CmdSurface::solvent);
    EXPECT_TRUE(two.a[0]->IsSelected());
    // The other molecule was not concerned: its charges stay.
    EXPECT_EQ(two.b[0]->GetCharge(), 0.5);
}

// Every concerned atom hidden: no surface of nothing, no charges.
TEST(CmdSurface, AllHiddenMakesNothing)
{
    TwoMolecules two;
    two.doc.GetTreeRoot()->SetInvisible(true);
    // Removing KeepCharges means an unwanted charge pass would show up on the second molecule's
    // 0.5 charges.
    two.second->RemoveProperty("KeepCharges");
    CmdSurface command;
    EXPECT_FALSE(command.Do(&two.doc));
    EXPECT_TRUE(Surfaces(two.doc).empty());
    EXPECT_EQ(two.b[0]->GetCharge(), 0.5);
}

TEST(CmdSurface, OfferedForAtomsOnly)
{
    ChemDoc empty;
    EXPECT_FALSE(CmdSurface().IsSuitable(&empty));
    EXPECT_FALSE(CmdSurface().IsSuitable(nullptr));
    EXPECT_FALSE(CmdSurface().Do(&empty));
    EXPECT_FALSE(CmdSurface().Do(nullptr));
    TwoMolecules two;
    two.first->Select(false);
    // A selected molecule whose atoms are not selected does not make the command suitable.
    EXPECT_FALSE(CmdSurface().IsSuitable(&two.doc)) << "a molecule selected without its atoms";
}
