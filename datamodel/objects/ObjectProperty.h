#pragma once
// One value as the property sheets and grids show it: a name, a converter that
// holds the value and turns it into text and back, access flags, a kind that the
// user interface reads, and the values offered as choices.
//
// The text forms are those of the C library's printf and scanf, but never depend
// on the user's locale; the Scan helpers read numbers from the front of a text as
// scanf does ("%d", "%f", "%lf %lf ...") and are shared by every property text.

#include "core/Color.h"
#include "core/Point2d.h"
#include "core/Point3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class ObjectProperty {
public:
    // What the user interface offers for the value.
    enum PropertyType : int {
        PlainProperty = 0,
        ChoiceProperty = 1,  // one of GetAllValues
        BooleanProperty = 2, // true or false
        ColorProperty = 3,
        ElementProperty = 4,
        Point3dProperty = 5,
        Point2dProperty = 6,
    };

    // Access flag bits.
    enum Access : int {
        Readable = 1,
        Writable = 2,
    };

    // The value converter: holds the value, shows it as text and reads it back.
    class Type {
    public:
        virtual ~Type() = default;
        // A clone, value included.
        virtual Type* Copy() const = 0;
        virtual std::string GetStringValue() const = 0;
        // True on success; a text that is refused leaves the value unchanged.
        virtual bool SetFromString(const std::string& text) = 0;
        virtual std::string GetTypeName() const = 0;
        virtual int GetFieldCount() const { return 1; }
        virtual std::string GetFieldName(int index) const;
        virtual std::string GetFieldValue(int index) const;
    };

    // "TRUE" or "FALSE"; reading takes exactly "TRUE" as true and anything else
    // as false.
    class BoolType : public Type {
    public:
        explicit BoolType(bool value) : m_value(value) {}
        Type* Copy() const override { return new BoolType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "bool"; }

    private:
        bool m_value;
    };

    // The red, green and blue bytes "%d %d %d", read back as Color::SetRGB reads
    // a colour text (three integers clamped to 0 .. 255, or a colour name).
    class ColorType : public Type {
    public:
        explicit ColorType(const Color& value) : m_value(value) {}
        Type* Copy() const override { return new ColorType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "Color"; }

    private:
        Color m_value;
    };

    // "%.6f", read with "%lf".
    class DoubleType : public Type {
    public:
        explicit DoubleType(double value) : m_value(value) {}
        Type* Copy() const override { return new DoubleType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "double"; }

    private:
        double m_value;
    };

    // "%.3f", read with "%f".
    class FloatType : public Type {
    public:
        explicit FloatType(float value) : m_value(value) {}
        Type* Copy() const override { return new FloatType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "float"; }

    private:
        float m_value;
    };

    // "%d" both ways.
    class IntType : public Type {
    public:
        explicit IntType(int32_t value) : m_value(value) {}
        Type* Copy() const override { return new IntType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "int"; }

    private:
        int32_t m_value;
    };

    // Fields "X", "Y", "Z" shown "%.3f"; read with "%lf %lf %lf", the
    // components read are set (at least one for success).
    class Point3dType : public Type {
    public:
        explicit Point3dType(const Point3d& value) : m_value(value) {}
        Type* Copy() const override { return new Point3dType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "Point3d"; }
        int GetFieldCount() const override { return 3; }
        std::string GetFieldName(int index) const override;
        std::string GetFieldValue(int index) const override;

    private:
        Point3d m_value;
    };

    // Fields "X", "Y" shown "%.3f"; read with "%lf %lf" like Point3dType.
    class Point2dType : public Type {
    public:
        explicit Point2dType(const Point2d& value) : m_value(value) {}
        Type* Copy() const override { return new Point2dType(*this); }
        std::string GetStringValue() const override;
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "Point2d"; }
        int GetFieldCount() const override { return 2; }
        std::string GetFieldName(int index) const override;
        std::string GetFieldValue(int index) const override;

    private:
        Point2d m_value;
    };

    // The text itself; an empty text is refused.
    class StringType : public Type {
    public:
        explicit StringType(std::string value) : m_value(std::move(value)) {}
        Type* Copy() const override { return new StringType(*this); }
        std::string GetStringValue() const override { return m_value; }
        bool SetFromString(const std::string& text) override;
        std::string GetTypeName() const override { return "CString"; }

    private:
        std::string m_value;
    };

    class Array : public std::vector<ObjectProperty> {
    public:
        Array() = default;
        // Presized with size empty properties.
        explicit Array(int size);
    };

    // No converter: empty name, type and value.
    ObjectProperty() = default;
    ObjectProperty(const std::string& name, bool value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, const Color& value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, double value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, float value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, int32_t value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, const Point3d& value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, const Point2d& value, int access, PropertyType kind);
    ObjectProperty(const std::string& name, const std::string& value, int access, PropertyType kind);
    // A text, not a bool.
    ObjectProperty(const std::string& name, const char* value, int access, PropertyType kind);
    // A clone of prototype (none when null).
    ObjectProperty(const std::string& name, const Type* prototype, int access, PropertyType kind);
    ObjectProperty(const ObjectProperty& other);
    ObjectProperty& operator=(const ObjectProperty& other);
    ObjectProperty(ObjectProperty&&) noexcept = default;
    ObjectProperty& operator=(ObjectProperty&&) noexcept = default;
    virtual ~ObjectProperty() = default;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // The converter's type name; "" without one.
    std::string GetType() const;
    // The value as text; "" without a converter.
    std::string GetStringValue() const;
    // Sets the converter's value from text; false without a converter.
    bool SetStringValue(const std::string& text);
    bool IsReadable() const { return (m_access & Readable) != 0; }
    bool IsWritable() const { return (m_access & Writable) != 0; }
    PropertyType GetPropertyType() const { return m_kind; }
    void SetAllValues(const std::vector<std::string>& values) { m_allValues = values; }
    void GetAllValues(std::vector<std::string>& values) const { values = m_allValues; }

    // The converter's field count; 0 without a converter.
    int GetFieldCount() const;
    // The converter's field name for a field of a value with several; the
    // property name otherwise.
    std::string GetFieldName(int index) const;
    // The converter's field value for a field of a value with several; the
    // whole value otherwise.
    std::string GetFieldValue(int index) const;

    // Reads up to count numbers from the front of text, separated by white space,
    // as "%lf %lf ..." does; returns how many were read. A number that is not
    // finite ends the read.
    static int ScanReals(const std::string& text, double* values, int count);
    // The same for float values: a number beyond the float range ends the read.
    static int ScanFloats(const std::string& text, float* values, int count);
    static bool ScanFloat(const std::string& text, float& value) { return ScanFloats(text, &value, 1) == 1; }
    // One integer from the front of text, as "%d" does; false when there is none
    // or it is beyond the 32-bit range.
    static bool ScanInteger(const std::string& text, int32_t& value);
    // Sets R, G and B (A too for a colour name) as Color::SetRGB reads a colour
    // text, and answers whether the text was taken; an ignored text changes nothing.
    static bool ScanColor(const std::string& text, Color& color);

private:
    std::string m_name;
    std::unique_ptr<Type> m_value;
    int m_access = 0;
    PropertyType m_kind = PlainProperty;
    std::vector<std::string> m_allValues;
};

} // namespace Orlun_MolecularDataModel
