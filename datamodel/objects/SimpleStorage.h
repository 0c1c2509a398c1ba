/*
 * Holds one value of a fixed C++ type with the storage tag it was made with, and writes or reads
 * that value in the archive in the layout the tag picks. The constructor rejects a tag that does
 * not match T, so each later branch on m_type can rely on that pairing. Storing writes the tag
 * through WritePropertyType and then the value. Loading reads only the value, because the tag was
 * already read by whoever created the storage.
 */
#pragma once
// A storage of one number or flag, with its tag. The tag must suit the type:
// char 3, unsigned char 4, int16_t 5, uint16_t 6, int32_t 7 (compressed) or 9,
// uint32_t 8 (compressed) or 10, float 11, double 12, bool 13.

#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <stdexcept>

namespace Orlun_MolecularDataModel {

template <typename T>
class SimpleStorage : public Storage {
    // Limits T to the types that Suits and Serialize branch on. Any other T fails at compile time
    // instead of falling into the final bool branch of Suits.
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, unsigned char> || std::is_same_v<T, int16_t> ||
                      std::is_same_v<T, uint16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool>,
                  "a simple storage holds a char, a 16- or 32-bit integer, a float, a double or a bool");

public:
    // Throws std::invalid_argument for a mismatch such as SimpleStorage<int32_t>(FloatStorage).
    // CreateSimpleStorage only pairs matching types, so storages made there never throw.
    explicit SimpleStorage(StorageType type, T data = T()) : m_type(type), m_data(data)
    {
        if (!Suits(type))
            throw std::invalid_argument("storage type does not suit the value type");
    }

    StorageType GetStorageType() const override { return m_type; }
    T GetData() const { return m_data; }
    void SetData(T data) { m_data = data; }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            WritePropertyType(m_type, ar);
            // A bool goes out as one byte, 1 for true and 0 for false, so it takes the same size
            // whatever the archive does with bool.
            if constexpr (std::is_same_v<T, bool>)
                ar << static_cast<uint8_t>(m_data ? 1 : 0);
            else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t>) {
                // The same int32_t or uint32_t value is compressed for IntStorage and
                // UnsignedIntStorage, and written in the archive's plain form for LongStorage and
                // UnsignedLongStorage. The tag chosen at construction therefore decides the
                // layout.
                if (m_type == IntStorage || m_type == UnsignedIntStorage)
                    CompressionInteger::Write(m_data, ar);
                else
                    ar << m_data;
            } else
                ar << m_data;
            return;
        }
        // Loading mirrors storing and reads no tag. Any nonzero byte counts as true.
        if constexpr (std::is_same_v<T, bool>) {
            uint8_t byte = 0;
            ar >> byte;
            m_data = byte != 0;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            // The reader must match the form that was written: a LongStorage value read with
            // ReadInteger would consume the wrong bytes.
            if (m_type == IntStorage)
                m_data = CompressionInteger::ReadInteger(ar);
            else
                ar >> m_data;
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            if (m_type == UnsignedIntStorage)
                m_data = CompressionInteger::ReadUnsignedInteger(ar);
            else
                ar >> m_data;
        } else
            ar >> m_data;
    }

private:
    static constexpr bool Suits(StorageType type)
    {
        if constexpr (std::is_same_v<T, char>)
            return type == CharStorage;
        else if constexpr (std::is_same_v<T, unsigned char>)
            return type == UnsignedCharStorage;
        else if constexpr (std::is_same_v<T, int16_t>)
            return type == ShortStorage;
        else if constexpr (std::is_same_v<T, uint16_t>)
            return type == UnsignedShortStorage;
        else if constexpr (std::is_same_v<T, int32_t>)
            return type == IntStorage || type == LongStorage;
        else if constexpr (std::is_same_v<T, uint32_t>)
            return type == UnsignedIntStorage || type == UnsignedLongStorage;
        else if constexpr (std::is_same_v<T, float>)
            return type == FloatStorage;
        else if constexpr (std::is_same_v<T, double>)
            return type == DoubleStorage;
        else
            return type == BoolStorage;
    }

    StorageType m_type;
    T m_data;
};

} // namespace Orlun_MolecularDataModel
