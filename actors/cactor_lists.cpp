// The five actor lists and what moves actors between them: sorted insertion (update order in list 3,
// draw depth in list 4, append elsewhere; the newest first among equals) or a link after a given
// actor for a caller that knows the place, removal (both told to the update list's index), activation and
// deactivation, and cActor's own update with its common prelude and the per-type dispatch.
// Invariant: an actor is linked into list i exactly while inList[i] is set; removal of an actor that
// is not in the list changes nothing.
#include "actors/cactor.h"

#include "actors/actor_kinds.h"
#include "actors/update_list_index.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

namespace {

// List slots hold only actors, so the cast is unchecked.
cActor* asActor(Object* o) { return static_cast<cActor*>(o); }

bool validList(jint list) { return list >= 0 && list < cActor::kListCount; }

// Only the update list's index hears of changes.
void noteChange(jint list) {
    if (list == cActor::kListUpdate) UpdateListIndex::listChanged();
}

}  // namespace

// Null before the lists exist or for an index outside 0 to kListCount - 1.
cActor* cActor::listHead(jint list) {
    if (!s_lists || !validList(list)) return nullptr;
    return asActor(s_lists->get(list));
}

cActor* cActor::nextIn(jint list) const { return next ? asActor(next->get(list)) : nullptr; }

bool cActor::isInList(jint list) const { return inList && validList(list) && inList->get(list); }

// Tells whether a belongs after b: addToList walks past every actor for which this holds, so list
// 3 runs in ascending updateOrder and list 4 in ascending draw depth. With orders 1, 3, 3, 5, a
// new 3 lands after the 1 and ahead of both 3s. In other lists the walk never stops, so the actor
// is appended.
bool cActor::listOrderBefore(cActor* a, cActor* b, jint list) {
    if (list == kListUpdate) return a->updateOrder > b->updateOrder;
    if (list == kListDraw) return a->getDrawDepth() > b->getDrawDepth();
    return true;
}

jint cActor::getDrawDepth() {
    // On the alternative player's levels the depth is the y position; elsewhere the front and
    // behind flags fix it at 100 or 0 ahead of the per-type depth.
    if (cGame::s_altPlayerLevel) return y;
    if (flags & kFlagFront) return 100;
    if (flags & kFlagBehind) return 0;
    // Type 33 goes behind its neighbours on its first frame only.
    const jint depth = actor_kinds::depthOf(type);
    // A depth of 5 becomes 4 while frame 0 shows.
    return type == kTypeType33 && player && player->frame == 0 ? depth - 1 : depth;
}

void cActor::addToList(jint list) {
    BX_RETURN_IF_NULL(s_lists);
    BX_RETURN_IF_NULL(inList);
    // Adding an actor that is already in the list does nothing, so its place is kept.
    if (!validList(list) || inList->get(list)) return;
    cActor* before = nullptr;
    cActor* at = listHead(list);
    while (at && listOrderBefore(this, at, list)) {
        before = at;
        at = at->nextIn(list);
    }
    linkAfter(list, before);
}

void cActor::linkAfter(jint list, cActor* before) {
    BX_RETURN_IF_NULL(s_lists);
    BX_RETURN_IF_NULL(inList);
    // Refused when already linked here or when the given predecessor is not in this list; a null
    // predecessor means the head.
    if (!validList(list) || inList->get(list) || (before && !before->isInList(list))) return;
    cActor* at = before ? before->nextIn(list) : listHead(list);
    inList->set(list, true);
    prev->set(list, before);
    next->set(list, at);
    if (before) before->next->set(list, this);
    else s_lists->set(list, this);
    if (at) at->prev->set(list, this);
    noteChange(list);
}

void cActor::removeFromList(jint list) {
    if (!s_lists || !isInList(list)) return;
    cActor* before = asActor(prev->get(list));
    cActor* after = asActor(next->get(list));
    if (before) before->next->set(list, after);
    else s_lists->set(list, after);
    if (after) after->prev->set(list, before);
    inList->set(list, false);
    // Its own links are cleared as well, so a stale next cannot be followed after removal.
    next->set(list, nullptr);
    prev->set(list, nullptr);
    noteChange(list);
}

void cActor::removeFromAllLists() {
    for (jint i = 0; i < kListCount; ++i)
        if (isInList(i)) removeFromList(i);
}

void cActor::clearList(jint list) {
    // Removes from the head until the list is empty; each removal makes the successor the head.
    while (cActor* head = listHead(list)) {
        if (!head->isInList(list)) {   // a head that does not know it: cut the list off
            s_lists->set(list, nullptr);
            noteChange(list);
            return;
        }
        head->removeFromList(list);
    }
}

void cActor::clearAllLists() {
    for (jint i = 0; i < kListCount; ++i) clearList(i);
}

// A linear search that returns the first actor with the id, or null.
cActor* cActor::findInList(jint wanted, jint list) {
    for (cActor* a = listHead(list); a; a = a->nextIn(list))
        if (a->id == wanted) return a;
    return nullptr;
}

