// Torsion constants: the central pair's hybridizations, the share of the
// hydrogens that central carbons stand for, H-X-Y-H torsions and the
// out-of-plane term.

#include "ForceFieldTestSupport.h"

#include "chemistry/TorsionTerm.h"

#include <gtest/gtest.h>

#include <string>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// Four atoms bonded a1-a2-a3-a4, with a2 and a3 as the central pair and the central bond's type
// chosen by the caller.
struct Chain {
    Object root;
    Atom3d* a1;
    Atom3d* a2;
    Atom3d* a3;
    Atom3d* a4;

    Chain(const char* e1, const char* e2, const char* e3, const char* e4, Bond::BondType central)
        : a1(NewAtom(root, e1, 0, 1)), a2(NewAtom(root, e2, 0, 0)), a3(NewAtom(root, e3, 1.5, 0)),
          a4(NewAtom(root, e4, 1.5, 1))
    {
        // Only the central bond's type varies; both outer bonds are single.
        a1->MakeBond(a2, Bond::Single);
        a2->MakeBond(a3, central);
        a3->MakeBond(a4, Bond::Single);
    }

    // The outer atoms are always sp3, so only the central pair's hybridizations vary between rows.
    // Constants are set with false here, while OutOfPlane passes true.
    TorsionTerm Term(Atom::HybridizationType h2, Atom::HybridizationType h3)
    {
        SetHybridizations({a1, a4}, Atom::Sp3);
        a2->SetHybridization(h2);
        a3->SetHybridization(h3);
        TorsionTerm term;
        term.SetConstants(a1, a2, a3, a4, false);
        return term;
    }
};

// 0.275 times a central carbon's valence by its hybridization (the larger of
// it and the hydrogens, which are fewer here).
double Share(const char* element, Atom::HybridizationType hybridization)
{
    // Non-carbon central atoms add no share.
    if (std::string(element) != "C")
        return 0.0;
    // Any hybridization other than sp2 or sp, including none, counts as valence 4.
    const int valence = hybridization == Atom::Sp2 ? 3 : hybridization == Atom::Sp ? 2 : 4;
    return 0.275 * valence;
}

// n is the expected barrier value and c the base constant. For C(sp3)-C(sp3) the expected constant
// is 1 + 0.275 × 4 × 2 = 3.2.
TEST(TorsionTerm, CentralPairs)
{
    const struct {
        const char* e2;
        Atom::HybridizationType h2;
        const char* e3;
        Atom::HybridizationType h3;
        Bond::BondType central;
        double n, c;
    } rows[] = {
        {"C", Atom::Sp3, "C", Atom::Sp3, Bond::Single, 3, 1},
        {"C", Atom::Sp3, "C", Atom::Sp2, Bond::Single, -2, 0.25},
        {"N", Atom::Sp3, "C", Atom::Sp2, Bond::Single, -2, 10},
        {"O", Atom::Sp3, "C", Atom::Sp2, Bond::Single, -2, 10},
        {"C", Atom::Sp2, "N", Atom::Sp3, Bond::Single, -2, 10},
        {"C", Atom::Sp2, "O", Atom::Sp3, Bond::Single, -2, 10},
        {"C", Atom::Sp2, "C", Atom::Sp3, Bond::Single, -2, 0.25},
        {"S", Atom::Sp3, "C", Atom::Sp2, Bond::Single, -2, 0.25},
        {"C", Atom::Sp3, "C", Atom::Sp, Bond::Single, 3, 0.5},
        {"C", Atom::Sp2, "C", Atom::Sp2, Bond::Single, -2, 2},
        {"C", Atom::Sp2, "C", Atom::Sp2, Bond::Double, -2, 15},
        {"C", Atom::Sp2, "C", Atom::Sp2, Bond::Aromatic, -2, 15},
        {"C", Atom::Sp2, "C", Atom::Sp, Bond::Single, 3, 0.5},
        {"C", Atom::Sp, "C", Atom::Sp3, Bond::Single, 3, 0.5},
        {"N", Atom::NoHybridization, "N", Atom::Sp2, Bond::Single, 3, 0.5},
        {"Si", Atom::Sp3, "Si", Atom::Sp3, Bond::Single, 3, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.e2 << row.h2 << "-" << row.e3 << row.h3 << " " << row.central);
        Chain chain("C", row.e2, row.e3, "C", row.central);
        const TorsionTerm term = chain.Term(row.h2, row.h3);
        EXPECT_FLOAT_EQ(term.GetBarrier(), static_cast<float>(row.n));
        EXPECT_NEAR(term.GetConstant(), row.c + Share(row.e2, row.h2) + Share(row.e3, row.h3), 1e-6);
    }
}

