// Displayed properties: the value converters and their text forms.

#include "datamodel/objects/ObjectProperty.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

// Builds a readable and writable plain property from a converter passed by pointer. The property
// works on its own clone, so setting it leaves the prototype unchanged.
ObjectProperty Plain(const std::string& name, const ObjectProperty::Type& value)
{
    return ObjectProperty(name, &value, ObjectProperty::Readable | ObjectProperty::Writable,
                          ObjectProperty::PlainProperty);
}

// Each row checks the type name and shown text, then sets from a text and checks the result; a
// refused text leaves the value as shown. Doubles show six decimals and floats three. Numbers are
// read from the start of the text, so "2.5e-1 m" gives 0.25, " 42 units" gives 42 and "4.9" gives
// the int 4. Text with no number, a float out of range such as "1e40", an infinity in a point, or
// an empty string is refused.
TEST(ObjectProperty, ConvertersShowAndReadTheirValues)
{
    const struct {
        ObjectProperty property;
        const char* type;
        const char* shown;
        const char* text; // set from this
        bool ok;
        const char* after;
    } cases[] = {
        {ObjectProperty("b", true, 3, ObjectProperty::BooleanProperty), "bool", "TRUE", "FALSE", true, "FALSE"},
        // Case-sensitive: anything but TRUE is false.
        {ObjectProperty("b", false, 3, ObjectProperty::BooleanProperty), "bool", "FALSE", "true", true, "FALSE"},
        {ObjectProperty("b", false, 3, ObjectProperty::BooleanProperty), "bool", "FALSE", "TRUE", true, "TRUE"},
        {ObjectProperty("c", Color(255, 128, 0), 3, ObjectProperty::ColorProperty), "Color", "255 128 0",
         "10 20 30", true, "10 20 30"},
        {ObjectProperty("d", 1.0 / 3.0, 3, ObjectProperty::PlainProperty), "double", "0.333333", "2.5e-1 m", true,
         "0.250000"},
        {ObjectProperty("d", 2.0, 3, ObjectProperty::PlainProperty), "double", "2.000000", "m", false, "2.000000"},
        {ObjectProperty("f", 1.25f, 3, ObjectProperty::PlainProperty), "float", "1.250", "-0.5", true, "-0.500"},
        {ObjectProperty("f", 1.25f, 3, ObjectProperty::PlainProperty), "float", "1.250", "1e40", false, "1.250"},
        {ObjectProperty("i", int32_t(-7), 3, ObjectProperty::PlainProperty), "int", "-7", " 42 units", true, "42"},
        {ObjectProperty("i", int32_t(-7), 3, ObjectProperty::PlainProperty), "int", "-7", "4.9", true, "4"},
        {ObjectProperty("i", int32_t(-7), 3, ObjectProperty::PlainProperty), "int", "-7", "units", false, "-7"},
        {ObjectProperty("p", Point3d(1, 2.5, -3), 3, ObjectProperty::Point3dProperty), "Point3d",
         "1.000 2.500 -3.000", "4 5 6", true, "4.000 5.000 6.000"},
        // The numbers read are taken; one is enough.
        {ObjectProperty("p", Point3d(1, 2, 3), 3, ObjectProperty::Point3dProperty), "Point3d", "1.000 2.000 3.000",
         "7 8", true, "7.000 8.000 3.000"},
        {ObjectProperty("p", Point3d(1, 2, 3), 3, ObjectProperty::Point3dProperty), "Point3d", "1.000 2.000 3.000",
         "x 8", false, "1.000 2.000 3.000"},
        {ObjectProperty("q", Point2d(0.5, -1), 3, ObjectProperty::Point2dProperty), "Point2d", "0.500 -1.000",
         "3 4", true, "3.000 4.000"},
        {ObjectProperty("q", Point2d(0.5, -1), 3, ObjectProperty::Point2dProperty), "Point2d", "0.500 -1.000",
         "inf 4", false, "0.500 -1.000"},
        {ObjectProperty("s", "text", 3, ObjectProperty::PlainProperty), "CString", "text", "new", true, "new"},
        {ObjectProperty("s", std::string("text"), 3, ObjectProperty::PlainProperty), "CString", "text", "", false,
         "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " from " + c.text);
        // Working on a copy leaves the const table unchanged for the checks.
        ObjectProperty p = c.property;
        EXPECT_EQ(p.GetType(), c.type);
        EXPECT_EQ(p.GetStringValue(), c.shown);
        EXPECT_EQ(p.SetStringValue(c.text), c.ok);
        EXPECT_EQ(p.GetStringValue(), c.after);
    }
}

TEST(ObjectProperty, ColorReadsBackWhatItShows)
{
    // The alpha of 9 has no place in the text, which shows three bytes.
    ObjectProperty color("Color", Color(200, 100, 50, 9), 3, ObjectProperty::ColorProperty);
    const std::string shown = color.GetStringValue();
    EXPECT_EQ(shown, "200 100 50");
    ASSERT_TRUE(color.SetStringValue(shown));
    EXPECT_EQ(color.GetStringValue(), shown);

    // Fractions are not bytes: the old fraction text is refused, not misread.
    EXPECT_FALSE(color.SetStringValue("1 0.5 0"));
    EXPECT_EQ(color.GetStringValue(), shown);
    EXPECT_FALSE(color.SetStringValue("purple"));
    // Two numbers are refused here, unlike a Point3d, which takes the ones it reads.
    EXPECT_FALSE(color.SetStringValue("1 2"));
    EXPECT_EQ(color.GetStringValue(), shown);
    // The colour text form: clamped bytes and colour names.
    EXPECT_TRUE(color.SetStringValue("300 -5 128"));
    EXPECT_EQ(color.GetStringValue(), "255 0 128");
    EXPECT_TRUE(color.SetStringValue("Cyan"));
    EXPECT_EQ(color.GetStringValue(), "0 255 255");
}

// For the colour words and the all-255 or all-0 texts, the start colour already equals the result,
// so only the return value shows they were taken. A leading blank and trailing words do not stop a
// text.
TEST(ObjectProperty, ScanColorTellsATakenTextFromAnIgnoredOne)
{
    // Texts that set the colour it already has are taken all the same.
    const char* taken[] = {"255 255 255", "white", "0 0 0", "black", " 1 2 3 rest"};
    for (const char* text : taken) {
        // Texts starting with 'b' or '0' start from black and the rest from white, so " 1 2 3
        // rest" begins as white.
        Color c = text[0] == 'b' || text[0] == '0' ? Color::Black() : Color::White();
        EXPECT_TRUE(ObjectProperty::ScanColor(text, c)) << text;
    }
    const char* ignored[] = {"", "gray", "1,2,3", "1 2", "x 1 2 3"};
    for (const char* text : ignored) {
        // Each ignored text (an unknown name, commas, two numbers or a leading word) must leave
        // all four components as they were, alpha 4 included.
        Color c(1, 2, 3, 4);
        EXPECT_FALSE(ObjectProperty::ScanColor(text, c)) << text;
        EXPECT_EQ(c, Color(1, 2, 3, 4)) << text;
    }
}

TEST(ObjectProperty, FieldsOfPoints)
{
    // A Point3d has the fields X, Y and Z. An index outside 0..2 gives the property's own name,
    // and for values the whole text, as index 3 shows.
    const ObjectProperty point("Position", Point3d(1, 2.5, -3), 3, ObjectProperty::Point3dProperty);
    EXPECT_EQ(point.GetFieldCount(), 3);
    EXPECT_EQ(point.GetFieldName(0), "X");
    EXPECT_EQ(point.GetFieldName(1), "Y");
    EXPECT_EQ(point.GetFieldName(2), "Z");
    EXPECT_EQ(point.GetFieldName(5), "Position");
    EXPECT_EQ(point.GetFieldName(-1), "Position");
    EXPECT_EQ(point.GetFieldValue(2), "-3.000");
    EXPECT_EQ(point.GetFieldValue(3), "1.000 2.500 -3.000");

    const ObjectProperty flat("XY", Point2d(1, 2), 3, ObjectProperty::Point2dProperty);
    EXPECT_EQ(flat.GetFieldCount(), 2);
    EXPECT_EQ(flat.GetFieldName(1), "Y");
    EXPECT_EQ(flat.GetFieldName(2), "XY");
    EXPECT_EQ(flat.GetFieldValue(0), "1.000");

    // A one-field value answers with the property itself.
    const ObjectProperty number("Count", int32_t(4), 1, ObjectProperty::PlainProperty);
    EXPECT_EQ(number.GetFieldCount(), 1);
    EXPECT_EQ(number.GetFieldName(0), "Count");
    EXPECT_EQ(number.GetFieldValue(0), "4");

    // The converter's own answers for indices outside its fields.
    const ObjectProperty::Point3dType converter(Point3d(1, 2, 3));
    EXPECT_EQ(converter.GetFieldName(3), "-");
    EXPECT_EQ(converter.GetFieldValue(3), "-");
}

TEST(ObjectProperty, EmptyPropertyAndAccess)
{
    // A default property has no converter: everything reads empty, it has no fields, and setting
    // fails.
    ObjectProperty empty;
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetType(), "");
    EXPECT_EQ(empty.GetStringValue(), "");
    EXPECT_EQ(empty.GetFieldCount(), 0);
    EXPECT_FALSE(empty.SetStringValue("1"));
    EXPECT_FALSE(empty.IsReadable());
    EXPECT_FALSE(empty.IsWritable());
    const ObjectProperty::Type* noConverter = nullptr;
    // A null converter pointer gives the same empty type as the default property.
    EXPECT_EQ(ObjectProperty("n", noConverter, 3, ObjectProperty::PlainProperty).GetType(), "");

    // Readable and Writable are separate flags, and each can be given alone.
    const ObjectProperty readOnly("Parent", "p", ObjectProperty::Readable, ObjectProperty::PlainProperty);
    EXPECT_TRUE(readOnly.IsReadable());
    EXPECT_FALSE(readOnly.IsWritable());
    const ObjectProperty writeOnly("W", "p", ObjectProperty::Writable, ObjectProperty::PlainProperty);
    EXPECT_FALSE(writeOnly.IsReadable());
    EXPECT_TRUE(writeOnly.IsWritable());
}

