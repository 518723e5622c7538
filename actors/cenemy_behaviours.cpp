// The ordinary enemies' per-frame routines: small state machines over the behaviour tables that add
// the tests against the hero, the patrol limits, the attacks and the spawns.
#include <cstdlib>

#include "actors/cenemy.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/asprite.h"
#include "sprites/bxlib_player.h"

namespace {

// Converts whole pixels to the 8.8 fixed point that positions and speeds use, e.g. px(80) is
// 20480.
constexpr jint px(jint v) { return v << 8; }
constexpr jint kMinionSprite = 35;
constexpr jint kDebrisSprite = 39;
constexpr jint kDieSound = 9, kSwoopSound = 16;

bool heroHanging() { return cGame::s_hero && cHero::isHangState(cGame::s_hero->state); }
bool heroHurt() { return cGame::s_hero && cHero::isHurtState(cGame::s_hero->state); }

bool heroInside(IntArray* rect) {
    cActor* hero = cGame::s_hero;
    return hero && cActor::pointInRect(hero->x, hero->y, rect);
}

jint centreX(IntArray* r) { return (r->get(0) + r->get(2)) >> 1; }
jint centreY(IntArray* r) { return (r->get(1) + r->get(3)) >> 1; }

bool inView(IntArray* r) { return cActor::rectsOverlap(r, cGame::s_viewRect); }

// Reads 0 when the array is null or too short; setValue below likewise drops any write it cannot
// make.
jint value(IntArray* values, jint k) { return values && k < values->length ? values->get(k) : 0; }
void setValue(IntArray* values, jint k, jint v) {
    if (values && k < values->length) values->set(k, v);
}

// The last frame of the player's animation `anim` is showing.
bool onLastFrame(BXLibPlayer* p, jint anim) {
    // False unless the player exists, has a sprite and is on anim; frames count from 0, so the
    // last is GetAFrames - 1.
    if (!p || !p->sprite || p->anim != anim) return false;
    return p->frame == p->sprite->GetAFrames(anim) - 1;
}

}  // namespace

cActor* cEnemy::attackHeroSide() {
    // Clears all four target mask words before naming the hero and the alternate target, then
    // attacks with this enemy's damage.
    s_targetMask[0] = s_targetMask[1] = s_targetMask[2] = s_targetMask[3] = 0;
    setTargetTypes({kTypeHero, kTypeAltTarget});
    s_lastHit = attack(damage);
    return s_lastHit;
}

void cEnemy::releaseMinion() {
    // Nothing happens when the table is full. The minion's typeData slot 0 gets its random start
    // angle, so its first target heading matches its heading.
    cActor* m = cGame::spawnActor(kTypeMinion, kMinionSprite, x, y);
    BX_RETURN_IF_NULL(m);
    if (m->player) {
        m->player->SetAnim(2, -1);
        m->player->SetFrame(0);
    }
    m->updateBoxes();
    m->angle = cGame::getRandom(0, 128);
    setValue(m->typeData, 0, m->angle);
}

namespace {

using namespace actor_names;

// Each enemy kind's routine (the kinds' data is in actors/actor_kinds.h); a kind not listed only
// runs the common update.
struct EnemyRoutine {
    jint type;
    void (cEnemy::*update)();
};
constexpr EnemyRoutine kRoutines[] = {
    {kTypeCharger, &cEnemy::updateType4},     {kTypeGrabber, &cEnemy::updateType8},
    {kTypeRockGiant, &cEnemy::updateType9},   {kTypeRacer, &cEnemy::updateType14},
    {kTypeRival, &cEnemy::updateType21},      {kTypeGuardedTarget, &cEnemy::updateType23},
    {kTypeFlyer, &cEnemy::updateType25},      {kTypeDroppingBoss, &cEnemy::updateType32},
    {kTypeSpinner, &cEnemy::updateType37},    {kTypePatroller, &cEnemy::updateType38},
    {kTypeLurker, &cEnemy::updateType41},     {kTypeSentry, &cEnemy::updateType47},
    {kTypeTrap, &cEnemy::updateType48},       {kTypeNest, &cEnemy::updateType49},
    {kTypeNightKing, &cEnemy::updateType51},  {kTypeFountain, &cEnemy::updateType52},
    {kTypeMinion, &cEnemy::updateType65},
};

const EnemyRoutine* routineOf(jint type) {
    for (const EnemyRoutine& r : kRoutines)
        if (r.type == type) return &r;
    return nullptr;
}

}  // namespace

bool cEnemy::hasRoutine(jint type) { return routineOf(type) != nullptr; }

void cEnemy::updateByEnemyType() {
    if (const EnemyRoutine* r = routineOf(type)) (this->*(r->update))();
}

