#pragma once
// Thrown when a document was written by a newer version of the program than
// this one: the archive exception with cause badSchema and a fixed message.

#include "platform/CException.h"

#include <string>

namespace Orlun_MolecularDataModel {

class CSchemaException : public CArchiveException {
public:
    CSchemaException();

    // "Unable to read this file saved from a newer version of the QRT Orlun Viewer!"
    // (GetErrorMessage copies it, cut to fit the buffer.)
    std::string GetMessage() const override;
};

} // namespace Orlun_MolecularDataModel
