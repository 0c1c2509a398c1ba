// Angle-bend constants: hybridizations, small rings, silicon around oxygen,
// amide nitrogens and the positions around metal-like centres.

#include "ForceFieldTestSupport.h"

#include "chemistry/AngleTerm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// The factor is rounded to nine digits. At 180 degrees it is off by under 1e-7 radians, well
// inside the 1e-6 tolerance below.
constexpr double radiansPerDegree = 0.017453292;

// The angle is checked in radians to 1e-6, and the constant as a float.
void ExpectAngle(const AngleTerm& term, double degrees, double constant)
{
    EXPECT_NEAR(term.GetAngle(), degrees * radiansPerDegree, 1e-6);
    EXPECT_FLOAT_EQ(term.GetConstant(), static_cast<float>(constant));
}

// Every call builds a fresh term, so no constants carry over. The middle argument is the centre
// atom.
AngleTerm AngleOf(Atom3d* a, Atom3d* centre, Atom3d* c)
{
    AngleTerm term;
    term.SetConstants(a, centre, c);
    return term;
}

TEST(AngleTerm, CentreHybridizations)
{
    // Rows other than sp and sp2 all expect 109.5 degrees with constant 60.
    const struct {
        Atom::HybridizationType hybridization;
        double degrees, constant;
    } rows[] = {
        {Atom::Sp3, 109.5, 60},         {Atom::Sp, 180, 80},
        {Atom::Sp2, 120, 70},           {Atom::NoHybridization, 109.5, 60},
        {Atom::SquarePyramid, 109.5, 60}, {Atom::SquareAntiprism, 109.5, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hybridization);
        // Each row gets its own root, so bonds and hybridizations from an earlier row cannot
        // affect it.
        Object root;
        Atom3d* a = NewAtom(root, "C");
        Atom3d* centre = NewAtom(root, "C", 1);
        Atom3d* c = NewAtom(root, "C", 2);
        centre->MakeBond(a, Bond::Single);
        centre->MakeBond(c, Bond::Single);
        SetHybridizations({a, c}, Atom::Sp3);
        centre->SetHybridization(row.hybridization);
        ExpectAngle(AngleOf(a, centre, c), row.degrees, row.constant);
    }
}

TEST(AngleTerm, SmallRings)
{
    Object root;
    const std::vector<Atom3d*> three = Ring(root, "C", 3, Atom::Sp3);
    const std::vector<Atom3d*> four = Ring(root, "C", 4, Atom::Sp3);
    const std::vector<Atom3d*> five = Ring(root, "C", 5, Atom::Sp3);
    // The result is the ring size, 3 or 4, and 0 when the angle lies in neither.
    EXPECT_EQ(AngleTerm::IsAngleInRing3or4(three[0], three[1], three[2]), 3);
    EXPECT_EQ(AngleTerm::IsAngleInRing3or4(four[0], four[1], four[2]), 4);
    EXPECT_EQ(AngleTerm::IsAngleInRing3or4(five[0], five[1], five[2]), 0);
    // Three- and four-ring angles on an sp3 centre take 80 and 100 degrees. A five-ring angle
    // takes the plain sp3 values.
    ExpectAngle(AngleOf(three[0], three[1], three[2]), 80, 60);
    ExpectAngle(AngleOf(four[0], four[1], four[2]), 100, 60);
    ExpectAngle(AngleOf(five[0], five[1], five[2]), 109.5, 60);

    // Only an sp3 centre takes the ring angles.
    SetHybridizations(three, Atom::Sp2);
    ExpectAngle(AngleOf(three[0], three[1], three[2]), 120, 70);

    // A terminal outer atom closes no ring.
    Atom3d* methyl = NewAtom(root, "C", 9);
    five[0]->MakeBond(methyl, Bond::Single);
    SetHybridizations({five[0], methyl}, Atom::Sp3);
    EXPECT_EQ(AngleTerm::IsAngleInRing3or4(methyl, five[0], five[1]), 0);
}

