// The hero's reactions to messages: hits (harmful geometry, difficulty, invulnerability and the
// reaction by attacker), grab points, zones, hooks, release, carrying, knock-back, bounce pads and
// being held still.
// Invariant: a hit that costs energy leaves the hero invulnerable for kInvulnerableMs.
#include "actors/cenemy.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

using namespace actor_names;

namespace {

// Whole pixels to the fixed-point units with 8 fraction bits used for positions and speeds: px(90)
// is 23040.
constexpr jint px(jint v) { return v << 8; }

constexpr jint kInvulnerableMs = 1000, kLiftHitWindowMs = 500;
constexpr jint kHurtSound = 12;
// These flags only record that a landing-speed or bounce-pad message came in.
constexpr jint kFlagLandingSpeed = 32768, kFlagBouncePad = 0x100000;
constexpr jint kLiftTopDrop = px(90);
constexpr jint kReleaseJumpSpeed = px(-1060);
constexpr jint kKnockSpeed = px(600), kKnockAccel = px(200), kKnockRise = px(-1200);
constexpr jint kLiftKnockRise = px(-600), kRamSpeed = px(2400);

// Both bounds belong to the dying range.
bool isFatalState(jint s) { return s >= kStateDying && s <= kStateDyingLast; }

// Two effects thrown apart from the hero when a type-48 attacker takes it.
void spawnFatalEffects(cActor* hero) {
    const jint anims[] = {63, 61};
    const jint speeds[] = {px(-300), px(300)};
    // If a spawn fails, neither effect after it is made; each flies sideways without gravity,
    // starting upward and pulled back down by accelY.
    for (jint i = 0; i < 2; ++i) {
        cActor* fx = cGame::spawnActor(kTypeEffect, 0, hero->x, hero->y);
        if (!fx) return;
        if (fx->player) fx->player->SetAnim(anims[i], -1);
        fx->flags &= ~cActor::kFlagGravity;
        fx->speedX = speeds[i];
        fx->speedY = px(-600);
        fx->accelY = px(2000);
    }
}

}  // namespace

void cHero::onMessage(cActor* sender, jint message, jint a, jint b, jint c) {
    // In free movement every message, hits included, is ignored.
    if (s_freeMove) return;
    switch (message) {
        case kMsgHit: return onHit(sender, c);
        case kMsgGrabPoint: {
            // A grab point is taken only while not rising and not already grabbing, and never from
            // a lift.
            if (state == kStateGrabPoint || speedY < 0 || !sender || !sender->localBox || !localBox) return;
            cActor* ground = cGame::findActorById(groundId);
            if (ground && ground->type == kTypeLift) return;
            setState(kStateGrabPoint);
            BX_RETURN_IF_PENDING();
            // The hero is centred on the point's box and its box top set to the point's y; a and b
            // are kept as the spot the hero returns to when the grab state is left.
            x = sender->x + ((sender->localBox->get(0) + sender->localBox->get(2)) >> 1);
            y = sender->y - localBox->get(1);
            returnX = a;
            returnY = b;
            linked = sender;
            return;
        }
        case kMsgLandingSpeed: flags |= kFlagLandingSpeed; return;
        case kMsgLiftZone:
            flags |= kFlagLift;
            // returnY only ever moves up to b plus 23040: with b = 5000 a returnY of 30000 becomes
            // 28040, one of 20000 stays.
            if (jt::add(b, kLiftTopDrop) < returnY) returnY = jt::add(b, kLiftTopDrop);
            return;
        case kMsgHook:
            if (speedY < 0 || !sender) return;
            snapTo(sender, false, false);
            setState(kStateHookCatch);
            BX_RETURN_IF_PENDING();
            linked = sender;
            sender->onMessage(cGame::s_hero, kMsgHookedPulling, 0, 0, 0);
            return;
        case kMsgRelease:
            linked = nullptr;
            setState(c);
            BX_RETURN_IF_PENDING();
            // Only a release into state 2 adds the upward speed.
            if (c == 2) speedY = kReleaseJumpSpeed;
            return;
        case kMsgCarry:
            if (state != kStateStrike && state != kStateAirStrike) return;
            linked = sender;
            snapTo(sender, false, false);
            setState(kStateCarried);
            return;
        case kMsgKnockBack: {
            setState(kStateHurt);
            BX_RETURN_IF_PENDING();
            cGame::playSfx(kHurtSound);
            // The hero is knocked away from the sender (to the left when there is none), and the
            // opposite acceleration makes the slide brake.
            const bool senderLeft = sender && sender->x < x;
            speedX = heroSpeedX = senderLeft ? kKnockSpeed : jt::neg(kKnockSpeed);
            heroAccelX = senderLeft ? jt::neg(kKnockAccel) : kKnockAccel;
            speedY = kKnockRise;
            return;
        }
        case kMsgBouncePad: flags |= kFlagBouncePad; return;
        case kMsgBoarded: setState(kStateHeld); return;
        default: return;
    }
}

