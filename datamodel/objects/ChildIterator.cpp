/*
 * Lists the start object's direct children in index order, returning only those that are Objects;
 * the start object itself comes first when the walk includes it.
 */
#include "datamodel/objects/ChildIterator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

ChildIterator::ChildIterator(const Object* start, bool includeRoot) : TreeIterator(start, includeRoot) {}

ChildIterator::ChildIterator(const Object* start, unsigned int classType, bool includeRoot)
    : TreeIterator(start, classType, includeRoot)
{
}

ChildIterator::ChildIterator(const Object* start, const Filter& filter, bool includeRoot)
    : TreeIterator(start, filter, includeRoot)
{
}

ChildIterator::~ChildIterator() = default;

void ChildIterator::Reset()
{
    m_done = false;
    m_first = true;
    m_index = -1;
}

Iterator* ChildIterator::Copy() const
{
    return new ChildIterator(*this);
}

Object* ChildIterator::GotoNext(bool includeRoot)
{
    Object* root = GetRoot();
    // A missing root ends the walk for good, just as running past the last child does.
    if (m_done || root == nullptr) {
        m_done = true;
        return nullptr;
    }
    if (m_first) {
        m_first = false;
        if (includeRoot)
            return root;
    }
    // Pre-incrementing leaves m_index on the child just returned, so the next call resumes after
    // it; null children and children that are not Objects are skipped.
    while (++m_index < root->GetNumChildren()) {
        TreeNode* child = root->TreeNode::GetChild(m_index);
        if (child != nullptr && child->IsA(Object::classType))
            return static_cast<Object*>(child);
    }
    m_done = true;
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
