#pragma once
// Two filters joined by "and" or "or", the second evaluated only when the
// first does not already decide.

#include "datamodel/objects/Filter.h"

#include <memory>

namespace Orlun_MolecularDataModel {

class FilterExpression : public Filter {
public:
    enum Operator : int { And = 0, Or = 1 };

    // Any other operator value passes nothing to the mode.
    FilterExpression(const Filter& first, Operator op, const Filter& second, FilterMode mode);
    FilterExpression(const FilterExpression& other);
    FilterExpression& operator=(const FilterExpression& other);
    ~FilterExpression() override;

    Filter* Copy() const override;

protected:
    bool DoTest(const Object* object) const override;

private:
    std::unique_ptr<Filter> m_first;
    Operator m_operator;
    std::unique_ptr<Filter> m_second;
};

} // namespace Orlun_MolecularDataModel
