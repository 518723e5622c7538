// The actor table and lists as the level builds them: the search by id over dense and sparse ids,
// removal from the first, a middle and the last entry, the activation pass by flag and distance,
// the update orders each type gets and what the walk does at each, the deactivation of the kept
// kinds (a zone of record [8] = 2, type 51), and the small operations the behaviours share.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/support/actor_world.h"

namespace {

// Counts the messages that reach it.
class CountingActor : public cActor {
public:
    void onMessage(cActor* sender, jint message, jint a, jint b, jint c) override {
        if (message >= 0 && message < 32) ++messages[message];
        cActor::onMessage(sender, message, a, b, c);
    }
    int messages[32] = {};
};

class ActorListsTableTest : public ActorWorld {
protected:
    // Plain actors (type 3) with these ids, 100 pixels apart from (100, 100).
    void startWithIds(const std::vector<int>& ids) {
        std::string records;
        jint x = 100;
        for (int id : ids) {
            records += record({3, id, x, 100, 0, 0});
            x += 100;
        }
        startLevel(records);
    }
    static std::vector<jint> tableIds() {
        std::vector<jint> ids;
        for (jint i = 0; i < cGame::s_actorCount; ++i) ids.push_back(actor(i)->id);
        return ids;
    }
    static std::vector<jint> updateListIds() {
        std::vector<jint> ids;
        for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate))
            ids.push_back(a->id);
        return ids;
    }
    // A counting actor of `type` in the level list and the table, its record [8] = kind.
    static CountingActor* countingActor(jint id, jint type, jint kind = 0) {
        auto* a = Runtime::make<CountingActor>();
        EXPECT_NE(a, nullptr);
        a->id = id;
        a->type = type;
        EXPECT_TRUE(cGame::addActor(a));
        ShortArray* rec = Runtime::newShortArray(11);
        EXPECT_NE(rec, nullptr);
        rec->set(0, static_cast<jshort>(type));
        rec->set(1, static_cast<jshort>(id));
        rec->set(8, static_cast<jshort>(kind));
        a->params = rec;
        a->addToList(cActor::kListLevel);
        cGame::sortActorTable(0);
        return a;
    }
};

TEST_F(ActorListsTableTest, SearchFindsEveryIdHeldAndNoOther) {
    const std::vector<std::vector<int>> idSets = {
        {5, 6, 7, 8},           // dense: base 5
        {2, 5, 9, 20, 21},      // sparse: base 17
        {1},                    // one
        {30, 31, 32, 40, 41},   // dense, then a gap
        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
    };
    for (const auto& ids : idSets) {
        SCOPED_TRACE(testing::Message() << ids.size() << " ids from " << ids.front());
        startWithIds(ids);
        ASSERT_EQ(tableIds(), std::vector<jint>(ids.begin(), ids.end()));
        EXPECT_EQ(cGame::s_actorIdBase, ids.back() + 1 - static_cast<jint>(ids.size()));
        for (jint id = -2; id <= 45; ++id) {
            const bool held = std::find(ids.begin(), ids.end(), id) != ids.end();
            cActor* found = cGame::findActorById(id);
            EXPECT_EQ(found != nullptr, held) << id;
            if (found) {
                EXPECT_EQ(found->id, id);
            }
        }
    }
}

