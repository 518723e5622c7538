// The hero's fire keys: strikes and shots begun on the ground, hanging, on a hook and in the air,
// the strike's damage and impact, and the aim taken when a strike or a shot begins (by the held
// direction key, else at the best target), with the special shot's effect.
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

using namespace actor_names;
using enum cHero::HeroState;

namespace {

using K = cGame::GameKey;

// The strike damage is passed to attack() in strike(); the sound ids go to cGame::playSound on
// channel 2 or to playSfx.
constexpr jint kStrikeDamage = 50;
constexpr jint kAirStrikeWindowMs = 200;
constexpr jint kStrikeSound = 15, kShotSound = 14, kSpecialShotSound = 13;
constexpr jint kImpactSprite = 13, kShotSprite = 15;

bool down(jint k) { return cGame::isKeyDown(k); }

// The melee list is the shot list plus 15, 30 and 39, so those types can be struck but never
// chosen by a shot.
void setMeleeTypes() {
    cActor::setTargetTypes({4, 8, 9, 15, 16, 23, 25, 26, 27, 30, 32, 37, 38, 39, 41, 44, 46, 47, 48, 49, 50, 51, 52,
                            58, 60, 65});
}

void setShotTypes() {
    cActor::setTargetTypes({4, 8, 9, 16, 23, 25, 26, 27, 32, 37, 38, 41, 44, 46, 47, 48, 49, 50, 51, 52, 58, 60, 65});
}

bool hasAmmunition() { return cHero::s_gunEnergy > 0 || cHero::s_specialShots > 0; }

// States in which the fire keys do nothing: held, carried, seized, thrown, leaving.
bool firesLocked(jint s) {
    switch (s) {
        case kStateThrown:
        case kStateCarried:
        case kStateHangHit:
        case kStateBossHit:
        case kStateSeizedByLurker:
        case kStateSeizedByPatroller:
        case kStateThrownAway:
        case kStateGrabPoint:
        case kStateExit:
        case kStateHolding: return true;
        default: return false;
    }
}

void playOnChannel2(jint id) { cGame::playSound(2, id, false); }

}  // namespace

// The checks run in order, so ground input wins over hang and hook input, and the air strike is
// reached only when the hero is in none of them.
void cHero::updateFireInput() {
    if ((flags & kFlagLift) || firesLocked(state)) return;
    if (isOnGround()) return groundFireInput();
    if (isHangState(state)) return hangFireInput();
    if (isHookState(state)) return hookFireInput();
    airStrikeInput();
}

void cHero::groundFireInput() {
    const bool fire = down(K::kKeyFire), second = down(K::kKeySecondAction);
    if (fire || second) {
        s_meleeHeldMs += cGame::s_frameTime;
        // The gun held re-enters its shot every frame: the shot goes on, aimed afresh, until the key
        // comes up (a special shot clears fire-ready and so ends it with its animation).
        if (s_fireReady && !isAttackState(state) && s_meleeHeldMs >= 2 && hasAmmunition()) {
            if (fire) {
                setState(kStateStrike);
                BX_RETURN_IF_PENDING();
                playOnChannel2(kStrikeSound);
            } else {
                setState(kStateShot);
                BX_RETURN_IF_PENDING();
            }
            faceByKeys(true, true);
            if (s_shotEffect) s_fireReady = false;
        }
        return;
    }
    // On release, an ongoing shot moves to its end state; otherwise a press that never began a
    // strike still plays the strike sound, unless a strike state is already running.
    if (state == kStateShot) {
        setState(kStateShotEnd);
    } else if (s_meleeHeldMs > 0 && s_fireReady && !(state >= kStateStrikeWindUp && state <= kStateStrikeUnused)) {
        playOnChannel2(kStrikeSound);
    }
    s_meleeHeldMs = 0;
    s_fireReady = true;
}

void cHero::hangFireInput() {
    if (s_fireReady && down(K::kKeySecondAction) && hasAmmunition()) {
        // Asked before the shot's entry spends it: the last special shot also waits for the key.
        const bool special = s_specialShots > 0;
        setState(kStateHangShot);
        BX_RETURN_IF_PENDING();
        faceByKeys(true, true);
        if (special) s_fireReady = false;
    } else if (state == kStateHangShot) {
        setState(kStateHangShotEnd);
        BX_RETURN_IF_PENDING();
    }
    // Readiness returns only when the fire key is up, not the second-action key that fires here.
    if (cGame::isKeyUp(K::kKeyFire)) s_fireReady = true;
}

