#pragma once
// One atom's state in a trajectory step: its position and velocity. Applying it
// moves the atom; the velocity is kept for the record only.

#include "core/Point3d.h"
#include "datamodel/molecule/ObjectFrame.h"

namespace Orlun_MolecularDataModel {

class AtomFrame : public ObjectFrame {
    DECLARE_MODEL_CLASS(AtomFrame)

public:
    AtomFrame();
    AtomFrame(const Point3d& position, const Point3d& velocity);
    AtomFrame(const AtomFrame& other);
    ~AtomFrame() override;
    AtomFrame& operator=(const AtomFrame&) = delete;

    // Keys "Position" and "Velocity", each a point in a nested archive.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Sets the position of an Atom3d; anything else is left alone.
    void Apply(Object* target) override;

    Point3d GetPosition() const { return m_position; }
    Point3d GetVelocity() const { return m_velocity; }

private:
    Point3d m_position;
    Point3d m_velocity;
};

} // namespace Orlun_MolecularDataModel
