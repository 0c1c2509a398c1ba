/*
 * Applies a cell display command to the applicable cells and reads back the values those cells
 * share. Execute gathers the applicable 3-D cells and writes only the values whose defined flag is
 * set. SetInitialValues gathers the applicable objects of the Cell class, compares each one with
 * the first, and defines only the values they all share, so a dialog opened after it shows the
 * common settings. The axis flag is one bit of each cell's auxiliary display bits, so it is read
 * and written by masking rather than as a separate property.
 */
#include "commands/CmdDisplayStyleCell.h"

#include "commands/ScriptWords.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// The auxiliary display bit that draws the cell's axes.
constexpr int axisBit = 1;

// Indexed by style number, so the index FindStyleWord returns for a matching word is used directly
// as the style: "Line" gives 1.
const char* const cellStyleWords[] = {"Off", "Line", "Stick"};

} // namespace

CmdDisplayStyleCell::CmdDisplayStyleCell()
{
    SetColor(Color::Grey());
}

CmdDisplayStyleCell::~CmdDisplayStyleCell() = default;

Command* CmdDisplayStyleCell::Create(const char* args)
{
    auto* command = new CmdDisplayStyleCell;
    std::string word;
    std::string rest;
    ParseStyle(args, word, rest);
    // A word not in the list gives a negative index and leaves the style undefined.
    if (const long style = FindStyleWord(word, cellStyleWords); style >= 0)
        command->SetStyle(style);
    // The grey colour is defined again after parsing, so every script line sets it, whatever the
    // word.
    command->SetColor(Color::Grey());
    return command;
}

Command* CmdDisplayStyleCell::Copy() const
{
    return new CmdDisplayStyleCell(*this);
}

void CmdDisplayStyleCell::SetStickRadius(float radius)
{
    m_stickRadius = radius;
    m_stickRadiusDefined = true;
}

void CmdDisplayStyleCell::SetAxisFlag(bool axis)
{
    m_axisFlag = axis;
    m_axisFlagDefined = true;
}

bool CmdDisplayStyleCell::ValidateStickRadius(double radius) const
{
    return GetStickRadiusMinimum() <= radius && radius <= GetStickRadiusMaximum();
}

Command::HowBadly CmdDisplayStyleCell::WantsCheckpoint() const
{
    return wantsCheckpoint;
}

bool CmdDisplayStyleCell::Execute(ChemDoc* doc)
{
    if (doc == nullptr)
        return true;
    OrdCollection cells;
    doc->GetTreeRoot()->GetApplicableObjects(cells, Cell3d::classType);
    for (int i = 0; i < cells.GetSize(); ++i) {
        auto* cell = static_cast<Cell*>(cells[i]);
        // The bits are read first and written back once at the end of the loop, so the other
        // auxiliary bits survive. For example, bits 6 with the axis flag on become 7, and bits 7
        // with it off become 6.
        int bits = cell->GetAuxDisplay();
        if (IsStyleDefined())
            cell->SetDisplayStyle(static_cast<int>(GetStyle()));
        if (m_axisFlagDefined)
            bits = m_axisFlag ? (bits | axisBit) : (bits & ~axisBit);
        if (m_stickRadiusDefined)
            cell->SetStickRadius(m_stickRadius);
        if (IsColorDefined())
            cell->SetColor(GetColor());
        cell->SetAuxDisplay(bits);
    }
    return true;
}

bool CmdDisplayStyleCell::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->CheckForObjects(FilterType(Cell::classType, Filter::include));
}

void CmdDisplayStyleCell::SetInitialValues(const TreeRoot* root)
{
    if (root == nullptr)
        return;
    OrdCollection cells;
    // The applicable-object query only reads the tree.
    if (const_cast<TreeRoot*>(root)->GetApplicableObjects(cells, Cell::classType) == 0)
        return;
    // cells[0] exists because the query returned a non-zero count, and its values are the
    // reference that every other cell is compared with.
    const auto* first = static_cast<const Cell*>(cells[0]);
    const int style = first->GetDisplayStyle();
    const float stickRadius = first->GetStickRadius();
    const bool axis = (first->GetAuxDisplay() & axisBit) != 0;
    const Color color = first->GetColor();
    bool sameStyle = true;
    bool sameStickRadius = true;
    bool sameAxis = true;
    bool sameColor = true;
    for (int i = 1; i < cells.GetSize(); ++i) {
        const auto* cell = static_cast<const Cell*>(cells[i]);
        sameStyle = sameStyle && cell->GetDisplayStyle() == style;
        // Radii within 0.01 of the first count as shared; for example, 0.30 and 0.305 match.
        sameStickRadius = sameStickRadius && std::fabs(cell->GetStickRadius() - stickRadius) <= 0.01f;
        sameAxis = sameAxis && ((cell->GetAuxDisplay() & axisBit) != 0) == axis;
        sameColor = sameColor && cell->GetColor() == color;
    }
    if (sameStyle)
        SetStyle(style);
    if (sameStickRadius)
        SetStickRadius(stickRadius);
    if (sameColor)
        SetColor(color);
    if (sameAxis)
        SetAxisFlag(axis);
}
