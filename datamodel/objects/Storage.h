#pragma once
// A typed value of the keyed form: what a class level writes under a key, and
// what the reader hands to the level that claims the key. The storage type tag
// says how the value is laid out.
//
// Writing a level's properties, in GetSetObjectProperties (mode 0, storing):
//     Storage::WriteProperty(ar, index, "Selected", Storage::BoolStorage, IsSelected());
//     PropertyStorageObject parent(m_parent);
//     Storage::WriteProperty(ar, index, "Parent", parent);
//     const int children = Storage::WriteArrayProperty(ar, index, "Children", count);
//     for (...) { PropertyStorageObject child(...); Storage::WriteElement(ar, children, child); }
// index is the number of properties written so far and advances with each property.
//
// Reading (mode 0, loading): the level asks the storage for the value in the type
// it keeps; a value that cannot be given in that type makes the read fail.

#include "platform/CObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;
class PropertyStorageArchive;
template <typename T>
class SimpleStorage;

class Storage : public CObject {
public:
    enum StorageType {
        ObjectStorage = 0,        // PropertyStorageObject
        StringStorage = 1,        // PropertyStorageString
        ArchiveStorage = 2,       // PropertyStorageArchive
        CharStorage = 3,          // SimpleStorage<char>
        UnsignedCharStorage = 4,  // SimpleStorage<unsigned char>
        ShortStorage = 5,         // SimpleStorage<int16_t>
        UnsignedShortStorage = 6, // SimpleStorage<uint16_t>
        IntStorage = 7,           // SimpleStorage<int32_t>, compressed
        UnsignedIntStorage = 8,   // SimpleStorage<uint32_t>, compressed
        LongStorage = 9,          // SimpleStorage<int32_t>
        UnsignedLongStorage = 10, // SimpleStorage<uint32_t>
        FloatStorage = 11,        // SimpleStorage<float>
        DoubleStorage = 12,       // SimpleStorage<double>
        BoolStorage = 13,         // SimpleStorage<bool>
        PairStorage = 14,         // PropertyStoragePair
    };

    ~Storage() override = default;

    // Storing: offers the tag to the dictionary, then writes the value.
    // Loading: reads the value (the reader read the tag before).
    void Serialize(CArchive& ar) override = 0;
    virtual StorageType GetStorageType() const = 0;

    // Reading. Numbers: an integer (or bool) tag gives any number type, a float or
    // double tag only float and double. Throws CArchiveException (bad class) when
    // the stored value is of another kind.
    template <typename T>
    T GetNumber() const
    {
        static_assert(std::is_arithmetic_v<T>);
        if constexpr (std::is_same_v<T, bool>)
            return GetInteger() != 0;
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(GetInteger());
        else if constexpr (std::is_same_v<T, float>)
            return GetFloat();
        else
            return static_cast<T>(GetDouble());
    }
    const std::string& GetText() const;
    const PropertyStorageArchive& GetArchive() const;
    // The object of an object value, or one of a pair (0 first, 1 second).
    Base* GetObject(int which = 0) const;
    // The same, which must be null or of class T (bad class otherwise).
    template <typename T>
    T* GetObjectAs(int which = 0) const
    {
        Base* object = GetObject(which);
        if (object != nullptr && !IsOfClass(object, T::classType))
            ThrowBadValue();
        return static_cast<T*>(object);
    }

    // An empty storage of the type, null for an unknown one.
    static std::unique_ptr<Storage> CreateStorage(StorageType type);
    static std::unique_ptr<Storage> CreateSimpleStorage(StorageType type);

    static void WritePropertyType(StorageType type, CArchive& ar);
    static void WriteCompressedInteger(int32_t value, CArchive& ar);
    static void WriteCompressedInteger(uint32_t value, CArchive& ar);
    static int32_t ReadCompressedInteger(CArchive& ar);
    static uint32_t ReadCompressedUnsignedInteger(CArchive& ar);

    // Writes property number index with one value and advances index.
    static void WriteProperty(CArchive& ar, int& index, std::string_view key, Storage& value);
    template <typename T>
    static void WriteProperty(CArchive& ar, int& index, std::string_view key, StorageType type, T value);
    // Writes the key, flag and element count of an array property, advances index
    // and returns the property number, under which each element is then written.
    static int WriteArrayProperty(CArchive& ar, int& index, std::string_view key, int count);
    static void WriteElement(CArchive& ar, int property, Storage& value);
    template <typename T>
    static void WriteElement(CArchive& ar, int property, StorageType type, T value);

private:
    int64_t GetInteger() const;
    float GetFloat() const;
    double GetDouble() const;
    static bool IsOfClass(const Base* object, unsigned classType);
    [[noreturn]] static void ThrowBadValue();
};

} // namespace Orlun_MolecularDataModel

#include "datamodel/objects/SimpleStorage.h"

namespace Orlun_MolecularDataModel {

template <typename T>
void Storage::WriteProperty(CArchive& ar, int& index, std::string_view key, StorageType type, T value)
{
    SimpleStorage<T> storage(type, value);
    WriteProperty(ar, index, key, storage);
}

template <typename T>
void Storage::WriteElement(CArchive& ar, int property, StorageType type, T value)
{
    SimpleStorage<T> storage(type, value);
    WriteElement(ar, property, storage);
}

} // namespace Orlun_MolecularDataModel
