// The cast's numbers at their edges, each routine called on its own: the patrol turn (211) and the
// drop in view (238) of the enemies, the dive and climb of type 4, the grab of type 8, the swoop's
// cap of type 25, the hurt flight of type 32, the rival's weave, the spawner's drop interval, the
// ride's run-off, type 40's dust and air, the carriage's drop of the hero, type 29's box and the gun
// energy a level start gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/support/actor_world.h"

namespace {

constexpr jint px(jint v) { return v << 8; }
constexpr jint kHeroId = 1, kCastId = 2;
constexpr jint kKept = cActor::kFlagKeptActive;

// A hero that keeps what reaches it.
class ListeningHero : public cHero {
public:
    void onMessage(cActor* sender, jint message, jint a, jint b, jint c) override {
        if (count < 4) messages[count++] = {message, c};
        cHero::onMessage(sender, message, a, b, c);
    }
    std::pair<jint, jint> messages[4] = {};
    int count = 0;
};

class CastThresholdsTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        for (jint slot : {0, 1, 5, 7, 8, 13, 18, 20, 22, 28, 29, 30, 31, 35, 36, 37, 38, 39})
            installSprite(slot, 16, 2);
        for (jint type : {7, 40, 42}) {
            const jint slot = Z::s_typeSprite ? Z::s_typeSprite->get(type) : -1;
            ASSERT_GE(slot, 0) << type;
            installSprite(slot, 16, 2);
        }
    }
    // The hero at (hx, hy) and one actor of `type` at (x, y) with record fields 7 on, in a level of
    // 4000 x 2000 seen from (0, 0).
    cActor* startWith(jint type, jint x, jint y, std::vector<int> fields = {}, jint hx = 100, jint hy = 300) {
        std::vector<int> values{type, kCastId, x, y, kKept, 0, 0};
        values.insert(values.end(), fields.begin(), fields.end());
        std::string cast(1, static_cast<char>(values.size()));
        for (int v : values) cast += le16(v);
        startLevel(record({1, kHeroId, hx, hy, kKept, 0, 0}) + cast);
        cGame::s_cameraLock = 1;
        cGame::s_cameraX = cGame::s_cameraY = 0;
        cGame::updateCamera();
        return actorById(kCastId);
    }
    static cEnemy* enemy(cActor* a) { return a && a->classId() == CID_cEnemy ? static_cast<cEnemy*>(a) : nullptr; }
    static cActor* hero() { return cGame::s_hero; }
    static jint countOfType(jint type) {
        jint n = 0;
        for (jint i = 0; i < cGame::s_actorCount; ++i) n += actor(i)->type == type;
        return n;
    }
};

// Entering 211 turns an enemy within 220 of either end of a 4000-pixel level inwards, then sends it
// at 600 px/s the way it faces.
TEST_F(CastThresholdsTest, PatrolTurnFacesInwardsNearTheLevelsEnds) {
    struct Case {
        jint x;
        bool leftBefore, leftAfter;
    };
    const Case cases[] = {
        {220, true, false}, {221, true, true},  {221, false, false}, {3780, false, true},
        {3779, false, false}, {3779, true, true}, {2000, true, true}, {0, true, false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << (c.leftBefore ? " facing left" : " facing right"));
        cEnemy* e = enemy(startWith(4, 1000, 300));
        ASSERT_NE(e, nullptr);
        e->x = px(c.x);
        e->setFlipped(c.leftBefore);
        e->setState(211);
        EXPECT_EQ(e->isFlipped(), c.leftAfter);
        EXPECT_EQ(e->speedX, c.leftAfter ? -px(600) : px(600));
    }
}

