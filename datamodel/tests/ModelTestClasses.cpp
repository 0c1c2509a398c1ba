/*
 * Implements three registered test classes on Base. TestNode is a tree node that owns its children
 * and holds a raw parent pointer; the other two add typed fields and references to other nodes.
 * When storing, each GetSetObjectProperties writes all of its properties in one modeValue call.
 * When loading, it is called once per key, and every other mode goes to the base class first
 * before the class handles it. Links are loaded from both sides: a node's Parent record and its
 * parent's Children entries must agree. LoadParent and LoadChild check this as records arrive, and
 * CheckLoadedLinks checks it when the read completes.
 */
#include "ModelTestClasses.h"

#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TestNode, Base)
IMPLEMENT_MODEL_CLASS(TestAllTypes, TestNode)
IMPLEMENT_MODEL_CLASS(TestExtended, TestNode)

namespace {

// Marked noreturn, so callers such as the modeArraySize case can rely on control never passing the
// call.
[[noreturn]] void BadLinks(CArchive& ar)
{
    ar.ThrowArchiveException(CArchiveException::badIndex);
}

} // namespace

TestNode::TestNode() = default;

// A null parent makes a root.
TestNode::TestNode(TestNode* parent) : m_parent(parent)
{
    if (parent != nullptr)
        parent->m_children.push_back(this);
}

// The destructor deletes every listed child, so DeepenShallowCopy must replace the shared children
// before the copy is destroyed.
TestNode::TestNode(const TestNode& other)
    : Base(other), m_value(other.m_value), m_label(other.m_label), m_parent(other.m_parent),
      m_children(other.m_children)
{
}

TestNode::~TestNode()
{
    // The list is moved out before the children are deleted, and each child's parent is cleared
    // first. A child's destructor therefore never searches or erases in a list that is being
    // iterated. Children are deleted last to first.
    std::vector<TestNode*> children = std::move(m_children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->m_parent = nullptr;
        delete *it;
    }
    if (m_parent != nullptr) {
        auto& siblings = m_parent->m_children;
        // Searches from the back and removes one occurrence. std::next(it).base() turns the
        // reverse iterator into the forward iterator of the same element.
        auto it = std::find(siblings.rbegin(), siblings.rend(), this);
        if (it != siblings.rend())
            siblings.erase(std::next(it).base());
    }
}

// Each linked node is replaced by what its Copy returns, and children for which that is null are
// dropped.
void TestNode::DeepenShallowCopy()
{
    Base::DeepenShallowCopy();
    if (m_parent != nullptr)
        m_parent = static_cast<TestNode*>(m_parent->Copy());
    for (TestNode*& child : m_children)
        child = static_cast<TestNode*>(child->Copy());
    std::erase(m_children, nullptr);
}

// When storing, this writes the base properties and then four of its own: Parent, Children, Value
// and Label. That matches the index += 4 of modeCount.
void TestNode::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageObject parent(m_parent);
        Storage::WriteProperty(ar, index, "Parent", parent);
        // The returned handle addresses the array, and each element is then written through it in
        // list order.
        const int children = Storage::WriteArrayProperty(ar, index, "Children", static_cast<int>(m_children.size()));
        for (TestNode* child : m_children) {
            PropertyStorageObject value(child);
            Storage::WriteElement(ar, children, value);
        }
        Storage::WriteProperty(ar, index, "Value", Storage::IntStorage, m_value);
        PropertyStorageString label(m_label);
        Storage::WriteProperty(ar, index, "Label", label);
        return;
    }
    // When loading, this runs once per key. For "Children", index is the element's position in the
    // stored array.
    if (mode == modeValue) {
        if (key == "Parent")
            LoadParent(storage->GetObjectAs<TestNode>());
        else if (key == "Children")
            LoadChild(index, storage->GetObjectAs<TestNode>());
        else if (key == "Value")
            m_value = storage->GetNumber<int32_t>();
        else if (key == "Label")
            m_label = storage->GetText();
        else
            Base::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    // Every other mode lets the base class act first, then adds this class's part.
    Base::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        index += 4;
        break;
    case modeArraySize:
        if (key == "Children") {
            if (!m_children.empty())
                BadLinks(ar); // the children given twice
            // The slots start null, LoadChild fills them by index, and modeAfter removes those
            // still null.
            m_children.assign(static_cast<size_t>(index), nullptr);
        }
        break;
    case modeBefore:
        // Link flag and walk mark are loading-only state, so they are reset before each node is
        // read.
        if (ar.IsLoading()) {
            m_linked = false;
            m_mark = 0;
        }
        break;
    case modeAfter:
        if (ar.IsLoading())
            std::erase(m_children, nullptr); // references to objects not read
        break;
    case modeDropLinks:
        // Forgets the links without deleting the nodes they point to.
        m_parent = nullptr;
        m_children.clear();
        break;
    case modeReadComplete:
        CheckLoadedLinks(ar);
        break;
    default:
        break;
    }
}

