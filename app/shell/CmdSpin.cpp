/*
 * Script command whose run only toggles spinning through the program services and reports that
 * call's result.
 */
#include "app/shell/CmdSpin.h"

#include "app/shell/ProgramServices.h"

Orlun_MolecularDataModel::Command* CmdSpin::Create(const char*)
{
    return new CmdSpin;
}

Orlun_MolecularDataModel::Command* CmdSpin::Copy() const
{
    return new CmdSpin(*this);
}

bool CmdSpin::Do(ChemDoc*)
{
    return ProgramServices::Get().ToggleSpin();
}
