// The update list's index: rebuilt in one walk when the list has changed since the last build.
#include "actors/update_list_index.h"

#include "actors/cactor.h"

uint64_t UpdateListIndex::s_changes = 0;

const UpdateListIndex& UpdateListIndex::current() {
    static UpdateListIndex index;
    // A new list (a runtime started again) is empty until actors join it, which counts as changes.
    if (index.m_builtAt != s_changes || index.m_head != cActor::listHead(cActor::kListUpdate)) index.rebuild();
    return index;
}

void UpdateListIndex::rebuild() {
    order.clear();
    for (std::vector<jint>& positions : ofType) positions.clear();
    polylines.clear();
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate)) {
        const auto at = static_cast<jint>(order.size());
        order.push_back(a);
        if (a->type >= 0 && a->type < kTypes) ofType[a->type].push_back(at);
        if (a->paramFlags & cActor::kParamFlagPolyline) polylines.push_back(at);
    }
    m_builtAt = s_changes;
    m_head = cActor::listHead(cActor::kListUpdate);
}
