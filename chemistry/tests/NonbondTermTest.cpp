// Effective van der Waals radii and charges of the non-bonded term.

#include "ForceFieldTestSupport.h"

#include "chemistry/NonbondTerm.h"

#include <gtest/gtest.h>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// Each row gives the radius GetEffectiveVDWRadius must return. For hydrogen the rows expect a
// linear shrink with positive charge: 0.25 gives 1.1 × (1 − 0.25/0.5) = 0.55, 0.5 and above give
// 0, and a negative charge keeps 1.1. For carbon the rows add 0.08 per valence (4, 3, 2) to the
// radius, which is scaled by 0.95 for sp2 and 0.9 for sp.
TEST(NonbondTerm, EffectiveRadius)
{
    const struct {
        const char* element;
        Atom::HybridizationType hybridization;
        double charge;
        double radius;
    } rows[] = {
        {"H", Atom::Sp3, 0.0, 1.1},
        {"H", Atom::Sp3, 0.25, 0.55},
        {"H", Atom::Sp3, 0.5, 0.0},
        {"H", Atom::Sp3, 0.7, 0.0},
        {"H", Atom::Sp3, -0.3, 1.1},
        {"C", Atom::Sp3, 0.0, 1.9 + 0.08 * 4},
        {"C", Atom::Sp2, 0.0, 1.9 * 0.95 + 0.08 * 3},
        {"C", Atom::Sp, 0.0, 1.9 * 0.9 + 0.08 * 2},
        {"N", Atom::Sp2, 0.0, 1.6 * 0.95},
        {"O", Atom::Sp, -0.4, 1.5 * 0.9},
        {"F", Atom::Sp3, 0.0, 1.6},
        {"P", Atom::Sp3, 0.0, 1.9},
        {"S", Atom::Sp2, 0.0, 1.85 * 0.95},
        {"Cl", Atom::Sp3, 0.0, 1.8},
        {"Br", Atom::Sp3, 0.0, 2.0},
    };
    for (const auto& row : rows) {
        // All rows share one test, so the trace names the failing row's element, hybridization and
        // charge.
        SCOPED_TRACE(testing::Message() << row.element << " " << row.hybridization << " " << row.charge);
        // A fresh root per row keeps atoms from earlier rows out of the molecule.
        Object root;
        Atom3d* atom = NewAtom(root, row.element);
        atom->SetHybridization(row.hybridization);
        atom->SetCharge(row.charge);
        EXPECT_NEAR(NonbondTerm::GetEffectiveVDWRadius(atom), row.radius, 1e-6);
    }
}

TEST(NonbondTerm, CarbonStandsForItsHydrogens)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    Atom3d* oxygen = NewAtom(root, "O", 1.4);
    carbon->MakeBond(oxygen, Bond::Single);
    for (int i = 0; i < 3; ++i) {
        Atom3d* hydrogen = NewAtom(root, "H", -1, i);
        carbon->MakeBond(hydrogen, Bond::Single);
        hydrogen->SetCharge(0.05 * (i + 1));
    }
    // An sp carbon reports valence 2: its three hydrogens count instead.
    carbon->SetHybridization(Atom::Sp);
    carbon->SetCharge(0.1);
    oxygen->SetCharge(-0.4);
    // With sp the carbon would count valence 2, but its three hydrogens count instead: 1.9 × 0.9 +
    // 0.08 × 3 = 1.71 + 0.24 = 1.95.
    EXPECT_NEAR(NonbondTerm::GetEffectiveVDWRadius(carbon), 1.9 * 0.9 + 0.08 * 3, 1e-6);
    // The carbon's charge is summed with its hydrogens' charges: 0.1 + 0.05 + 0.10 + 0.15 = 0.4.
    EXPECT_NEAR(NonbondTerm::GetEffectiveAtomCharge(carbon), 0.1 + 0.05 + 0.1 + 0.15, 1e-6);
    // Other elements keep their own charge.
    oxygen->MakeBond(NewAtom(root, "H", 2, 0), Bond::Single);
    // The hydrogen is bonded to the oxygen after the carbon, so it is expected at attached index
    // 1.
    static_cast<Atom3d*>(oxygen->GetAttached(1))->SetCharge(0.4);
    // The hydrogen's +0.4 is not added to the oxygen, which keeps -0.4.
    EXPECT_NEAR(NonbondTerm::GetEffectiveAtomCharge(oxygen), -0.4, 1e-6);
}

TEST(NonbondTerm, OtherElementsUseTheElementTable)
{
    Object root;
    Atom3d* silicon = NewAtom(root, "Si");
    silicon->SetHybridization(Atom::Sp2);
    // Without a positive table radius, the 0.95 product below would pass trivially at zero.
    EXPECT_GT(silicon->GetVDWRadius(), 0.0f);
    EXPECT_NEAR(NonbondTerm::GetEffectiveVDWRadius(silicon), silicon->GetVDWRadius() * 0.95, 1e-6);
}

} // namespace
} // namespace Orlun_MolecularDataModel
