/*
 * Parses comma-separated text into NamedProperty conditions and passes an object when any one of
 * them passes. CreateFilter wraps a copy of the expression in a Filter, so the filter keeps
 * working after the expression it came from is changed or destroyed.
 */
#include "datamodel/objects/PropertyExpression.h"

#include "datamodel/objects/Filter.h"

namespace Orlun_MolecularDataModel {

namespace {

class PropertyExpressionFilter : public Filter {
public:
    explicit PropertyExpressionFilter(const PropertyExpression& expression)
        : Filter(include), m_expression(expression)
    {
    }

    // Cloning copies the held expression as well, so each filter copy tests its own list.
    Filter* Copy() const override { return new PropertyExpressionFilter(*this); }

protected:
    bool DoTest(const Object* object) const override { return m_expression.CheckObject(object); }

private:
    PropertyExpression m_expression;
};

} // namespace

PropertyExpression::PropertyExpression() = default;

PropertyExpression::PropertyExpression(const std::string& text)
{
    Parse(text);
}

PropertyExpression::PropertyExpression(const PropertyExpression& other) = default;

PropertyExpression& PropertyExpression::operator=(const PropertyExpression& other) = default;

PropertyExpression& PropertyExpression::operator=(const std::string& text)
{
    m_terms.clear();
    Parse(text);
    return *this;
}

PropertyExpression::~PropertyExpression() = default;

void PropertyExpression::Parse(const std::string& text)
{
    size_t begin = 0;
    // The bound is <= so the piece after the last comma is still read: for "a,b" the pieces are
    // "a" (end 1) and "b" (end at size 3), then begin is 4 and the loop stops. Empty text yields
    // one blank piece, which is skipped, so the list stays empty.
    while (begin <= text.size()) {
        size_t end = text.find(',', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        // A blank piece is an empty term too: as a condition without a name it
        // would pass every object.
        if (piece.find_first_not_of(" \t\n\r") != std::string::npos)
            m_terms.emplace_back(piece);
        begin = end + 1;
    }
}

bool PropertyExpression::CheckObject(const Object* object) const
{
    // Returns at the first term that passes, so later terms are not tested.
    for (const NamedProperty& term : m_terms)
        if (term.CheckObject(object))
            return true;
    return false;
}

Filter* PropertyExpression::CreateFilter() const
{
    return new PropertyExpressionFilter(*this);
}

} // namespace Orlun_MolecularDataModel
