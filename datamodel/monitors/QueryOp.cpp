/*
 * Implements a query logic node: an operator and a root flag, plus float and text user properties
 * read as ordinary properties. Visibility has a special rule only for "Or" nodes. Drawing does
 * nothing. The operator and root flag go to the archive as two bytes, and to the keyed property
 * form under two keys.
 */
#include "datamodel/monitors/QueryOp.h"

#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

// Assumed to give this class a plain copying ShallowCopy.
IMPLEMENT_MODEL_CLASS(QueryOp, Geometric)

namespace {

const char opKey[] = "QueryOp Op";
const char rootKey[] = "QueryOp Root";
// Indexed by OpType value, so the order here must match the enum from 0 to 4.
const char* const opNames[] = {"NoOp", "And", "Or", "Exclude", "Fit"};
const char* const floatNames[] = {"Minimum Fit", "Intercept"};
const char* const textNames[] = {"Present", "Absent"};
// The flags of the user properties that the reader sets.
constexpr unsigned userPropertyFlags = 6;

} // namespace

QueryOp::QueryOp(Object* parent) : Geometric(parent) {}

QueryOp::QueryOp(Object* parent, OpType op) : Geometric(parent), m_op(op) {}

void QueryOp::GetOp(std::string& text) const
{
    // A value outside NoOp to Fit leaves the text as it was.
    if (m_op >= NoOp && m_op <= Fit)
        text = opNames[m_op];
}

void QueryOp::SetVisible(bool recurse)
{
    // Every operator except "Or" keeps Geometric's behaviour.
    if (m_op != Or) {
        Geometric::SetVisible(recurse);
        return;
    }
    if (IsVisible())
        return;
    // Shows the node alone, without recursing, before the children are handled one by one.
    Geometric::SetVisible(false);
    if (!recurse)
        return;
    for (int i = 0; i < GetNumChildren(); ++i) {
        TreeNode* child = TreeNode::GetChild(i);
        // Any child of QueryOp type, including a QueryPoint, is hidden; every other child is shown
        // along with its own children.
        if (child->IsA(QueryOp::classType))
            child->SetInvisible(true);
        else
            child->SetVisible(true);
    }
}

void QueryOp::NormalDisplay(DisplayList3D&) {}

bool QueryOp::HasFloat(const char* name) const
{
    // Only whether GetProperty succeeds matters; the value read is thrown away.
    float value = 0.0f;
    return GetProperty(name, value);
}

bool QueryOp::HasText(const char* name) const
{
    char* text = nullptr;
    return GetProperty(name, text);
}

ObjectProperty QueryOp::GetPropertyAsObjectProperty(const std::string& name) const
{
    constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;
    if (EqualsNoCase(name, "Query Logic")) {
        ObjectProperty property("Query Logic", GetPropertyAsString(name), readWrite, ObjectProperty::ChoiceProperty);
        // "NoOp" is offered as a choice here, but SetPropertyFromString refuses it.
        property.SetAllValues({"And", "Or", "Exclude", "Fit", "NoOp"});
        return property;
    }
    if (EqualsNoCase(name, "Root"))
        return ObjectProperty("Root", GetPropertyAsString(name), readWrite, ObjectProperty::PlainProperty);
    for (const char* floatName : floatNames) {
        float value = 0.0f;
        // A float user property is shown read-only and only when the node has it; otherwise the
        // name falls through to Geometric.
        if (EqualsNoCase(name, floatName) && GetProperty(floatName, value))
            return ObjectProperty(floatName, value, ObjectProperty::Readable, ObjectProperty::PlainProperty);
    }
    for (const char* textName : textNames)
        if (EqualsNoCase(name, textName) && HasText(textName))
            return ObjectProperty(textName, true, readWrite, ObjectProperty::BooleanProperty);
    return Geometric::GetPropertyAsObjectProperty(name);
}

int QueryOp::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Query Logic"));
    if (m_root)
        properties.push_back(GetPropertyAsObjectProperty("Root"));
    for (const char* floatName : floatNames)
        if (HasFloat(floatName))
            properties.push_back(GetPropertyAsObjectProperty(floatName));
    for (const char* textName : textNames)
        if (HasText(textName))
            properties.push_back(GetPropertyAsObjectProperty(textName));
    return static_cast<int>(properties.size());
}

std::string QueryOp::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Query Logic")) {
        std::string text;
        GetOp(text);
        return text;
    }
    if (EqualsNoCase(name, "Root"))
        return m_root ? "True" : "False";
    for (const char* floatName : floatNames) {
        float value = 0.0f;
        if (EqualsNoCase(name, floatName) && GetProperty(floatName, value))
            return NumberText::Format("%8.3f", value);
    }
    for (const char* textName : textNames) {
        char* text = nullptr;
        if (EqualsNoCase(name, textName) && GetProperty(textName, text))
            return text != nullptr ? text : "";
    }
    return Geometric::GetPropertyAsString(name);
}

bool QueryOp::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Query Logic")) {
        // The search starts at And, so "NoOp" never matches. For example, "or" sets Or, and "none"
        // returns false with the operator unchanged.
        for (int op = And; op <= Fit; ++op) {
            if (EqualsNoCase(value, opNames[op])) {
                m_op = static_cast<OpType>(op);
                return true;
            }
        }
        return false;
    }
    if (EqualsNoCase(name, "Root")) {
        // Only "true" in some case sets the flag. Any other value, such as "yes", clears it and
        // still returns true.
        m_root = EqualsNoCase(value, "true");
        return true;
    }
    for (const char* floatName : floatNames) {
        if (!EqualsNoCase(name, floatName))
            continue;
        float number = 0.0f;
        // An unreadable number returns false and leaves the stored value as it was.
        if (!ObjectProperty::ScanFloat(value, number))
            return false;
        SetProperty(floatName, number, userPropertyFlags);
        return true;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void QueryOp::Serialize(CArchive& ar)
{
    Geometric::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the operator's low byte is stored, as one byte, and the root flag is stored as 0 or
        // 1. Loading reads the two bytes in the same order.
        ar << static_cast<unsigned char>(m_op & 0xFF) << static_cast<unsigned char>(m_root ? 1 : 0);
        return;
    }
    unsigned char op = 0;
    unsigned char root = 0;
    ar >> op >> root;
    m_op = static_cast<OpType>(op);
    m_root = root != 0;
}

void QueryOp::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two keys are added to the base count: the operator and the root flag.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, opKey, Storage::IntStorage, static_cast<int32_t>(m_op));
        Storage::WriteProperty(ar, index, rootKey, Storage::BoolStorage, m_root);
    } else if (mode == modeValue && key == opKey) {
        // The stored integer is taken as the operator without a range check against the enum.
        m_op = static_cast<OpType>(storage->GetNumber<int32_t>());
    } else if (mode == modeValue && key == rootKey) {
        m_root = storage->GetNumber<bool>();
    } else {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
