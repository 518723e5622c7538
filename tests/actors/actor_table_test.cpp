// The actors of a level through the actor world: records read from blobs (with the record faults
// mended: short and truncated records, types past the sprite map, a full table), the update order,
// a behaviour that dies on time, the messages of activation and death, the update walk when a
// behaviour takes another actor out, the wake that fires a trigger, and the hero's per-frame reset.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/game/trigger_script_bytes.h"
#include "tests/support/actor_world.h"
#include "tests/support/log_capture.h"

namespace {

// An actor that counts what reaches it and, when told, deactivates a victim from its own update.
class RecordingActor : public cActor {
public:
    void onMessage(cActor* sender, jint message, jint a, jint b, jint c) override {
        if (message >= 0 && message < 16) ++messages[message];
        cActor::onMessage(sender, message, a, b, c);
    }
    void update() override {
        ++updates;
        if (victim) victim->deactivate(false);
    }
    int messages[16] = {};
    int updates = 0;
    cActor* victim = nullptr;   // kept alive by the list it is in (and the test's stack)
};

RecordingActor* recordingActor(jint id, jint type) {
    auto* a = Runtime::make<RecordingActor>();
    a->id = id;
    a->type = type;
    a->updateOrder = type == 5 ? 49 : 50;
    a->addToList(cActor::kListLevel);
    return a;
}

std::vector<jint> updateListIds() {
    std::vector<jint> ids;
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate)) ids.push_back(a->id);
    return ids;
}

using ActorTableTest = ActorWorld;

TEST_F(ActorTableTest, RecordBlobsBecomeActors) {
    installSprite(1, 4, 2);   // type 4's sprite
    installSprite(0, 2, 1);   // slot 0, which a type outside the map must not reach
    struct Case {
        const char* what;
        std::string records;
        jint count;           // actors made
        jint x, flags, anim;  // of the last one (8.8 x; flag bits that must be set; player animation)
        bool loops;           // its animation loops for ever
        const char* logged;
    };
    const Case cases[] = {
        {"empty item", "", 0, 0, 0, 0, false, nullptr},
        {"a skipped type, then a read one", record({16, 1, 0, 0, 0, 0, 9, 9}) + record({4, 2, 10, 20, 0, 0}), 1,
         10 << 8, 0, -1, false, nullptr},
        {"n = 6: no animation", record({4, 1, 10, 20, 0, 0}), 1, 10 << 8, 0, -1, false, nullptr},
        {"n = 7: its animation, looping", record({4, 1, 10, 20, 0, 0, 2}), 1, 10 << 8, 0, 2, true, nullptr},
        {"x = 0xFFFF is unsigned", record({4, 1, 0xFFFF, 20, 0, 0}), 1, 65535 << 8, 0, -1, false, nullptr},
        // Bits 16..24 (above them come the active, killed and parked bits, which the first play step
        // acts on).
        {"flag bit 15 is sign-extended", record({4, 1, 10, 20, 0x8000, 0}), 1, 10 << 8, 0x01FF8000, -1, false,
         nullptr},
        {"a truncated record ends the reading", record({4, 1, 10, 20, 0, 0}) + std::string("\x07\x04\x00", 3), 1,
         10 << 8, 0, -1, false, "runs past the end"},
        // The count byte is unsigned: 130 values (260 bytes) the item lacks, not a skipped record of -126.
        {"a count byte of 130 runs past the item",
         std::string("\x82\x04\x00\x01\x00", 5) + record({4, 2, 10, 20, 0, 0}), 0, 0, 0, 0, false,
         "record 0 (byte 0) of item 0 of pack \"?\" runs past the end"},
        // A charger has 12 values: the 13th record value is a count the compiler never writes.
        {"more values than the type has end the reading after the record",
         record({4, 1, 10, 20, 0, 0, 2, 0, 0, 0, 0, 0, 0}) + record({4, 2, 30, 20, 0, 0}), 1, 10 << 8, 0, 2, true,
         "record 0 (byte 0) of item 0 of pack \"?\" has 13 values, type 4 has 12; reading stops"},
        {"fewer than 6 values: skipped", record({4, 1, 10}) + record({4, 2, 30, 20, 0, 0}), 1, 30 << 8, 0, -1, false,
         "fewer than 6"},
        {"types past the sprite map are skipped", record({58, 1, 10, 20, 0, 0, 1}) + record({69, 2, 10, 20, 0, 0, 1}) +
         record({4, 3, 50, 20, 0, 0}), 1, 50 << 8, 0, -1, false, "record 1 (byte 15) of item 0 of pack"},
        {"type 0 is skipped", record({0, 1, 10, 20, 0, 0}), 0, 0, 0, -1, false, "has type 0, which no level places"},
        // A charger reads 12 values (up to its animation, then its rectangle and whether it carries).
        {"a cut record is made, and said", record({4, 1, 10, 20, 0, 0, 2, 5}), 1, 10 << 8, 0, 2, true,
         "record 0 (byte 0) of item 0 of pack \"?\" has 8 values, type 4 reads 12; the rest read as 0"},
        // Records of 13 bytes: the first the full table refuses is record 650, at byte 8450 (the world
        // names no level pack: "?").
        {"records past a full table are skipped, said with their count", [] {
             std::string r;
             for (int id = 1; id <= cGame::kActorTableSize + 2; ++id) r += record({4, id, 10, 20, 0, 0});
             return r;
         }(), cGame::kActorTableSize, 10 << 8, 0, -1, false,
         "record 650 (byte 8450) of item 0 of pack \"?\" and 1 more after it find the actor table full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        startLevel(c.records);
        ASSERT_EQ(cGame::s_actorCount, c.count);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << ::testing::PrintToString(log.lines);
        }
        if (c.count == 0) continue;
        cActor* a = actor(c.count - 1);
        EXPECT_EQ(a->x, c.x);
        EXPECT_EQ(a->flags & c.flags, c.flags);
        const jint anim = a->player ? a->player->anim : -1;
        EXPECT_EQ(anim, c.anim);
        if (c.loops) {
            EXPECT_LT(a->player->loops, 0);
        }
    }
}

