// The hero's state events: its set-up, what leaving a state undoes (the float request, the carrier,
// the target, the grab point, the hook, the exit) and what entering one starts (the walk and jump
// speeds, the aim of strikes and shots, the hang and hook offsets), then the shared entry rules:
// the reference point moving from the hands to the feet, motion stopped, the box per state.
#include "actors/chero.h"

#include "actors/actor_kinds.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

namespace {

constexpr jint px(jint v) { return v << 8; }

constexpr jint kWalkSpeed = px(400), kBasicWalkSpeed = px(200), kJumpSpeed = px(-1000);
constexpr jint kCarryDropSpeed = px(-300), kThrowLift = px(40), kThrowShift = px(50), kThrowSpeed = px(600);
constexpr jint kLiftRiseSpeed = px(-200), kHandsToFeet = px(120);

}  // namespace

void cHero::onEvent(cActor* sender, jint event, jint a, jint b, jint c) {
    switch (event) {
        case kEventInit:
            behaviourId = actor_kinds::behaviourOf(kTypeHero, actor_kinds::kHero);
            if (c == 1) energy = s_savedEnergy;
            return;
        case kEventStateLeft:
            switch (c) {
                case kStateFloat: s_floatRequest = false; return;
                case kStateCarried:
                    linked = nullptr;
                    moveToAttackPoint(x, y);
                    speedY = kCarryDropSpeed;
                    return;
                case kStateShot:
                case kStateHangShot:
                case kStateHookShot: s_target = nullptr; return;
                case kStateHangMove: flags &= ~kFlagAnimMotion; return;
                case kStateThrownAway:
                    flags |= kFlagGround;
                    y -= kThrowLift;
                    updateMovement();
                    resolveContacts();
                    BX_RETURN_IF_PENDING();
                    applyMove();
                    return;
                case kStateGrabPoint:
                    x = returnX;
                    y = returnY;
                    if (linked && linked->typeData && linked->typeData->length >= 2)
                        snapToSegment(linked->typeData->get(0), linked->typeData->get(1));
                    linked = nullptr;
                    return;
                case kStateHookHang:
                case kStateHookCatch: flags |= kFlagGround; return;
                case kStateExit:
                    cGame::s_levelComplete = 1;
                    cGame::setState(cGame::kStateLevelEnd);
                    flags |= kFlagHidden;
                    return;
                default: return;
            }
        case kEventStateEntered:
            onStateEntered(c);
            return;
        default: cActor::onEvent(sender, event, a, b, c);
    }
}

void cHero::onStateEntered(jint s) {
    switch (s) {
        case kStateWalk: setMotion(facingValue(s_basicMode ? kBasicWalkSpeed : kWalkSpeed), angle); break;
        case kStateJump:
            speedY = kJumpSpeed;
            s_kickLockMs = 0;
            break;
        case kStateFatalFall: flags |= kFlagHidden; break;
        case kStateStrike:
        case kStateShot:
        case kStateHangShot:
        case kStateHookShot:
            aimOnEntry(s);
            BX_RETURN_IF_PENDING();
            break;
        case kStateGrabIntoHang:
            stopMotion();
            if (localBox) y += localBox->get(1);
            break;
        case kStateHangMove: flags |= kFlagAnimMotion; break;
        case kStateSeizedByLurker:
        case kStateSeizedByPatroller:
            // Seized: held where the seizer put it. Gravity goes with the ground contacts at once, or
            // the next frame's fall would sink the hero under the ground it stood on.
            flags &= ~(kFlagGround | kFlagGravity);
            break;
        case kStateHookHang: flags &= ~kFlagGround; break;
        case kStateThrownAway:
            // Thrown: the throw collides like any move, so a wall stops it (the shift too) and the
            // hero is never carried through it into the ground behind.
            flags |= kFlagGround;
            if (previousState == kStateSeizedByPatroller) {
                moveX = facingValue(kThrowShift);
                moveY = 0;
                refreshCollisionRect();
                resolveContacts();
                BX_RETURN_IF_PENDING();
                applyMove();
            }
            speedX = facingValue(kThrowSpeed);
            break;
        case kStateGrabPoint: flags &= ~kFlagGravity; break;
        case kStateLiftRise:
            flags &= ~kFlagGravity;
            stopMotion();
            speedY = kLiftRiseSpeed;
            break;
        case kStateHookCatch:
            if (localBox) y += localBox->get(1);
            flags &= ~kFlagGround;
            break;
        case kStateHeld: flags &= ~(kFlagGround | kFlagGravity); break;
        default: break;
    }
    if (isHangingState(previousState) && !isHangingState(s)) y += kHandsToFeet;
    if (!isMotionState(s)) stopMotion();
    updateBoxes();
}
