/*
 * Defines the empty frame: construction, copy and destruction are defaults, and Apply leaves the
 * target unchanged.
 */
#include "datamodel/molecule/ObjectFrame.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(ObjectFrame, Object)

ObjectFrame::ObjectFrame() = default;

ObjectFrame::ObjectFrame(const ObjectFrame& other) = default;

ObjectFrame::~ObjectFrame() = default;

void ObjectFrame::Apply(Object*) {}

} // namespace Orlun_MolecularDataModel
