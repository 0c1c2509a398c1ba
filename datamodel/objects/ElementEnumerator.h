#pragma once
// Lists the distinct elements of the atoms it is fed, in order of first
// appearance, into an array the caller owns; other objects are skipped.

#include "datamodel/objects/Enumerator.h"

#include <unordered_map>

namespace Orlun_MolecularDataModel {

class Element;
class ElementArray;

class ElementEnumerator : public Enumerator {
public:
    // No filter when filter is null.
    ElementEnumerator(ElementArray* elements, const Filter* filter);
    ~ElementEnumerator() override;

    // False without an output array; else empties the output.
    bool Initialize() override;
    // Adds the element of a valid atom; the walk always goes on.
    bool Enumerate(Object* object, int index) override;
    // Cuts the output to the elements found.
    void Finalize() override;
    // An atom that passes the base test.
    bool IsValidObject(Object* object) const override;

    // Appends element unless it was added already; atom is the first atom found
    // with it. Nothing without an output array or for a null element.
    virtual void AddElement(const Element* element, Object* atom);

private:
    ElementArray* m_elements;
    std::unordered_map<const Element*, Object*> m_firstAtoms;
    int m_count = 0;
};

} // namespace Orlun_MolecularDataModel
