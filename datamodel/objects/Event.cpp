/*
 * Builds event registrations and compares them. A registration stores both a node pointer and that
 * node's identifier, so that a lookup by identifier notices a node destroyed since it was stored.
 */
#include "datamodel/objects/Event.h"

#include "datamodel/objects/TreeNode.h"

namespace Orlun_MolecularDataModel {

Event::Event(unsigned classType, unsigned short eventType, Callback callback, bool treeEvent, void* data,
             const char* attribute)
    : m_classType(classType), m_eventType(eventType), m_callback(callback), m_data(data), m_treeEvent(treeEvent)
{
    SetAttribute(attribute);
}

bool Event::operator==(const Event& other) const
{
    if (m_classType != other.m_classType || m_eventType != other.m_eventType || m_callback != other.m_callback ||
        m_data != other.m_data || m_treeNode != other.m_treeNode || m_treeNodeOID != other.m_treeNodeOID ||
        m_treeEvent != other.m_treeEvent)
        return false;
    // A missing attribute on either side matches any attribute. So a registration without one
    // equals an otherwise identical one restricted to a property name.
    return !m_attribute || !other.m_attribute || *m_attribute == *other.m_attribute;
}

TreeNode* Event::GetTreeNode(bool byOID) const
{
    if (!byOID)
        return m_treeNode;
    // The identifier is looked up afresh, and the result is cast only when it is a TreeNode;
    // otherwise the result is null.
    Base* object = Base::GetObject(m_treeNodeOID);
    return object != nullptr && object->IsA(TreeNode::classType) ? static_cast<TreeNode*>(object) : nullptr;
}

void Event::SetAttribute(const char* attribute)
{
    // The text is copied into the optional string, so the caller's buffer need not outlive the
    // event.
    if (attribute != nullptr)
        m_attribute = attribute;
    else
        m_attribute.reset();
}

void Event::SetTreeNode(TreeNode* node)
{
    m_treeNode = node;
    // A null node stores identifier zero.
    m_treeNodeOID = node != nullptr ? node->GetOID() : 0;
}

} // namespace Orlun_MolecularDataModel
