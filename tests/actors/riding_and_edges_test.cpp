// Being carried and walking on: the move a platform's rider takes from it (the type-53 carrier only
// once a frame), the ground the hero's move takes along, and an actor leaving its segment put on
// the next or the previous segment of the same line.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "tests/actors/motion_world.h"

namespace {

using RidingAndEdgesTest = MotionWorld;

TEST_F(RidingAndEdgesTest, RidersTakeTheCarriersMoveAndTheType53CarrierOnlyOnceAFrame) {
    installSprite(0, 1, 1);
    startLevel(record({1, 1, 500, 500, kSliding, 0, 0}) + boxRecord(2, 800, 500, kSliding));
    cActor* hero = cGame::s_hero;
    cActor* box = actorById(2);
    ASSERT_TRUE(hero && box);
    struct Case {
        const char* what;
        bool riderIsHero;
        jint carrierType, carrierMoveY;
        int rides;               // rideOn calls in the frame
        jint moveX, moveY;       // the rider's move afterwards; it starts at (10, 20)
    };
    // The carrier moves (300, carrierMoveY).
    const Case cases[] = {
        {"hero on a type-29 platform, twice", true, 29, 40, 2, 10, 20 + 80},
        {"hero on a type-53 carrier going down", true, 53, 40, 1, 10 + 300, 20 + 40},
        {"hero on a type-53 carrier, a second time", true, 53, 40, 2, 10 + 300, 20 + 40},
        {"hero on a type-53 carrier going up", true, 53, -40, 1, 10 + 300, 20},
        {"a box on a type-53 carrier", false, 53, 40, 1, 10, 20},
        {"a box on a type-29 platform", false, 29, 40, 1, 10, 20 + 40},
        {"hero on another actor", true, 3, 40, 1, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* rider = c.riderIsHero ? hero : box;
        cActor* carrier = looseActor(c.carrierType, 50, 500, 600);
        carrier->moveX = 300;
        carrier->moveY = c.carrierMoveY;
        cActor::s_heroCarried = 0;
        rider->flags &= ~cActor::kFlagCarried;
        rider->moveX = 10;
        rider->moveY = 20;
        for (int i = 0; i < c.rides; ++i) rider->rideOn(carrier);
        EXPECT_EQ(rider->moveX, c.moveX);
        EXPECT_EQ(rider->moveY, c.moveY);
        EXPECT_TRUE(rider->flags & cActor::kFlagCarried);
    }
    // The next frame carries again.
    cActor* carrier = looseActor(53, 50, 500, 600);
    carrier->moveX = 300;
    hero->rideOn(carrier);
    step();
    hero->moveX = 0;
    hero->rideOn(carrier);
    EXPECT_EQ(hero->moveX, 300);
}

TEST_F(RidingAndEdgesTest, TheHerosMoveTakesAlongTheGroundOfTypes29And53) {
    installSprite(0, 1, 1);
    startLevel(record({1, 1, 500, 500, kSliding, 0, 0}));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    ASSERT_NE(hero, nullptr);
    struct Case {
        const char* what;
        jint groundType;
        bool groundFlag;
        jint moveX, moveY;
    };
    // The ground moves (300, 40); a type-29 ground carries at its typeData[0] = 100 px/s:
    // (25600 x 12 + 128) >> 8 = 1200 a frame.
    const Case cases[] = {
        {"on a type-29 platform", 29, true, 1200, 40},
        {"on a type-53 carrier", 53, true, 0, 40},
        {"on another actor", 3, true, 0, 0},
        {"a type-29 platform without ground contact", 29, false, 0, 0},
    };
    jint id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* ground = looseActor(c.groundType, ++id, 500, 600);
        ground->typeData = Runtime::newIntArray(1);
        ground->typeData->set(0, 100 << 8);
        ground->moveX = 300;
        ground->moveY = 40;
        ASSERT_TRUE(cGame::addActor(ground));
        cGame::sortActorTable(0);
        hero->flags = c.groundFlag ? hero->flags | cActor::kFlagGround : hero->flags & ~cActor::kFlagGround;
        hero->flags &= ~cActor::kFlagGravity;
        hero->groundId = ground->id;
        hero->speedX = hero->speedY = hero->accelX = hero->accelY = 0;
        hero->heroSpeedX = hero->heroAccelX = 0;
        hero->updateMovement();
        EXPECT_EQ(hero->moveX, c.moveX);
        EXPECT_EQ(hero->moveY, c.moveY);
    }
}

TEST_F(RidingAndEdgesTest, LeavingASegmentContinuesOnTheNextOrPreviousOneOfTheLine) {
    using Points = std::vector<std::pair<int, int>>;
    // Drawn rightward: 0..300 at 600, a slope from (300, 600) to (600, 620), 600..900 at 620.
    const Points rightward = {{0, 600}, {300, 600}, {600, 620}, {900, 620}};
    const Points leftward = {{900, 620}, {600, 620}, {300, 600}, {0, 600}};
    const Points turningBack = {{0, 600}, {300, 600}, {200, 650}};
    struct Case {
        const char* what;
        Points line;
        jint segment;   // the one left
        int x;          // the box's centre; the box is 40 wide
        int direction;
        bool follows;
        jint newSegment;
        int groundY;    // under the box's right corner (left corner for moves onto the flat part)
    };
    // On the slope at x = 330 the line is at 600 + 20 x 30 / 300 = 602.
    const Case cases[] = {
        {"right onto the next segment", rightward, 0, 310, 1, true, 1, 602},
        {"left back onto the previous segment", rightward, 1, 290, -1, true, 0, 600},
        {"right onto the previous segment of a line drawn leftward", leftward, 2, 310, 1, true, 1, 602},
        {"left onto the next segment of a line drawn leftward", leftward, 1, 290, -1, true, 2, 600},
        {"right where the next segment turns back", turningBack, 0, 310, 1, false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel(boxRecord(1, 100, 100, kSliding), geometry({{{0}, c.line}}, 1));
        cActor* platform = platformOf(0);
        cActor* box = actorById(1);
        ASSERT_TRUE(box && platform);
        setBox(box, -20, -20, 20, 20);
        const jint startY = restingY(600, 20);
        box->x = c.x << 8;
        box->y = startY;
        box->groundId = -1;
        box->prevGroundId = platform->id;
        box->prevGroundSegment = c.segment;
        box->moveX = c.direction * (4 << 8);
        box->moveY = 0;
        EXPECT_EQ(box->followGroundEdge(), c.follows);
        EXPECT_EQ(box->x, c.x << 8) << "the drop is straight down";
        if (c.follows) {
            EXPECT_EQ(box->groundId, platform->id);
            EXPECT_EQ(box->contactFlags >> 16, c.newSegment);
            EXPECT_EQ(box->y, restingY(c.groundY, 20));
        } else {
            EXPECT_EQ(box->groundId, -1);
            EXPECT_EQ(box->y, startY);
            EXPECT_EQ(box->moveX, c.direction * (4 << 8));
        }
    }
}

}  // namespace
