/*
 * Narrows a DescendentIterator walk in two ways: GetNext passes on only the objects that
 * m_children accepts, and Continue keeps the walk out of objects whose children are all leaves.
 * The base holds the walk's position, so a copy carries the filter and the position together.
 */
#include "datamodel/objects/ParentIterator.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

ParentIterator::ParentIterator(const Object* start, bool includeRoot)
    : DescendentIterator(start, includeRoot), m_children(Filter::include)
{
}

ParentIterator::ParentIterator(const Object* start, const Filter& childFilter, bool includeRoot)
    : DescendentIterator(start, includeRoot), m_children(childFilter, Filter::include)
{
}

ParentIterator::ParentIterator(const Object* start, unsigned int classType, const Filter& childFilter,
                               bool includeRoot)
    : DescendentIterator(start, classType, includeRoot), m_children(childFilter, Filter::include)
{
}

ParentIterator::ParentIterator(const Object* start, const Filter& filter, const Filter& childFilter,
                               bool includeRoot)
    : DescendentIterator(start, filter, includeRoot), m_children(childFilter, Filter::include)
{
}

ParentIterator::~ParentIterator() = default;

Iterator* ParentIterator::Copy() const
{
    return new ParentIterator(*this);
}

Object* ParentIterator::GetNext()
{
    // Draws from the base until an object passes m_children; the base's null ends the walk.
    for (Object* object = DescendentIterator::GetNext(); object != nullptr; object = DescendentIterator::GetNext())
        if (m_children(object))
            return object;
    return nullptr;
}

bool ParentIterator::Continue(const Object* object) const
{
    // True at the first child that has children of its own; an object whose children are all
    // leaves is not entered.
    for (int i = 0; i < object->GetNumChildren(); ++i) {
        const TreeNode* child = object->TreeNode::GetChild(i);
        if (child != nullptr && child->GetNumChildren() > 0)
            return true;
    }
    return false;
}

} // namespace Orlun_MolecularDataModel
