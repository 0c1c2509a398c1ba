#pragma once
// A comma-separated list of conditions (NamedProperty) of which any may hold.
// Every comma separates, also one inside double quotes.

#include "datamodel/objects/NamedProperty.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class PropertyExpression {
public:
    PropertyExpression();
    explicit PropertyExpression(const std::string& text);
    PropertyExpression(const PropertyExpression& other);
    PropertyExpression& operator=(const PropertyExpression& other);
    // Empties the list, then parses text.
    PropertyExpression& operator=(const std::string& text);
    virtual ~PropertyExpression();

    // True when any condition holds; false for an empty list.
    virtual bool CheckObject(const Object* object) const;
    // A new include-mode filter whose test is CheckObject of a copy of this
    // expression; the caller deletes it.
    virtual Filter* CreateFilter() const;

    // Appends a condition for every piece between commas that is not blank.
    void Parse(const std::string& text);

    int GetSize() const { return static_cast<int>(m_terms.size()); }
    const std::string& GetName(int i) const { return m_terms.at(static_cast<size_t>(i)).GetName(); }
    const std::string& GetValue(int i) const { return m_terms.at(static_cast<size_t>(i)).GetValue(); }

private:
    std::vector<NamedProperty> m_terms;
};

} // namespace Orlun_MolecularDataModel
