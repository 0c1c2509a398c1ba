#pragma once
// The tree object that every visible model object is: a colour, a label, a local
// identifier, a table of user properties, a user event mask, a display style and
// a scratch pointer; the text interface by which the program and scripts read and
// set properties by name; searches by label and identifier; and the drawing
// framework that fills a display list from the tree.
//
// Every atom and bond is one, so the user property table, which most objects
// never use, is allocated when first set, and the label is interned: atom names
// repeat in every residue, and each distinct text is held once.

#include "core/Color.h"
#include "core/Point3d.h"
#include "core/UniqueString.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/Property.h"
#include "datamodel/objects/TreeNode.h"
#include "platform/LargeStack.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class DisplayList3D;
class Filter;

class Object : public TreeNode {
    DECLARE_MODEL_CLASS(Object)

public:
    // Event codes of the Object level.
    enum EventCode : unsigned short {
        eventIDChanged = 1,
        eventLabelChanged = 2,
        eventPropertyCreated = 8,   // SetPropertyFromString added a user property
        eventPropertySet = 16,      // attribute: the property name
        eventPropertyRemoved = 32,  // attribute: the property name
        eventDisplayStyleChanged = 64,
    };

    // Where objects without a position of their own are placed: the origin.
    static const Point3d m_defaultPosition;

    Object();
    explicit Object(TreeNode* parent);
    ~Object() override;

    // The legacy form: the tree node, the user property table, the colour as
    // int32, the label, the identifier as int32, the user event mask and the
    // display style bytes.
    void Serialize(CArchive& ar) override;
    // Keys "Property", "Color", "Label", "LocalID", "UserEventMask", "DisplayStyle".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;
    // Also turns the user properties' references into the copied subtree to
    // the copies.
    void DeepenShallowCopy() override;

    virtual std::string GetLabel() const;
    // Raises eventLabelChanged, also when the label stays the same.
    virtual void SetLabel(const std::string& label);
    virtual int32_t GetID() const;
    virtual void SetID(int32_t id);
    virtual std::string GetColorScheme() const;
    // Appends the schemes offered for this object; returns the array's size.
    virtual int GetColorSchemes(std::vector<std::string>& schemes) const;
    // Appends the common names of the ancestors below the root, nearest first;
    // returns the array's size.
    virtual int GetParentColorSchemes(std::vector<std::string>& schemes) const;
    // Colours the object by the child index (modulo 8) of the nearest object of
    // the named class, starting with itself.
    virtual void SetColorScheme(const std::string& name);
    virtual int GetDisplayStyle() const;
    // On the subtree (with recurse): each object of the class type, selected when
    // selectedOnly, gets the style.
    virtual void SetDisplayStyle(int style, unsigned classType, bool recurse, bool selectedOnly);
    // Raises eventDisplayStyleChanged when the style changes.
    virtual void SetDisplayStyle(int style);
    virtual Color GetColor() const;
    // Raises no event.
    virtual void SetColor(const Color& color);
    virtual void SetDefaultColor();
    // The built-in property of that name; an empty property for any other name.
    virtual ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const;
    // Appends the built-in properties; returns the array's size.
    virtual int GetProperties(ObjectProperty::Array& properties) const;
    // Appends the readable user properties; returns the array's size.
    virtual int GetUserProperties(ObjectProperty::Array& properties) const;
    virtual std::string GetPropertyAsString(const std::string& name) const;
    // True when the value was taken.
    virtual bool SetPropertyFromString(const std::string& name, const std::string& value);
    // Why SetPropertyFromString refuses a value, for the user; empty where the
    // object gives no reason.
    virtual std::string GetPropertyRefusal(const std::string& name, const std::string& value) const;
    virtual void DisplayExtents(DisplayList3D& list);
    virtual void DisplayAllExtents(DisplayList3D& list, bool selectedOnly);
    // Draws the object when it is active, visible, not clipped and has a display
    // style: NormalDisplay in the full picture, FastDisplay in the fast one.
    virtual void Display(DisplayList3D& list);
    // Draws the subtree, unless a display hint bit 1 is cleared on the object or
    // an ancestor; with selectedOnly only the selected objects.
    virtual void DisplayAll(DisplayList3D& list, bool selectedOnly);
    virtual void NormalDisplay(DisplayList3D& list);
    virtual void FastDisplay(DisplayList3D& list);

    // Tree access typed as Object: null where the node is not an Object.
    Object* GetParent() const;
    Object* GetChild(int index) const;
    Object* GetRoot();
    const Object* GetRoot() const;
    using TreeNode::FindCommonAncestor;
    Object* FindCommonAncestor(const Object* other);
    // The nearest common ancestor that passes the filter; an object and itself
    // give the object itself when it passes.
    Object* FindCommonAncestor(const Object* other, const Filter& filter);
    Object* TreeCopy() const;
    // The live Object with that identifier, or null.
    static Object* GetObject(uint32_t oid);

