/*
 * Tests whether an object has children and, with a sub-filter, whether a ChildIterator restricted
 * by it yields at least one child. The sub-filter is deep-copied on construction, copy and
 * assignment, so each instance owns its own.
 */
#include "datamodel/objects/FilterChildren.h"

#include "datamodel/objects/ChildIterator.h"
#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterChildren::FilterChildren(FilterMode mode) : Filter(mode) {}

FilterChildren::FilterChildren(const Filter& sub, FilterMode mode) : Filter(mode), m_sub(sub.Copy()) {}

FilterChildren::FilterChildren(const FilterChildren& other) : Filter(other), m_sub(CopyOf(other.m_sub.get())) {}

FilterChildren& FilterChildren::operator=(const FilterChildren& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
    }
    return *this;
}

FilterChildren::~FilterChildren() = default;

Filter* FilterChildren::Copy() const
{
    return new FilterChildren(*this);
}

bool FilterChildren::IsValidObject(const Object* object) const
{
    return object != nullptr && object->GetNumChildren() > 0;
}

bool FilterChildren::DoTest(const Object* object) const
{
    if (!IsValidObject(object))
        return false;
    // Without a sub-filter, any object with at least one child passes the test.
    if (!m_sub)
        return true;
    // The root is excluded, so only children are tried. The first match ends the test, so later
    // children are not visited.
    ChildIterator children(object, *m_sub, false);
    return children.GetNext() != nullptr;
}

} // namespace Orlun_MolecularDataModel