TEST(ObjectProperty, CopiesCloneTheConverterAndTheChoices)
{
    // Copy construction and assignment both clone the converter and the choice list. Renaming the
    // original, changing its value and clearing its choices afterwards leaves both copies as they
    // were.
    ObjectProperty original("Orientation", "First Angle", 3, ObjectProperty::ChoiceProperty);
    original.SetAllValues({"First Angle", "Second Angle"});
    ObjectProperty copy(original);
    ObjectProperty assigned;
    assigned = original;
    ASSERT_TRUE(original.SetStringValue("Second Angle"));
    original.SetName("Renamed");
    original.SetAllValues({});

    for (const ObjectProperty* p : {&copy, &assigned}) {
        EXPECT_EQ(p->GetName(), "Orientation");
        EXPECT_EQ(p->GetStringValue(), "First Angle");
        EXPECT_EQ(p->GetPropertyType(), ObjectProperty::ChoiceProperty);
        EXPECT_TRUE(p->IsWritable());
        std::vector<std::string> values;
        p->GetAllValues(values);
        EXPECT_EQ(values, (std::vector<std::string>{"First Angle", "Second Angle"}));
    }

    // From a prototype: the property owns a clone.
    const ObjectProperty::IntType prototype(5);
    ObjectProperty fromPrototype = Plain("n", prototype);
    ASSERT_TRUE(fromPrototype.SetStringValue("6"));
    EXPECT_EQ(prototype.GetStringValue(), "5");

    // Array(n) makes n default properties, copying an array copies its entries' values, and a
    // negative size gives an empty array.
    ObjectProperty::Array array(3);
    EXPECT_EQ(array.size(), 3u);
    array[1] = original;
    ObjectProperty::Array other = array;
    EXPECT_EQ(other[1].GetStringValue(), "Second Angle");
    EXPECT_EQ(ObjectProperty::Array(-2).size(), 0u);
}

