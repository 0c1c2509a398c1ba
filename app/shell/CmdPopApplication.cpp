/*
 * The popapp command asks the program services to bring the window forward and always succeeds.
 */
#include "app/shell/CmdPopApplication.h"

#include "app/shell/ProgramServices.h"

Orlun_MolecularDataModel::Command* CmdPopApplication::Create(const char*)
{
    return new CmdPopApplication;
}

Orlun_MolecularDataModel::Command* CmdPopApplication::Copy() const
{
    return new CmdPopApplication(*this);
}

bool CmdPopApplication::Do(ChemDoc*)
{
    ProgramServices::Get().BringToFront();
    return true;
}
