// A box's move clipped by one segment, by the way the segment runs: a floor keeps the move along
// it and stops the fall half a pixel above it, a wall keeps the move along it and stops the box
// half a pixel short, a ceiling stops a rising box half a pixel below it where its corner met it.
#include <gtest/gtest.h>

#include <utility>

#include "actors/cactor.h"
#include "runtime/array.h"
#include "tests/actors/motion_world.h"

namespace {

using SegmentClipTest = MotionWorld;

// A speed of `pixels` a 50 ms frame moves (pixels x 256 x 12 + 128) >> 8 units: 3/4 px less per 20.
constexpr jint kMove20 = 4800;

TEST_F(SegmentClipTest, EachSegmentKeepsTheMoveAlongItAndStopsTheMoveAcrossIt) {
    enum Kind { kFloor, kWall, kCeiling };
    struct Case {
        const char* what;
        std::pair<int, int> from, to;   // the segment, pixels
        int startX, startY;             // the 40 x 40 box's centre
        jint speedX, speedY;
        Kind kind;
        jint x, y;                      // where the box ends, 8.8
    };
    const Case cases[] = {
        // The bottom corners cross y = 600: x keeps its whole move, the bottom rests at 599.5.
        {"floor drawn rightward, moving right", {0, 600}, {1000, 600}, 500, 560, speedFor(20), speedFor(40), kFloor,
         (500 << 8) + kMove20, restingY(600, 20)},
        {"floor drawn rightward, moving left", {0, 600}, {1000, 600}, 500, 560, -speedFor(20), speedFor(40), kFloor,
         (500 << 8) - kMove20, restingY(600, 20)},
        {"floor drawn leftward, moving right", {1000, 600}, {0, 600}, 500, 560, speedFor(20), speedFor(40), kFloor,
         (500 << 8) + kMove20, restingY(600, 20)},
        {"floor drawn leftward, moving left", {1000, 600}, {0, 600}, 500, 560, -speedFor(20), speedFor(40), kFloor,
         (500 << 8) - kMove20, restingY(600, 20)},
        // The right corners cross x = 500: the right edge stops at 499.5, y keeps its whole move.
        {"wall drawn down, falling", {500, 200}, {500, 700}, 470, 400, speedFor(40), speedFor(20), kWall,
         (480 << 8) - 128, (400 << 8) + kMove20},
        {"wall drawn up, falling", {500, 700}, {500, 200}, 470, 400, speedFor(40), speedFor(20), kWall,
         (480 << 8) - 128, (400 << 8) + kMove20},
        {"wall drawn down, rising", {500, 200}, {500, 700}, 470, 400, speedFor(40), -speedFor(20), kWall,
         (480 << 8) - 128, (400 << 8) - kMove20},
        {"wall drawn up, rising", {500, 700}, {500, 200}, 470, 400, speedFor(40), -speedFor(20), kWall,
         (480 << 8) - 128, (400 << 8) - kMove20},
        // The top-left corner crosses y = 600 after 20 of its 37.5 px up, 10 of its 18.75 px across:
        // it stays there, half a pixel below the line.
        {"ceiling, rising", {0, 600}, {1000, 600}, 500, 640, 0, -speedFor(40), kCeiling, 500 << 8,
         (620 << 8) + 128},
        {"ceiling, rising to the right", {0, 600}, {1000, 600}, 500, 640, speedFor(20), -speedFor(40), kCeiling,
         510 << 8, (620 << 8) + 128},
        {"ceiling drawn leftward, rising to the right", {1000, 600}, {0, 600}, 500, 640, speedFor(20), -speedFor(40),
         kCeiling, 510 << 8, (620 << 8) + 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel(boxRecord(1, c.startX, c.startY, kSliding), geometry({{{0}, {c.from, c.to}}}, 1));
        cActor* box = actorById(1);
        ASSERT_NE(box, nullptr);
        setBox(box, -20, -20, 20, 20);
        box->x = c.startX << 8;
        box->y = c.startY << 8;
        box->speedX = c.speedX;
        box->speedY = c.speedY;
        box->angle = 99;
        physicsFrame();
        EXPECT_EQ(box->x, c.x);
        EXPECT_EQ(box->y, c.y);
        const jint platformId = platformOf(0)->id;
        switch (c.kind) {
            case kFloor:
                EXPECT_EQ(box->groundId, platformId);
                EXPECT_EQ(box->contactFlags & 15, cActor::kDirFloor);
                EXPECT_EQ(box->speedY, 0);
                EXPECT_EQ(box->angle, 0) << "the ground seen facing right";
                break;
            case kWall:
                EXPECT_EQ(box->groundId, -1);
                EXPECT_EQ(box->speedY, c.speedY);
                EXPECT_EQ(box->angle, 99) << "a wall leaves the angle";
                break;
            case kCeiling:
                EXPECT_EQ(box->groundId, -1);
                EXPECT_EQ(box->contactId, platformId);
                EXPECT_EQ(box->contactFlags & 15, cActor::kDirCeiling);
                EXPECT_EQ(box->speedY, 0) << "the rise stops";
                EXPECT_EQ(box->speedX, c.speedX);
                break;
        }
    }
}

}  // namespace
