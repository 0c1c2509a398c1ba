#include "core/UniqueStringTable.h"

namespace Orlun_MolecularDataModel {

constinit const std::string UniqueStringTable::null;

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
