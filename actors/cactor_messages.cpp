// cActor's reactions to messages (slot 10: hit, deactivated, the hook messages of type 7) and to
// its own events (slot 9: initialise, state entered, state left). Delivery is a direct call: a
// reaction may change lists and links in the middle of the sender's update.
#include "actors/cactor.h"

#include "actors/actor_kinds.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

namespace {

// Behaviour ids that event 3 gives the kinds this class answers for (not the hero's or enemies').
jint behaviourIdOfType(jint type) {
    // The actor table is asked first, and the submarine table only when the first has no behaviour
    // for the type.
    const jint a = actor_kinds::behaviourOf(type, actor_kinds::kActor);
    return a != actor_kinds::kNoBehaviour ? a : actor_kinds::behaviourOf(type, actor_kinds::kSubmarine);
}

void playOnce(cActor* a, jint anim) {
    // Plays anim with a loop count of 1; an actor without a player is left as it is.
    if (a->player) a->player->SetAnim(anim, 1);
}

}  // namespace

// Every reaction here ignores the three trailing values.
void cActor::onMessage(cActor* sender, jint message, jint, jint, jint) {
    cActor* hero = cGame::s_hero;
    switch (message) {
        case kMsgHit:
            switch (type) {
                case kTypeCarrier:
                    // A carrier passes the hit on to the hero as a carry message, with itself as
                    // sender.
                    if (hero) hero->onMessage(this, kMsgCarry, 0, 0, 0);
                    return;
                case kTypeGate:
                    // A strike lands on every frame it lasts; a pull under way is not restarted, as
                    // each restart sends the gate down and up again and it never gets moving.
                    if (param(7) == 1 && state != kLeverPulled) {
                        playOnce(this, 2);
                        setState(kLeverPulled);
                    }
                    return;
                case kTypeReleaser: return releaseDrops();
                case kTypeAirStation:
                    // Only a ready station with a known sender starts refilling, and the two are
                    // linked both ways. The air maximum is (field 7 - 10 x difficulty + 10)
                    // seconds: field 7 = 60 at difficulty 2 gives 50000 ms.
                    if (state != kAirStationReady || !sender) return;
                    setState(kAirStationRefilling);
                    linked = sender;
                    sender->linked = this;
                    cSubmarine::s_airMaxMs = (param(7) - 10 * cGame::s_difficulty + 10) * 1000;
                    return;
                case kTypeRock:
                    // A hit from the hero frees the rock from its partner, which moves off, and
                    // marks the rock grounded so the knock below applies.
                    if (sender && sender == hero && linked && linked->type == kTypeRockPartner) {
                        linked->speedX = Z::T122;
                        linked->linked = nullptr;
                        linked = nullptr;
                        flags |= kFlagGround;
                    }
                    // Only a grounded rock is knocked: away from the sender's facing, flipped
                    // upside down and under gravity. Clearing the flag makes later hits do nothing
                    // while it stays clear.
                    if (flags & kFlagGround) {
                        const bool senderFlipped = sender && sender->isFlipped();
                        speedX = senderFlipped ? jt::neg(Z::T99 * 2) : Z::T99 * 2;
                        speedY = Z::T98 * 2;
                        setFlippedY(true);
                        flags &= ~kFlagGround;
                        flags |= kFlagGravity;
                    }
                    return;
                default: return;
            }
        case kMsgDeactivated:
            // Only camera zones react; a zone that holds the camera also sends itself the released
            // message and gives the camera up.
            if (type != kTypeCameraZone) return;
            setState(kStateIdle);
            BX_RETURN_IF_PENDING();
            if (cGame::s_cameraZone == this) {
                onMessage(this, kMsgCameraZoneReleased, 0, 0, 0);
                cGame::s_cameraLock = 2;
                cGame::s_cameraZone = nullptr;
            }
            return;
        case kMsgHookedPulling:
        case kMsgHookedCoasting:
            // Only a carriage whose value 4 is 1 reacts: it moves along its angle and accelerates
            // only while pulled.
            if (!typeData || typeData->length < 5 || typeData->get(4) != 1) return;
            setMotion(Z::T135, angle);
            setAcceleration(message == kMsgHookedPulling ? Z::T136 : 0, angle);
            return;
        case kMsgStruck:
            // Only a carriage whose value 4 is 0 reacts, and not while the hero's special shot
            // exists; it coasts away from the striker's facing, with speed and acceleration taken
            // from the hero's facing.
            if (!typeData || typeData->length < 5 || typeData->get(4) != 0 || cHero::s_shotEffect) return;
            setState(kCarriageCoasting);
            BX_RETURN_IF_PENDING();
            angle = sender && sender->isFlipped() ? Z::DIR_RIGHT : Z::DIR_LEFT;
            if (hero) {
                speedX = jt::neg(hero->facingValue(Z::T138));
                accelX = hero->facingValue(Z::T139);
            }
            return;
        default: return;
    }
}

void cActor::onEvent(cActor*, jint event, jint, jint, jint c) {
    switch (event) {
        case kEventInit: behaviourId = behaviourIdOfType(type); return;
        case kEventStateEntered:
            // A dying collectable leaves one effect playing anim 3 of sprite slot 16, recorded as
            // the ground actor; a refused spawn leaves nothing.
            if (c == kStateDead && type == kTypeCollectable) {
                cActor* effect = cGame::spawnActor(kTypeEffect, 16, x, y);
                if (!effect) return;
                playOnce(effect, 3);
                effect->updateBoxes();
                s_groundActor = effect;
                return;
            }
            switch (c) {
                case kCarriageRunOut:
                    stopMotion();
                    // A hero hanging on the carriage is released into the fall state.
                    if (cGame::s_hero && cGame::s_hero->linked == this)
                        cGame::s_hero->onMessage(this, kMsgRelease, 0, 0, cHero::kStateFall);
                    flags |= kFlagGravity;
                    return;
                case kHazardTimedWait:
                    // Picks the random wait that the kind-0 countdown of type 24 spends.
                    if (typeData && typeData->length >= 1) typeData->set(0, cGame::getRandom(param(10), param(11)));
                    return;
                case kLeverPulled:
                    // Pulling the lever opens its linked gate; leaving the pulled state closes it
                    // again.
                    if (linked) linked->setState(kGateOpening);
                    return;
                case kGateOpening:
                    // The speed is set only when y exceeds the home row (field 3, turned into 8.8)
                    // by more than Z::T187.
                    if (y - (param(3) << 8) > Z::T187) speedY = Z::T188;
                    return;
                // A watcher is hidden while it waits and shown once it has started.
                case kWatcherWaiting: flags |= kFlagHidden; return;
                case kWatcherStarted: flags &= ~kFlagHidden; return;
                case kDropReleased:
                    // A released drop falls and loses its contact kind.
                    flags |= kFlagGravity;
                    flags &= ~kFlagContactKind;
                    return;
                default: return;
            }
        case kEventStateLeft:
            if (c == kLeverPulled && linked) linked->setState(kGateClosing);
            return;
        default: return;
    }
}
