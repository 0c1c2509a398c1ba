/*
 * Supplies what every collection shares: constructors handed on to Object, the keyed write of
 * member references, and Add, filter and copy helpers. These helpers all lead into the abstract
 * Add(Object), ApplyFilter(Filter) and Enumerate of each concrete collection, the copying ones
 * through a CopyEnumerator.
 */
#include "datamodel/objects/BaseCollection.h"

#include "datamodel/objects/CopyEnumerator.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Iterator.h"
#include "datamodel/objects/PropertyStorageObject.h"

#include <memory>

namespace Orlun_MolecularDataModel {

IMPLEMENT_ABSTRACT_MODEL_CLASS(BaseCollection, Object)

BaseCollection::BaseCollection() = default;

BaseCollection::BaseCollection(TreeNode* parent) : Object(parent) {}

BaseCollection::BaseCollection(const BaseCollection& other, ShallowCopyTag) : Object(other) {}

BaseCollection::~BaseCollection() = default;

void BaseCollection::WriteReferences(CArchive& ar, int& index, const char* key,
                                     const std::vector<Object*>& objects) const
{
    std::vector<Object*> stored;
    // A member is kept when it is null, when this collection has no parent, or when it shares this
    // collection's root; with members a (same tree) and b (another tree), only a is written and
    // the array count is 1.
    for (Object* object : objects)
        if (object == nullptr || TreeNode::GetParent() == nullptr || object->TreeNode::GetRoot() == TreeNode::GetRoot())
            stored.push_back(object);
    const int array = Storage::WriteArrayProperty(ar, index, key, static_cast<int>(stored.size()));
    for (Object* object : stored) {
        PropertyStorageObject reference(object);
        Storage::WriteElement(ar, array, reference);
    }
}

bool BaseCollection::Add(const Iterator& iterator)
{
    std::unique_ptr<Iterator> walk(iterator.Copy());
    // An iterator whose Copy gives null adds nothing, yet the answer is still true.
    if (walk == nullptr)
        return true;
    while (Object* object = walk->GetNext())
        Add(object);
    return true;
}

bool BaseCollection::Add(const BaseCollection& other)
{
    CopyEnumerator copier(*this, nullptr);
    other.Enumerate(copier);
    return copier.GetCount() > 0;
}

void BaseCollection::ApplyFilter(const unsigned int* types, int count, FilterMode mode)
{
    ApplyFilter(FilterType(types, count, Filter::include), mode);
}

void BaseCollection::ApplyFilter(unsigned int type, FilterMode mode)
{
    ApplyFilter(FilterType(type, Filter::include), mode);
}

int BaseCollection::GetFilteredObjects(BaseCollection& target, const Filter& filter) const
{
    CopyEnumerator copier(target, &filter);
    Enumerate(copier);
    // This counts every item of target, including those it held before the call.
    return target.GetNumItems();
}

bool BaseCollection::Enumerate(Enumerator&) const
{
    return false;
}

} // namespace Orlun_MolecularDataModel