// Idle patrols round the home x in param(2); the hero inside the record rect starts the approach,
// which poises within 80 px, and a dive climbs back to approaching.
void cEnemy::updateType4() {
    cActor* hero = cGame::s_hero;
    setMotion(behaviourSpeed, angle);
    s_lastHit = nullptr;
    if (state == kStateIdle || state == kChargerApproach || state == kChargerClimb || state == kChargerDive) {
        attackHeroSide();
        BX_RETURN_IF_PENDING();
    }
    if (!hero) return;
    const jint heroBottom = hero->collisionRect->get(3);
    switch (state) {
        case kStateIdle: {
            if (heroInside(getRecordRect())) return setState(kChargerApproach);
            // Example: a param(2) of 100 puts home at 25600, so the charger turns back past 180 px
            // or below 20 px.
            const jint home = param(2) << 8;
            if (x > home + px(80)) setFlipped(true);
            else if (x < home - px(80)) setFlipped(false);
            speedX = facingValue(px(200));
            return;
        }
        case kChargerApproach:
            faceHero();
            if (isHeroNearX(px(80))) setState(kChargerPoise);
            return;
        case kChargerDive:
            if (s_lastHit && param(11) == 1 && hero->isOnGround()) return setState(kChargerCarry);
            // The dive ends 60 px above the hero's collision bottom; the climb then runs until it
            // is 140 px above it.
            if (y >= heroBottom - px(60)) setState(kChargerClimb);
            return;
        case kChargerCarry:
            setFlipped(hero->isFlipped());
            x = hero->x;
            y = hero->scratchRect->get(1);
            return;
        case kChargerClimb:
            if (y < heroBottom - px(140)) setState(kChargerApproach);
            return;
        case kChargerLeave:
            if (isOutsideView(0)) setState(kStateDead);
            return;
        default: return;
    }
}

void cEnemy::updateType8() {
    cActor* hero = cGame::s_hero;
    setMotion(behaviourSpeed, angle);
    s_lastHit = nullptr;
    // Attacks only while hittable (hitTimer negative), either when reaching, or when patrolling
    // while the hero is not hanging.
    if (hitTimer < 0 && (state == kGrabberReach || (state == kGrabberPatrol && !heroHanging()))) {
        attackHeroSide();
        BX_RETURN_IF_PENDING();
    }
    if (!hero) return;
    // The patrol lies between param(2)+param(7) and that plus param(9) pixels; e.g. 100, 20 and 60
    // give 120 to 180 px.
    const jint left = (param(2) + param(7)) << 8, right = (param(2) + param(7) + param(9)) << 8;
    switch (state) {
        case kStateIdle:
            if (inView(collisionRect)) setState(kGrabberPatrol);
            return;
        case kGrabberPatrol:
            faceHero();
            speedX = facingValue(px(200));
            // A hit, or the hero within 40 px, starts the reach. A move that would cross a limit
            // stops it to wait until the hero is strictly inside.
            if (s_lastHit || std::abs(x - hero->x) <= px(40)) return setState(kGrabberReach);
            if ((moveX < 0 && x + moveX < left) || (moveX > 0 && x + moveX > right)) setState(kGrabberWait);
            return;
        case kGrabberWait:
            speedX = 0;
            if (hero->x > left && hero->x < right) setState(kGrabberPatrol);
            return;
        case kGrabberReach:
            // The grab takes hold only when the hit left the hero in its hang-hit state; holding
            // then snaps to the hero each frame.
            if (s_lastHit && heroHanging() && hero->state == cHero::kStateHangHit) {
                setState(kGrabberHolding);
                BX_RETURN_IF_PENDING();
                snapTo(hero, true, false);
            }
            return;
        case kGrabberHolding: snapTo(hero, true, false); return;
        case kStateHurt: speedX = 0; return;
        default: return;
    }
}

void cEnemy::updateType23() {
    // The partner named by param(8) is looked up until it is found; while it is idle, this target
    // resets to state 0 at full health.
    if (!linked) linked = cGame::findActorById(param(8));
    if (linked && linked->state == kStateIdle) {
        state = 0;
        health = maxHealth;
    }
    // Each frame its health stays below 1, it wakes the actor named by param(7) and sets
    // s_pulseActive.
    if (health < 1) {
        cGame::wakeActorById(param(7));
        BX_RETURN_IF_PENDING();
        cGame::s_pulseActive = 1;
    }
}