TEST_F(ActorTableTest, NewestFirstAmongEqualOrdersAndLowerOrdersBeforeThem) {
    startLevel("");
    RecordingActor* a = recordingActor(1, 4);
    RecordingActor* b = recordingActor(2, 4);
    RecordingActor* c = recordingActor(3, 4);
    RecordingActor* zone = recordingActor(4, 5);   // order 49
    a->activate();
    b->activate();
    c->activate();
    zone->activate();
    EXPECT_EQ(updateListIds(), (std::vector<jint>{4, 3, 2, 1}));
}

TEST_F(ActorTableTest, ABehaviourOfTwoSecondsThenDeathEndsAfterFortyFrames) {
    installSprite(6, 7, 2);   // type 9's sprite: its table's animation 6
    startLevel(record({9, 1, 100, 100, cActor::kFlagKeptActive, 0}));
    cActor* enemy = actorById(1);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->behaviourId, 3);
    enemy->setState(20);   // {20, 6, 2000, -1, -2}
    EXPECT_EQ(enemy->player->anim, 6);
    EXPECT_LT(enemy->player->loops, 0) << "a timed state loops its animation";
    step(39);
    EXPECT_EQ(enemy->state, 20);
    step(1);
    EXPECT_EQ(enemy->state, cActor::kStateDead);
    EXPECT_TRUE(enemy->hasFlag(cActor::kFlagKilled));
    EXPECT_FALSE(enemy->hasFlag(cActor::kFlagActive));
    EXPECT_FALSE(enemy->isInList(cActor::kListUpdate));
}

TEST_F(ActorTableTest, ActivationAndDeathSendTheirMessagesOnce) {
    startLevel("");
    RecordingActor* a = recordingActor(1, 4);
    a->activate();
    a->activate();   // already active: nothing
    a->deactivate(true);
    EXPECT_EQ(a->messages[cActor::kMsgActivated], 1);
    EXPECT_EQ(a->messages[cActor::kMsgDeactivated], 1);
    EXPECT_EQ(a->messages[cActor::kMsgKilled], 1);
    EXPECT_FALSE(a->isInList(cActor::kListUpdate));
    RecordingActor* b = recordingActor(2, 4);
    b->activate();
    a->removeFromList(cActor::kListUpdate);   // not in it: nothing happens to the list
    EXPECT_EQ(cActor::listHead(cActor::kListUpdate), b);
    EXPECT_TRUE(b->isInList(cActor::kListUpdate));

    // Activation wakes an actor on the ground for good: its no-view-wake bit goes; off the ground
    // the bit stays.
    for (const bool onGround : {true, false}) {
        SCOPED_TRACE(onGround);
        RecordingActor* c = recordingActor(onGround ? 3 : 4, 4);
        c->flags = cActor::kFlagNoViewWake | (onGround ? cActor::kFlagGround : 0);
        c->activate();
        EXPECT_EQ(c->hasFlag(cActor::kFlagNoViewWake), !onGround);
    }

    // A level actor its routine ends stays ended, though it was kept active: the activation pass
    // wakes kept actors every frame.
    RecordingActor* kept = recordingActor(5, 4);
    kept->flags |= cActor::kFlagKeptActive;
    cGameActors::updateActorActivation();
    ASSERT_TRUE(kept->isInList(cActor::kListUpdate));
    kept->removeFromLevel();
    cGameActors::updateActorActivation();
    EXPECT_TRUE(kept->hasFlag(cActor::kFlagKilled));
    EXPECT_FALSE(kept->isInList(cActor::kListUpdate));
    EXPECT_TRUE(kept->isInList(cActor::kListLevel)) << "a level actor keeps its place in the table";
}

