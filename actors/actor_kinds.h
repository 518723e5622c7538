// One row per actor type: everything about a kind that is data. The game makes actors, maps types
// to sprites and behaviour ids, sets them up and fills enemies' hit points from it; the level compiler
// takes the names and record fields from it; the content checker and docs/level_source.md are held to
// it by tests. What a kind does is its cases in the per-type code (docs/architecture.md, "An actor
// kind"). Plain ints, no runtime types, so the tools read the same rows.
// Invariant: row t describes type t, for every t below kActorKindCount.
#pragma once

#include <iterator>

#include "actors/actor_names.h"

namespace actor_kinds {

using enum actor_names::Flag;

// The class a record (or a spawn) of the type makes.
enum class ActorClass : unsigned char { kNoClass, kActor, kHero, kEnemy, kSubmarine };
using enum ActorClass;

// How an actor of the kind meets the level from the start: gravity (flag 4096) and ground contact
// with the platforms (flag 1024), which the set-up gives from the row at any type number.
enum class Motion : unsigned char {
    kUnsaid,       // the row does not say: only for type 0, which makes nothing
    kFree,         // neither: it goes where its routine moves it, through the platforms
    kGroundOnly,   // stopped by the platforms, not pulled down
    kFalls,        // pulled down and stands on the platforms: a walker
};
using enum Motion;

// An enemy's numbers at one difficulty (the hero's own row gives its hit points too).
struct EnemyStats {
    short hitPoints, damage, score;
};
inline constexpr EnemyStats kNoStats = {-1, -1, -1};
inline constexpr int kNoSprite = -1, kNoBehaviour = -1;
// The draw list's depth of a kind that gives none (higher draws later, over the rest).
inline constexpr int kDefaultDepth = 50;
// The update order of a kind without a pair in the update-order table.
inline constexpr int kDefaultUpdateOrder = 50, kNoPair = -1;

// A collision box in whole pixels about the actor's position; kNoBox (empty): none of its own.
struct Box {
    short left, top, right, bottom;
};
inline constexpr Box kNoBox = {};
constexpr bool hasBox(const Box& b) { return b.left < b.right && b.top < b.bottom; }

// What cActor::initByType gives every actor of the kind before its own case, which does what
// depends on the record, the level or the game.
struct SetUp {
    Motion motion;
    int flags;                 // further flags it starts with (kFlagFront, ...)
    int typeData;              // length of the typeData it starts with, 0 none (or its case makes it)
    int updateOrder = kNoPair;  // its pair in Z::s_updateOrders; kNoPair: none, it gets 50
    Box box = kNoBox;          // its collision box; kNoBox: its case of updateBoxes measures one
};

struct ActorKind {
    int type;
    // The name level sources use; null: written `typeN`, with fields p7, p8, ...
    const char* name;
    ActorClass made;
    // Whether a level record may place it (the others are made during play, or by nothing).
    bool placed;
    int sprite;      // sprite slot (item of the sprites pack) of a placed type, kNoSprite for none
    int behaviour;   // the behaviour id its class gives on event 3, kNoBehaviour for none
    EnemyStats normal, hard;  // difficulty 1 and any other; kNoStats: no parameter record
    // Record value 6 is the width of its box (value 7 its height), not an animation.
    bool boxed;
    // The record values it reads from index 7 on, in order, by name: a trailing '?' may be left out
    // (written 0), a leading '@' holds an id of an actor or trigger (0 names none).
    const char* fields;
    SetUp setUp;
    int depth = kDefaultDepth;  // its place in the draw list, unless a flag puts it in front or behind
};

inline constexpr ActorKind kActorKinds[] = {
    // type, name, class, placed, sprite, behaviour, stats at difficulty 1, at others, boxed, fields,
    // set-up {motion, flags, typeData, update order, box}, depth
    {0, nullptr, kNoClass, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kUnsaid, 0, 0}},
    {1, "hero", kHero, true, 0, 0, {100, 50, 0}, {100, 50, 0}, false, "", {kGroundOnly, kFlagFront, 0, 50}},
    {2, "platform", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "polyline box-left box-top box-width box-height", {kFree, 0, 0, 10001}},
    {3, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {4, "charger", kEnemy, true, 1, 1, {50, 5, 50}, {50, 10, 50}, false, "rect-left rect-top rect-width rect-height carries?", {kFree, 0, 0, 50}},
    {5, "zone", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height kind a? b?", {kFree, 0, 0, 49}},
    {6, "geyser", kActor, true, 3, kNoBehaviour, kNoStats, kNoStats, false, "left top inner-left unused inner-right bottom right", {kFree, kFlagBehind, 7, 50}},
    {7, "carriage", kActor, true, 4, 4, kNoStats, kNoStats, false, "from-x from-y to-x to-y", {kFree, 0, 5, 50}},
    {8, "grabber", kEnemy, true, 5, 2, {90, 5, 100}, {110, 10, 100}, false, "range-left unused? range-width", {kFalls, 0, 0, 50, {-40, -50, 40, 0}}},
    {9, "rock-giant", kEnemy, true, 6, 3, {1000, 5, 3000}, {2500, 10, 3000}, false, "", {kFalls, 0, 2, 50, {-36, -120, 36, 0}}},
    {10, "switch", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height condition count @watch-1? @watch-2? @watch-3? @target-1? @target-2? @target-3? action?", {kFree, 0, 0, 10000}},
    {11, "camera-zone", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height mode shift-x? shift-y? unused? clamp?", {kFree, 0, 0, 10000}},
    {12, "pickup", kActor, true, 7, 5, kNoStats, kNoStats, false, "", {kFree, 0, 0, 50}},
    {13, "pulse", kActor, true, 9, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, kFlagBehind, 0, 50}},
    {14, "racer", kEnemy, true, 10, 9, {100, 0, 0}, {100, 0, 0}, false, "", {kFree, 0, 4, 50}},
    {15, "carrier", kActor, true, 11, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 10001, {-20, -20, 20, 20}}},
    {16, nullptr, kEnemy, false, kNoSprite, 6, {300, 5, 5000}, {300, 10, 5000}, false, "", {kFree, 0, 0, 50}},
    {17, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 50}},
    {18, "warp-door", kActor, true, 12, kNoBehaviour, kNoStats, kNoStats, false, "box-left box-top box-width box-height @destination @room disabled basic-mode dest-x dest-y unused? exit", {kFree, 0, 1, 10000}},
    {19, "obstacle", kActor, true, 14, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 50}},
    {20, "collectable", kActor, true, 16, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 50}},
    {21, "rival", kEnemy, true, 17, 11, {10000, 0, 8000}, {10000, 0, 8000}, false, "", {kFree, kFlagKeptActive, 4, 50}},
    {22, "prop", kActor, true, 18, kNoBehaviour, kNoStats, kNoStats, false, "rect-left rect-top rect-width rect-height", {kFree, 0, 0, 50}},
    {23, "guarded-target", kEnemy, true, 20, 10, {50, 0, 0}, {90, 0, 0}, false, "@wakes @guard", {kFree, 0, 0, 50}},
    {24, "hazard", kActor, true, 22, 12, kNoStats, kNoStats, false, "extent-x extent-y kind interval pause", {kFree, 0, 0, kNoPair, {-20, -40, 20, 0}}},
    {25, "flyer", kEnemy, true, 23, 13, {50, 5, 100}, {70, 10, 100}, false, "rect-left rect-top rect-width rect-height", {kFree, 0, 2}},
    {26, nullptr, kActor, false, kNoSprite, kNoBehaviour, {300, 5, 150}, {300, 10, 150}, false, "", {kFalls, 0, 0}},
    {27, nullptr, kActor, false, kNoSprite, kNoBehaviour, {750, 5, 5000}, {750, 10, 5000}, false, "", {kGroundOnly, 0, 0}},
    {28, nullptr, kEnemy, true, 24, kNoBehaviour, {300, 5, 0}, {300, 10, 0}, false, "", {kFree, 0, 0}},
    {29, "lift", kActor, true, 25, 17, kNoStats, kNoStats, false, "travel mode @partner?", {kFree, kFlagContactKind | kFlagCarrier, 1, 49}, 48},
    {30, "gate", kActor, true, 26, 16, kNoStats, kNoStats, false, "lever @partner", {kFree, 0, 2, 49}, 49},
    {31, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {100, 0, 0}, {100, 0, 0}, false, "", {kFalls, 0, 0}},
    {32, "dropping-boss", kEnemy, true, 24, 15, {900, 5, 10000}, {900, 10, 10000}, false, "", {kFalls, kFlagHidden, 2, kNoPair, {-40, -120, 40, 0}}},
    {33, nullptr, kActor, true, 27, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {34, nullptr, kActor, true, 0, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {35, "watcher", kActor, true, 28, 18, kNoStats, kNoStats, false, "rect-left rect-top rect-width rect-height", {kFree, 0, 1}},
    {36, "submarine", kSubmarine, true, 29, 21, kNoStats, kNoStats, false, "", {kFree, 0, 0}, 101},
    {37, "spinner", kEnemy, true, 30, kNoBehaviour, {10, 5, 50}, {10, 10, 50}, false, "", {kFree, 0, 0, kNoPair, {-20, -20, 20, 20}}},
    {38, "patroller", kEnemy, true, 31, 19, {300, 5, 150}, {300, 10, 150}, false, "rect-left rect-top rect-width rect-height", {kFalls, 0, 0, kNoPair, {-60, -100, 60, 0}}},
    {39, "releaser", kActor, true, 19, 22, kNoStats, kNoStats, false, "@drop-1? @drop-2? @drop-3? @ride?", {kFree, 0, 0}},
    {40, "air-station", kActor, true, 32, kNoBehaviour, kNoStats, kNoStats, false, "air", {kFree, 0, 0}},
    {41, "lurker", kEnemy, true, 33, 20, {300, 5, 150}, {300, 10, 150}, false, "", {kFalls, 0, 0}},
    {42, "ride", kActor, true, 34, 23, kNoStats, kNoStats, false, "stop-x leave-x", {kFree, 0, 0}},
    {43, "dropper", kActor, true, 19, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, kFlagContactKind, 0}},
    {44, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {100, 0, 8000}, {100, 0, 8000}, false, "", {kFree, 0, 0}},
    {45, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {10000, 100, 0}, {10000, 100, 0}, false, "", {kFree, 0, 0}},
    {46, nullptr, kEnemy, true, 27, kNoBehaviour, {10, 0, 0}, {10, 0, 0}, false, "", {kFree, 0, 0}},
    {47, "sentry", kEnemy, true, 36, 24, {100, 5, 150}, {100, 10, 150}, false, "rect-left rect-top rect-width rect-height watch", {kFree, 0, 0}},
    {48, "trap", kEnemy, true, 37, 27, {30, 0, 100}, {50, 0, 100}, false, "rect-left rect-top rect-width rect-height", {kFree, 0, 0}},
    {49, "nest", kEnemy, true, 35, 25, {250, 0, 150}, {250, 0, 150}, false, "", {kFree, 0, 0}},
    {50, nullptr, kActor, false, kNoSprite, kNoBehaviour, {350, 0, 0}, {350, 0, 0}, false, "", {kFree, 0, 0}},
    {51, "night-king", kEnemy, true, 38, 28, {2000, 0, 10000}, {2000, 0, 10000}, false, "@companion", {kFree, 0, 8}},
    {52, "fountain", kEnemy, true, 39, 30, {30, 5, 50}, {30, 10, 50}, false, "", {kFree, 0, 0}},
    {53, "orbiter", kActor, true, 38, kNoBehaviour, kNoStats, kNoStats, false, "radius spin start-angle", {kFree, kFlagContactKind | kFlagKeptActive | kFlagCarrier, 3, 49}, 48},
    {54, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 49}},
    {55, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {56, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {57, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {58, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFalls, 0, 0, 50}},
    {59, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 1, 50}},
    {60, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0, 50}},
    {61, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 1, 50}},
    {62, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {63, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, 0, 0}},
    {64, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "", {kFree, kFlagGravity | kFlagGround, 0}},
    {65, nullptr, kEnemy, false, kNoSprite, 29, {30, 5, 0}, {50, 10, 0}, false, "", {kGroundOnly, 0, 1}},
};
inline constexpr int kActorKindCount = static_cast<int>(std::size(kActorKinds));
// The sprite map the game builds covers types 0..57 and every placed type past them.
inline constexpr int kSpriteMapTypes = [] {
    int n = 58;
    for (const ActorKind& k : kActorKinds)
        if (k.placed && k.type >= n) n = k.type + 1;
    return n;
}();

