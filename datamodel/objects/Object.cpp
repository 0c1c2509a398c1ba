/*
 * Object is the base of every model object in the tree. It keeps a label, a local ID, a colour, a
 * display style, a one-byte user event mask and a bag of user properties, and it raises events
 * when the label, the ID, the style or a property changes. It can be saved two ways: Serialize
 * writes a fixed-order archive, and GetSetObjectProperties writes or reads the same fields as
 * named keys. Text access by property name goes through GetPropertyAsString and
 * SetPropertyFromString, which handle built-in names before falling back to the property bag.
 * Drawing, style changes and searches walk the children, each level running through
 * LargeStack::WithStack.
 */
#include "datamodel/objects/Object.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/Filter.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/SimpleStorage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(Object, TreeNode)

const Point3d Object::m_defaultPosition(0.0, 0.0, 0.0);

namespace {

// Display hint bit of drawing.
constexpr unsigned char drawHint = 1;

// The user property flags of a value typed in by name: readable and writable.
constexpr unsigned typedInFlags = DataStorage::Readable | DataStorage::Writable;

// Tree nodes that are not Objects come back as null, so every wrapper below skips them or stops at
// them.
Object* AsObject(TreeNode* node)
{
    return node != nullptr && node->IsA(Object::classType) ? static_cast<Object*>(node) : nullptr;
}

const Object* AsObject(const TreeNode* node)
{
    return node != nullptr && node->IsA(Object::classType) ? static_cast<const Object*>(node) : nullptr;
}

// The colours of the colour schemes, by child index modulo 8.
Color SchemeColor(int index)
{
    static const Color colors[] = {Color(255, 255, 255), Color(0, 255, 255), Color(255, 128, 0),
                                   Color(0, 255, 0),     Color(255, 0, 0),   Color(0, 0, 255),
                                   Color(255, 0, 255),   Color(127, 127, 127)};
    // A negative index gives the all-zero colour; any other index picks by modulo 8, so index 9
    // gives the second entry.
    if (index < 0)
        return Color(0, 0, 0, 0);
    return colors[index % 8];
}

} // namespace

Object::Object() = default;

const UniqueString& Object::EmptyLabel()
{
    // Built on the first call and shared by every later one.
    static const UniqueString empty("");
    return empty;
}

Object::Object(TreeNode* parent) : TreeNode(parent), m_userEventMask(AncestorTreeMask(classType)) {}

Object::Object(const Object& other)
    : TreeNode(other), m_color(other.m_color), m_localID(other.m_localID), m_userEventMask(other.m_userEventMask),
      m_displayStyle(other.m_displayStyle),
      m_label(other.m_label),
      m_properties(other.m_properties)
{
}

Object::~Object() = default;

// Both texts must end together. "label" against "Label" runs 5 steps and ends with name[5] at
// '\0', giving true. "Lab" stops after 3 steps with name[3] still 'e', giving false. name must be
// null-terminated.
bool Object::EqualsNoCase(const std::string& text, const char* name)
{
    // ASCII letters only, whatever the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t i = 0;
    for (; i < text.size() && name[i] != '\0'; ++i)
        if (lower(text[i]) != lower(name[i]))
            return false;
    return i == text.size() && name[i] == '\0';
}

void Object::Serialize(CArchive& ar)
{
    TreeNode::Serialize(ar);
    // The storing order must match the read order below exactly: tree part, legacy properties,
    // colour, label, local ID, event mask, style.
    if (ar.IsStoring()) {
        m_properties.SerializeLegacy(ar);
        Color color = m_color;
        color.Serialize(ar);
        ar << m_label.String();
        ar << m_localID << m_userEventMask << m_displayStyle;
        return;
    }
    // The values are read into locals and assigned only after the last read, so a read that throws
    // leaves the object's fields as they were.
    Property properties;
    properties.SerializeLegacy(ar);
    Color color;
    color.Serialize(ar);
    std::string label;
    int32_t id = 0;
    uint8_t mask = 0;
    uint8_t style = 0;
    ar >> label >> id >> mask >> style;
    m_properties = std::move(properties);
    m_color = color;
    m_label = label;
    m_localID = id;
    m_userEventMask = mask;
    m_displayStyle = style;
}

