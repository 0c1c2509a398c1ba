#pragma once
// Replaces each selected terminal atom (at most one neighbour that is not a
// hydrogen) by a marker atom: an R-group, or the head or tail marker of a
// monomer. The atom's hydrogens go with it, and a marker with one neighbour
// stands 1.55 from it.

#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {
class ChemDoc;
} // namespace Orlun_MolecularDataModel

class CmdAddMarker : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    enum MarkerType : int {
        RGroupMarker = 1,
        HeadMarker = 2,
        TailMarker = 3,
    };

    CmdAddMarker() = default;
    explicit CmdAddMarker(MarkerType type);
    CmdAddMarker(const CmdAddMarker& other) = default;
    CmdAddMarker& operator=(const CmdAddMarker& other) = default;
    ~CmdAddMarker() override;

    // "RGroup", "Head" or "Tail" without regard to case; any other text an R-group.
    static Command* Create(const char* args);

    MarkerType GetMarkerType() const { return static_cast<MarkerType>(m_type); }

    Command* Copy() const override;
    // False, changing nothing, when no marker was made: no selected atom is
    // terminal, or the type names no marker.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A Geometric object is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    int32_t m_type = 0;
};