// The parent named by the node's own record. Its record may come before or after
// the parent lists the node; both must agree.
void TestNode::LoadParent(TestNode* parent)
{
    // Accepts the first claim, or one that agrees with a link already made. For example, if parent
    // P listed this node first, LoadChild set m_parent to P and m_linked. A record naming P is
    // then accepted, while one naming Q, or naming none, throws.
    if (m_parent != parent && (m_parent != nullptr || m_linked))
        throw CArchiveException(CArchiveException::badIndex);
    m_parent = parent;
}

void TestNode::LoadChild(int index, TestNode* child)
{
    // The index must fall inside the size set in modeArraySize. A null child is an object not
    // read, and its slot stays null until modeAfter erases it.
    if (index < 0 || static_cast<size_t>(index) >= m_children.size())
        throw CArchiveException(CArchiveException::badIndex);
    if (child == nullptr)
        return;
    // One parent only, and the one the child names (when it named one already).
    if (child == this || child->m_linked || (child->m_parent != nullptr && child->m_parent != this))
        throw CArchiveException(CArchiveException::badIndex);
    child->m_parent = this;
    child->m_linked = true;
    m_children[static_cast<size_t>(index)] = child;
}

// Every node that names a parent is listed by it, and the parents lead to a node
// without parent. Marks make the walks linear over the whole read: 1 on the
// current walk, 2 known to end at a root.
void TestNode::CheckLoadedLinks(CArchive& ar)
{
    // A node that names a parent no parent listed fails here.
    if (m_parent != nullptr && !m_linked)
        BadLinks(ar);
    std::vector<TestNode*> walk;
    TestNode* node = this;
    // Climbs parents, marking each node 1, until it reaches a root (null) or a node already
    // marked.
    while (node != nullptr && node->m_mark == 0) {
        node->m_mark = 1;
        walk.push_back(node);
        node = node->m_parent;
    }
    // Reaching a mark of 1 means the walk came back onto itself. For example, if A names B and B
    // names A, the walk marks A and B, returns to A, and throws.
    if (node != nullptr && node->m_mark == 1)
        BadLinks(ar);
    // Nodes on a finished walk lead to a root, so later walks stop at their mark 2.
    for (TestNode* walked : walk)
        walked->m_mark = 2;
}

// The pair's nodes are also replaced by what their Copy returns.
void TestAllTypes::DeepenShallowCopy()
{
    TestNode::DeepenShallowCopy();
    if (m_first != nullptr)
        m_first = static_cast<TestNode*>(m_first->Copy());
    if (m_second != nullptr)
        m_second = static_cast<TestNode*>(m_second->Copy());
}

