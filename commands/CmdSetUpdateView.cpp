/*
 * Sets the given document's update-view flag from the stored value.
 */
#include "commands/CmdSetUpdateView.h"

#include "commands/ScriptWords.h"
#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

CmdSetUpdateView::CmdSetUpdateView(int on) : m_on(on) {}

Command* CmdSetUpdateView::Create(const char* args)
{
    return new CmdSetUpdateView(ScriptWords::IsKeyword(args != nullptr ? args : "", "off") ? 0 : 1);
}

Command* CmdSetUpdateView::Copy() const
{
    return new CmdSetUpdateView(*this);
}

bool CmdSetUpdateView::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    // Any nonzero m_on counts as on.
    doc->SetUpdateView(m_on != 0);
    return true;
}
