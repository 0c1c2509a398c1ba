/*
 * Stores and reads an atom's position and velocity as two nested point properties, and applies the
 * position to an Atom3d. Storing writes the base properties first, then Position and Velocity.
 * Loading handles these two keys itself and passes every other key to the base class.
 */
#include "chemistry/AtomFrame.h"

#include "chemistry/StoredPoint.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/PlainClassFrame.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_PLAIN_MODEL_CLASS(AtomFrame, ObjectFrame)

namespace {
const char positionKey[] = "Position";
const char velocityKey[] = "Velocity";
} // namespace

AtomFrame::AtomFrame() = default;

AtomFrame::AtomFrame(const Point3d& position, const Point3d& velocity)
    : m_position(position), m_velocity(velocity)
{
}

AtomFrame::AtomFrame(const AtomFrame& other) = default;

AtomFrame::~AtomFrame() = default;

void AtomFrame::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                       Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
        WriteStoredPoint(ar, index, positionKey, m_position);
        WriteStoredPoint(ar, index, velocityKey, m_velocity);
        return;
    }
    // Loading dereferences storage, so it must be non-null for these keys.
    if (mode == modeValue && EqualsNoCase(key, positionKey)) {
        m_position = ReadStoredPoint(ar, *storage);
        return;
    }
    if (mode == modeValue && EqualsNoCase(key, velocityKey)) {
        m_velocity = ReadStoredPoint(ar, *storage);
        return;
    }
    ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
    // Counting adds the two points to whatever the base class reports.
    if (mode == modeCount)
        index += 2;
}

void AtomFrame::Apply(Object* target)
{
    if (target != nullptr && target->IsA(Atom3d::classType))
        static_cast<Atom3d*>(target)->SetXYZ(m_position);
}

} // namespace Orlun_MolecularDataModel
