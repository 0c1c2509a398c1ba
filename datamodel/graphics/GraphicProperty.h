#pragma once
// The property texts that the sphere, cylinder and isosurface objects share.

#include "core/Color.h"
#include "core/Point3d.h"
#include "datamodel/objects/ObjectProperty.h"

#include <string>

namespace Orlun_MolecularDataModel::GraphicProperty {

// Readable and writable, holding text.
ObjectProperty Plain(const char* name, const std::string& text);
ObjectProperty Boolean(const char* name, const std::string& text);

// "True" or "False".
const char* BooleanText(bool value);
// False for "no" or "false" in any case, true for any other text.
bool TransparentUnlessNo(const std::string& text);
// "true" or "false" in any case, or exactly "1" or "0"; false for any other
// text, leaving value alone.
bool ScanTrueFalse(const std::string& text, bool& value);
// A finite number that is not negative.
bool ScanRadius(const std::string& text, float& radius);
// Three finite numbers.
bool ScanPoint(const std::string& text, Point3d& point);

// The colour with A 127.
Color HalfTransparent(Color color);

} // namespace Orlun_MolecularDataModel::GraphicProperty
