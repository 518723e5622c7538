// The level's zones through the play step: each trigger kind's effect when the hero is inside (and
// nothing while it is outside), the checkpoint held back by a waited effect, the information page
// only below the hardest difficulty, the texts' timing, the switch and grab-edge zones set up by the
// level's load, the camera zones taking, giving up and locking the camera, and a locking zone
// holding a box inside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "tests/game/trigger_script_bytes.h"
#include "tests/support/actor_world.h"

namespace {

struct Message {
    jint message, a, b, c;
    bool operator==(const Message&) const = default;
};
std::vector<Message> g_messages;

// The hero as the zones see it: a box 20 wide and 40 high above its feet, standing on ground id 0,
// recording the messages sent to it.
class ProbeHero final : public cHero {
public:
    void onMessage(cActor*, jint message, jint a, jint b, jint c) override { g_messages.push_back({message, a, b, c}); }
};

class ActorZoneTest : public ActorWorld {
protected:
    static constexpr jint kZoneId = 10;
    // Every zone lies at (100, 100) .. (300, 300). As the level compiler writes it: a zone (type 5) has
    // 11 values, a camera zone 13, the last its clamped sides (w12).
    static std::string zone(jint type, jint id, jint kind, jint w9 = 0, jint w10 = 0, jint w12 = 0, jint x = 100) {
        if (type == 5) return record({type, id, x, 100, 0, 0, 200, 200, kind, w9, w10});
        return record({type, id, x, 100, 0, 0, 200, 200, kind, w9, w10, 0, w12});
    }

    void SetUp() override {
        ActorWorld::SetUp();
        g_messages.clear();
    }

    // The level with the zones (those in view run in its first frame), an empty save buffer, and the
    // probe hero at (x, y) followed by the camera.
    ProbeHero* start(const std::string& zones, jint x, jint y, const std::string& lines = {}) {
        startLevel(zones, lines, 1600, 960);
        cGame::s_saveBuffer = Runtime::newByteArray(cGame::kSaveBufferSize);
        EXPECT_NE(cGame::s_saveBuffer, nullptr);
        auto* hero = Runtime::make<ProbeHero>();
        EXPECT_NE(hero, nullptr);
        hero->type = 1;
        hero->id = 1;
        hero->localBox->fill({-10 << 8, -40 << 8, 10 << 8, 0});
        hero->flags = cActor::kFlagGround;
        hero->groundId = 0;
        moveHero(hero, x, y);
        cGame::s_hero = hero;
        cGame::s_cameraFollow = hero;
        return hero;
    }
    // The checkpoint the save buffer holds, 0 for none.
    static jint checkpoint() { return cGame::getShortLE(cGame::s_saveBuffer, cGame::kCheckpointIdByte); }
    // The running time of the trigger of this id: -1 idle, frames run, -2 released.
    static jint triggerTime(jint id) { return cGame::s_triggerTime->get(cGame::findTriggerById(id)); }
    static void moveHero(cActor* hero, jint x, jint y) {
        hero->x = x << 8;
        hero->y = y << 8;
        hero->refreshCollisionRect();
    }
};

TEST_F(ActorZoneTest, EachTriggerKindActsOnTheHeroInsideAndOnlyThere) {
    struct Case {
        const char* what;
        jint kind, w9, w10;
        std::function<void(cActor* zone, cActor* hero, bool inside)> check;
    };
    auto messages = [](std::vector<Message> expected) {
        return [expected](cActor*, cActor*, bool inside) {
            EXPECT_EQ(g_messages, inside ? expected : std::vector<Message>{});
        };
    };
    const std::vector<Case> cases = {
        {"level exit: the hero leaves facing right, the exit goes", 0, 0, 0,
         [](cActor* zone, cActor* hero, bool inside) {
             EXPECT_EQ(hero->state == 136, inside);
             EXPECT_EQ(zone->hasFlag(cActor::kFlagActive), !inside);
         }},
        {"checkpoint: written once with the zone's id", 1, 0, 0,
         [](cActor* zone, cActor*, bool inside) {
             EXPECT_EQ(checkpoint(), inside ? kZoneId : 0);
             EXPECT_EQ(zone->hasFlag(cActor::kFlagActive), !inside);
         }},
        {"grab edge, right side: the box's right edge and top", 2, 1, 0, messages({{30, 300 << 8, 100 << 8, 0}})},
        {"grab edge, left side, the hero facing right", 2, 0, 0,
         [](cActor*, cActor*, bool) { EXPECT_TRUE(g_messages.empty()); }},
        {"landing record", 3, 0, 0, messages({{31, 0, 0, 0}})},
        {"lift zone: the box's top", 4, 0, 0, messages({{33, 0, 100 << 8, 0}})},
        {"overdraw window in whole pixels", 6, 0, 0,
         [](cActor*, cActor*, bool inside) {
             EXPECT_EQ(cGame::s_overdrawActive != 0, inside);
             if (inside) {
                 ASSERT_NE(cGame::s_overdrawRect, nullptr);
                 EXPECT_EQ(std::vector<jint>(cGame::s_overdrawRect->elements(), cGame::s_overdrawRect->elements() + 4),
                           (std::vector<jint>{100, 300, 100, 300}));
             }
         }},
        {"blackout", 8, 0, 0, [](cActor*, cActor*, bool inside) { EXPECT_EQ(cGame::s_blackout != 0, inside); }},
        {"bounce pad", 9, 0, 0, messages({{38, 0, 0, 0}})},
    };
    for (const Case& c : cases) {
        for (bool inside : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inside ? ", inside" : ", outside"));
            TearDown();
            SetUp();
            cActor* hero = start(zone(5, kZoneId, c.kind, c.w9, c.w10), inside ? 200 : 400, 250);
            g_messages.clear();
            step(1);
            c.check(actorById(kZoneId), hero, inside);
        }
    }
}

