#include "fuzz/FuzzTargets.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/BaseCollection.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"

#include <unordered_set>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// The reader hands the caller its root and what the root holds: the trees of the
// objects that the root, and the collections in those trees, refer to. Deletes
// each of those trees once.
void DeleteWhatTheReadGave(Base* root)
{
    if (!root->IsA(TreeNode::classType)) {
        delete root;
        return;
    }
    std::vector<TreeNode*> tops;
    std::unordered_set<const TreeNode*> seen;
    std::vector<TreeNode*> pending{static_cast<TreeNode*>(root)};
    while (!pending.empty()) {
        TreeNode* top = pending.back()->GetRoot();
        pending.pop_back();
        if (!seen.insert(top).second)
            continue;
        tops.push_back(top);
        std::vector<TreeNode*> walk{top};
        while (!walk.empty()) {
            TreeNode* node = walk.back();
            walk.pop_back();
            for (int i = 0; i < node->GetNumChildren(); ++i)
                walk.push_back(node->GetChild(i));
            if (!node->IsA(BaseCollection::classType))
                continue;
            const auto* collection = static_cast<const BaseCollection*>(node);
            for (POSITION pos = collection->GetStartPosition(); pos != nullptr;)
                if (Object* member = collection->GetNext(pos))
                    pending.push_back(member);
        }
    }
    for (TreeNode* top : tops)
        delete top;
}

} // namespace

void ReadKeyedArchive(const uint8_t* data, size_t size)
{
    CMemFile file(data, size);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(8);
    Base* root = nullptr;
    try {
        root = Base::ReadProperties(ar);
    } catch (const CArchiveException&) {
        return;
    }
    if (root != nullptr)
        DeleteWhatTheReadGave(root);
}

} // namespace ZylFuzz
