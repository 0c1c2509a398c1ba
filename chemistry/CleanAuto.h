#pragma once
// The automatic clean-up: watches a subtree of the document through its tree
// events and, after an edit, cleans the atoms of the visible molecules below
// it for 100 cycles. It keeps the watched object's identifier, never a
// pointer, and builds its working set again before every run that moves
// atoms, so edits between runs (moves, deletions) are always seen.

#include "chemistry/CleanAtoms.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class Event;

class CleanAuto : public CleanAtoms {
public:
    CleanAuto();
    // Takes the registration off the watched object if it still exists.
    ~CleanAuto() override;

    // Cleans when the structure changed since the last run. False when the
    // watched object is gone or nothing changed; the first call after
    // SetApplyTo only builds the working set.
    bool Clean() override;
    // Watches the first object to move (fixed is ignored: nothing of a
    // watched subtree is held).
    void SetApplyTo(const OrdCollection* move, const OrdCollection* fixed) override;
    // Watches object and its subtree; nothing for the object watched already.
    void SetApplyTo(Object* object) override;

    // The tree-event handler: its data is the CleanAuto.
    static void EventCallBack(Event& event);

private:
    static constexpr int autoCycles = 100;

    // Takes the registration off the watched object if it still exists.
    void StopWatching();
    // The working set from the visible molecules below the watched object.
    void Rebuild(Object& watched);

    uint32_t m_watched = 0;
    bool m_rebuild = false;
    bool m_changed = false;
};

} // namespace Orlun_MolecularDataModel