void cHero::hookFireInput() {
    if (s_fireReady && (down(K::kKeyFire) || down(K::kKeySecondAction)) && hasAmmunition()) {
        // Either key passes the gate above, but only the second-action key begins a hook shot;
        // fire alone does nothing on a hook.
        if (down(K::kKeySecondAction)) {
            const bool special = s_specialShots > 0;
            setState(kStateHookShot);
            BX_RETURN_IF_PENDING();
            if (special) s_fireReady = false;
        }
    } else if (state == kStateHookShot) {
        setState(kStateHookShotEnd);
        BX_RETURN_IF_PENDING();
    }
    if (cGame::isKeyUp(K::kKeyFire)) s_fireReady = true;
}

void cHero::airStrikeInput() {
    if (!down(K::kKeyFire)) {
        s_fireHeldMs = 0;
        return;
    }
    s_fireHeldMs += cGame::s_frameTime;
    // A strike can begin only in the first 200 ms of a press: with 50 ms frames it starts on the
    // first frame (50), and holding on past 200 never starts another.
    if (s_fireHeldMs < kAirStrikeWindowMs && state != kStateAirStrikeWindUp && state != kStateAirStrike) {
        setState(kStateAirStrike);
        BX_RETURN_IF_PENDING();
        playOnChannel2(kStrikeSound);
    }
}

void cHero::strike() {
    setMeleeTypes();
    (void)attack(kStrikeDamage);
    BX_RETURN_IF_PENDING();
    // One impact effect at a time: while s_impactEffect is set, further strikes deal damage but
    // spawn nothing.
    if (s_impactEffect) return;
    IntArray* r = attackRect();
    BX_RETURN_IF_NULL(r);
    getFrameBoxRect(1, r);
    // A zero-width or zero-height box 1 means the current frame has no impact point.
    if (r->get(0) == r->get(2) || r->get(1) == r->get(3)) return;
    cActor* fx = cGame::spawnActor(kTypeEffect, kImpactSprite, x + r->get(0), y + r->get(1));
    if (!fx) return;
    if (fx->player) fx->player->SetAnim(1, 1);
    s_impactEffect = fx;
}

void cHero::aimByKeys(bool strike) {
    struct KeyAim {
        jint key, degrees;
        bool shotsOnly;
    };
    static constexpr KeyAim kAims[] = {{K::kKeyUpLeft, 135, false}, {K::kKeyUpRight, 45, false},
                                       {K::kKeyUp, 90, false},      {K::kKeyLeft, 180, false},
                                       {K::kKeyRight, 0, false},    {K::kKeyDownLeft, 225, true},
                                       {K::kKeyDown, 270, false},   {K::kKeyDownRight, 315, true}};
    // The first held key in table order wins, so each diagonal beats its straight keys; -1 means
    // no aim key and makes aimOnEntry search for a target.
    s_aimDegrees = -1;
    for (const KeyAim& a : kAims) {
        if ((a.shotsOnly && strike) || !down(a.key)) continue;
        s_aimDegrees = a.degrees;
        return;
    }
}

void cHero::aimOnEntry(jint s) {
    const bool shot = isShootState(s);
    aimByKeys(!shot);
    // With no aim key, the best target is chosen; with none, the aim is 0 degrees; otherwise the
    // hero turns to it and the angle from atan2's 256-per-turn units becomes degrees, e.g. 32
    // gives 32*360>>8 = 45.
    if (s_aimDegrees == -1) {
        if (shot) setShotTypes();
        else setMeleeTypes();
        s_target = findBestTarget(this);
        BX_RETURN_IF_PENDING();
        if (!s_target) {
            s_aimDegrees = 0;
        } else if (!(s_target->type == kTypeGate && s_target->param(7) == 0) && collisionRect &&
                   s_target->collisionRect) {
            setFlipped(s_target->x < x);
            IntArray* t = s_target->collisionRect;
            const jint targetY = (t->get(1) + t->get(3)) >> 1;
            // Shots start from the top of the hero's box, strikes from its vertical middle.
            const jint fromY = shot ? collisionRect->get(1) : (collisionRect->get(1) + collisionRect->get(3)) >> 1;
            s_aimDegrees = jt::mul(cGame::atan2(jt::sub(s_target->x, x), jt::sub(fromY, targetY)), 360) >> 8;
        }
    } else if (shot) {
        setShotTypes();
        s_target = findTarget(this);
        BX_RETURN_IF_PENDING();
    }
    s_aimIndex = aimIndex(s_aimDegrees);
    if (!shot) return;
    // Only a special shot spawns the effect and spends one special shot; the effect's animation is
    // the aim index when there is a target, else 2, and it copies bit 0 of the hero's player
    // flags.
    if (s_specialShots < 1) return playOnChannel2(kShotSound);
    cGame::playSfx(kSpecialShotSound);
    cActor* fx = cGame::spawnActor(kTypeEffect, kShotSprite, x, y);
    s_shotEffect = fx;
    --s_specialShots;
    if (!fx || !fx->player) return;
    fx->player->SetAnim(s_target ? s_aimIndex : 2, 1);
    fx->player->flags = player ? (player->flags & 1) : 0;
}
