// Z's constant tables after the start-up steps that build them, in their start-up order: spot
// checks where a value is easy to get wrong and the invariants the readers rely on.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "actors/actor_kinds.h"
#include "actors/z.h"
#include "actors/z_table_sizes.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "tests/support/test_world.h"

namespace {

// Sets up the fixture by running the seven Z builders in the same relative order the start-up
// sequence uses, because some read what an earlier one left. buildTuningConstants, for instance,
// scales by the FP_SHIFT that setFixedPointConstants has just set.
class ZTablesTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Z::buildUpdateOrderPairs();
        Z::setFixedPointConstants();
        Z::buildTuningConstants();
        Z::copyAngleConstants();
        Z::buildBehaviourTables();
        Z::buildEnemyParamTables();
        Z::buildTypeSpriteMap();
    }

    // The tables keep each record as a ShortArray entry of an ObjectArray. values copies one
    // record into a vector so a whole record can be compared in one EXPECT_EQ.
    static ShortArray* record(ObjectArray* table, jint i) { return static_cast<ShortArray*>(table->get(i)); }
    static std::vector<jint> values(ShortArray* r) {
        std::vector<jint> v;
        for (jint i = 0; i < r->length; ++i) v.push_back(r->get(i));
        return v;
    }
    // As the actor's set-up reads the pairs: the first pair of the type, else 50.
    static jint updateOrderOf(jint type) {
        // The bound i + 1 < length stops a trailing odd entry from being read as a type with no
        // order. The scan returns on the first match, so an earlier pair would win over a later
        // one. A type with no pair, such as 3 or 57, falls back to 50.
        for (jint i = 0; i + 1 < Z::s_updateOrders->length; i += 2)
            if (Z::s_updateOrders->get(i) == type) return Z::s_updateOrders->get(i + 1);
        return 50;
    }
};

TEST_F(ZTablesTest, UpdateOrdersPairEachTypeOnceWithItsOrder) {
    ASSERT_NE(Z::s_updateOrders, nullptr);
    ASSERT_EQ(Z::s_updateOrders->length, 60);
    std::set<jint> types;
    // insert reports false when a type is already in the set. Each type therefore appears once,
    // and the first-match lookup has only one answer for it.
    for (jint i = 0; i < 60; i += 2) EXPECT_TRUE(types.insert(Z::s_updateOrders->get(i)).second) << "type twice at " << i;
    struct Case {
        jint type;
        jint order;
    };
    // Types 3 and 57 have no pair and show the default of 50. The others read their own pair.
    const Case cases[] = {{5, 49}, {6, 50}, {2, 10001}, {15, 10001}, {10, 10000}, {18, 10000}, {20, 50},
                          {54, 49}, {3, 50}, {57, 50}, {61, 50}};
    for (const Case& c : cases) EXPECT_EQ(updateOrderOf(c.type), c.order) << "type " << c.type;
    // The thirty pairs, whatever their order: first match wins and no type appears twice.
    const std::map<jint, jint> given = {{1, 50},  {2, 10001},  {4, 50},     {5, 49},     {6, 50},     {7, 50},
                                        {8, 50},  {9, 50},     {10, 10000}, {11, 10000}, {12, 50},    {13, 50},
                                        {14, 50}, {15, 10001}, {16, 50},    {17, 50},    {18, 10000}, {19, 50},
                                        {21, 50}, {20, 50},    {22, 50},    {23, 50},    {58, 50},    {59, 50},
                                        {60, 50}, {61, 50},    {29, 49},    {30, 49},    {53, 49},    {54, 49}};
    std::map<jint, jint> built;
    // Collecting the pairs into a map compares them without regard to their order in the array.
    // The uniqueness check above means no pair is overwritten here.
    for (jint i = 0; i < 60; i += 2) built[Z::s_updateOrders->get(i)] = Z::s_updateOrders->get(i + 1);
    EXPECT_EQ(built, given);
}

