#include "datamodel/crystal/Symmetry.h"

#include "core/StringUtils.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

bool Symmetry::LoadSpaceGroup(const char* symbol, const char*, int)
{
    std::string name = symbol != nullptr ? symbol : "";
    StringUtils::CleanString(name);
    if (name.empty()) {
        m_name = "P1";
        return true;
    }
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    m_name = name;
    return true;
}

} // namespace Orlun_MolecularDataModel
