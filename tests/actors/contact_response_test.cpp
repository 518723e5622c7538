// The answer to a segment contact by the line's bits: the hero passing one-sided walls, pushed down
// and away by the pushing lines, stepping up a wall while rising on a line, landing (and keeping its
// landing speed), kept off a carrier's underside, hurt and bounced by harmful lines on every level;
// and the type-64 bullet landing only on a plain floor.
#include <gtest/gtest.h>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "tests/actors/motion_world.h"

namespace {

using ContactResponseTest = MotionWorld;

// Every contact in this file is a segment contact: each call ORs kSeg into the case's bits before
// handing them to applyContact.
constexpr jint kSeg = cActor::kContactSegment;
constexpr jint kFloor = cActor::kDirFloor, kCeiling = cActor::kDirCeiling, kWall = cActor::kDirWallFront;
// applyContact's results as these tests name them; only the numbers are compared, so the names
// carry no meaning of their own.
constexpr jint kAccept = 1, kPass = 4, kClipOnly = 5, kStep = 6;
// Both are 400 px in the 8-bit fixed point used for positions; the pushing-line cases expect the
// hero's speedX to come out as exactly minus or plus this value.
constexpr jint kRight = 400 << 8, kDown = 400 << 8;   // a segment's direction, drawn right or down

TEST_F(ContactResponseTest, HeroAnswersASegmentByItsBitsItsMoveAndWhatItStandsOn) {
    // Where the hero stands, turned into groundId below: -1 in the air, the platform's id, the
    // box's id, or the carrier's id for both carrier cases, which differ only in the carrier's
    // speedY.
    enum Ground { kAir, kLine, kActor, kStillCarrier, kRisingCarrier };
    // Inputs come first (bits, starting state, move, ground, sliding flag, segment direction),
    // then what applyContact must return and leave behind on the hero and in s_wallContact.
    struct Case {
        const char* what;
        jint bits, state;
        jint moveX, moveY;
        Ground ground;
        bool sliding;
        jint dx, dy;
        jint result, stateAfter, speedX, speedY, energy, landing;
        bool wallHit;
    };
    // The hero starts with 100 energy and speed (0, 5000), not invulnerable; a state entered that does
    // not keep motion stops it.
    const Case cases[] = {
        {"pass-left wall, moving left", kWall | 0x800, 3, -256, 0, kAir, false, kRight, 0, kPass, 3, 0, 5000, 100, 0, false},
        {"pass-left wall, moving right", kWall | 0x800, 3, 256, 0, kAir, false, kRight, 0, kAccept, 3, 0, 5000, 100, 0, false},
        {"pass-right wall, moving right", kWall | 0x400, 3, 256, 0, kAir, false, kRight, 0, kPass, 3, 0, 5000, 100, 0, false},
        {"pass-right wall, moving left", kWall | 0x400, 3, -256, 0, kAir, false, kRight, 0, kAccept, 3, 0, 5000, 100, 0, false},
        {"pass-left floor, moving left", kFloor | 0x800, 0, -256, 256, kAir, false, kRight, 0, kAccept, 0, 0, 5000, 100, 0, false},
        {"pushing line under the hero", kFloor | 0x1000, 3, 0, 256, kAir, false, kRight, 0, kPass, 3, 0, 5000, 100, 0, false},
        // Hurt by 10, pushed down at 900 px/s and away: a segment drawn right (atan2 0) to the left.
        {"pushing line beside, drawn right", kWall | 0x1000, 3, 256, 0, kAir, false, kRight, 0, kPass, 5, -kRight,
         -Z::BOUNCE_SPEED, 90, 0, false},
        {"pushing line above, drawn down", kCeiling | 0x1000, 3, 0, -256, kAir, false, 0, kDown, kPass, 5, kRight,
         -Z::BOUNCE_SPEED, 90, 0, false},
        {"wall, rising on a line: a step", kWall, 0, 256, -256, kLine, false, kRight, 0, kStep, 0, 0, 5000, 100, 0, false},
        {"wall, falling on a line", kWall, 0, 256, 256, kLine, false, kRight, 0, kAccept, 0, 0, 5000, 100, 0, false},
        {"wall, rising on an actor", kWall, 0, 256, -256, kActor, false, kRight, 0, kAccept, 0, 0, 5000, 100, 0, false},
        {"wall, walking", kWall, 1, 256, 0, kLine, false, kRight, 0, kAccept, 1, 0, 5000, 100, 0, true},
        {"floor, falling: lands", kFloor, 3, 0, 256, kAir, false, kRight, 0, kAccept, 101, 0, 0, 100, 0, false},
        {"floor, sliding from the air", kFloor, 0, 0, 256, kAir, true, kRight, 0, kAccept, 0, 0, 5000, 100, 5000, false},
        {"floor, sliding on a line", kFloor, 0, 0, 256, kLine, true, kRight, 0, kAccept, 0, 0, 5000, 100, 0, false},
        {"floor, not sliding", kFloor, 0, 0, 256, kAir, false, kRight, 0, kAccept, 0, 0, 5000, 100, 0, false},
        {"ceiling, on a carrier", kCeiling, 0, 0, -256, kStillCarrier, false, kRight, 0, kPass, 0, 0, 5000, 100, 0,
         false},
        {"floor, on a rising carrier", kFloor, 0, 0, 256, kRisingCarrier, false, kRight, 0, kPass, 0, 0, 5000, 100, 0,
         false},
        {"floor, on a carrier at rest", kFloor, 0, 0, 256, kStillCarrier, false, kRight, 0, kAccept, 0, 0, 5000, 100, 0,
         false},
    };
    installSprite(0, 64, 1);
    // The hero and a type-2 box at (900, 500) stand over one platform, a single segment along y =
    // 600 from x 0 to 1000.
    startLevel(record({1, 1, 500, 500, kSliding, 0, 0}) + boxRecord(2, 900, 500, kSliding),
               geometry({{{0}, {{0, 600}, {1000, 600}}}}, 1));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    cActor* line = platformOf(0);
    cActor* box = actorById(2);
    ASSERT_TRUE(hero && line && box);
    // The carrier is added to the game's table, which is then sorted, before any case points the
    // hero's groundId at it.
    cActor* carrier = looseActor(29, 70, 500, 700);
    ASSERT_TRUE(cGame::addActor(carrier));
    cGame::sortActorTable(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero is shared by every case, so each field a case could change is reset before the
        // call.
        hero->setState(c.state);
        hero->energy = 100;
        hero->invulnerableMs = -1;
        hero->landingSpeed = 0;
        hero->speedX = 0;
        hero->speedY = 5000;
        hero->moveX = c.moveX;
        hero->moveY = c.moveY;
        // Only the sliding bit is set or cleared; the hero's other flags are kept.
        hero->flags = c.sliding ? hero->flags | cActor::kFlagSliding : hero->flags & ~cActor::kFlagSliding;
        // Only the rising carrier moves, at -100 (upwards); the still carrier is at rest.
        carrier->speedY = c.ground == kRisingCarrier ? -100 : 0;
        hero->groundId = c.ground == kLine ? line->id
                         : c.ground == kActor ? box->id
                         : c.ground == kAir   ? -1
                                              : carrier->id;
        hero->prevGroundId = hero->groundId;
        // The wall flag is static and would carry over between cases; only "wall, walking" expects
        // it set.
        cHero::s_wallContact = false;
        // Kind 5 with the platform as the other party, as in the bullet test; e.g. "floor,
        // falling: lands" enters state 101 and zeroes speedY, while "floor, sliding from the air"
        // keeps state 0 but copies speedY 5000 into landingSpeed.
        EXPECT_EQ(hero->applyContact(line, 5, kSeg | c.bits, c.dx, c.dy, true), c.result);
        EXPECT_EQ(hero->state, c.stateAfter);
        EXPECT_EQ(hero->speedX, c.speedX);
        EXPECT_EQ(hero->speedY, c.speedY);
        EXPECT_EQ(hero->energy, c.energy);
        EXPECT_EQ(hero->landingSpeed, c.landing);
        EXPECT_EQ(cHero::s_wallContact, c.wallHit);
    }
}

// Same hero and line, but the line is harmful and the level and difficulty vary per case.
TEST_F(ContactResponseTest, HarmfulLineHurtsByLevelAndDifficultyAndBouncesByLevel) {
    struct Case {
        const char* what;
        jint level, difficulty, side, invulnerableMs;
        jint energy, speedY;
    };
    // Damage 10: half on levels 8 and 9 at difficulty 1, double at difficulty 2. A floor throws up at
    // 900 px/s; a wall too, a quarter of it on level 9 and not at all on level 8 (the hurt state
    // has stopped the hero there).
    const Case cases[] = {
        {"floor", 0, 1, kFloor, -1, 90, Z::BOUNCE_SPEED},
        {"wall", 0, 1, kWall, -1, 90, Z::BOUNCE_SPEED},
        {"floor, level 8", 8, 1, kFloor, -1, 95, Z::BOUNCE_SPEED},
        {"wall, level 8", 8, 1, kWall, -1, 95, 0},
        {"floor, level 9", 9, 1, kFloor, -1, 95, Z::BOUNCE_SPEED},
        {"wall, level 9", 9, 1, kWall, -1, 95, Z::BOUNCE_SPEED / 4},
        {"floor, level 9, difficulty 2", 9, 2, kFloor, -1, 80, Z::BOUNCE_SPEED},
        {"floor, difficulty 2", 0, 2, kFloor, -1, 80, Z::BOUNCE_SPEED},
        {"floor while invulnerable: thrown up unhurt", 0, 1, kFloor, 500, 100, Z::BOUNCE_SPEED},
    };
    // chooseLevel precedes startLevel, so each case builds a fresh level and hero rather than
    // resetting one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(c.level);
        installSprite(0, 64, 1);
        // The only platform carries kPolyHarmful, and the same bit is passed in the contact code
        // below.
        startLevel(record({1, 1, 500, 500, kSliding, 0, 0}), geometry({{{cActor::kPolyHarmful}, {{0, 600}, {1000, 600}}}}, 1));
        // Difficulty is set after the level starts and before the hit, which reads it.
        cGame::s_difficulty = c.difficulty;
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        ASSERT_NE(hero, nullptr);
        hero->setState(1);
        hero->energy = 100;
        hero->invulnerableMs = c.invulnerableMs;
        hero->speedY = 5000;
        hero->moveX = 256;
        // Every case returns kClipOnly and ends in state 5; e.g. level 9 at difficulty 2 leaves 80
        // energy, the doubled damage of 20, not the halved 5.
        EXPECT_EQ(hero->applyContact(platformOf(0), 5, kSeg | cActor::kPolyHarmful | c.side, kRight, 0, true), kClipOnly);
        EXPECT_EQ(hero->state, 5);
        EXPECT_EQ(hero->energy, c.energy);
        EXPECT_EQ(hero->speedY, c.speedY);
    }
}

