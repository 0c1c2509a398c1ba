#pragma once
// One condition of a selection text: a property name, "=" or "!=", and a
// value. A double-quoted value holding a number range ("1-5") or a regular
// expression is matched as that pattern; any other value is compared with the
// property text ignoring case.

#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {

class Filter;
class Object;

class NamedProperty {
public:
    NamedProperty();
    explicit NamedProperty(const std::string& text);
    // The texts are taken unchanged; the filter is built when first needed.
    NamedProperty(const std::string& name, const std::string& value, bool notEqualTest);
    // Copies always carry a filter: the other's, or one built for them.
    NamedProperty(const NamedProperty& other);
    NamedProperty& operator=(const NamedProperty& other);
    NamedProperty& operator=(const std::string& text);
    virtual ~NamedProperty();

    virtual bool CheckObject(const Object* object) const;

    // "name=value" or "name!=value", both trimmed. An empty text changes
    // nothing; a text without "=" after its first character keeps name, value
    // and mode, but the filter is rebuilt.
    void Parse(const std::string& text);
    // A new FilterProperty of the condition; the caller deletes it.
    Filter* CreateFilter() const;

    const std::string& GetName() const { return m_name; }
    const std::string& GetValue() const { return m_value; }

private:
    enum Mode : int { modeNotEqual = 0, modeEqual = 1 };

    std::string m_name;
    int m_mode = modeEqual;
    std::string m_value;
    std::unique_ptr<Filter> m_filter;
};

} // namespace Orlun_MolecularDataModel
