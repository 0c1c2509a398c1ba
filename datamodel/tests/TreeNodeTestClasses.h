#pragma once
// Tree nodes for the tree tests:
// - TestLeaf: a second registered class, for the queries by class type, with a
//   legacy form of its own after the tree node's;
// - TestLevelNode: a class level with events of its own and its own mask byte,
//   written as every model level that defines events is;
// - TestSiblingKiller: deletes other nodes (by identifier) when it is destroyed,
//   as an atom deletes its bonds.

#include "datamodel/objects/TreeNode.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class TestLeaf : public TreeNode {
    DECLARE_MODEL_CLASS(TestLeaf)

public:
    TestLeaf() = default;
    explicit TestLeaf(TreeNode* parent) : TreeNode(parent) {}

    // The tree node's legacy form, then the number.
    void Serialize(CArchive& ar) override;

    int32_t m_number = 0;
};

class TestLevelNode : public TreeNode {
    DECLARE_MODEL_CLASS(TestLevelNode)

public:
    enum EventCode : unsigned short { eventPoked = 1, eventProdded = 2 };

    TestLevelNode() = default;
    explicit TestLevelNode(TreeNode* parent) : TreeNode(parent), m_levelMask(AncestorTreeMask(classType)) {}

    void Poke(const char* attribute = nullptr) { DoNotify(classType, eventPoked, attribute); }
    void Prod() { DoNotify(classType, eventProdded); }

    void SetEventMask(unsigned type, unsigned short code) override;
    void UnsetEventMask(unsigned type, unsigned short code) override;
    void ClearEventMask() override;

    bool IsEventMaskSet(unsigned type, unsigned short code) const
    {
        return type == classType ? (m_levelMask & code) != 0 : TreeNode::IsEventMaskSet(type, code);
    }

protected:
    void DoNotify(unsigned type, unsigned short code, const char* attribute = nullptr)
    {
        RaiseEvent(type, code, attribute, IsEventMaskSet(type, code));
    }

private:
    uint8_t m_levelMask = 0;
};

class TestSiblingKiller : public TreeNode {
    DECLARE_MODEL_CLASS(TestSiblingKiller)

public:
    TestSiblingKiller() = default;
    explicit TestSiblingKiller(TreeNode* parent) : TreeNode(parent) {}
    ~TestSiblingKiller() override;

    std::vector<uint32_t> m_victims;
};

} // namespace Orlun_MolecularDataModel
