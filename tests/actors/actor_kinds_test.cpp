// Every actor kind is whole: the rows of actors/actor_kinds.h against what the game makes of them.
// A kind added by half (an enemy without hit points, a behaviour without a sprite to play it, an
// enemy without its routine) fails here rather than running silently as a plain actor.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "actors/actor_kinds.h"
#include "actors/cenemy.h"

namespace {

using actor_kinds::ActorKind;
using actor_kinds::kActorKinds;

std::string what(const ActorKind& k) { return "type " + std::to_string(k.type) + (k.name ? std::string(" ") + k.name : ""); }

TEST(ActorKindsTest, EveryKindIsWhole) {
    std::set<std::string_view> names;
    for (const ActorKind& k : kActorKinds) {
        SCOPED_TRACE(what(k));
        if (k.placed) {
            EXPECT_NE(k.made, actor_kinds::kNoClass) << "a level may place it, but it makes nothing";
        }
        if (k.made != actor_kinds::kNoClass) {
            EXPECT_NE(k.setUp.motion, actor_kinds::kUnsaid) << "its set-up does not say how it meets the ground";
        }
        EXPECT_GE(k.setUp.typeData, 0);
        if (k.setUp.updateOrder != actor_kinds::kNoPair) {
            EXPECT_GT(k.setUp.updateOrder, 0);
        }
        if (k.made == actor_kinds::kEnemy) {
            ASSERT_TRUE(actor_kinds::hasStats(k)) << "an enemy without hit points, damage and score";
            EXPECT_GE(k.normal.hitPoints, 1);
            EXPECT_GE(k.hard.hitPoints, 1);
            if (k.placed && k.behaviour != actor_kinds::kNoBehaviour) {
                EXPECT_TRUE(cEnemy::hasRoutine(k.type)) << "an enemy with a behaviour table but no routine";
            }
        }
        if (actor_kinds::hasStats(k)) {
            EXPECT_GE(k.normal.damage, 0);
            EXPECT_GE(k.hard.score, 0);
        }
        if (k.behaviour != actor_kinds::kNoBehaviour) {
            EXPECT_GE(k.behaviour, 0);
            // Without a sprite a placed actor gets no player, so it never chooses its behaviour.
            if (k.placed) {
                EXPECT_NE(actor_kinds::spriteOf(k.type), actor_kinds::kNoSprite) << "a behaviour no sprite plays";
            }
        }
        if (k.sprite != actor_kinds::kNoSprite) {
            EXPECT_TRUE(k.placed) << "only placed kinds take their sprite from the map";
            EXPECT_GE(k.sprite, 0);
            EXPECT_LT(k.sprite, 41) << "the game's sprite table has 41 slots";
        }
        if (k.name) {
            EXPECT_TRUE(names.insert(k.name).second) << "a name twice";
            EXPECT_TRUE(k.placed) << "a named kind a level cannot place";
            EXPECT_NE(std::string_view(k.name).substr(0, 4), "type") << "typeN names the unnamed kinds";
        } else {
            EXPECT_STREQ(k.fields, "") << "fields of a kind without a name are written p7, p8, ...";
        }
        // Fields: words of letters, digits and '-', a leading '@' (an id) and a trailing '?' (optional).
        std::string_view rest = k.fields;
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            std::string_view word = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
            ASSERT_FALSE(word.empty()) << "two spaces in the fields";
            if (word.front() == '@') word.remove_prefix(1);
            if (word.back() == '?') word.remove_suffix(1);
            ASSERT_FALSE(word.empty());
            for (char c : word) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << word;
        }
    }
}

// The game gave gravity and ground contact through two 64-bit type masks, bit t & 63 for type t (a
// type past 63 shared the bit of type - 64): gravity for 8, 9, 26, 31, 32, 38, 41, 58, ground contact
// for those and 1 and 27. The set-up now reads each row's motion; the game's 66 rows, made into the
// masks as the game made them, give its masks back, and each of them (64 and 65 through their wrapped
// bits) reads from its row what it read from them.
TEST(ActorKindsTest, SetUpMasksAreTheGameOnes) {
    constexpr int kGameTypes = 66;
    constexpr unsigned long long kGravityTypes = 0x0400024184000300ULL, kGroundTypes = 0x040002418C000302ULL;
    ASSERT_GE(actor_kinds::kActorKindCount, kGameTypes);
    unsigned long long gravity = 0, ground = 0;
    for (int t = 0; t < kGameTypes; ++t) {
        SCOPED_TRACE(what(kActorKinds[t]));
        const actor_kinds::Motion motion = kActorKinds[t].setUp.motion;
        const unsigned long long bit = 1ULL << (t & 63);
        if (actor_kinds::hasGravity(motion)) gravity |= bit;
        if (actor_kinds::hasGround(motion)) ground |= bit;
        EXPECT_EQ(actor_kinds::hasGravity(motion), (kGravityTypes & bit) != 0);
        EXPECT_EQ(actor_kinds::hasGround(motion), (kGroundTypes & bit) != 0);
    }
    EXPECT_EQ(gravity, kGravityTypes);
    EXPECT_EQ(ground, kGroundTypes);
}

// The numbers the game was built with: a row edited by mistake shows here.
TEST(ActorKindsTest, KnownKindsKeepTheirNumbers) {
    struct Case {
        int type;
        actor_kinds::ActorClass made;
        int sprite, behaviour, hitPoints1, hitPoints2;
    };
    using enum actor_kinds::ActorClass;
    const Case cases[] = {
        {1, kHero, 0, 0, 100, 100},    {4, kEnemy, 1, 1, 50, 50},       {7, kActor, 4, 4, -1, -1},
        {9, kEnemy, 6, 3, 1000, 2500}, {14, kEnemy, 10, 9, 100, 100},   {36, kSubmarine, 29, 21, -1, -1},
        {44, kEnemy, -1, -1, 100, 100}, {51, kEnemy, 38, 28, 2000, 2000}, {53, kActor, 38, -1, -1, -1},
        {65, kEnemy, -1, 29, 30, 50},
    };
    for (const Case& c : cases) {
        const ActorKind& k = kActorKinds[c.type];
        SCOPED_TRACE(what(k));
        EXPECT_EQ(k.made, c.made);
        EXPECT_EQ(k.sprite, c.sprite);
        EXPECT_EQ(k.behaviour, c.behaviour);
        EXPECT_EQ(k.normal.hitPoints, c.hitPoints1);
        EXPECT_EQ(k.hard.hitPoints, c.hitPoints2);
    }
    EXPECT_EQ(cEnemy::behaviourIdOf(9), 3);
    EXPECT_EQ(cEnemy::behaviourIdOf(7), -1) << "type 7's behaviour is cActor's, not cEnemy's";
    for (int t : {16, 17, 26, 27, 50, 58, 59, 60, 65}) EXPECT_FALSE(actor_kinds::isPlaced(t)) << t;
    for (int t : {1, 2, 3, 44, 57}) EXPECT_TRUE(actor_kinds::isPlaced(t)) << t;
}

}  // namespace
