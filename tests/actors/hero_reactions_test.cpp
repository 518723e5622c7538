// The hero's reactions: a hit by who strikes it and where the hero is, the grab point, the lift
// zone's top, the release from a hook and the knock-back, and what entering or leaving a state does
// (the jump's speed, the carrier's drop, the throw's shift and end, the grab point's return), the
// hero's own segment test, and the hold of a running script that shields it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "tests/actors/motion_world.h"

namespace {

constexpr int kFloorY = 1000;
constexpr jint px(jint v) { return v << 8; }

class HeroReactionsTest : public MotionWorld {
protected:
    cHero* startHero(int x = 500) { return startHeroOnFloor(x, kFloorY); }
    // An actor of `type` at (x, y) pixels with record word 11.
    static cActor* sender(jint type, int x, int y, jint word11 = 0, jint state = 0) {
        cActor* s = looseActor(type, 90, x, y);
        s->params = Runtime::newShortArray(12);
        s->params->set(11, static_cast<jshort>(word11));
        s->state = state;
        return s;
    }
};

TEST_F(HeroReactionsTest, AHitReactsByTheAttackersTypeAndWhereTheHeroIs) {
    struct Case {
        const char* what;
        jint type, word11, senderState;
        int senderX, senderY;
        jint heroState;
        bool inAir;
        jint invulnerableBefore;
        jint state, invulnerableAfter, energy;
        bool flipped;
        jint speedX, speedY;   // checked where the reaction sets them; kKeep: left alone
    };
    constexpr jint kKeep = INT_MIN;
    // The hero at (500, 999.5) facing left (right against type 38); damage 30.
    const Case cases[] = {
        {"type 4 charging (word 11 1, state 150)", 4, 1, 150, 600, kFloorY, 0, false, -1, 126, 0, 70, true, 0, 0},
        {"type 4 in another state", 4, 1, 149, 600, kFloorY, 0, false, -1, 5, 1000, 70, true, 0, 0},
        {"type 4 without word 11", 4, 0, 150, 600, kFloorY, 0, false, -1, 5, 1000, 70, true, 0, 0},
        {"type 8 on the hanging hero", 8, 0, 0, 600, kFloorY, 119, true, -1, 125, 1000, 70, true, kKeep, kKeep},
        {"type 8 on the standing hero", 8, 0, 0, 600, kFloorY, 0, false, -1, 5, 1000, 70, true, 0, 0},
        {"type 38 seizes: faces left, goes to it", 38, 0, 0, 700, 900, 0, false, -1, 129, -1, 70, true, kKeep, kKeep},
        {"type 41 seizes: faces right, goes to it", 41, 0, 0, 700, 900, 0, false, -1, 128, -1, 70, false, kKeep, kKeep},
        {"type 41 through invulnerability", 41, 0, 0, 700, 900, 0, false, 500, 128, -1, 70, false, kKeep, kKeep},
        {"type 38 through invulnerability", 38, 0, 0, 700, 900, 0, false, 500, 129, -1, 70, true, kKeep, kKeep},
        {"type 47 from the left throws right", 47, 0, 0, 300, kFloorY, 0, false, -1, 5, 1000, 70, true, px(2400), 0},
        {"type 47 from the right throws left", 47, 0, 0, 700, kFloorY, 0, false, -1, 5, 1000, 70, true, px(-2400), 0},
        {"type 47 in the air", 47, 0, 0, 700, kFloorY, 3, true, -1, 3, 1000, 70, true, kKeep, kKeep},
        {"type 58 from below in the lift zone", 58, 0, 0, 500, kFloorY + 10, 133, true, -1, 133, 1000, 70, true, kKeep,
         px(-600)},
        {"type 58 at the hero's feet in the lift zone", 58, 0, 0, 500, kFloorY, 133, true, -1, 133, 1000, 70, true,
         kKeep, px(-600)},
        {"type 58 from above in the lift zone", 58, 0, 0, 500, kFloorY - 10, 133, true, -1, 133, 1000, 70, true, kKeep,
         1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        hero->setFlipped(c.type != 38);   // so that the seizing types are seen turning the hero
        if (c.heroState != 0) hero->setState(c.heroState);
        if (c.inAir) hero->groundId = -1;
        hero->invulnerableMs = c.invulnerableBefore;
        hero->speedX = 77;
        hero->speedY = 1234;
        cActor* s = sender(c.type, c.senderX, c.senderY, c.word11, c.senderState);
        hero->onMessage(s, cActor::kMsgHit, s->x, s->y, 30);
        EXPECT_EQ(hero->state, c.state);
        EXPECT_EQ(hero->invulnerableMs, c.invulnerableAfter);
        EXPECT_EQ(hero->energy, c.energy);
        EXPECT_EQ(hero->isFlipped(), c.flipped);
        if (c.type == 38 || c.type == 41) {
            EXPECT_EQ(hero->x, s->x);
            EXPECT_EQ(hero->y, s->y);
        }
        if (c.speedX != kKeep) { EXPECT_EQ(hero->speedX, c.speedX); }
        if (c.speedY != kKeep) { EXPECT_EQ(hero->speedY, c.speedY); }
    }
}

TEST_F(HeroReactionsTest, GrabPointHoldsTheHeroUnlessRisingHeldOrOnAPlatform) {
    struct Case {
        const char* what;
        jint heroState, speedY;
        bool onPlatform;
        bool grabs;
    };
    const Case cases[] = {
        {"standing", 0, 0, false, true},
        {"falling", 3, 5000, false, true},
        {"rising", 2, -1, false, false},
        {"already holding one", 131, 0, false, false},
        {"standing on a type-29 platform", 0, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        if (c.heroState != 0) hero->setState(c.heroState);
        hero->speedY = c.speedY;
        if (c.onPlatform) {
            cActor* platform = looseActor(29, 95, 500, kFloorY + 20);
            ASSERT_TRUE(cGame::addActor(platform));
            cGame::sortActorTable(0);
            hero->groundId = platform->id;
        }
        const jint x0 = hero->x, y0 = hero->y;
        // The grab point's box runs from -10 to +30 across: its middle is 10 px right of it.
        cActor* point = looseActor(5, 91, 400, 700);
        point->localBox->fill({px(-10), px(-5), px(30), px(5)});
        hero->onMessage(point, 30, px(450), px(720), 0);
        if (c.grabs) {
            EXPECT_EQ(hero->state, 131);
            EXPECT_EQ(hero->x, px(410));
            EXPECT_EQ(hero->y, px(700) + px(90)) << "the hands at the point: the box top is 90 above the feet";
            EXPECT_EQ(hero->returnX, px(450));
            EXPECT_EQ(hero->returnY, px(720));
            EXPECT_EQ(hero->linked, point);
            EXPECT_FALSE(hero->flags & cActor::kFlagGravity);
        } else {
            EXPECT_EQ(hero->state, c.heroState);
            EXPECT_EQ(hero->x, x0);
            EXPECT_EQ(hero->y, y0);
            EXPECT_NE(hero->linked, point);
        }
    }
}

TEST_F(HeroReactionsTest, LiftZoneTopIsTheLowestOf90PixelsBelowEachZone) {
    cHero* hero = startHero();
    hero->resetZoneFlags();
    hero->flags |= cActor::kFlagLift;
    hero->resetZoneFlags();
    ASSERT_EQ(hero->returnY, INT_MAX);
    struct Step {
        jint b, returnY;
    };
    for (const Step& s : {Step{px(500), px(590)}, Step{px(600), px(590)}, Step{px(400), px(490)}}) {
        SCOPED_TRACE(s.b);
        hero->onMessage(nullptr, 33, 0, s.b, 0);
        EXPECT_TRUE(hero->flags & cActor::kFlagLift);
        EXPECT_EQ(hero->returnY, s.returnY);
    }
}

TEST_F(HeroReactionsTest, ReleaseAndKnockBackSetTheirStatesAndSpeeds) {
    struct Case {
        const char* what;
        jint message, c;
        int senderX;
        jint state, speedX, speedY, heroSpeedX, heroAccelX;
        bool hurtSound;
    };
    const Case cases[] = {
        {"release into a jump", 35, 2, 500, 2, 0, px(-1060), 0, 0, false},
        {"release into a fall", 35, 3, 500, 3, 0, 0, 0, 0, false},
        {"knocked back from the left", 37, 0, 300, 5, px(600), px(-1200), px(600), px(-200), true},
        {"knocked back from the right", 37, 0, 700, 5, px(-600), px(-1200), px(-600), px(200), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        hero->linked = looseActor(3, 92, 500, 500);
        hero->speedX = hero->speedY = 0;
        cActor* s = sender(3, c.senderX, kFloorY);
        hero->onMessage(s, c.message, 0, 0, c.c);
        drainSounds();
        EXPECT_EQ(hero->state, c.state);
        EXPECT_EQ(hero->speedX, c.speedX);
        EXPECT_EQ(hero->speedY, c.speedY);
        EXPECT_EQ(hero->heroSpeedX, c.heroSpeedX);
        EXPECT_EQ(hero->heroAccelX, c.heroAccelX);
        if (c.message == 35) { EXPECT_EQ(hero->linked, nullptr); }
        EXPECT_EQ(std::count(soundLog.begin(), soundLog.end(), "1: play 12"), c.hurtSound ? 1 : 0)
            << testing::PrintToString(soundLog);
    }
}

TEST_F(HeroReactionsTest, EnteringTheJumpSetsItsRiseAndFreesTheAirSteering) {
    cHero* hero = startHero();
    cHero::s_kickLockMs = 150;
    hero->speedY = 0;
    hero->setState(2);
    EXPECT_EQ(hero->speedY, px(-1000));
    EXPECT_EQ(cHero::s_kickLockMs, 0);
}

TEST_F(HeroReactionsTest, LeavingTheCarrierDropsItAndRisesAt300) {
    cHero* hero = startHero();
    hero->linked = looseActor(3, 93, 500, 500);
    hero->state = 106;
    hero->speedY = 0;
    hero->setState(3);
    EXPECT_EQ(hero->linked, nullptr);
    EXPECT_EQ(hero->speedY, px(-300));
}

TEST_F(HeroReactionsTest, LeavingTheThrowLifts40PixelsThenMovesAndCollides) {
    struct Case {
        const char* what;
        jint speedY;
        jint y;   // from the floor
    };
    // The hero stands half a pixel above the floor. A speed of 60 px a frame moves 56.25 px: from 40 px
    // up it reaches the floor again.
    const Case cases[] = {
        {"at rest", 0, -128 - px(40)},
        {"falling", speedFor(60), -128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        hero->setState(130);
        hero->flags &= ~(cActor::kFlagGround | cActor::kFlagGravity);
        hero->speedX = hero->accelX = hero->accelY = 0;
        hero->speedY = c.speedY;
        hero->setState(0);
        EXPECT_TRUE(hero->flags & cActor::kFlagGround);
        EXPECT_EQ(hero->y, px(kFloorY) + c.y);
        EXPECT_EQ(hero->x, px(500));
    }
}

// Thrown (state 130): coming from the patroller's hold (129) the hero is first set 50 px on the way
// it faces; from anywhere else it stays; either way it flies at 600 px/s that way.
TEST_F(HeroReactionsTest, EnteringTheThrowFromTheHoldShiftsTheHero50PixelsTheWayItFaces) {
    struct Case {
        const char* what;
        jint from;
        bool mirrored;
        jint dx, speedX;
    };
    const Case cases[] = {
        {"from the hold, facing right", 129, false, px(50), px(600)},
        {"from the hold, facing left", 129, true, px(-50), px(-600)},
        {"from the lurker's hold", 128, false, 0, px(600)},
        {"from the hurt state", 5, true, 0, px(-600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        hero->setState(c.from);
        hero->setFlipped(c.mirrored);
        const jint x0 = hero->x, y0 = hero->y;
        hero->setState(130);
        EXPECT_EQ(hero->x, x0 + c.dx);
        EXPECT_EQ(hero->y, y0);
        EXPECT_EQ(hero->speedX, c.speedX);
    }
}

// The hero's own segment test: falling onto the top end of a ramp that lies between its box's
// corners, the hero lands on that end point (no corner crosses the ramp).
TEST_F(HeroReactionsTest, AFallingHeroLandsOnALineEndBetweenItsCorners) {
    // The ramp falls 45 degrees from (500, 900) to (600, 1000); the hero's box is 40 px wide.
    cHero* hero = startHeroOnFloor(300, kFloorY, {{{0}, {{500, 900}, {600, 1000}}}});
    ASSERT_NE(hero, nullptr);
    hero->x = px(495);
    hero->y = px(895);
    hero->flags &= ~cActor::kFlagGravity;
    hero->groundId = -1;
    hero->speedX = hero->accelX = hero->accelY = hero->heroSpeedX = hero->heroAccelX = 0;
    hero->speedY = speedFor(16);  // 15 px in the frame: the right corner stops 5 px above the ramp
    physicsFrame();
    EXPECT_EQ(hero->y, px(900)) << "the feet on the ramp's top end";
    EXPECT_EQ(hero->x, px(495));
}

// While a level script runs, a hero it holds (flag bit 30) takes no hits; either alone does not
// shield it.
TEST_F(HeroReactionsTest, AHeroHeldWhileAScriptRunsIsNotHurt) {
    struct Case {
        const char* what;
        bool held;
        jint running;
        jint energy;
    };
    const Case cases[] = {
        {"held while a script runs", true, 1, 100},
        {"held with no script running", true, 0, 70},
        {"free while a script runs", false, 2, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        if (c.held) hero->flags |= cActor::kFlagHeld;
        cGame::s_runningTriggers = c.running;
        cActor* s = sender(4, 600, kFloorY);
        hero->onMessage(s, cActor::kMsgHit, s->x, s->y, 30);
        cGame::s_runningTriggers = 0;
        EXPECT_EQ(hero->energy, c.energy);
        EXPECT_EQ(hero->state, c.energy == 100 ? 0 : 5);
    }
}

TEST_F(HeroReactionsTest, LeavingTheGrabPointReturnsAndSnapsOntoItsSegment) {
    struct Case {
        const char* what;
        bool segmentNamed;
        jint y;
    };
    for (const Case& c : {Case{"onto the floor's segment", true, px(kFloorY) - 128},
                          Case{"without a segment named", false, px(kFloorY - 50)}}) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHero();
        cActor* point = looseActor(5, 94, 400, 700);
        if (c.segmentNamed) {
            point->typeData = Runtime::newIntArray(2);
            point->typeData->fill({platformOf(0)->id, 0});
        }
        hero->onMessage(point, 30, px(650), px(kFloorY - 50), 0);
        ASSERT_EQ(hero->state, 131);
        hero->setState(0);
        EXPECT_EQ(hero->x, px(650));
        EXPECT_EQ(hero->y, c.y);
        EXPECT_EQ(hero->linked, nullptr);
        if (c.segmentNamed) { EXPECT_EQ(hero->groundId, platformOf(0)->id); }
    }
}

}  // namespace
