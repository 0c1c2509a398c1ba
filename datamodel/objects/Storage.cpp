/*
 * Implements the reading and writing shared by all keyed-form values. The getters switch on the
 * dynamic storage type and cast down to the matching SimpleStorage, string, archive, object or
 * pair storage. When the tag does not fit the request they throw CArchiveException with badClass.
 * The factories map a tag to a new empty storage of the right class. The write helpers forward to
 * CompressionObject and CompressionInteger to emit a property's number, name, array flag and value
 * in that order.
 */
#include "datamodel/objects/Storage.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/CompressionInteger.h"
#include "datamodel/objects/CompressionObject.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/SimpleStorage.h"
#include "platform/CArchive.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Orlun_MolecularDataModel {

namespace {

// Relies on the tag-to-type pairing that SimpleStorage's constructor enforces. Each caller
// switches on the tag first, so the cast matches the real type.
template <typename T>
T DataOf(const Storage& storage)
{
    return static_cast<const SimpleStorage<T>&>(storage).GetData();
}

} // namespace

// Every failed read reports badClass, whatever kind of mismatch caused it.
void Storage::ThrowBadValue()
{
    throw CArchiveException(CArchiveException::badClass);
}

bool Storage::IsOfClass(const Base* object, unsigned classType)
{
    return object->IsA(classType);
}

// Widens each integer tag to int64_t, which holds all of them without loss, including uint32_t
// values above INT32_MAX. A bool gives 0 or 1. Float, double, string, archive, object and pair
// tags throw.
int64_t Storage::GetInteger() const
{
    switch (GetStorageType()) {
    case CharStorage: return DataOf<char>(*this);
    case UnsignedCharStorage: return DataOf<unsigned char>(*this);
    case ShortStorage: return DataOf<int16_t>(*this);
    case UnsignedShortStorage: return DataOf<uint16_t>(*this);
    case IntStorage:
    case LongStorage: return DataOf<int32_t>(*this);
    case UnsignedIntStorage:
    case UnsignedLongStorage: return DataOf<uint32_t>(*this);
    case BoolStorage: return DataOf<bool>(*this) ? 1 : 0;
    default: ThrowBadValue();
    }
}

// Float and double values are returned directly. Any other tag goes through GetInteger, so an
// integer 7 gives 7.0 while a string tag still throws.
double Storage::GetDouble() const
{
    switch (GetStorageType()) {
    case FloatStorage: return DataOf<float>(*this);
    case DoubleStorage: return DataOf<double>(*this);
    default: return static_cast<double>(GetInteger());
    }
}

float Storage::GetFloat() const
{
    const double value = GetDouble();
    // Out of range becomes infinite, as the hardware would make it.
    if (std::isfinite(value) && std::fabs(value) > FLT_MAX)
        return std::copysign(std::numeric_limits<float>::infinity(), static_cast<float>(value > 0 ? 1 : -1));
    // NaN, infinities and in-range values convert directly: 1.5 gives 1.5f, whereas 1e39 has
    // already returned +infinity above.
    return static_cast<float>(value);
}

const std::string& Storage::GetText() const
{
    if (GetStorageType() != StringStorage)
        ThrowBadValue();
    return static_cast<const PropertyStorageString&>(*this).GetData();
}

const PropertyStorageArchive& Storage::GetArchive() const
{
    if (GetStorageType() != ArchiveStorage)
        ThrowBadValue();
    return static_cast<const PropertyStorageArchive&>(*this);
}

// which selects the first (0) or second (1) object of a pair; an object value accepts only 0. Any
// other combination or tag throws, so control never falls off the end.
Base* Storage::GetObject(int which) const
{
    if (GetStorageType() == ObjectStorage && which == 0)
        return static_cast<const PropertyStorageObject&>(*this).GetData();
    if (GetStorageType() == PairStorage && (which == 0 || which == 1))
        return static_cast<const PropertyStoragePair&>(*this).GetData(which);
    ThrowBadValue();
}

// The four compound tags are handled here. Every other tag goes to CreateSimpleStorage, which
// returns null for tags it does not know.
std::unique_ptr<Storage> Storage::CreateStorage(StorageType type)
{
    switch (type) {
    case ObjectStorage: return std::make_unique<PropertyStorageObject>();
    case StringStorage: return std::make_unique<PropertyStorageString>();
    case ArchiveStorage: return std::make_unique<PropertyStorageArchive>();
    case PairStorage: return std::make_unique<PropertyStoragePair>();
    default: return CreateSimpleStorage(type);
    }
}

std::unique_ptr<Storage> Storage::CreateSimpleStorage(StorageType type)
{
    switch (type) {
    case CharStorage: return std::make_unique<SimpleStorage<char>>(type);
    case UnsignedCharStorage: return std::make_unique<SimpleStorage<unsigned char>>(type);
    case ShortStorage: return std::make_unique<SimpleStorage<int16_t>>(type);
    case UnsignedShortStorage: return std::make_unique<SimpleStorage<uint16_t>>(type);
    case IntStorage:
    case LongStorage: return std::make_unique<SimpleStorage<int32_t>>(type);
    case UnsignedIntStorage:
    case UnsignedLongStorage: return std::make_unique<SimpleStorage<uint32_t>>(type);
    case FloatStorage: return std::make_unique<SimpleStorage<float>>(type);
    case DoubleStorage: return std::make_unique<SimpleStorage<double>>(type);
    case BoolStorage: return std::make_unique<SimpleStorage<bool>>(type);
    default: return nullptr;
    }
}

void Storage::WritePropertyType(StorageType type, CArchive& ar)
{
    CompressionObject::WritePropertyType(type, ar);
}

void Storage::WriteCompressedInteger(int32_t value, CArchive& ar)
{
    CompressionInteger::Write(value, ar);
}

void Storage::WriteCompressedInteger(uint32_t value, CArchive& ar)
{
    CompressionInteger::Write(value, ar);
}

int32_t Storage::ReadCompressedInteger(CArchive& ar)
{
    return CompressionInteger::ReadInteger(ar);
}

uint32_t Storage::ReadCompressedUnsignedInteger(CArchive& ar)
{
    return CompressionInteger::ReadUnsignedInteger(ar);
}

// Writes, in order, the property number, the name, a false array flag and the value, whose
// Serialize puts its tag before the data. index advances only afterwards, so it keeps counting the
// properties already written.
void Storage::WriteProperty(CArchive& ar, int& index, std::string_view key, Storage& value)
{
    CompressionObject::SetPropertyIndex(index);
    CompressionObject::WritePropertyName(key, index, ar);
    CompressionObject::WritePropertyArrayValue(false, ar);
    value.Serialize(ar);
    ++index;
}

// A negative count throws before anything is written, so no partial header is left in the archive.
// The count is written compressed. The return value is index before it advances: index 3 returns 3
// and leaves index at 4.
int Storage::WriteArrayProperty(CArchive& ar, int& index, std::string_view key, int count)
{
    if (count < 0)
        throw std::invalid_argument("negative element count");
    CompressionObject::SetPropertyIndex(index);
    CompressionObject::WritePropertyName(key, index, ar);
    CompressionObject::WritePropertyArrayValue(true, ar);
    CompressionInteger::Write(static_cast<int32_t>(count), ar);
    return index++;
}

// Elements carry no name or flag; only the property number is set before the value serializes
// itself. The caller therefore passes the number that WriteArrayProperty returned, and writes as
// many elements as the count it announced.
void Storage::WriteElement(CArchive& ar, int property, Storage& value)
{
    CompressionObject::SetPropertyIndex(property);
    value.Serialize(ar);
}

} // namespace Orlun_MolecularDataModel
