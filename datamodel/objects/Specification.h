#pragma once
// A selection text: a class common name, white space, and a property
// expression ("Atom Element=C,Element=N"). It selects the objects of the class
// that satisfy the expression below the given objects.

#include <string>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Filter;
class Object;

class Specification {
public:
    // The text is trimmed of surrounding white space.
    explicit Specification(const std::string& text);
    Specification(const Specification& other) = default;
    Specification& operator=(const Specification& other) = default;
    virtual ~Specification();

    // A new heap copy; the caller deletes it.
    virtual Specification* Copy() const;
    // Adds to target the matching descendants of each member of source (the
    // members themselves excluded); returns the enumeration's result.
    virtual bool GetObjects(const BaseCollection& source, BaseCollection& target);
    // Adds to target the matching descendants of root (root excluded); true.
    virtual bool GetObjects(const Object& root, BaseCollection& target);

protected:
    // A new filter of the text; the caller deletes it.
    virtual Filter* CreateFilter(const std::string& text) const;

private:
    std::string m_text;
};

} // namespace Orlun_MolecularDataModel