TEST_F(ZTablesTest, FixedPointAndTuningConstantsAreEightEightWithTheirSigns) {
    EXPECT_EQ(Z::FP_SHIFT, 8);
    EXPECT_EQ(Z::DIST_1000PX, 1000 << 8);
    EXPECT_EQ(Z::HALF_WIDTH, 500 << 8);
    EXPECT_EQ(Z::DIST_36000PX, 36000 << 8);
    struct Case {
        const char* name;
        jint value;
        jint pixels;
    };
    const Case cases[] = {{"GRAVITY", Z::GRAVITY, 2000}, {"T85", Z::T85, -160}, {"T86", Z::T86, 100},
                          {"T98", Z::T98, -200}, {"T99", Z::T99, 200}, {"T122", Z::T122, 200},
                          {"T135", Z::T135, 100}, {"T136", Z::T136, 400}, {"T138", Z::T138, 400},
                          {"T139", Z::T139, 800}, {"T152", Z::T152, 50}, {"T156", Z::T156, 450},
                          {"T157", Z::T157, 550}, {"T187", Z::T187, 160}, {"T188", Z::T188, -100},
                          {"BOUNCE_SPEED", Z::BOUNCE_SPEED, -900}, {"TARGET_HEIGHT_RANGE", Z::TARGET_HEIGHT_RANGE, 170},
                          {"AIM_POINT_DROP", Z::AIM_POINT_DROP, 90}, {"HERO_SLOPE_ACCEL", Z::HERO_SLOPE_ACCEL, 200},
                          {"HERO_SLIDE_FRICTION", Z::HERO_SLIDE_FRICTION, 800}};
    // With FP_SHIFT at 8 each constant is its pixel value times 256, and the sign is kept. For
    // example, 2000 gives 512000 and -900 gives -230400.
    for (const Case& c : cases) EXPECT_EQ(c.value, c.pixels * 256) << c.name;
    EXPECT_EQ(Z::GRAVITY, 512000);
    EXPECT_EQ(Z::BOUNCE_SPEED, -230400);
}

TEST_F(ZTablesTest, TuningConstantsFollowTheShiftSetBeforeThem) {
    // buildTuningConstants reads the shift each time it runs. With 4, GRAVITY becomes 2000 << 4 =
    // 32000 and T85 becomes -160 × 16 = -2560. Resetting the shift and rebuilding returns to
    // 512000.
    Z::FP_SHIFT = 4;
    Z::buildTuningConstants();
    EXPECT_EQ(Z::GRAVITY, 2000 << 4);
    EXPECT_EQ(Z::T85, -160 * 16);
    Z::setFixedPointConstants();
    Z::buildTuningConstants();
    EXPECT_EQ(Z::GRAVITY, 512000);
}

TEST_F(ZTablesTest, DirectionsCopyTheGameAnglesFullTurnFirst) {
    // DIR_RIGHT holds the full turn, 256, not 0. The other directions hold a quarter, a half and
    // three quarters.
    EXPECT_EQ(Z::DIR_RIGHT, 256);
    EXPECT_EQ(Z::DIR_DOWN, 64);
    EXPECT_EQ(Z::DIR_LEFT, 128);
    EXPECT_EQ(Z::DIR_UP, 192);
    EXPECT_EQ(Z::C17, 17);
    EXPECT_EQ(Z::C58, 58);
    EXPECT_EQ(Z::C88, 88);
    // Copies, not constants: whatever the game's statics hold when the step runs.
    cGame::s_angleQuarter = 1;
    cGame::s_angleHalf = 2;
    cGame::s_angleThreeQuarters = 3;
    cGame::s_angleFullTurn = 4;
    Z::copyAngleConstants();
    EXPECT_EQ(Z::DIR_RIGHT, 4);
    EXPECT_EQ(Z::DIR_DOWN, 1);
    EXPECT_EQ(Z::DIR_LEFT, 2);
    EXPECT_EQ(Z::DIR_UP, 3);
}