TEST_F(ActorZoneTest, CheckpointWaitsWhileTheHeroWaitsOnAnEffect) {
    cActor* hero = start(zone(5, kZoneId, 1), 200, 250);
    hero->setFlag(cActor::kFlagWaiting);
    step(3);
    EXPECT_EQ(checkpoint(), 0);
    hero->clearFlag(cActor::kFlagWaiting);
    step(3);
    EXPECT_EQ(checkpoint(), kZoneId);
}

TEST_F(ActorZoneTest, ExitNeedsTheHeroOnTheGroundAndBarrierHoldsItBack) {
    cActor* hero = start(zone(5, kZoneId, 0) + zone(5, 11, 7, 0, 0, 0, 600), 200, 250);
    hero->groundId = -1;  // jumping through the exit
    step(2);
    EXPECT_NE(hero->state, 136);
    // The barrier lets the hero in, then keeps it from passing its right edge.
    moveHero(hero, 650, 250);
    step(1);
    moveHero(hero, 900, 250);
    step(1);
    EXPECT_EQ(hero->x, 800 << 8);
    moveHero(hero, 200, 250);
    hero->groundId = 0;
    step(1);
    EXPECT_EQ(hero->state, 136);
    EXPECT_FALSE(hero->isFlipped());
}

TEST_F(ActorZoneTest, InfoScreenShowsItsPageBelowTheHardestDifficultyAndGoesEitherWay) {
    struct Case {
        jint difficulty, w10, page, arg;
        bool shown;
    };
    for (const Case& c : {Case{1, 5, 104, 5, true}, Case{0, 1, 104, 0, true}, Case{2, 5, 0, 0, false}}) {
        SCOPED_TRACE(c.difficulty);
        TearDown();
        SetUp();
        cGame::s_difficulty = c.difficulty;
        start(zone(5, kZoneId, 13, 2, c.w10), 500, 250);  // the page needs no hero inside
        step(1);
        EXPECT_EQ(cGame::s_infoPage, c.page);
        EXPECT_EQ(cGame::s_infoPageArg, c.arg);
        EXPECT_EQ(cGame::s_stateChangePending && cGame::s_nextState == 26, c.shown);
        EXPECT_FALSE(actorById(kZoneId)->hasFlag(cActor::kFlagActive));
    }
}

