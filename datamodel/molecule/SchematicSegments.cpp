/*
 * Turns per-residue secondary structures into drawing segments in one left-to-right pass. Each
 * change of structure, or the last residue, closes the run held in start..end and pushes it, after
 * adjusting its bounds or those of the previous coil. Fewer than two residues give no segments.
 */
#include "datamodel/molecule/SchematicSegments.h"

#include "datamodel/molecule/AminoAcid.h"

namespace Orlun_MolecularDataModel {

std::vector<SchematicSegment> SegmentSchematic(const std::vector<int>& structures)
{
    std::vector<SchematicSegment> segments;
    const int n = static_cast<int>(structures.size());
    int previous = AminoAcid::Coil;
    int start = 0;
    int end = 0;
    for (int j = 0; j < n; ++j) {
        const int structure = structures[j];
        if (j == 0 || structure == previous)
            end = j;
        if (j > 0 && (structure != previous || j == n - 1)) {
            if (previous == AminoAcid::Coil) {
                if (start > 0)
                    --start;
                if (end < n - 1)
                    ++end;
            } else if (previous == AminoAcid::Sheet && end - start == 1 && !segments.empty() &&
                       segments.back().kind == AminoAcid::Coil) {
                // E.g. Coil Coil Sheet Sheet: the coil was pushed as {0,2}; when the strand
                // closes, start=2 and end=3, so the coil becomes {0,1} and the strand {1,3}.
                --segments.back().last;
                --start;
            }
            // Only where two different structures meet: the end of the chain
            // inside a structure needs no link.
            if (previous != AminoAcid::Coil && structure != AminoAcid::Coil && structure != previous)
                segments.push_back({j - 1, j, AminoAcid::Coil});
            segments.push_back({start, end, previous});
            start = end = j;
        }
        previous = structure;
    }
    return segments;
}

} // namespace Orlun_MolecularDataModel
