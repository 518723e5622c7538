// cHero's construction, its class statics, the per-frame update in its order (cheat and debug
// toggles, the state rule, zones, the airborne choice, attack and jump input, slope, shooting,
// camera zone, fall-out, blinking, death) and the small operations it is built from.
#include "actors/chero.h"

#include <climits>

#include "classlib/java_io/java_io_print_stream.h"
#include "classlib/java_lang/java_lang_system_statics.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/constant_pool.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"
#include "sprites/bxlib_player.h"

jint cHero::s_gunEnergy = 1500;
jint cHero::s_specialShots = 0;
jint cHero::s_lives = 4;
jint cHero::s_savedEnergy = 0;
jint cHero::s_aimIndex = 0;
cActor* cHero::s_shotEffect = nullptr;
cActor* cHero::s_impactEffect = nullptr;
cActor* cHero::s_target = nullptr;
cActor* cHero::s_dropItem = nullptr;
jbyte cHero::s_basicMode = 0;
bool cHero::s_wallContact = false;
bool cHero::s_airBrake = false;
bool cHero::s_jumpHeld = false;
bool cHero::s_godMode = false;
bool cHero::s_freeMove = false;
bool cHero::s_fireReady = true;
bool cHero::s_floatRequest = false;
bool cHero::s_diagonalJump = false;
// A value of -1 marks these counters as unset; update counts s_kickLockMs down only while it is 0
// or more.
jint cHero::s_jumpFrames = -1;
jint cHero::s_jumpKey = -1;
jint cHero::s_kickLockMs = -1;
jint cHero::s_fireHeldMs = 0;
jint cHero::s_meleeHeldMs = 0;
jint cHero::s_steerFrames = 0;

using namespace actor_names;

namespace {
// The meters a game carries from level to level; each level's set-up sets them again unless it follows
// a finished level (and keeps the lives after a loss).
const StaticStartValues kGameStartValues(StaticLifetime::kGame, &cHero::s_gunEnergy, &cHero::s_specialShots,
                                         &cHero::s_lives, &cHero::s_savedEnergy);
// The two debug toggles stay as the player set them.
const StaticStartValues kStartValues(StaticLifetime::kProgram, &cHero::s_godMode, &cHero::s_freeMove);
const StaticStartValues kLevelStartValues(StaticLifetime::kLevel, &cHero::s_aimIndex, &cHero::s_shotEffect,
                                          &cHero::s_impactEffect, &cHero::s_target, &cHero::s_dropItem,
                                          &cHero::s_basicMode, &cHero::s_wallContact, &cHero::s_airBrake,
                                          &cHero::s_jumpHeld, &cHero::s_fireReady, &cHero::s_floatRequest,
                                          &cHero::s_diagonalJump, &cHero::s_jumpFrames, &cHero::s_jumpKey,
                                          &cHero::s_kickLockMs, &cHero::s_fireHeldMs, &cHero::s_meleeHeldMs,
                                          &cHero::s_steerFrames);
}  // namespace

namespace {

// Registers the four actor-pointer statics with the runtime under cHero's class id.
const StaticRefRegistration kStatics(CID_cHero, &cHero::s_shotEffect, &cHero::s_impactEffect, &cHero::s_target,
                                     &cHero::s_dropItem);

// In cheat mode, the key codes for star and pound toggle god mode and free movement.
constexpr jint kKeyStar = 16, kKeyPound = 17;
// The constant-pool index of the string that is printed when free movement is toggled.
constexpr jint kFreeMoveNotice = 72;
// The launch speed from a bounce pad, 700 px upward in 8.8.
constexpr jint kBouncePadSpeed = -700 << 8;
// This equals 10239, just under 40 px for each frame a direction key is held.
constexpr jint kFreeMoveStep = (40 << 8) - 1;
constexpr jint kFlagBouncePad = 0x100000;
constexpr jint kGunDamage = 30;
constexpr jint kEffectSprite = 13;

}  // namespace

// A negative invulnerableMs means no blinking; updateBlink then only keeps the hero visible.
void cHero::init() {
    cActor::init();
    invulnerableMs = -1;
}

// Returns null if allocation fails; otherwise the new hero is initialized from the params and
// joins the level list.
cHero* cHero::create(ShortArray* params) {
    cHero* h = Runtime::make<cHero>();
    BX_RETURN_IF_NULL(h, nullptr);
    h->initFromParams(1, params);
    h->addToList(kListLevel);
    return h;
}

// When the lift flag is set, INT_MAX is stored in returnY as a height that can never be reached.
void cHero::resetZoneFlags() {
    if (flags & kFlagLift) returnY = INT_MAX;
    flags &= ~kFlagHeroFrame;
    s_heroCarried = 0;
}

