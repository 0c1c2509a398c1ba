#include "datamodel/objects/TreeIterator.h"

#include "datamodel/objects/FilterType.h"

namespace Orlun_MolecularDataModel {

TreeIterator::TreeIterator(const Object* root, bool includeRoot) : m_root(root), m_includeRoot(includeRoot) {}

TreeIterator::TreeIterator(const Object* root, unsigned int classType, bool includeRoot)
    : m_root(root), m_filter(std::make_unique<FilterType>(classType, Filter::include)), m_includeRoot(includeRoot)
{
}

TreeIterator::TreeIterator(const Object* root, const Filter& filter, bool includeRoot)
    : m_root(root), m_filter(filter.Copy()), m_includeRoot(includeRoot)
{
}

TreeIterator::TreeIterator(const TreeIterator& other)
    : Iterator(other), m_root(other.m_root), m_filter(Filter::CopyOf(other.m_filter.get())),
      m_includeRoot(other.m_includeRoot)
{
}

TreeIterator& TreeIterator::operator=(const TreeIterator& other)
{
    if (this != &other) {
        m_root = other.m_root;
        m_filter = Filter::CopyOf(other.m_filter.get());
        m_includeRoot = other.m_includeRoot;
    }
    return *this;
}

TreeIterator::~TreeIterator() = default;

Object* TreeIterator::GetNext()
{
    for (Object* object = GotoNext(m_includeRoot); object != nullptr; object = GotoNext(m_includeRoot))
        if (!m_filter || (*m_filter)(object))
            return object;
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
