// Type 42, the ride: it rolls to its stop, waits there behind a marker spark, and carries the hero
// who drops onto it along its way; it then runs off and, once out of view, starts again from home.
// Type 40: it carries its linked actor into place, ends in a spark and leaves dust as it goes.
// Fields of type 42 (pixels from its home x): 7 its stop, 8 where the ride ends.
#include "actors/cactor.h"

#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

namespace {

// Speeds and offsets are 8.8 fixed point, as are positions: the roll-in moves left towards the
// stop and the run-off moves right.
constexpr jint kRollSpeed = -300 << 8, kRunOffSpeed = 600 << 8;
constexpr jint kMarkerSprite = 18, kMarkerAnim = 8;
constexpr jint kRideDamage = 50;
constexpr jint kDustX = 31 << 8, kDustY = -14 << 8, kSparkSound = 9;

// Puts the ride back on its level-data home, params 2 and 3 shifted into 8.8, facing unflipped.
void goHome(cActor* r) {
    r->setFlipped(false);
    r->x = r->param(2) << 8;
    r->y = r->param(3) << 8;
}

void dropMarker(cActor* r) {
    // Removes the marker spark held in linked, so that linked can be reused for the rider.
    if (r->linked) r->linked->removeFromLevel();
    r->linked = nullptr;
}

}  // namespace

void cActor::updateType42() {
    cActor* hero = cGame::s_hero;
    switch (state) {
        case kStateIdle:
            setState(kRideStart);
            BX_RETURN_IF_PENDING();
            setFlag(kFlagGravity | kFlagGround);
            probeGround();
            return;
        case kRideRollIn:
            setState(kRideRolling);
            BX_RETURN_IF_PENDING();
            speedX = kRollSpeed;
            return;
        case kRideRolling: {
            // Keeps rolling until it is on the ground at or left of home x plus param 7.
            if (!isOnGround() || x > (param(2) + param(7)) << 8) return;
            setState(kRideWaiting);
            BX_RETURN_IF_PENDING();
            const jint top = localBox ? localBox->get(1) : 0;
            // The marker sits above the ride at twice the box's top offset: a top of -20 puts it
            // at y - 40.
            cActor* marker = cGame::spawnActor(kTypeEffect, kMarkerSprite, x, y + 2 * top);
            if (marker) {
                if (marker->player) cGame::startPlayerAnim(marker->player, kMarkerAnim, -1);
                marker->clearFlag(kFlagGravity);
            }
            linked = marker;
            stopMotion();
            return;
        }
        case kRideWaiting:
            // Only a hero who overlaps the ride while falling onto it, off the ground with a
            // downward speed, boards it.
            if (!hero || !hero->collisionRect || !rectsOverlap(hero->collisionRect, collisionRect)) return;
            if (hero->isOnGround() || hero->speedY <= 0) return;
            setState(kRideRiding);
            BX_RETURN_IF_PENDING();
            // This must come before linked is set to the hero, or the hero would be the actor
            // removed from the level.
            dropMarker(this);
            speedX = kRollSpeed;
            linked = hero;
            hero->setState(cHero::kStateHolding);
            BX_RETURN_IF_PENDING();
            hero->setFlipped(true);
            hero->linked = this;
            return;
        case kRideRiding:
        case kRideCharging: {
            // While charging, the ride also hurts lurkers it touches on the way.
            if (state == kRideCharging) {
                setTargetTypes({kTypeLurker});
                attack(kRideDamage);
                BX_RETURN_IF_PENDING();
            }
            cActor* rider = linked;
            if (rider) {
                // The rider is pinned to the ride's position each frame it is carried.
                rider->x = x;
                rider->y = y;
                // The ride ends once x reaches home x plus param 8; the rider is then freed, set
                // idle and unlinked both ways.
                if (x > (param(2) + param(8)) << 8) return;
                setState(kRideRunOff);
                BX_RETURN_IF_PENDING();
                setFlipped(true);
                speedX = kRunOffSpeed;
                rider->setFlipped(false);
                rider->setState(kStateIdle);
                BX_RETURN_IF_PENDING();
                rider->linked = nullptr;
                linked = nullptr;
                return;
            }
            // With no rider, the ride waits until it has left the view, then starts again from
            // home.
            if (!isOutsideView(0)) return;
            setState(kRideRollIn);
            BX_RETURN_IF_PENDING();
            goHome(this);
            probeGround();
            return;
        }
        case kRideRunOff:
            if (!isOutsideView(0)) return;
            setState(kRideRollIn);
            BX_RETURN_IF_PENDING();
            goHome(this);
            // After going home, one movement pass runs at once, in the same frame, from the home
            // position.
            updateMovement();
            resolveContacts();
            applyMove();
            return;
        default:
            return;
    }
}

void cActor::updateType40() {
    switch (state) {
        case kStateIdle:
            setState(kAirStationReady);
            break;
        case kAirStationRefilling:
            if (cActor* carried = linked) {
                carried->setState(cSubmarine::kStateRefilling);
                BX_RETURN_IF_PENDING();
                // The carried actor is centred on the middle of the local box: a box from 0 to 40
                // gives an offset of 20.
                const jint cx = localBox ? (localBox->get(0) + localBox->get(2)) >> 1 : 0;
                const jint cy = localBox ? (localBox->get(1) + localBox->get(3)) >> 1 : 0;
                carried->centerOnPoint(x + cx, y + cy);
            }
            break;
        case kAirStationSpent:
            spawnSpark(x, y, 0);
            BX_RETURN_IF_PENDING();
            removeFromLevel();
            cGame::playSfx(kSparkSound);
            break;
        default:
            break;
    }
    // Dust is left each frame whatever the state, unless a call above left something pending.
    BX_RETURN_IF_PENDING();
    cGame::spawnDust(x + kDustX, y + kDustY);
}
