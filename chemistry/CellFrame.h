#pragma once
// One crystal cell's state in a trajectory step: its angles (alpha, beta,
// gamma) and lengths (a, b, c).

#include "core/Point3d.h"
#include "datamodel/molecule/ObjectFrame.h"

namespace Orlun_MolecularDataModel {

class CellFrame : public ObjectFrame {
    DECLARE_MODEL_CLASS(CellFrame)

public:
    CellFrame();
    CellFrame(const Point3d& angles, const Point3d& lengths);
    CellFrame(const CellFrame& other);
    ~CellFrame() override;
    CellFrame& operator=(const CellFrame&) = delete;

    // Keys "Angles" and "Lengths", each a point in a nested archive.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // On a Cell3d: the angles, then the lengths. A triple the cell refuses
    // leaves that part as it was; anything but a Cell3d is left alone.
    void Apply(Object* target) override;

    Point3d GetAngles() const { return m_angles; }
    Point3d GetLengths() const { return m_lengths; }

private:
    Point3d m_angles;
    Point3d m_lengths;
};

} // namespace Orlun_MolecularDataModel
