/*
 * Turns each constructor's input into the id list m_ids: one int, an int array, or number texts.
 * Any sub-filter is copied, so the filter owns its copy. DoTest rejects null objects and objects
 * the sub-filter fails. It then passes an object when the list is empty or holds its GetID value.
 */
#include "datamodel/objects/FilterId.h"

#include "datamodel/objects/Object.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <climits>

namespace Orlun_MolecularDataModel {

namespace {

// Like atol: leading white space, sign and digits; 0 when none. Clamped to int.
int TextToId(const std::string& text)
{
    long value = NumberText::ToLong(text.c_str(), nullptr);
    // Values beyond int are pinned to its ends. Where long is 64 bits, the text "3000000000" gives
    // INT_MAX rather than a wrapped negative id.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::vector<int> IdsOf(const int* ids, int count)
{
    // A null array, or a count of zero or less, yields the empty list, which passes every object
    // rather than none.
    if (ids == nullptr || count <= 0)
        return {};
    return std::vector<int>(ids, ids + count);
}

std::vector<int> IdsOf(const std::vector<std::string>& texts)
{
    std::vector<int> ids;
    // Each text gives exactly one id, so a non-numeric text adds 0 to the list.
    ids.reserve(texts.size());
    for (const std::string& text : texts)
        ids.push_back(TextToId(text));
    return ids;
}

} // namespace

FilterId::FilterId(FilterMode mode) : Filter(mode) {}

FilterId::FilterId(int id, FilterMode mode) : Filter(mode), m_ids{id} {}

FilterId::FilterId(const Filter& sub, int id, FilterMode mode) : Filter(mode), m_sub(sub.Copy()), m_ids{id} {}

FilterId::FilterId(const int* ids, int count, FilterMode mode) : Filter(mode), m_ids(IdsOf(ids, count)) {}

FilterId::FilterId(const Filter& sub, const int* ids, int count, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_ids(IdsOf(ids, count))
{
}

FilterId::FilterId(const std::string& text, FilterMode mode) : Filter(mode), m_ids{TextToId(text)} {}

FilterId::FilterId(const Filter& sub, const std::string& text, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_ids{TextToId(text)}
{
}

FilterId::FilterId(const std::vector<std::string>& texts, FilterMode mode) : Filter(mode), m_ids(IdsOf(texts)) {}

FilterId::FilterId(const Filter& sub, const std::vector<std::string>& texts, FilterMode mode)
    : Filter(mode), m_sub(sub.Copy()), m_ids(IdsOf(texts))
{
}

FilterId::FilterId(const FilterId& other) : Filter(other), m_sub(CopyOf(other.m_sub.get())), m_ids(other.m_ids) {}

FilterId& FilterId::operator=(const FilterId& other)
{
    if (this != &other) {
        Filter::operator=(other);
        m_sub = CopyOf(other.m_sub.get());
        m_ids = other.m_ids;
    }
    return *this;
}

FilterId::~FilterId() = default;

Filter* FilterId::Copy() const
{
    return new FilterId(*this);
}

bool FilterId::DoTest(const Object* object) const
{
    if (object == nullptr || (m_sub && !(*m_sub)(object)))
        return false;
    // The search is linear, and duplicate ids in the list do no harm.
    return m_ids.empty() || std::find(m_ids.begin(), m_ids.end(), object->GetID()) != m_ids.end();
}

} // namespace Orlun_MolecularDataModel
