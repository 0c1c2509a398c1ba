/*
 * Turns a selection text into a filter and uses it to collect matching descendants into a target
 * collection. CreateFilter splits the text at its first white space into a class common name and a
 * property expression, then joins a class-type filter and the expression's filter with And. Each
 * GetObjects call builds a fresh filter from the stored text and adds descendants through
 * DescendentIterator. The collection overload does this for each member it is fed through
 * DescendentsEnumerator.
 */
#include "datamodel/objects/Specification.h"

#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/FilterExpression.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/PropertyExpression.h"

#include <memory>

namespace Orlun_MolecularDataModel {

namespace {

const char* const whiteSpace = " \t\n\r";

// Gives an empty string for empty or all-white-space text. Otherwise it cuts leading and trailing
// spaces, tabs and line breaks, so "  Atom X=1 " becomes "Atom X=1".
std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// Adds the filtered descendants of every object it is fed to a target.
class DescendentsEnumerator : public Enumerator {
public:
    DescendentsEnumerator(const Filter& filter, BaseCollection& target)
        : Enumerator(nullptr), m_filter(filter), m_target(target)
    {
    }

    bool Enumerate(Object* object, int /*index*/) override
    {
        // Null entries, such as a validating set yields for members that have gone, are skipped.
        // Returning true keeps the enumeration going.
        if (object != nullptr)
            m_target.Add(DescendentIterator(object, m_filter, false));
        return true;
    }

private:
    const Filter& m_filter;
    BaseCollection& m_target;
};

} // namespace

Specification::Specification(const std::string& text) : m_text(Trimmed(text)) {}

Specification::~Specification() = default;

Specification* Specification::Copy() const
{
    return new Specification(*this);
}

Filter* Specification::CreateFilter(const std::string& text) const
{
    std::string name;
    PropertyExpression expression;
    // When the text has no white space, or starts with it, name stays empty and the expression is
    // left unparsed. The class lookup below is then made with an empty name.
    const size_t split = text.find_first_of(whiteSpace);
    if (split != std::string::npos && split > 0) {
        name = Trimmed(text.substr(0, split));
        expression.Parse(text.substr(split + 1));
    }
    const FilterType type(Object::FindClassTypeCommon(name), Filter::include);
    const std::unique_ptr<Filter> condition(expression.CreateFilter());
    // condition is released when this returns. The FilterExpression is handed to the caller, who
    // deletes it.
    return new FilterExpression(type, FilterExpression::And, *condition, Filter::include);
}

bool Specification::GetObjects(const BaseCollection& source, BaseCollection& target)
{
    const std::unique_ptr<Filter> filter(CreateFilter(m_text));
    // An overriding CreateFilter may return null; then nothing is added and false is returned.
    if (!filter)
        return false;
    DescendentsEnumerator enumerator(*filter, target);
    // Returns whatever the source's Enumerate returns. The enumerator itself never stops early,
    // because it always returns true.
    return source.Enumerate(enumerator);
}

bool Specification::GetObjects(const Object& root, BaseCollection& target)
{
    const std::unique_ptr<Filter> filter(CreateFilter(m_text));
    if (!filter)
        return false;
    target.Add(DescendentIterator(&root, *filter, false));
    return true;
}

} // namespace Orlun_MolecularDataModel
