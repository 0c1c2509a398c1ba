/*
 * Keeps the message given at construction and returns a copy of it from GetMessage.
 */
#include "import/formats/CStrException.h"

#include <utility>

namespace Orlun_MolecularDataModel {

CStrException::CStrException(std::string message) : m_message(std::move(message)) {}

std::string CStrException::GetMessage() const
{
    return m_message;
}

} // namespace Orlun_MolecularDataModel
