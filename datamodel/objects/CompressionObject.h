#pragma once
// The class dictionaries of the keyed form. For each hierarchy number of the
// archive: the number of properties, and per property number its key, array flag
// and storage tag. Each is written (or read) only the first time it is needed in
// an archive; afterwards the dictionary supplies it. The current hierarchy and
// property number say which entry the next call concerns.
//
// Writing checks that every object of a class writes the same keys, flags and
// tags in the same order, since the dictionary is indexed by property number.
// Reading checks every value it puts into the dictionary.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class CompressionObject {
public:
    // Makes the dictionary of a hierarchy number current (creating it when new).
    // The reader calls these for every value: they are inline.
    static void SetClassHierarchy(unsigned number)
    {
        CompressionObject& self = Instance();
        if (number != self.m_hierarchy)
            self.ChangeClassHierarchy(number);
    }
    static unsigned GetClassHierarchy() { return Instance().m_hierarchy; }
    static void SetPropertyIndex(int index) { Instance().m_property = index; }
    static int GetPropertyIndex() { return Instance().m_property; }

    static void WriteNumberOfProperties(int count, CArchive& ar);
    static int ReadNumberOfProperties(CArchive& ar);
    static void WritePropertyName(std::string_view key, int index, CArchive& ar);
    // The key stays where it is until DeleteInstance.
    static const std::string& ReadPropertyName(int index, CArchive& ar);
    static void WritePropertyType(int type, CArchive& ar);
    static int ReadPropertyType(CArchive& ar);
    static void WritePropertyArrayValue(bool isArray, CArchive& ar);
    static bool ReadPropertyArrayValue(CArchive& ar);

    // Forgets every dictionary (the end of one archive).
    static void DeleteInstance();

private:
    struct Dictionary {
        int count = -1; // unknown until written or read
        std::vector<std::unique_ptr<const std::string>> keys; // each stays where it is
        std::vector<int8_t> types;  // -1 until known
        std::vector<int8_t> arrays; // -1 until known
    };

    static CompressionObject& Instance() { return m_pInstance != nullptr ? *m_pInstance : CreateInstance(); }
    static CompressionObject& CreateInstance();
    void ChangeClassHierarchy(unsigned number);
    // What the dictionary does not know yet comes from the archive (and every
    // misuse is caught) here; the inline readers above answer the rest.
    const std::string& ReadNewPropertyName(int index, CArchive& ar);
    int ReadNewPropertyType(CArchive& ar);
    bool ReadNewPropertyArrayValue(CArchive& ar);
    Dictionary& Current();
    // The current property number, checked against the current dictionary.
    size_t CurrentProperty(const Dictionary& dictionary) const;

    static CompressionObject* m_pInstance;
    std::vector<Dictionary> m_dictionaries; // by hierarchy number; 0 unused
    unsigned m_hierarchy = 0;
    Dictionary* m_current = nullptr; // of m_hierarchy; null for 0
    int m_property = 0;
};

inline const std::string& CompressionObject::ReadPropertyName(int index, CArchive& ar)
{
    CompressionObject& self = Instance();
    // Never more keys than properties.
    if (self.m_current != nullptr && index >= 0 && static_cast<size_t>(index) < self.m_current->keys.size())
        return *self.m_current->keys[static_cast<size_t>(index)];
    return self.ReadNewPropertyName(index, ar);
}

inline int CompressionObject::ReadPropertyType(CArchive& ar)
{
    CompressionObject& self = Instance();
    if (self.m_current != nullptr && self.m_property >= 0 && self.m_property < self.m_current->count) {
        const int8_t type = self.m_current->types[static_cast<size_t>(self.m_property)];
        if (type >= 0)
            return type;
    }
    return self.ReadNewPropertyType(ar);
}

inline bool CompressionObject::ReadPropertyArrayValue(CArchive& ar)
{
    CompressionObject& self = Instance();
    if (self.m_current != nullptr && self.m_property >= 0 && self.m_property < self.m_current->count) {
        const int8_t isArray = self.m_current->arrays[static_cast<size_t>(self.m_property)];
        if (isArray >= 0)
            return isArray == 1;
    }
    return self.ReadNewPropertyArrayValue(ar);
}

} // namespace Orlun_MolecularDataModel
