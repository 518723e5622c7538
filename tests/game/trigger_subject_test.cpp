// What a running trigger does to the actor its command names before any entry runs: shown on the
// first frame only (an action of that frame may hide it again), and animated by the script while the
// actor sleeps, once a frame like every active actor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/cactor.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/game/trigger_script_bytes.h"
#include "tests/support/actor_world.h"

namespace {

using namespace script;

class TriggerSubjectTest : public ActorWorld {
protected:
    static constexpr jint kTrigger = 50, kNear = 7, kFar = 8;

    // Type 4 actors 7 (near the view) and 8 (far from it), both on animation 0, whose frames last
    // 6200 ms, so a player's time counts the 50 ms updates it had.
    void SetUp() override {
        ActorWorld::SetUp();
        installSprite(1, 4, 2, 100);
        cGame::createKeyTables();
        startLevel(record({4, kNear, 100, 200, 0, 0, 0}) + record({4, kFar, 3000, 200, 0, 0, 0}));
        cGame::s_cameraX = cGame::s_cameraY = 0;
    }
    // Trigger 50 of these commands, loaded and fired.
    static void fire(const std::vector<std::string>& commands) {
        cGame::loadTriggerScripts(bytes(item({trigger(kTrigger, commands)})));
        cGame::activateTrigger(cGame::findTriggerById(kTrigger));
    }
};

TEST_F(TriggerSubjectTest, TheHiddenBitIsClearedOnTheFirstFrameOnly) {
    const jint hidden = cActor::kFlagHidden;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        int hideAfterFrame;   // -1: not hidden again by the test
        int frames;
        bool hiddenAfter;
    };
    const Case cases[] = {
        {"shown on frame 0", {{6, {}}}, -1, 1, false},
        {"hidden again after frame 0: stays hidden", {{6, {}}}, 1, 4, true},
        {"an action of frame 0 hides it after the clearing", {{0, {setFlags(hidden)}}, {6, {}}}, -1, 1, true},
        {"an action of frame 2 shows it", {{2, {clearFlags(hidden)}}, {6, {}}}, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* a = actorById(kNear);
        ASSERT_NE(a, nullptr);
        a->flags |= hidden;
        fire({actorCommand(kNear, c.entries)});
        for (int f = 0; f < c.frames; ++f) {
            step(1);
            if (f + 1 == c.hideAfterFrame) a->flags |= hidden;
        }
        EXPECT_EQ(a->hasFlag(hidden), c.hiddenAfter);
        cGame::releaseTrigger(0);
        a->flags &= ~hidden;
    }
}

TEST_F(TriggerSubjectTest, ASleepingScriptedActorStillAnimatesOnceAFrame) {
    struct Case {
        const char* what;
        jint id;
        bool scripted;
        jint time;   // its player's time after four frames
    };
    const Case cases[] = {
        {"far, asleep, held by the script: the script animates it", kFar, true, 200},
        {"far, asleep, not scripted: still", kFar, false, 0},
        {"near, active, held by the script: animated once a frame, not twice", kNear, true, 200},
        {"near, active, not scripted", kNear, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cGame::loadTriggerScripts(bytes(item({})));   // the last case's trigger is gone
        startLevel(record({4, kNear, 100, 200, 0, 0, 0}) + record({4, kFar, 3000, 200, 0, 0, 0}));
        cActor* a = actorById(c.id);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->player, nullptr);
        ASSERT_EQ(a->hasFlag(cActor::kFlagActive), c.id == kNear);
        fire({actorCommand(c.scripted ? c.id : 99, {{9, {}}})});
        a->player->time = 0;
        step(4);
        EXPECT_EQ(a->player->frame, 0);
        EXPECT_EQ(a->player->time, c.time);
        EXPECT_EQ(a->hasFlag(cActor::kFlagHeld), c.scripted);
    }
}

}  // namespace
