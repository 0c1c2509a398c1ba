/*
 * Parses the input as SMILES text. A failed parse must leave a last-error message, and a parsed
 * graph must have every bond typed, with a first atom and not looping onto itself. Coordinates are
 * then built, and each atom must land at a finite point with no more connected bonds than bonds.
 */
#include "fuzz/FuzzTargets.h"

#include "import/formats/SmilesParser.h"

#include <cmath>
#include <string_view>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

void ParseSmilesText(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<SmilesGraph> graph = parseSmiles(text, 100);
    if (!graph) {
        Require(!GetLastSmilesError().message.empty(), "a failed parse without a message");
        return;
    }
    for (const auto& bond : graph->bonds) {
        Require(bond->first != nullptr, "a bond record without its first atom");
        Require(bond->first != bond->second, "a bond onto its own atom");
        Require(bond->type != SmilesBond::NotGiven && bond->type != SmilesBond::NoBond,
                "a bond record without a type");
    }
    BuildSmilesCoordinates(*graph);
    for (const auto& atom : graph->atoms) {
        const Point3d& p = atom->position;
        Require(std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ()),
                "an atom placed at no finite point");
        Require(atom->connectedBondCount <= atom->bondCount, "more connected bonds than bonds");
    }
}

} // namespace ZylFuzz
