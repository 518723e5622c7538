// Where the camera aims and what rides on it: the hero's target (the look-ahead by facing, the head
// height above the box's bottom, the attack's centre while striking, the raised state's own point),
// the rush upwards when the hero's head nears the top, the race player's rigid target, the bob of
// levels 5 and 6 and layer 0's sway there and scroll on the race levels, the cell under a point,
// the near-view distance and the bounds a level reset gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/support/actor_world.h"

namespace {

using B = BXLibPlayer;

// A hero whose attack rectangle is a given one, so the striking look point shows alone.
class ReachingHero : public cHero {
public:
    void computeAttackRect() override { cActor::s_attackRect->fill({reachLeft, 0, reachRight, 0}); }
    jint reachLeft = 0, reachRight = 0;
};

class CameraTargetTest : public ActorWorld {
protected:
    // The followed hero at world pixels (x, y) (8.8 `fraction` added to x), its box bottom `bottom`
    // pixels below its position, in a level of 4000 x 2000 (camera bounds 0..3200, 0..1520).
    ReachingHero* followHero(jint x, jint y, jint bottom = 0, bool facingLeft = false, jint fraction = 0,
                             const std::string& records = "") {
        startLevel(records);
        auto* h = Runtime::make<ReachingHero>();
        EXPECT_NE(h, nullptr);
        cGame::s_hero = h;
        h->type = 1;
        h->player = Runtime::make<BXLibPlayer>(nullptr, 0, 0);
        h->setFlipped(facingLeft);
        h->x = (x << 8) + fraction;
        h->y = y << 8;
        h->localBox->fill({-10 << 8, -40 << 8, 10 << 8, bottom << 8});
        cGame::s_cameraFollow = h;
        cGame::s_cameraSnap = 0;
        return h;
    }
};

// Speed 1200 px/s at 12/256 s a step: (1200 * 256 * 12 + 128) >> 8 = 14400, (14400 + 128) >> 7 =
// 113, made even: 112.
TEST_F(CameraTargetTest, HeroTargetLooksAheadAndSitsTheHeadInView) {
    struct Case {
        const char* what;
        jint x, y, bottom;
        bool left;
        jint fraction, state, reachLeft, reachRight;
        jint targetX, targetY;
    };
    const Case cases[] = {
        // x: 1000 + 40 - 400; y: 800 + 10 - 120 + 20 - 240.
        {"facing right: 40 ahead", 1000, 800, 10, false, 0, 0, 0, 0, 640, 470},
        {"facing left: 40 behind", 1000, 800, 10, true, 0, 0, 0, 0, 560, 470},
        {"half a pixel rounds up", 1000, 800, 10, false, 128, 0, 0, 0, 641, 470},
        {"just under half a pixel rounds down", 1000, 800, 10, false, 127, 0, 0, 0, 640, 470},
        {"a deeper box lowers the target", 1000, 800, 50, false, 0, 0, 0, 0, 640, 510},
        // The attack's centre (1250) is the look point, still 40 ahead.
        {"striking: the attack's centre", 1000, 800, 10, false, 0, 106, 1200 << 8, 1300 << 8, 890, 470},
        {"striking to the left", 1000, 800, 10, true, 0, 106, 1200 << 8, 1300 << 8, 810, 470},
        // Raised: its own point, 100 above it, no look-ahead and no box.
        {"raised", 1000, 800, 10, false, 0, 137, 0, 0, 600, 460},
        {"raised, facing left", 1000, 800, 10, true, 0, 137, 0, 0, 600, 460},
        {"near the corner: held at the bounds", 100, 100, 10, false, 0, 0, 0, 0, 0, 0},
        {"far corner: held at the bounds", 3900, 1990, 10, false, 0, 0, 0, 0, 3200, 1520},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReachingHero* h = followHero(c.x, c.y, c.bottom, c.left, c.fraction);
        h->state = c.state;
        h->reachLeft = c.reachLeft;
        h->reachRight = c.reachRight;
        cGame::computeCameraTarget();
        EXPECT_EQ(cGame::s_cameraTargetX, c.targetX);
        EXPECT_EQ(cGame::s_cameraTargetY, c.targetY);
        EXPECT_EQ(cGame::s_cameraSpeedX, 112);
        EXPECT_EQ(cGame::s_cameraSpeedY, 112);
    }
}

// The hero at y 1100 with its box bottom there: head at 980, target 1100 - 120 + 20 - 240 = 760.
// Without the rush the y velocity gains (((360 << 8) * 12 + 128) >> 8 + 128) >> 8 = 17 a step.
TEST_F(CameraTargetTest, HeadNearTheTopSendsTheCameraUpAtFullSpeedAtOnce) {
    struct Case {
        const char* what;
        jint cameraY;
        bool followHero;
        jint velocity;
    };
    const Case cases[] = {
        // |d| 240 is beyond twice the speed: the limit stays 112.
        {"head 20 below the top: full speed", 1000, true, -112},
        // d = -141: the limit halves to 70.
        {"head one pixel inside the 80", 901, true, -70},
        // d = -140, limit 70, but the head is exactly 80 below the top: the plain chase.
        {"head exactly 80 below the top", 900, true, -17},
        {"head well below the top", 850, true, -17},
        {"another actor followed", 1000, false, -17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The other actor's target: 1080 + 20 - 240 = 860, at speed 40.
        followHero(1000, 1100, 0, false, 0, record({4, 9, 1000, 1100 - 20, 0, 0}));
        if (!c.followHero) cGame::s_cameraFollow = actorById(9);
        ASSERT_NE(cGame::s_cameraFollow, nullptr);
        cGame::s_cameraX = 600;
        cGame::s_cameraY = c.cameraY;
        cGame::s_cameraVelX = cGame::s_cameraVelY = 0;
        cGame::updateCamera();
        EXPECT_EQ(cGame::s_cameraVelY, c.velocity);
        EXPECT_EQ(cGame::s_cameraY, c.cameraY + c.velocity);
    }
}

// The race player is followed rigidly: x at the course's left, y 300 above it, the top while it is
// flying off after the race.
TEST_F(CameraTargetTest, RacePlayerTargetIsRigidAndTheTopOnceTheRaceIsOver) {
    installSprite(10, 16, 1);
    chooseLevel(1);
    struct Case {
        jint state, cameraY;
    };
    // 30000 - 300 - 240.
    for (Case c : {Case{1, 29460}, Case{195, 29460}, Case{196, 0}, Case{199, 0}, Case{201, 0}, Case{202, 29460}}) {
        SCOPED_TRACE(c.state);
        startLevel(record({14, 1, 700, 30000, cActor::kFlagKeptActive, 0, 0}), {}, 1000, 37000);
        cActor* racer = cGame::s_altPlayer;
        ASSERT_NE(racer, nullptr);
        ASSERT_EQ(cGame::s_cameraFollow, racer);
        racer->state = c.state;
        cGame::s_cameraX = 50;
        cGame::s_cameraY = 5000;
        cGame::s_cameraSnap = 0;
        cGame::computeCameraTarget();
        EXPECT_EQ(cGame::s_cameraSnap, 1);
        EXPECT_EQ(cGame::s_cameraSpeedY, 40);
        EXPECT_EQ(cGame::s_cameraTargetX, 0);
        EXPECT_EQ(cGame::s_cameraTargetY, c.cameraY);
        cGame::updateCamera();
        EXPECT_EQ(cGame::s_cameraX, 0);
        EXPECT_EQ(cGame::s_cameraY, c.cameraY);
    }
}

// Bob rate: (((60 << 8) * 12 + 128) >> 8 + 128) >> 8 = 3 a step, downwards first after a reset.
TEST_F(CameraTargetTest, LevelsFiveAndSixBobTheLayersDownFirstBetweenTwentyAndTwenty) {
    struct Case {
        const char* what;
        jint level, cameraY;
        std::vector<jint> bobs;
    };
    const std::vector<jint> bobbing{-3, -6, -9, -12, -15, -18, -20, -17, -14};
    const std::vector<jint> still(9, 0);
    const Case cases[] = {
        {"level 5", 5, 100, bobbing},
        {"level 6", 6, 100, bobbing},
        {"at the band's top", 5, 20, bobbing},
        {"just under the band's bottom (2000 - 500)", 5, 1499, bobbing},
        {"above the band", 5, 19, still},
        {"at the band's bottom", 5, 1500, still},
        {"level 4 does not bob", 4, 100, still},
        {"nor level 0", 0, 100, still},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(c.level);
        startLevel("");
        cGame::resetLevelState(false);
        cGame::setCameraBounds(0, 0, 3200, 1520);
        cGame::s_cameraLock = 1;
        cGame::s_cameraY = c.cameraY;
        std::vector<jint> bobs;
        for (size_t i = 0; i < c.bobs.size(); ++i) {
            cGame::updateCamera();
            bobs.push_back(cGame::s_viewBob);
        }
        EXPECT_EQ(bobs, c.bobs);
    }
}

// The bob moves the scenery layers with the camera; layer 0 sways 3 pixels on even frames between 0
// and 40 on levels 5 and 6.
TEST_F(CameraTargetTest, LayerZeroSwaysOnEvenFramesBetweenZeroAndForty) {
    struct Case {
        const char* what;
        jint startX, direction;
        std::vector<jint> xs;   // after frames 0, 1, 2, 3, 4
    };
    const Case cases[] = {
        {"rightwards up to 40, then back", 36, 1, {39, 39, 40, 40, 37}},
        {"leftwards down to 0, then back", 4, -1, {1, 1, 0, 0, 3}},
        {"one past 40 is held at 40", 38, 1, {40, 40, 37, 37, 34}},
        {"one below 0 is held at 0", 2, -1, {0, 0, 3, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(5);
        startLevel("");
        IntArray* layer0 = installLayerRecord(0, 30, 12);
        IntArray* layer3 = installLayerRecord(3, 100, 50);
        ASSERT_TRUE(cGame::levelHasLayer(0));
        cGame::s_cameraLock = 1;
        cGame::s_cameraX = 500;
        cGame::s_cameraY = 300;
        layer0->set(B::kLayerOriginX, c.startX);
        cGame::s_layerSwayDir = c.direction;
        std::vector<jint> xs;
        for (jint frame = 0; frame < 5; ++frame) {
            cGame::s_frameCounter = frame;
            cGame::updateCamera();
            xs.push_back(layer0->get(B::kLayerOriginX));
            EXPECT_EQ(layer0->get(B::kLayerOriginY), 0);
            EXPECT_EQ(layer3->get(B::kLayerOriginX), 500);
            EXPECT_EQ(layer3->get(B::kLayerOriginY), 300 + cGame::s_viewBob);
        }
        EXPECT_EQ(xs, c.xs);
    }
}

// On a race level layer 0 scrolls by half the player's vertical step: (((speedY * 12 + 128) >> 8)
// >> 1) + 128) >> 8.
TEST_F(CameraTargetTest, RaceLevelLayerZeroScrollsWithHalfThePlayersClimb) {
    installSprite(10, 16, 1);
    struct Case {
        jint speedY, shift;
    };
    for (Case c : {Case{-400, -9}, Case{-800, -19}, Case{200, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.speedY);
        chooseLevel(1);
        startLevel(record({14, 1, 700, 30000, cActor::kFlagKeptActive, 0, 0}), {}, 1000, 37000);
        ASSERT_NE(cGame::s_altPlayer, nullptr);
        IntArray* layer0 = installLayerRecord(0, 30, 12);
        layer0->set(B::kLayerOriginX, 100);
        cGame::s_altPlayer->speedY = c.speedY << 8;
        cGame::updateCamera();
        EXPECT_EQ(layer0->get(B::kLayerOriginX), 100 + c.shift);
        EXPECT_EQ(layer0->get(B::kLayerOriginY), 0);
        cGame::updateCamera();
        EXPECT_EQ(layer0->get(B::kLayerOriginX), 100 + 2 * c.shift);
    }
}

// Layer 3 of 10 x 5 cells of 40 pixels.
TEST_F(CameraTargetTest, TileIndexIsTheCellOfLayerThreeUnderThePoint) {
    startLevel("");
    installLayerRecord(3, 10, 5);
    struct Case {
        jint x, y, index;
    };
    const Case cases[] = {
        {0, 0, 0},     {39, 39, 0},   {40, 0, 1},    {85, 130, 32}, {399, 199, 49},
        {400, 0, -1},  {0, 200, -1},  {-1, 0, -1},   {0, -1, -1},   {-40, 40, -1},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(cGame::getTileIndexAt(c.x, c.y), c.index);
    }
}

// The view (0, 0)..(799, 479), its centre (400, 240).
TEST_F(CameraTargetTest, NearViewMeansUnder1200PixelsFromTheCentreOrAPlatformWithin1200OfTheView) {
    struct Case {
        const char* what;
        jint type, x, y, fraction;
        bool near;
    };
    const Case cases[] = {
        {"1199 to the right", 4, 1599, 240, 0, true},
        {"exactly 1200 to the right", 4, 1600, 240, 0, false},
        {"1200 split over both axes", 4, 1000, 840, 0, false},
        {"1199 split over both axes", 4, 1000, 839, 0, true},
        {"1199 and a bit under half a pixel", 4, 1599, 240, 127, true},
        {"1199 and half a pixel rounds to 1200", 4, 1599, 240, 128, false},
        // A platform: its box (0, 0)..(10, 10) against the view grown by 1200.
        {"a platform 1200 right of the view's edge", 2, 1999, 100, 0, true},
        {"a platform beyond it", 2, 2000, 100, 0, false},
        {"a platform 1200 below the view", 2, 100, 1679, 0, true},
        {"a platform beyond that", 2, 100, 1680, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel(record({c.type, 5, 100, 100, 0, 0, 0, 0, 0, 0, 10, 10}));
        cActor* a = actorById(5);
        ASSERT_NE(a, nullptr);
        cGame::s_cameraLock = 1;
        cGame::s_cameraX = cGame::s_cameraY = 0;
        cGame::updateCamera();
        a->x = (c.x << 8) + c.fraction;
        a->y = c.y << 8;
        EXPECT_EQ(cGame::isActorNearView(a), c.near);
    }
}

TEST_F(CameraTargetTest, ResetGivesTheBoundsOfLayerThreeOrTheRaceExtentAndTheStartValues) {
    struct Case {
        const char* what;
        jint level;
        bool noLevel;
        jint maxX, maxY;
    };
    const Case cases[] = {
        {"no level yet", 0, true, 0, 0},
        {"layer 3 of 4000 x 2000 pixels, not the level's size", 0, false, 3200, 1520},
        {"a race level: the open extent", 1, false, 256000 - 800, 9216000 - 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(c.level);
        startLevel("", {}, 1234, 777);
        installLayerRecord(3, 100, 50);
        cGame::s_cameraX = cGame::s_cameraY = 77;
        cGame::s_viewBobDir = 1;
        cGame::s_layerSwayDir = -1;
        cGame::s_viewBob = 9;
        cGame::s_cameraLock = 2;
        IntArray* oldView = cGame::s_viewRect;
        cGame::resetLevelState(c.noLevel);
        EXPECT_EQ(cGame::s_cameraMinX, 0);
        EXPECT_EQ(cGame::s_cameraMinY, 0);
        EXPECT_EQ(cGame::s_cameraMaxX, c.maxX);
        EXPECT_EQ(cGame::s_cameraMaxY, c.maxY);
        EXPECT_EQ(cGame::s_cameraX, 0);
        EXPECT_EQ(cGame::s_cameraY, 0);
        EXPECT_EQ(cGame::s_viewBobDir, -1);
        EXPECT_EQ(cGame::s_layerSwayDir, 1);
        EXPECT_EQ(cGame::s_viewBob, 0);
        EXPECT_EQ(cGame::s_cameraLock, 0);
        ASSERT_NE(cGame::s_viewRect, nullptr);
        EXPECT_NE(cGame::s_viewRect, oldView);
        EXPECT_EQ(cGame::s_viewRect->length, 4);
    }
}

}  // namespace
