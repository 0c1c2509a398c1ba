/*
 * Binds the archive cause badSchema to one fixed message, for documents written by a newer program
 * version.
 */
#include "datamodel/objects/CSchemaException.h"

namespace Orlun_MolecularDataModel {

CSchemaException::CSchemaException() : CArchiveException(badSchema) {}

std::string CSchemaException::GetMessage() const
{
    return "Unable to read this file saved from a newer version of the QRT Orlun Viewer!";
}

} // namespace Orlun_MolecularDataModel