void Object::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        TreeNode::GetSetObjectProperties(ar, mode, index, key, storage);
        // The six keys that this class adds in value mode: Property, Color, Label, LocalID,
        // UserEventMask, DisplayStyle.
        index += 6;
        return;
    }
    if (mode == modeReadComplete)
        m_properties.ResolveReferences();
    if (mode != modeValue) {
        TreeNode::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }

    if (ar.IsStoring()) {
        // The tree part's keys come first, then this class's six.
        TreeNode::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageArchive properties;
        // The property bag and the colour are each written into an embedded archive and stored
        // under their key.
        properties.WriteEmbeddedArchive([this](CArchive& inner) { m_properties.Serialize(inner); });
        Storage::WriteProperty(ar, index, "Property", properties);
        PropertyStorageArchive color;
        color.WriteEmbeddedArchive([this](CArchive& inner) {
            Color value = m_color;
            value.Serialize(inner);
        });
        Storage::WriteProperty(ar, index, "Color", color);
        PropertyStorageString label(m_label.String());
        Storage::WriteProperty(ar, index, "Label", label);
        Storage::WriteProperty(ar, index, "LocalID", Storage::UnsignedIntStorage, static_cast<uint32_t>(m_localID));
        Storage::WriteProperty(ar, index, "UserEventMask", Storage::UnsignedCharStorage, m_userEventMask);
        Storage::WriteProperty(ar, index, "DisplayStyle", Storage::UnsignedCharStorage, m_displayStyle);
        return;
    }

    // Each key read sets one field; any key not named here goes to the base class.
    if (key == "Property"sv) {
        Property properties;
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { properties.Serialize(inner); });
        m_properties = std::move(properties);
    } else if (key == "Color"sv) {
        Color color;
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { color.Serialize(inner); });
        m_color = color;
    } else if (key == "Label"sv) {
        m_label = storage->GetText();
    } else if (key == "LocalID"sv) {
        // The ID is stored as the unsigned bit pattern of the int32 and cast back, so -1 is
        // written as 4294967295 and read back as -1.
        m_localID = static_cast<int32_t>(storage->GetNumber<uint32_t>());
    } else if (key == "UserEventMask"sv) {
        m_userEventMask = storage->GetNumber<uint8_t>();
    } else if (key == "DisplayStyle"sv) {
        m_displayStyle = storage->GetNumber<uint8_t>();
    } else {
        TreeNode::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void Object::DeepenShallowCopy()
{
    TreeNode::DeepenShallowCopy();
    // The tree part is deepened first; then the property bag is handed the copy root.
    m_properties.ReferToCopies(GetCopyRoot());
}

void Object::SetEventMask(unsigned classType, unsigned short code)
{
    // Only the low byte of code is kept for Object's own class type, so 0x1234 sets bits 0x34. Any
    // other class type goes to TreeNode.
    if (classType == Object::classType)
        m_userEventMask = static_cast<uint8_t>(m_userEventMask | (code & 0xFF));
    else
        TreeNode::SetEventMask(classType, code);
}

void Object::UnsetEventMask(unsigned classType, unsigned short code)
{
    // The inverted code is cut to a byte as well, so only the low byte's bits are cleared.
    if (classType == Object::classType)
        m_userEventMask = static_cast<uint8_t>(m_userEventMask & ~code);
    else
        TreeNode::UnsetEventMask(classType, code);
}

void Object::ClearEventMask()
{
    // Clears this class's byte and the base class's masks.
    m_userEventMask = 0;
    TreeNode::ClearEventMask();
}

std::string Object::GetLabel() const
{
    return m_label.String();
}

void Object::SetLabel(const std::string& label)
{
    m_label = label;
    // The event is raised even when the label is unchanged.
    DoNotify(Object::classType, eventLabelChanged);
}

int32_t Object::GetID() const
{
    return m_localID;
}

void Object::SetID(int32_t id)
{
    m_localID = id;
    DoNotify(Object::classType, eventIDChanged);
}

std::string Object::GetColorScheme() const
{
    return {};
}

int Object::GetColorSchemes(std::vector<std::string>& schemes) const
{
    schemes.push_back("Color Index");
    // Returns the vector's whole size, including entries the caller had already put there, not
    // just the one added.
    return static_cast<int>(schemes.size());
}

int Object::GetParentColorSchemes(std::vector<std::string>& schemes) const
{
    const TreeNode* parent = TreeNode::GetParent();
    // Stops below the root. For a chain root, A, B, this: this adds B's name, B adds A's name, and
    // A adds nothing, because A's parent, the root, has no parent.
    if (parent != nullptr && parent->GetParent() != nullptr) {
        schemes.push_back(parent->GetCommonName());
        if (const Object* object = AsObject(parent))
            LargeStack::WithStack([&] { object->GetParentColorSchemes(schemes); });
    }
    return static_cast<int>(schemes.size());
}

void Object::SetColorScheme(const std::string& name)
{
    if (name.empty())
        return;
    // The name is looked up as a class type; an empty or unknown name changes nothing.
    const unsigned type = FindClassType(name.c_str());
    if (type == 0)
        return;
    for (const TreeNode* node = this; node != nullptr; node = node->GetParent()) {
        if (node->IsA(type)) {
            // The nearest node of that class, this one included, gives the colour by its child
            // index: index 10 picks entry 10 % 8 = 2. With no such node the colour stays.
            SetColor(SchemeColor(node->GetIndex()));
            return;
        }
    }
}

int Object::GetDisplayStyle() const
{
    return m_displayStyle;
}

void Object::SetDisplayStyle(int style, unsigned classType, bool recurse, bool selectedOnly)
{
    // Applies only to objects of classType, and under selectedOnly only to selected ones. Children
    // are visited whether or not this object changed.
    if (IsA(classType) && !(selectedOnly && !IsSelected()))
        SetDisplayStyle(style);
    if (!recurse)
        return;
    // A style change raises an event whose listeners may change the children.
    for (int i = 0; i < GetNumChildren(); ++i)
        if (Object* child = GetChild(i))
            LargeStack::WithStack([&] { child->SetDisplayStyle(style, classType, recurse, selectedOnly); });
}

void Object::SetDisplayStyle(int style)
{
    // The style is cut to a byte, so 257 is stored as 1. An unchanged style raises no event.
    const auto byte = static_cast<uint8_t>(style);
    if (byte == m_displayStyle)
        return;
    m_displayStyle = byte;
    DoNotify(Object::classType, eventDisplayStyleChanged);
}

Color Object::GetColor() const
{
    return m_color;
}

void Object::SetColor(const Color& color)
{
    // Unlike the label, ID and style, a colour change raises no event.
    m_color = color;
}

void Object::SetDefaultColor()
{
    SetColor(Color::White());
}

ObjectProperty Object::GetPropertyAsObjectProperty(const std::string& name) const
{
    constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;
    // "Label" and "Name" both answer under the name "Name".
    if (EqualsNoCase(name, "Label") || EqualsNoCase(name, "Name"))
        return ObjectProperty("Name", GetLabel(), readWrite, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "ID"))
        return ObjectProperty("ID", GetID(), readWrite, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Color"))
        return ObjectProperty("Color", GetColor(), readWrite, ObjectProperty::ColorProperty);
    // Given only when there is a tree parent; the label is empty when that parent is not an
    // Object. Other names give a default ObjectProperty.
    if (EqualsNoCase(name, "Parent") && TreeNode::GetParent() != nullptr) {
        const Object* parent = GetParent();
        return ObjectProperty("Parent", parent != nullptr ? parent->GetLabel() : std::string(),
                              ObjectProperty::Readable, ObjectProperty::PlainProperty);
    }
    return {};
}

int Object::GetProperties(ObjectProperty::Array& properties) const
{
    properties.push_back(GetPropertyAsObjectProperty("Name"));
    properties.push_back(GetPropertyAsObjectProperty("ID"));
    properties.push_back(GetPropertyAsObjectProperty("Color"));
    // Three entries, or four when there is a tree parent; the return is the array's whole size.
    if (TreeNode::GetParent() != nullptr)
        properties.push_back(GetPropertyAsObjectProperty("Parent"));
    return static_cast<int>(properties.size());
}

int Object::GetUserProperties(ObjectProperty::Array& properties) const
{
    for (int i = 0; i < m_properties.GetNumProperties(); ++i) {
        const std::string name = m_properties.GetPropertyName(i);
        // Unreadable user properties are left out; the rest are read-only or read-write as their
        // flags say.
        if (!m_properties.IsReadable(name))
            continue;
        const int access = m_properties.IsWritable(name) ? ObjectProperty::Readable | ObjectProperty::Writable
                                                         : ObjectProperty::Readable;
        properties.emplace_back(name, m_properties.GetPropertyAsString(name), access, ObjectProperty::PlainProperty);
    }
    return static_cast<int>(properties.size());
}

std::string Object::GetPropertyAsString(const std::string& name) const
{
    if (name.empty())
        return {};
    // Built-in names are tested first, so a user property named "Color" or "ID" is never returned
    // through this path.
    if (EqualsNoCase(name, "Label") || EqualsNoCase(name, "Name"))
        return GetLabel();
    if (EqualsNoCase(name, "ID"))
        return NumberText::Format("%d", GetID());
    if (EqualsNoCase(name, "Color"))
        return GetColor().GetRGBString();
    if (EqualsNoCase(name, "Index"))
        return NumberText::Format("%d", GetIndex());
    // Any name starting with "Select", such as "Selected", reports the selection; substr is safe
    // here because the name is not empty.
    if (EqualsNoCase(name.substr(0, 6), "Select"))
        return IsSelected() ? "true" : "false";
    if (EqualsNoCase(name, "oiv"))
        return GetInvariant();
    if (EqualsNoCase(name, "Parent")) {
        const Object* parent = GetParent();
        return parent != nullptr ? parent->GetLabel() : std::string();
    }
    std::string text = m_properties.GetPropertyAsString(name);
    // An empty user value cannot be told apart from a missing one, so both fall through to the
    // class-name lookup.
    if (!text.empty())
        return text;
    // A class name gives the path of the nearest object of that class, this one included.
    const unsigned type = FindClassType(name.c_str());
    if (type != 0)
        for (const TreeNode* node = this; node != nullptr; node = node->GetParent())
            if (node->IsA(type))
                return node->GetInvariant();
    return {};
}

std::string Object::GetPropertyRefusal(const std::string&, const std::string&) const
{
    return {};
}

bool Object::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    if (EqualsNoCase(name, "Label") || EqualsNoCase(name, "Name")) {
        SetLabel(value);
        return true;
    }
    if (EqualsNoCase(name, "ID")) {
        int32_t id = 0;
        if (!ObjectProperty::ScanInteger(value, id))
            return false;
        SetID(id);
        return true;
    }
    if (EqualsNoCase(name, "Color")) {
        // Starts from the current colour, which is handed to ScanColor. A failed scan leaves the
        // colour unchanged and returns false; a failed ID scan does the same.
        Color color = GetColor();
        if (!ObjectProperty::ScanColor(value, color))
            return false;
        SetColor(color);
        return true;
    }
    if (EqualsNoCase(name.substr(0, 6), "Select")) {
        // "all" and "none" select or unselect recursively; on/true and off/false act on this
        // object alone.
        if (EqualsNoCase(value, "all"))
            SetSelect(true);
        else if (EqualsNoCase(value, "none"))
            UnSelect(true);
        else if (EqualsNoCase(value, "on") || EqualsNoCase(value, "true"))
            Select(false);
        else if (EqualsNoCase(value, "off") || EqualsNoCase(value, "false"))
            UnSelect(false);
        else
            return false;
        return true;
    }
    if (EqualsNoCase(name, "Visible")) {
        // Both values apply recursively; only "on" and "off" are accepted.
        if (EqualsNoCase(value, "on"))
            SetVisible(true);
        else if (EqualsNoCase(value, "off"))
            SetInvisible(true);
        else
            return false;
        return true;
    }
    if (EqualsNoCase(name, "Style")) {
        // Style 0 is the one that Display draws nothing for.
        if (EqualsNoCase(value, "None"))
            SetDisplayStyle(0);
        else if (EqualsNoCase(value, "Default"))
            SetDisplayStyle(1);
        else
            return false;
        return true;
    }
    if (EqualsNoCase(name, "Parent"))
        return false;
    // Any other name becomes a user property, created readable and writable. Only a newly created
    // one raises eventPropertyCreated; any other result that is not a failure counts as success
    // without an event.
    switch (m_properties.SetPropertyFromString(name, value, typedInFlags)) {
    case Property::Failed:
        return false;
    case Property::Created:
        DoNotify(Object::classType, eventPropertyCreated);
        return true;
    default:
        return true;
    }
}

