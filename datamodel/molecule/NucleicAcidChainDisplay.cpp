// The pictures of a nucleic-acid chain: the backbone arrow through the C3'
// atoms, the ladder of rungs out to the bases, and the rings of sugars and
// bases as slabs with the glycosidic links between them.

#include "datamodel/molecule/NucleicAcidChain.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ChainMeshBuilders.h"
#include "datamodel/molecule/NucleicAcid.h"

#include <initializer_list>

namespace Orlun_MolecularDataModel {

namespace {

// The chain styles that add to the arrow; any other draws the arrow alone.
constexpr int ladderStyle = 1;
constexpr int ringsStyle = 2;

// These go straight to AddStrandArrow; the head's half-width, 2.2, is twice the body's, 1.1.
constexpr double arrowTangent = 6.0;
constexpr double arrowHeadHalfWidth = 2.2;
constexpr double arrowBodyHalfWidth = 1.1;
constexpr double arrowHalfThickness = 0.4;
constexpr int arrowSamples = 5;
constexpr size_t arrowPointsReserved = 500;
// Used for both the rung's cylinder and the sphere that caps its base end, so the two have the
// same radius.
constexpr double rungRadius = 0.5;
constexpr double ringHalfThickness = 0.3;
constexpr double linkRadius = 0.3;

// Selected objects draw in the selection colour instead of their own, for the chain and each
// nucleotide alike.
Color DisplayColor(const Object& object)
{
    return object.IsSelected() ? Color::Selected() : object.GetColor();
}

// The positions of the atoms, or nothing when one is missing.
bool RingPoints(std::initializer_list<const Atom3d*> atoms, Point3d::Array& points)
{
    // Cleared first because callers reuse one array for successive rings; on failure it holds only
    // the positions of the atoms before the missing one.
    points.clear();
    for (const Atom3d* atom : atoms) {
        if (atom == nullptr)
            return false;
        points.push_back(atom->GetXYZ());
    }
    return true;
}

// Calls draw for every nucleotide child that has a C3' atom, in order.
template <typename Draw>
void ForEachNucleotide(const NucleicAcidChain& chain, Draw draw)
{
    for (int i = 0; i < chain.GetNumChildren(); ++i) {
        const Object* child = chain.GetChild(i);
        if (child == nullptr || !child->IsA(NucleicAcid::classType))
            continue;
        const auto* residue = static_cast<const NucleicAcid*>(child);
        // A nucleotide without a C3' atom is left out of the arrow, the ladder and the rings
        // alike.
        if (const Atom3d* c3Prime = residue->GetC3Prime())
            draw(*residue, *c3Prime);
    }
}

} // namespace

void NucleicAcidChain::NormalDisplay(DisplayList3D& list)
{
    DrawPicture(list, Solid);
}

void NucleicAcidChain::FastDisplay(DisplayList3D& list)
{
    DrawPicture(list, Lines);
}

void NucleicAcidChain::DrawPicture(DisplayList3D& list, RepresentationType ladder)
{
    // The arrow and the rings are always drawn solid, so Normal and Fast display differ only in
    // ladder style, in how the rungs are drawn; any other style draws the arrow alone.
    DisplayDNAArrows(list, Solid);
    if (GetDisplayStyle() == ladderStyle)
        DisplayLadderTube(list, ladder);
    else if (GetDisplayStyle() == ringsStyle)
        DisplayNARings(list, Solid);
}

void NucleicAcidChain::DisplayDNAArrows(DisplayList3D& list, RepresentationType)
{
    Point3d::Array points;
    // Only a capacity hint: longer chains simply grow the array.
    points.reserve(arrowPointsReserved);
    ForEachNucleotide(*this, [&points](const NucleicAcid&, const Atom3d& c3Prime) {
        points.push_back(c3Prime.GetXYZ());
    });
    // The arrow carries the chain's colour and object ID, not any nucleotide's.
    AddStrandArrow(points, static_cast<int>(points.size()), arrowTangent, arrowHeadHalfWidth, arrowBodyHalfWidth,
                   arrowHalfThickness, arrowSamples, 0, DisplayColor(*this), GetOID(), list);
}

void NucleicAcidChain::DisplayLadderTube(DisplayList3D& list, RepresentationType representation)
{
    ForEachNucleotide(*this, [&](const NucleicAcid& residue, const Atom3d& c3Prime) {
        // Pyrimidines and modified nucleotides alike use N3; when that atom is missing, the
        // nucleotide gets no rung.
        const Atom3d* base = residue.IsPurine() ? residue.GetN1() : residue.GetN3();
        if (base == nullptr)
            return;
        const Color color = DisplayColor(residue);
        const unsigned int id = residue.GetOID();
        // Solid adds a cylinder plus a sphere at the base end only; Lines adds a single line with
        // the same colour and ID.
        if (representation == Solid) {
            list.Add(CylinderPrimitive(base->GetXYZ(), color, c3Prime.GetXYZ(), color, rungRadius, id));
            list.Add(SpherePrimitive(base->GetXYZ(), rungRadius, color, id));
        } else {
            list.Add(LinePrimitive(base->GetXYZ(), c3Prime.GetXYZ(), color, 1, id));
        }
    });
}

void NucleicAcidChain::DisplayNARings(DisplayList3D& list, RepresentationType)
{
    // Sugar slabs and glycosidic links take the chain's colour, while base rings take the
    // nucleotide's.
    const Color chainColor = DisplayColor(*this);
    const unsigned int chainID = GetOID();
    Point3d::Array ring;
    // The C3' atom is unused here; ForEachNucleotide only guarantees that the nucleotide has one.
    ForEachNucleotide(*this, [&](const NucleicAcid& residue, const Atom3d&) {
        const Color color = DisplayColor(residue);
        const unsigned int id = residue.GetOID();
        // Each ring needs the one before it.
        if (!RingPoints({residue.GetN1(), residue.GetC2(), residue.GetN3(), residue.GetC4(), residue.GetC5(),
                         residue.GetC6()},
                        ring))
            return;
        AddRingSlab(ring, static_cast<int>(ring.size()), ringHalfThickness, color, id, list);
        // A purine with no O4' atom thus gets its six-ring but neither its five-ring nor its link.
        if (!RingPoints({residue.GetC1Prime(), residue.GetC2Prime(), residue.GetC3Prime(), residue.GetC4Prime(),
                         residue.GetO4Prime()},
                        ring))
            return;
        AddRingSlab(ring, static_cast<int>(ring.size()), ringHalfThickness, chainColor, chainID, list);
        const bool purine = residue.IsPurine();
        if (purine) {
            if (!RingPoints({residue.GetC4(), residue.GetC5(), residue.GetN7(), residue.GetC8(), residue.GetN9()},
                            ring))
                return;
            AddRingSlab(ring, static_cast<int>(ring.size()), ringHalfThickness, color, id, list);
        }
        // Purines link from N9, and every other nucleotide from N1, to C1'.
        const Atom3d* glycosidic = purine ? residue.GetN9() : residue.GetN1();
        // Though chain-coloured, the link carries the nucleotide's ID, unlike the sugar slab,
        // which carries the chain's.
        if (const Atom3d* c1Prime = residue.GetC1Prime(); glycosidic != nullptr && c1Prime != nullptr)
            AddRingEdge(glycosidic->GetXYZ(), chainColor, c1Prime->GetXYZ(), chainColor, linkRadius, id, list);
    });
}

} // namespace Orlun_MolecularDataModel
