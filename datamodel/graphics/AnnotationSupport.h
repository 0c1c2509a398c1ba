#pragma once
// What the annotation classes share: font names, the pixel width handed to a
// primitive, and the byte blocks of the shapes' keyed form (point arrays,
// a 2-D point, a colour).

#include "core/Color.h"
#include "core/Point2d.h"
#include "core/TextPrimitive.h"

#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class PropertyStorageArchive;

namespace AnnotationSupport {

// "Times" and "Courier", compared exactly; any other text is Helvetica.
TextPrimitive::FontFamily FontFamilyFromName(const std::string& name);
// "Times", "Courier", or "Helvetica" for any other value.
const char* FontFamilyName(int family);
// "Helvetica", "Times" or "Courier" in any case; false for any other text.
bool ParseFontFamily(const std::string& text, TextPrimitive::FontFamily& family);

// A stored width as whole pixels: clamped to the int range first, since a
// float beyond it converts to an undefined value; not a number gives 1.
int PixelWidth(float width);

// A 5 by 5 pixel handle of a selected shape at p.
void AddHandle(DisplayList3D& list, const Point2d& p, const Color& color, unsigned id);

PropertyStorageArchive PointsBlock(const Point2d::Array& points);
PropertyStorageArchive PointBlock(const Point2d& point);
PropertyStorageArchive ColorBlock(const Color& color);

// Reading a block of the outer archive ar. Each gives false, leaving the
// value alone, for an empty block, a point array of fewer than minimumCount
// points or a count beyond the block's bytes.
bool ReadPoints(const CArchive& ar, const PropertyStorageArchive& block, Point2d::Array& points,
                size_t minimumCount);
bool ReadPoint(const CArchive& ar, const PropertyStorageArchive& block, Point2d& point);
bool ReadColor(const CArchive& ar, const PropertyStorageArchive& block, Color& color);

} // namespace AnnotationSupport

} // namespace Orlun_MolecularDataModel
