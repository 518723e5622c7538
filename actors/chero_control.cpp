// The hero's move set over the game-key snapshot: the per-state rule, walking and turning, the jump
// (a tap jumps when its key comes up, a held key on the fourth frame), air steering, the choice of
// the airborne state, the lift zone, hanging from a bar and riding a hook.
// Speeds are 8.8 px/s; "facing v" is +v facing right and -v facing left.
#include <algorithm>

#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

using enum cHero::HeroState;

namespace {

using K = cGame::GameKey;

constexpr jint px(jint v) { return v << 8; }

constexpr jint kWalkSpeed = px(400), kBasicWalkSpeed = px(200);
constexpr jint kJumpSpeed = px(-1000);
constexpr jint kAirSpeed = px(300), kDiagonalAirSpeed = px(400), kTapAirSpeed = px(200);
constexpr jint kFloatSpeedX = px(300), kFloatFallLimit = px(100), kFallLimit = px(600);
constexpr jint kLiftRiseSpeedX = px(200), kLiftDriftSpeedX = px(300), kLiftTopDrop = px(90);
constexpr jint kHangDropOffset = px(20);
constexpr jint kHookRightShift = px(4), kHookLeftShift = px(8), kHookFlippedShift = px(11);
constexpr jint kDropStep = px(1);
constexpr jint kJumpAnim = 6, kTumbleAnim = 7;
constexpr jint kGrabSound = 16;

// States in which the hero hangs, holds on or is held: no gravity and no vertical motion.
bool isHeldInPlace(jint s) {
    switch (s) {
        case kStateThrown:
        case kStateCarried:
        case kStateSeizedByLurker:
        case kStateSeizedByPatroller:
        case kStateThrownAway:
        case kStateGrabPoint:
        case kStateHolding: return true;
        default: return cHero::isHangingState(s);
    }
}

bool down(jint k) { return cGame::isKeyDown(k); }

bool anyDown(std::initializer_list<jint> keys) {
    return std::any_of(keys.begin(), keys.end(), [](jint k) { return cGame::isKeyDown(k); });
}

}  // namespace

// Precedence is up, then up-left, then up-right; up-right counts only while held. With no jump
// key, s_jumpKey keeps its last value so that updateJumpInput can still see that key come up for a
// tap jump.
jint cHero::pickJumpKey() {
    jint k = -1;
    if (cGame::isKeyJustPressed(K::kKeyUp) || down(K::kKeyUp)) k = K::kKeyUp;
    else if (cGame::isKeyJustPressed(K::kKeyUpLeft) || down(K::kKeyUpLeft)) k = K::kKeyUpLeft;
    else if (down(K::kKeyUpRight)) k = K::kKeyUpRight;
    if (k != -1) s_jumpKey = k;
    return k;
}

bool cHero::isJumpKeyPressed() {
    return cGame::isKeyJustPressed(K::kKeyUp) || cGame::isKeyJustPressed(K::kKeyUpLeft) ||
           cGame::isKeyJustPressed(K::kKeyUpRight);
}

bool cHero::isJumpKeyHeld() { return anyDown({K::kKeyUp, K::kKeyUpLeft, K::kKeyUpRight}); }

bool cHero::faceByKeys(bool upDiagonals, bool downDiagonals) {
    if (down(K::kKeyLeft) || (upDiagonals && down(K::kKeyUpLeft)) || (downDiagonals && down(K::kKeyDownLeft))) {
        setFlipped(true);
        return true;
    }
    if (down(K::kKeyRight) || (upDiagonals && down(K::kKeyUpRight)) || (downDiagonals && down(K::kKeyDownRight))) {
        setFlipped(false);
        return true;
    }
    return false;
}

// Index 0 is straight up, 2 is horizontal (left and right share it), 4 is straight down, and 1 and
// 3 are the diagonals. Example: 270 gives rem(360,360)=0, d=180, (180+22)/45=4; 45 gives d=45,
// (45+22)/45=1.
jint cHero::aimIndex(jint degrees) {
    const jint d = 180 - jt::rem(degrees + 90, 360);
    return ((d < 0 ? -d : d) + 22) / 45;
}

// A plain up jump keeps the current speedX and clears s_diagonalJump. A diagonal key also turns
// the hero toward that side. In basic mode it only gets kAirSpeed, with no diagonal flag and no
// animation restart.
void cHero::startJump(jint key) {
    if (key != K::kKeyUp && key != K::kKeyUpLeft && key != K::kKeyUpRight) return;
    setState(kStateJump);
    BX_RETURN_IF_PENDING();
    s_diagonalJump = false;
    if (key == K::kKeyUp) return;
    setFlipped(key == K::kKeyUpLeft);
    if (s_basicMode) {
        speedX = facingValue(kAirSpeed);
        return;
    }
    speedX = facingValue(kDiagonalAirSpeed);
    s_diagonalJump = true;
    // The jump animation restarts only when it is not already playing unfinished.
    if (player && !(player->anim == kJumpAnim && !isAnimOver())) {
        player->SetAnim(kJumpAnim, -2);
        player->SetFrame(0);
    }
}

