#pragma once
// The pick points of the fast pictures of atoms and bonds, from their
// coordinates: what drawing their extents gives, without the drawing, which a
// large model makes costly.

#include "core/Point3d.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class Object;

class ExtentPoints {
public:
    // Appends the pick points of object's fast picture and answers true for an
    // atom or a bond whose coordinates tell them; false for any other object,
    // and for a selected atom, an atom without visible bonds and a periodic
    // bond, whose pictures only drawing tells.
    static bool Add(const Object& object, std::vector<Point3d>& points);
};

} // namespace Orlun_MolecularDataModel
