#include "chemistry/AtomsAndBonds.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"

#include <utility>

namespace Orlun_MolecularDataModel {

AtomsAndBonds::AtomsAndBonds(const Object* object)
{
    if (object == nullptr)
        return;
    // A molecule's children are its atoms and bonds.
    atoms.reserve(static_cast<size_t>(object->GetNumChildren()));
    bonds.reserve(static_cast<size_t>(object->GetNumChildren()));
    // Most nodes (the atoms and bonds themselves) have no children: only
    // those that have enter the stack, with the index of their next child.
    std::vector<std::pair<const TreeNode*, int>> pending{{object, 0}};
    while (!pending.empty()) {
        auto& [parent, next] = pending.back();
        if (next == parent->GetNumChildren()) {
            pending.pop_back();
            continue;
        }
        TreeNode* node = parent->GetChild(next++);
        if (node == nullptr)
            continue;
        // The common classes first: one call instead of a walk up the class chain.
        const unsigned type = node->GetClassType();
        if (type == Atom3d::classType || (type != Bond::classType && node->IsA(Atom::classType)))
            atoms.push_back(static_cast<Atom*>(node));
        else if (type == Bond::classType || node->IsA(Bond::classType))
            bonds.push_back(static_cast<Bond*>(node));
        if (node->GetNumChildren() > 0)
            pending.emplace_back(node, 0);
    }
}

} // namespace Orlun_MolecularDataModel
