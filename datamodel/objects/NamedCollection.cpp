/*
 * A set collection with a label and validation on, whose selection and visibility calls reach each
 * live member as well as the group itself. Each of the four runs the group's own SetCollection
 * call first, then the same call on every member still alive, taken from a snapshot of
 * identifiers. The walk stops as soon as the group is deleted, and is skipped when one is already
 * running.
 */
#include "datamodel/objects/NamedCollection.h"

#include "platform/LargeStack.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(NamedCollection, SetCollection)

namespace {

constexpr int groupHashSize = 47;
constexpr int groupBlockSize = 50;
const char commonName[] = "Group";

} // namespace

NamedCollection::NamedCollection() : SetCollection(nullptr, groupHashSize, groupBlockSize)
{
    // The common name is set once per process, on the first default construction, through a static
    // initialised by the lambda.
    static const bool registered = [this] {
        SetCommonName(commonName);
        return true;
    }();
    (void)registered;
    SetValidate(true);
}

NamedCollection::NamedCollection(Object* parent, const std::string& name)
    : SetCollection(parent, groupHashSize, groupBlockSize)
{
    SetValidate(true);
    SetLabel(name);
}

NamedCollection::NamedCollection(const NamedCollection& other) : SetCollection(other)
{
    SetValidate(true);
    SetLabel(other.GetLabel());
}

NamedCollection::NamedCollection(const NamedCollection& other, ShallowCopyTag tag) : SetCollection(other, tag) {}

NamedCollection::~NamedCollection() = default;

Base* NamedCollection::ShallowCopy() const
{
    return new NamedCollection(*this, ShallowCopyTag{});
}

std::string NamedCollection::GetCommonName() const
{
    return commonName;
}

template <typename Own, typename Action>
void NamedCollection::ForEachLiveMember(Own own, Action action)
{
    // The events raised on the way may delete the group: then nothing more.
    const uint32_t oid = GetOID();
    own();
    // m_atWork keeps a member action that calls back into the group from starting a second member
    // walk; only the own part then runs.
    if (GetObject(oid) != this || m_atWork)
        return;
    m_atWork = true;
    // A snapshot: what the action sets off may change the group or delete members.
    for (uint32_t memberOID : GetLiveMemberOIDs()) {
        if (Object* member = Object::GetObject(memberOID))
            LargeStack::WithStack([&] { action(*member); });
        // Once the group is gone, m_atWork is left set.
        if (GetObject(oid) != this)
            return;
    }
    m_atWork = false;
}

void NamedCollection::Select(bool recurse)
{
    ForEachLiveMember([&] { SetCollection::Select(recurse); }, [recurse](Object& member) { member.Select(recurse); });
}

void NamedCollection::UnSelect(bool recurse)
{
    ForEachLiveMember([&] { SetCollection::UnSelect(recurse); },
                      [recurse](Object& member) { member.UnSelect(recurse); });
}

void NamedCollection::SetVisible(bool recurse)
{
    ForEachLiveMember([&] { SetCollection::SetVisible(recurse); },
                      [recurse](Object& member) { member.SetVisible(recurse); });
}

void NamedCollection::SetInvisible(bool recurse)
{
    ForEachLiveMember([&] { SetCollection::SetInvisible(recurse); },
                      [recurse](Object& member) { member.SetInvisible(recurse); });
}

} // namespace Orlun_MolecularDataModel
