// cSubmarine's update: boarding, steering, thrust and drag, the wall bounce, the air supply and the
// refill at a station. The hero rides inside: it is moved onto the vehicle every frame. While driven
// the vehicle stays awake and inside the level: the level's edges are walls like any other.
#include "actors/csubmarine.h"

#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

using namespace actor_names;

namespace {

constexpr jint kRefillRate = 5;   // air gained per ms at a station

// An 8.8 value times an 8.8 cosine, in 64 bits so large speeds do not wrap.
jint scaled(jint v, jint cosine) { return static_cast<jint>((jlong{v} * cosine) >> 8); }

jint perFrame(jint perSecond) { return static_cast<jint>(jlong{cGame::s_frameTime} * perSecond / 1000); }

jint absValue(jint v) { return v < 0 ? -v : v; }

void moveHeroTo(const cActor* vehicle) {
    cActor* hero = cGame::s_hero;
    if (!hero) return;
    hero->x = vehicle->x;
    hero->y = vehicle->y;
}

}  // namespace

// The remainder taken first: the same heading as adding whole turns while negative, without a loop.
void cSubmarine::setAngle(jint angle) {
    const jint r = angle % 256;
    heading = r < 0 ? r + 256 : r;
}

void cSubmarine::turnBy(jint delta) { setAngle(heading + delta); }
void cSubmarine::turnBack(jint delta) { setAngle(heading - delta); }

void cSubmarine::applyVelocity() {
    speedX = scaled(behaviourSpeed, cGame::cos(course));
    speedY = scaled(behaviourSpeed, cGame::cos(64 - course));
}

void cSubmarine::applyThrust() {
    thrust = perFrame(kThrustAccel);
    speedX += scaled(thrust, cGame::cos(heading));
    speedY += scaled(thrust, cGame::cos(64 - heading));
    const jint ax = absValue(speedX), ay = absValue(speedY);
    const jint lo = ax < ay ? ax : ay, hi = ax < ay ? ay : ax;
    behaviourSpeed = static_cast<jint>((jlong{102} * lo + jlong{246} * hi) >> 8);
    course = cGame::atan2(speedX, speedY);
    if (behaviourSpeed > kTopSpeed) behaviourSpeed = kTopSpeed;
}

void cSubmarine::applyDrag() {
    behaviourSpeed += perFrame(kDrag);
    if (behaviourSpeed < 0) behaviourSpeed = 0;
}

// The box pushed back inside the level where the last move took it out; the edge is met as a wall
// (a level need not close its water with segments, and out there the vehicle would fall asleep).
void cSubmarine::keepInsideLevel() {
    IntArray* b = localBox;
    if (!b || cGame::s_levelWidth <= 0 || cGame::s_levelHeight <= 0) return;
    const jint right = cGame::s_levelWidth << 8, bottom = cGame::s_levelHeight << 8;
    const jint left = x + b->get(0), top = y + b->get(1);
    if (left < 0 || x + b->get(2) > right) {
        x = left < 0 ? -b->get(0) : right - b->get(2);
        recordWallHit(0, 100);
    }
    if (top < 0 || y + b->get(3) > bottom) {
        y = top < 0 ? -b->get(1) : bottom - b->get(3);
        recordWallHit(100, 0);
    }
    refreshCollisionRect();
}

void cSubmarine::bounce() {
    jint a = cGame::atan2(s_wallX, s_wallY);
    if (a >= 64 && a <= 192) a -= 128;
    const jint impact = absValue(scaled(behaviourSpeed, cGame::cos(64 - (a - course))));
    if (impact >= kHardImpact && !cHero::s_godMode) {
        --hull;
        if (hull < 1) setState(kStateDestroyed);
    }
    course = 2 * a - course;
    applyVelocity();
}

void cSubmarine::update() {
    thrust = 0;
    updateCommon();
    BX_RETURN_IF_PENDING();
    cActor* hero = cGame::s_hero;
    switch (state) {
        case kStateIdle:
            setState(kStateWaiting);
            hull = kFullHull;
            heading = 192;
            break;
        case kStateWaiting:
            if (hero && rectsOverlap(hero->collisionRect, collisionRect)) {
                hero->onMessage(this, kMsgBoarded, 0, 0, 0);
                BX_RETURN_IF_PENDING();
                moveHeroTo(this);
                setState(kStateDriving);
                flags |= kFlagGround;
                s_airMs = kBoardedAirMs;
                hull = kFullHull;
                heading = 192;
                cGame::s_inVehicle = true;
                cGame::s_vehicle = this;
                flags |= kFlagKeptActive;
            }
            break;
        case kStateDriving:
            keepInsideLevel();
            if (s_wallHit) bounce();
            if (state != kStateDriving) break;
            if (cGame::isKeyDown(cGame::kKeyLeft)) turnBy(-kTurnStep);
            else if (cGame::isKeyDown(cGame::kKeyRight)) turnBy(kTurnStep);
            if (cGame::isKeyDown(cGame::kKeyFire)) applyThrust();
            applyDrag();
            applyVelocity();
            setTargetTypes({kTypeAirStation});
            attack(0);
            BX_RETURN_IF_PENDING();
            moveHeroTo(this);
            if (!cHero::s_godMode) {
                s_airMs -= cGame::s_frameTime;
                if (s_airMs < 1) setState(kStateDestroyed);
            }
            break;
        case kStateRefilling:
            stopMotion();
            moveHeroTo(this);
            if (cGame::isKeyDown(cGame::kKeyLeft)) turnBy(-kTurnStep);
            else if (cGame::isKeyDown(cGame::kKeyRight)) turnBy(kTurnStep);
            if (s_airMs < s_airMaxMs) {
                s_airMs += kRefillRate * cGame::s_frameTime;
                if (s_airMs > s_airMaxMs) s_airMs = s_airMaxMs;
            } else {
                setState(kStateDriving);
                if (linked) linked->setState(kAirStationSpent);
                behaviourSpeed = kLeaveStationSpeed;
                course = 256;
            }
            break;
        case kStateLeaving:
            stopMotion();
            cGame::s_inVehicle = false;
            cGame::s_vehicle = nullptr;
            flags &= ~kFlagKeptActive;
            if (hero) {
                hero->setState(kStateIdle);
                hero->flags |= kFlagGround | kFlagGravity;
            }
            setState(kStateLeft);
            break;
        case kStateDestroyed:
            stopMotion();
            moveHeroTo(this);
            break;
        case kStateHeroLost:
            if (hero) hero->setState(kStateDying);
            break;
        default: break;
    }
    BX_RETURN_IF_PENDING();
    s_wallHit = 0;
    cGame::spawnDust(x + kDustOffsetX, y + kDustOffsetY);
}
