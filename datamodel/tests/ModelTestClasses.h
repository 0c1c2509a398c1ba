#pragma once
// Registered model classes for the tests of the object model:
// - TestNode: a node of an owning tree (parent, ordered children) whose keyed form
//   checks, while loading, that a node gets one parent, is listed by the parent it
//   names and never becomes its own ancestor;
// - TestAllTypes: a node that stores one value of every storage type;
// - TestExtended: a node with an extra number and a reference to a partner node.

#include "datamodel/objects/Base.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class TestNode : public Base {
    DECLARE_MODEL_CLASS(TestNode)

public:
    TestNode();
    // Appended to parent's children.
    explicit TestNode(TestNode* parent);
    // Shares the links of other until DeepenShallowCopy.
    TestNode(const TestNode& other);
    // Deletes the children.
    ~TestNode() override;

    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void DeepenShallowCopy() override;

    TestNode* GetParent() const { return m_parent; }
    const std::vector<TestNode*>& GetChildren() const { return m_children; }

    int32_t m_value = 0;
    std::string m_label;

private:
    void LoadParent(TestNode* parent);
    void LoadChild(int index, TestNode* child);
    void CheckLoadedLinks(CArchive& ar);

    TestNode* m_parent = nullptr;
    std::vector<TestNode*> m_children;
    // Loading only: listed by its parent; walk mark of the ancestor check.
    bool m_linked = false;
    uint8_t m_mark = 0;
};

class TestAllTypes : public TestNode {
    DECLARE_MODEL_CLASS(TestAllTypes)

public:
    TestAllTypes() = default;
    explicit TestAllTypes(TestNode* parent) : TestNode(parent) {}

    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void DeepenShallowCopy() override;

    char m_char = 0;
    unsigned char m_byte = 0;
    int16_t m_short = 0;
    uint16_t m_unsignedShort = 0;
    int32_t m_int = 0;
    uint32_t m_unsigned = 0;
    int32_t m_long = 0;
    uint32_t m_unsignedLong = 0;
    float m_float = 0;
    double m_double = 0;
    bool m_bool = false;
    std::string m_text;
    double m_blockNumber = 0;      // stored with m_blockText in an embedded archive
    std::string m_blockText;
    TestNode* m_first = nullptr;   // the pair, not owned
    TestNode* m_second = nullptr;
    std::vector<double> m_numbers;
};

class TestExtended : public TestNode {
    DECLARE_MODEL_CLASS(TestExtended)

public:
    TestExtended() = default;
    explicit TestExtended(TestNode* parent) : TestNode(parent) {}
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void DeepenShallowCopy() override;

    double m_extra = 0;
    TestNode* m_partner = nullptr; // not owned
};

} // namespace Orlun_MolecularDataModel