void Object::DisplayExtents(DisplayList3D& list)
{
    Display(list);
}

void Object::DisplayAllExtents(DisplayList3D& list, bool selectedOnly)
{
    // Unlike DisplayAll, this walk checks no display hint.
    if (!selectedOnly || IsSelected())
        DisplayExtents(list);
    for (int i = 0; i < GetNumChildren(); ++i)
        if (Object* child = GetChild(i))
            LargeStack::WithStack([&] { child->DisplayAllExtents(list, selectedOnly); });
}

void Object::Display(DisplayList3D& list)
{
    // The activity test walks the ancestors: last.
    if (GetDisplayStyle() == 0 || !IsVisible() || IsClipped() || !IsActive())
        return;
    // Render modes other than Normal and Fast draw nothing.
    if (list.GetRenderMode() == DisplayList3D::Normal)
        NormalDisplay(list);
    else if (list.GetRenderMode() == DisplayList3D::Fast)
        FastDisplay(list);
}

void Object::DisplayAll(DisplayList3D& list, bool selectedOnly)
{
    // Without the drawing hint, the whole subtree is skipped, this object included.
    if (!CheckHint(drawHint))
        return;
    // Under selectedOnly an unselected object is not drawn, but its children are still visited.
    if (!selectedOnly || IsSelected())
        Display(list);
    for (int i = 0; i < GetNumChildren(); ++i)
        if (Object* child = GetChild(i))
            LargeStack::WithStack([&] { child->DisplayAll(list, selectedOnly); });
}

