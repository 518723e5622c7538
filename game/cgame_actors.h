// cGame's actor table and the actor passes: the table sorted by id (ids shared with the trigger ids:
// a wake for an id no actor can answer fires that trigger), the activation pass, the update walk, the
// draw collection, and the spawners. cGame derives from cGameActors, so `cGame::spawnActor` names them.
// Invariant: entries 0..s_actorCount-1 of s_actorTable are sorted by id and the rest are null; a
// full table refuses a spawn, so every caller copes with no actor.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "actors/record_rules/record_rules.h"

#include "runtime/jtypes.h"

class cActor;
class ObjectArray;
class ShortArray;

struct cGameActors {
    static constexpr jint kActorTableSize = 650;

    [[nodiscard]] static cActor* findActorById(jint id);
    static void sortActorTable(jint start);
    static void removeActor(cActor* actor);
    static void clearActorTable();
    // Appends an actor to the table; false (logged once a level) when the table is full.
    static bool addActor(cActor* actor);
    [[nodiscard]] static cActor* actorAt(jint index);
    static cActor* deactivateActorById(jint id, bool kill);
    static cActor* wakeActorById(jint id);
    static void updateActorActivation();
    [[nodiscard]] static bool isActorNearView(cActor* actor);

    // The level's records made into actors; a truncated record ends the reading, as a record of more
    // values than its type has does after it (both logged); a record of fewer than 6 values is skipped.
    static void spawnLevelActors();
    // The records spawnLevelActors makes actors from, in the item's order, each named "record N" by
    // its index in the item, as the record rules take them; then the record the item ends inside,
    // with the values it has and a count of those it lacks.
    [[nodiscard]] static std::vector<record_rules::Record> levelRecords();
    // Players and per-type set-up of every level actor once the loader has its sprites.
    static void initLevelActors();
    static cActor* spawnActor(jint type, jint spriteSlot, jint x, jint y);
    static cActor* spawnType12(jint x, jint y, jint animation);
    static cActor* spawnType24(jint x, jint y, jint a, jint b, jint c, jint d, jint e);
    static cActor* spawnDust(jint x, jint y);

    // The update walk over a snapshot of the list, so an actor that a behaviour takes out of the
    // list (even the one the walk would go to next) is skipped, never followed into.
    static void updateActors(jint list);
    static void collectVisibleActors();
    // The posts of the level's checkpoint zones on the screen, furled or, once taken, flying.
    static void paintCheckpointMarkers();
    // The same posts as words, kPostWords each (the HUD sprite's frame, the foot's x and y on the
    // view), in the order they are drawn, into `posts` as far as they fit; the count of them all.
    static constexpr size_t kPostWords = 3;
    static jint findCheckpointPosts(std::span<jint> posts);
    // Posts so found drawn on cGame::s_g, as paintCheckpointMarkers draws them.
    static void paintCheckpointPosts(std::span<const jint> posts);

    static ObjectArray* s_actorTable;
    static jint s_actorCount;
    static jint s_actorIdBase;
    static cActor* s_hero;
    static cActor* s_altPlayer;
    static cActor* s_type21Actor;
    static cActor* s_type44Actor;
    static jbyte s_pulseActive;
    static jint s_pulseFrames;
    static bool s_tableFullLogged;

    // The vehicle being driven (null when none) and whether the hero is aboard it.
    static cActor* s_vehicle;
    static bool s_inVehicle;
};
