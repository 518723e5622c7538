// Type 24: the level's hazard emitters in five kinds (record field 9) and the shots they fire,
// which are type-24 actors too (no record, sprite slot 22, states 224..226). Every hurt is
// 5 x difficulty against the hero's side. Per-type values: 0 countdown (ms), 1 offset or counter.
// Fields: 2, 3 home (px); 7, 8 extents (px, signed); 10 interval and 11 pause (ms).
#include "actors/cactor.h"

#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/asprite.h"
#include "sprites/bxlib_player.h"

using namespace actor_names;
using enum cActor::HazardState;

namespace {

// State 224 hurts only up to the middle of its animation, 225 on every frame and 226 never;
// updateShot gives the dead state the same half-way rule as 224.
constexpr jint kShotSprite = 22, kShotHalfHurt = 224, kShotHurts = 225, kShotIdle = 226;
constexpr jint kTimedDone = 215;
constexpr jint kPairWatch = 216, kPairFiring = 217;
constexpr jint kDropArmed = 219, kDropRolling = 220, kDropFalling = 221;
constexpr jint kSprayFiring = 222;
constexpr jint kStep = 40, kPairHalfGap = 10, kPairReach = 80, kSprayRise = 100;
constexpr jint kRollSpeed = 320 << 8, kBossEscortMargin = 80;

// Whole pixels to 8.8 fixed point: 40 becomes 10240.
jint pixels(jint v) { return v << 8; }

void hurtHeroSide(cActor* a) {
    cActor::setTargetTypes({kTypeHero, kTypeAltTarget});
    a->attack(jt::mul(5, cGame::s_difficulty));
}

// Value 0 less the frame time; true once it has run out.
bool countDown(IntArray* v) {
    // The value may go below zero; each caller that fires then overwrites it with the next wait,
    // so the overshoot is dropped rather than carried over.
    v->set(0, v->get(0) - cGame::s_frameTime);
    return v->get(0) <= 0;
}

cActor* fireShot(jint x, jint y, jint state) {
    cActor* shot = cGame::spawnActor(kTypeHazard, kShotSprite, x, y);
    if (!shot) return nullptr;  // a full table refuses the shot
    shot->setState(state);
    return shot;
}

// An open interval in either order, so signed extents work: (5, 10, 0) is true, (10, 10, 0) is
// false.
bool strictlyBetween(jint v, jint a, jint b) { return a < b ? (v > a && v < b) : (v > b && v < a); }

jint withSignOf(jint magnitude, jint sign) { return sign < 0 ? -magnitude : magnitude; }

void updateShot(cActor* shot) {
    if (shot->state == kShotIdle) return;
    if (shot->state == kShotHalfHurt || shot->state == cActor::kStateDead) {
        BXLibPlayer* p = shot->player;
        // No sprite gives zero frames, so only frame 0 hurts; no player never hurts. With 10
        // frames, frames 0 to 5 hurt.
        const jint frames = p && p->sprite ? p->sprite->GetAFrames(p->anim) : 0;
        if (!p || p->frame > frames / 2) return;
    }
    hurtHeroSide(shot);
}

// One shot per interval along the row, at offsets 0, 40, 80 and so on pixels from home toward
// signed field 7, then the offset restarts and the pause is waited. With field 7 = 120, shots land
// at 0, 40 and 80; the offset then reaches 120 and resets, so 120 never fires.
void rowEmitter(cActor* e, IntArray* v) {
    if (!countDown(v)) return;
    fireShot(e->x + pixels(v->get(1)), e->y, kShotHalfHurt);
    BX_RETURN_IF_PENDING();
    // The wait is set even when the spawn was refused, so a full table costs one shot instead of a
    // retry on every frame.
    v->set(0, e->param(10));
    const jint end = e->param(7);
    v->set(1, v->get(1) + (end > 0 ? kStep : -kStep));
    if (end > 0 ? v->get(1) >= end : v->get(1) <= end) {
        v->set(1, 0);
        v->set(0, e->param(11));
    }
}

// Watches the box from x to x + field 7, up to 80 pixels above, then fires pairs 10 pixels either
// side of its centre. Each volley lowers value 1 by 40 until it reaches field 8: with field 8 =
// -120 the rows are at 0, -40 and -80, and then it watches again.
void pairEmitter(cActor* e, IntArray* v) {
    cActor* hero = cGame::s_hero;
    if (e->state == kStateIdle) {
        e->setState(kPairWatch);
    } else if (e->state == kPairWatch) {
        if (!hero || !strictlyBetween(hero->x, e->x, e->x + pixels(e->param(7))) ||
            !strictlyBetween(hero->y, e->y - pixels(kPairReach), e->y))
            return;
        e->setState(kPairFiring);
        // The first volley waits the pause, the later ones the interval.
        v->set(0, e->param(11));
    } else if (e->state == kPairFiring) {
        if (!countDown(v)) return;
        const jint cx = e->x + pixels(e->param(7) / 2), sy = e->y + pixels(v->get(1));
        fireShot(cx - pixels(kPairHalfGap), sy, kShotHalfHurt);
        BX_RETURN_IF_PENDING();
        fireShot(cx + pixels(kPairHalfGap), sy, kShotHalfHurt);
        BX_RETURN_IF_PENDING();
        v->set(0, e->param(10));
        v->set(1, v->get(1) - kStep);
        if (v->get(1) <= e->param(8)) {
            v->set(1, 0);
            e->setState(kPairWatch);
        }
    }
}

// Shots every interval while it rolls or falls; the shot keeps the emitter as its source.
void dropperFire(cActor* e, IntArray* v) {
    if (!countDown(v)) return;
    if (cActor* shot = fireShot(e->x, e->y, kShotHalfHurt)) shot->linked = e;
    v->set(0, e->param(10));
}

// Watches its box (signed fields 7 and 8), arms, waits the pause, rolls toward the sign of field
// 7, falls once the ground runs out, and after leaving the view goes back home (fields 2, 3) to
// watch again.
void dropper(cActor* e, IntArray* v) {
    const jint dir = e->param(7);
    switch (e->state) {
        case kStateIdle:
            e->setState(kHazardDropWatch);
            return;
        case kHazardDropWatch: {
            cActor* hero = cGame::s_hero;
            const bool heroInside = hero && strictlyBetween(hero->x, e->x, e->x + pixels(dir)) &&
                                    strictlyBetween(hero->y, e->y, e->y + pixels(e->param(8)));
            // A spawned dropper does not wait for the hero and arms at once.
            if (!heroInside && !e->hasFlag(cActor::kFlagSpawned)) return;
            e->setState(kDropArmed);
            BX_RETURN_IF_PENDING();
            fireShot(e->x, e->y, kShotIdle);
            BX_RETURN_IF_PENDING();
            v->set(0, e->param(11));
            // Kept active for the run only; the reset at its end clears the flag.
            e->setFlag(cActor::kFlagKeptActive);
            return;
        }
        case kDropArmed:
            if (!countDown(v)) return;
            e->setState(kDropRolling);
            BX_RETURN_IF_PENDING();
            e->speedX = withSignOf(kRollSpeed, dir);
            e->applySlope();
            return;
        case kDropRolling:
            e->applySlope();
            dropperFire(e, v);
            BX_RETURN_IF_PENDING();
            // It keeps rolling while on the ground or while followGroundEdge carries it onto a
            // neighbouring segment or platform.
            if (e->isOnGround() || e->followGroundEdge()) return;
            e->setState(kDropFalling);
            BX_RETURN_IF_PENDING();
            e->speedX = withSignOf(kRollSpeed, dir);
            e->clearFlag(cActor::kFlagGround);
            return;
        case kDropFalling:
            dropperFire(e, v);
            BX_RETURN_IF_PENDING();
            if (!e->isOutsideView(0)) return;
            e->setState(kHazardDropWatch);
            BX_RETURN_IF_PENDING();
            e->x = pixels(e->param(2));
            e->y = pixels(e->param(3));
            e->setFlag(cActor::kFlagGround);
            e->clearFlag(cActor::kFlagKeptActive);
            return;
        default:
            return;
    }
}

// Each time the countdown ends it fires one shot, flipped at random and hurting fully or by half
// at random. A burst goes on after 800 ms following a fully hurting shot and 300 ms otherwise;
// without a burst the count resets and a random wait between fields 10 and 11 follows.
void sprayer(cActor* e, IntArray* v) {
    if (e->state == kStateIdle) return e->setState(kSprayFiring);
    if (e->state != kSprayFiring || !countDown(v)) return;
    const bool left = cGame::getRandom(0, 100) <= 50;
    const bool hurts = cGame::getRandom(0, 100) <= 70;
    const bool burst = cGame::getRandom(0, 100) <= 30;
    // Odd counts within a burst fire 100 pixels higher, so a burst alternates low and high,
    // starting low.
    const jint y = (v->get(1) & 1) ? e->y - pixels(kSprayRise) : e->y;
    if (cActor* shot = fireShot(e->x, y, hurts ? kShotHurts : kShotHalfHurt)) shot->setFlipped(left);
    BX_RETURN_IF_PENDING();
    if (burst) {
        v->set(1, v->get(1) + 1);
        v->set(0, hurts ? 800 : 300);
    } else {
        v->set(1, 0);
        v->set(0, cGame::getRandom(e->param(10), e->param(11)));
    }
}

}  // namespace

