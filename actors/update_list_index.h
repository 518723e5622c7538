// The update list as arrays, for the walks that want only some of its actors in the list's order:
// an attack's target types, the platforms a moved actor may touch. Rebuilt on first use after the
// list has changed (every change of its links, and a checkpoint's paramFlags, count as one).
// Invariant: the index is read only while the list is as it was built from, so every actor it
// holds is linked into the update list, which keeps it alive (the collector does not see these
// plain pointers).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/jtypes.h"

class cActor;

class UpdateListIndex {
public:
    static constexpr jint kTypes = 128;  // the types an attack's target mask can name

    // Called by whatever changes the update list's links or an actor's polyline flag in it.
    static void listChanged() { ++s_changes; }
    // The index of the list as it is now.
    static const UpdateListIndex& current();

    // The list's actors in order.
    std::vector<cActor*> order;
    // Positions in order of the actors of each type 0..kTypes-1, and of the polyline platforms.
    std::vector<jint> ofType[kTypes];
    std::vector<jint> polylines;

private:
    void rebuild();

    static uint64_t s_changes;
    uint64_t m_builtAt = 0;
    cActor* m_head = nullptr;
};
