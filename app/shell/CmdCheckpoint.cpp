/*
 * Implements the checkpoint command. An unnamed one has the owning program document's processor
 * checkpoint at once. A named one runs itself through that document's history.
 */
#include "app/shell/CmdCheckpoint.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/ProgramServices.h"

#include <utility>

CmdCheckpoint::CmdCheckpoint(std::string name) : m_name(std::move(name)) {}

Orlun_MolecularDataModel::Command* CmdCheckpoint::Create(const char* args)
{
    // Null args give an unnamed command.
    return new CmdCheckpoint(args != nullptr ? args : "");
}

Orlun_MolecularDataModel::Command* CmdCheckpoint::Copy() const
{
    return new CmdCheckpoint(*this);
}

bool CmdCheckpoint::Do(ChemDoc* doc)
{
    // A named one changes nothing: its undo entry carries the checkpoint.
    if (m_name.empty())
        if (CViewerDoc* owner = ProgramServices::Get().FindDocumentOfChemDoc(doc))
            owner->GetProcessor().CheckpointNow();
    return true;
}

bool CmdCheckpoint::Execute(ChemDoc* doc)
{
    if (m_name.empty())
        return Do(doc);
    CViewerDoc* owner = ProgramServices::Get().FindDocumentOfChemDoc(doc);
    // False when no program document holds doc.
    return owner != nullptr && owner->ExecuteCommand(this, false, true);
}