void cEnemy::updateType25() {
    cActor* hero = cGame::s_hero;
    setMotion(behaviourSpeed, angle);
    if (cGame::s_blackout) return setState(kStateDead);
    if (!hero) return;
    switch (state) {
        case kStateIdle:
        case kStateHurt:
            if (heroInside(getRecordRect())) setState(kFlyerSwoop);
            return;
        case kFlyerSwoop: {
            const jint heroCy = centreY(hero->collisionRect);
            // At speed 0 it re-aims: it faces the hero, takes the angle to the hero's centre and
            // stores that point as the swoop target.
            if (behaviourSpeed == 0) {
                faceHero();
                angle = cGame::atan2(hero->x - x, heroCy - y);
                setValue(typeData, 0, hero->x);
                setValue(typeData, 1, heroCy);
            }
            // Signs compared in 64 bits: a pixel distance times a speed overflows 32.
            const jlong ahead = jlong{(value(typeData, 0) - x + 128) >> 8} * speedX;
            const jlong level = jlong{(value(typeData, 1) - heroCy + 128) >> 8} * speedY;
            // While both products are non-negative it speeds up by 100 px, up to 1000 px;
            // otherwise it brakes by 200 px down to 0, where the re-aim above runs again.
            if (ahead >= 0 && level >= 0) behaviourSpeed = std::min(behaviourSpeed + px(100), px(1000));
            else behaviourSpeed = std::max(behaviourSpeed - px(200), 0);
            // A hit switches to animation 0; once that is over, animation 1 follows. The swoop
            // sound plays on every frame that shows animation 0's last frame.
            if (attackHeroSide() && player) player->SetAnim(0, 1);
            BX_RETURN_IF_PENDING();
            if (player && player->anim == 0 && isAnimOver()) player->SetAnim(1, -1);
            if (onLastFrame(player, 0)) cGame::playSfx(kSwoopSound);
            return;
        }
        case kStateDying:
            cGame::playSfx(kDieSound);
            spawnSpark(centreX(collisionRect), centreY(collisionRect), 5);
            BX_RETURN_IF_PENDING();
            setState(kStateDead);
            return;
        default: return;
    }
}

void cEnemy::updateType37() {
    switch (state) {
        case kStateIdle:
            // Spins 6 units per frame, wrapped into 0..255, so angle 3 becomes 253.
            angle = (256 + angle - 6) % 256;
            setMotion(px(100), angle);
            attackHeroSide();
            return;
        case kSpinnerFalling:
            if (isOnGround()) setState(kStateDying);
            return;
        case kStateHurt: setState(kStateDying); return;
        case kStateDying: setState(kStateDead); return;
        default: return;
    }
}

void cEnemy::updateType38() {
    switch (state) {
        case kStateIdle: setState(kPatrollerWalk); return;
        case kPatrollerWalk: {
            // Turns at the record rect's x edges and walks at 120 px on difficulty 1, else at 100
            // px.
            IntArray* r = getRecordRect();
            if (x > r->get(2)) setFlipped(true);
            else if (x < r->get(0)) setFlipped(false);
            speedX = facingValue(px(cGame::s_difficulty == 1 ? 120 : 100));
            if (attackHeroSide()) {
                setFlipped(true);
                setState(kPatrollerStop);
            }
            return;
        }
        case kStateDying: setState(kStateDead); return;
        default: return;
    }
}

void cEnemy::updateType41() {
    switch (state) {
        case kStateIdle: setState(kLurkerLurk); return;
        case kLurkerLurk:
            // After a throw it waits more than 500 ms before attacking again, and it never attacks
            // a hurt hero.
            if (previousState == kLurkerThrow && stateTime < 501) return;
            if (!heroHurt() && attackHeroSide()) {
                setFlipped(false);
                setState(kLurkerSeize);
            }
            return;
        // Hurt refills health, so damage never adds up across hits.
        case kStateHurt: health = maxHealth; return;
        case kStateDying:
            if (cActor* spark = spawnSpark(x, centreY(collisionRect), 5)) spark->updateBoxes();
            BX_RETURN_IF_PENDING();
            setState(kStateDead);
            return;
        default: return;
    }
}

void cEnemy::updateType47() {
    if (state != kStateDead && state != kSentryDucking) {
        attackHeroSide();
        BX_RETURN_IF_PENDING();
    }
    switch (state) {
        case kStateIdle:
            // With param(11) 0 it rises after 500 ms idle. With param(11) 1 it shows itself facing
            // the hero when the hero is inside the record rect, and otherwise watches.
            if (param(11) == 0) {
                if (stateTime >= 500) setState(kSentryRising);
            } else if (param(11) == 1) {
                if (heroInside(getRecordRect())) {
                    setState(kSentryShown);
                    BX_RETURN_IF_PENDING();
                    faceHero();
                } else {
                    setState(kSentryWatching);
                }
            }
            return;
        case kSentryWatching:
            if (previousState == kStateIdle) pendingState = kSentryDucking;
            return;
        case kStateDying:
            cGame::playSfx(kDieSound);
            setState(kStateDead);
            return;
        default: return;
    }
}