// Entering 238 shows the enemy (a grabber, which stands on ground) facing the hero somewhere across
// the view, 20 in from its sides, 80 above its home height, then drops it onto the ground once (at
// most 160 pixels).
TEST_F(CastThresholdsTest, DropInViewPlacesTheEnemyAcrossTheViewAboveItsHome) {
    struct Case {
        const char* what;
        jint groundY;   // -1: none
        jint y;
    };
    const Case cases[] = {
        {"no ground below: 80 above home", -1, 300 - 80},
        {"ground 100 below that: landed on it", 320, 320},
        {"ground beyond 160: not reached", 390, 300 - 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ground;
        if (c.groundY >= 0) ground = geometry({{{0}, {{0, c.groundY}, {4000, c.groundY}}}}, 1);
        startLevel(record({1, kHeroId, 100, 300, kKept, 0, 0}) + record({8, kCastId, 1000, 300, kKept, 0, 0}), ground);
        cGame::s_cameraLock = 1;
        cGame::s_cameraX = 0;
        cGame::s_cameraY = 0;
        cGame::updateCamera();
        cEnemy* e = enemy(actorById(kCastId));
        ASSERT_NE(e, nullptr);
        jint lowest = px(800), highest = 0;
        for (int i = 0; i < 600; ++i) {
            e->flags |= cActor::kFlagHidden;
            e->setFlipped(false);
            e->x = px(1000);   // turned to the hero from here, before it is placed
            e->y = px(1500);
            e->setState(238);
            ASSERT_EQ(Runtime::getPendingException(), nullptr);
            EXPECT_FALSE(e->hasFlag(cActor::kFlagHidden));
            EXPECT_TRUE(e->isFlipped()) << "facing the hero on its left";
            ASSERT_GE(e->x, px(20));
            ASSERT_LT(e->x, px(779));
            lowest = std::min(lowest, e->x);
            highest = std::max(highest, e->x);
            if (c.groundY == c.y) {
                // Landed: standing on the line (the segment test's clip may leave it part of a
                // pixel above it).
                ASSERT_TRUE(e->isOnGround());
                ASSERT_GT(e->y, px(c.y - 1));
                ASSERT_LE(e->y, px(c.y));
            } else {
                ASSERT_EQ(e->y, px(c.y));
            }
        }
        EXPECT_LT(lowest, px(40));
        EXPECT_GE(highest, px(760));
    }
}

// The hero's box bottom at 500: the dive ends 60 above it, the climb 140 above it.
TEST_F(CastThresholdsTest, PatrollerDivesTo60AboveTheHerosFeetAndClimbsTo140Above) {
    struct Case {
        jint state, y, after;
    };
    const Case cases[] = {
        {150, 440, 12}, {150, 439, 150}, {150, 500, 12},
        {12, 359, 1},   {12, 360, 12},   {12, 300, 1},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " at " << c.y);
        cEnemy* e = enemy(startWith(4, 1000, 300));
        ASSERT_NE(e, nullptr);
        e->setState(c.state);
        e->y = px(c.y);
        hero()->collisionRect->fill({px(90), px(460), px(110), px(500)});
        e->updateType4();
        EXPECT_EQ(e->state, c.after);
    }
}

// Within 40 pixels across (whatever the height) the grabber reaches for the hero; its patrol range
// is out of the way.
TEST_F(CastThresholdsTest, GrabberReachesForTheHeroWithin40PixelsAcross) {
    struct Case {
        jint heroX;
        jint after;
    };
    for (Case c : {Case{960, 172}, Case{959, 1}, Case{1040, 172}, Case{1041, 1}, Case{1000, 172}}) {
        SCOPED_TRACE(c.heroX);
        cEnemy* e = enemy(startWith(8, 1000, 300, {-500, 0, 1000}, c.heroX, 900));
        ASSERT_NE(e, nullptr);
        e->setState(1);
        e->hitTimer = -1;
        e->moveX = 0;
        e->updateType8();
        EXPECT_EQ(e->state, c.after);
    }
}

