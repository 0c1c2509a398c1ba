#pragma once
// Walks the start object (when included), then its children in order. The
// child count is read at every step, so children appended meanwhile are
// visited too.

#include "datamodel/objects/TreeIterator.h"

namespace Orlun_MolecularDataModel {

class ChildIterator : public TreeIterator {
public:
    ChildIterator(const Object* start, bool includeRoot);
    ChildIterator(const Object* start, unsigned int classType, bool includeRoot);
    ChildIterator(const Object* start, const Filter& filter, bool includeRoot);
    ChildIterator(const ChildIterator& other) = default;
    ChildIterator& operator=(const ChildIterator& other) = default;
    ~ChildIterator() override;

    void Reset() override;
    Iterator* Copy() const override;

protected:
    Object* GotoNext(bool includeRoot) override;

private:
    bool m_done = false;
    bool m_first = true;
    // The child returned last; -1 before the first.
    int m_index = -1;
};

} // namespace Orlun_MolecularDataModel
