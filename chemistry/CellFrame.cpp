/*
 * Stores and reads a crystal cell's angles and lengths as two nested point properties, and applies
 * them to a Cell3d. Storing writes the base properties, then Angles and Lengths. Loading handles
 * these two keys itself and passes the rest to the base class.
 */
#include "chemistry/CellFrame.h"

#include "chemistry/StoredPoint.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/objects/PlainClassFrame.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_PLAIN_MODEL_CLASS(CellFrame, ObjectFrame)

namespace {
const char anglesKey[] = "Angles";
const char lengthsKey[] = "Lengths";
} // namespace

CellFrame::CellFrame() = default;

CellFrame::CellFrame(const Point3d& angles, const Point3d& lengths) : m_angles(angles), m_lengths(lengths) {}

CellFrame::CellFrame(const CellFrame& other) = default;

CellFrame::~CellFrame() = default;

void CellFrame::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                       Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
        WriteStoredPoint(ar, index, anglesKey, m_angles);
        WriteStoredPoint(ar, index, lengthsKey, m_lengths);
        return;
    }
    // Loading dereferences storage, so it must be non-null for these keys.
    if (mode == modeValue && EqualsNoCase(key, anglesKey)) {
        m_angles = ReadStoredPoint(ar, *storage);
        return;
    }
    if (mode == modeValue && EqualsNoCase(key, lengthsKey)) {
        m_lengths = ReadStoredPoint(ar, *storage);
        return;
    }
    ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
    // Counting adds the two points to whatever the base class reports.
    if (mode == modeCount)
        index += 2;
}

void CellFrame::Apply(Object* target)
{
    if (target == nullptr || !target->IsA(Cell3d::classType))
        return;
    auto* cell = static_cast<Cell3d*>(target);
    // Each setter refuses what it cannot build (zeros, NaN) and keeps the cell.
    cell->SetAngles(m_angles.GetX(), m_angles.GetY(), m_angles.GetZ());
    cell->SetLengths(m_lengths.GetX(), m_lengths.GetY(), m_lengths.GetZ());
}

} // namespace Orlun_MolecularDataModel
