/*
 * Stores borrowed element pointers in a std::vector: every size change pads with nulls, a negative
 * size empties it, and Add returns the last index.
 */
#include "datamodel/molecule/ElementArray.h"

namespace Orlun_MolecularDataModel {

ElementArray::ElementArray(int initialSize, int /*growBy*/)
{
    if (initialSize > 0)
        m_elements.resize(static_cast<size_t>(initialSize), nullptr);
}

void ElementArray::SetSize(int size)
{
    m_elements.resize(size > 0 ? static_cast<size_t>(size) : 0, nullptr);
}

int ElementArray::Add(const Element* element)
{
    m_elements.push_back(element);
    return GetSize() - 1;
}

} // namespace Orlun_MolecularDataModel