TEST_F(ActorZoneTest, ScrollingTextMovesTwoPixelsAFrameReleasesItsTriggerAndFiresItsFollowUpAfterwards) {
    auto* hero = start(zone(5, kZoneId, 12, 43, 44), 500, 250);  // the level start ran its first frame
    // Trigger 43 runs while the text scrolls, as would its follow-up 44 (their one entry lies far ahead).
    const std::string farAhead = script::command(4, 0, {{1000, {}}});
    cGame::loadTriggerScripts(
        bytes(script::item({script::trigger(43, {farAhead}), script::trigger(44, {farAhead})})));
    hero->energy = 100;
    const jint running = cGame::findTriggerById(43);
    ASSERT_EQ(running, 0);
    cGame::activateTrigger(running);
    EXPECT_EQ(cGame::s_loadStep, 448);
    const jint height = cGame::s_scrollHeight;
    step(10);
    EXPECT_EQ(cGame::s_loadStep, 428);
    // It stops once y has reached -height; the next frame removes it and fires trigger 44.
    const int frames = (448 + height) / 2 - 10;
    step(frames);
    EXPECT_EQ(triggerTime(44), -1);
    EXPECT_EQ(triggerTime(43), 10 + frames) << "still running, a frame on each step";
    step(1);
    // Fired in the zone's update, then run one frame by the trigger step after it.
    EXPECT_EQ(triggerTime(44), 1);
    EXPECT_EQ(triggerTime(43), -2) << "released";
    EXPECT_FALSE(actorById(kZoneId)->hasFlag(cActor::kFlagActive));
}

TEST_F(ActorZoneTest, TitleTextRisesForTenFramesOnceItHasBlinkedIn) {
    start(zone(5, kZoneId, 14, 3), 500, 250);
    EXPECT_EQ(cGame::s_titleTextId, 133);
    ASSERT_NE(cGame::s_titleOffsets, nullptr);
    for (jint i = 0; i < cGame::s_titleOffsets->length; ++i) {
        EXPECT_GE(cGame::s_titleOffsets->get(i), 5);
        EXPECT_LT(cGame::s_titleOffsets->get(i), 10);
    }
    cActor* zoneActor = actorById(kZoneId);
    cGame::s_titleFrames = 11;  // what the painter counts while the title blinks
    step(1);
    EXPECT_EQ(zoneActor->state, 3);
    step(10);
    EXPECT_EQ(cGame::s_titleFrames, 10);
    step(1);
    EXPECT_EQ(cGame::s_titleOffsets, nullptr);
    EXPECT_FALSE(zoneActor->hasFlag(cActor::kFlagActive));
}

TEST_F(ActorZoneTest, MissingActorsOfSwitchZonesChangeNothing) {
    // A remote switch naming no actor, and a track switch whose platforms do not exist.
    cActor* hero = start(zone(5, kZoneId, 11, 99) + zone(5, 11, 5), 200, 250);
    cActor* track = actorById(11);
    ASSERT_NE(track->typeData, nullptr);
    track->typeData->fill({70, 0, 71, 0, 0});
    hero->groundId = 70;
    hero->state = 1;
    hero->moveX = 256;
    step(2);
    EXPECT_EQ(track->typeData->get(0), 70) << "nothing was exchanged";
    EXPECT_EQ(hero->x, 200 << 8);
}

TEST_F(ActorZoneTest, CameraZonesTakeReleaseAndLockTheCamera) {
    // Zone 10 at 100..300 clamps the camera's left edge to the box (flag 1); zone 11 overlaps it.
    cActor* hero = start(zone(11, kZoneId, 0, 0, 0, 1) + zone(11, 11, 0, 0, 0, 0, 250), 200, 250);
    cActor* first = actorById(kZoneId);
    cActor* second = actorById(11);
    step(2);  // taken in the first frame, the target set from the second
    EXPECT_EQ(cGame::s_cameraZone, first);
    EXPECT_EQ(first->state, 194);
    EXPECT_EQ(cGame::s_cameraTargetX, 100) << "the target would be left of the box";
    // The second zone takes the camera from the first.
    moveHero(hero, 280, 250);
    second->update();
    EXPECT_EQ(cGame::s_cameraZone, second);
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(cGame::s_cameraLock, 2);
    // Leaving an ordinary zone gives the camera back.
    moveHero(hero, 900, 250);
    cGame::s_cameraLock = 0;
    step(1);
    EXPECT_EQ(cGame::s_cameraZone, nullptr);
    EXPECT_EQ(second->state, 0);
    EXPECT_EQ(cGame::s_cameraLock, 2);

    // A locking zone (mode 4) keeps the camera after the hero has left.
    TearDown();
    SetUp();
    hero = start(zone(11, kZoneId, 4), 200, 250);
    step(1);
    moveHero(hero, 900, 250);
    step(3);
    EXPECT_EQ(cGame::s_cameraZone, actorById(kZoneId));
}

