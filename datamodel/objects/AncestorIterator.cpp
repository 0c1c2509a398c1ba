/*
 * Each GotoNext step climbs one parent and returns only nodes that are Object, stopping for good
 * at the top.
 */
#include "datamodel/objects/AncestorIterator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

AncestorIterator::AncestorIterator(const Object* start, bool includeRoot) : TreeIterator(start, includeRoot) {}

AncestorIterator::AncestorIterator(const Object* start, unsigned int classType, bool includeRoot)
    : TreeIterator(start, classType, includeRoot)
{
}

AncestorIterator::AncestorIterator(const Object* start, const Filter& filter, bool includeRoot)
    : TreeIterator(start, filter, includeRoot)
{
}

AncestorIterator::~AncestorIterator() = default;

void AncestorIterator::Reset()
{
    m_last = nullptr;
    m_done = false;
}

Iterator* AncestorIterator::Copy() const
{
    return new AncestorIterator(*this);
}

Object* AncestorIterator::GotoNext(bool includeRoot)
{
    while (!m_done) {
        const TreeNode* next;
        // The last node's identifier must still resolve to it; if it was deleted the walk ends
        // rather than reading its parent.
        if (m_last != nullptr)
            next = Base::GetObject(m_lastOID) == m_last ? m_last->GetParent() : nullptr;
        else if (GetRoot() == nullptr)
            next = nullptr;
        else
            next = includeRoot ? GetRoot() : GetRoot()->TreeNode::GetParent();
        m_last = next;
        m_lastOID = next != nullptr ? next->GetOID() : 0;
        if (next == nullptr)
            m_done = true;
        else if (next->IsA(Object::classType))
            return const_cast<Object*>(static_cast<const Object*>(next));
    }
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
