/*
 * Gives the test nodes their behaviour: a number appended to the tree node's archive form, a
 * one-byte mask for the level's own event type with other types passed to the tree node, and
 * deletion of listed nodes by identifier on destruction.
 */
#include "TreeNodeTestClasses.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TestLeaf, TreeNode)
IMPLEMENT_MODEL_CLASS(TestLevelNode, TreeNode)
IMPLEMENT_MODEL_CLASS(TestSiblingKiller, TreeNode)

void TestLeaf::Serialize(CArchive& ar)
{
    TreeNode::Serialize(ar);
    if (ar.IsStoring())
        ar << m_number;
    else
        ar >> m_number;
}

void TestLevelNode::SetEventMask(unsigned type, unsigned short code)
{
    // Only the low byte of the code is kept: setting eventProdded (2) on a mask holding eventPoked
    // (1) gives 3.
    if (type == classType)
        m_levelMask = static_cast<uint8_t>(m_levelMask | (code & 0xFF));
    else
        TreeNode::SetEventMask(type, code);
}

void TestLevelNode::UnsetEventMask(unsigned type, unsigned short code)
{
    if (type == classType)
        m_levelMask = static_cast<uint8_t>(m_levelMask & ~(code & 0xFF));
    else
        TreeNode::UnsetEventMask(type, code);
}

void TestLevelNode::ClearEventMask()
{
    m_levelMask = 0;
    TreeNode::ClearEventMask();
}

TestSiblingKiller::~TestSiblingKiller()
{
    for (uint32_t oid : m_victims)
        delete Base::GetObject(oid);
}

} // namespace Orlun_MolecularDataModel