// A locking zone (mode 4) keeps a box inside it on the sides its mask names (1 left, 4 right, 2
// top, 8 bottom), both rectangles as they were before any shift: left or else right, and each of
// top and bottom; only a shift across answers true.
TEST_F(ActorZoneTest, ALockingCameraZoneHoldsABoxInsideOnTheSidesItNames) {
    struct Case {
        const char* what;
        jint mode, sides;
        jint x, y, halfW, halfH;  // pixels
        jint xAfter, yAfter;
        bool across;
    };
    // The zone's box is (400, 400) .. (600, 600).
    const Case cases[] = {
        {"out on the left", 4, 1, 395, 500, 10, 10, 410, 500, true},
        {"out on the left, the side not named", 4, 4, 395, 500, 10, 10, 395, 500, false},
        {"out on the right", 4, 4, 595, 500, 10, 10, 590, 500, true},
        {"wider than the zone: the left side first", 4, 5, 500, 500, 150, 10, 550, 500, true},
        {"out at the top", 4, 2, 500, 395, 10, 10, 500, 410, false},
        {"out at the bottom", 4, 8, 500, 595, 10, 10, 500, 590, false},
        {"taller than the zone: both shifts", 4, 10, 500, 520, 10, 150, 500, 480, false},
        {"out at the top and the left", 4, 3, 395, 395, 10, 10, 410, 410, true},
        {"a zone that does not lock", 0, 15, 395, 395, 10, 10, 395, 395, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* zone = looseActor(11, kZoneId, 500, 500, 100, 100);
        zone->params = Runtime::newShortArray(13);
        ASSERT_NE(zone->params, nullptr);
        zone->params->set(8, static_cast<jshort>(c.mode));
        zone->params->set(12, static_cast<jshort>(c.sides));
        cGame::s_cameraZone = zone;
        cActor* a = looseActor(3, 20, c.x, c.y, c.halfW, c.halfH);
        EXPECT_EQ(a->clampToCameraZone(), c.across);
        EXPECT_EQ(a->x, c.xAfter << 8);
        EXPECT_EQ(a->y, c.yAfter << 8);
        cGame::s_cameraZone = nullptr;
    }
}

TEST_F(ActorZoneTest, TrackSwitchMovesTheWalkingHeroOntoTheOtherPlatformOncePerVisit) {
    // Two lines across the zone, each with a point inside its box: 0 at y 280 switched on, 1 at y 200
    // switched off. The level's load finds them; nothing is filled in here.
    const std::string lines = geometry({{{32}, {{0, 280}, {200, 280}, {1000, 280}}},
                                        {{64}, {{0, 200}, {200, 200}, {1000, 200}}}},
                                       1);
    cActor* hero = start(zone(5, kZoneId, 5), 200, 280, lines);
    cActor* lower = nullptr;
    cActor* upper = nullptr;
    for (jint i = 0; i < cGame::s_actorCount; ++i) {
        cActor* a = actor(i);
        if (a->type == 2 && a->param(7) == 0) lower = a;
        if (a->type == 2 && a->param(7) == 1) upper = a;
    }
    ASSERT_TRUE(lower && upper);
    cActor* track = actorById(kZoneId);
    ASSERT_NE(track->typeData, nullptr);
    ASSERT_EQ(track->typeData->length, 5);
    EXPECT_EQ(std::vector<jint>(track->typeData->elements(), track->typeData->elements() + 5),
              (std::vector<jint>{lower->id, 0, upper->id, 0, 0}))
        << "the segments ending at the points inside";
    EXPECT_TRUE(upper->hasFlag(cActor::kFlagSwitchedOff));
    EXPECT_FALSE(lower->hasFlag(cActor::kFlagSwitchedOff));
    hero->groundId = lower->id;
    hero->state = 1;
    hero->moveX = 256;
    step(1);
    EXPECT_TRUE(lower->hasFlag(cActor::kFlagSwitchedOff));
    EXPECT_FALSE(upper->hasFlag(cActor::kFlagSwitchedOff));
    EXPECT_EQ(track->typeData->get(0), upper->id);
    EXPECT_EQ(track->typeData->get(2), lower->id);
    EXPECT_EQ(hero->groundId, upper->id);
    EXPECT_LT(hero->y, 210 << 8) << "on the upper line";
    // Still inside and walking: no second switch until the hero has left the zone.
    hero->groundId = upper->id;
    step(2);
    EXPECT_EQ(track->typeData->get(0), upper->id);
}

TEST_F(ActorZoneTest, GrabEdgeFindsItsLedgeAsTheLevelLoadsAndTheHeroLetGoStandsOnIt) {
    // A ledge rising at x 200 to y 100 and running right; the zone (100..300, 100..300) holds its
    // corner, where segment 1 (the wall) ends and the level segment 2 begins.
    const std::string lines = geometry({{{1}, {{0, 400}, {200, 400}, {200, 100}, {1000, 100}}}}, 1);
    start(zone(5, kZoneId, 2, 1), 600, 400, lines);
    cActor* ledge = nullptr;
    for (jint i = 0; i < cGame::s_actorCount; ++i)
        if (actor(i)->type == 2) ledge = actor(i);
    ASSERT_NE(ledge, nullptr);
    cActor* grab = actorById(kZoneId);
    ASSERT_NE(grab->typeData, nullptr);
    ASSERT_EQ(grab->typeData->length, 2);
    EXPECT_EQ(grab->typeData->get(0), ledge->id);
    EXPECT_EQ(grab->typeData->get(1), 2) << "the level segment from the corner";

    // The hero holding the grab point is let go at the box's right edge and top, onto that segment.
    installSprite(0, 64, 1);
    auto* hero = Runtime::make<cHero>();
    ASSERT_NE(hero, nullptr);
    hero->type = 1;
    hero->id = 1;
    hero->flags = cActor::kFlagGround;
    hero->localBox->fill({-20 << 8, -90 << 8, 20 << 8, 0});
    cGame::s_hero = hero;
    hero->linked = grab;
    hero->state = 131;
    hero->returnX = 300 << 8;
    hero->returnY = 100 << 8;
    hero->setState(0);
    ASSERT_EQ(Runtime::getPendingException(), nullptr);
    EXPECT_EQ(hero->groundId, ledge->id);
    EXPECT_EQ(hero->contactFlags >> 16, 2);
    EXPECT_EQ(hero->x, 300 << 8);
    EXPECT_EQ(hero->y, (100 << 8) - 128) << "its feet half a pixel above the ledge";
    EXPECT_EQ(hero->linked, nullptr);
}

TEST_F(ActorZoneTest, VehicleExitTakesTheDrivenVehicleWhollyInsideTheBoxOnly) {
    struct Case {
        const char* what;
        jint state, x;
        bool leaves;
    };
    const Case cases[] = {
        {"driven, wholly inside", 142, 200, true},
        {"driven, reaching past the left edge", 142, 105, false},
        {"not driven", 140, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        start(zone(5, kZoneId, 10), 500, 250);
        auto* vehicle = Runtime::make<cSubmarine>();
        ASSERT_NE(vehicle, nullptr);
        vehicle->state = c.state;
        vehicle->x = c.x << 8;
        vehicle->y = 250 << 8;
        vehicle->localBox->fill({-20 << 8, -20 << 8, 20 << 8, 20 << 8});
        vehicle->addToList(cActor::kListUpdate);
        cGame::s_hero->refreshCollisionRect();
        step(1);
        EXPECT_EQ(vehicle->state == 144, c.leaves);
    }
}

}  // namespace