TEST(TorsionTerm, EthaneWithHeavyOuterAtoms)
{
    Chain chain("C", "C", "C", "C", Bond::Single);
    const TorsionTerm term = chain.Term(Atom::Sp3, Atom::Sp3);
    EXPECT_FLOAT_EQ(term.GetBarrier(), 3.0f);
    // 3.2 = 1 + 0.275 × 4 + 0.275 × 4.
    EXPECT_NEAR(term.GetConstant(), 3.2, 1e-6);
}

TEST(TorsionTerm, ACarbonWithMoreHydrogensThanValenceCountsItsHydrogens)
{
    Chain chain("C", "C", "C", "C", Bond::Single);
    for (int i = 0; i < 3; ++i)
        chain.a2->MakeBond(NewAtom(chain.root, "H", -1, i), Bond::Single);
    // An sp carbon reports valence 2 but carries 4 neighbours, 3 of them hydrogens.
    const TorsionTerm term = chain.Term(Atom::Sp, Atom::Sp3);
    // 0.5 + 0.825 + 1.1 = 2.425. The sp carbon's share uses its three hydrogens rather than
    // valence 2.
    EXPECT_NEAR(term.GetConstant(), 0.5 + 0.275 * 3 + 0.275 * 4, 1e-6);
}

TEST(TorsionTerm, HydrogensAtBothEndsShareTheBarrier)
{
    // Hydrazine: n 3, V 1 / (2 x 2).
    {
        Chain chain("H", "N", "N", "H", Bond::Single);
        chain.a2->MakeBond(NewAtom(chain.root, "H", -1, 0), Bond::Single);
        chain.a3->MakeBond(NewAtom(chain.root, "H", 2.5, 0), Bond::Single);
        const TorsionTerm term = chain.Term(Atom::Sp3, Atom::Sp3);
        EXPECT_FLOAT_EQ(term.GetBarrier(), 3.0f);
        // Nitrogen adds no share, and each end nitrogen carries two hydrogens, so 1 / (2 × 2) =
        // 0.25.
        EXPECT_NEAR(term.GetConstant(), 0.25, 1e-6);
    }
    // H-N-C(sp2)-H with one hydrogen each: the periodicity -2 stays whole.
    {
        Chain chain("H", "N", "C", "H", Bond::Single);
        const TorsionTerm term = chain.Term(Atom::Sp3, Atom::Sp2);
        EXPECT_FLOAT_EQ(term.GetBarrier(), -2.0f);
        // One hydrogen on each central atom divides by 1 × 1, leaving 10 plus the sp2 carbon's
        // 0.825.
        EXPECT_NEAR(term.GetConstant(), 10 + 0.275 * 3, 1e-6);
    }
    // Ethane H-C-C-H: (1 + 2 x 0.275 x 4) / (3 x 3).
    {
        Chain chain("H", "C", "C", "H", Bond::Single);
        for (int i = 0; i < 2; ++i) {
            chain.a2->MakeBond(NewAtom(chain.root, "H", -1, i), Bond::Single);
            chain.a3->MakeBond(NewAtom(chain.root, "H", 2.5, i), Bond::Single);
        }
        const TorsionTerm term = chain.Term(Atom::Sp3, Atom::Sp3);
        EXPECT_FLOAT_EQ(term.GetBarrier(), 3.0f);
        // 3.2 / 9 ≈ 0.3556, with three hydrogens on each central carbon.
        EXPECT_NEAR(term.GetConstant(), 3.2 / 9, 1e-6);
    }
    // One hydrogen end only: no division.
    {
        Chain chain("H", "N", "N", "C", Bond::Single);
        chain.a2->MakeBond(NewAtom(chain.root, "H", -1, 0), Bond::Single);
        const TorsionTerm term = chain.Term(Atom::Sp3, Atom::Sp3);
        // Only one end is hydrogen, so the base 1.0 of N(sp3)-N(sp3) stays undivided.
        EXPECT_NEAR(term.GetConstant(), 1.0, 1e-6);
    }
}

TEST(TorsionTerm, OutOfPlane)
{
    Chain chain("C", "C", "C", "C", Bond::Single);
    // Called only to set the hybridizations; the returned term is discarded.
    chain.Term(Atom::Sp2, Atom::Sp2);
    TorsionTerm term;
    // With true, a2 is passed first and a1 second, and the term must have barrier 0 and constant
    // 40.
    term.SetConstants(chain.a2, chain.a1, chain.a3, chain.a4, true);
    EXPECT_FLOAT_EQ(term.GetBarrier(), 0.0f);
    EXPECT_FLOAT_EQ(term.GetConstant(), 40.0f);
}

} // namespace
} // namespace Orlun_MolecularDataModel