// Resetting the hero's behaviourId restarts its behaviour. In basic mode, update skips the lift
// zone, slide speed and fire input.
void cHero::setBasicMode(bool on) {
    s_basicMode = on ? 1 : 0;
    if (cGame::s_hero) cGame::s_hero->behaviourId = 0;
}

// The result is clamped to 0..maxEnergy; for example, 90 + 30 with a maximum of 100 gives 100.
void cHero::addEnergy(jint delta) {
    energy = jt::add(energy, delta);
    if (energy < 0) energy = 0;
    if (energy > maxEnergy) energy = maxEnergy;
}

// Nothing is checked while a camera zone is active. Otherwise the hero dies once the top of its
// rectangle is more than 160 8.8 units below the level's bottom; for example, a 100 px level gives
// a limit of 25760.
bool cHero::checkFallOut() {
    if (cGame::s_cameraZone || !collisionRect) return false;
    if (collisionRect->get(1) <= (cGame::s_levelHeight << 8) + 160) return false;
    setState(kStateDying);
    return true;
}

// Moves the hero back so the box edge meets the level side and cancels only the speed pointing
// outward. The collision rectangle is refreshed only after such a move.
void cHero::keepWithinLevelSides() {
    IntArray* b = localBox;
    if (!b || cGame::s_levelWidth <= 0) return;
    const jint right = cGame::s_levelWidth << 8;
    if (x + b->get(0) < 0) {
        x = -b->get(0);
        if (speedX < 0) speedX = 0;
    } else if (x + b->get(2) > right) {
        x = right - b->get(2);
        if (speedX > 0) speedX = 0;
    } else {
        return;
    }
    refreshCollisionRect();
}

// The timer counts down by frame time, and the hero hides on even frames while at least 1 ms
// remains. Once the timer goes negative, the first branch keeps the hero visible, unless it is
// dying.
void cHero::updateBlink() {
    if (invulnerableMs < 0 || isHurtState(state)) {
        if (!isDying()) flags &= ~kFlagHidden;
        return;
    }
    invulnerableMs -= cGame::s_frameTime;
    if (invulnerableMs >= 1 && (cGame::s_frameCounter & 1) == 0) flags |= kFlagHidden;
    else flags &= ~kFlagHidden;
}

// One direction is handled per frame, with left taking priority over right, then up, then down.
void cHero::debugMove(bool skip) {
    if (skip) return;
    if (cGame::isKeyDown(cGame::kKeyLeft)) x -= kFreeMoveStep;
    else if (cGame::isKeyDown(cGame::kKeyRight)) x += kFreeMoveStep;
    else if (cGame::isKeyDown(cGame::kKeyUp)) y -= kFreeMoveStep;
    else if (cGame::isKeyDown(cGame::kKeyDown)) y += kFreeMoveStep;
}

void cHero::update() {
    if (cGame::checkCheatSequence()) {
        cGame::s_levelComplete = 1;
        cGame::setState(cGame::kStateLevelEnd);
    }
    if (cGame::s_cheatMode) {
        if (cGame::isKeyReleased(kKeyStar)) s_godMode = !s_godMode;
        if (cGame::isKeyReleased(kKeyPound)) {
            s_freeMove = !s_freeMove;
            java_io_PrintStream* out = java_lang_SystemStatics::out;
            if (out) out->println(Runtime::ldcString(kFreeMoveNotice));
            if (s_freeMove) {
                setState(kStateIdle);
                BX_RETURN_IF_PENDING();
                flags &= ~kFlagGravity;
            }
        }
    }
    if (s_freeMove) {
        stopMotion();
        debugMove(false);
        return;
    }
    // Gravity is turned back on every frame because riding, bounce pads and free movement all turn
    // it off.
    flags |= kFlagGravity;
    s_savedEnergy = energy;
    updateCommon();
    BX_RETURN_IF_PENDING();

    if (state == kStateHeld) {
        // Riding the vehicle: the hero goes where the vehicle puts it, so nothing may build up a
        // fall of its own (it would drag the hero and the camera off the vehicle).
        flags &= ~kFlagGravity;
        stopMotion();
        if (cGame::isKeyDown(cGame::kKeyLeft)) setFlipped(true);
        else if (cGame::isKeyDown(cGame::kKeyRight)) setFlipped(false);
        return;
    }
    // During the hang and seized states, a running kick lock counts down and skips the rest of the
    // update. Once the lock has gone negative, horizontal speed is zeroed and the normal update
    // goes on.
    if (state >= kStateHangHit && state <= kStateSeizedByPatroller) {
        if (s_kickLockMs >= 0) {
            s_kickLockMs -= cGame::s_frameTime;
            return;
        }
        speedX = 0;
    }
    runStateRule();
    BX_RETURN_IF_PENDING();

    if (!isDying()) {
        if (!s_basicMode) {
            updateLiftZone();
            BX_RETURN_IF_PENDING();
            updateSlideSpeed();
        }
        s_wallContact = false;
        // A bounce pad sets a fixed upward speed with gravity off for this frame, and a carried
        // hero is switched to falling.
        if (flags & kFlagBouncePad) {
            flags &= ~kFlagGravity;
            speedY = kBouncePadSpeed;
            if (state == kStateCarried) setState(kStateFall);
            BX_RETURN_IF_PENDING();
        }
        updateAirState();
        BX_RETURN_IF_PENDING();
        if (!s_basicMode) updateFireInput();
        BX_RETURN_IF_PENDING();
        updateJumpInput();
        BX_RETURN_IF_PENDING();
        applySlope();
        if (isShootState(state)) {
            updateShot();
            BX_RETURN_IF_PENDING();
        }
        // The camera-zone clamp runs before the level sides are enforced and before the fall-out
        // test, so each of these sees the position the previous one left.
        clampToCameraZone();
        keepWithinLevelSides();
        checkFallOut();
        BX_RETURN_IF_PENDING();
        updateBlink();
        // Running out of energy starts the dying state only after this frame's movement and checks
        // have been done.
        if (energy < 1) setState(kStateDying);
    }
}

