/*
 * Rows walks the objects below a start object, drops bonds and turns each remaining object into
 * one line through Row, so a test can compare two trees as vectors of strings, order included. Row
 * writes the class name, label and parent first. It then adds fields by testing the object against
 * each kind with IsA; several tests can match one object, so its fields add up in the order
 * written. ColourName gives known feature colours as words and any other colour as hexadecimal.
 */
#pragma once
// A pharmacophore tree as lines of a table, to compare whole trees: class,
// label, parent's class and label, and what the readers set on each kind.

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AcceptorFeature.h"
#include "datamodel/monitors/AngleFeature.h"
#include "datamodel/monitors/DonorFeature.h"
#include "datamodel/monitors/DistanceFeature.h"
#include "datamodel/monitors/ExclusionFeature.h"
#include "datamodel/monitors/LocationFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/QueryAtom.h"
#include "datamodel/monitors/QueryOp.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/DescendentIterator.h"
#include "platform/NumberText.h"

#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel::QuendraTree {

// Scans the table in order and returns the first name whose colour compares equal; a colour
// matching none, say one whose GetRGB is 0x00ff8000, comes back as its eight zero-padded
// hexadecimal digits, "00ff8000".
inline std::string ColourName(const Color& colour)
{
    const std::pair<Color, const char*> names[] = {
        {PointFeature::NegativeColor, "negative"},
        {PointFeature::PositiveColor, "positive"},
        {PointFeature::HydrophobeColor, "hydrophobe"},
        {PointFeature::HydrophobeAromaticColor, "hydrophobe-aromatic"},
        {PointFeature::HydrophobeAliphaticColor, "hydrophobe-aliphatic"},
        {PointFeature::RingAromaticColor, "ring-aromatic"},
        {AcceptorFeature::AcceptorColor, "acceptor"},
        {DonorFeature::DonorColor, "donor"},
        {Color(0, 255, 0, 0), "green"},
    };
    for (const auto& [known, name] : names)
        if (colour == known)
            return name;
    return NumberText::Format("%08x", static_cast<unsigned>(colour.GetRGB()));
}

inline std::string Row(const Object* object)
{
    // An object without a parent leaves its row ending in "<- ", so a top object still gives a
    // well-formed line.
    const auto* parent = static_cast<const Object*>(object->GetParent());
    std::string row = std::string(object->GetClassName()) + " '" + object->GetLabel() + "' <- " +
                      (parent != nullptr ? std::string(parent->GetClassName()) + " '" + parent->GetLabel() + "'" : "");
    // QueryAtom and QueryOp are tested with else, so at most one of list= and op= is written; op
    // is printed as its integer value and root as 1 or 0.
    if (object->IsA(QueryAtom::classType)) {
        row += " list=" + static_cast<const QueryAtom*>(object)->GetList();
    } else if (object->IsA(QueryOp::classType)) {
        const auto* op = static_cast<const QueryOp*>(object);
        row += NumberText::Format(" op=%d root=%d", static_cast<int>(op->GetOp()), op->GetRoot() ? 1 : 0);
    }
    if (object->IsA(PointFeature::classType))
        row += " type=" + static_cast<const PointFeature*>(object)->GetType();
    // Coordinates are written to two decimals for geometric objects other than QueryOp,
    // ShapeFeature and Molecule, so those rows carry no at= field, and position changes below
    // 0.005 do not show.
    if (object->IsA(Geometric::classType) && !object->IsA(QueryOp::classType) && !object->IsA(ShapeFeature::classType) &&
        !object->IsA(Molecule::classType)) {
        const Point3d p = static_cast<const Geometric*>(object)->GetXYZ();
        row += NumberText::Format(" at=%.2f,%.2f,%.2f", p.GetX(), p.GetY(), p.GetZ());
    }
    // Distance and angle bounds share one format, so only the class name at the row's start tells
    // them apart.
    if (object->IsA(DistanceFeature::classType))
        row += NumberText::Format(" bounds=%.2f,%.2f", static_cast<const DistanceFeature*>(object)->GetLower(),
                                  static_cast<const DistanceFeature*>(object)->GetUpper());
    if (object->IsA(AngleFeature::classType))
        row += NumberText::Format(" bounds=%.2f,%.2f", static_cast<const AngleFeature*>(object)->GetLower(),
                                  static_cast<const AngleFeature*>(object)->GetUpper());
    if (object->IsA(LocationFeature::classType))
        row += NumberText::Format(" r=%.2f", static_cast<const LocationFeature*>(object)->GetRadius());
    if (object->IsA(ExclusionFeature::classType))
        row += NumberText::Format(" r=%.2f", static_cast<const ExclusionFeature*>(object)->GetRadius());
    if (object->IsA(ShapeFeature::classType))
        row += NumberText::Format(" points=%d tol=%.2f",
                                  static_cast<int>(static_cast<const ShapeFeature*>(object)->GetPositions().size()),
                                  static_cast<const ShapeFeature*>(object)->GetSimilarityTolerance());
    row += " colour=" + ColourName(object->GetColor());
    if (!object->IsVisible())
        row += " hidden";
    return row;
}

inline std::vector<std::string> Rows(const Object* start)
{
    std::vector<std::string> rows;
    DescendentIterator walk(start, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        if (!object->IsA(Bond::classType))
            rows.push_back(Row(object));
    return rows;
}

} // namespace Orlun_MolecularDataModel::QuendraTree
