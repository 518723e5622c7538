// cEnemy's reactions to entering and leaving states: turns, hops, drops, debris and spawns.
#include "actors/cenemy.h"

#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

using namespace actor_names;

namespace {

// Converts whole pixels to the 8.8 fixed-point units used for positions and speeds by shifting
// left 8 bits, so px(100) is 25600.
constexpr jint px(jint v) { return v << 8; }
constexpr jint kPickupSprite = 7;
constexpr jint kRockSprite = 8;
constexpr jint kDieSound = 9;

// Returns the global hero only when its class id is CID_cHero, which makes the static_cast
// checked; with no hero or another class it returns null.
cHero* heroActor() {
    cActor* h = cGame::s_hero;
    return h && h->classId() == CID_cHero ? static_cast<cHero*>(h) : nullptr;
}

// A piece of debris thrown up and out from (x, y) under gravity.
cActor* throwDebris(jint sprite, jint x, jint y, jint anim) {
    // If the spawn fails, null goes back to the caller; callers either ignore the result or check
    // it before use.
    cActor* d = cGame::spawnActor(kTypeEffect, sprite, x, y);
    BX_RETURN_IF_NULL(d, nullptr);
    if (d->player) d->player->SetAnim(anim, -1);
    // The horizontal speed is from getRandom(-500, 500) px, and the vertical speed is from
    // getRandom(-800, 0) px, so debris never starts moving downward.
    d->speedX = px(cGame::getRandom(-500, 500));
    d->speedY = px(cGame::getRandom(-800, 0));
    d->flags |= cActor::kFlagGravity;
    return d;
}

// Changes only an existing entry: a null array or an index at or past the length leaves everything
// untouched.
void valueAdd(IntArray* values, jint k, jint d) {
    if (values && k < values->length) values->set(k, jt::add(values->get(k), d));
}

}  // namespace

// Each case also checks the enemy type, because one state number means different things for
// different types; the commented labels show values shared by two names.
void cEnemy::onStateEntered(jint s) {
    cActor* hero = cGame::s_hero;
    switch (s) {
        case kStateIdle:
            if (type == kTypeSentry) toggleFlipped();
            return;
        case kGiantWalking:
            if (type == kTypeRockGiant) speedX = facingValue(px(100));
            return;
        // Type 16 counts each entry into this state in typeData[1].
        case kDropperDrop:  // and type 16's state 4, which counts its value 1
            if (type == kTypeType16) valueAdd(typeData, 1, 1);
            // The boss reappears at a random spot within 120 px either side of the hero and up to
            // 160 px above the hero's top edge; for example, a hero at px(300) puts x in
            // px(180)..px(420).
            if (type == kTypeDroppingBoss && hero && hero->collisionRect) {
                flags &= ~kFlagHidden;
                flags |= kFlagGround | kFlagGravity;
                x = cGame::getRandom(hero->x - px(120), hero->x + px(120));
                const jint top = hero->collisionRect->get(1);
                y = cGame::getRandom(top - px(160), top);
                speedY = 0;
                // Multiplying and then dividing by 1000 leaves the speed equal to the horizontal
                // gap to the hero; for example, a hero 50 px to the right gives px(50).
                speedX = jt::div(jt::mul(hero->x - x, 1000), 1000);
            }
            return;
        case kStateHurt:
            if (type == kTypeGrabber) {
                cHero* h = heroActor();
                // A pickup is dropped only while the hero is below full energy; a full hero or a
                // missing hero gets nothing.
                if (!h || h->energy >= h->maxEnergy) return;
                cActor* p = cGame::spawnActor(kTypePickup, kPickupSprite, x, y);
                BX_RETURN_IF_NULL(p);
                if (p->player) p->player->SetAnim(1, -1);
                p->updateBoxes();
                p->speedX = px(cGame::getRandom(-200, 200));
                p->speedY = px(cGame::getRandom(-200, 200));
            } else if (type == kTypeDroppingBoss) {
                // The boss stops falling and pops straight up at 400 px.
                flags &= ~(kFlagGravity | kFlagGround);
                speedX = 0;
                speedY = px(-400);
                // Integer division rounds health down to a multiple of 100; for example, 257
                // becomes 200.
                health = health / 100 * 100;
            }
            return;
        // This label also stands for kDropperHidden, so the charger sets its angle and the
        // dropping boss hides here.
        case kChargerClimb:   // and kDropperHidden
            if (type == kTypeCharger) angle = 192;
            if (type == kTypeDroppingBoss) flags |= kFlagHidden;
            return;
        case kStateDying:
            if (type == kTypeGrabber) {
                for (jint i = 0; i < 6; ++i) {
                    // There are six pieces of sprite 5: the first three use animation 5 and the
                    // last three use animation 4.
                    throwDebris(5, x, y, i < 3 ? 5 : 4);
                    BX_RETURN_IF_PENDING();
                }
            } else if (type == kTypeTrap) {
                // The spark appears at the centre of the collision rectangle, halving each sum
                // with >>1; for example, edges 1000 and 3000 give 2000.
                cActor* spark = spawnSpark((collisionRect->get(0) + collisionRect->get(2)) >> 1,
                                           (collisionRect->get(1) + collisionRect->get(3)) >> 1, 5);
                BX_RETURN_IF_PENDING();
                if (spark) spark->updateBoxes();
                for (jint i = 0; i < 5; ++i) {
                    // Each piece gets ground collision, and typeData[0] is set to 1 when that
                    // entry exists.
                    cActor* d = throwDebris(39, x, y, cGame::getRandom(0, 2));
                    BX_RETURN_IF_PENDING();
                    if (!d) continue;
                    d->flags |= kFlagGround;
                    if (d->typeData && d->typeData->length > 0) d->typeData->set(0, 1);
                }
            } else if (type == kTypeNest) {
                flags |= kFlagGravity | kFlagGround;
            } else if (type == kTypeNightKing) {
                // The Night King's death clears the level music override before playing the death
                // sound.
                cGame::s_levelMusicOverrideOn = 0;
                cGame::playSfx(kDieSound);
            }
            return;
        case kChargerLeave: setAngle(225); return;
        case kSentryShown: flags &= ~kFlagHidden; return;
        case kGiantThrowing:
            if (typeData && typeData->length > 1) typeData->set(1, 0);
            return;
        case kGiantTurning: faceHero(); return;
        case kGiantStruck: speedX = 0; return;
        // The racer is unflipped and moved to the drawn position of its player, converted to 8.8
        // by shifting left 8 bits.
        case kRaceLostFalling: case kRaceLost: case kRaceFinishedFirst:
            setFlipped(false);
            if (player) {
                x = player->x << 8;
                y = player->y << 8;
            }
            return;
        case kStateLeap: speedY = px(-900); return;
        case kStateLand: case kStateCrouchToLeap:
            accelY = 0;
            speedY = 0;
            return;
        // Within 220 px of either level edge, the enemy faces inward before moving at 600 px. For
        // example, with a level width of 2000, x = px(1900) is at least px(1780), so it flips.
        case kStatePatrolTurn: {
            const jint margin = px(220);
            if (x <= margin) setFlipped(false);
            else if (x >= px(cGame::s_levelWidth) - margin) setFlipped(true);
            speedX = facingValue(px(600));
            return;
        }
        case kStateAmbush: {
            IntArray* v = cGame::s_viewRect;
            flags &= ~kFlagHidden;
            faceHero();
            // The enemy appears at a random x inside the view with 20 px margins, and 80 px above
            // param(3), which is converted to 8.8, before it looks for ground.
            if (v) x = cGame::getRandom(v->get(0) + px(20), v->get(2) - px(20));
            y = (param(3) << 8) - px(80);
            probeGround();
            return;
        }
        // Every spend state takes one from typeData[0].
        case kStateSpend1: case kStateSpend2: case kStateSpend3: valueAdd(typeData, 0, -1); return;
        case kDropperBounce:
            speedY = px(-400);
            flags &= ~kFlagGround;
            return;
        case kPatrollerStop: speedX = 0; return;
        default: return;
    }
}

