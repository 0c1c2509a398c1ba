/*
 * Runs the filtered walk shared by the tree iterators. The constructors store the start object,
 * its OID and an owned copy of any filter. GetNext pulls objects from the subclass's GotoNext and
 * skips those the filter rejects. GetRoot uses the stored OID to return null once the start object
 * is gone.
 */
#include "datamodel/objects/TreeIterator.h"

#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

// A null root is stored with OID zero. With no filter, every object of the walk passes.
TreeIterator::TreeIterator(const Object* root, bool includeRoot)
    : m_root(root), m_rootOID(root != nullptr ? root->GetOID() : 0), m_includeRoot(includeRoot)
{
}

TreeIterator::TreeIterator(const Object* root, unsigned int classType, bool includeRoot)
    : m_root(root), m_rootOID(root != nullptr ? root->GetOID() : 0),
      m_filter(std::make_unique<FilterType>(classType, Filter::include)), m_includeRoot(includeRoot)
{
}

TreeIterator::TreeIterator(const Object* root, const Filter& filter, bool includeRoot)
    : m_root(root), m_rootOID(root != nullptr ? root->GetOID() : 0), m_filter(filter.Copy()),
      m_includeRoot(includeRoot)
{
}

TreeIterator::TreeIterator(const TreeIterator& other)
    : Iterator(other), m_root(other.m_root), m_rootOID(other.m_rootOID),
      m_filter(Filter::CopyOf(other.m_filter.get())), m_includeRoot(other.m_includeRoot)
{
}

TreeIterator& TreeIterator::operator=(const TreeIterator& other)
{
    if (this != &other) {
        m_root = other.m_root;
        m_rootOID = other.m_rootOID;
        m_filter = Filter::CopyOf(other.m_filter.get());
        m_includeRoot = other.m_includeRoot;
    }
    return *this;
}

TreeIterator::~TreeIterator() = default;

Object* TreeIterator::GetRoot() const
{
    // The root counts as alive only while its stored OID still maps to this same pointer.
    return m_root != nullptr && Base::GetObject(m_rootOID) == m_root ? const_cast<Object*>(m_root) : nullptr;
}

Object* TreeIterator::GetNext()
{
    // A rejected object is skipped, not treated as the end. The loop stops only when GotoNext
    // returns null.
    for (Object* object = GotoNext(m_includeRoot); object != nullptr; object = GotoNext(m_includeRoot))
        if (!m_filter || (*m_filter)(object))
            return object;
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
