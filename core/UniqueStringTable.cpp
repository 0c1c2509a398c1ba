#include "core/UniqueStringTable.h"

namespace Orlun_MolecularDataModel {

// Constant-initialised where the library's string allows it (not with clang
// 14), so that static initialisers may use it whatever the order.
#if __cpp_lib_constexpr_string >= 201907L
constinit
#endif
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
