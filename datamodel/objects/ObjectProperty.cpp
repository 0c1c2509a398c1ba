/*
 * Converts property values between their typed form and text, and holds the named, typed property
 * that objects list and that scripts read and set. Each ObjectProperty owns one Type object,
 * chosen by the constructor overload, and all text in and out goes through that Type's
 * GetStringValue and SetFromString. Copies deep-copy the Type through Copy. The scan helpers parse
 * numbers from the front of the text, and the field methods split points into named coordinates
 * for display.
 */
#include "datamodel/objects/ObjectProperty.h"

#include "platform/NumberText.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {

// Coordinate field names; Point2dType uses only the first two.
const char* const fieldNames[] = {"X", "Y", "Z"};

// Every coordinate field is shown with three decimals, whether it is held as float or double.
std::string FieldValue(double value)
{
    return NumberText::Format("%.3f", value);
}

} // namespace

int ObjectProperty::ScanReals(const std::string& text, double* values, int count)
{
    const char* p = text.c_str();
    int read = 0;
    while (read < count) {
        char* end = nullptr;
        const double value = NumberText::ToDouble(p, &end);
        if (end == p || !std::isfinite(value))
            break;
        values[read++] = value;
        p = end;
    }
    return read;
}

int ObjectProperty::ScanFloats(const std::string& text, float* values, int count)
{
    // A negative count gives an empty buffer, and ScanReals then reads nothing because its loop
    // needs read < count.
    std::vector<double> read(static_cast<size_t>(count > 0 ? count : 0));
    const int n = ScanReals(text, read.data(), count);
    int taken = 0;
    // Stops at the first value outside float range, so later values are dropped even when they
    // fit: "1 1e40 2" returns 1.
    while (taken < n && std::fabs(read[static_cast<size_t>(taken)]) <= FLT_MAX) {
        values[taken] = static_cast<float>(read[static_cast<size_t>(taken)]);
        ++taken;
    }
    return taken;
}