// Towards its target the flyer gains 100 px/s a frame up to 1000; away from it, it loses 200 down to
// 0.
TEST_F(CastThresholdsTest, FlyerGainsUpTo1000AndLosesDownToNothing) {
    struct Case {
        jint speed, targetDx, after;
    };
    const Case cases[] = {
        {850, 500, 950}, {900, 500, 1000}, {950, 500, 1000}, {1000, 500, 1000},
        {500, -500, 300}, {150, -500, 0},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " towards " << c.targetDx);
        cEnemy* e = enemy(startWith(25, 1000, 300, {}, 100, 1500));
        ASSERT_NE(e, nullptr);
        e->setState(1);
        e->angle = 0;   // heading right, level
        e->behaviourSpeed = px(c.speed);
        IntArray* heroBox = hero()->collisionRect;
        ASSERT_NE(e->typeData, nullptr);
        e->typeData->set(0, px(1000 + c.targetDx));
        e->typeData->set(1, (heroBox->get(1) + heroBox->get(3)) >> 1);
        e->updateType25();
        EXPECT_EQ(e->behaviourSpeed, px(c.after));
    }
}

// Hurt, the dropping boss flies straight up at 400 px/s, its hit points rounded down to hundreds.
TEST_F(CastThresholdsTest, HurtDroppingBossFliesUpAt400) {
    struct Case {
        jint health, rounded;
    };
    for (Case c : {Case{650, 600}, Case{600, 600}, Case{99, 0}}) {
        SCOPED_TRACE(c.health);
        cEnemy* e = enemy(startWith(32, 1000, 1500));
        ASSERT_NE(e, nullptr);
        e->setState(4);
        e->speedX = px(50);
        e->health = c.health;
        e->setState(5);
        EXPECT_EQ(e->speedY, -px(400));
        EXPECT_EQ(e->speedX, 0);
        EXPECT_FALSE(e->hasFlag(cActor::kFlagGravity));
        EXPECT_FALSE(e->hasFlag(cActor::kFlagGround));
        EXPECT_EQ(e->health, c.rounded);
        e->speedY = 0;
        e->updateType32();
        EXPECT_EQ(e->speedY, -px(400)) << "every frame of the flight";
    }
}

// At 600 px/s the rival weaves between 250 and 750 of the 1000-pixel course; standing, it sets off
// towards the middle after 2000 ms.
TEST_F(CastThresholdsTest, RivalWeavesBetween250And750) {
    chooseLevel(1);
    installSprite(17, 3, 1);
    struct Case {
        jint x, speedX, stateTime, after;
    };
    const Case cases[] = {
        {750, 600, 0, 0},      {749, 600, 0, 600},       {250, -600, 0, 0},     {251, -600, 0, -600},
        {750, -600, 0, -600},  {250, 600, 0, 600},       {700, 0, 2000, -600},  {300, 0, 2000, 600},
        {700, 0, 1999, 0},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " at " << c.speedX);
        startLevel(record({21, kCastId, c.x, 30000, kKept, 0, 0}), {}, 1000, 37000);
        cEnemy* r = enemy(actorById(kCastId));
        ASSERT_NE(r, nullptr);
        r->setState(1);
        r->x = px(c.x);
        r->speedX = px(c.speedX);
        r->stateTime = c.stateTime;
        r->updateType21();
        EXPECT_EQ(r->speedX, px(c.after));
        if (c.after == 0 && c.speedX != 0) {
            EXPECT_EQ(r->stateTime, 0);
        }
    }
}

// The spawner drops once 151 ms have gathered since its last drop, and starts counting again from 0.
TEST_F(CastThresholdsTest, SpawnerDropsOnce151MsHaveGathered) {
    struct Case {
        jint frameTime;
        std::vector<int> dropFrames;   // of frames 1..8
    };
    const Case cases[] = {
        {50, {4, 8}},
        {151, {1, 2, 3, 4, 5, 6, 7, 8}},
        {150, {2, 4, 6, 8}},
        {76, {2, 4, 6, 8}},
        {75, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameTime);
        startLevel("");
        cActor* spawner = cGame::spawnActor(63, -1, 0, 0);
        ASSERT_NE(spawner, nullptr);
        spawner->typeData = Runtime::newIntArray(4);
        spawner->setState(255);
        spawner->updateSpawner();
        ASSERT_EQ(spawner->state, 254);
        cGame::s_frameTime = c.frameTime;
        std::vector<int> drops;
        for (int f = 1; f <= 8; ++f) {
            const jint before = countOfType(64);
            spawner->updateSpawner();
            if (countOfType(64) > before) drops.push_back(f);
        }
        EXPECT_EQ(drops, c.dropFrames);
    }
}