// Ids 5, 6, 7, 8: the removed entry takes the last one, and the table is sorted again from the
// entry before it.
TEST_F(ActorListsTableTest, RemovalMovesTheLastEntryInAndSortsAgain) {
    struct Case {
        const char* what;
        jint index;
        std::vector<jint> after;
        jint base;
    };
    const Case cases[] = {
        {"the first", 0, {6, 7, 8}, 6},
        {"a middle one", 1, {5, 7, 8}, 6},
        {"the last", 3, {5, 6, 7}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startWithIds({5, 6, 7, 8});
        cActor* gone = actor(c.index);
        ASSERT_NE(gone, nullptr);
        gone->activate();
        ASSERT_TRUE(gone->isInList(cActor::kListUpdate));
        cGame::removeActor(gone);
        EXPECT_EQ(cGame::s_actorCount, 3);
        EXPECT_EQ(tableIds(), c.after);
        EXPECT_EQ(cGame::s_actorTable->get(3), nullptr);
        EXPECT_EQ(cGame::s_actorIdBase, c.base);
        for (jint id : c.after) {
            ASSERT_NE(cGame::findActorById(id), nullptr) << id;
        }
        EXPECT_EQ(cGame::findActorById(gone->id), nullptr);
        for (jint list = 0; list < cActor::kListCount; ++list) EXPECT_FALSE(gone->isInList(list)) << list;
        // Again: it is no longer in the table, so only the lists are left alone.
        cGame::removeActor(gone);
        EXPECT_EQ(tableIds(), c.after);
    }
}

// The actor at (100, 100) against a view at (0, 0) is near; moved to (5000, 100) it is far.
TEST_F(ActorListsTableTest, ActivationPassWakesNearActorsAndAlwaysTheKeptOnes) {
    struct Case {
        const char* what;
        jint flags;
        bool far, activeBefore, activeAfter;
        int activations;
    };
    const jint kept = cActor::kFlagKeptActive;
    const Case cases[] = {
        {"kept active and far: woken", kept, true, false, true, 1},
        {"kept active and near: woken", kept, false, false, true, 1},
        {"kept active and already active: left", kept, true, true, true, 0},
        {"near: woken", 0, false, false, true, 1},
        {"far: put to sleep", 0, true, true, false, 0},
        {"near but not woken by the view", cActor::kFlagNoViewWake, false, false, false, 0},
        {"near but killed", cActor::kFlagKilled, false, false, false, 0},
        {"near, not woken by the view, active: left active", cActor::kFlagNoViewWake, false, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startLevel("");
        cGame::s_cameraLock = 1;
        cGame::s_cameraX = cGame::s_cameraY = 0;
        cGame::updateCamera();
        CountingActor* a = countingActor(4, 3);
        a->x = (c.far ? 5000 : 100) << 8;
        a->y = 100 << 8;
        if (c.activeBefore) a->activate();
        a->flags |= c.flags;
        a->messages[cActor::kMsgActivated] = 0;
        cGame::updateActorActivation();
        EXPECT_EQ(a->hasFlag(cActor::kFlagActive), c.activeAfter);
        EXPECT_EQ(a->isInList(cActor::kListUpdate), c.activeAfter);
        EXPECT_EQ(a->messages[cActor::kMsgActivated], c.activations);
        cGame::updateActorActivation();
        EXPECT_EQ(a->hasFlag(cActor::kFlagActive), c.activeAfter) << "a second pass";
    }
}

TEST_F(ActorListsTableTest, EachTypeGetsItsUpdateOrderFromTheSetUp) {
    struct Case {
        jint type, order;
    };
    const Case cases[] = {
        {2, 10001}, {15, 10001}, {10, 10000}, {11, 10000}, {18, 10000}, {5, 49}, {29, 49}, {30, 49},
        {53, 49},   {54, 49},    {3, 50},     {42, 50},    {12, 50},     {1, 50}, {4, 50},
    };
    std::string records;
    jint id = 1;
    for (Case c : cases) records += record({c.type, id++, 200, 200, 0, 0});
    startLevel(records);
    id = 1;
    for (Case c : cases) {
        cActor* a = actorById(id++);
        ASSERT_NE(a, nullptr) << c.type;
        EXPECT_EQ(a->updateOrder, c.order) << c.type;
    }
    // Spawned at run time: the same set-up.
    for (Case c : {Case{61, 50}, Case{5, 49}, Case{15, 10001}}) {
        cActor* a = cGame::spawnActor(c.type, -1, 0, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->updateOrder, c.order) << c.type;
    }
}

// The per-type set-up alone (no player, so no event or state follows it): the flags and the typeData
// length each kind starts with; gravity and ground come through the two type masks, and 65 has the
// bits of type 1.
TEST_F(ActorListsTableTest, EachTypeStartsWithTheFlagsAndValuesOfItsSetUp) {
    const jint gravity = cActor::kFlagGravity, ground = cActor::kFlagGround, kept = cActor::kFlagKeptActive,
               contact = cActor::kFlagContactKind, carrier = cActor::kFlagCarrier, hidden = cActor::kFlagHidden,
               front = cActor::kFlagFront, behind = cActor::kFlagBehind;
    struct Case {
        jint type, flags, typeData;  // typeData -1: none
    };
    const Case cases[] = {
        {1, ground | front, -1},
        {3, 0, -1},
        {6, behind, 7},
        {7, 0, 5},
        {8, gravity | ground, -1},
        {9, gravity | ground, 2},
        {13, behind, -1},
        {14, 0, 4},
        {18, 0, 1},
        {21, kept, 4},
        {25, 0, 2},
        {29, contact | carrier, 1},
        {30, contact, 2},
        {32, gravity | ground | hidden, 2},
        {35, 0, 1},
        {38, gravity | ground, -1},
        {41, gravity | ground, -1},
        {43, contact, -1},
        {51, 0, 8},
        {53, contact | kept | carrier, 3},
        {58, gravity | ground, -1},
        {59, 0, 1},
        {61, 0, 1},
        {64, gravity | ground, -1},
        {65, ground, 1},
    };
    startLevel("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto* a = Runtime::make<cActor>();
        ASSERT_NE(a, nullptr);
        ShortArray* r = Runtime::newShortArray(7);
        ASSERT_NE(r, nullptr);
        r->fill({static_cast<jshort>(c.type), 1, 200, 200, 0, 0, 0});
        a->initFromParams(c.type, r);
        a->initByType();
        EXPECT_EQ(a->flags, c.flags);
        EXPECT_EQ(a->typeData ? a->typeData->length : -1, c.typeData);
    }
}

// Activated in the order 3, 3, 10, 29, 2: the walk meets the lower orders first, the newest first
// among equals; below 10000 an actor moves, below 10001 its update runs.
TEST_F(ActorListsTableTest, TheWalkFollowsTheOrdersItsTypesGet) {
    startLevel(record({3, 1, 200, 200, 0, 0}) + record({3, 2, 300, 200, 0, 0}) + record({10, 3, 400, 200, 0, 0}) +
               record({29, 4, 500, 200, 0, 0, 0, 0, 1}) + record({2, 5, 600, 200, 0, 0}));
    for (jint id = 1; id <= 5; ++id) {
        cActor* a = actorById(id);
        ASSERT_NE(a, nullptr);
        if (a->hasFlag(cActor::kFlagActive)) a->deactivate(false);
    }
    for (jint id = 1; id <= 5; ++id) actorById(id)->activate();
    EXPECT_EQ(updateListIds(), (std::vector<jint>{4, 2, 1, 3, 5}));
    struct Case {
        jint id;
        bool moves, updated;
    };
    for (jint id : {1, 3, 5}) {
        cActor* a = actorById(id);
        a->speedX = 100 << 8;
        a->moveX = 777;   // a pending move the walk must not apply where the actor does not move
        a->stateTime = 0;
    }
    cGame::updateActors(cActor::kListUpdate);
    // 100 px/s for 12/256 s: (25600 * 12 + 128) >> 8 = 1200.
    for (Case c : {Case{1, true, true}, Case{3, false, true}, Case{5, false, false}}) {
        SCOPED_TRACE(c.id);
        cActor* a = actorById(c.id);
        EXPECT_EQ(a->x - ((100 + 100 * c.id) << 8), c.moves ? 1200 : 0);
        EXPECT_EQ(a->stateTime, c.updated ? 50 : 0);
    }
}

// Drawn head first from list 4: behind-flagged 0, type 29 48, type 30 49, the rest 50, the hero
// (drawn in front) 100, the submarine 101; on a race level the height orders them.
TEST_F(ActorListsTableTest, DrawOrderPutsTheHeroAfterTheCommonDepthAndBeforeTheSubmarine) {
    struct Case {
        const char* what;
        jint level;
        std::vector<jint> drawn;   // ids, head first
    };
    const Case cases[] = {
        {"by depth", 0, {5, 4, 3, 6, 2, 1, 7}},
        {"by height on a race level", 1, {7, 6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(c.level);
        startLevel("");
        struct Made {
            jint id, type, flags;
        };
        // Ids 2 and 6 share depth 50; 6, added later, comes first.
        const Made made[] = {{7, 36, 0},   {6, 3, 0},    {2, 42, 0}, {1, 1, cActor::kFlagFront},
                             {4, 29, 0},   {3, 30, 0},   {5, 13, cActor::kFlagBehind}};
        for (Made m : made) {
            CountingActor* a = countingActor(m.id, m.type);
            a->flags |= m.flags;
            a->y = (1000 - 100 * m.id) << 8;   // id 7 highest, id 1 lowest
        }
        // Added in another order: the hero first, then the submarine, then the rest.
        for (Made m : {made[3], made[0], made[2], made[5], made[1], made[4], made[6]})
            actorById(m.id)->addToList(cActor::kListDraw);
        std::vector<jint> drawn;
        for (cActor* a = cActor::listHead(cActor::kListDraw); a; a = a->nextIn(cActor::kListDraw))
            drawn.push_back(a->id);
        EXPECT_EQ(drawn, c.drawn);
    }
}

// The frame's collection links the draw list as insertion by depth makes it, in update order: by
// depth, the later of equal depths first. Zones of kind 12 are drawn whatever their players.
TEST_F(ActorListsTableTest, TheCollectedDrawListIsByDepthTheLaterOfEqualDepthsFirst) {
    class Zone final : public cActor {
    public:
        void paint() override {}
    };
    startLevel("");
    const jint front = cActor::kFlagFront, behind = cActor::kFlagBehind;
    // Each joins the update list at its head: the list is 1, 2, 3, 4, 5.
    for (auto [id, flags] : {std::pair{5, behind}, {4, front}, {3, 0}, {2, behind}, {1, 0}}) {
        auto* z = Runtime::make<Zone>();
        ASSERT_NE(z, nullptr);
        z->id = id;
        z->type = 5;
        z->flags = flags;
        z->params = Runtime::newShortArray(11);
        ASSERT_NE(z->params, nullptr);
        z->params->set(8, 12);
        z->addToList(cActor::kListUpdate);
    }
    cGame::collectVisibleActors();
    std::vector<jint> drawn;
    for (cActor* a = cActor::listHead(cActor::kListDraw); a; a = a->nextIn(cActor::kListDraw)) drawn.push_back(a->id);
    EXPECT_EQ(drawn, (std::vector<jint>{5, 2, 3, 1, 4}));
}

TEST_F(ActorListsTableTest, DeactivationKeepsTheKeptKindsActiveAndTellsWhatHappened) {
    struct Case {
        const char* what;
        jint type, kind, level;
        bool activeBefore, kill;
        bool activeAfter, inListAfter;
        int deactivated, killed;
    };
    const Case cases[] = {
        {"a plain actor", 3, 0, 0, true, false, false, false, 1, 0},
        {"a zone of record [8] = 2 stays active and updated", 5, 2, 0, true, false, true, true, 1, 0},
        {"a zone of record [8] = 0 on level 9 too", 5, 0, 9, true, false, true, true, 1, 0},
        {"but not on another level", 5, 0, 3, true, false, false, false, 1, 0},
        {"a zone of another kind", 5, 3, 0, true, false, false, false, 1, 0},
        {"type 51 keeps its place in the update list", 51, 0, 0, true, false, true, true, 1, 0},
        {"type 51 killed: still there, killed", 51, 0, 0, true, true, true, true, 1, 1},
        {"type 52 killed: gone", 52, 0, 0, true, true, false, false, 1, 1},
        {"killed while inactive: no message 7", 3, 0, 0, false, true, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseLevel(c.level);
        startLevel("");
        CountingActor* a = countingActor(4, c.type, c.kind);
        if (c.activeBefore) a->activate();
        a->deactivate(c.kill);
        EXPECT_EQ(a->hasFlag(cActor::kFlagActive), c.activeAfter);
        EXPECT_EQ(a->isInList(cActor::kListUpdate), c.inListAfter);
        EXPECT_EQ(a->hasFlag(cActor::kFlagKilled), c.kill);
        EXPECT_EQ(a->messages[cActor::kMsgDeactivated], c.deactivated);
        EXPECT_EQ(a->messages[cActor::kMsgKilled], c.killed);
        if (c.inListAfter) {
            a->stateTime = 0;
            cGame::updateActors(cActor::kListUpdate);
            EXPECT_EQ(a->stateTime, 50) << "still updated";
        }
    }
}

// A state of duration 0 lasts as long as its animation: one that loops for ever holds it, and a
// pending state waits with it.
TEST_F(ActorListsTableTest, AStateOfAnimationLengthWithALoopingAnimationNeverEndsByTime) {
    installSprite(1, 5, 2);
    startLevel(record({4, 1, 400, 240, cActor::kFlagKeptActive, 0}));
    cActor* a = actorById(1);
    ASSERT_NE(a, nullptr);
    a->setState(5);   // {5, 4, 0, 0, 1}
    a->player->SetAnimForced(4, -1, true);
    a->pendingState = 12;
    step(40);
    EXPECT_EQ(a->state, 5);
    a->player->SetAnimForced(4, 1, true);   // played once more, then over
    step(6);
    EXPECT_EQ(a->state, 12) << "the pending state, not the record's";
}

TEST_F(ActorListsTableTest, MessagesToTheCarriageCameraZoneAndTheUnlistedTypes) {
    // Carriages: 90 runs from (200, 100) to (500, 250) and takes the hook's pull; 91 is level
    // (record [8] = [10]) and only the strike moves it.
    installSprite(0, 1, 1);
    startLevel(record({1, 1, 600, 100, 0, 0, 0}) + record({7, 90, 200, 100, 0, 0, 0, 0, 0, 300, 150}) +
               record({7, 91, 200, 300, 0, 0, 0, 0, 50, 300, 50}) + record({11, 92, 100, 100, 0, 0, 0, 0}) +
               record({3, 93, 100, 100, 0, 0, 0}));
    cActor* hero = cGame::s_hero;
    ASSERT_NE(hero, nullptr);
    cActor* sloped = actorById(90);
    cActor* level = actorById(91);
    ASSERT_NE(sloped, nullptr);
    ASSERT_NE(level, nullptr);
    struct Case {
        const char* what;
        cActor* carriage;
        jint message;
        bool heroLeft;
        jint state, angle, speedX, accelX;   // -1 state: unchanged
    };
    const jint s = 0;   // state of a carriage left alone
    const Case cases[] = {
        // Along its own angle: 100 px/s and 400 px/s² on the sloped line (angle 18: cos 230.4...).
        {"pull on a level carriage: nothing", level, 100, false, s, -1, 0, 0},
        {"coast on a level carriage: nothing", level, 101, false, s, -1, 0, 0},
        {"strike, hero facing right: back against it", level, 102, false, 158, 128, -400 << 8, 800 << 8},
        {"strike, hero facing left", level, 102, true, 158, 256, 400 << 8, -800 << 8},
        {"strike on a sloped carriage: nothing", sloped, 102, false, s, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* k = c.carriage;
        k->state = s;
        const jint angle = k->angle;
        k->speedX = k->accelX = 0;
        hero->setFlipped(c.heroLeft);
        k->onMessage(hero, c.message, 0, 0, 0);
        EXPECT_EQ(k->state, c.state);
        EXPECT_EQ(k->angle, c.angle < 0 ? angle : c.angle);
        EXPECT_EQ(k->speedX, c.speedX);
        EXPECT_EQ(k->accelX, c.accelX);
    }
    // The pull and the coast move the sloped one along its angle.
    sloped->onMessage(hero, 100, 0, 0, 0);
    EXPECT_EQ(sloped->behaviourSpeed, Z::T135);
    EXPECT_EQ(sloped->speedX, (cGame::cos(sloped->angle) * Z::T135) >> 8);
    EXPECT_EQ(sloped->accelX, (cGame::cos(sloped->angle) * Z::T136) >> 8);
    EXPECT_EQ(Z::T135, 100 << 8);
    EXPECT_EQ(Z::T136, 400 << 8);
    sloped->onMessage(hero, 101, 0, 0, 0);
    EXPECT_EQ(sloped->accelX, 0);
    EXPECT_EQ(sloped->accelY, 0);
    // While the hero's shot plays, the strike does nothing.
    level->state = s;
    cHero::s_shotEffect = actorById(93);
    level->onMessage(hero, 102, 0, 0, 0);
    EXPECT_EQ(level->state, s);
    cHero::s_shotEffect = nullptr;

    // A camera zone that does not hold the camera goes back to state 0 and leaves the camera alone.
    cActor* zone = actorById(92);
    ASSERT_NE(zone, nullptr);
    zone->activate();
    zone->state = 194;
    cGame::s_cameraLock = 1;
    cGame::s_cameraZone = nullptr;
    zone->deactivate(false);
    EXPECT_EQ(zone->state, 0);
    EXPECT_EQ(cGame::s_cameraLock, 1);
    // Holding it, it lets go: mode 2 and no holder.
    zone->activate();
    zone->state = 194;
    cGame::s_cameraZone = zone;
    zone->deactivate(false);
    EXPECT_EQ(cGame::s_cameraLock, 2);
    EXPECT_EQ(cGame::s_cameraZone, nullptr);

    // A type with no behaviour of its own keeps none.
    EXPECT_EQ(actorById(93)->behaviourId, -1);
}

TEST_F(ActorListsTableTest, SharedArithmeticOfDistancesRectanglesAndFacing) {
    struct Distance {
        jint dx, dy, d;
    };
    // (246 a + 102 b) >> 8 with a the larger magnitude.
    for (Distance c : {Distance{300, 400, 503}, Distance{-400, 300, 503}, Distance{0, -256, 246}, Distance{0, 0, 0},
                       Distance{256, 256, 348}}) {
        EXPECT_EQ(cActor::approxDistance(c.dx, c.dy), c.d) << c.dx << ", " << c.dy;
    }
    startLevel("");
    auto rect = [](jint l, jint t, jint r, jint b) {
        IntArray* a = Runtime::newIntArray(4);
        a->fill({l, t, r, b});
        return a;
    };
    struct Overlap {
        const char* what;
        std::vector<jint> a, b;
        bool overlap;
    };
    const Overlap overlaps[] = {
        {"sharing an edge", {0, 0, 10, 10}, {10, 0, 20, 10}, true},
        {"sharing a corner", {0, 0, 10, 10}, {10, 10, 20, 20}, true},
        {"one apart", {0, 0, 10, 10}, {11, 0, 20, 10}, false},
        {"a degenerate one inside", {0, 0, 10, 10}, {5, 2, 5, 8}, false},
        {"inside a degenerate one", {5, 2, 5, 8}, {0, 0, 10, 10}, false},
    };
    for (const Overlap& c : overlaps) {
        EXPECT_EQ(cActor::rectsOverlap(rect(c.a[0], c.a[1], c.a[2], c.a[3]), rect(c.b[0], c.b[1], c.b[2], c.b[3])),
                  c.overlap)
            << c.what;
    }
    installSprite(1, 1, 1);
    startLevel(record({4, 1, 100, 100, 0, 0, 0}));
    cActor* a = actorById(1);
    ASSERT_NE(a, nullptr);
    a->setFlipped(false);
    EXPECT_EQ(a->facingValue(5), 5);
    a->setFlipped(true);
    EXPECT_EQ(a->facingValue(5), -5);
}

}  // namespace
