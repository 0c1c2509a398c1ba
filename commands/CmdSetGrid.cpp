/*
 * Only stores a spacing and a flag; Do succeeds for any non-null document without changing it.
 */
#include "commands/CmdSetGrid.h"

CmdSetGrid::CmdSetGrid(double spacing, bool on) : m_spacing(spacing), m_on(on) {}

Orlun_MolecularDataModel::Command* CmdSetGrid::Copy() const
{
    return new CmdSetGrid(*this);
}

bool CmdSetGrid::Do(ChemDoc* doc)
{
    return doc != nullptr;
}