// Entering a state takes the speed of its record, in whole pixels a second, along the actor's
// angle; a record's hide code hides the actor.
TEST_F(ActorTableTest, StateRecordsGiveTheSpeedAndTheHideCodeHides) {
    installSprite(Z::s_typeSprite->get(4), 4, 2);
    startLevel(record({4, 1, 100, 100, cActor::kFlagKeptActive, 0}));
    cActor* enemy = actorById(1);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->behaviourId, 1);
    enemy->angle = 0;
    enemy->setState(150);  // {150, 1, 0, 400, -1}
    EXPECT_EQ(enemy->behaviourSpeed, 400 << 8);
    EXPECT_EQ(enemy->speedX, 400 << 8);
    EXPECT_EQ(enemy->speedY, 0);
    enemy->angle = 64;   // straight down
    enemy->setState(1);  // {1, 2, 0, 100, -1}
    EXPECT_EQ(enemy->speedX, 0);
    EXPECT_EQ(enemy->speedY, 100 << 8);

    // No table of the game hides through its records: one of the test's own, in place of the
    // empty table 29 (the statics are built anew for every test).
    ObjectArray* table = Runtime::newObjectArray(CID_ShortArray, 1);
    ASSERT_NE(table, nullptr);
    cGame::s_behaviours->set(29, table);
    table->set(0, Runtime::newShortArray(5));
    auto* hide = static_cast<ShortArray*>(table->get(0));
    ASSERT_NE(hide, nullptr);
    const jshort record[] = {7, -2, 0, 50, -1};
    for (jint i = 0; i < 5; ++i) hide->set(i, record[i]);
    enemy->behaviourId = 29;
    enemy->angle = 0;
    ASSERT_FALSE(enemy->hasFlag(cActor::kFlagHidden));
    const jint anim = enemy->player->anim;
    enemy->setState(7);
    EXPECT_TRUE(enemy->hasFlag(cActor::kFlagHidden));
    EXPECT_EQ(enemy->player->anim, anim) << "the animation stays";
    EXPECT_EQ(enemy->speedX, 50 << 8);
}

TEST_F(ActorTableTest, AnActorTakenOutByAnotherIsSkippedAndTheWalkGoesOn) {
    startLevel("");
    RecordingActor* c = recordingActor(3, 4);
    RecordingActor* b = recordingActor(2, 4);
    RecordingActor* a = recordingActor(1, 4);
    c->activate();
    b->activate();
    a->activate();   // list: a, b, c
    a->victim = b;
    cGame::updateActors(cActor::kListUpdate);
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 0);
    EXPECT_EQ(c->updates, 1) << "the actor after the one taken out is still updated";
}

