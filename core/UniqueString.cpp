/*
 * Interns texts through one static table. Each constructor, assignment and load points the handle
 * at the table's copy of the text, so equal texts share one address.
 */
#include "core/UniqueString.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

// Constant initialisation means UniqueStrings built in other static initialisers find the table
// ready.
constinit UniqueStringTable UniqueString::m_table;

UniqueString::UniqueString(const char* text) : m_string(m_table.Add(text)) {}

UniqueString::UniqueString(const std::string& text) : m_string(m_table.Add(text)) {}

UniqueString& UniqueString::operator=(const char* text)
{
    m_string = m_table.Add(text);
    return *this;
}

UniqueString& UniqueString::operator=(const std::string& text)
{
    m_string = m_table.Add(text);
    return *this;
}

void UniqueString::Serialize(CArchive& ar)
{
    if (ar.IsLoading()) {
        std::string text;
        ar >> text;
        m_string = m_table.Add(text);
    } else {
        // The text itself is stored, not its address; loading interns it again.
        ar << *m_string;
    }
}

} // namespace Orlun_MolecularDataModel
