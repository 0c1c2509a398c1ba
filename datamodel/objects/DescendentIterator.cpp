/*
 * Walks a subtree in pre-order with an explicit stack. Reset seeds the stack with the start
 * object's place. GotoNext drops places whose node is gone or has no children left, takes the next
 * child of the top place, and pushes a place for each child it will go down into. Non-object
 * children are never returned, but their subtrees are still walked.
 */
#include "datamodel/objects/DescendentIterator.h"

#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeWalks.h"

namespace Orlun_MolecularDataModel {

DescendentIterator::DescendentIterator(const Object* start, bool includeRoot) : TreeIterator(start, includeRoot)
{
    Reset();
}

DescendentIterator::DescendentIterator(const Object* start, unsigned int classType, bool includeRoot)
    : TreeIterator(start, classType, includeRoot)
{
    Reset();
}

DescendentIterator::DescendentIterator(const Object* start, const Filter& filter, bool includeRoot)
    : TreeIterator(start, filter, includeRoot)
{
    Reset();
}

DescendentIterator::~DescendentIterator() = default;

void DescendentIterator::Reset()
{
    CountTreeWalk();
    // Clearing both flags and the stack lets the same iterator restart a walk from its root.
    m_done = false;
    m_first = true;
    m_stack.clear();
    m_stack.reserve(10);
    if (GetRoot() != nullptr)
        m_stack.push_back({GetRoot(), GetRoot()->GetOID(), 0});
}

Iterator* DescendentIterator::Copy() const
{
    return new DescendentIterator(*this);
}

bool DescendentIterator::Continue(const Object* object) const
{
    return object->GetNumChildren() > 0;
}

Object* DescendentIterator::GotoNext(bool includeRoot)
{
    if (m_done)
        return nullptr;
    // The root is returned only on the first call and only when includeRoot is set; its children
    // come from the stack either way.
    if (m_first) {
        m_first = false;
        if (includeRoot && GetRoot() != nullptr)
            return GetRoot();
    }
    while (!m_stack.empty()) {
        Place& top = m_stack.back();
        // The stored pointer is compared with the object found by the stored identifier, which
        // catches a node destroyed since it was pushed. A node whose children have all been handed
        // out is popped as well.
        if (Base::GetObject(top.oid) != top.node || top.next >= top.node->GetNumChildren()) {
            m_stack.pop_back();
            continue;
        }
        // next is advanced before the child is used, so a null or skipped child is never read
        // twice.
        TreeNode* child = top.node->GetChild(top.next++);
        if (child == nullptr)
            continue;
        if (!child->IsA(Object::classType)) {
            // Not returned, but its subtree is walked.
            if (child->GetNumChildren() > 0)
                m_stack.push_back({child, child->GetOID(), 0});
            continue;
        }
        auto* object = static_cast<Object*>(child);
        // The object is pushed before it is returned, so its children come next. For a root A with
        // children B (which has child C) and D, the order is A, B, C, D.
        if (Continue(object))
            m_stack.push_back({object, object->GetOID(), 0});
        return object;
    }
    // Once the stack empties, the walk stays finished until Reset.
    m_done = true;
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