void cActor::paintList(jint list) {
    // Paints in list order, so list 4 draws from the lowest depth up; the pass stops early once a
    // result is pending.
    for (cActor* a = listHead(list); a; a = a->nextIn(list)) {
        a->paint();
        BX_RETURN_IF_PENDING();
    }
}

void cActor::activate() {
    // Actors that are already active or parked are left alone.
    if (flags & (kFlagActive | kFlagParked)) return;
    flags |= kFlagActive;
    flags &= ~kFlagKilled;
    addToList(kListUpdate);
    if (flags & kFlagGround) flags &= ~kFlagNoViewWake;
    onMessage(this, kMsgActivated, 0, 0, 0);
}

void cActor::deactivate(bool kill) {
    // Grab-edge zones, and exit zones on level 9, keep their update-list place and active flag
    // when deactivated while active; the night king keeps both always.
    const bool kept = type == kTypeZone && (param(8) == kZoneGrabEdge || (param(8) == kZoneExit && cGame::s_level == 9));
    const bool wasActive = (flags & kFlagActive) != 0;
    if (wasActive) {
        onMessage(this, kMsgDeactivated, 0, 0, 0);
        BX_RETURN_IF_PENDING();
        if (!kept && type != kTypeNightKing) removeFromList(kListUpdate);
    }
    if (kill) {
        flags |= kFlagKilled;
        onMessage(this, kMsgKilled, 0, 0, 0);
        BX_RETURN_IF_PENDING();
        // Killing a spawned actor also takes it out of the game's table.
        if (flags & kFlagSpawned) cGame::removeActor(this);
    }
    if (wasActive && kept) return;
    if (type != kTypeNightKing) flags &= ~kFlagActive;
}

void cActor::removeFromLevel() {
    // Spawned actors leave the table at once; placed ones are only killed and deactivated and stay
    // in the table.
    if (flags & kFlagSpawned) return cGame::removeActor(this);
    flags &= ~kFlagKeptActive;   // else the activation pass would wake it again next frame
    deactivate(true);
}

void cActor::update() {
    if (!(flags & kFlagActive)) return;
    updateCommon();
    BX_RETURN_IF_PENDING();
    updateByType();
}

bool cActor::isAnimOver() const {
    // No player or no animation counts as over; a looping animation (negative loops) never ends.
    if (!player || player->anim < 0) return true;
    return player->loops >= 0 && player->finished != 0;
}

void cActor::updateCommon() {
    // With a record whose field 2 is nonzero, the state lasts that many ms: with 500 and 40 ms
    // frames it ends on the 13th frame, at 520. Otherwise it ends with a non-looping animation,
    // and an actor without a player never leaves its state.
    stateTime += cGame::s_frameTime;
    if (behaviourRecord != -1 && getBehaviourField(2) != 0) {
        if (stateTime < getBehaviourField(2)) return;
    } else if (!player || !isAnimOver()) {
        return;
    }
    // The pending state comes first, then the record's field 4; kNoState from both keeps the
    // current state.
    jint nextState = pendingState;
    if (nextState == kNoState) {
        if (behaviourRecord == -1) return;
        nextState = getBehaviourField(4);
        if (nextState == kNoState) return;
    }
    setState(nextState);
}

void cActor::updateType13() {
    if (!cGame::s_pulseActive) return;
    // Counts frames while the pulse is on; counting from 0, the 21st update switches it off and
    // rewinds the count.
    if (++cGame::s_pulseFrames >= 21) {
        cGame::s_pulseActive = 0;
        cGame::s_pulseFrames = 0;
    }
}

void cActor::updateByType() {
    // Types not listed have no per-type update.
    switch (type) {
        case kTypeZone: return updateTrigger();
        case kTypeGeyser: return updateType6();
        case kTypeCarriage: return updateType7();
        case kTypeSwitch: return updateType10();
        case kTypePickup: return updateType12();
        case kTypeCameraZone: return updateCameraZone();
        case kTypePulse: return updateType13();
        case kTypeWarpDoor: return updateType18();
        case kTypeProp: return updateType22();
        case kTypeHazard: return updateType24();
        case kTypeLift: return updateType29();
        case kTypeGate: return updateType30();
        case kTypeWatcher: return updateType35();
        // The race's obstacles and collectables (its racers are enemies).
        case kTypeObstacle: return updateType19();
        case kTypeCollectable: return updateType20();
        case kTypeReleaser: return updateType39();
        case kTypeAirStation: return updateType40();
        case kTypeRide: return updateType42();
        case kTypeDropper: return updateType43();
        case kTypeOrbiter: return updateType53();
        case kTypeRock: return updateType58();
        case kTypeEffect: return updateEffect();
        case kTypeSpawner: return updateSpawner();
        case kTypeDropped: return updateType64();
        default: return;
    }
}

void cActor::advanceAnimations(jint list) {
    // Only actors with a player advance, in list order.
    for (cActor* a = listHead(list); a; a = a->nextIn(list))
        if (a->player) a->advanceAnimation();
}
