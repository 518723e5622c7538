// The movement step's own terms on loose actors: gravity weakened by type and animation, the move an
// animation's frame offsets add, an actor that may not move, and the small effects' sway.
#include <gtest/gtest.h>

#include "actors/cactor.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/actors/motion_world.h"

namespace {

using MovementStepTest = MotionWorld;

TEST_F(MovementStepTest, GravityIsWeakenedForTheRockFallingAndTheEffectOnItsCasingAnimation) {
    installSprite(0, 8, 1);
    installSprite(13, 8, 1);
    struct Case {
        const char* what;
        jint type, spriteSlot, anim;
        jint accelY, speedY, moveY;
    };
    // One 50 ms frame from rest: speed += 50 g / 1000; move = ((speed x 12 + 128) >> 8) + (2500 g >> 1) / 10^6.
    const Case cases[] = {
        {"a plain actor", 3, 0, 4, 512000, 25600, 1200 + 640},
        // 2 x 512000 / 3 = 341333: speed 17066, (204792 + 128) >> 8 = 800, 426666250 / 10^6 = 426.
        {"type 58 showing animation 4", 58, 0, 4, 341333, 17066, 800 + 426},
        {"type 58 showing animation 3", 58, 0, 3, 512000, 25600, 1840},
        // 512000 >> 1: speed 12800, (153600 + 128) >> 8 = 600, 320000000 / 10^6 = 320.
        {"type 61 on sprite 13 showing animation 7", 61, 13, 7, 256000, 12800, 600 + 320},
        {"type 61 on sprite 13 showing animation 6", 61, 13, 6, 512000, 25600, 1840},
        {"type 61 on another sprite showing animation 7", 61, 0, 7, 512000, 25600, 1840},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* a = looseActor(c.type, 1, 100, 100, 10, 10, c.spriteSlot, c.anim);
        a->flags = cActor::kFlagGravity;
        a->updateMovement();
        EXPECT_EQ(a->accelY, c.accelY);
        EXPECT_EQ(a->speedY, c.speedY);
        EXPECT_EQ(a->moveY, c.moveY);
    }
}

TEST_F(MovementStepTest, AnimationMotionMovesByTheStepBetweenTheFrameOffsets) {
    installOffsetSprite(20, {{0, 0}, {10, -4}, {25, -9}});
    struct Case {
        const char* what;
        bool animMotion, flipped;
        jint speedX;   // 8.8 px/s, added first
        jint moveX, moveY;
    };
    // From frame 1 to frame 2: x by 25 - 10 (mirrored -25 - -10), y by -9 - -4.
    const Case cases[] = {
        {"frames 1 to 2", true, false, 0, 15 << 8, -5 << 8},
        {"mirrored", true, true, 0, -15 << 8, -5 << 8},
        // 100 px/s for 50 ms: (25600 x 12 + 128) >> 8 = 1200.
        {"on top of its speed", true, false, 25600, (15 << 8) + 1200, -5 << 8},
        {"without the flag", false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* a = looseActor(3, 1, 100, 100, 10, 10, 20, 0);
        a->flags = c.animMotion ? cActor::kFlagAnimMotion : 0;
        a->setFlipped(c.flipped);
        a->player->SetFrame(1);
        a->player->time = a->player->GetFrameDuration();   // the next advance moves on a frame
        a->speedX = c.speedX;
        a->advanceAnimation();
        ASSERT_EQ(a->player->frame, 2);
        a->updateMovement();
        EXPECT_EQ(a->moveX, c.moveX);
        EXPECT_EQ(a->moveY, c.moveY);
    }
}

TEST_F(MovementStepTest, AnActorThatMayNotMoveKeepsItsPlaceSpeedAndMoveThroughAFrame) {
    struct Case {
        const char* what;
        jint flags;
        bool moves;
    };
    for (const Case& c : {Case{"free", kFalling, true}, Case{"held by the no-move flag", kFalling | cActor::kFlagNoMove, false}}) {
        SCOPED_TRACE(c.what);
        startLevel(boxRecord(1, 500, 100, c.flags), geometry({{{0}, {{0, 130}, {1000, 130}}}}, 1));
        cActor* box = actorById(1);
        ASSERT_NE(box, nullptr);
        setBox(box, -20, -20, 20, 20);
        box->x = 500 << 8;
        box->y = 100 << 8;
        box->speedX = 25600;
        box->speedY = speedFor(20);
        box->accelY = 0;
        box->moveX = 3;
        box->moveY = 7;
        step();
        if (c.moves) {
            // 100 px/s right: 1200 units; down past the line at 130, the bottom half a pixel above it.
            EXPECT_EQ(box->x, (500 << 8) + 1200);
            EXPECT_EQ(box->y, restingY(130, 20));
            EXPECT_EQ(box->speedY, 0);
        } else {
            EXPECT_EQ(box->x, 500 << 8);
            EXPECT_EQ(box->y, 100 << 8);
            EXPECT_EQ(box->speedY, speedFor(20));
            EXPECT_EQ(box->accelY, 0);
            EXPECT_EQ(box->moveX, 3);
            EXPECT_EQ(box->moveY, 7);
            EXPECT_EQ(box->groundId, -1);
        }
    }
}

// A small effect (sprite 13) on animations 9..14 steps to the next one every 400 ms, 14 to 15, which
// only sways: 100 px/s left in the second and third 100 ms of each 400 ms, right otherwise.
TEST_F(MovementStepTest, SmallEffectsSwayStepOnFromNineToFifteenAndStayThere) {
    installSprite(13, 16, 1);
    struct Case {
        jint anim, stateTime;
        jint animAfter, stateTimeAfter, speedX;
    };
    const Case cases[] = {
        {9, 400, 10, 0, 100 << 8},    {13, 399, 13, 399, 100 << 8},    {14, 400, 15, 0, 100 << 8},
        {15, 400, 15, 400, 100 << 8}, {15, 1300, 15, 1300, -100 << 8}, {12, 250, 12, 250, -100 << 8},
        {10, 300, 10, 300, 100 << 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "animation " << c.anim << " at " << c.stateTime << " ms");
        cActor* a = looseActor(61, 1, 100, 100, 10, 10, 13, c.anim);
        a->stateTime = c.stateTime;
        a->updateEffect();
        ASSERT_NE(a->player, nullptr);
        EXPECT_EQ(a->player->anim, c.animAfter);
        EXPECT_EQ(a->stateTime, c.stateTimeAfter);
        EXPECT_EQ(a->speedX, c.speedX);
    }
}

}  // namespace
