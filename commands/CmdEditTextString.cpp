/*
 * Performs no edit: Do succeeds exactly when IsSuitable does, that is, when a document with a tree
 * root is given.
 */
#include "commands/CmdEditTextString.h"

#include "datamodel/objects/ChemDoc.h"

using namespace Orlun_MolecularDataModel;

Command* CmdEditTextString::Copy() const
{
    return new CmdEditTextString(*this);
}

bool CmdEditTextString::Do(ChemDoc* doc)
{
    return IsSuitable(doc);
}

std::string CmdEditTextString::GetName() const
{
    return "Edit Text String";
}

bool CmdEditTextString::IsSuitable(const ChemDoc* doc) const
{
    return doc != nullptr && doc->GetTreeRoot() != nullptr;
}