void cEnemy::updateType48() {
    cActor* hero = cGame::s_hero;
    // Entered again every frame the hero stays: the running animation carries on regardless.
    if (state != kStateDying && heroInside(getRecordRect())) {
        setState(kTrapSpringing);
        BX_RETURN_IF_PENDING();
    }
    switch (state) {
        case kTrapSpringing: {
            IntArray* r = s_searchRect;
            if (!hero || !r) return;
            // Frame box 0 goes into s_searchRect; a box with equal left and right means this frame
            // has none, so nothing is hit.
            getFrameBoxRect(0, r);
            if (r->get(0) == r->get(2)) return;
            // The hit goes straight to the hero's onMessage with the trap's damage, not through
            // attackHeroSide.
            if (rectsOverlap(offsetRect(r), hero->collisionRect)) hero->onMessage(this, kMsgHit, x, y, damage);
            return;
        }
        case kStateIdle:
            if (stateTime >= 4000) setState(kTrapSnapping);
            return;
        default: return;
    }
}

void cEnemy::updateType49() {
    // Coming into view from idle releases one minion at once; leaving the view returns the nest to
    // idle.
    if (state == kStateIdle && inView(collisionRect)) {
        setState(kNestReleasing);
        BX_RETURN_IF_PENDING();
        releaseMinion();
        BX_RETURN_IF_PENDING();
        stateTime = 0;
    } else if ((state == kStateIdle || state == kNestReleasing) && !inView(collisionRect)) {
        setState(kStateIdle);
        BX_RETURN_IF_PENDING();
    }
    // One more minion follows each time stateTime passes 1000 ms in idle, hurt or releasing, and
    // the timer restarts from 0.
    if ((state == kStateIdle || state == kStateHurt || state == kNestReleasing) && stateTime > 1000) {
        releaseMinion();
        BX_RETURN_IF_PENDING();
        stateTime = 0;
    }
    if (state == kStateDying && (isOutsideView(0) || isOnGround())) {
        cGame::playSfx(kDieSound);
        IntArray* r = collisionRect;
        // The box is read before setState, and it places the three sparks: at the centre and at
        // both bottom corners.
        const jint cx = centreX(r), cy = centreY(r), left = r->get(0), right = r->get(2), bottom = r->get(3);
        setState(kStateDead);
        BX_RETURN_IF_PENDING();
        spawnSpark(cx, cy, 5);
        BX_RETURN_IF_PENDING();
        spawnSpark(left, bottom, 5);
        BX_RETURN_IF_PENDING();
        spawnSpark(right, bottom, 5);
    }
}

void cEnemy::updateType52() {
    if (state == kStateDying) return setState(kStateDead);
    if (state != kFountainSpouting || cGame::s_frameCounter % 3 != 0) return;
    cActor* d = cGame::spawnActor(kTypeEffect, kDebrisSprite, x, y);
    BX_RETURN_IF_NULL(d);
    if (d->player) {
        d->player->SetAnim(cGame::getRandom(0, 2), -1);
        d->player->SetFrame(0);
    }
    d->flags |= kFlagGravity | kFlagGround;
    d->setFlipped(isFlipped());
    // Debris falls and lands, faces as the fountain does, and moves off at a random speed between
    // 100 and 300 px.
    d->speedX = d->facingValue(px(cGame::getRandom(100, 300)));
    d->updateBoxes();
}

void cEnemy::updateType65() {
    cActor* hero = cGame::s_hero;
    behaviourSpeed = px(400);
    setMotion(behaviourSpeed, angle);
    // Re-aims when stateTime passes 800 ms (then reset to 0), when stateTime is 0, or when angle
    // is -1.
    const bool aimNow = stateTime > 800;
    if (aimNow) stateTime = 0;
    if (hero && (aimNow || stateTime == 0 || angle == -1)) {
        const jint dy = centreY(hero->collisionRect) - centreY(collisionRect);
        // atan2's 256-unit angle becomes degrees, gets a random spread of up to 75 either way, and
        // +360 keeps it positive before it goes back to 256 units. For example, 64 gives 90, plus
        // 10 is 100, 460 % 360 is 100, and that becomes 71.
        const jint degrees = (cGame::atan2(hero->x - x, dy) * 360 >> 8) + cGame::getRandom(-75, 75) + 360;
        setValue(typeData, 0, degrees % 360 * 256 / 360);
    }
    const jint target = value(typeData, 0);
    jint turn;
    // Turns 16 units the shorter way: from angle 10 toward 200 the gap is 190, more than 128, so
    // it turns -16 to 250. At the target it still turns, weaving about it.
    if (target > angle) turn = target - angle <= 128 ? 16 : -16;
    else turn = angle - target > 128 ? 16 : -16;
    angle = ((angle + turn) % 256 + 256) % 256;
    // Touching the hero side kills the minion and leaves a spark where it was, using its position
    // read before setState.
    if (attackHeroSide()) {
        const jint hx = x, hy = y;
        setState(kStateDead);
        BX_RETURN_IF_PENDING();
        spawnSpark(hx, hy, 0);
    }
}
