#pragma once
// Lays every molecule of a document out side by side, row by row in tree
// order, in a grid of equal cubic tiles whose shape comes near an aspect ratio
// (columns over rows), then fits the view.
//
// The layout search visits each (columns, rows) pair once: a pair reached again
// can only repeat what its first visit found.

#include "core/Point3d.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {
class OrdCollection;
}

class CmdTileMolecules : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using OIV = Orlun_MolecularDataModel::OIV;
    using OrdCollection = Orlun_MolecularDataModel::OrdCollection;
    using Point3d = Orlun_MolecularDataModel::Point3d;

    // Where one molecule went.
    struct TileEntry {
        OIV molecule;
        float tileSize[3] = {0.0f, 0.0f, 0.0f};
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
    };

    CmdTileMolecules() = default;
    explicit CmdTileMolecules(double aspect);
    CmdTileMolecules(const CmdTileMolecules& other) = default;
    CmdTileMolecules& operator=(const CmdTileMolecules& other) = default;

    // The "tilemolecules" line; the arguments are not used (aspect 1).
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False without a molecule (the view untouched), or when a molecule of
    // the list no longer resolves; those placed before stay placed.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Tile Molecules"; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    // The tree holds a Molecule and no Cell.
    bool IsSuitable(const ChemDoc* doc) const override;

    // The layout of n molecules: columns and rows.
    void Layout(int n, int& columns, int& rows);
    const std::vector<TileEntry>& GetEntries() const { return m_entries; }

private:
    void SetMols(OrdCollection& molecules);
    // The edge of the cubic tile: the largest extent of any molecule on any axis.
    void CalculateTileSize(ChemDoc* doc, Point3d& size);
    void CalculateTileLayout();
    void DiggingForTiles(long columns, long rows);

    std::vector<TileEntry> m_entries;
    int m_columns = 0;
    int m_rows = 0;
    int m_tileCount = 0;
    double m_aspect = 1.0;
    // The number of molecules the layout is searched for.
    long m_layoutSize = 0;
    // The pairs the search has visited in this run.
    std::unordered_set<uint64_t> m_visited;
};
