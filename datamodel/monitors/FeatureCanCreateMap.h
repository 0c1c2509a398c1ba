#pragma once
// Which pharmacophore features and query objects a selection allows: a table
// from a class type to that class's creation test. The feature commands
// enable themselves through it, and "Add..." when any kind can be made.

#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class OrdCollection;
class TreeRoot;

using FeatureCanCreate = bool (*)(const OrdCollection& selection);

// Built on the first call and kept until the program exits. The normal
// feature answers with the plane test: "Normal" makes its own plane.
const std::unordered_map<unsigned, FeatureCanCreate>& GetFeatureCanCreateMap();
// The class types "Add..." tries, in order, stopping at the first that can be made.
const std::vector<unsigned>& GetFeatureAddOrder();
// The selection the tests take: the selected objects of the document without
// its annotations. Replaces the collection's contents.
void GetFeatureSelection(TreeRoot& root, OrdCollection& selection);
// Whether any kind in the "Add..." order can be made from the selection.
bool CanAddAnyFeature(const OrdCollection& selection);

} // namespace Orlun_MolecularDataModel