// The rows with enemy numbers (the game's enemy parameter tables hold one record each).
inline constexpr int kEnemyStatRecords = [] {
    int n = 0;
    for (const ActorKind& k : kActorKinds) n += k.normal.hitPoints != kNoStats.hitPoints;
    return n;
}();
// One past the highest behaviour id: the size of the behaviour index.
inline constexpr int kBehaviourIds = [] {
    int n = 0;
    for (const ActorKind& k : kActorKinds)
        if (k.behaviour >= n) n = k.behaviour + 1;
    return n;
}();
static_assert([] {
    for (int t = 0; t < kActorKindCount; ++t)
        if (kActorKinds[t].type != t) return false;
    return true;
}(), "row t describes type t");

constexpr bool hasGravity(Motion m) { return m == kFalls; }
constexpr bool hasGround(Motion m) { return m == kFalls || m == kGroundOnly; }
// The rows with a pair in the update-order table (Z::s_updateOrders).
inline constexpr int kUpdateOrderPairs = [] {
    int n = 0;
    for (const ActorKind& k : kActorKinds) n += k.setUp.updateOrder != kNoPair;
    return n;
}();

constexpr const ActorKind* kindOf(int type) {
    return type >= 0 && type < kActorKindCount ? &kActorKinds[type] : nullptr;
}
constexpr int spriteOf(int type) {
    const ActorKind* k = kindOf(type);
    return k && type < kSpriteMapTypes ? k->sprite : kNoSprite;
}
constexpr bool hasStats(const ActorKind& k) { return k.normal.hitPoints != kNoStats.hitPoints; }
// The behaviour id an actor of class `c` gives a type on event 3.
constexpr int behaviourOf(int type, ActorClass c) {
    const ActorKind* k = kindOf(type);
    return k && k->made == c ? k->behaviour : kNoBehaviour;
}
constexpr ActorClass classOf(int type) {
    const ActorKind* k = kindOf(type);
    return k ? k->made : kNoClass;
}
constexpr int depthOf(int type) {
    const ActorKind* k = kindOf(type);
    return k ? k->depth : kDefaultDepth;
}
constexpr bool isPlaced(int type) {
    const ActorKind* k = kindOf(type);
    return k && k->placed;
}
// How many record values the type reads: up to its animation (or box width), value 6, then its
// fields; 7 for a type outside the table.
constexpr int valuesRead(int type) {
    const ActorKind* k = kindOf(type);
    int values = 7;
    for (const char* c = k ? k->fields : ""; *c; ++c)
        if (*c != ' ' && (c[1] == ' ' || c[1] == '\0')) ++values;
    return values;
}

inline constexpr SetUp kNoSetUp = {kUnsaid, 0, 0};
constexpr const SetUp& setUpOf(int type) {
    const ActorKind* k = kindOf(type);
    return k ? k->setUp : kNoSetUp;
}

}  // namespace actor_kinds
