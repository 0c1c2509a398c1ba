// Bond-stretch constants: the radius table, the hybridization factors and
// the bond types.

#include "ForceFieldTestSupport.h"

#include "chemistry/BondTerm.h"

#include <gtest/gtest.h>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// The distance is the sum of the two radii, each scaled by its hybridization (sp2 ×0.95, sp ×0.9),
// then by the bond type (double ×0.91, triple ×0.87, aromatic ×0.95). For a C=C double bond this
// gives 0.77 × 0.95 × 2 × 0.91 ≈ 1.331. The constant depends on the bond type alone.
TEST(BondTerm, LengthAndConstantByElementsHybridizationAndType)
{
    const struct {
        const char* first;
        Atom::HybridizationType firstHybridization;
        const char* second;
        Atom::HybridizationType secondHybridization;
        Bond::BondType type;
        double distance;
        double constant;
    } rows[] = {
        {"C", Atom::Sp3, "C", Atom::Sp3, Bond::Single, 1.54, 100},
        {"C", Atom::Sp2, "C", Atom::Sp2, Bond::Double, 0.77 * 0.95 * 2 * 0.91, 300},
        {"C", Atom::Sp, "C", Atom::Sp, Bond::Triple, 0.77 * 0.9 * 2 * 0.87, 600},
        {"C", Atom::Sp2, "C", Atom::Sp2, Bond::Aromatic, 0.77 * 0.95 * 2 * 0.95, 500},
        {"C", Atom::Sp2, "N", Atom::Sp2, Bond::PartialDouble, (0.77 + 0.70) * 0.95, 100},
        {"C", Atom::Sp3, "H", Atom::Sp3, Bond::Single, 0.77 + 0.33, 100},
        {"O", Atom::Sp3, "F", Atom::NoHybridization, Bond::Single, 0.66 + 0.61, 100},
        {"P", Atom::Sp3, "S", Atom::Sp2, Bond::Double, (0.89 + 1.04 * 0.95) * 0.91, 300},
        {"Cl", Atom::Sp3, "Br", Atom::Sp, Bond::Ionic, 0.997 + 1.17 * 0.9, 100},
        {"C", Atom::Sp, "N", Atom::Sp, Bond::Triple, (0.77 + 0.70) * 0.9 * 0.87, 600},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.first) + "-" + row.second);
        Object root;
        Atom3d* a = NewAtom(root, row.first);
        Atom3d* b = NewAtom(root, row.second, 1.5);
        Bond* bond = a->MakeBond(b, row.type);
        a->SetHybridization(row.firstHybridization);
        b->SetHybridization(row.secondHybridization);
        BondTerm term;
        // The ids are set before SetConstants and must survive it unchanged.
        term.SetId1(3);
        term.SetId2(7);
        term.SetConstants(a, bond, b);
        EXPECT_NEAR(term.GetDistance(), row.distance, 1e-6);
        EXPECT_FLOAT_EQ(term.GetConstant(), static_cast<float>(row.constant));
        EXPECT_EQ(term.GetId1(), 3);
        EXPECT_EQ(term.GetId2(), 7);
    }
}

TEST(BondTerm, ElementsOutsideTheTableUseTheCovalentRadius)
{
    Object root;
    Atom3d* silicon = NewAtom(root, "Si");
    Atom3d* iron = NewAtom(root, "Fe", 2.0);
    Bond* bond = silicon->MakeBond(iron, Bond::Single);
    silicon->SetHybridization(Atom::Sp2);
    iron->SetHybridization(Atom::Octahedral);
    BondTerm term;
    term.SetConstants(silicon, bond, iron);
    // The radius must be non-zero, or the distance check below would pass trivially at zero.
    // Silicon takes the sp2 factor 0.95, and the octahedral iron takes none.
    EXPECT_GT(silicon->GetCovalentRadius(), 0.0f);
    EXPECT_NEAR(term.GetDistance(), silicon->GetCovalentRadius() * 0.95 + iron->GetCovalentRadius(), 1e-6);
    EXPECT_FLOAT_EQ(term.GetConstant(), 100.0f);
}

} // namespace
} // namespace Orlun_MolecularDataModel
