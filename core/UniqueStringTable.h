#pragma once
// The process-wide table of interned texts behind UniqueString. Texts are
// added on first use and kept until the library unloads, so that equal
// texts share one address for the life of the program.

#include <memory>
#include <string>
#include <unordered_set>

namespace Orlun_MolecularDataModel {

class UniqueStringTable {
public:
    // The interned form of every empty text.
    static const std::string null;

    // Constant-initialised, so the table is usable from any static
    // initialiser, whatever the order of construction.
    constexpr UniqueStringTable() = default;
    ~UniqueStringTable();
    UniqueStringTable(const UniqueStringTable&) = delete;
    UniqueStringTable& operator=(const UniqueStringTable&) = delete;

protected:
    friend class UniqueString;

    // The interned copy of text, added when new; &null for a null or empty text.
    const std::string* Add(const char* text);
    const std::string* Add(const std::string& text);
    // The interned copy, or &null when text is null, empty or not interned.
    const std::string* Find(const char* text) const;

private:
    // Created by the first Add of a non-empty text. Elements keep their
    // addresses when the set grows.
    std::unique_ptr<std::unordered_set<std::string>> m_strings;
};

} // namespace Orlun_MolecularDataModel