// These are reactions run when a state ends; they mirror onStateEntered by checking the type where
// one state number is shared.
void cEnemy::onStateLeft(jint s) {
    switch (s) {
        case kRaceBumped:
            if (type == kTypeRival) speedX = 0;
            return;
        case kStateDying:
            if (type == kTypeRockGiant) {
                IntArray* v = cGame::s_viewRect;
                // The zone is spawned with sprite -1 at the centre of the view rectangle.
                if (v) cGame::spawnActor(kTypeZone, -1, (v->get(0) + v->get(2)) >> 1, (v->get(1) + v->get(3)) >> 1);
            } else if (type == kTypeSpinner) {
                spawnSpark((collisionRect->get(0) + collisionRect->get(2)) >> 1,
                           (collisionRect->get(1) + collisionRect->get(3)) >> 1, 5);
            }
            return;
        // The angle moves halfway toward 64; for example, 192 becomes 192 + (64 - 192) / 2 = 128.
        case kChargerPoise: angle = angle + (64 - angle) / 2; return;
        case kKingRaising:
            // Minions are released only while s_bossMinionRelease is set. Each of the five gets a
            // random angle, which is copied into typeData[0], and stateTime restarts afterward.
            if (!s_bossMinionRelease) return;
            for (jint i = 0; i < 5; ++i) {
                cActor* m = cGame::spawnActor(kTypeMinion, 35, x, y);
                BX_RETURN_IF_PENDING();
                if (!m) continue;
                if (m->player) m->player->SetAnimForced(2, -1, true);
                m->updateBoxes();
                m->angle = cGame::getRandom(0, 256);
                if (m->typeData && m->typeData->length > 0) m->typeData->set(0, m->angle);
            }
            stateTime = 0;
            return;
        case kSentryDucking: case kStateAmbushRetreat: flags |= kFlagHidden; return;
        case kGiantStunned: {
            cActor* hero = cGame::s_hero;
            // A rock comes only once the stunned animation has finished. It falls from 80 px above
            // the camera, within 40 px of the hero's x.
            if (!hero || !isAnimOver()) return;
            cActor* rock = cGame::spawnActor(kTypeRock, kRockSprite, hero->x + px(cGame::getRandom(-40, 40)),
                                             px(cGame::s_cameraY - 80));
            BX_RETURN_IF_NULL(rock);
            if (rock->player) rock->player->SetAnim(4, -1);
            rock->speedY = px(-200);
            rock->updateBoxes();
            return;
        }
        case kPatrollerStop: cGame::playSfx(kDieSound); return;
        default: return;
    }
}
