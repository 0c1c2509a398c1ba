/*
 * Helpers shared by the overlay shapes: mapping font family names to values and back, turning a
 * stored float width into whole pixels, drawing a selection handle, and packing points and colours
 * into keyed byte blocks and reading them back. Each writer puts its value inside an embedded
 * archive. The matching reader checks the block's length before it reads, so a short or empty
 * block leaves the caller's value as it was.
 */
#include "datamodel/graphics/AnnotationSupport.h"

#include "core/DisplayList3D.h"
#include "core/Rect2DPrimitive.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "platform/CArchive.h"

#include <climits>
#include <cmath>

namespace Orlun_MolecularDataModel::AnnotationSupport {

namespace {

// Bytes of one serialized Point2d, two doubles; the readers use it to size-check blocks.
constexpr uint64_t pointBytes = 2 * sizeof(double);

} // namespace

TextPrimitive::FontFamily FontFamilyFromName(const std::string& name)
{
    if (name == "Times")
        return TextPrimitive::Times;
    if (name == "Courier")
        return TextPrimitive::Courier;
    return TextPrimitive::Helvetica;
}

const char* FontFamilyName(int family)
{
    if (family == TextPrimitive::Times)
        return "Times";
    if (family == TextPrimitive::Courier)
        return "Courier";
    return "Helvetica";
}

bool ParseFontFamily(const std::string& text, TextPrimitive::FontFamily& family)
{
    // Each known family's name comes from FontFamilyName, so parsing accepts exactly the names
    // that FontFamilyName produces, compared without regard to case.
    for (const TextPrimitive::FontFamily known : {TextPrimitive::Helvetica, TextPrimitive::Times, TextPrimitive::Courier})
        if (Object::EqualsNoCase(text, FontFamilyName(known))) {
            family = known;
            return true;
        }
    return false;
}

int PixelWidth(float width)
{
    if (std::isnan(width))
        return 1;
    // Casting a float outside the int range is undefined, so the value is clamped first; the cast
    // then truncates toward zero, e.g. 2.7 gives 2 and 1e12 gives INT_MAX.
    const double clamped = std::fmin(std::fmax(static_cast<double>(width), INT_MIN), INT_MAX);
    return static_cast<int>(clamped);
}

void AddHandle(DisplayList3D& list, const Point2d& p, const Color& color, unsigned id)
{
    // The handle sits at z = 0 in the overlay plane.
    list.Add(Rect2DPrimitive(Point3d(p.GetX(), p.GetY(), 0.0), color, 5, 5, id));
}

PropertyStorageArchive PointsBlock(const Point2d::Array& points)
{
    PropertyStorageArchive block;
    block.WriteEmbeddedArchive([&](CArchive& inner) {
        // WriteCount produces the variable-width count that ReadPoints decodes by hand.
        inner.WriteCount(static_cast<uint32_t>(points.size()));
        for (const Point2d& p : points)
            inner << p;
    });
    return block;
}

PropertyStorageArchive PointBlock(const Point2d& point)
{
    PropertyStorageArchive block;
    block.WriteEmbeddedArchive([&](CArchive& inner) { inner << point; });
    return block;
}

PropertyStorageArchive ColorBlock(const Color& color)
{
    PropertyStorageArchive block;
    block.WriteEmbeddedArchive([&](CArchive& inner) { inner << color.GetRGB(); });
    return block;
}

bool ReadPoints(const CArchive& ar, const PropertyStorageArchive& block, Point2d::Array& points, size_t minimumCount)
{
    if (block.GetLength() == 0)
        return false;
    bool read = false;
    block.ReadEmbeddedArchive(ar, [&](CArchive& inner) {
        // The count form by hand: a cut-off count leaves the field too.
        if (inner.GetBytesLeft() < sizeof(uint16_t))
            return;
        uint16_t shortCount = 0;
        inner >> shortCount;
        uint32_t count = shortCount;
        if (shortCount == 0xFFFF) {
            if (inner.GetBytesLeft() < sizeof(uint32_t))
                return;
            inner >> count;
        }
        // Dividing the remaining bytes avoids overflow in count * 16. With 40 bytes left and count
        // 3, 40 / 16 = 2 < 3, so the block is rejected.
        if (count < minimumCount || inner.GetBytesLeft() / pointBytes < count)
            return;
        Point2d::Array stored(count);
        for (Point2d& p : stored)
            inner >> p;
        // The points are read into a local array and moved into place only once every point is
        // read, so a rejected block leaves points untouched.
        points = std::move(stored);
        read = true;
    });
    return read;
}

bool ReadPoint(const CArchive& ar, const PropertyStorageArchive& block, Point2d& point)
{
    // The block must hold at least one full point (16 bytes) before anything is read.
    if (static_cast<uint64_t>(block.GetLength()) < pointBytes)
        return false;
    block.ReadEmbeddedArchive(ar, [&](CArchive& inner) { inner >> point; });
    return true;
}

bool ReadColor(const CArchive& ar, const PropertyStorageArchive& block, Color& color)
{
    if (static_cast<size_t>(block.GetLength()) < sizeof(uint32_t))
        return false;
    block.ReadEmbeddedArchive(ar, [&](CArchive& inner) {
        uint32_t rgba = 0;
        inner >> rgba;
        color.SetRGB(rgba);
    });
    return true;
}

} // namespace Orlun_MolecularDataModel::AnnotationSupport
