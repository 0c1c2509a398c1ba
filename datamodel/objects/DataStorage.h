#pragma once
// One typed value of an object's user property table: nothing, a pointer, an
// integer, a float, arrays of integers, floats or bytes, a text, or a reference
// to another model object by its identifier. Plain value class: copies duplicate
// the owned buffers.
//
// The integers are 32-bit ("long" in the stored form). Counts are 32-bit too.

#include <cstdint>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class Base;
class TreeNode;

class DataStorage {
public:
    enum StorageType {
        NoData = 0,
        PointerData = 1,    // not owned, never stored
        LongData = 2,
        LongArrayData = 3,  // owned
        FloatData = 4,
        FloatArrayData = 5, // owned
        TextData = 6,       // owned, NUL-terminated; count = length + 1
        ByteArrayData = 7,  // owned
        ObjectData = 8,     // the object's identifier
    };

    // Flag bits; a storage whose flags are all 0 is private.
    enum Flag : unsigned {
        Temporary = 1, // not saved
        Readable = 2,
        Writable = 4,
    };

    // Type 0, count 0, readable.
    DataStorage();
    DataStorage(void* pointer, unsigned flags);
    DataStorage(int32_t value, unsigned flags);
    // A null array or a count below 1 gives an empty array.
    DataStorage(int32_t count, const int32_t* values, unsigned flags);
    DataStorage(float value, unsigned flags);
    DataStorage(int32_t count, const float* values, unsigned flags);
    // A null text: count 0, no buffer.
    DataStorage(const char* text, unsigned flags);
    DataStorage(int32_t count, const unsigned char* bytes, unsigned flags);
    // Identifier 0 for a null object.
    DataStorage(const Base* object, unsigned flags);

    DataStorage(const DataStorage& other);
    // Takes the other's buffer over; the other is left holding nothing (type 0).
    DataStorage(DataStorage&& other) noexcept;
    DataStorage& operator=(const DataStorage& other);
    DataStorage& operator=(DataStorage&& other) noexcept;
    ~DataStorage();

    int GetType() const { return m_type; }
    int32_t GetCount() const { return m_count; }
    // Bytes of the value: 4 for the scalars and references, the buffer for arrays and texts.
    int32_t GetSize() const;
    unsigned GetFlags() const { return m_flags; }

    // Each answers true only for its own type and writes the outputs only then.
    // The arrays and the text are the storage's own buffers.
    bool Get(int32_t& value) const;
    bool Get(int32_t& count, int32_t*& values) const;
    bool Get(float& value) const;
    bool Get(int32_t& count, float*& values) const;
    // A pointer that came from a file is never handed out: it gives null.
    bool Get(void*& pointer) const;
    bool Get(char*& text) const;
    bool Get(int32_t& count, unsigned char*& bytes) const;
    // The live object with the stored identifier, or null when it is gone.
    bool Get(Base*& object) const;

    // Integers "%d", floats "%f", texts as they are; "" for the other types.
    std::string GetAsString() const;
    // "%*d", "%*.*f", "%*s"; "" for the other types.
    std::string GetAsString(int32_t width, int32_t precision) const;
    // Integers read like "%d", floats like "%f", texts copied; the other types
    // refuse. On success the value and the flags are replaced; a text that is
    // refused changes nothing.
    bool SetFromString(const std::string& text, unsigned flags);

    bool IsPrivate() const { return m_flags == 0; }
    // true clears every flag; false changes nothing.
    void SetPrivate(bool isPrivate);
    void SetTemporary(bool on) { SetFlag(Temporary, on); }
    void SetReadable(bool on) { SetFlag(Readable, on); }
    void SetWritable(bool on) { SetFlag(Writable, on); }
    bool IsTemporary() const { return (m_flags & Temporary) != 0; }
    bool IsReadable() const { return (m_flags & Readable) != 0; }
    bool IsWritable() const { return (m_flags & Writable) != 0; }

    // The stored form inside an object's property block: int32 type, int32 count,
    // the low byte of the flags, then the value (scalars 4 bytes, arrays and texts
    // GetSize() bytes, a pointer as 4 zero bytes). A reference is stored as the
    // identifier its object has while the archive is written (0 for none): the
    // keyed form writes each object under that identifier, so after reading,
    // ResolveReference finds the object read from the same archive. Until then a
    // reference read from an archive gives no object.
    void Serialize(CArchive& ar);
    // The same, but the legacy document form: a reference is an object of the
    // archive's object serialisation, shared with the rest of that document.
    void SerializeLegacy(CArchive& ar);
    // After a keyed read, while its identifier map is still there: turns a
    // reference read from the archive into the identifier of the object that the
    // read made for it (0 when the archive held no such object).
    void ResolveReference();
    // Inside the tree copy of root: a reference to a node of root's subtree is
    // turned to that node's copy, so that the copy refers within itself as the
    // original did (an undo checkpoint outlives the objects it was taken from).
    void ReferToCopy(const TreeNode* root);

private:
    // Packs and unpacks the scalar values that its entries hold in place.
    friend class Property;

    void SetFlag(unsigned flag, bool on);
    void CopyValue(const DataStorage& other);
    void Release();
    // The owned buffer of an array or a text, else null.
    void* Buffer() const;
    void SetText(const char* text);
    void Serialize(CArchive& ar, bool legacy);

    int32_t m_count;
    int32_t m_type;
    unsigned m_flags;
    // A reference read from an archive whose identifier is still the stored one.
    bool m_unresolved = false;
    // The one slot of the value; copied whole, whichever member is in use.
    union Value {
        void* pointer;
        int32_t number;
        float real;
        uint32_t oid;
        int32_t* numbers;
        float* reals;
        char* text;
        unsigned char* bytes;
    };
    Value m_value;
};

} // namespace Orlun_MolecularDataModel