// The gun's frame work while in a shooting state: the special-shot effect held at the gun point,
// the shot's end, the main gun's damage, its impact and the spent casings.
void cHero::updateShot() {
    // At frame 0, the special-shot effect is placed on frame box 0, which is read into attackRect.
    // After frame 1, the hero goes to the state in behaviour field 4.
    if (s_shotEffect && player) {
        if (player->frame == 0) {
            IntArray* r = attackRect();
            BX_RETURN_IF_NULL(r);
            getFrameBoxRect(0, r);
            s_shotEffect->x = x + r->get(0);
            s_shotEffect->y = y + r->get(1);
        } else if (player->frame > 1) {
            setState(getBehaviourField(4));
            return;
        }
    }
    // The main gun fires only with no special shots left and while s_fireReady is set. Each frame
    // it drains 1 to 3 gun energy, floored at 0.
    if (s_specialShots >= 1 || !s_fireReady) return;
    s_gunEnergy -= cGame::getRandom(1, 3);
    if (s_gunEnergy < 0) s_gunEnergy = 0;
    if (s_target) {
        s_target->onMessage(this, kMsgHit, x, y, kGunDamage);
        BX_RETURN_IF_PENDING();
        // An impact is spawned at the target's centre unless one already exists or the target is
        // the dropping boss while s_enemyBossFlag is set.
        if (!s_impactEffect && !(s_target->type == kTypeDroppingBoss && s_enemyBossFlag) && s_target->collisionRect) {
            IntArray* t = s_target->collisionRect;
            cActor* fx = cGame::spawnActor(kTypeEffect, kEffectSprite, (t->get(0) + t->get(2)) >> 1,
                                           (t->get(1) + t->get(3)) >> 1);
            if (fx && fx->player) fx->player->SetAnim(0, 1);
        }
    }
    // A casing is thrown every tenth frame from 40 px above the bottom of the rectangle. It moves
    // against the value of facingValue at a speed of 50 ± 50 px and copies bit 0 of the player
    // flags.
    if (jt::rem(cGame::s_frameCounter, 10) == 0 && collisionRect) {
        cActor* casing = cGame::spawnActor(kTypeEffect, kEffectSprite, x, collisionRect->get(3) - (40 << 8));
        if (casing) {
            if (casing->player) {
                casing->player->SetAnim(7, -1);
                casing->player->flags = player ? (player->flags & 1) : 0;
            }
            casing->speedX = jt::neg(facingValue((50 + cGame::getRandom(-50, 50)) << 8));
            casing->speedY = -50 << 8;
            casing->flags |= kFlagGravity | kFlagGround;
        }
    }
}

// The check relies on the state constants being ordered, with three inclusive ranges.
bool cHero::isGroundState(jint s) {
    return (s >= kStateIdle && s <= kStateWalk) || (s >= kStateLanding && s <= kStateCrouchingDown) ||
           (s >= kStateStrikeWindUp && s <= kStateStrikeUnused);
}

bool cHero::isMotionState(jint s) {
    switch (s) {
        case kStateJump:
        case kStateFall:
        case kStateAirStrikeWindUp:
        case kStateAirStrike:
        case kStateAirStrikeUnused:
        case kStateThrownAway:
        case kStateLiftRise:
        case kStateLiftDrift: return true;
        default: return false;
    }
}
