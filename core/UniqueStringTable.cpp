#include "core/UniqueStringTable.h"

namespace Orlun_MolecularDataModel {

// An empty string's constructor is a constant expression with gcc 12's library,
// so the text is ready before any static initialiser runs; clang 14 cannot
// evaluate it at compile time, so constinit is not demanded.
const std::string UniqueStringTable::null;

UniqueStringTable::~UniqueStringTable() = default;

const std::string* UniqueStringTable::Add(const char* text)
{
    if (text == nullptr || *text == '\0')
        return &null;
    return Add(std::string(text));
}

const std::string* UniqueStringTable::Add(const std::string& text)
{
    if (text.empty())
        return &null;
    if (!m_strings)
        m_strings = std::make_unique<std::unordered_set<std::string>>(101);
    return &*m_strings->insert(text).first;
}

const std::string* UniqueStringTable::Find(const char* text) const
{
    if (!m_strings || text == nullptr || *text == '\0')
        return &null;
    const auto found = m_strings->find(text);
    return found != m_strings->end() ? &*found : &null;
}

} // namespace Orlun_MolecularDataModel