void Object::NormalDisplay(DisplayList3D&) {}

void Object::FastDisplay(DisplayList3D& list)
{
    // Fast drawing falls back to normal drawing unless a subclass overrides it.
    NormalDisplay(list);
}

Object* Object::GetParent() const
{
    // Null when the tree parent exists but is not an Object.
    return AsObject(TreeNode::GetParent());
}

Object* Object::GetChild(int index) const
{
    return AsObject(TreeNode::GetChild(index));
}

Object* Object::GetRoot()
{
    return AsObject(TreeNode::GetRoot());
}

const Object* Object::GetRoot() const
{
    return AsObject(TreeNode::GetRoot());
}

Object* Object::FindCommonAncestor(const Object* other)
{
    return AsObject(TreeNode::FindCommonAncestor(other));
}

Object* Object::FindCommonAncestor(const Object* other, const Filter& filter)
{
    // Starts at the common ancestor itself and climbs, returning the first Object that the filter
    // accepts.
    for (TreeNode* node = TreeNode::FindCommonAncestor(other); node != nullptr; node = node->GetParent()) {
        Object* object = AsObject(node);
        if (object != nullptr && filter(object))
            return object;
    }
    return nullptr;
}

Object* Object::TreeCopy() const
{
    return AsObject(TreeNode::TreeCopy());
}

