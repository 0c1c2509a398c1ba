#pragma once
// The user property table of an object: named, typed values (DataStorage) that
// importers and users attach to atoms, residues or molecules. Names are exact
// and case-sensitive, interned so that a million atoms with the same property
// share one copy of its name; entries keep the order they were added in.

#include "core/UniqueString.h"
#include "datamodel/objects/DataStorage.h"
#include "platform/CObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;
class TreeNode;

class Property : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(Property)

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
    Property& operator=(const Property& other);
    ~Property() override;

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
    int GetNumProperties() const { return static_cast<int>(m_entries.size()); }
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
    void Serialize(CArchive& ar) override;
    // The same in the legacy document form (DataStorage::SerializeLegacy).
    void SerializeLegacy(CArchive& ar);
    // After a keyed read: DataStorage::ResolveReference on every value.
    void ResolveReferences();
    // Inside the tree copy of root: DataStorage::ReferToCopy on every value.
    void ReferToCopies(const TreeNode* root);

private:
    struct Entry {
        UniqueString name;
        std::unique_ptr<DataStorage> value;
    };

    DataStorage* Find(const std::string& name) const;
    void Add(const std::string& name, std::unique_ptr<DataStorage> value);
    void Serialize(CArchive& ar, bool legacy);

    std::vector<Entry> m_entries;
};

} // namespace Orlun_MolecularDataModel