void cHero::runStateRule() {
    switch (state) {
        case kStateIdle:
        case kStateLanding: return updateWalk();
        case kStateWalk: {
            // The walk speed is set again each frame before the keys are read, so updateWalk can
            // still switch to idle or crouch on this frame.
            const jint speed = s_basicMode ? kBasicWalkSpeed : kWalkSpeed;
            speedX = facingValue(speed);
            updateWalk();
            BX_RETURN_IF_PENDING();
            return limitSpeedXFacing(speed);
        }
        case kStateJump:
            // Once speedY is no longer negative (y grows downward), the jump has passed its apex
            // and becomes a fall.
            if (speedY >= 0) {
                setState(kStateFall);
                BX_RETURN_IF_PENDING();
            }
            faceByKeys(true, false);
            return airSteer();
        case kStateFall:
            faceByKeys(true, false);
            airSteer();
            // A jump key pressed in mid-fall only asks for the float; updateAirState enters it.
            if (!s_basicMode && isJumpKeyPressed()) s_floatRequest = true;
            return;
        case kStateHurt:
            if (isOnGround()) {
                speedX = 0;
                return;
            }
            faceByKeys(true, false);
            return airSteer();
        case kStateDying: return cGame::setState(cGame::kStateHeroLost);
        case kStateFatalFall:
            // The 2000 ms are counted in stateTime. Energy is zeroed before state 21 hands over to
            // kStateDying, whose rule then reports the loss to cGame.
            if (stateTime >= 2000) {
                energy = 0;
                setState(kStateDying);
            }
            return;
        case kStateCrouch:
        case kStateCrouchingDown:
            faceByKeys(false, true);
            return updateWalk();
        case kStateFloat:
            speedX = faceByKeys(false, false) ? facingValue(kFloatSpeedX) : 0;
            // Holding down in the float turns on stronger gravity; releasing it turns it off again
            // on the next frame.
            s_strongGravity = down(K::kKeyDown) ? 1 : 0;
            return;
        case kStateCarried: return updateBoxes();
        case kStateStrike:
        case kStateAirStrike: return strike();
        case kStateHookShot:
        case kStateHookShotEnd:
        case kStateHookHang:
        case kStateHookCatch: return updateHook();
        case kStateHang:
        case kStateGrabIntoHang:
        case kStateHangMove:
        case kStateHangPulledUp:
        case kStatePullingUp:
        case kStateLoweringToHang: return updateHang();
        case kStateLiftDrift:
            if (faceByKeys(true, false)) speedX = facingValue(kWalkSpeed);
            if (speedX != 0) setFlipped(speedX < 0);
            return;
        case kStateHolding:
            // The check uses the held state, not a fresh press, so the charge and the sound repeat
            // on every frame that fire stays down.
            if (down(K::kKeyFire) && linked) {
                linked->setState(kRideCharging);
                BX_RETURN_IF_PENDING();
                cGame::playSfx(kGrabSound);
            }
            return;
        default: return;
    }
}

// Pressing the way the hero does not face only turns the hero on that frame. Example: facing
// right, left pressed: flip and noWalk. Next frame, left still held and flipped: the walk starts.
// The walk starts only on the ground.
void cHero::updateWalk() {
    const bool left = down(K::kKeyLeft), right = down(K::kKeyRight);
    if (left && !isFlipped()) {
        setFlipped(true);
        return noWalk();
    }
    if (!left && !right) return noWalk();
    if (right && isFlipped()) {
        setFlipped(false);
        return noWalk();
    }
    if (isOnGround() && state != kStateWalk) setState(kStateWalk);
}

// In the air nothing changes. A crouch ends only when down comes up. Down starts a crouch except
// in basic mode. Landing is left to run rather than being forced to idle.
void cHero::noWalk() {
    if (!isOnGround()) return;
    if (state == kStateCrouch) {
        if (!down(K::kKeyDown)) setState(kStateStandingUp);
    } else if (!s_basicMode && down(K::kKeyDown)) {
        faceByKeys(false, true);
        if (state != kStateCrouchingDown) setState(kStateCrouchingDown);   // crouching down runs to its end
    } else if (state != kStateIdle && state != kStateLanding) {
        setState(kStateIdle);
    }
}

