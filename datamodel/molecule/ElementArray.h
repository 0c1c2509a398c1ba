#pragma once
// A growable array of elements, not owned: the distinct elements of a set of
// atoms, for instance.

#include <cstddef>
#include <vector>

namespace Orlun_MolecularDataModel {

class Element;

class ElementArray {
public:
    // A positive initial size makes that many null entries. The grow-by count
    // (below 1 taken as 1) is accepted for the callers' sake; the array grows
    // geometrically whatever it is.
    explicit ElementArray(int initialSize = 0, int growBy = 1);

    int GetSize() const { return static_cast<int>(m_elements.size()); }
    // Grows with null entries or cuts the end off.
    void SetSize(int size);
    void RemoveAll() { m_elements.clear(); }

    // Index 0 to GetSize() - 1.
    const Element* GetAt(int index) const { return m_elements.at(static_cast<size_t>(index)); }
    void SetAt(int index, const Element* element) { m_elements.at(static_cast<size_t>(index)) = element; }
    const Element* operator[](int index) const { return GetAt(index); }
    // Appends; returns the new entry's index.
    int Add(const Element* element);

private:
    std::vector<const Element*> m_elements;
};

} // namespace Orlun_MolecularDataModel