// s_behaviours indexes only the first kBehaviourIds tables. s_behaviourTables also holds the
// tables after them, which no id reaches.
TEST_F(ZTablesTest, BehaviourIndexHoldsTheFirstThirtyOneTablesWithTheirRecordCounts) {
    ASSERT_NE(Z::s_behaviours, nullptr);
    ASSERT_EQ(Z::s_behaviours->length, z_table_sizes::kBehaviourIds);  // 31 ids, and one more per new kind's table
    ASSERT_GE(Z::s_behaviours->length, 31);
    // The first 31 ids' record counts, then the two unreached tables, which stay last when a new
    // kind's table joins the index.
    const jint counts[] = {42, 9, 8, 7, 4, 1, 5, 4, 3, 2, 2, 3, 6, 2, 5, 6,
                           5, 7, 2, 4, 5, 2, 2, 7, 7, 3, 3, 5, 9, 0, 2};
    const jint unreachedCounts[] = {10, 2};
    // counts checks the first 31 tables. unreachedCounts is read at t - kBehaviourIds, so the
    // first table past the index reads entry 0.
    for (jint t = 0; t < z_table_sizes::kBehaviourTables; ++t) {
        SCOPED_TRACE(t);
        ObjectArray* table = Z::s_behaviourTables[t];
        ASSERT_NE(table, nullptr);
        if (t < 31) {
            EXPECT_EQ(table->length, counts[t]);
        }
        if (t >= z_table_sizes::kBehaviourIds) {
            EXPECT_EQ(table->length, unreachedCounts[t - z_table_sizes::kBehaviourIds]);
        }
        if (t < z_table_sizes::kBehaviourIds) {
            EXPECT_EQ(Z::s_behaviours->get(t), table);
        } else {
            // An unreached table is compared against every index entry, so no id can lead to it.
            for (jint i = 0; i < z_table_sizes::kBehaviourIds; ++i) EXPECT_NE(Z::s_behaviours->get(i), table) << "an unreached table in the index";
        }
        // Every record of every table has five fields.
        for (jint i = 0; i < table->length; ++i) EXPECT_EQ(record(table, i)->length, 5);
    }
    // These spot-check three whole records: the last of table 0's 42 records, and the second
    // record of table 30 and of the last table.
    EXPECT_EQ(values(record(Z::s_behaviourTables[0], 41)), (std::vector<jint>{138, 60, 0, -1, -1}));
    EXPECT_EQ(values(record(Z::s_behaviourTables[30], 1)), (std::vector<jint>{4, 4, 0, -1, 0}));
    EXPECT_EQ(values(record(Z::s_behaviourTables[z_table_sizes::kBehaviourTables - 1], 1)), (std::vector<jint>{4, 1, 0, -1, 1}));
}

TEST_F(ZTablesTest, StateSearchFindsTheFirstRecordOfAState) {
    // Searches the way a state search does: a linear scan returns the first record whose field 0
    // is the state. An empty vector means no record has it, as for table 29, which has 0 records.
    const auto find = [](jint id, jint state) -> std::vector<jint> {
        auto* table = static_cast<ObjectArray*>(Z::s_behaviours->get(id));
        for (jint i = 0; i < table->length; ++i)
            if (record(table, i)->get(0) == state) return values(record(table, i));
        return {};
    };
    EXPECT_EQ(find(0, 136), (std::vector<jint>{136, 55, 0, -1, -2}));  // the hero dies after animation 55
    EXPECT_EQ(find(0, 130), (std::vector<jint>{130, 59, 800, -1, 0}));
    EXPECT_EQ(find(28, 167), (std::vector<jint>{167, 7, -1, -1, -1}));  // the one negative duration
    EXPECT_EQ(find(1, 153), (std::vector<jint>{153, 2, 0, 200, -1}));
    EXPECT_TRUE(find(29, 0).empty());
}

// Every next state is none, die, or a state of the same table, except the four next states kept as
// given that no record of their table holds.
TEST_F(ZTablesTest, NextStatesStayInsideTheirTable) {
    // Each entry pairs a table number with a next state that none of that table's records holds.
    const std::set<std::pair<jint, jint>> dangling = {{9, 0}, {11, 0}, {19, 0}, {21, 147}};
    std::set<std::pair<jint, jint>> found;
    for (jint t = 0; t < z_table_sizes::kBehaviourTables; ++t) {
        ObjectArray* table = Z::s_behaviourTables[t];
        std::set<jint> states;
        for (jint i = 0; i < table->length; ++i) states.insert(record(table, i)->get(0));
        for (jint i = 0; i < table->length; ++i) {
            const std::vector<jint> r = values(record(table, i));
            SCOPED_TRACE(testing::Message() << "table " << t << " record " << i);
            // Field 1 may go down to -4 and field 3 down to -1, but no lower.
            EXPECT_GE(r[1], -4);
            EXPECT_GE(r[3], -1);
            // A non-negative field 4 that is not among the table's own states is collected. Any
            // other field 4 must be at least -2. Because the collected set must equal the four
            // listed pairs exactly, a new dangling state or one that now resolves both fail the
            // test.
            if (r[4] >= 0 && !states.count(r[4])) {
                found.insert({t, r[4]});
            } else {
                EXPECT_GE(r[4], -2);
            }
        }
    }
    EXPECT_EQ(found, dangling);
}

