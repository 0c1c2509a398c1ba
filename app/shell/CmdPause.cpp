/*
 * Builds a pause from the first argument word and, when run, hands any positive duration to the
 * program services.
 */
#include "app/shell/CmdPause.h"

#include "app/shell/ProgramServices.h"
#include "commands/ScriptWords.h"

Orlun_MolecularDataModel::Command* CmdPause::Create(const char* args)
{
    std::string rest = args != nullptr ? args : "";
    double seconds = 0;
    ScriptWords::ToNumber(ScriptWords::NextWord(rest), seconds);
    return new CmdPause(seconds);
}

Orlun_MolecularDataModel::Command* CmdPause::Copy() const
{
    return new CmdPause(*this);
}

bool CmdPause::Do(ChemDoc*)
{
    // A zero or negative duration returns at once.
    if (m_seconds > 0)
        ProgramServices::Get().PauseSeconds(m_seconds);
    return true;
}