    // Searches; the object itself is never a candidate and labels compare exactly.
    // Children in order; descendants depth first; ancestors nearest first.
    Object* FindChild(const Filter& filter) const;
    Object* FindChild(const std::string& label) const;
    Object* FindChild(int32_t id) const;
    Object* FindChild(const std::string& label, unsigned classType) const;
    Object* FindChild(int32_t id, unsigned classType) const;
    Object* FindDescendent(const Filter& filter) const;
    Object* FindDescendent(const std::string& label) const;
    Object* FindDescendent(int32_t id) const;
    Object* FindDescendent(const std::string& label, unsigned classType) const;
    Object* FindDescendent(int32_t id, unsigned classType) const;
    Object* FindAncestor(const Filter& filter) const;
    Object* FindAncestor(const std::string& label) const;
    Object* FindAncestor(int32_t id) const;
    Object* FindAncestor(const std::string& label, unsigned classType) const;
    Object* FindAncestor(int32_t id, unsigned classType) const;

    // User properties (Property). Each SetProperty raises eventPropertySet and
    // RemoveProperty raises eventPropertyRemoved, with the name as attribute.
    bool HasProperty(const std::string& name) const;
    bool GetProperty(const std::string& name, int32_t& value) const;
    bool GetProperty(const std::string& name, int32_t& count, int32_t*& values) const;
    bool GetProperty(const std::string& name, float& value) const;
    bool GetProperty(const std::string& name, int32_t& count, float*& values) const;
    bool GetProperty(const std::string& name, void*& pointer) const;
    bool GetProperty(const std::string& name, int32_t& count, unsigned char*& bytes) const;
    bool GetProperty(const std::string& name, char*& text) const;
    bool GetProperty(const std::string& name, Base*& object) const;
    void SetProperty(const std::string& name);
    void SetProperty(const std::string& name, int32_t value, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const int32_t* values, unsigned flags);
    void SetProperty(const std::string& name, float value, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const float* values, unsigned flags);
    void SetProperty(const std::string& name, void* pointer, unsigned flags);
    void SetProperty(const std::string& name, int32_t count, const unsigned char* bytes, unsigned flags);
    void SetProperty(const std::string& name, const char* text, unsigned flags);
    void SetProperty(const std::string& name, const Base* object, unsigned flags);
    // A float under a name the caller interned once, as a reader does for a
    // name it sets on every atom; a text name goes to the overloads above.
    template <std::same_as<UniqueString> Name>
    void SetProperty(const Name& name, float value, unsigned flags)
    {
        m_properties.SetProperty(name, value, flags);
        DoNotify(Object::classType, eventPropertySet, name.String().c_str());
    }
    void RemoveProperty(const std::string& name);
    // The table itself; null while the object holds no user property.
    const Property* GetUserPropertyTable() const
    {
        return m_properties.GetNumProperties() > 0 ? &m_properties : nullptr;
    }

    // Scratch space of algorithms (graph walks, importers); never stored or
    // copied, and every user sets it before reading it.
    void SetTempData(void* data, bool recurse);
    void* GetTempData() const { return m_tempData; }

    // Property names and the listed values compare without regard to case.
    static bool EqualsNoCase(const std::string& text, const char* name);

    static const Base* FindClassInstanceCommon(const std::string& name);
    static unsigned FindClassTypeCommon(const std::string& name);

    // Each object through the archive's object serialisation (legacy form).
    static void SerializeObjects(CArchive& ar, Object** objects, int count);

protected:
    // Copies the fields and the user property table; the scratch pointer starts null.
    Object(const Object& other);

    bool IsEventMaskSet(unsigned classType, unsigned short code) const
    {
        return classType == Object::classType ? (m_userEventMask & code) != 0
                                              : TreeNode::IsEventMaskSet(classType, code);
    }
    void DoNotify(unsigned classType, unsigned short code, const char* attribute = nullptr)
    {
        RaiseEvent(classType, code, attribute, IsEventMaskSet(classType, code));
    }

public:
    // Calls stop on each descendant that is an Object, depth first with the
    // children in order, until it answers true; returns that object, or null.
    // Keeps a stack of its own: trees read from files may be of any depth.
    template <typename Stop>
    Object* VisitDescendents(Stop stop) const
    {
        std::vector<TreeNode*> pending;
        for (int i = TreeNode::GetNumChildren() - 1; i >= 0; --i)
            pending.push_back(TreeNode::GetChild(i));
        while (!pending.empty()) {
            TreeNode* node = pending.back();
            pending.pop_back();
            if (node == nullptr)
                continue;
            if (node->IsA(Object::classType) && stop(*static_cast<Object*>(node)))
                return static_cast<Object*>(node);
            for (int i = node->GetNumChildren() - 1; i >= 0; --i)
                pending.push_back(node->GetChild(i));
        }
        return nullptr;
    }

private:
    // The empty text, interned once rather than looked up for every new object.
    static const UniqueString& EmptyLabel();

    template <typename Match>
    Object* FindChildWhere(Match match) const;
    template <typename Match>
    Object* FindAncestorWhere(Match match) const;

    // Laid out to fill the tail of the tree node and then whole words.
    Color m_color = Color::White();
    int32_t m_localID = 0;
    uint8_t m_userEventMask = 0;
    uint8_t m_displayStyle = 0;
    void* m_tempData = nullptr;
    UniqueString m_label = EmptyLabel();
    Property m_properties;
};

static_assert(sizeof(Object) <= 96, "an object must stay small: millions of them make a structure");

} // namespace Orlun_MolecularDataModel
