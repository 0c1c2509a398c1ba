#include "datamodel/objects/FilterVisible.h"

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

FilterVisible::FilterVisible(bool topmost, FilterMode mode) : Filter(mode), m_topmost(topmost) {}

FilterVisible::FilterVisible(const Filter& sub, bool topmost, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_topmost(topmost)
{
}

FilterVisible::FilterVisible(const FilterVisible& other)
    : Filter(other), m_sub(CopyOf(other.m_sub.get())), m_topmost(other.m_topmost)
{
}

FilterVisible& FilterVisible::operator=(const FilterVisible& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
        m_topmost = other.m_topmost;
    }
    return *this;
}

FilterVisible::~FilterVisible() = default;

Filter* FilterVisible::Copy() const
{
    return new FilterVisible(*this);
}

bool FilterVisible::IsValidObject(const Object* object) const
{
    if (object == nullptr || !object->IsVisible())
        return false;
    if (!m_topmost)
        return true;
    const TreeNode* parent = object->TreeNode::GetParent();
    return parent != nullptr && !parent->IsVisible();
}

bool FilterVisible::DoTest(const Object* object) const
{
    return IsValidObject(object) && (!m_sub || (*m_sub)(object));
}

} // namespace Orlun_MolecularDataModel
