/*
 * Turns the synchronised-views setting, held statically by ChemDoc, on or off; the document is
 * only checked for null.
 */
#include "commands/CmdSetSyncedView.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

CmdSetSyncedView::CmdSetSyncedView(int on) : m_on(on) {}

Command* CmdSetSyncedView::Create(const char* args)
{
    // A null text is read as empty, which is not "off", and so means on.
    return new CmdSetSyncedView(ScriptWords::IsKeyword(args != nullptr ? args : "", "off") ? 0 : 1);
}

Command* CmdSetSyncedView::Copy() const
{
    return new CmdSetSyncedView(*this);
}

bool CmdSetSyncedView::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    ChemDoc::SetSyncronizedViews(m_on != 0);
    return true;
}