// The ride ends (x at or left of home + field 8) by turning and running off at 600 px/s, and lets
// its rider go.
TEST_F(CastThresholdsTest, RideRunsOffAt600WhereItsRunEnds) {
    struct Case {
        jint x;
        bool runsOff;
    };
    for (Case c : {Case{400, true}, Case{399, true}, Case{401, false}}) {
        SCOPED_TRACE(c.x);
        // Home 600; the ride ends at 600 - 200.
        cActor* ride = startWith(42, 600, 300, {-100, -200});
        ASSERT_NE(ride, nullptr);
        cActor* rider = hero();
        ride->setState(279);
        ride->linked = rider;
        rider->linked = ride;
        rider->setFlipped(true);
        ride->x = px(c.x);
        ride->speedX = -px(300);
        ride->updateType42();
        if (c.runsOff) {
            EXPECT_EQ(ride->state, 281);
            EXPECT_EQ(ride->speedX, px(600));
            EXPECT_TRUE(ride->isFlipped());
            EXPECT_FALSE(rider->isFlipped());
            EXPECT_EQ(rider->linked, nullptr);
            EXPECT_EQ(ride->linked, nullptr);
        } else {
            EXPECT_EQ(ride->state, 279);
            EXPECT_EQ(ride->speedX, -px(300));
            EXPECT_EQ(rider->x, ride->x);
        }
    }
}

// Type 40 puffs its dust at (x + 31, y - 14) on frames that are multiples of 15; hit while it
// waits (262) it takes the submarine's air to (field 7 - 10 x difficulty + 10) seconds.
TEST_F(CastThresholdsTest, Type40PuffsDustBesideItAndSetsTheSubmarinesAir) {
    struct Dust {
        jint frame;
        bool puff;
    };
    for (Dust d : {Dust{30, true}, Dust{31, false}, Dust{45, true}}) {
        SCOPED_TRACE(d.frame);
        cActor* a = startWith(40, 500, 300);
        ASSERT_NE(a, nullptr);
        a->setState(262);
        cGame::s_frameCounter = d.frame;
        const jint before = cGame::s_actorCount;
        a->updateType40();
        ASSERT_EQ(cGame::s_actorCount, before + (d.puff ? 1 : 0));
        if (d.puff) {
            cActor* dust = actor(cGame::s_actorCount - 1);
            EXPECT_EQ(dust->type, 61);
            EXPECT_EQ(dust->x, px(531));
            EXPECT_EQ(dust->y, px(286));
        }
    }
    struct Air {
        jint difficulty, field7, state;
        bool taken;
        jint airMs;
    };
    const Air airs[] = {
        {1, 30, 262, true, 30000}, {2, 30, 262, true, 20000}, {2, 45, 262, true, 35000}, {1, 30, 261, false, 777},
    };
    for (Air c : airs) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", field 7 " << c.field7 << ", state "
                                        << c.state);
        cGame::s_difficulty = c.difficulty;
        cActor* a = startWith(40, 500, 300, {c.field7});
        ASSERT_NE(a, nullptr);
        cSubmarine::s_airMaxMs = 777;
        a->setState(c.state);
        a->onMessage(hero(), cActor::kMsgHit, 0, 0, 5);
        EXPECT_EQ(cSubmarine::s_airMaxMs, c.airMs);
        EXPECT_EQ(a->state, c.taken ? 263 : c.state);
        EXPECT_EQ(a->linked, c.taken ? hero() : nullptr);
        EXPECT_EQ(hero()->linked, c.taken ? a : nullptr);
    }
}