Object* Object::GetObject(uint32_t oid)
{
    Base* object = Base::GetObject(oid);
    // Null for an unknown identifier and for a Base that is not an Object.
    return object != nullptr && object->IsA(Object::classType) ? static_cast<Object*>(object) : nullptr;
}

template <typename Match>
Object* Object::FindChildWhere(Match match) const
{
    // Direct children only, in index order; the first match wins.
    for (int i = 0; i < GetNumChildren(); ++i) {
        Object* child = GetChild(i);
        if (child != nullptr && match(*child))
            return child;
    }
    return nullptr;
}

template <typename Match>
Object* Object::FindAncestorWhere(Match match) const
{
    // Starts at the parent, so this object never matches, and climbs past nodes that are not
    // Objects.
    for (TreeNode* node = TreeNode::GetParent(); node != nullptr; node = node->GetParent()) {
        Object* object = AsObject(node);
        if (object != nullptr && match(*object))
            return object;
    }
    return nullptr;
}

namespace {

auto HasLabel(const std::string& label)
{
    // The predicate keeps a reference to label, so it must be used while label lives; each caller
    // here uses it inside the same call.
    return [&label](const Object& o) { return o.GetLabel() == label; };
}

auto HasID(int32_t id)
{
    return [id](const Object& o) { return o.GetID() == id; };
}

auto HasLabelAndType(const std::string& label, unsigned type)
{
    return [&label, type](const Object& o) { return o.IsA(type) && o.GetLabel() == label; };
}

auto HasIDAndType(int32_t id, unsigned type)
{
    return [id, type](const Object& o) { return o.IsA(type) && o.GetID() == id; };
}

} // namespace

