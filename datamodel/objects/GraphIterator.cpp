#include "datamodel/objects/GraphIterator.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/SetCollection.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

namespace {

// The mark of the objects that the preparation of a walk has met: an odd
// number, so never the address of a visit record, and a new one for every
// walk, so never a mark left behind by an earlier one.
void* NewMeetingMark()
{
    static uintptr_t last = uintptr_t{1} << (8 * sizeof(uintptr_t) - 1) | 1u;
    last += 2;
    return reinterpret_cast<void*>(last);
}

} // namespace

GraphIterator::GraphIterator(const Object* start, Mode mode, Traverse traverse, const SetCollection* stop,
                             bool includeStop)
    : m_start(start), m_startSet(nullptr), m_stop(stop), m_mode(mode), m_traverse(traverse),
      m_includeStop(includeStop)
{
    VisitAll();
}

GraphIterator::GraphIterator(const SetCollection& set, Mode mode, Traverse traverse, const Object* start)
    : m_start(start), m_startSet(&set), m_stop(nullptr), m_mode(mode), m_traverse(traverse), m_includeStop(false)
{
    VisitAll();
}

GraphIterator::GraphIterator(const GraphIterator& other)
    : Iterator(other), m_start(other.m_start), m_startSet(other.m_startSet), m_stop(other.m_stop),
      m_mode(other.m_mode), m_traverse(other.m_traverse), m_includeStop(other.m_includeStop),
      m_visited(other.m_visited), m_depths(other.m_depths), m_parents(other.m_parents), m_current(other.m_current)
{
}

GraphIterator::~GraphIterator() = default;

Object* GraphIterator::GetNext()
{
    const int count = GetNumToVisit();
    if (m_current + 1 >= count) {
        m_current = count;
        return nullptr;
    }
    return m_visited[static_cast<size_t>(++m_current)];
}

void GraphIterator::Reset()
{
    m_current = -1;
}

int GraphIterator::GetDepth() const
{
    return m_current >= 0 && m_current < GetNumToVisit() ? m_depths[static_cast<size_t>(m_current)] : 0;
}

Object* GraphIterator::GetParent() const
{
    return m_current >= 0 && m_current < GetNumToVisit() ? m_parents[static_cast<size_t>(m_current)] : nullptr;
}

int GraphIterator::GetNumToVisit() const
{
    return static_cast<int>(m_visited.size());
}

bool GraphIterator::CanEnter(const Object* object) const
{
    const unsigned type = m_mode == atoms ? Bondable::classType : Bond::classType;
    return object != nullptr && object->IsA(type) && (m_startSet == nullptr || m_startSet->IsMember(object));
}

template <typename Act>
void GraphIterator::ForEachNeighbour(Object* object, Act act) const
{
    if (m_mode == atoms) {
        const auto* atom = static_cast<const Bondable*>(object);
        for (int i = 0; i < atom->GetNumAttached(); ++i)
            act(atom->GetAttached(i));
        return;
    }
    const auto* bond = static_cast<const Bond*>(object);
    for (const Bondable* end : {bond->GetAtom1(), bond->GetAtom2()})
        for (int i = 0; end != nullptr && i < end->GetNumBonds(); ++i)
            act(end->GetBond(i));
}

int GraphIterator::SetMarks()
{
    if (m_startSet != nullptr) {
        if (m_start != nullptr && !CanEnter(m_start))
            return 0;
        int count = 0;
        for (POSITION pos = m_startSet->GetStartPosition(); pos != nullptr;) {
            Object* member = m_startSet->GetNext(pos);
            if (CanEnter(member)) {
                member->SetTempData(nullptr, false);
                ++count;
            }
        }
        return count;
    }
    const unsigned type = m_mode == atoms ? Atom::classType : Bond::classType;
    if (m_start == nullptr || !m_start->IsA(type))
        return 0;
    // The objects the walk can reach: the fragment of the start, met depth
    // first with a mark of this walk's own, then cleared.
    void* const met = NewMeetingMark();
    Object* start = const_cast<Object*>(m_start);
    std::vector<Object*> reached;
    std::vector<Object*> pending{start};
    start->SetTempData(met, false);
    while (!pending.empty()) {
        Object* object = pending.back();
        pending.pop_back();
        reached.push_back(object);
        ForEachNeighbour(object, [&](Object* neighbour) {
            if (neighbour->GetTempData() != met) {
                neighbour->SetTempData(met, false);
                pending.push_back(neighbour);
            }
        });
    }
    for (Object* object : reached)
        object->SetTempData(nullptr, false);
    return static_cast<int>(reached.size());
}

void GraphIterator::VisitAll()
{
    const int count = SetMarks();
    if (count == 0)
        return;
    m_records.resize(static_cast<size_t>(count) + 1);
    m_visited.reserve(static_cast<size_t>(count) + 1);
    m_depths.reserve(static_cast<size_t>(count) + 1);
    m_parents.reserve(static_cast<size_t>(count) + 1);
    if (m_start != nullptr) {
        // The walk hands out the structure's objects whatever the constness of its start.
        Visit(const_cast<Object*>(m_start));
        return;
    }
    for (POSITION pos = m_startSet->GetStartPosition(); pos != nullptr;) {
        Object* member = m_startSet->GetNext(pos);
        if (CanEnter(member) && member->GetTempData() == nullptr)
            Visit(member);
    }
}

GraphIterator::Record* GraphIterator::NewRecord(Object* object, Object* parent)
{
    // Every object the walk can enter had its mark cleared and gets one record.
    Record* record = &m_records.at(m_usedRecords++);
    *record = Record{parent, -1};
    object->SetTempData(record, false);
    return record;
}

void GraphIterator::Visit(Object* start)
{
    // The work list: a queue read from head on breadth first, a stack on depth
    // first (the latest pushed taken first).
    const bool depthFirst = m_traverse != BreadthFirst;
    std::vector<Object*> work{start};
    size_t head = 0;
    NewRecord(start, nullptr);
    auto reach = [&](Object* from, Object* neighbour) {
        // A neighbour outside the start set keeps whatever its slot holds.
        if (m_startSet != nullptr && !CanEnter(neighbour))
            return;
        auto* record = static_cast<Record*>(neighbour->GetTempData());
        if (record == nullptr)
            NewRecord(neighbour, from);
        else if (record->depth >= 0)
            return;
        else if (depthFirst)
            record->parent = from;
        work.push_back(neighbour);
    };
    while (head < work.size()) {
        Object* object = depthFirst ? work.back() : work[head++];
        if (depthFirst) {
            work.pop_back();
        } else if (head > 64 && 2 * head > work.size()) {
            // The queue keeps only what is still to be taken.
            work.erase(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
        auto* record = static_cast<Record*>(object->GetTempData());
        // Visited already: also a stop object met again, on a ring.
        if (record->depth >= 0)
            continue;
        const bool stop = m_stop != nullptr && m_stop->IsMember(object);
        if (stop && !m_includeStop)
            continue;
        record->depth =
            record->parent != nullptr ? static_cast<const Record*>(record->parent->GetTempData())->depth + 1 : 0;
        m_visited.push_back(object);
        m_depths.push_back(record->depth);
        m_parents.push_back(record->parent);
        if (!stop)
            ForEachNeighbour(object, [&](Object* neighbour) { reach(object, neighbour); });
    }
}

} // namespace Orlun_MolecularDataModel