// After TestNode's four, this writes fifteen properties, Char through Numbers, which matches the
// index += 15 of modeCount.
void TestAllTypes::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "Char", Storage::CharStorage, m_char);
        Storage::WriteProperty(ar, index, "Byte", Storage::UnsignedCharStorage, m_byte);
        Storage::WriteProperty(ar, index, "Short", Storage::ShortStorage, m_short);
        Storage::WriteProperty(ar, index, "UShort", Storage::UnsignedShortStorage, m_unsignedShort);
        Storage::WriteProperty(ar, index, "Int", Storage::IntStorage, m_int);
        Storage::WriteProperty(ar, index, "UInt", Storage::UnsignedIntStorage, m_unsigned);
        Storage::WriteProperty(ar, index, "Long", Storage::LongStorage, m_long);
        Storage::WriteProperty(ar, index, "ULong", Storage::UnsignedLongStorage, m_unsignedLong);
        Storage::WriteProperty(ar, index, "Float", Storage::FloatStorage, m_float);
        Storage::WriteProperty(ar, index, "Double", Storage::DoubleStorage, m_double);
        Storage::WriteProperty(ar, index, "Bool", Storage::BoolStorage, m_bool);
        PropertyStorageString text(m_text);
        Storage::WriteProperty(ar, index, "Text", text);
        PropertyStorageArchive block;
        // Number and text go into one embedded archive and are read back in the same order under
        // "Block".
        block.WriteEmbeddedArchive([this](CArchive& inner) { inner << m_blockNumber << m_blockText; });
        Storage::WriteProperty(ar, index, "Block", block);
        // One property carries both references; loading reads them back as elements 0 and 1.
        PropertyStoragePair pair(m_first, m_second);
        Storage::WriteProperty(ar, index, "Pair", pair);
        const int numbers = Storage::WriteArrayProperty(ar, index, "Numbers", static_cast<int>(m_numbers.size()));
        for (double number : m_numbers)
            Storage::WriteElement(ar, numbers, Storage::DoubleStorage, number);
        return;
    }
    if (mode == modeValue) {
        if (key == "Char")
            m_char = storage->GetNumber<char>();
        else if (key == "Byte")
            m_byte = storage->GetNumber<unsigned char>();
        else if (key == "Short")
            m_short = storage->GetNumber<int16_t>();
        else if (key == "UShort")
            m_unsignedShort = storage->GetNumber<uint16_t>();
        else if (key == "Int")
            m_int = storage->GetNumber<int32_t>();
        else if (key == "UInt")
            m_unsigned = storage->GetNumber<uint32_t>();
        else if (key == "Long")
            m_long = storage->GetNumber<int32_t>();
        else if (key == "ULong")
            m_unsignedLong = storage->GetNumber<uint32_t>();
        else if (key == "Float")
            m_float = storage->GetNumber<float>();
        else if (key == "Double")
            m_double = storage->GetNumber<double>();
        else if (key == "Bool")
            m_bool = storage->GetNumber<bool>();
        else if (key == "Text")
            m_text = storage->GetText();
        else if (key == "Block")
            storage->GetArchive().ReadEmbeddedArchive(ar, [this](CArchive& inner) { inner >> m_blockNumber >> m_blockText; });
        else if (key == "Pair") {
            m_first = storage->GetObjectAs<TestNode>(0);
            m_second = storage->GetObjectAs<TestNode>(1);
        } else if (key == "Numbers")
            m_numbers.at(static_cast<size_t>(index)) = storage->GetNumber<double>();
        else
            TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
    if (mode == modeCount)
        index += 15;
    else if (mode == modeArraySize && key == "Numbers")
        m_numbers.assign(static_cast<size_t>(index), 0.0);
    else if (mode == modeDropLinks)
        m_first = m_second = nullptr;
}

void TestExtended::DeepenShallowCopy()
{
    TestNode::DeepenShallowCopy();
    if (m_partner != nullptr)
        m_partner = static_cast<TestNode*>(m_partner->Copy());
}

// Adds two properties, Extra and Partner, so modeCount adds 2.
void TestExtended::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "Extra", Storage::DoubleStorage, m_extra);
        PropertyStorageObject partner(m_partner);
        Storage::WriteProperty(ar, index, "Partner", partner);
        return;
    }
    if (mode == modeValue) {
        if (key == "Extra")
            m_extra = storage->GetNumber<double>();
        else if (key == "Partner") {
            m_partner = storage->GetObjectAs<TestNode>();
        } else
            TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
    if (mode == modeCount)
        index += 2;
    else if (mode == modeDropLinks)
        m_partner = nullptr;
}

} // namespace Orlun_MolecularDataModel
