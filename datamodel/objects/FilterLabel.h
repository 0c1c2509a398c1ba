#pragma once
// Passes objects whose label matches one of a list of patterns; an empty list
// passes every object. A pattern written in double quotes must equal the
// label; any other pattern must begin it. An optional sub-filter must pass
// first.

#include "datamodel/objects/Filter.h"

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class FilterLabel : public Filter {
public:
    explicit FilterLabel(FilterMode mode);
    FilterLabel(const std::string& pattern, FilterMode mode);
    FilterLabel(const Filter& sub, const std::string& pattern, FilterMode mode);
    FilterLabel(const std::vector<std::string>& patterns, FilterMode mode);
    FilterLabel(const Filter& sub, const std::vector<std::string>& patterns, FilterMode mode);
    FilterLabel(const FilterLabel& other);
    FilterLabel& operator=(const FilterLabel& other);
    ~FilterLabel() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;

private:
    virtual bool CheckMatchingString(const std::string& pattern, const std::string& label) const;
    virtual bool CheckExactMatchingString(const std::string& pattern, const std::string& label) const;

    // Strips the quotes of exact patterns and flags them.
    void BuildFlagArray();
    static bool CheckExactMatch(const std::string& pattern);

    std::unique_ptr<Filter> m_sub;
    std::vector<std::string> m_patterns;
    std::vector<bool> m_exact;
};

} // namespace Orlun_MolecularDataModel
