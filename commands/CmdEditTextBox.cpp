/*
 * Performs no edit: Do only reports whether the document has a tree root, and the command has no
 * parameters to copy.
 */
#include "commands/CmdEditTextBox.h"

#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

Command* CmdEditTextBox::Copy() const
{
    return new CmdEditTextBox(*this);
}

bool CmdEditTextBox::Do(ChemDoc* doc)
{
    return IsSuitable(doc);
}

std::string CmdEditTextBox::GetName() const
{
    return "Edit Text Box";
}

bool CmdEditTextBox::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr;
}
