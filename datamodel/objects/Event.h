#pragma once
// One event registration on a tree node, and the record that a callback receives
// when an event is delivered.
//
// An event is a class type (the class level that defines it: TreeNode::classType,
// Object::classType ...) and a code, one bit of that level's code byte. The codes
// of the TreeNode level:
//   1 any (a registration for it receives every event of the node), 2 created,
//   4 destroyed, 8 parent changed, 16 children changed, 32 selection changed,
//   64 visibility or clipping changed, 128 activation changed.

#include <cstdint>
#include <optional>
#include <string>

namespace Orlun_MolecularDataModel {

class Base;
class TreeNode;

class Event {
public:
    using Callback = void (*)(Event& event);

    Event() = default;
    // The attribute, when given, is copied; it restricts the registration to
    // events raised with the same attribute (a property name).
    Event(unsigned classType, unsigned short eventType, Callback callback, bool treeEvent, void* data,
          const char* attribute);

    // Same class type, code, callback, data, tree node, node identifier and tree
    // flag, and the same attribute text or an attribute missing on either side.
    bool operator==(const Event& other) const;

    bool CheckType(unsigned classType, unsigned short eventType) const
    {
        return m_classType == classType && m_eventType == eventType;
    }

    unsigned GetClassType() const { return m_classType; }
    unsigned short GetEventType() const { return m_eventType; }
    // On delivery: the prototype of the class of the node the event happened on.
    const Base* GetClassInstance() const { return m_classInstance; }
    Callback GetCallback() const { return m_callback; }
    void* GetData() const { return m_data; }
    // The attribute text, or null.
    const char* GetAttribute() const { return m_attribute ? m_attribute->c_str() : nullptr; }
    bool GetTreeEvent() const { return m_treeEvent; }
    bool GetProcessed() const { return m_processed; }
    uint32_t GetTreeNodeOID() const { return m_treeNodeOID; }
    // The node registered on (plain registrations) or the node the event happened
    // on (delivery). By identifier: null once that node is destroyed.
    TreeNode* GetTreeNode(bool byOID) const;

    void SetClassType(unsigned classType) { m_classType = classType; }
    void SetClassInstance(const Base* instance) { m_classInstance = instance; }
    void SetEventType(unsigned short eventType) { m_eventType = eventType; }
    void SetCallback(Callback callback) { m_callback = callback; }
    void SetTreeEvent(bool treeEvent) { m_treeEvent = treeEvent; }
    void SetProcessed(bool processed) { m_processed = processed; }
    // Null removes the attribute.
    void SetAttribute(const char* attribute);
    // Stores the node and its identifier.
    void SetTreeNode(TreeNode* node);

private:
    friend class TreeNode;

    unsigned m_classType = 0;
    unsigned short m_eventType = 0;
    Callback m_callback = nullptr;
    const Base* m_classInstance = nullptr;
    void* m_data = nullptr;
    std::optional<std::string> m_attribute;
    TreeNode* m_treeNode = nullptr;
    uint32_t m_treeNodeOID = 0;
    bool m_treeEvent = false;
    bool m_processed = false;
    // Order of registration, program-wide: a node's registrations are kept in
    // ascending order, so that a delivery can tell which ones it has handled
    // whatever its callbacks add, remove or deliver in between.
    uint64_t m_serial = 0;
};

} // namespace Orlun_MolecularDataModel
