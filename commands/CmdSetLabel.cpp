/*
 * Writes one text as the label of every selected object. Create takes the whole argument text,
 * empty when null, as that text.
 */
#include "commands/CmdSetLabel.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

CmdSetLabel::CmdSetLabel(const std::string& text) : m_text(text) {}

Command* CmdSetLabel::Create(const char* args)
{
    return new CmdSetLabel(args != nullptr ? args : "");
}

Command* CmdSetLabel::Copy() const
{
    return new CmdSetLabel(*this);
}

bool CmdSetLabel::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    OrdCollection selected;
    // The selection set covers objects of every class.
    doc->GetTreeRoot()->GetSelectionSet(selected, TreeRoot::allObjects);
    const int count = selected.GetSize();
    if (count == 0)
        return false;
    // Every selected object gets the same text; with nothing selected, Do returns false, matching
    // IsSuitable.
    for (int i = 0; i < count; ++i)
        static_cast<Object*>(selected[i])->SetLabel(m_text);
    return true;
}

std::string CmdSetLabel::GetName() const
{
    return "Set Label";
}

bool CmdSetLabel::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot()->IsAnySelected();
}
