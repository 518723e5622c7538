// One row per actor type: everything about a kind that is data. The game makes actors, maps types
// to sprites and behaviour ids and fills enemies' hit points from it; the level compiler takes the
// names and record fields from it; the content checker and docs/level_source.md are held to it by
// tests. A kind's routines are its cases in the per-type code (docs/architecture.md, "An actor
// kind"). Plain ints, no runtime types, so the tools read the same rows.
// Invariant: row t describes type t, for every t below kActorKindCount.
#pragma once

#include <iterator>

#include "actors/actor_names.h"

namespace actor_kinds {

// The class a record (or a spawn) of the type makes.
enum class ActorClass : unsigned char { kNoClass, kActor, kHero, kEnemy, kSubmarine };
using enum ActorClass;

// An enemy's numbers at one difficulty (the hero's own row gives its hit points too).
struct EnemyStats {
    short hitPoints, damage, score;
};
inline constexpr EnemyStats kNoStats = {-1, -1, -1};
inline constexpr int kNoSprite = -1, kNoBehaviour = -1;
// The draw list's depth of a kind that gives none (higher draws later, over the rest).
inline constexpr int kDefaultDepth = 50;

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
    int depth = kDefaultDepth;  // its place in the draw list, unless a flag puts it in front or behind
};

inline constexpr ActorKind kActorKinds[] = {
    // type, name, class, placed, sprite, behaviour, stats at difficulty 1, at others, boxed, fields, depth
    {0, nullptr, kNoClass, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {1, "hero", kHero, true, 0, 0, {100, 50, 0}, {100, 50, 0}, false, ""},
    {2, "platform", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, "polyline box-left box-top box-width box-height"},
    {3, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {4, "charger", kEnemy, true, 1, 1, {50, 5, 50}, {50, 10, 50}, false, "rect-left rect-top rect-width rect-height carries?"},
    {5, "zone", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height kind a? b?"},
    {6, "geyser", kActor, true, 3, kNoBehaviour, kNoStats, kNoStats, false, "left top inner-left unused inner-right bottom right"},
    {7, "carriage", kActor, true, 4, 4, kNoStats, kNoStats, false, "from-x from-y to-x to-y"},
    {8, "grabber", kEnemy, true, 5, 2, {90, 5, 100}, {110, 10, 100}, false, "range-left unused? range-width"},
    {9, "rock-giant", kEnemy, true, 6, 3, {1000, 5, 3000}, {2500, 10, 3000}, false, ""},
    {10, "switch", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height condition count @watch-1? @watch-2? @watch-3? @target-1? @target-2? @target-3? action?"},
    {11, "camera-zone", kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, true, "height mode shift-x? shift-y? unused? clamp?"},
    {12, "pickup", kActor, true, 7, 5, kNoStats, kNoStats, false, ""},
    {13, "pulse", kActor, true, 9, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {14, "racer", kEnemy, true, 10, 9, {100, 0, 0}, {100, 0, 0}, false, ""},
    {15, "carrier", kActor, true, 11, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {16, nullptr, kEnemy, false, kNoSprite, 6, {300, 5, 5000}, {300, 10, 5000}, false, ""},
    {17, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {18, "warp-door", kActor, true, 12, kNoBehaviour, kNoStats, kNoStats, false, "box-left box-top box-width box-height @destination @room disabled basic-mode dest-x dest-y unused? exit"},
    {19, "obstacle", kActor, true, 14, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {20, "collectable", kActor, true, 16, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {21, "rival", kEnemy, true, 17, 11, {10000, 0, 8000}, {10000, 0, 8000}, false, ""},
    {22, "prop", kActor, true, 18, kNoBehaviour, kNoStats, kNoStats, false, "rect-left rect-top rect-width rect-height"},
    {23, "guarded-target", kEnemy, true, 20, 10, {50, 0, 0}, {90, 0, 0}, false, "@wakes @guard"},
    {24, "hazard", kActor, true, 22, 12, kNoStats, kNoStats, false, "extent-x extent-y kind interval pause"},
    {25, "flyer", kEnemy, true, 23, 13, {50, 5, 100}, {70, 10, 100}, false, "rect-left rect-top rect-width rect-height"},
    {26, nullptr, kActor, false, kNoSprite, kNoBehaviour, {300, 5, 150}, {300, 10, 150}, false, ""},
    {27, nullptr, kActor, false, kNoSprite, kNoBehaviour, {750, 5, 5000}, {750, 10, 5000}, false, ""},
    {28, nullptr, kEnemy, true, 24, kNoBehaviour, {300, 5, 0}, {300, 10, 0}, false, ""},
    {29, "lift", kActor, true, 25, 17, kNoStats, kNoStats, false, "travel mode @partner?", 48},
    {30, "gate", kActor, true, 26, 16, kNoStats, kNoStats, false, "lever @partner", 49},
    {31, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {100, 0, 0}, {100, 0, 0}, false, ""},
    {32, "dropping-boss", kEnemy, true, 24, 15, {900, 5, 10000}, {900, 10, 10000}, false, ""},
    {33, nullptr, kActor, true, 27, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {34, nullptr, kActor, true, 0, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {35, "watcher", kActor, true, 28, 18, kNoStats, kNoStats, false, "rect-left rect-top rect-width rect-height"},
    {36, "submarine", kSubmarine, true, 29, 21, kNoStats, kNoStats, false, "", 101},
    {37, "spinner", kEnemy, true, 30, kNoBehaviour, {10, 5, 50}, {10, 10, 50}, false, ""},
    {38, "patroller", kEnemy, true, 31, 19, {300, 5, 150}, {300, 10, 150}, false, "rect-left rect-top rect-width rect-height"},
    {39, "releaser", kActor, true, 19, 22, kNoStats, kNoStats, false, "@drop-1? @drop-2? @drop-3? @ride?"},
    {40, "air-station", kActor, true, 32, kNoBehaviour, kNoStats, kNoStats, false, "air"},
    {41, "lurker", kEnemy, true, 33, 20, {300, 5, 150}, {300, 10, 150}, false, ""},
    {42, "ride", kActor, true, 34, 23, kNoStats, kNoStats, false, "stop-x leave-x"},
    {43, "dropper", kActor, true, 19, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {44, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {100, 0, 8000}, {100, 0, 8000}, false, ""},
    {45, nullptr, kEnemy, true, kNoSprite, kNoBehaviour, {10000, 100, 0}, {10000, 100, 0}, false, ""},
    {46, nullptr, kEnemy, true, 27, kNoBehaviour, {10, 0, 0}, {10, 0, 0}, false, ""},
    {47, "sentry", kEnemy, true, 36, 24, {100, 5, 150}, {100, 10, 150}, false, "rect-left rect-top rect-width rect-height watch"},
    {48, "trap", kEnemy, true, 37, 27, {30, 0, 100}, {50, 0, 100}, false, "rect-left rect-top rect-width rect-height"},
    {49, "nest", kEnemy, true, 35, 25, {250, 0, 150}, {250, 0, 150}, false, ""},
    {50, nullptr, kActor, false, kNoSprite, kNoBehaviour, {350, 0, 0}, {350, 0, 0}, false, ""},
    {51, "night-king", kEnemy, true, 38, 28, {2000, 0, 10000}, {2000, 0, 10000}, false, "@companion"},
    {52, "fountain", kEnemy, true, 39, 30, {30, 5, 50}, {30, 10, 50}, false, ""},
    {53, "orbiter", kActor, true, 38, kNoBehaviour, kNoStats, kNoStats, false, "radius spin start-angle", 48},
    {54, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {55, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {56, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {57, nullptr, kActor, true, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {58, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {59, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {60, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {61, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {62, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {63, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {64, nullptr, kActor, false, kNoSprite, kNoBehaviour, kNoStats, kNoStats, false, ""},
    {65, nullptr, kEnemy, false, kNoSprite, 29, {30, 5, 0}, {50, 10, 0}, false, ""},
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

}  // namespace actor_kinds
