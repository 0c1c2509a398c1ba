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
#include <string>
#include <string_view>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class CompressionObject {
public:
    // Makes the dictionary of a hierarchy number current (creating it when new).
    static void SetClassHierarchy(unsigned number);
    static unsigned GetClassHierarchy();
    static void SetPropertyIndex(int index);
    static int GetPropertyIndex();

    static void WriteNumberOfProperties(int count, CArchive& ar);
    static int ReadNumberOfProperties(CArchive& ar);
    static void WritePropertyName(std::string_view key, int index, CArchive& ar);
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
        std::vector<std::string> keys;
        std::vector<int8_t> types;  // -1 until known
        std::vector<int8_t> arrays; // -1 until known
    };

    static CompressionObject& Instance();
    Dictionary& Current();
    // The current property number, checked against the current dictionary.
    size_t CurrentProperty(const Dictionary& dictionary) const;

    static CompressionObject* m_pInstance;
    std::vector<Dictionary> m_dictionaries; // by hierarchy number; 0 unused
    unsigned m_hierarchy = 0;
    int m_property = 0;
};

} // namespace Orlun_MolecularDataModel