TEST_F(ZTablesTest, EnemyParamsListTheSameTypesFromSixtyFiveDown) {
    ASSERT_NE(Z::s_enemyParams1, nullptr);
    ASSERT_NE(Z::s_enemyParams2, nullptr);
    // One record per kind with enemy numbers.
    ASSERT_EQ(Z::s_enemyParams1->length, z_table_sizes::kEnemyParamRecords);
    ASSERT_EQ(Z::s_enemyParams2->length, z_table_sizes::kEnemyParamRecords);
    // Keyed by type, so each type's pair of records from the two tables can be looked up directly.
    std::map<jint, std::pair<std::vector<jint>, std::vector<jint>>> byType;
    for (jint i = 0; i < z_table_sizes::kEnemyParamRecords; ++i) {
        const std::vector<jint> one = values(record(Z::s_enemyParams1, i));
        const std::vector<jint> two = values(record(Z::s_enemyParams2, i));
        ASSERT_EQ(one.size(), 4u);
        // Both tables list the same type in the same row, so a reader can walk them in step.
        EXPECT_EQ(one[0], two[0]) << i;
        EXPECT_TRUE(byType.emplace(one[0], std::make_pair(one, two)).second) << "type twice: " << one[0];
        if (i > 0) {
            // Types strictly fall from row to row, which also rules out a repeated type.
            EXPECT_LT(one[0], record(Z::s_enemyParams1, i - 1)->get(0)) << i;
        }
    }
    // The map's first key is its smallest type, which must be 1. Type 65 must be present.
    EXPECT_EQ(byType.begin()->first, 1);
    EXPECT_EQ(byType.count(65), 1u);
    EXPECT_EQ(byType[9].first, (std::vector<jint>{9, 1000, 5, 3000}));
    EXPECT_EQ(byType[9].second, (std::vector<jint>{9, 2500, 10, 3000}));
    EXPECT_EQ(byType[25].second, (std::vector<jint>{25, 70, 10, 100}));
    EXPECT_EQ(byType[51].first, (std::vector<jint>{51, 2000, 0, 10000}));
    EXPECT_EQ(byType[1].second, (std::vector<jint>{1, 100, 50, 0}));
}

TEST_F(ZTablesTest, TypeSpriteMapCoversTypesZeroToFiftySevenWithSlotsOfTheSpriteTable) {
    ASSERT_NE(Z::s_typeSprite, nullptr);
    ASSERT_EQ(Z::s_typeSprite->length, actor_kinds::kSpriteMapTypes);  // types 0..57, and placed kinds past them
    ASSERT_GE(Z::s_typeSprite->length, 58);
    for (jint type = 0; type < Z::s_typeSprite->length; ++type) {
        // Each entry is -1 or a slot from 0 to 40 of the game's sprite table.
        EXPECT_GE(Z::s_typeSprite->get(type), -1) << type;
        EXPECT_LT(Z::s_typeSprite->get(type), 41) << type;  // the game's sprite table has 41 slots
    }
    struct Case {
        jint type;
        jint slot;
    };
    // Types 0, 44 and 57 map to -1. Types 39 and 43 share slot 19.
    const Case cases[] = {{0, -1}, {1, 0}, {13, 9}, {34, 0}, {39, 19}, {43, 19}, {44, -1}, {53, 38}, {57, -1}};
    for (const Case& c : cases) EXPECT_EQ(Z::s_typeSprite->get(c.type), c.slot) << "type " << c.type;
}

// The game reads the behaviour index and the sprite map through its own copies.
TEST_F(ZTablesTest, GameCopiesTheBehaviourIndexAndSpriteMap) {
    // The game's fields point at the same arrays as Z's, not at duplicates, so a change in one
    // table is seen through the other.
    cGame::copyActorTables();
    EXPECT_EQ(cGame::s_behaviours, Z::s_behaviours);
    EXPECT_EQ(cGame::s_typeSprite, Z::s_typeSprite);
    EXPECT_NE(cGame::s_behaviours, nullptr);
    // Looked up at type + offset; none outside the map's types 0..57.
    struct Case {
        jint type, offset, slot;
    };
    // The lookup uses type + offset, so 1 + 12 reads type 13's slot, 9, and 60 - 3 reads type 57's
    // slot, -1. Sums outside 0..57, such as 58, -1 or the largest jint plus one, give -1.
    for (const Case& c : {Case{1, 0, 0}, Case{13, 0, 9}, Case{1, 12, 9}, Case{53, 0, 38}, Case{57, 0, -1},
                          Case{58, 0, -1}, Case{60, -3, -1}, Case{-1, 0, -1}, Case{2147483647, 1, -1}}) {
        EXPECT_EQ(cGame::getTypeSprite(c.type, c.offset), c.slot) << c.type << " + " << c.offset;
    }
}

}  // namespace
