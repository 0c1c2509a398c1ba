/*
 * Finds the Assembly labelled "2-D Annotations" among the tree root's descendants, taking the
 * first match, or makes one directly under the root when none exists.
 */
#include "commands/AnnotationLayer.h"

#include "datamodel/molecule/Assembly.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;

namespace {

const char* const layerLabel = "2-D Annotations";

} // namespace

Object* AnnotationLayer::Find(TreeRoot& root)
{
    Object* layer = root.VisitDescendents(
        [](Object& object) { return object.IsA(Assembly::classType) && object.GetLabel() == layerLabel; });
    if (layer != nullptr)
        return layer;
    layer = new Assembly(&root);
    layer->SetLabel(layerLabel);
    return layer;
}
