/*
 * Sets unit-cell lengths and angles from six script numbers, stored as floats a, b, c, alpha, beta
 * and gamma. Do changes the first Cell3d found below the root. When there is none, MakeCell
 * creates one, moves all of the root's previous children into it and builds it. A failed geometry
 * or fixed-fractional setting makes Do return false.
 */
#include "commands/CmdCellParameters.h"

#include "commands/ScriptWords.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;

// The constructor takes the angles first and the lengths second, narrowing each value to float.
CmdCellParameters::CmdCellParameters(const Point3d& angles, const Point3d& lengths, bool fixFractional)
    : m_a(static_cast<float>(lengths.GetX())), m_b(static_cast<float>(lengths.GetY())),
      m_c(static_cast<float>(lengths.GetZ())), m_alpha(static_cast<float>(angles.GetX())),
      m_beta(static_cast<float>(angles.GetY())), m_gamma(static_cast<float>(angles.GetZ())),
      m_fixFractional(fixFractional)
{
}

Command* CmdCellParameters::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double values[6];
    for (int i = 0; i < 6; ++i) {
        const std::string word = ScriptWords::NextWord(rest);
        if (word.empty())
            return nullptr;
        // A word that is not a number keeps the default: 10 for a length, 90 for an angle.
        double value = i < 3 ? 10.0 : 90.0;
        ScriptWords::ToNumber(word, value);
        // The sign is dropped, and angles are capped at 180; for example, "-4" gives 4, and an
        // angle of 200 gives 180.
        value = std::fabs(value);
        values[i] = i < 3 ? value : std::min(value, 180.0);
    }
    return new CmdCellParameters(Point3d(values[3], values[4], values[5]), Point3d(values[0], values[1], values[2]),
                                 true);
}

Command* CmdCellParameters::Copy() const
{
    return new CmdCellParameters(*this);
}

bool CmdCellParameters::MakeCell(ChemDoc& doc) const
{
    TreeRoot& root = *doc.GetTreeRoot();
    const float lengths[3] = {m_a, m_b, m_c};
    const float angles[3] = {m_alpha, m_beta, m_gamma};
    // The children are listed before the cell is made, so the new cell is not among those moved
    // into it.
    std::vector<TreeNode*> children;
    for (int i = 0; i < root.GetNumChildren(); ++i)
        children.push_back(root.TreeNode::GetChild(i));
    auto* cell = new Cell3d(&root);
    // On failure the new cell is deleted before any child has moved, leaving the tree as it was.
    if (!cell->SetGeometry(lengths, angles) || !cell->SetFixFractional(m_fixFractional)) {
        delete cell;
        return false;
    }
    if (cell->GetDisplayStyle() == 0)
        cell->SetDisplayStyle(1);
    for (TreeNode* child : children)
        child->SetParent(cell);
    // The cell holds the document from now on, whatever its build found:
    // answering the build's false would leave it without an undo step.
    cell->Build(cell->GetBuildInfo());
    return true;
}

bool CmdCellParameters::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    auto* cell = static_cast<Cell3d*>(
        doc->GetTreeRoot()->FindDescendent(FilterType(Cell3d::classType, Filter::include)));
    if (cell == nullptr)
        return MakeCell(*doc);
    Matrix3x3 cartToFrac;
    // With fixed fractional positions, the cartesian-to-fractional matrix from before the change
    // is kept; otherwise the matrix is taken after the new geometry is set. UpdateASU receives
    // whichever one was chosen.
    if (m_fixFractional)
        cartToFrac = cell->GetCartToFrac();
    const float lengths[3] = {m_a, m_b, m_c};
    const float angles[3] = {m_alpha, m_beta, m_gamma};
    if (!cell->SetGeometry(lengths, angles) || !cell->SetFixFractional(m_fixFractional))
        return false;
    if (!m_fixFractional)
        cartToFrac = cell->GetCartToFrac();
    if (cell->GetDisplayStyle() == 0)
        cell->SetDisplayStyle(1);
    cell->UpdateASU(cartToFrac);
    return true;
}

std::string CmdCellParameters::GetName() const
{
    return "Cell Parameters";
}
