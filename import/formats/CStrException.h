#pragma once
// The exception of the text formats: one message text, shown to the user as it
// is. The text reader throws it for a damaged text, readers for their own parse
// errors; the registry turns it into a failed import with that message.

#include "platform/CException.h"

#include <string>

namespace Orlun_MolecularDataModel {

class CStrException : public CException {
public:
    explicit CStrException(std::string message);

    std::string GetMessage() const override;

private:
    std::string m_message;
};

} // namespace Orlun_MolecularDataModel
