#pragma once
// A named group of objects kept in the tree (common name "Group"): a validating
// set whose name is its label. Selecting or showing the group does the same to
// its live members.

#include "datamodel/objects/SetCollection.h"

#include <string>

namespace Orlun_MolecularDataModel {

class NamedCollection : public SetCollection {
    DECLARE_MODEL_CLASS(NamedCollection)
    friend class ClassFactory<NamedCollection>;

public:
    // A group of hash size 47 under parent, named name.
    NamedCollection(Object* parent, const std::string& name);
    // A value copy: the live members and the name, validating, in no tree.
    NamedCollection(const NamedCollection& other);
    ~NamedCollection() override;

    NamedCollection& operator=(const NamedCollection& other) = delete;

    using Base::GetCommonName;
    std::string GetCommonName() const override;
    // Each applies to the group itself, then with the same flag to every live member.
    void Select(bool recurse) override;
    void UnSelect(bool recurse) override;
    void SetVisible(bool recurse) override;
    void SetInvisible(bool recurse) override;

protected:
    // Parentless, for the factory and loading; registers "Group" as the class's
    // common name when the first one is made.
    NamedCollection();
    NamedCollection(const NamedCollection& other, ShallowCopyTag tag);

private:
    // Calls own (the group's own part), then action on every live member, as
    // long as the group lives. A group may hold groups, itself included (a file
    // can say anything): a group already at work skips its members, and each
    // level of nesting runs on a stack with room.
    template <typename Own, typename Action>
    void ForEachLiveMember(Own own, Action action);

    bool m_atWork = false;
};

} // namespace Orlun_MolecularDataModel
