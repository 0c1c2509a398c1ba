/*
 * Small helpers for the 3-D shapes' string properties: building read-write plain or boolean
 * properties, rendering and scanning booleans, radii and points, and fading a colour for
 * transparent drawing. The scanners write their output only after the whole text has been
 * accepted.
 */
#include "datamodel/graphics/GraphicProperty.h"

#include "datamodel/objects/Object.h"

#include <cmath>

namespace Orlun_MolecularDataModel::GraphicProperty {

namespace {

constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

} // namespace

ObjectProperty Plain(const char* name, const std::string& text)
{
    return ObjectProperty(name, text, readWrite, ObjectProperty::PlainProperty);
}

ObjectProperty Boolean(const char* name, const std::string& text)
{
    return ObjectProperty(name, text, readWrite, ObjectProperty::BooleanProperty);
}

const char* BooleanText(bool value)
{
    return value ? "True" : "False";
}

bool TransparentUnlessNo(const std::string& text)
{
    // Only "no" or "false", in any case, give false.
    return !Object::EqualsNoCase(text, "no") && !Object::EqualsNoCase(text, "false");
}

bool ScanTrueFalse(const std::string& text, bool& value)
{
    if (Object::EqualsNoCase(text, "true") || text == "1")
        value = true;
    else if (Object::EqualsNoCase(text, "false") || text == "0")
        value = false;
    else
        return false;
    return true;
}

bool ScanRadius(const std::string& text, float& radius)
{
    float read = 0.0f;
    // Negative and non-finite values are rejected, so "-1" and "inf" both fail without touching
    // radius.
    if (!ObjectProperty::ScanFloat(text, read) || !std::isfinite(read) || read < 0.0f)
        return false;
    radius = read;
    return true;
}

bool ScanPoint(const std::string& text, Point3d& point)
{
    float read[3];
    // Exactly three numbers are needed; any other count fails.
    if (ObjectProperty::ScanFloats(text, read, 3) != 3)
        return false;
    for (float value : read)
        if (!std::isfinite(value))
            return false;
    point.SetXYZ(read[0], read[1], read[2]);
    return true;
}

Color HalfTransparent(Color color)
{
    // Alpha 127 is about half opacity, and the colour's other channels are kept.
    color.SetA(static_cast<unsigned char>(127));
    return color;
}

} // namespace Orlun_MolecularDataModel::GraphicProperty
