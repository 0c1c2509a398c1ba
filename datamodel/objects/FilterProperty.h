#pragma once
// Passes objects whose property text (Object::GetPropertyAsString) matches: a
// text pattern when one is given, else the value text ignoring case. An empty
// property name passes every object.

#include "core/Pattern.h"
#include "datamodel/objects/Filter.h"

#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {

class FilterProperty : public Filter {
public:
    explicit FilterProperty(FilterMode mode);
    FilterProperty(const std::string& name, const std::string& value, FilterMode mode);
    // Keeps a copy of pattern, matched with the pattern's own flag.
    FilterProperty(const std::string& name, const Pattern<std::string>& pattern, FilterMode mode);
    FilterProperty(const FilterProperty& other);
    FilterProperty& operator=(const FilterProperty& other);
    ~FilterProperty() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;

private:
    std::string m_name;
    std::string m_value;
    std::unique_ptr<Pattern<std::string>> m_pattern;
};

} // namespace Orlun_MolecularDataModel
