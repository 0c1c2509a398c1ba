/*
 * Tests a flag defined by the subclass through HasFlag. Optionally it also requires that the
 * object be the topmost flagged one, meaning its parent lacks the flag. An owned sub-filter, when
 * present, must then pass too.
 */
#include "datamodel/objects/FilterFlag.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterFlag::FilterFlag(bool topmost, FilterMode mode) : Filter(mode), m_topmost(topmost) {}

FilterFlag::FilterFlag(const Filter& sub, bool topmost, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_topmost(topmost)
{
}

FilterFlag::FilterFlag(const FilterFlag& other)
    : Filter(other), m_sub(CopyOf(other.m_sub.get())), m_topmost(other.m_topmost)
{
}

FilterFlag& FilterFlag::operator=(const FilterFlag& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
        m_topmost = other.m_topmost;
    }
    return *this;
}

FilterFlag::~FilterFlag() = default;

bool FilterFlag::IsValidObject(const Object* object) const
{
    if (object == nullptr || !HasFlag(*object))
        return false;
    if (!m_topmost)
        return true;
    // The qualified call uses TreeNode's GetParent directly, without virtual dispatch to any
    // override.
    const TreeNode* parent = object->TreeNode::GetParent();
    // In topmost mode, an object without a parent fails. For a flagged parent with a flagged
    // child, only the parent passes.
    return parent != nullptr && !HasFlag(*parent);
}

bool FilterFlag::DoTest(const Object* object) const
{
    // The sub-filter is asked only after the flag test succeeds.
    return IsValidObject(object) && (!m_sub || (*m_sub)(object));
}

} // namespace Orlun_MolecularDataModel
