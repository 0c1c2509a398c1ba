/*
 * Collects distinct elements. Initialize empties the output array and the map of first atoms, and
 * Enumerate hands each valid atom's element to AddElement. AddElement appends only elements the
 * map has not yet seen, and Finalize sets the array size to the number appended.
 */
#include "datamodel/objects/ElementEnumerator.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/ElementArray.h"

namespace Orlun_MolecularDataModel {

namespace {

// Number of map slots reserved in Initialize.
constexpr size_t elementBuckets = 107;

} // namespace

ElementEnumerator::ElementEnumerator(ElementArray* elements, const Filter* filter)
    : Enumerator(filter), m_elements(elements)
{
}

ElementEnumerator::~ElementEnumerator() = default;

bool ElementEnumerator::Initialize()
{
    if (m_elements == nullptr)
        return false;
    m_firstAtoms.clear();
    m_firstAtoms.reserve(elementBuckets);
    m_elements->RemoveAll();
    m_count = 0;
    return true;
}

bool ElementEnumerator::Enumerate(Object* object, int)
{
    if (IsValidObject(object))
        AddElement(static_cast<Atom*>(object)->GetElement(), object);
    return true;
}

void ElementEnumerator::Finalize()
{
    // Without a prior Initialize, m_count is still zero, so the array is cut to empty.
    if (m_elements != nullptr)
        m_elements->SetSize(m_count);
}

bool ElementEnumerator::IsValidObject(Object* object) const
{
    return object != nullptr && object->IsA(Atom::classType) && Enumerator::IsValidObject(object);
}

void ElementEnumerator::AddElement(const Element* element, Object* atom)
{
    // emplace fails for an element already in the map, so a second carbon atom returns here; the
    // output keeps one entry per element, and the map keeps the first atom.
    if (m_elements == nullptr || element == nullptr || !m_firstAtoms.emplace(element, atom).second)
        return;
    m_elements->Add(element);
    ++m_count;
}

} // namespace Orlun_MolecularDataModel
