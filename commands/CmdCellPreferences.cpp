/*
 * Turns a "cellpreferences" script line into Cell3d build settings and, when run, rebuilds the
 * document's first 3-D cell with them. Create reads words one at a time from a copy of the
 * argument text, and each successful read allows the next to be read. Do finds the cell by a
 * descendant search under the tree root and passes it the stored settings unchanged.
 */
#include "commands/CmdCellPreferences.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

namespace {

// A word that matches no row of the table gives Cell::SourceOnly.
Cell::SymBuildHint HintOf(const std::string& word)
{
    const struct {
        const char* word;
        int hint;
    } hints[] = {{"positions", 0}, {"default", 1}, {"onecell", 2}, {"original", 4}};
    for (const auto& row : hints)
        if (ScriptWords::IsKeyword(word, row.word))
            return static_cast<Cell::SymBuildHint>(row.hint);
    return Cell::SourceOnly;
}

} // namespace

CmdCellPreferences::CmdCellPreferences(const BuildInfo& settings) : m_settings(settings) {}

Command* CmdCellPreferences::Create(const char* args)
{
    // A null argument is read as empty text, so Create still returns a command built from the
    // defaults.
    std::string rest = args != nullptr ? args : "";
    const Cell::SymBuildHint hint = HintOf(ScriptWords::NextWord(rest));
    double tolerance = 0.001;
    bool proximityBonding = false;
    int tiles[3] = {1, 1, 1};
    // As a format scan reads: the first word that does not convert ends it.
    if (ScriptWords::ToNumber(ScriptWords::NextWord(rest), tolerance)) {
        const std::string bonding = ScriptWords::NextWord(rest);
        proximityBonding = ScriptWords::IsKeyword(bonding, "true");
        for (int& tile : tiles) {
            double value = 0.0;
            // An empty bonding word, or the first word that is not a number, stops the tiles, and
            // the rest stay 1: "default 0.01 true 2 x" gives tiles 2, 1, 1.
            if (bonding.empty() || !ScriptWords::ToNumber(ScriptWords::NextWord(rest), value))
                break;
            // The value is clamped before it is truncated: 2.7 gives 2, 12 gives 9, and 0 or -3
            // gives 1.
            tile = static_cast<int>(std::clamp(value, 1.0, 9.0));
        }
    }
    // The clamp runs on both paths, so 0.9 is stored as 0.5.
    tolerance = std::clamp(tolerance, 0.0001, 0.5);
    return new CmdCellPreferences(
        BuildInfo(hint, tolerance, proximityBonding, LatticeOffset(tiles[0], tiles[1], tiles[2])));
}

Command* CmdCellPreferences::Copy() const
{
    return new CmdCellPreferences(*this);
}

bool CmdCellPreferences::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    // The cast is sound because the filter accepts only Cell3d; the first match wins.
    auto* cell = static_cast<Cell3d*>(
        doc->GetTreeRoot()->FindDescendent(FilterType(Cell3d::classType, Filter::include)));
    if (cell == nullptr)
        return false;
    cell->Build(m_settings);
    return true;
}

std::string CmdCellPreferences::GetName() const
{
    return "Cell Preferences";
}

Command::HowBadly CmdCellPreferences::WantsCheckpoint() const
{
    return wantsCheckpoint;
}