// An id whose holder cannot be woken (none, one made during play, a platform) fires its trigger.
TEST_F(ActorTableTest, WakingAnIdNoActorCanAnswerFiresThatTrigger) {
    const std::string line = std::string("\x01\0\x01\0\x01\0\x02\0", 8) + std::string("\x64\0\x2C\x01\x90\x01\x2C\x01", 8);
    startLevel(record({4, 5, 10, 20, 0, 0}), line);
    cActor* platform = actor(1);
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(platform->type, 2);
    cActor* spawned = cGame::spawnActor(61, -1, 0, 0);
    ASSERT_NE(spawned, nullptr);
    ASSERT_TRUE(spawned->hasFlag(cActor::kFlagSpawned));
    // An idle trigger for every id the cases ask about; the ones fired are running.
    std::vector<std::string> triggers;
    for (jint id : {9, 0, 5, platform->id, spawned->id}) triggers.push_back(script::trigger(id, {}));
    cGame::loadTriggerScripts(bytes(script::item(triggers)));
    ASSERT_EQ(cGame::triggerCount(), 5);
    auto fired = [] {
        std::vector<jint> ids;
        for (jint i = 0; i < cGame::triggerCount(); ++i)
            if (cGame::s_triggerTime->get(i) >= 0) ids.push_back(cGame::s_triggerIds->get(i));
        return ids;
    };
    struct Case {
        const char* what;
        jint id;
        bool woken;
        std::vector<jint> fired;
    };
    const Case cases[] = {
        {"no actor holds it", 9, false, {9}},
        {"id 0", 0, false, {}},
        {"a level actor", 5, true, {}},
        {"a platform", platform->id, false, {platform->id}},
        {"an actor made during play", spawned->id, false, {spawned->id}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cGame::resetTriggerStates();
        cActor* woken = cGame::wakeActorById(c.id);
        EXPECT_EQ(woken != nullptr, c.woken);
        if (woken) {
            EXPECT_TRUE(woken->hasFlag(cActor::kFlagActive));
        }
        EXPECT_EQ(fired(), c.fired);
    }
}

TEST_F(ActorTableTest, FullTableRefusesTheSpawnOnceLogged) {
    startLevel("");
    LogCapture log;
    for (jint i = 0; i < cGame::kActorTableSize; ++i) ASSERT_NE(cGame::spawnActor(61, -1, 0, 0), nullptr) << i;
    EXPECT_EQ(cGame::spawnActor(61, -1, 0, 0), nullptr);
    EXPECT_EQ(cGame::spawnDust(0, 0), nullptr);
    EXPECT_EQ(cGame::spawnType12(0, 0, 1), nullptr);
    EXPECT_EQ(cGame::spawnType24(0, 0, 1, 2, 3, 4, 5), nullptr);
    int logged = 0;
    for (const auto& l : log.lines) logged += l.find("table is full") != std::string::npos;
    EXPECT_EQ(logged, 1);
    EXPECT_EQ(cGame::s_actorCount, cGame::kActorTableSize);
}

// The set-up gives gravity and ground contact as the type's row says: 72 has no row (it no longer
// shares type 8's bit), and a negative type gets nothing.
TEST_F(ActorTableTest, SetUpTakesGravityAndGroundFromTheRowAndNegativeTypesGetNone) {
    startLevel("");
    struct Case {
        jint type;
        bool gravity, ground;
    };
    for (Case c : {Case{8, true, true}, Case{58, true, true}, Case{27, false, true}, Case{65, false, true},
                   Case{62, false, false}, Case{72, false, false}, Case{-1, false, false}, Case{-56, false, false}}) {
        SCOPED_TRACE(c.type);
        cActor* a = Runtime::make<cActor>();
        ASSERT_NE(a, nullptr);
        a->type = c.type;
        a->initByType();
        EXPECT_EQ((a->flags & cActor::kFlagGravity) != 0, c.gravity);
        EXPECT_EQ((a->flags & cActor::kFlagGround) != 0, c.ground);
    }
}

TEST_F(ActorTableTest, HeroFrameResetClearsTheLiftReturnNotTheInvulnerability) {
    installSprite(0, 1, 1);
    startLevel(record({1, 1, 100, 100, 0, 0}));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    ASSERT_NE(hero, nullptr);
    hero->flags |= cActor::kFlagLift | 0x8000;
    hero->returnY = 5000;
    cGame::updateActors(cActor::kListUpdate);
    EXPECT_EQ(hero->returnY, INT_MAX);
    EXPECT_EQ(hero->invulnerableMs, -1);
    EXPECT_EQ(hero->flags & cActor::kFlagHeroFrame, 0);
}

TEST_F(ActorTableTest, CheckpointRecordsRestoreActiveActorsIntoTheUpdateList) {
    startLevel("");
    struct Case {
        const char* what;
        jint stored;          // the flag word written
        bool active, inList;  // afterwards
        int activations;
    };
    const jint active = cActor::kFlagActive;
    const Case cases[] = {
        {"active", active, true, true, 1},
        {"killed: not activated", active | cActor::kFlagKilled, false, false, 0},
        {"parked: cannot join the list again", active | cActor::kFlagParked, false, false, 0},
        {"inactive", 0, false, false, 0},
    };
    jint id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingActor* a = recordingActor(id++, 4);
        a->flags = c.stored;
        a->angle = -1;
        ByteArray* buffer = Runtime::newByteArray(32);
        EXPECT_EQ(a->saveState(buffer, 2), 20);
        EXPECT_EQ(buffer->get(18), -1);
        EXPECT_EQ(buffer->get(19), -1);
        a->flags = 0;
        a->angle = 0;
        EXPECT_EQ(a->loadState(buffer, 2), 20);
        EXPECT_EQ(a->angle, -1);
        EXPECT_EQ(a->hasFlag(cActor::kFlagActive), c.active);
        EXPECT_EQ(a->isInList(cActor::kListUpdate), c.inList);
        EXPECT_EQ(a->messages[cActor::kMsgActivated], c.activations);
    }
}

}  // namespace
