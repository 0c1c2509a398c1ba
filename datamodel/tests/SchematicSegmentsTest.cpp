// The segments of the protein cartoon: overlapping coils, strands grown to
// three residues, coil links only where two structures meet, and indices that
// always lie inside the chain.

#include "datamodel/molecule/SchematicSegments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace Orlun_MolecularDataModel {

void PrintTo(const SchematicSegment& s, std::ostream* os)
{
    *os << "CHET"[s.kind & 3] << "(" << s.first << ", " << s.last << ")";
}

} // namespace Orlun_MolecularDataModel

namespace {

// One letter per residue: C coil, H helix, E sheet, T turn.
std::vector<int> Structures(const std::string& letters)
{
    std::vector<int> structures;
    for (const char letter : letters)
        structures.push_back(static_cast<int>(std::string("CHET").find(letter)));
    return structures;
}

constexpr int C = 0;
constexpr int H = 1;
constexpr int E = 2;

} // namespace

TEST(SchematicSegments, FollowTheStructuresAlongTheChain)
{
    const struct {
        const char* name;
        std::string letters;
        std::vector<SchematicSegment> segments;
    } cases[] = {
        {"coils overlap their neighbours",
         "CCCCCHHHHHHHHHHCCCCCCEEEEECCCC",
         {{0, 5, C}, {5, 14, H}, {14, 21, C}, {21, 25, E}, {25, 29, C}}},
        {"a link only where two structures meet", "HHHHHEEEEE", {{4, 5, C}, {0, 4, H}, {5, 9, E}}},
        {"a chain ending in a helix", "CCCHHHHHHH", {{0, 3, C}, {3, 9, H}}},
        {"a chain ending in a one-residue strand", "CCCCCHHHHE", {{0, 5, C}, {8, 9, C}, {5, 8, H}}},
        {"a two-residue strand after a coil takes the coil's last residue",
         "CCCCEECCC",
         {{0, 3, C}, {3, 5, E}, {5, 8, C}}},
        {"a two-residue strand after a helix stays two residues",
         "HHHHEECCC",
         {{3, 4, C}, {0, 3, H}, {4, 5, E}, {5, 8, C}}},
        {"turns are structures of their own", "CCTTTCC", {{0, 2, C}, {2, 4, 3}, {4, 6, C}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SegmentSchematic(Structures(c.letters)), c.segments);
    }
}

TEST(SchematicSegments, StayInsideTheChainForAnyStructures)
{
    // Every string of up to six residues over the four structures.
    for (int length = 1; length <= 6; ++length) {
        int strings = 1;
        for (int i = 0; i < length; ++i)
            strings *= 4;
        for (int code = 0; code < strings; ++code) {
            std::vector<int> structures;
            for (int i = 0, rest = code; i < length; ++i, rest /= 4)
                structures.push_back(rest % 4);
            for (const SchematicSegment& segment : SegmentSchematic(structures)) {
                ASSERT_LE(0, segment.first) << code;
                ASSERT_LE(segment.first, segment.last) << code;
                ASSERT_LT(segment.last, length) << code;
            }
        }
    }
}
