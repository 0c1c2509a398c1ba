/*
 * Supplies the base visitor behavior. The filter is deep-copied on construction, copy and
 * assignment, so each enumerator owns its own. The default Initialize lets the walk start, and the
 * default Finalize does nothing.
 */
#include "datamodel/objects/Enumerator.h"

namespace Orlun_MolecularDataModel {

Enumerator::Enumerator(const Filter* filter) : m_filter(Filter::CopyOf(filter)) {}

Enumerator::Enumerator(const Enumerator& other) : m_filter(Filter::CopyOf(other.m_filter.get())) {}

Enumerator& Enumerator::operator=(const Enumerator& other)
{
    // Self-assignment skips a needless copy of the owned filter.
    if (this != &other)
        m_filter = Filter::CopyOf(other.m_filter.get());
    return *this;
}

Enumerator::~Enumerator() = default;

bool Enumerator::Initialize()
{
    return true;
}

void Enumerator::Finalize() {}

bool Enumerator::IsValidObject(Object* object) const
{
    // Without a filter, every non-null object passes.
    return object != nullptr && (!m_filter || (*m_filter)(object));
}

} // namespace Orlun_MolecularDataModel
