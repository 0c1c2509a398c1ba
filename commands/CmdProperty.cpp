/*
 * Reads or writes one named property on objects picked by a path specification. The text before
 * the first colon is a ';'-separated list of steps, each a Specification that narrows the set
 * reached so far, starting from the tree root; the text after it is a property name, optionally
 * with =value. Do identifies the objects only while none are stored, then AccessProperties walks
 * them with an enumerator from the subclass. CmdGetProperty collects description/value pairs,
 * CmdGetTerseProperty reports the values only, and CmdSetProperty counts accepted changes.
 */
#include "commands/CmdProperty.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/NamedProperty.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/Specification.h"
#include "datamodel/objects/TreeRoot.h"

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const blanks = " \t\r\n";

// Strips blanks at both ends: for '  ab \n', first is 2 and last is 3, so substr(2, 2) gives 'ab';
// all-blank text gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Appends (description, value) of each object that has the property.
class QueryEnumerator : public Enumerator {
public:
    QueryEnumerator(const std::string& name, CmdGetProperty::PropertyList& properties)
        : Enumerator(nullptr), m_name(name), m_properties(properties)
    {
    }
    bool Enumerate(Object* object, int) override
    {
        // An empty string counts as not having the property, so objects whose value prints as
        // empty are left out too.
        std::string value = object->GetPropertyAsString(m_name);
        if (value.empty())
            return true;
        std::string description = object->GetCommonName();
        // Each description reads '<common name> label=<label> ; id=<id> ; index=<index>', with the
        // value kept as the pair's second part.
        description += " label=" + object->GetPropertyAsString("label");
        description += " ; id=" + object->GetPropertyAsString("id");
        description += " ; index=" + object->GetPropertyAsString("index");
        m_properties.emplace_back(std::move(description), std::move(value));
        return true;
    }

private:
    const std::string& m_name;
    CmdGetProperty::PropertyList& m_properties;
};

// Sets the value on each object and counts the objects that took it; a
// refusal does not stop the walk, and the first reason given is kept.
class SetterEnumerator : public Enumerator {
public:
    SetterEnumerator(const std::string& name, const std::string& value)
        : Enumerator(nullptr), m_name(name), m_value(value)
    {
    }
    bool Enumerate(Object* object, int) override
    {
        if (object->SetPropertyFromString(m_name, m_value))
            ++m_accepted;
        else if (m_refusal.empty())
            m_refusal = object->GetPropertyRefusal(m_name, m_value);
        return true;
    }
    int GetAccepted() const { return m_accepted; }
    const std::string& GetRefusal() const { return m_refusal; }

private:
    std::string m_name;
    std::string m_value;
    int m_accepted = 0;
    std::string m_refusal;
};

} // namespace

CmdProperty::CmdProperty(const std::string& specification) : m_specification(specification) {}

CmdProperty::~CmdProperty() = default;

bool CmdProperty::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    const TreeRoot& root = *doc->GetTreeRoot();
    // Objects are resolved once and then reused, so a repeated run acts on the same objects even
    // if the path would now match others.
    if (m_objects.empty())
        IdentifyObjects(root);
    return AccessProperties(root);
}

bool CmdProperty::AccessProperties(const TreeRoot& root)
{
    const std::unique_ptr<Enumerator> enumerator(CreateEnumerator());
    if (!enumerator)
        return false;
    return EnumerateObjects(root, *enumerator);
}

bool CmdProperty::EnumerateObjects(const TreeRoot& root, Enumerator& enumerator)
{
    return m_objects.Enumerate(root, enumerator) != 0;
}

bool CmdProperty::IdentifyObjects(const TreeRoot& root)
{
    // Without a colon there is no property part; identification fails and m_objects stays empty,
    // so the next run tries again.
    const size_t colon = m_specification.find(':');
    if (colon == std::string::npos)
        return false;
    // "name=value" for setting; a bare name for reading.
    const std::string property = Trimmed(m_specification.substr(colon + 1));
    const NamedProperty named(property);
    // For example, 'charge=1' gives the name 'charge' and the value '1'; when NamedProperty yields
    // an empty name, the trimmed text itself becomes the name.
    m_propertyName = named.GetName().empty() ? property : named.GetName();
    m_propertyValue = named.GetValue();

    const std::string path = m_specification.substr(0, colon);
    auto current = std::make_unique<SetCollection>();
    current->Add(&root);
    bool anyStep = false;
    // The <= bound still reads a final empty step: 'a;' gives steps 'a' and '', and the empty one
    // is skipped; an empty path gives only an empty step, so anyStep stays false.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(';', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string step = path.substr(start, end - start);
        start = end + 1;
        if (Trimmed(step).empty())
            continue;
        anyStep = true;
        auto next = std::make_unique<SetCollection>();
        // A step whose specification fails ends identification with nothing stored.
        if (!Specification(step).GetObjects(*current, *next))
            return false;
        current = std::move(next);
        // Once nothing matches, the remaining steps are not evaluated.
        if (current->IsEmpty())
            break;
    }
    if (!anyStep)
        return false;
    return m_objects.AddObjects(*current) != 0;
}

