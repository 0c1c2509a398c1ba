#pragma once
// A walk over a list of pointers in order, as the frame lists of animations
// and trajectories hand it out: GetNext gives each member, then null. It
// refers to the list, which must outlive it; a member removed meanwhile is not
// returned after its removal. The parameters are those of the class library's
// typed lists (the member type, and the type members are passed by), which
// the frame lists name.

#include <cstddef>
#include <vector>

namespace Orlun_MolecularDataModel {

template <typename TYPE, typename ARG_TYPE>
class ListIterator {
public:
    explicit ListIterator(const std::vector<TYPE>& list) : m_list(&list) {}

    // The next member, or null after the last.
    TYPE GetNext()
    {
        if (m_next >= m_list->size()) {
            m_current = nullptr;
            return nullptr;
        }
        m_current = (*m_list)[m_next++];
        return m_current;
    }
    // The member GetNext returned last (null before the first and after the
    // last); it may have left the list since.
    TYPE GetCurrent() const { return m_current; }
    void Reset()
    {
        m_next = 0;
        m_current = nullptr;
    }
    // A heap copy that goes on from the same place; the caller deletes it.
    ListIterator* Copy() const { return new ListIterator(*this); }

private:
    const std::vector<TYPE>* m_list;
    size_t m_next = 0;
    TYPE m_current = nullptr;
};

} // namespace Orlun_MolecularDataModel