// The angle 1-2-3 lies in the three-ring 1-2-3 and in the four-ring 1-2-3-4. Which ring is
// reported depends on whether a1's bond to a4 comes before its bond to a3.
TEST(AngleTerm, AnAngleInAThreeAndAFourRingTakesTheFirstFound)
{
    // Bicyclo[1.1.0]butane: 1 and 3 are bonded and share the neighbour 4.
    for (const bool fourFirst : {true, false}) {
        SCOPED_TRACE(fourFirst);
        Object root;
        Atom3d* a1 = NewAtom(root, "C", 0);
        Atom3d* a2 = NewAtom(root, "C", 1);
        Atom3d* a3 = NewAtom(root, "C", 2);
        Atom3d* a4 = NewAtom(root, "C", 3);
        if (fourFirst)
            a1->MakeBond(a4, Bond::Single);
        a1->MakeBond(a3, Bond::Single);
        if (!fourFirst)
            a1->MakeBond(a4, Bond::Single);
        a1->MakeBond(a2, Bond::Single);
        a2->MakeBond(a3, Bond::Single);
        a3->MakeBond(a4, Bond::Single);
        SetHybridizations({a1, a2, a3, a4}, Atom::Sp3);
        // When the bond to a4 comes first, the four-ring is found first and the angle takes 100
        // degrees. Otherwise it takes 80.
        EXPECT_EQ(AngleTerm::IsAngleInRing3or4(a1, a2, a3), fourFirst ? 4 : 3);
        ExpectAngle(AngleOf(a1, a2, a3), fourFirst ? 100 : 80, 60);
    }
}

// Both orders of a mixed Si-O-C pair must give the same result, and C-O-C keeps the sp3 default.
TEST(AngleTerm, SiliconAroundOxygen)
{
    const struct {
        const char* a;
        const char* c;
        double degrees, constant;
    } rows[] = {
        {"Si", "Si", 149.5, 30},
        {"Si", "C", 129.5, 45},
        {"C", "Si", 129.5, 45},
        {"C", "C", 109.5, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + "-O-" + row.c);
        Object root;
        Atom3d* a = NewAtom(root, row.a);
        Atom3d* oxygen = NewAtom(root, "O", 1);
        Atom3d* c = NewAtom(root, row.c, 2);
        oxygen->MakeBond(a, Bond::Single);
        oxygen->MakeBond(c, Bond::Single);
        SetHybridizations({a, oxygen, c}, Atom::Sp3);
        ExpectAngle(AngleOf(a, oxygen, c), row.degrees, row.constant);
    }
}

TEST(AngleTerm, AlleneCentreIsStraight)
{
    Object root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* centre = NewAtom(root, "C", 1);
    Atom3d* c = NewAtom(root, "C", 2);
    // The centre has two double bonds and sp2 neighbours on both sides, so the angle is straight
    // while the constant stays the sp2 value, 70.
    centre->MakeBond(a, Bond::Double);
    centre->MakeBond(c, Bond::Double);
    SetHybridizations({a, centre, c}, Atom::Sp2);
    ExpectAngle(AngleOf(a, centre, c), 180, 70);
    // An outer atom that is not sp2 bends it.
    c->SetHybridization(Atom::Sp);
    ExpectAngle(AngleOf(a, centre, c), 120, 70);
}

TEST(AngleTerm, AnAmideNitrogenCountsAsSp2)
{
    for (const char* partner : {"O", "S", "N"}) {
        SCOPED_TRACE(partner);
        Object root;
        Atom3d* carbonyl = NewAtom(root, "C");
        // The partner sits double-bonded to the carbonyl carbon. Only O and S make the nitrogen an
        // amide nitrogen.
        Atom3d* oxygen = NewAtom(root, partner, 0, 1.2);
        Atom3d* nitrogen = NewAtom(root, "N", 1.3);
        Atom3d* methyl = NewAtom(root, "C", 2.0, 1.0);
        Atom3d* hydrogen = NewAtom(root, "H", 2.0, -1.0);
        carbonyl->MakeBond(oxygen, Bond::Double);
        carbonyl->MakeBond(nitrogen, Bond::Single);
        nitrogen->MakeBond(methyl, Bond::Single);
        nitrogen->MakeBond(hydrogen, Bond::Single);
        carbonyl->SetHybridization(Atom::Sp2);
        SetHybridizations({nitrogen, methyl}, Atom::Sp3);
        // With N as the partner, the nitrogen keeps its sp3 values even though the same bonds are
        // present.
        const bool amide = std::string(partner) != "N";
        ExpectAngle(AngleOf(methyl, nitrogen, hydrogen), amide ? 120 : 109.5, amide ? 70 : 60);
        // The carbonyl carbon must be sp2.
        carbonyl->SetHybridization(Atom::Sp3);
        ExpectAngle(AngleOf(methyl, nitrogen, hydrogen), 109.5, 60);
    }
}

