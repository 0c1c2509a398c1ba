#pragma once
// The state of one object in one step of a trajectory. At this level it holds
// nothing and applying it changes nothing: the states themselves (an atom's
// position and velocity, a cell's lengths and angles, a dynamics step) are
// subclasses that the chemistry library defines.

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

class ObjectFrame : public Object {
    DECLARE_MODEL_CLASS(ObjectFrame)

public:
    ObjectFrame();
    ~ObjectFrame() override;

    // Writes this frame's state into target.
    virtual void Apply(Object* target);

protected:
    ObjectFrame(const ObjectFrame& other);
};

} // namespace Orlun_MolecularDataModel
