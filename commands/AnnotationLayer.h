#pragma once
// The layer of a document's 2-D annotations: an Assembly labelled
// "2-D Annotations" below the tree root, made on first use.

namespace Orlun_MolecularDataModel {
class Object;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

namespace AnnotationLayer {

// The first such Assembly among root's descendants; a new one under root when
// there is none.
Orlun_MolecularDataModel::Object* Find(Orlun_MolecularDataModel::TreeRoot& root);

} // namespace AnnotationLayer
