/*
 * Stores a stereo on/off flag and writes it into a document in Do; Create reads the flag from a
 * script argument.
 */
#include "commands/CmdStereo.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

CmdStereo::CmdStereo(bool on) : m_on(on) {}

Command* CmdStereo::Create(const char* args)
{
    // A null argument counts as empty, which is not "true", so the flag is off.
    return new CmdStereo(ScriptWords::IsKeyword(args != nullptr ? args : "", "true"));
}

Command* CmdStereo::Copy() const
{
    return new CmdStereo(*this);
}

bool CmdStereo::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    doc->SetStereo(m_on);
    return true;
}
