#pragma once
// The walks along the bond graph, breadth first or depth first, over atoms
// (AtomIterator) or over bonds (BondIterator), from one start object with an
// optional stop set, or within the members of a set. The whole walk runs when
// the iterator is made, into arrays sized from the fragment beforehand; then
// GetNext hands out the visited objects in visit order, and GetDepth and
// GetParent tell how each was reached.
//
// The walk marks objects through their temporary-data slot (each points to a
// visit record of the walk), so it needs no lookup table; the marks stay in the
// objects afterwards, and every other user of the slot clears it first. The
// objects it may reach (the fragment of its start, or the members of its set)
// have their marks cleared first.

#include "datamodel/objects/Iterator.h"

#include <cstddef>
#include <vector>

namespace Orlun_MolecularDataModel {

class Object;
class SetCollection;

class GraphIterator : public Iterator {
public:
    // Breadth first; any other value walks depth first, the latest discoverer
    // of an object being its parent and the neighbours taken last first.
    enum Traverse : int {
        BreadthFirst = 1,
        DepthFirst = 2,
    };

    ~GraphIterator() override;

    // The visited objects in visit order, then null.
    Object* GetNext() override;
    // Replays the same walk.
    void Reset() override;

    // Of the object returned last: its depth (0 for a start object) and the
    // object it was reached from (null for a start object).
    int GetDepth() const;
    Object* GetParent() const;
    // The number of visited objects.
    int GetNumToVisit() const;

protected:
    enum Mode { atoms, bonds };

    // From start (an atom in atom mode, a bond in bond mode; anything else gives
    // an empty walk). A member of stop ends the walk there: it is visited (not
    // walked through) with includeStop, else left out.
    GraphIterator(const Object* start, Mode mode, Traverse traverse, const SetCollection* stop, bool includeStop);
    // Within the members of set that are atoms (bonds): from start, which must
    // be one of them, or, without start, from each member not reached yet.
    GraphIterator(const SetCollection& set, Mode mode, Traverse traverse, const Object* start);
    // The walk's results; a copy never walks again.
    GraphIterator(const GraphIterator& other);
    GraphIterator& operator=(const GraphIterator&) = delete;

private:
    // The mark an object's temporary-data slot points to.
    struct Record {
        Object* parent;
        int depth; // -1 until the object is visited
    };

    virtual void VisitAll();
    // One walk from start, whose mark is cleared.
    virtual void Visit(Object* start);

    // Clears the marks of the objects the walk may reach; returns their number.
    int SetMarks();
    // An object of the walk's kind, and a member of the start set when there is one.
    bool CanEnter(const Object* object) const;
    // A new record for object, reached from parent.
    Record* NewRecord(Object* object, Object* parent);
    // Calls act on each neighbour of object: the attached atoms, in atom mode,
    // or the bonds of its first atom, then those of its second.
    template <typename Act>
    void ForEachNeighbour(Object* object, Act act) const;

    const Object* m_start;
    const SetCollection* m_startSet;
    const SetCollection* m_stop;
    Mode m_mode;
    Traverse m_traverse;
    bool m_includeStop;

    std::vector<Object*> m_visited;
    std::vector<int> m_depths;
    std::vector<Object*> m_parents;
    int m_current = -1;
    // Sized before the walk and never grown: the marks point into it.
    std::vector<Record> m_records;
    size_t m_usedRecords = 0;
};

} // namespace Orlun_MolecularDataModel