CmdGetProperty::CmdGetProperty(const std::string& specification) : CmdProperty(specification) {}

Command* CmdGetProperty::Create(const char* args)
{
    return new CmdGetProperty(args != nullptr ? args : "");
}

Command* CmdGetProperty::Copy() const
{
    return new CmdGetProperty(*this);
}

bool CmdGetProperty::Do(ChemDoc* doc)
{
    // A run reports what it found itself, not what earlier runs found too.
    m_properties.clear();
    return CmdProperty::Do(doc);
}

std::string CmdGetProperty::GetName() const
{
    return "Get Property";
}

std::string CmdGetProperty::Join(const std::vector<std::string>& entries, const char* separator)
{
    // A null or empty separator joins with a NUL character: entries 'a' and 'b' give the three
    // characters a, NUL, b.
    const std::string between = separator != nullptr && *separator != '\0' ? separator : std::string(1, '\0');
    std::string joined;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0)
            joined += between;
        joined += entries[i];
    }
    return joined;
}

std::string CmdGetProperty::GetResultString(const char* separator) const
{
    std::vector<std::string> entries;
    for (const auto& [description, value] : m_properties)
        entries.push_back(description + " : " + GetPropertyName() + "=" + value);
    return Join(entries, separator);
}

Command::UpdateHint CmdGetProperty::GetUpdateHint() const
{
    return updateNothing;
}

bool CmdGetProperty::IsUndoable() const
{
    // Reading changes nothing, so no undo entry is made and, with updateNothing above, no redraw
    // is asked for.
    return false;
}

Enumerator* CmdGetProperty::CreateEnumerator()
{
    return new QueryEnumerator(GetPropertyName(), m_properties);
}

CmdGetTerseProperty::CmdGetTerseProperty(const std::string& specification) : CmdGetProperty(specification) {}

Command* CmdGetTerseProperty::Create(const char* args)
{
    return new CmdGetTerseProperty(args != nullptr ? args : "");
}

Command* CmdGetTerseProperty::Copy() const
{
    return new CmdGetTerseProperty(*this);
}

std::string CmdGetTerseProperty::GetName() const
{
    return "Get Terse Property";
}

std::string CmdGetTerseProperty::GetResultString(const char* separator) const
{
    std::vector<std::string> values;
    // Drops the descriptions: only the values are joined, in the order the enumeration found them.
    for (const auto& entry : GetPropertyList())
        values.push_back(entry.second);
    return Join(values, separator);
}

CmdSetProperty::CmdSetProperty(const std::string& specification) : CmdProperty(specification) {}

Command* CmdSetProperty::Create(const char* args)
{
    return new CmdSetProperty(args != nullptr ? args : "");
}

Command* CmdSetProperty::Copy() const
{
    return new CmdSetProperty(*this);
}

std::string CmdSetProperty::GetName() const
{
    return "Set Property";
}

std::string CmdSetProperty::GetResultString(const char*) const
{
    // The count from the last run that reached any object; it is 0 before any run.
    return std::to_string(m_changeCount);
}

int CmdSetProperty::GetChangeCount() const
{
    return m_changeCount;
}

bool CmdSetProperty::AccessProperties(const TreeRoot& root)
{
    const std::unique_ptr<Enumerator> enumerator(CreateEnumerator());
    // This class's CreateEnumerator returns a SetterEnumerator, which is what makes this cast
    // hold.
    auto& setter = static_cast<SetterEnumerator&>(*enumerator);
    SetErrorMessage({});
    const bool anyResolved = EnumerateObjects(root, setter);
    // With no acceptances, the first refusal becomes the error text, which may be empty; a partial
    // success leaves the error text cleared.
    if (setter.GetAccepted() == 0)
        SetErrorMessage(setter.GetRefusal());
    // When no object resolves, m_changeCount keeps its value from the previous run.
    if (!anyResolved)
        return false;
    m_changeCount = setter.GetAccepted();
    // A run that changed anything has an undo entry to make.
    return m_changeCount > 0;
}

Enumerator* CmdSetProperty::CreateEnumerator()
{
    return new SetterEnumerator(GetPropertyName(), GetPropertyValue());
}
