#include "datamodel/objects/FilterSelection.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterSelection::FilterSelection(bool topmost, FilterMode mode) : Filter(mode), m_topmost(topmost) {}

FilterSelection::FilterSelection(const Filter& sub, bool topmost, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_topmost(topmost)
{
}

FilterSelection::FilterSelection(const FilterSelection& other)
    : Filter(other), m_sub(CopyOf(other.m_sub.get())), m_topmost(other.m_topmost)
{
}

FilterSelection& FilterSelection::operator=(const FilterSelection& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
        m_topmost = other.m_topmost;
    }
    return *this;
}

FilterSelection::~FilterSelection() = default;

Filter* FilterSelection::Copy() const
{
    return new FilterSelection(*this);
}

bool FilterSelection::IsValidObject(const Object* object) const
{
    if (object == nullptr || !object->IsSelected())
        return false;
    if (!m_topmost)
        return true;
    const TreeNode* parent = object->TreeNode::GetParent();
    return parent != nullptr && !parent->IsSelected();
}

bool FilterSelection::DoTest(const Object* object) const
{
    return IsValidObject(object) && (!m_sub || (*m_sub)(object));
}

} // namespace Orlun_MolecularDataModel