// s_jumpFrames is -1 after any non-ground state and rises only on frames with a jump key. Trace
// from -1: frame 1 goes to 0; frame 2 jumps if the remembered key is up, else goes to 1; frame 3
// goes to 2; frame 4 jumps with the key still held.
void cHero::updateJumpInput() {
    if (!isGroundState(state)) {
        s_jumpFrames = -1;
        return;
    }
    const jint k = pickJumpKey();
    if (s_jumpFrames >= 2 && k != -1 && down(k)) {
        startJump(k);
        BX_RETURN_IF_PENDING();
        speedY = kJumpSpeed;
        // A held jump keeps the faster air speed when the keys are released in flight; a tap
        // (false below) drifts at kTapAirSpeed.
        s_jumpHeld = true;
    } else if ((s_jumpFrames == 0 || s_jumpFrames == 1) && s_jumpKey != -1 && cGame::isKeyUp(s_jumpKey)) {
        startJump(s_jumpKey);
        BX_RETURN_IF_PENDING();
        speedY = kJumpSpeed;
        s_jumpHeld = false;
    }
    if (k != -1) ++s_jumpFrames;
}

void cHero::airSteer() {
    // After a wall kick the timer counts down by frame time, and the kick's speed stands until it
    // goes negative.
    if (s_kickLockMs >= 0) {
        s_kickLockMs -= cGame::s_frameTime;
        return;
    }
    const bool left = down(K::kKeyLeft), right = down(K::kKeyRight);
    const jint fast = s_diagonalJump ? kDiagonalAirSpeed : kAirSpeed;
    if (!left && !right && !down(K::kKeyUpLeft) && !down(K::kKeyUpRight)) {
        // With no steering key, a moving hero keeps drifting in its facing direction unless the
        // air brake stops it.
        if (speedX != 0) speedX = s_airBrake ? 0 : facingValue(s_jumpHeld ? fast : kTapAirSpeed);
        s_steerFrames = 0;
    } else {
        ++s_steerFrames;
        speedX = facingValue(fast);
        // The first left or right press only clears the air brake; later presses mark the jump as
        // held.
        if (left || right) {
            if (s_airBrake) s_airBrake = false;
            else s_jumpHeld = true;
            s_steerFrames = 0;
        }
    }
    // A diagonal jump tumbles once falling, and its fall cannot be braked.
    if (state == kStateFall && s_diagonalJump && !s_basicMode) {
        s_airBrake = false;
        if (player && player->anim != kTumbleAnim) player->SetAnim(kTumbleAnim, -1);
    }
}

void cHero::updateAirState() {
    // Hanging, carried, seized and holding states switch gravity off and zero vertical speed and
    // acceleration every frame.
    if (isHeldInPlace(state)) {
        flags &= ~kFlagGravity;
        speedY = accelY = 0;
        return;
    }
    // States not listed here leave the ground by falling. On level 8 they float instead, and they
    // float after a float request. The fall is skipped when followGroundEdge returns true.
    if (!isOnGround() && state != kStateLiftRise && state != kStateLiftDrift && state != kStateJump &&
        state != kStateAirStrikeWindUp && state != kStateAirStrike && state != kStateAirStrikeUnused &&
        state != kStateBossHit && state != kStateSeizedByLurker && state != kStateSeizedByPatroller &&
        !(state == kStateHurt && speedY < 0)) {
        if (s_floatRequest) {
            if (state != kStateFloat) setState(kStateFloat);
        } else if (!followGroundEdge()) {
            BX_RETURN_IF_PENDING();
            const jint target = cGame::isLevel8() ? kStateFloat : kStateFall;
            if (state != target) setState(target);
            BX_RETURN_IF_PENDING();
            if (target == kStateFall && s_diagonalJump && player && player->anim != kTumbleAnim)
                player->SetAnim(kTumbleAnim, -1);
        }
        BX_RETURN_IF_PENDING();
    }
    // The float is capped at 100 px/s of fall and every state but hurt at 600, so a hurt knockback
    // keeps its vertical speed.
    if (state == kStateFloat) speedY = std::min(speedY, kFloatFallLimit);
    if (state != kStateHurt) speedY = std::min(speedY, kFallLimit);
}

