#pragma once
// The user property table of an object: named, typed values (DataStorage) that
// importers and users attach to atoms, residues or molecules. Names are exact
// and case-sensitive, interned so that a million atoms with the same property
// share one copy of its name; entries keep the order they were added in.
//
// Every atom of a structure may carry a value or two (a B-factor, a charge
// from the file), so the table is a single pointer, null while it is empty,
// to one block that holds its entries. An entry is a name and one word: a
// nothing, an integer, a float or a reference is held in the word itself, and
// only the other types take a DataStorage of their own. The table is a plain
// class held by value in its object, not a CObject: it is only ever stored
// inside its object's form, and a virtual table would double it in every
// object.

#include "core/UniqueString.h"
#include "datamodel/objects/DataStorage.h"

#include <concepts>
#include <cstdint>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;
class TreeNode;

class Property {
public:
    enum PropertyStatus {
        Failed = 0,  // the existing value refused the text
        Replaced = 1, // the existing value took the text
        Created = 2,  // a new text value was added
    };

    static const char className[];
    static const unsigned classType;

    Property() = default;
    Property(const Property& other);
    Property(Property&& other) noexcept;
    Property& operator=(const Property& other);
    Property& operator=(Property&& other) noexcept;
    ~Property();

    // Each stores a new value under the name, replacing any value there.
    void SetProperty(const std::string& name);
    void SetProperty(const std::string& name, int32_t value, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const int32_t* values, unsigned flags);
    void SetProperty(const std::string& name, float value, unsigned flags);
    void SetProperty(const std::string& name, void* pointer, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const float* values, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const unsigned char* bytes, unsigned flags);
    void SetProperty(const std::string& name, const char* text, unsigned flags);
    void SetProperty(const std::string& name, const Base* object, unsigned flags);
    // A float under a name the caller interned once, as a reader does for a
    // name it sets on every atom. A template that takes only a UniqueString,
    // so that a text name still goes to the overloads above.
    template <std::same_as<UniqueString> Name>
    void SetProperty(const Name& name, float value, unsigned flags)
    {
        Add(name, DataStorage(value, flags));
    }

    // An existing value reads the text (DataStorage::SetFromString); an absent
    // name gets a new text value.
    PropertyStatus SetPropertyFromString(const std::string& name, const std::string& text, unsigned flags);

    // False when the name is absent, else the value's Get.
    bool GetProperty(const std::string& name, int32_t& value) const;
    bool GetProperty(const std::string& name, int32_t& count, int32_t*& values) const;
    bool GetProperty(const std::string& name, float& value) const;
    bool GetProperty(const std::string& name, int32_t& count, float*& values) const;
    bool GetProperty(const std::string& name, void*& pointer) const;
    bool GetProperty(const std::string& name, char*& text) const;
    bool GetProperty(const std::string& name, int32_t& count, unsigned char*& bytes) const;
    bool GetProperty(const std::string& name, Base*& object) const;

    // The value's GetAsString; "" when the name is absent.
    std::string GetPropertyAsString(const std::string& name) const;
    std::string GetPropertyAsString(const std::string& name, int32_t width, int32_t precision) const;

    bool HasProperty(const std::string& name) const { return Find(name) != nullptr; }
    // False when the name is absent.
    bool RemoveProperty(const std::string& name);
    int GetNumProperties() const;
    // The index-th name in the order of the table; "" when out of range.
    std::string GetPropertyName(int index) const;

    // Each changes the named value's flag and answers false, changing nothing,
    // when the name is absent.
    bool SetTemporary(const std::string& name, bool on);
    bool SetReadable(const std::string& name, bool on);
    bool SetWritable(const std::string& name, bool on);
    bool IsTemporary(const std::string& name) const;
    bool IsReadable(const std::string& name) const;
    bool IsWritable(const std::string& name) const;
    int GetNumTemporaries() const;

    // The stored form inside an object's property block: int32 number of values
    // that are not temporary, then for each its name (length-prefixed text) and
    // DataStorage::Serialize. Loading replaces the table; a read that fails leaves
    // it as it was.
    void Serialize(CArchive& ar);
    // The same in the legacy document form (DataStorage::SerializeLegacy).
    void SerializeLegacy(CArchive& ar);
    // After a keyed read: DataStorage::ResolveReference on every value.
    void ResolveReferences();
    // Inside the tree copy of root: DataStorage::ReferToCopy on every value.
    void ReferToCopies(const TreeNode* root);

private:
    struct Entry;
    struct Block;

    // The word of a new value: the value itself when it fits, else the
    // address of a DataStorage that takes it over.
    static uint64_t MakeWord(DataStorage&& value);
    static bool IsHeld(uint64_t word) { return (word & 1) != 0; }
    static DataStorage* Boxed(uint64_t word);
    static void Release(uint64_t word);
    // The entry's value: its own DataStorage, or the held one unpacked into scratch.
    static const DataStorage& View(const Entry& entry, DataStorage& scratch);
    // change(DataStorage&) on the entry's value, which is then stored again.
    template <typename Change>
    static void Modify(Entry& entry, Change change);
    // read(const DataStorage&) on the named value; absent when there is none.
    template <typename Result, typename Read>
    Result ReadValue(const std::string& name, Result absent, Read read) const;
    // change(DataStorage&) on the named value; false when there is none.
    template <typename Change>
    bool ChangeValue(const std::string& name, Change change);

    Entry* Begin() const;
    Entry* End() const;
    Entry* Find(const std::string& name) const;
    // Interned names are equal when their addresses are.
    Entry* Find(const UniqueString& name) const;
    // Room for count entries in all, keeping the entries there are.
    void Reserve(uint32_t count);
    // Replaces the value under the name, or appends the name.
    void Add(const UniqueString& name, DataStorage&& value);
    void Clear();
    void Serialize(CArchive& ar, bool legacy);

    Block* m_block = nullptr;
};

} // namespace Orlun_MolecularDataModel
