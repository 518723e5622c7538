// The hero's move rules one at a time: the bottom-edge segment test, steering in the air, the wall
// kick, dropping off a bar's end, the hook's offsets, the airborne state and fall limits (level 8
// floats), the lift zone's top, the air strike's window, the bounce pad, the gun's damage, the
// energy kept across frames and restored, falling out of the level, and the box per state.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/actors/motion_world.h"

namespace {

using K = cGame::GameKey;
// Floor height in pixels handed to startHeroOnFloor. The tests compare positions in the
// fixed-point units made by px.
constexpr int kFloorY = 1000;
// Pixels to fixed point with 8 fractional bits. px(500) is 500 << 8 = 128000, so one pixel is 256
// units and a value such as px(2000) + 160 lies 160/256 of a pixel past 2000.
constexpr jint px(jint v) { return v << 8; }

// Fixture on MotionWorld adding two helpers: a key setter that replaces the whole held set, and a
// hero lifted off the floor into a chosen state.
class HeroMovesTest : public MotionWorld {
protected:
    // Only these game keys held in this frame's snapshot.
    static void holdOnly(std::initializer_list<jint> keys) {
        // Every live key is released first so that a key held by an earlier case cannot leak into
        // this one. updateKeyStates runs after the new keys are held, so the snapshot sees the
        // final set and an empty list means no key at all.
        for (jint k = 0; k < cGame::s_keysLive->length; ++k) releaseKey(k);
        for (jint k : keys) holdKey(k);
        cGame::updateKeyStates();
    }
    // The hero in the air in `state`, facing right or left.
    cHero* airborneHero(jint state, bool facingLeft = false) {
        // The hero starts standing at x 500 on the floor and is then placed in the air rather than
        // built there. A failed start gives nullptr, which each caller stops on with ASSERT_NE.
        cHero* hero = startHeroOnFloor(500, kFloorY);
        if (!hero) return nullptr;
        // setState runs before the ground ids are cleared, so any entry work of the state still
        // sees the hero standing.
        hero->setState(state);
        hero->setFlipped(facingLeft);
        // Clearing both the current and the previous ground id leaves no ground this frame or the
        // last.
        hero->groundId = hero->prevGroundId = -1;
        return hero;
    }
};

// collideSegment is called directly on the level's only segment, without a physics frame, so the
// outcome shows the bottom-edge rule alone.
TEST_F(HeroMovesTest, BottomEdgeMeetsASegmentEndInsideTheBoxOnlyWhileFalling) {
    struct Case {
        const char* what;
        std::pair<int, int> from, to;
        jint lineFlags;
        int moveY;   // pixels
        bool lands;
        int moveYAfter;
    };
    // The hero at (500, 500) with the box 490..510 x 460..500, swept 20 px down: its bottom edge at
    // 520. A segment from (495, 510) crosses it at x = 505; the end inside the box is 10 px higher.
    const Case cases[] = {
        {"start point inside", {495, 510}, {525, 540}, 0, 20, true, 10},
        {"end point inside", {525, 540}, {495, 510}, 0, 20, true, 10},
        {"rising", {495, 510}, {525, 540}, 0, -20, false, -20},
        {"a line without the bottom sweep (bit 256)", {495, 510}, {525, 540}, cActor::kPolyWallKick, 20, false, 20},
        {"both ends outside", {400, 515}, {600, 525}, 0, 20, false, 20},
        {"near vertical", {505, 480}, {509, 560}, 0, 20, false, 20},
        // Harm answers 5: the move is corrected but no ground is recorded.
        {"a harmful line", {495, 510}, {525, 540}, cActor::kPolyHarmful, 20, false, 10},
    };
    installSprite(0, 64, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a fresh level whose single polyline carries the case's line flags. That
        // keeps the ground and contact results of one case out of the next.
        startLevel(record({1, 1, 500, 500, 0, 0, 0}), geometry({{{c.lineFlags}, {c.from, c.to}}}, 1));
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        hero->x = px(500);
        hero->y = px(500);
        // Relative box -10..10 across and -40..0 up. At (500, 500) this gives the 490..510 x
        // 460..500 box the cases assume.
        hero->localBox->fill({px(-10), px(-40), px(10), 0});
        hero->moveX = 0;
        hero->moveY = px(c.moveY);
        // The collision rectangle is rebuilt from the new position and box before the test, since
        // collideSegment works on that rectangle.
        hero->refreshCollisionRect();
        // Ground and contact are cleared so that only this call can set them.
        hero->groundId = hero->contactId = -1;
        hero->contactFlags = 0;
        hero->collideSegment(platformOf(0), 0);
        // A landing trims the move so that the bottom stops on the end point. Falling 20 px from
        // 500 would reach 520, but the end at 510 cuts the move to 10.
        EXPECT_EQ(hero->moveY, px(c.moveYAfter));
        EXPECT_EQ(hero->groundId, c.lands ? platformOf(0)->id : -1);
        if (c.lands) {
            // Only the low 16 bits are compared, so any bits above them are left out of the check.
            EXPECT_EQ(hero->contactFlags & 0xFFFF, cActor::kContactSegment | cActor::kDirFloor);
            EXPECT_EQ(hero->collisionRect->get(3), px(510)) << "the bottom on the end point";
        }
    }
}

// airSteer runs alone on a hero in state 2. The cases show a tapped jump with keys up halving the
// speed (400 to 200), a held jump raising it to 300 or, when diagonal, to 400, and a brake
// stopping it. While the kick lock runs, the speed is left as it was and the lock falls by 50 (120
// to 70).
TEST_F(HeroMovesTest, AirSteeringKeepsAHeldJumpsSpeedAndSlowsATappedOne) {
    struct Case {
        const char* what;
        bool facingLeft, jumpHeld, diagonal, airBrake;
        std::initializer_list<jint> keys;
        jint speedBefore, kickLockBefore;
        jint speedX;
        bool jumpHeldAfter, airBrakeAfter;
        jint kickLockAfter;
    };
    const Case cases[] = {
        {"tapped jump, keys up", false, false, false, false, {}, px(400), -1, px(200), false, false, -1},
        {"tapped jump facing left, keys up", true, false, false, false, {}, px(-400), -1, px(-200), false, false, -1},
        {"held jump, keys up", false, true, false, false, {}, px(200), -1, px(300), true, false, -1},
        {"held diagonal jump, keys up", false, true, true, false, {}, px(200), -1, px(400), true, false, -1},
        {"braked, keys up", false, true, false, true, {}, px(400), -1, 0, true, true, -1},
        {"not moving, keys up", false, false, false, false, {}, 0, -1, 0, false, false, -1},
        {"tapped jump, right held", false, false, false, false, {K::kKeyRight}, 0, -1, px(300), true, false, -1},
        {"braked, right held", false, false, false, true, {K::kKeyRight}, 0, -1, px(300), false, false, -1},
        {"tapped jump, up-right held", false, false, false, false, {K::kKeyUpRight}, 0, -1, px(300), false, false, -1},
        {"diagonal jump, left held", true, false, true, false, {K::kKeyLeft}, 0, -1, px(-400), true, false, -1},
        {"kick lock running", false, false, false, false, {K::kKeyRight}, px(123), 120, px(123), false, false, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(2, c.facingLeft);
        ASSERT_NE(hero, nullptr);
        // These flags are class-wide statics, so each case sets all of them before the call
        // instead of relying on the previous case.
        cHero::s_jumpHeld = c.jumpHeld;
        cHero::s_diagonalJump = c.diagonal;
        cHero::s_airBrake = c.airBrake;
        cHero::s_kickLockMs = c.kickLockBefore;
        hero->speedX = c.speedBefore;
        holdOnly(c.keys);
        hero->airSteer();
        EXPECT_EQ(hero->speedX, c.speedX);
        EXPECT_EQ(cHero::s_jumpHeld, c.jumpHeldAfter);
        EXPECT_EQ(cHero::s_airBrake, c.airBrakeAfter);
        EXPECT_EQ(cHero::s_kickLockMs, c.kickLockAfter);
    }
}

// wallKick is given a wall direction built to have an exact angle. The cases show a push of 400
// px/s whose sign depends on the angle, a rise of 600, or 1100 with the jump key held, and a
// steering key adding 300 the way the hero faces. The 200 ms kick lock is set only when a push
// happens.
TEST_F(HeroMovesTest, WallKickThrowsAwayByTheWallsAngleAndHigherWithTheJumpKey) {
    // A direction vector whose angle is `wanted` (256 a turn).
    auto direction = [](jint wanted) {
        // The search walks a grid in 10 px steps and returns the first vector whose atan2 equals
        // the wanted angle. When none matches it returns (0, 0), and the ASSERT after the call
        // stops that case.
        for (jint dy = -1000; dy <= 1000; dy += 10)
            for (jint dx = -1000; dx <= 1000; dx += 10)
                if (cGame::atan2(px(dx), px(dy)) == wanted) return std::make_pair(px(dx), px(dy));
        return std::make_pair(0, 0);
    };
    struct Case {
        const char* what;
        jint angle;
        bool facingLeft;
        std::initializer_list<jint> keys;
        jint speedX, speedY, kickLock;
        bool airBrake;
    };
    // Angles are taken modulo 128; a kick needs 14 <= a <= 114.
    const Case cases[] = {
        {"a wall drawn down", 64, false, {}, px(-400), px(-600), 200, true},
        {"a wall drawn up", 192, false, {}, px(-400), px(-600), 200, true},
        {"at 14", 14, false, {}, px(400), px(-600), 200, true},
        {"at 13: no push", 13, false, {}, 0, px(-600), 0, true},
        {"at 114", 114, false, {}, px(-400), px(-600), 200, true},
        {"at 115: no push", 115, false, {}, 0, px(-600), 0, true},
        {"with the jump key: high", 64, false, {K::kKeyUp}, px(-400), px(-1100), 200, false},
        {"steering the way it faces", 64, false, {K::kKeyRight}, px(-400 + 300), px(-600), 200, true},
        {"steering, facing left", 64, true, {K::kKeyLeft}, px(-400 - 300), px(-600), 200, true},
        {"up-right steers and jumps high", 64, false, {K::kKeyUpRight}, px(-400 + 300), px(-1100), 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(3, c.facingLeft);
        ASSERT_NE(hero, nullptr);
        const auto [dx, dy] = direction(c.angle);
        ASSERT_EQ(cGame::atan2(dx, dy), c.angle);
        // Speed, brake and lock are reset so that the expected values come from the kick alone.
        hero->speedX = 0;
        cHero::s_airBrake = false;
        cHero::s_kickLockMs = -1;
        holdOnly(c.keys);
        hero->wallKick(dx, dy);
        EXPECT_EQ(hero->state, 2);
        EXPECT_EQ(hero->speedX, c.speedX);
        EXPECT_EQ(hero->speedY, c.speedY);
        EXPECT_EQ(cHero::s_kickLockMs, c.kickLock);
        EXPECT_EQ(cHero::s_airBrake, c.airBrake);
    }
}

// A hero hanging from a bar leaves it once its box no longer overlaps the bar. At 279 the box ends
// at 299, short of 300, so the hero drops to state 3 and is moved to 280. At 280 the box touches
// 300 and the hero stays in state 119.
TEST_F(HeroMovesTest, HangingPastABarsEndDrops20PixelsBeyondIt) {
    struct Case {
        const char* what;
        int heroX;
        jint state;
        int x;
    };
    // The bar spans 300..600; the hanging hero's box is 20 px either side of its x.
    const Case cases[] = {
        {"past the left end", 279, 3, 300 - 20},
        {"touching the left end", 280, 119, 280},
        {"past the right end", 621, 3, 600 + 20},
        {"touching the right end", 620, 119, 620},
    };
    installSprite(21, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(119);
        ASSERT_NE(hero, nullptr);
        cActor* bar = looseActor(3, 96, 450, 700);
        // The bar's collision rectangle is written directly, so updateHang sees exactly 300..600
        // across whatever the actor's own box is.
        bar->collisionRect->fill({px(300), px(695), px(600), px(705)});
        hero->linked = bar;
        hero->x = px(c.heroX);
        hero->y = px(700);
        hero->moveX = hero->moveY = 0;
        // The rectangle is rebuilt after the hero is moved, since the overlap with the bar is
        // tested on it.
        hero->refreshCollisionRect();
        holdOnly({});
        hero->updateHang();
        EXPECT_EQ(hero->state, c.state);
        EXPECT_EQ(hero->x, px(c.x));
        EXPECT_EQ(hero->y, c.state == 3 ? px(700 + 120) : px(700)) << "from the hands to the feet";
    }
}

// On a hook the hero's x is set from the hook's x plus 4 when facing right or 8 when facing left,
// less 11 more when the hook is flipped. Its y is set 10 below the hook, at the bottom of the
// hook's box.
TEST_F(HeroMovesTest, OnAHookTheHeroHangsBelowItShiftedByFacing) {
    struct Case {
        const char* what;
        bool heroLeft, hookLeft;
        bool downHeld;
        int x;
    };
    // The hook at (400, 300), its box's bottom 10 below it. Down lets go: leaving the hook moves
    // the hero from its hands to its feet, 120 down, and the drop one pixel more.
    const Case cases[] = {
        {"facing right", false, false, false, 400 + 4},
        {"facing left", true, false, false, 400 + 8},
        {"facing right, the hook facing left", false, true, false, 400 + 4 - 11},
        {"facing left, the hook facing left", true, true, false, 400 + 8 - 11},
        {"down held: drops off", false, false, true, 400 + 4},
    };
    installSprite(21, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(134, c.heroLeft);
        ASSERT_NE(hero, nullptr);
        cActor* hook = looseActor(7, 97, 400, 300, 10, 10, 21, 0);
        hook->setFlipped(c.hookLeft);
        hero->linked = hook;
        if (c.downHeld) holdOnly({K::kKeyDown});
        else holdOnly(c.heroLeft ? std::initializer_list<jint>{K::kKeyLeft} : std::initializer_list<jint>{});
        hero->updateHook();
        EXPECT_EQ(hero->state, c.downHeld ? 3 : 134);
        EXPECT_EQ(hero->x, px(c.x));
        EXPECT_EQ(hero->y, px(c.downHeld ? 310 + 120 + 1 : 310));
    }
}

// updateAirState picks falling or floating and caps the fall. On level 8 a standing or falling
// hero enters state 105 at rest, but a jump in state 2 keeps its rise. A hurt hero (state 5) turns
// to falling only while it is in the air and moving down.
TEST_F(HeroMovesTest, InTheAirTheHeroFallsOrFloatsAndTheFallIsLimited) {
    struct Case {
        const char* what;
        jint level, state;
        bool inAir, floatRequest;
        jint speedY;
        jint stateAfter, speedYAfter;
    };
    // Falling keeps the speed, at most 600 px/s; floating (state 105) is entered stopped and holds
    // the fall at 100 px/s.
    const Case cases[] = {
        {"standing, level 0: falls", 0, 0, true, false, px(900), 3, px(600)},
        {"standing, level 8: floats", 8, 0, true, false, px(900), 105, 0},
        {"falling, level 8: floats", 8, 3, true, false, px(50), 105, 0},
        {"falling, a float asked for", 0, 3, true, true, px(900), 105, 0},
        {"floating", 0, 105, true, true, px(900), 105, px(100)},
        {"floating, no longer asked for", 0, 105, true, false, px(900), 3, px(600)},
        {"floating, level 8", 8, 105, true, false, px(300), 105, px(100)},
        {"falling slowly", 0, 3, true, false, px(300), 3, px(300)},
        {"hurt, falling", 0, 5, true, false, px(900), 3, px(600)},
        {"hurt, rising", 0, 5, true, false, px(-900), 5, px(-900)},
        {"hurt on the ground", 0, 5, false, false, px(900), 5, px(900)},
        {"jumping, level 8", 8, 2, true, false, px(-500), 2, px(-500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is chosen before the hero starts, since the float on level 8 depends on it.
        chooseLevel(c.level);
        cHero* hero = c.inAir ? airborneHero(c.state) : startHeroOnFloor(500, kFloorY);
        ASSERT_NE(hero, nullptr);
        // A ground case is started on the floor and put into its state there, because airborneHero
        // would clear the ground.
        if (!c.inAir) hero->setState(c.state);
        cHero::s_floatRequest = c.floatRequest;
        hero->speedY = c.speedY;
        hero->updateAirState();
        EXPECT_EQ(hero->state, c.stateAfter);
        EXPECT_EQ(hero->speedY, c.speedYAfter);
    }
}

// The hero is marked as inside a lift zone with returnY at 500, so its highest point is 500 - 90 =
// 410. Below that point it keeps rising at 200 px/s. At or above it, y is clamped to 410 and
// speed, acceleration and move are all zeroed.
TEST_F(HeroMovesTest, RisingInALiftZoneStops90PixelsBelowItsTop) {
    struct Case {
        const char* what;
        int y;
        jint yAfter, speedY;
    };
    // The zone's message put returnY at 500: the hero rises to 410 at most.
    const Case cases[] = {
        {"below the top", 411, px(411), px(-200)},
        {"at the top", 410, px(410), 0},
        {"above the top", 380, px(410), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(3);
        ASSERT_NE(hero, nullptr);
        hero->flags |= cActor::kFlagLift;
        hero->returnY = px(500);
        hero->y = px(c.y);
        // An odd move value makes it visible when updateLiftZone clears the move.
        hero->moveY = 777;
        holdOnly({K::kKeyUp});
        hero->updateLiftZone();
        EXPECT_EQ(hero->state, 132);
        EXPECT_EQ(hero->y, c.yAfter);
        EXPECT_EQ(hero->speedY, c.speedY);
        if (c.speedY == 0) {
            EXPECT_EQ(hero->accelY, 0);
            EXPECT_EQ(hero->moveY, 0);
        }
    }
}

// Each call adds 50 ms to the held-fire count, and a strike (state 111) starts only while the
// count stays under 200. Starting at 149 it reaches 199 and strikes; starting at 150 it reaches
// 200 and does not. Releasing fire resets the count to 0.
TEST_F(HeroMovesTest, AnAirStrikeStartsOnlyInTheFirst200MsOfHoldingFire) {
    struct Case {
        const char* what;
        jint heldBefore, state;
        bool fire;
        jint stateAfter, heldAfter;
    };
    const Case cases[] = {
        {"just pressed", 0, 3, true, 111, 50},
        {"held 149 ms", 149, 3, true, 111, 199},
        {"held 150 ms", 150, 3, true, 3, 200},
        {"already striking", 0, 111, true, 111, 50},
        {"released", 150, 3, false, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = airborneHero(c.state);
        ASSERT_NE(hero, nullptr);
        cHero::s_fireHeldMs = c.heldBefore;
        holdOnly(c.fire ? std::initializer_list<jint>{K::kKeyFire} : std::initializer_list<jint>{});
        hero->updateFireInput();
        drainSounds();
        EXPECT_EQ(hero->state, c.stateAfter);
        EXPECT_EQ(cHero::s_fireHeldMs, c.heldAfter);
        using Sounds = std::vector<std::string>;
        // The strike sound is expected only when state 111 is entered, not when the hero is
        // already striking.
        EXPECT_EQ(soundLog, (c.stateAfter == 111 && c.state != 111 ? Sounds{"2: play 15"} : Sounds{}));
    }
}

// Message 38 with no sender sets the bounce pad. After one update a standing hero rises at 700
// px/s with gravity off. A carried hero (106) also leaves for state 3 with the carrier's own rise
// of 300.
TEST_F(HeroMovesTest, BouncePadThrowsTheHeroUpAt700AndOutOfTheCarrier) {
    struct Case {
        const char* what;
        jint state;
        bool pad;
        jint stateAfter, speedY;
    };
    const Case cases[] = {
        {"standing on the pad", 0, true, 0, px(-700)},
        // Leaving the carried state comes after the pad's speed and sets its own rise.
        {"carried onto the pad", 106, true, 3, px(-300)},
        {"no pad", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHeroOnFloor(500, kFloorY);
        ASSERT_NE(hero, nullptr);
        if (c.state != 0) hero->setState(c.state);
        if (c.pad) hero->onMessage(nullptr, 38, 0, 0, 0);
        holdOnly({});
        hero->update();
        EXPECT_EQ(hero->state, c.stateAfter);
        EXPECT_EQ(hero->speedY, c.speedY);
        EXPECT_EQ((hero->flags & cActor::kFlagGravity) == 0, c.pad) << "the pad's throw is without gravity";
    }
}

// Hits seen by every HitRecorder, cleared at the start of each gun case.
std::vector<std::pair<jint, jint>> g_hits;   // (id, damage)

// An actor that records only kMsgHit, keeping its own id and the last message argument, which the
// gun test reads as the damage.
struct HitRecorder : cActor {
    void onMessage(cActor*, jint message, jint, jint, jint c) override {
        if (message == kMsgHit) g_hits.push_back({id, c});
    }
};

// updateShot runs once in state 113 against a recorder with id 98. The main gun hits for 30 and
// costs one or two units: from 1500 the energy ends at 1498 or 1499, and from 1 at 0. A special
// shot or a gun that is not ready gives no hit and leaves the energy unchanged.
TEST_F(HeroMovesTest, TheGunHitsItsTargetFor30AndSpendsOneOrTwoAFrame) {
    struct Case {
        const char* what;
        jint specialShots, gunEnergy;
        bool fireReady;
        bool hits;
        jint energyLow, energyHigh;   // the gun energy after, within
    };
    const Case cases[] = {
        {"the main gun", 0, 1500, true, true, 1498, 1499},
        {"nearly spent", 0, 1, true, true, 0, 0},
        {"a special shot instead", 1, 1500, true, false, 1500, 1500},
        {"fire not ready", 0, 1500, false, false, 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHeroOnFloor(500, kFloorY);
        ASSERT_NE(hero, nullptr);
        hero->state = 113;
        auto* target = looseActor<HitRecorder>(4, 98, 700, 980);
        cHero::s_target = target;
        cHero::s_shotEffect = nullptr;
        cHero::s_specialShots = c.specialShots;
        cHero::s_gunEnergy = c.gunEnergy;
        cHero::s_fireReady = c.fireReady;
        g_hits.clear();
        hero->updateShot();
        using Hits = std::vector<std::pair<jint, jint>>;
        EXPECT_EQ(g_hits, (c.hits ? Hits{{98, 30}} : Hits{}));
        EXPECT_GE(cHero::s_gunEnergy, c.energyLow);
        EXPECT_LE(cHero::s_gunEnergy, c.energyHigh);
        // The static target is cleared so that it does not keep pointing at this case's actor.
        cHero::s_target = nullptr;
    }
}

// One step copies the hero's energy into s_savedEnergy. A set-up event with last argument 0 leaves
// the energy alone. With 1 it restores the saved 40 and sets behaviourId back to 0.
TEST_F(HeroMovesTest, EnergyIsSavedEveryFrameAndRestoredWhenTheHeroIsSetUpAgain) {
    cHero* hero = startHeroOnFloor(500, kFloorY);
    ASSERT_NE(hero, nullptr);
    hero->energy = 40;
    step();
    EXPECT_EQ(cHero::s_savedEnergy, 40);
    hero->energy = 100;
    hero->onEvent(nullptr, cActor::kEventInit, 0, 0, 0);
    EXPECT_EQ(hero->energy, 100) << "only a set-up with c = 1 restores";
    hero->behaviourId = 3;
    hero->onEvent(nullptr, cActor::kEventInit, 0, 0, 1);
    EXPECT_EQ(hero->energy, 40);
    EXPECT_EQ(hero->behaviourId, 0);
}

// With the level 2000 px high, the limit is px(2000) + 160 = 512160. A rectangle top of 512161 is
// past it, so checkFallOut returns true and the hero enters state 20, unless a camera zone is set.
TEST_F(HeroMovesTest, TheHeroFallsOutPastTheLevelsBottomUnlessACameraZoneHoldsTheCamera) {
    struct Case {
        const char* what;
        jint top;   // the collision rectangle's top
        bool cameraZone, out;
    };
    // The level is 2000 px high: out when the top is past (2000 << 8) + 160.
    const Case cases[] = {
        {"at the limit", px(2000) + 160, false, false},
        {"one unit past", px(2000) + 161, false, true},
        {"past, a camera zone holding", px(2000) + 161, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHeroOnFloor(500, kFloorY);
        ASSERT_NE(hero, nullptr);
        cGame::s_levelHeight = 2000;
        cActor* zone = looseActor(11, 99, 500, 500);
        cGame::s_cameraZone = c.cameraZone ? zone : nullptr;
        hero->collisionRect->fill({px(480), c.top, px(520), c.top + px(90)});
        EXPECT_EQ(hero->checkFallOut(), c.out);
        EXPECT_EQ(hero->state, c.out ? 20 : 0);
        // The camera zone is a static, so it is cleared before the next case.
        cGame::s_cameraZone = nullptr;
    }
}

// updateBoxes keeps the box 20 px either side in every state and picks the top and bottom by
// state. It is -90..0 standing or hurt, -120..0 jumping, falling or floating, and -60..0 in states
// 102 to 104. The hanging and hook states use 0..120, and states 122 to 124 use 0..60.
TEST_F(HeroMovesTest, TheBoxFollowsTheState) {
    struct Case {
        jint state, top, bottom;
    };
    const Case cases[] = {
        {0, -90, 0},   {1, -90, 0},   {2, -120, 0},  {3, -120, 0},  {105, -120, 0}, {102, -60, 0},
        {103, -60, 0}, {104, -60, 0}, {119, 0, 120}, {120, 0, 120}, {121, 0, 120},  {122, 0, 60},
        {123, 0, 60},  {124, 0, 60},  {125, 0, 120}, {115, 0, 120}, {116, 0, 120},  {117, 0, 120},
        {118, 0, 120}, {134, 0, 120}, {135, 0, 120}, {5, -90, 0},   {131, -90, 0},  {132, -90, 0},
    };
    cHero* hero = startHeroOnFloor(500, kFloorY);
    ASSERT_NE(hero, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The box is set back to the same start before every state, so no case depends on the box
        // left by the one before.
        hero->localBox->fill({0, px(-120), 0, 0});   // never grown upward from here
        hero->state = c.state;
        hero->updateBoxes();
        EXPECT_EQ(hero->localBox->get(0), px(-20));
        EXPECT_EQ(hero->localBox->get(1), px(c.top));
        EXPECT_EQ(hero->localBox->get(2), px(20));
        EXPECT_EQ(hero->localBox->get(3), px(c.bottom));
    }
}

}  // namespace