bool ObjectProperty::ScanInteger(const std::string& text, int32_t& value)
{
    const char* p = text.c_str();
    char* end = nullptr;
    // Cleared so that an ERANGE left over from an earlier call is not taken as this call's
    // overflow.
    errno = 0;
    const long read = NumberText::ToLong(p, &end, 10);
    // long may be wider than 32 bits, so the int32 range is checked as well: "3000000000" is
    // refused. Text after the number is not checked.
    if (end == p || errno == ERANGE || read < INT32_MIN || read > INT32_MAX)
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

bool ObjectProperty::ScanColor(const std::string& text, Color& color)
{
    // Color::SetRGB leaves a colour alone when it does not take the text, and a
    // text it takes sets R, G and B whatever they were: so the text was taken
    // exactly when two colours that differ in every byte come out alike.
    Color dark(0, 0, 0, 0);
    Color light(255, 255, 255, 255);
    dark.SetRGB(text);
    light.SetRGB(text);
    // Only R, G and B are compared, since alpha is excluded from the comparison. An untaken text
    // leaves dark at 0,0,0 and light at 255,255,255, so the two differ and the text is refused.
    if ((dark.GetRGB() & 0x00FFFFFFu) != (light.GetRGB() & 0x00FFFFFFu))
        return false;
    // The caller's colour is set only after the probe, so a refused text leaves it unchanged.
    color.SetRGB(text);
    return true;
}

// The default for one-field types. ObjectProperty::GetFieldName never reaches it when the count is
// at most one and uses the property name instead.
std::string ObjectProperty::Type::GetFieldName(int) const
{
    return {};
}

std::string ObjectProperty::Type::GetFieldValue(int) const
{
    return GetStringValue();
}

std::string ObjectProperty::BoolType::GetStringValue() const
{
    return m_value ? "TRUE" : "FALSE";
}

bool ObjectProperty::BoolType::SetFromString(const std::string& text)
{
    // Never refuses a text. Any text other than exactly "TRUE", including "true", stores false.
    m_value = text == "TRUE";
    return true;
}

std::string ObjectProperty::ColorType::GetStringValue() const
{
    return NumberText::Format("%d %d %d", m_value.GetR(), m_value.GetG(), m_value.GetB());
}

bool ObjectProperty::ColorType::SetFromString(const std::string& text)
{
    return ScanColor(text, m_value);
}

std::string ObjectProperty::DoubleType::GetStringValue() const
{
    return NumberText::Format("%.6f", m_value);
}

bool ObjectProperty::DoubleType::SetFromString(const std::string& text)
{
    // Needs one leading number; any text after it is ignored.
    return ScanReals(text, &m_value, 1) == 1;
}

std::string ObjectProperty::FloatType::GetStringValue() const
{
    return NumberText::Format("%.3f", static_cast<double>(m_value));
}

bool ObjectProperty::FloatType::SetFromString(const std::string& text)
{
    return ScanFloat(text, m_value);
}

std::string ObjectProperty::IntType::GetStringValue() const
{
    return NumberText::Format("%d", m_value);
}

bool ObjectProperty::IntType::SetFromString(const std::string& text)
{
    return ScanInteger(text, m_value);
}

std::string ObjectProperty::Point3dType::GetStringValue() const
{
    return GetFieldValue(0) + " " + GetFieldValue(1) + " " + GetFieldValue(2);
}

bool ObjectProperty::Point3dType::SetFromString(const std::string& text)
{
    float read[3];
    // Values are read as floats, so a coordinate outside float range ends the scan there.
    const int n = ScanFloats(text, read, 3);
    // A partial text updates only the leading coordinates: "5 6" sets X and Y and keeps Z.
    if (n > 0)
        m_value.SetX(read[0]);
    if (n > 1)
        m_value.SetY(read[1]);
    if (n > 2)
        m_value.SetZ(read[2]);
    return n > 0;
}

std::string ObjectProperty::Point3dType::GetFieldName(int index) const
{
    // An index out of range gives "-" rather than reading past the table.
    return index >= 0 && index < 3 ? fieldNames[index] : "-";
}

std::string ObjectProperty::Point3dType::GetFieldValue(int index) const
{
    const double values[] = {m_value.GetX(), m_value.GetY(), m_value.GetZ()};
    return index >= 0 && index < 3 ? FieldValue(values[index]) : "-";
}

std::string ObjectProperty::Point2dType::GetStringValue() const
{
    return GetFieldValue(0) + " " + GetFieldValue(1);
}

bool ObjectProperty::Point2dType::SetFromString(const std::string& text)
{
    double read[2];
    // Unlike Point3d, values stay double, so no float range limit applies.
    const int n = ScanReals(text, read, 2);
    for (int i = 0; i < n; ++i)
        m_value[i] = read[i];
    return n > 0;
}

std::string ObjectProperty::Point2dType::GetFieldName(int index) const
{
    return index >= 0 && index < 2 ? fieldNames[index] : "-";
}

std::string ObjectProperty::Point2dType::GetFieldValue(int index) const
{
    return index >= 0 && index < 2 ? FieldValue(m_value[index]) : "-";
}

bool ObjectProperty::StringType::SetFromString(const std::string& text)
{
    // An empty text is refused, so a string property cannot be cleared through SetStringValue.
    if (text.empty())
        return false;
    m_value = text;
    return true;
}

ObjectProperty::Array::Array(int size)
{
    // A zero or negative size gives an empty array.
    if (size > 0)
        resize(static_cast<size_t>(size));
}

ObjectProperty::ObjectProperty(const std::string& name, bool value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<BoolType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, const Color& value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<ColorType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, double value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<DoubleType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, float value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<FloatType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, int32_t value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<IntType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, const Point3d& value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<Point3dType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, const Point2d& value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<Point2dType>(value)), m_access(access), m_kind(kind)
{
}

ObjectProperty::ObjectProperty(const std::string& name, const std::string& value, int access, PropertyType kind)
    : m_name(name), m_value(std::make_unique<StringType>(value)), m_access(access), m_kind(kind)
{
}

// A null pointer is stored as the empty string.
ObjectProperty::ObjectProperty(const std::string& name, const char* value, int access, PropertyType kind)
    : ObjectProperty(name, std::string(value != nullptr ? value : ""), access, kind)
{
}

// A null prototype leaves the property without a value: GetType and GetStringValue then give empty
// text, and SetStringValue gives false.
ObjectProperty::ObjectProperty(const std::string& name, const Type* prototype, int access, PropertyType kind)
    : m_name(name), m_value(prototype != nullptr ? prototype->Copy() : nullptr), m_access(access), m_kind(kind)
{
}

// The value is deep-copied so that two properties never share one Type; m_allValues is copied as a
// whole.
ObjectProperty::ObjectProperty(const ObjectProperty& other)
    : m_name(other.m_name), m_value(other.m_value ? other.m_value->Copy() : nullptr), m_access(other.m_access),
      m_kind(other.m_kind), m_allValues(other.m_allValues)
{
}

ObjectProperty& ObjectProperty::operator=(const ObjectProperty& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_value.reset(other.m_value ? other.m_value->Copy() : nullptr);
        m_access = other.m_access;
        m_kind = other.m_kind;
        m_allValues = other.m_allValues;
    }
    return *this;
}

std::string ObjectProperty::GetType() const
{
    return m_value ? m_value->GetTypeName() : std::string();
}

std::string ObjectProperty::GetStringValue() const
{
    return m_value ? m_value->GetStringValue() : std::string();
}

bool ObjectProperty::SetStringValue(const std::string& text)
{
    return m_value && m_value->SetFromString(text);
}

int ObjectProperty::GetFieldCount() const
{
    return m_value ? m_value->GetFieldCount() : 0;
}

std::string ObjectProperty::GetFieldName(int index) const
{
    const int count = GetFieldCount();
    // Types with a single field, and indexes out of range, fall back to the property's own name,
    // so a caller can loop over GetFieldCount without special cases.
    if (count <= 1 || index < 0 || index >= count)
        return m_name;
    return m_value->GetFieldName(index);
}

std::string ObjectProperty::GetFieldValue(int index) const
{
    const int count = GetFieldCount();
    // Falls back like GetFieldName: the whole value stands for its only field.
    if (count <= 1 || index < 0 || index >= count)
        return GetStringValue();
    return m_value->GetFieldValue(index);
}

} // namespace Orlun_MolecularDataModel