Object* Object::FindChild(const Filter& filter) const
{
    return FindChildWhere([&filter](const Object& o) { return filter(&o); });
}

Object* Object::FindChild(const std::string& label) const
{
    return FindChildWhere(HasLabel(label));
}

Object* Object::FindChild(int32_t id) const
{
    return FindChildWhere(HasID(id));
}

Object* Object::FindChild(const std::string& label, unsigned classType) const
{
    return FindChildWhere(HasLabelAndType(label, classType));
}

Object* Object::FindChild(int32_t id, unsigned classType) const
{
    return FindChildWhere(HasIDAndType(id, classType));
}

Object* Object::FindDescendent(const Filter& filter) const
{
    return VisitDescendents([&filter](const Object& o) { return filter(&o); });
}

Object* Object::FindDescendent(const std::string& label) const
{
    return VisitDescendents(HasLabel(label));
}

Object* Object::FindDescendent(int32_t id) const
{
    return VisitDescendents(HasID(id));
}

Object* Object::FindDescendent(const std::string& label, unsigned classType) const
{
    return VisitDescendents(HasLabelAndType(label, classType));
}

Object* Object::FindDescendent(int32_t id, unsigned classType) const
{
    return VisitDescendents(HasIDAndType(id, classType));
}

Object* Object::FindAncestor(const Filter& filter) const
{
    return FindAncestorWhere([&filter](const Object& o) { return filter(&o); });
}

Object* Object::FindAncestor(const std::string& label) const
{
    return FindAncestorWhere(HasLabel(label));
}

