/*
 * Turns a "cellspacegroup" script line into a name and a qualifier. When run, it attaches them to
 * the document's first 3-D cell and then rebuilds that cell.
 */
#include "commands/CmdCellSpacegroup.h"

#include "commands/ScriptWords.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdCellSpacegroup::CmdCellSpacegroup(const std::string& name, const std::string& qualifier)
    : m_name(name), m_qualifier(qualifier)
{
}

Command* CmdCellSpacegroup::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    const std::string name = ScriptWords::NextWord(rest);
    const std::string qualifier = ScriptWords::NextWord(rest);
    return new CmdCellSpacegroup(name, qualifier);
}

Command* CmdCellSpacegroup::Copy() const
{
    return new CmdCellSpacegroup(*this);
}

bool CmdCellSpacegroup::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    auto* cell = static_cast<Cell3d*>(
        doc->GetTreeRoot()->FindDescendent(FilterType(Cell3d::classType, Filter::include)));
    // A refused group stops here, before any build.
    if (cell == nullptr || !cell->AttachSpaceGroup(m_name, m_qualifier))
        return false;
    // The cell is rebuilt with its own current build settings, so only the symmetry changes.
    cell->Build(cell->GetBuildInfo());
    return true;
}

std::string CmdCellSpacegroup::GetName() const
{
    return "Cell Spacegroup";
}