// Entering 159 the carriage stops, drops a hero hanging from it into state 3 and falls itself.
TEST_F(CastThresholdsTest, CarriageRunOverDropsItsHeroAndFalls) {
    for (bool hanging : {true, false}) {
        SCOPED_TRACE(hanging ? "the hero hangs from it" : "the hero elsewhere");
        cActor* carriage = startWith(7, 200, 100, {0, 0, 300, 150});
        ASSERT_NE(carriage, nullptr);
        auto* h = Runtime::make<ListeningHero>();
        ASSERT_NE(h, nullptr);
        cGame::s_hero = h;
        h->type = 1;
        h->linked = hanging ? carriage : nullptr;
        carriage->speedX = px(300);
        carriage->speedY = px(150);
        carriage->accelX = px(10);
        carriage->clearFlag(cActor::kFlagGravity);
        carriage->setState(159);
        EXPECT_EQ(carriage->speedX, 0);
        EXPECT_EQ(carriage->speedY, 0);
        EXPECT_EQ(carriage->accelX, 0);
        EXPECT_TRUE(carriage->hasFlag(cActor::kFlagGravity));
        ASSERT_EQ(h->count, hanging ? 1 : 0);
        if (hanging) {
            EXPECT_EQ(h->messages[0], (std::pair<jint, jint>{35, 3}));
        }
    }
}

// Set-up gives the props their behaviour tables; a type with none of its own keeps -1.
TEST_F(CastThresholdsTest, SetUpGivesTheListedPropsTheirBehaviourAndOthersNone) {
    struct Case {
        jint type, behaviour;
    };
    for (Case c : {Case{7, 4}, Case{42, 23}, Case{40, -1}}) {
        SCOPED_TRACE(c.type);
        cActor* a = startWith(c.type, 500, 300, {0, 0, 300, 150});
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->player, nullptr) << "set up only with a player";
        EXPECT_EQ(a->behaviourId, c.behaviour);
    }
}

TEST_F(CastThresholdsTest, Type29BoxIs70WideForALiftPairElse80) {
    struct Case {
        jint mode, right;
    };
    for (Case c : {Case{2, 30}, Case{0, 40}, Case{1, 40}}) {
        SCOPED_TRACE(c.mode);
        cActor* p = startWith(29, 500, 300, {100, c.mode});
        ASSERT_NE(p, nullptr);
        p->updateBoxes();
        EXPECT_EQ(p->localBox->get(0), -px(40));
        EXPECT_EQ(p->localBox->get(1), -px(80));
        EXPECT_EQ(p->localBox->get(2), px(c.right));
        EXPECT_EQ(p->localBox->get(3), 0);
    }
}

// A level start fills the gun: 1500 on the easier setting, 1000 on the harder, unless the level
// follows a won one.
TEST_F(CastThresholdsTest, LevelStartFillsTheGunByDifficulty) {
    installSprite(10, 16, 1);
    struct Case {
        jint type, difficulty, prevState, gun;
    };
    const Case cases[] = {
        {1, 1, 0, 1500},  {1, 2, 0, 1000},  {1, 1, 15, 1500}, {1, 1, 19, 777},
        {14, 1, 0, 1500}, {14, 2, 0, 1000}, {14, 2, 19, 777},
    };
    for (Case c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", difficulty " << c.difficulty << ", after state "
                                        << c.prevState);
        chooseLevel(c.type == 14 ? 1 : 0);
        cGame::s_difficulty = c.difficulty;
        cGame::s_prevState = c.prevState;
        cHero::s_gunEnergy = 777;
        startLevel(record({c.type, 1, 500, 300, kKept, 0, 0}), {}, 1000, 2000);
        EXPECT_EQ(cHero::s_gunEnergy, c.gun);
    }
}

}  // namespace