// A bullet touching a segment lands only when neither harmful (128), wall-kick (0x100) nor hanging
// (0x200) bits are set; 0x400 does not prevent it.
TEST_F(ContactResponseTest, BulletLandsOnlyOnAFloorWithoutSpecialBits) {
    startLevel("", geometry({{{0}, {{0, 600}, {1000, 600}}}}, 1));
    struct Case {
        const char* what;
        jint kind, bits, result;
        bool lands;
    };
    // "another actor" keeps a plain floor but passes kind 1, which still returns kAccept yet does
    // not land.
    const Case cases[] = {
        {"a plain floor", 5, kFloor, kAccept, true},
        {"a floor with bit 0x400", 5, kFloor | 0x400, kAccept, true},
        {"a harmful floor", 5, kFloor | 128, kPass, false},
        {"a wall-kick floor", 5, kFloor | 0x100, kPass, false},
        {"a hanging floor", 5, kFloor | 0x200, kPass, false},
        {"a wall", 5, kWall, kPass, false},
        {"a ceiling", 5, kCeiling, kPass, false},
        {"another actor", 1, kFloor, kAccept, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh type-64 actor each case, 10 px above the line at y = 600, so a landing in one
        // case cannot affect the next.
        cActor* bullet = looseActor(64, 80, 500, 590);
        bullet->state = 0;
        EXPECT_EQ(bullet->applyContact(platformOf(0), c.kind, kSeg | c.bits, kRight, 0, true), c.result);
        // Landing is seen only as state 259; every other case leaves the bullet in state 0.
        EXPECT_EQ(bullet->state, c.lands ? 259 : 0);
    }
}

}  // namespace
