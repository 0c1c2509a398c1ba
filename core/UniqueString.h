#pragma once
// A handle to an interned text: objects that carry the same name share one
// copy of it, and equal names have equal addresses. The handle never holds
// null; an empty text is UniqueStringTable::null.

#include "core/UniqueStringTable.h"

#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class UniqueString {
public:
    UniqueString(const char* text);
    UniqueString(const std::string& text);
    UniqueString(const UniqueString& other) = default;
    // Interned texts live until the library unloads: nothing to free.
    ~UniqueString() = default;

    UniqueString& operator=(const char* text);
    UniqueString& operator=(const std::string& text);
    UniqueString& operator=(const UniqueString& other) = default;

    const std::string& String() const { return *m_string; }
    const std::string* StringPtr() const { return m_string; }

    // The length-prefixed text form; a loaded text is interned.
    void Serialize(CArchive& ar);

private:
    static UniqueStringTable m_table;

    const std::string* m_string;
};

} // namespace Orlun_MolecularDataModel
