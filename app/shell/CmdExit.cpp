/*
 * The exit command only requests the program's exit and always reports failure.
 */
#include "app/shell/CmdExit.h"

#include "app/shell/ProgramServices.h"

Orlun_MolecularDataModel::Command* CmdExit::Create(const char*)
{
    return new CmdExit;
}

Orlun_MolecularDataModel::Command* CmdExit::Copy() const
{
    return new CmdExit(*this);
}

bool CmdExit::Do(ChemDoc*)
{
    ProgramServices::Get().RequestExit();
    return false;
}