void cHero::updateLiftZone() {
    // Leaving the lift zone ends both lift states in idle.
    if (!(flags & kFlagLift)) {
        if (state == kStateLiftRise || state == kStateLiftDrift) setState(kStateIdle);
        return;
    }
    const bool steering = anyDown({K::kKeyLeft, K::kKeyRight, K::kKeyUpLeft, K::kKeyUpRight});
    // The hero rises while a jump key is held, or while pushing left or right against a wall.
    if (isJumpKeyHeld() || (s_wallContact && (down(K::kKeyLeft) || down(K::kKeyRight)))) {
        // A knockback is present while invulnerable with speed opposing acceleration. The state is
        // then not set again, so the rise does not override the push.
        const bool knockedBack = state == kStateLiftRise && invulnerableMs > 0 && speedY != 0 && accelY != 0 &&
                                 !cGame::sameSign(speedY, accelY);
        if (!knockedBack) {
            setState(kStateLiftRise);
            BX_RETURN_IF_PENDING();
        }
        flags &= ~kFlagGravity;
        faceByKeys(true, false);
        speedX = steering ? facingValue(kLiftRiseSpeedX) : 0;
        // The rise stops 90 px above returnY. Example: returnY of 500 px holds y at 410 px, with
        // speed and move zeroed.
        const jint top = returnY - kLiftTopDrop;
        if (y <= top) {
            speedY = accelY = moveY = 0;
            y = top;
        }
        return;
    }
    // Without a rise input, a hero that is not moving up drifts, steered at kLiftDriftSpeedX.
    if ((state == kStateIdle || state == kStateFall || state == kStateLiftRise || state == kStateLiftDrift) &&
        speedY >= 0) {
        setState(kStateLiftDrift);
        BX_RETURN_IF_PENDING();
        speedX = faceByKeys(true, false) ? facingValue(kLiftDriftSpeedX) : 0;
        if (!isOnGround()) return;
        // A held direction key keeps its facing: the walk it starts goes the way of the key.
        if (down(K::kKeyLeft) || down(K::kKeyRight)) return setState(kStateWalk);
        // With no direction key on the ground, the facing follows the ground angle (256 per turn):
        // 64 to 192 faces left.
        setFlipped(angle >= 64 && angle <= 192);
    }
}

void cHero::updateHang() {
    cActor* bar = linked;
    if (!bar || !bar->collisionRect || !collisionRect) return;
    IntArray* b = bar->collisionRect;
    // Sliding past either end of the bar drops the hero into a fall, placed 20 px beyond that end
    // so the bar is not grabbed again at once.
    if (collisionRect->get(2) < b->get(0)) {
        x = b->get(0) - kHangDropOffset;
        return setState(kStateFall);
    }
    if (collisionRect->get(0) > b->get(2)) {
        x = b->get(2) + kHangDropOffset;
        return setState(kStateFall);
    }
    // As with walking, the first press of the other direction only turns the hero; a later press
    // moves along the bar.
    if (down(K::kKeyLeft) || down(K::kKeyRight)) {
        const bool left = down(K::kKeyLeft);
        if (isFlipped() != left) setFlipped(left);
        else if (state != kStateHangMove) setState(kStateHangMove);
    } else if (down(K::kKeyDown)) {
        setState(kStateFall);
    } else if (down(K::kKeyUp)) {
        if (state != kStateHangPulledUp && state != kStatePullingUp) setState(kStatePullingUp);
    } else if (state == kStateHangPulledUp) {
        setState(kStateLoweringToHang);
    } else if (state != kStateGrabIntoHang && state != kStatePullingUp && state != kStateLoweringToHang) {
        setState(kStateHang);
    }
}

void cHero::updateHook() {
    cActor* hook = linked;
    if (!hook) return;
    // The hero is snapped to the hook every frame and then shifted by the facing of both. Example:
    // hero and hook both flipped gives +8-11 = -3 px.
    snapTo(hook, false, false);
    x += isFlipped() ? kHookLeftShift : kHookRightShift;
    if (hook->isFlipped()) x -= kHookFlippedShift;
    if (state == kStateHookShotEnd) return;
    faceByKeys(true, false);
    // A jump key or down releases the hook after telling it to coast. Release argument 2 is for a
    // jump (diagonals keep kAirSpeed), and 3 is for down, which also steps 1 px lower.
    if (isJumpKeyHeld()) {
        if (down(K::kKeyUpLeft) || down(K::kKeyUpRight)) speedX = facingValue(kAirSpeed);
        hook->onMessage(this, kMsgHookedCoasting, 0, 0, 0);
        BX_RETURN_IF_PENDING();
        onMessage(this, kMsgRelease, 0, 0, 2);
    } else if (down(K::kKeyDown)) {
        hook->onMessage(this, kMsgHookedCoasting, 0, 0, 0);
        BX_RETURN_IF_PENDING();
        onMessage(this, kMsgRelease, 0, 0, 3);
        y += kDropStep;
    } else if (state == kStateHookShot) {
        // A hook shot with no release key sends the struck message on each frame the state lasts.
        hook->onMessage(this, kMsgStruck, 0, 0, 0);
    }
}
