#pragma once
// The segments of a protein cartoon: runs of one secondary structure along
// the chain. Coil segments reach one residue into their neighbours, so that
// the coil tubes join the helices and strands; a two-residue strand after a
// coil takes the coil's last residue, so that it is long enough for an arrow;
// and where two different structures meet without coil between them, a coil
// link of their two touching residues joins them.

#include <vector>

namespace Orlun_MolecularDataModel {

struct SchematicSegment {
    int first = 0;
    int last = 0;
    // The secondary structure (AminoAcid::SecondaryStructure).
    int kind = 0;

    bool operator==(const SchematicSegment&) const = default;
};

// The segments of the residues with those structures, in the order in which
// they are drawn: a coil link comes just before the segment it ends. The last
// residue gets no segment of its own when its structure differs from its
// predecessor's.
std::vector<SchematicSegment> SegmentSchematic(const std::vector<int>& structures);

} // namespace Orlun_MolecularDataModel