// The German locale writes decimal commas, yet texts are still read and written with a point.
TEST(ObjectProperty, TextsIgnoreTheLocale)
{
    // The result of setlocale is copied into a string because a later setlocale call may overwrite
    // the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // If the locale is missing, setlocale returns null and changes nothing, so the ASSERT can stop
    // the test without a restore.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    ObjectProperty p("p", Point3d(0, 0, 0), 3, ObjectProperty::Point3dProperty);
    const bool ok = p.SetStringValue("1.5 2.25 3");
    const std::string shown = p.GetStringValue();
    const std::string d = ObjectProperty("d", 0.5, 3, ObjectProperty::PlainProperty).GetStringValue();
    // The results are held in variables so the old locale is restored before any of them is
    // checked.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(ok);
    EXPECT_EQ(shown, "1.500 2.250 3.000");
    EXPECT_EQ(d, "0.500000");
}

TEST(ObjectProperty, ScanHelpers)
{
    // ScanReals reads blank- or tab-separated numbers up to the given count and returns how many
    // it took. It stops at the first text that is not a number. So "5,6" takes only 5 and leaves
    // values[1] at 2 from the previous call, and "nan 1" takes nothing.
    double values[3] = {9, 9, 9};
    EXPECT_EQ(ObjectProperty::ScanReals("1 2\t3 4", values, 3), 3);
    EXPECT_EQ(values[2], 3.0);
    EXPECT_EQ(ObjectProperty::ScanReals("5,6", values, 3), 1);
    EXPECT_EQ(values[0], 5.0);
    EXPECT_EQ(values[1], 2.0);
    EXPECT_EQ(ObjectProperty::ScanReals("nan 1", values, 3), 0);

    // ScanInteger accepts a sign and the full int32_t range. 2147483648, one past the maximum, and
    // the empty text both fail and leave i at its last value, INT32_MIN.
    int32_t i = 3;
    EXPECT_TRUE(ObjectProperty::ScanInteger("+12", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(ObjectProperty::ScanInteger("-2147483648", i));
    EXPECT_EQ(i, INT32_MIN);
    EXPECT_FALSE(ObjectProperty::ScanInteger("2147483648", i));
    EXPECT_FALSE(ObjectProperty::ScanInteger("", i));
    EXPECT_EQ(i, INT32_MIN);
}

} // namespace
} // namespace Orlun_MolecularDataModel