void cHero::onHit(cActor* sender, jint damage) {
    if (s_godMode || state == kStateCarried || !sender) return;
    if (sender->type == kTypePlatform) {
        // invulnerableMs of 0 or more blocks platform hits; a difficulty of 2 doubles the loss and
        // levels 8 or 9 halve it, so damage 5 costs -10 or -3 (the shift rounds down).
        if (invulnerableMs >= 0) return;
        setState(kStateHurt);
        BX_RETURN_IF_PENDING();
        cGame::playSfx(kHurtSound);
        jint loss = jt::neg(damage);
        if (cGame::s_difficulty == 2) loss = jt::mul(loss, 2);
        else if (cGame::isLevel8or9()) loss >>= 1;
        addEnergy(loss);
        invulnerableMs = kInvulnerableMs;
        return;
    }
    if (state == kStateHolding && linked) {
        linked->linked = nullptr;
    }
    // Being seized clears invulnerability first, so lurkers and patrollers always get through.
    if (sender->type == kTypeLurker || sender->type == kTypePatroller) invulnerableMs = -1;
    if (isFatalState(state)) return;
    // In the lift states a hit passes once less than 500 ms of invulnerability is left.
    if (invulnerableMs >= 0 &&
        !((state == kStateLiftRise || state == kStateLiftDrift) && invulnerableMs < kLiftHitWindowMs))
        return;
    if (cGame::s_runningTriggers > 0 && (flags & kFlagHeld)) return;
    addEnergy(jt::neg(damage));
    if (damage > 0) cGame::playSfx(kHurtSound);
    invulnerableMs = kInvulnerableMs;

    const jint t = sender->type;
    if (t == kTypeGrabber && (state == kStateHangShot || state == kStateHangShotEnd ||
                   (state >= kStateHang && state <= kStateLoweringToHang)))
        return setState(kStateHangHit);
    if (t == kTypeDroppingBoss) return setState(kStateBossHit);
    if (t == kTypePatroller || t == kTypeLurker) {
        setFlipped(t == kTypePatroller);
        setState(t == kTypePatroller ? kStateSeizedByPatroller : kStateSeizedByLurker);
        BX_RETURN_IF_PENDING();
        invulnerableMs = -1;
        x = sender->x;
        y = sender->y;
        return;
    }
    if (t == kTypeTrap) {
        setState(kStateFatalFall);
        BX_RETURN_IF_PENDING();
        energy = 0;
        spawnFatalEffects(this);
        invulnerableMs = -1;
        return;
    }
    if (state == kStateHolding || state == kStateThrownAway) return setState(kStateHurt);
    // In the air the energy is lost but the state stays; only a rock at or below the hero in the
    // lift states pushes it upward.
    if (!isOnGround()) {
        if ((state == kStateLiftRise || state == kStateLiftDrift) && t == kTypeRock && sender->y >= y)
            speedY = kLiftKnockRise;
        return;
    }
    if (t == kTypeCharger && sender->param(11) == 1 && sender->state == cEnemy::kChargerDive) {
        setState(kStateStunned);
        BX_RETURN_IF_PENDING();
        invulnerableMs = 0;
        return;
    }
    if (t == kTypeSentry) {
        setState(kStateHurt);
        BX_RETURN_IF_PENDING();
        speedX = sender->x < x ? kRamSpeed : jt::neg(kRamSpeed);
        return;
    }
    // Energy is already taken above; this effect only skips the hurt state.
    if (t == kTypeEffect && sender->player && sender->player->anim == 6) return;
    setState(kStateHurt);
}
