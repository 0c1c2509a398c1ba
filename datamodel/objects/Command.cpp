/*
 * Supplies the default answers of Command: no wait cursor, any document suitable, undoable,
 * nothing merged, no checkpoint, rebuild the display lists, and the single stored error text.
 */
#include "datamodel/objects/Command.h"

namespace Orlun_MolecularDataModel {

bool Command::DisplayWaitCursor(ChemDoc*) const
{
    return false;
}

bool Command::Execute(ChemDoc* doc)
{
    return Do(doc);
}

std::string Command::GetErrorMessage() const
{
    return m_errorMessage;
}

std::string Command::GetErrorString(const char*) const
{
    // The separator is ignored, since the base holds one message.
    return GetErrorMessage();
}

std::string Command::GetResultString(const char*) const
{
    return std::string();
}

Command::UpdateHint Command::GetUpdateHint() const
{
    // Value 1: rebuild the display lists only, leaving the view matrix and layout alone.
    return updateDisplayLists;
}

bool Command::IsSuitable(const ChemDoc*) const
{
    return true;
}

bool Command::IsUndoable() const
{
    return true;
}

bool Command::Merge(const Command*)
{
    return false;
}

void Command::SetErrorMessage(const std::string& message)
{
    m_errorMessage = message;
}

Command::HowBadly Command::WantsCheckpoint() const
{
    return noCheckpoint;
}

Command* Command::Copy() const
{
    return nullptr;
}

bool Command::Do(ChemDoc*)
{
    return false;
}

std::string Command::GetName() const
{
    return std::string();
}

} // namespace Orlun_MolecularDataModel
