/*
 * Collects every Molecule in the tree, sizes one cubic tile from the largest extent of any of them
 * and searches for a grid shape. It then moves each molecule so that its centre lands on its grid
 * cell, and finally resets and fits the view. Layout seeds the grid with a near-square guess, and
 * DiggingForTiles explores (columns, rows) pairs, keeping the pair with the fewest tiles that
 * still holds every molecule and stays within the aspect bounds. m_visited is cleared before and
 * after each search, so no pair carries over between runs.
 */
#include "commands/CmdTileMolecules.h"

#include "datamodel/crystal/Cell.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <cmath>

using namespace Orlun_MolecularDataModel;

CmdTileMolecules::CmdTileMolecules(double aspect) : m_aspect(aspect) {}

Command* CmdTileMolecules::Create(const char*)
{
    return new CmdTileMolecules(1.0);
}

Command* CmdTileMolecules::Copy() const
{
    return new CmdTileMolecules(*this);
}

bool CmdTileMolecules::IsSuitable(const ChemDoc* doc) const
{
    if (doc == nullptr)
        return false;
    const TreeRoot* root = doc->GetTreeRoot();
    return root->HasDescendent(Molecule::classType) && !root->HasDescendent(Cell::classType);
}

void CmdTileMolecules::SetMols(OrdCollection& molecules)
{
    m_entries.clear();
    // Each entry is reset to default placement before its molecule reference is set.
    m_entries.resize(static_cast<size_t>(molecules.GetSize()));
    for (size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i].molecule = OIV(molecules.GetAt(static_cast<int>(i)));
}

void CmdTileMolecules::CalculateTileSize(ChemDoc* doc, Point3d& size)
{
    double largest[3] = {0.0, 0.0, 0.0};
    for (const TileEntry& entry : m_entries) {
        // A molecule that no longer resolves is left out of the size.
        auto* molecule = static_cast<Geometric*>(entry.molecule.GetObject(*doc->GetTreeRoot()));
        if (molecule == nullptr)
            continue;
        Point3d max;
        Point3d min;
        molecule->CalculateExtents(max, min);
        largest[0] = std::max(largest[0], max.GetX() - min.GetX());
        largest[1] = std::max(largest[1], max.GetY() - min.GetY());
        largest[2] = std::max(largest[2], max.GetZ() - min.GetZ());
    }
    // One edge for all three axes keeps tiles cubic and equal for every molecule.
    const double edge = std::max({largest[0], largest[1], largest[2]});
    size = Point3d(edge, edge, edge);
}

void CmdTileMolecules::Layout(int n, int& columns, int& rows)
{
    m_layoutSize = n;
    const double s = std::sqrt(static_cast<double>(n));
    // Adding 0.99 nearly rounds up and adding 0.51 rounds to nearest: for 5 molecules s is 2.236,
    // which gives 3 columns, 2 rows and 6 tiles.
    m_columns = static_cast<int>(s + 0.99);
    m_rows = static_cast<int>(s + 0.51);
    m_tileCount = m_columns * m_rows;
    // The search starts c below the guess in both dimensions, where c is the whole square root of
    // the column count; for 3 columns c is 1, so the search starts at (2, 1).
    const int c = static_cast<int>(std::sqrt(static_cast<double>(m_columns)));
    m_visited.clear();
    DiggingForTiles(m_columns - c, m_rows - c);
    m_visited.clear();
    columns = m_columns;
    rows = m_rows;
}

void CmdTileMolecules::CalculateTileLayout()
{
    int columns = 0;
    int rows = 0;
    Layout(static_cast<int>(m_entries.size()), columns, rows);
}

void CmdTileMolecules::DiggingForTiles(long columns, long rows)
{
    long tiles = columns * rows;
    for (;;) {
        // A pair seen before has been followed to its end already.
        if (!m_visited.insert(static_cast<uint64_t>(columns) << 32 | static_cast<uint32_t>(rows)).second)
            return;
        // In floating point: no layout has 0 rows, and C / 0 fails the test.
        const double d = static_cast<double>(columns) / static_cast<double>(rows);
        // With aspect 1 the ratio must lie in [1, 1.2]; with aspect 0.5 it must lie in [0.4, 1].
        // For the 5-molecule case, (2, 1) has ratio 2 and fails, so the 3-by-2 guess stands.
        const bool shaped = m_aspect >= 1.0 ? (d >= 1.0 && d <= 1.2 * m_aspect)
                                            : (d >= 0.8 * m_aspect && d <= 1.0);
        if (!shaped)
            return;
        // Once there are enough tiles the branch stops growing, and the pair is compared with the
        // best found so far.
        if (tiles >= m_layoutSize)
            break;
        // First branch off with one more column, then continue this branch with one more row,
        // which adds columns tiles.
        DiggingForTiles(columns + 1, rows);
        ++rows;
        tiles += columns;
    }
    // Only a strictly smaller tile count replaces the best, so Layout's initial guess wins ties.
    if (tiles < m_tileCount) {
        m_columns = static_cast<int>(columns);
        m_rows = static_cast<int>(rows);
        m_tileCount = static_cast<int>(tiles);
    }
}

bool CmdTileMolecules::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    TreeRoot* root = doc->GetTreeRoot();
    OrdCollection molecules;
    root->VisitDescendents([&](Object& object) {
        if (object.IsA(Molecule::classType))
            molecules.Add(&object);
        return false;
    });
    SetMols(molecules);
    if (m_entries.empty())
        return false;
    Point3d size;
    CalculateTileSize(doc, size);
    CalculateTileLayout();

    // The 1.4 factor leaves a gap between tiles; for a largest extent of 10, tile centres are 14
    // apart.
    const double tile = size.GetX() * 1.4;
    bool placed = true;
    size_t next = 0;
    // Molecules fill the grid row by row in tree order, and the loops stop when they run out, so
    // the last row may be partial.
    for (int row = 0; row < m_rows && placed && next < m_entries.size(); ++row) {
        for (int column = 0; column < m_columns && placed && next < m_entries.size(); ++column) {
            TileEntry& entry = m_entries[next++];
            std::fill(std::begin(entry.tileSize), std::end(entry.tileSize), static_cast<float>(tile));
            entry.row = row;
            entry.column = column;
            entry.rows = m_rows;
            entry.columns = m_columns;
            auto* molecule = static_cast<Geometric*>(entry.molecule.GetObject(*root));
            if (molecule == nullptr) {
                placed = false;
                break;
            }
            const Point3d centre = molecule->CalculateCenter();
            // Columns run rightward from minus half the grid width, and rows run downward from
            // plus half its height. For 3 columns, 2 rows and tile 14, cell (0,0) sits at x -21, y
            // 14; subtracting the centre puts the molecule's centre there, at z 0.
            const Point3d offset((column - m_columns * 0.5) * tile - centre.GetX(),
                                 (m_rows * 0.5 - row) * tile - centre.GetY(), -centre.GetZ());
            // Translate moves each object alone: the molecule and each of its
            // positioned descendants move once.
            molecule->Translate(offset);
            molecule->VisitDescendents([&](Object& object) {
                if (object.IsA(Geometric::classType))
                    static_cast<Geometric&>(object).Translate(offset);
                return false;
            });
        }
    }
    // The matrix goes back to the identity before the fit, so the fit starts from an unrotated
    // view.
    doc->SetMatrix(Matrix4x4(Matrix4x4::IdentityMatrix));
    doc->FitToScreen(false);
    // placed is false only when a molecule failed to resolve; the view is reset and fitted either
    // way.
    return placed;
}