void cActor::updateType24() {
    // A shot linked to a dropping boss is removed once it is outside the view with margin 80.
    if (linked && linked->type == kTypeDroppingBoss && isOutsideView(kBossEscortMargin)) {
        removeFromLevel();
        return;
    }
    // Shots are spawned without a record, so they follow only the shot rules.
    if (hasFlag(kFlagSpawned) && !params) return updateShot(this);
    IntArray* v = typeData;
    if (!v || v->length < 1) return;
    // The kind comes from field 9; kinds 1, 2 and 4 also need value 1, while the dropper uses only
    // value 0.
    switch (param(9)) {
        case 0:
            // Kind 0 hurts on every frame in every state; in the timed wait it counts down the
            // random time onEvent set on entry, and then stays in state 215.
            hurtHeroSide(this);
            BX_RETURN_IF_PENDING();
            if (state == kStateIdle) setState(kHazardTimedWait);
            else if (state == kHazardTimedWait && countDown(v)) setState(kTimedDone);
            return;
        case 1:
            if (v->length >= 2) rowEmitter(this, v);
            return;
        case 2:
            if (v->length >= 2) pairEmitter(this, v);
            return;
        case 3:
            return dropper(this, v);
        case 4:
            if (v->length >= 2) sprayer(this, v);
            return;
        default:
            return;
    }
}
