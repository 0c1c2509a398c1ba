/*
 * Derives the equilibrium angle and force constant of an angle-bend term from the chemistry of its
 * three atoms. SetConstants takes the centre's hybridization, which IsAmideNitrogen can override
 * to sp2, and then picks degrees and a constant case by case, using the ring and double-bond
 * checks.
 */
#include "chemistry/AngleTerm.h"

#include "chemistry/ForceFieldElements.h"
#include "datamodel/molecule/Atom3d.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

// This is pi over 180, so the 109.5 degree default becomes about 1.911 radians.
constexpr double radiansPerDegree = 0.017453292;

// A nitrogen next to an sp2 carbon that carries a double bond to an oxygen
// or a sulfur other than that nitrogen.
bool IsAmideNitrogen(const Atom3d& atom)
{
    if (atom.GetAtomicNumber() != nitrogen)
        return false;
    for (int i = 0; i < atom.GetNumBonds(); ++i) {
        const Bondable* neighbour = atom.GetAttached(i);
        if (!IsAtomOf(neighbour, carbon) || static_cast<const Atom*>(neighbour)->GetHybridization() != Atom::Sp2)
            continue;
        for (int j = 0; j < neighbour->GetNumBonds(); ++j) {
            const Bondable* partner = neighbour->GetAttached(j);
            if (partner != &atom && neighbour->GetBond(j)->GetType() == Bond::Double &&
                (IsAtomOf(partner, oxygen) || IsAtomOf(partner, sulfur)))
                return true;
        }
    }
    return false;
}

bool IsDoubleBond(const Atom3d& a, const Atom3d& b)
{
    const Bond* bond = a.FindBond(&b);
    return bond != nullptr && bond->GetType() == Bond::Double;
}

} // namespace

int AngleTerm::IsAngleInRing3or4(Atom3d* a, Atom3d* centre, Atom3d* c)
{
    if (a->GetNumBonds() <= 1 || c->GetNumBonds() <= 1)
        return 0;
    for (int i = 0; i < a->GetNumBonds(); ++i) {
        const Bondable* x = a->GetAttached(i);
        for (int j = 0; j < c->GetNumBonds(); ++j) {
            if (x == c)
                return 3;
            // In cyclobutane C1-C2-C3-C4, for the angle C1-C2-C3, C1's neighbour C4 is also bonded
            // to C3, giving 4. C2 is shared as well but is the centre, so it is passed over.
            if (x == c->GetAttached(j) && x != centre)
                return 4;
        }
    }
    return 0;
}

void AngleTerm::SetConstants(Atom3d* a, Atom3d* centre, Atom3d* c)
{
    Atom::HybridizationType hybridization = centre->GetHybridization();
    if (IsAmideNitrogen(*centre))
        hybridization = Atom::Sp2;
    // The positions of a and c in the centre's bond list, the smaller first.
    const int p1 = centre->GetAttachedPosition(a);
    const int p2 = centre->GetAttachedPosition(c);
    const int low = std::min(p1, p2);
    const int high = std::max(p1, p2);
    const bool axial = low <= 1;
    const bool axialPair = low == 0 && high == 1;

    double degrees = 109.5;
    double constant = 60.0;
    switch (hybridization) {
    case Atom::Sp3:
        // A small ring overrides the silicon cases and leaves the constant at 60.
        if (const int ring = IsAngleInRing3or4(a, centre, c); ring != 0) {
            degrees = ring == 3 ? 80.0 : 100.0;
        } else if (centre->GetAtomicNumber() == oxygen) {
            if (a->GetAtomicNumber() == silicon) {
                degrees = 129.5;
                constant = 45.0;
            }
            // Silicon on one side gives 129.5 degrees and 45, whichever side it is on; silicon on
            // both sides gives 149.5 and 30.
            if (c->GetAtomicNumber() == silicon) {
                degrees += 20.0;
                constant -= 15.0;
            }
        }
        break;
    case Atom::Sp:
        degrees = 180.0;
        constant = 80.0;
        break;
    case Atom::Sp2:
        // The angle is 180 only for two double bonds from the centre to sp2 neighbours; otherwise
        // it is 120.
        degrees = a->GetHybridization() == Atom::Sp2 && c->GetHybridization() == Atom::Sp2 &&
                          IsDoubleBond(*a, *centre) && IsDoubleBond(*centre, *c)
                      ? 180.0
                      : 120.0;
        constant = 70.0;
        break;
    case Atom::SquarePlanar:
        // Neighbours an even number of places apart in the bond list are trans: positions 0 and 2
        // give 180, while 1 and 2 give 90.
        degrees = (high - low) % 2 == 0 ? 180.0 : 90.0;
        constant = 80.0;
        break;
    case Atom::TrigonalBipyramid:
        // Positions 0 and 1 are the axial pair. Together they give 180, one of them with any other
        // position gives 90, and two others give 120.
        degrees = axialPair ? 180.0 : axial ? 90.0 : 120.0;
        constant = 80.0;
        break;
    case Atom::Octahedral:
        // Beyond the axial positions, positions 2 to 5 are treated like a square plane.
        degrees = axialPair ? 180.0 : axial ? 90.0 : (high - low) % 2 == 0 ? 180.0 : 90.0;
        constant = 80.0;
        break;
    case Atom::PentagonalBipyramid:
        // Equatorial positions 2 to 6 form a pentagon: a gap of 1 or 4 gives 72, and a gap of 2 or
        // 3 gives 144.
        degrees = axialPair ? 180.0 : axial ? 90.0 : (high - low) % 3 == 1 ? 72.0 : 144.0;
        constant = 80.0;
        break;
    // Other hybridizations keep 109.5 degrees and 60.
    default:
        break;
    }
    m_angle = static_cast<float>(degrees * radiansPerDegree);
    m_constant = static_cast<float>(constant);
}

} // namespace Orlun_MolecularDataModel