Object* Object::FindAncestor(int32_t id) const
{
    return FindAncestorWhere(HasID(id));
}

Object* Object::FindAncestor(const std::string& label, unsigned classType) const
{
    return FindAncestorWhere(HasLabelAndType(label, classType));
}

Object* Object::FindAncestor(int32_t id, unsigned classType) const
{
    return FindAncestorWhere(HasIDAndType(id, classType));
}

bool Object::HasProperty(const std::string& name) const
{
    return m_properties.HasProperty(name);
}

bool Object::GetProperty(const std::string& name, int32_t& value) const
{
    return m_properties.GetProperty(name, value);
}

bool Object::GetProperty(const std::string& name, int32_t& count, int32_t*& values) const
{
    return m_properties.GetProperty(name, count, values);
}

bool Object::GetProperty(const std::string& name, float& value) const
{
    return m_properties.GetProperty(name, value);
}

bool Object::GetProperty(const std::string& name, int32_t& count, float*& values) const
{
    return m_properties.GetProperty(name, count, values);
}

bool Object::GetProperty(const std::string& name, void*& pointer) const
{
    return m_properties.GetProperty(name, pointer);
}

bool Object::GetProperty(const std::string& name, int32_t& count, unsigned char*& bytes) const
{
    return m_properties.GetProperty(name, count, bytes);
}

bool Object::GetProperty(const std::string& name, char*& text) const
{
    return m_properties.GetProperty(name, text);
}

bool Object::GetProperty(const std::string& name, Base*& object) const
{
    return m_properties.GetProperty(name, object);
}

void Object::SetProperty(const std::string& name)
{
    m_properties.SetProperty(name);
    // Each setter raises eventPropertySet with the name after storing, whether the property is new
    // or not.
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, int32_t value, unsigned flags)
{
    m_properties.SetProperty(name, value, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, int32_t count, const int32_t* values, unsigned flags)
{
    m_properties.SetProperty(name, count, values, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, float value, unsigned flags)
{
    m_properties.SetProperty(name, value, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, int32_t count, const float* values, unsigned flags)
{
    m_properties.SetProperty(name, count, values, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, void* pointer, unsigned flags)
{
    m_properties.SetProperty(name, pointer, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, int32_t count, const unsigned char* bytes, unsigned flags)
{
    m_properties.SetProperty(name, count, bytes, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, const char* text, unsigned flags)
{
    m_properties.SetProperty(name, text, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::SetProperty(const std::string& name, const Base* object, unsigned flags)
{
    m_properties.SetProperty(name, object, flags);
    DoNotify(Object::classType, eventPropertySet, name.c_str());
}

void Object::RemoveProperty(const std::string& name)
{
    m_properties.RemoveProperty(name);
    // The event is raised whatever the removal did.
    DoNotify(Object::classType, eventPropertyRemoved, name.c_str());
}

void Object::SetTempData(void* data, bool recurse)
{
    m_tempData = data;
    if (recurse)
        VisitDescendents([data](Object& object) {
            object.m_tempData = data;
            // Returning false means no descendant counts as found, so the visit goes on through
            // all of them.
            return false;
        });
}

const Base* Object::FindClassInstanceCommon(const std::string& name)
{
    // Passes the name on as a C string.
    return FindClassInstance(name.c_str());
}

unsigned Object::FindClassTypeCommon(const std::string& name)
{
    return FindClassType(name.c_str());
}

void Object::SerializeObjects(CArchive& ar, Object** objects, int count)
{
    // objects must hold count entries; on loading, each entry is overwritten with the object read,
    // cast to Object*.
    for (int i = 0; i < count; ++i) {
        if (ar.IsStoring())
            ar.WriteObject(objects[i]);
        else
            objects[i] = static_cast<Object*>(ar.ReadObject(&Object::runtimeClass));
    }
}

} // namespace Orlun_MolecularDataModel