// The expected angle between positions p < q of a centre's bond list.
double MetalAngle(Atom::HybridizationType hybridization, int p, int q)
{
    // Square-planar positions alternate, so 0-2 and 1-3 are opposite at 180 degrees and every
    // other pair is 90.
    if (hybridization == Atom::SquarePlanar)
        return (q - p) % 2 == 0 ? 180 : 90;
    // In the other geometries, positions 0 and 1 form the axial pair, and each of them is at 90
    // degrees to every later position.
    if (p == 0 && q == 1)
        return 180;
    if (p <= 1)
        return 90;
    // The three equatorial positions of a trigonal bipyramid are 120 degrees apart.
    if (hybridization == Atom::TrigonalBipyramid)
        return 120;
    // In the octahedral equator, positions 2-4 and 3-5 are opposite.
    if (hybridization == Atom::Octahedral)
        return (q - p) % 2 == 0 ? 180 : 90;
    // In the pentagon, positions one or four apart are neighbours at 72 degrees, and those two or
    // three apart are at 144. For example, 3-6 differ by 3, so the angle is 144.
    return (q - p) % 3 == 1 ? 72 : 144;
}

// Every pair of ligands, in both orders, expects the constant 80.
TEST(AngleTerm, MetalPositions)
{
    const struct {
        Atom::HybridizationType hybridization;
        int ligands;
    } centres[] = {
        {Atom::SquarePlanar, 4},
        {Atom::TrigonalBipyramid, 5},
        {Atom::Octahedral, 6},
        {Atom::PentagonalBipyramid, 7},
    };
    for (const auto& centreKind : centres) {
        Object root;
        Atom3d* metal = NewAtom(root, "Fe");
        std::vector<Atom3d*> ligands;
        // Ligands are bonded in order, so ligand i is at position i of the metal's bond list.
        for (int i = 0; i < centreKind.ligands; ++i) {
            ligands.push_back(NewAtom(root, "Cl", 2.0 + i));
            metal->MakeBond(ligands.back(), Bond::Single);
        }
        metal->SetHybridization(centreKind.hybridization);
        for (int p = 0; p < centreKind.ligands; ++p) {
            for (int q = 0; q < centreKind.ligands; ++q) {
                if (p == q)
                    continue;
                SCOPED_TRACE(testing::Message() << centreKind.hybridization << ": " << p << ", " << q);
                ExpectAngle(AngleOf(ligands[static_cast<size_t>(p)], metal, ligands[static_cast<size_t>(q)]),
                            MetalAngle(centreKind.hybridization, std::min(p, q), std::max(p, q)), 80);
            }
        }
    }
    // Spot checks of the rules above.
    EXPECT_EQ(MetalAngle(Atom::TrigonalBipyramid, 2, 4), 120);
    EXPECT_EQ(MetalAngle(Atom::Octahedral, 2, 4), 180);
    EXPECT_EQ(MetalAngle(Atom::Octahedral, 2, 5), 90);
    EXPECT_EQ(MetalAngle(Atom::PentagonalBipyramid, 2, 3), 72);
    EXPECT_EQ(MetalAngle(Atom::PentagonalBipyramid, 2, 4), 144);
    EXPECT_EQ(MetalAngle(Atom::PentagonalBipyramid, 2, 6), 72);
    EXPECT_EQ(MetalAngle(Atom::PentagonalBipyramid, 3, 6), 144);
    EXPECT_EQ(MetalAngle(Atom::PentagonalBipyramid, 2, 5), 144);
}

} // namespace
} // namespace Orlun_MolecularDataModel
