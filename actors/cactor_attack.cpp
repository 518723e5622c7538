// Attacks between actors: slot 8 fills the attacker's rectangle by type, and attack sends the hit
// message to every actor of the target types that the rectangle touches. The target mask is one
// attack's: it is cleared whenever attack returns.
// Invariant: the walk is over the update list as it was before the first message (its index up to
// the first hit, a copy of the rest from there), so an actor a hit removes (the target or any
// other) never cuts the walk short, and one removed is not hit.
#include "actors/cactor.h"

#include <algorithm>
#include <vector>

#include "actors/chero.h"
#include "actors/update_list_index.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

jint cActor::s_targetAngle = 0;

using namespace actor_names;

namespace {
const StaticStartValues kStartValues(StaticLifetime::kLevel, &cActor::s_targetAngle);
}  // namespace

namespace {

constexpr jint kHeavyDamage = 300, kHeavyDamageOnType32 = 50;

void clearTargetMask() {
    for (jint& m : cActor::s_targetMask) m = 0;
}

bool hasFrameData(const cActor* a) { return a->player && a->player->sprite && a->player->anim >= 0; }

// Types 8 never hit the hero while it is in these states.
bool heroSpared(const cActor* attacker, const cActor* o) {
    return attacker->type == kTypeGrabber && o == cGame::s_hero && o->state >= cHero::kStateHangPulledUp &&
           o->state <= cHero::kStateLoweringToHang;
}

}  // namespace

bool cActor::isTargetType(jint t) {
    return t >= 0 && t < 128 && ((s_targetMask[t >> 5] >> (t & 31)) & 1) != 0;
}

void cActor::setTargetTypes(std::initializer_list<jint> types) {
    for (jint t : types)
        if (t >= 0 && t < 128) s_targetMask[t >> 5] |= jt::shl(1, t & 31);
}

IntArray* cActor::attackRect() {
    if (!s_attackRect) s_attackRect = Runtime::newIntArray(4);
    return s_attackRect;
}

// Whether o, at its turn in the walk, is hit; toWorldRect leaves o's world box in its scratch.
bool cActor::attackHits(cActor* o, IntArray* rect) {
    if (o == this || !o->isInList(kListUpdate) || !isTargetType(o->type)) return false;
    if (!rectsTouch(o->toWorldRect(o->localBox), rect)) return false;
    if (o->isDying() || o->state == kStateDead || o->hasFlag(kFlagHidden)) return false;
    return !heroSpared(this, o) && !(o->type == kTypeTrap && o->state == kStateIdle);
}

cActor* cActor::attack(jint damage) {
    computeAttackRect();
    IntArray* rect = attackRect();
    if (Runtime::pending() || !rect) {
        clearTargetMask();
        return nullptr;
    }
    auto hit = [&](cActor* o) {
        const jint d = (damage == kHeavyDamage && o->type == kTypeDroppingBoss) ? kHeavyDamageOnType32 : damage;
        o->onMessage(this, kMsgHit, x, y, d);
    };
    // Until the first hit nothing changes: only the actors of the target types need a look, in
    // the list's order, from its index.
    const UpdateListIndex& index = UpdateListIndex::current();
    std::vector<jint> targets;
    for (jint t = 0; t < UpdateListIndex::kTypes; ++t)
        if (isTargetType(t)) targets.insert(targets.end(), index.ofType[t].begin(), index.ofType[t].end());
    std::sort(targets.begin(), targets.end());
    for (const jint at : targets) {
        cActor* first = index.order[static_cast<size_t>(at)];
        if (!attackHits(first, rect)) continue;
        // The rest of the list as it stands, a local copy found by the stack scan: messages may
        // change the list and the index, and attacks may nest through them.
        const auto rest = static_cast<jint>(index.order.size()) - at - 1;
        ObjectArray* walk = Runtime::newObjectArray(CID_cActor, rest);
        if (!walk) {
            clearTargetMask();
            return nullptr;
        }
        for (jint i = 0; i < rest; ++i) walk->set(i, index.order[static_cast<size_t>(at + 1 + i)]);
        // A message that raises ends the walk (a look that raises does not).
        hit(first);
        cActor* last = first;
        bool raised = Runtime::pending();
        for (jint i = 0; i < rest && !raised; ++i) {
            auto* o = static_cast<cActor*>(walk->get(i));
            if (!attackHits(o, rect)) continue;
            hit(o);
            last = o;
            raised = Runtime::pending();
        }
        clearTargetMask();
        return last;
    }
    clearTargetMask();
    return nullptr;
}

void cActor::computeAttackRect() {
    IntArray* r = attackRect();
    BX_RETURN_IF_NULL(r);
    switch (type) {
        case kTypeSubmarine:
            getAFrameBoxRect(0, 0, 1, r);
            offsetRect(r);
            return;
        case kTypeRockGiant:
        case kTypeSpinner:
        case kTypePatroller: {
            IntArray* box = toWorldRect(localBox);
            BX_RETURN_IF_NULL(box);
            for (jint k = 0; k < 4; ++k) r->set(k, box->get(k));
            return;
        }
        case kTypeNightKing:
            getFrameBoxRect(0, r);
            offsetRect(r);
            return;
        default:
            // Without a frame to measure the rectangle stays as the last attacker left it.
            if (!hasFrameData(this)) return;
            getAnimRect(r);
            offsetRect(r);
            if (type == kTypeEffect && this == cHero::s_shotEffect) {
                // The hero's special shot reaches half its height above and below its frame.
                const jint half = (r->get(3) - r->get(1)) / 2;
                r->set(1, r->get(1) - half);
                r->set(3, r->get(3) + half);
            }
            return;
    }
}
