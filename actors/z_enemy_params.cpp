// Z's enemy parameter tables: one record short[4] {type, hit points, damage, score} per actor kind
// with enemy numbers (actors/actor_kinds.h), stored from type 65 down to type 1. The first table
// serves difficulty 1, the second any other.
#include "actors/z.h"
#include "actors/z_table_sizes.h"
#include "runtime/array.h"
#include "runtime/class_ids.h"
#include "runtime/log.h"

namespace {

// Stored in its static before its records are made, so a collection meets only reachable arrays.
[[nodiscard]] bool buildTable(ObjectArray*& slot, bool difficultyOne) {
    slot = Runtime::newObjectArray(CID_ShortArray, z_table_sizes::kEnemyParamRecords);
    if (!slot) return false;
    jint i = 0;
    for (jint type = actor_kinds::kActorKindCount - 1; type >= 0; --type) {
        const actor_kinds::ActorKind& kind = actor_kinds::kActorKinds[type];
        if (!actor_kinds::hasStats(kind)) continue;
        ShortArray* record = Runtime::newShortArray(Z::kEnemyParamSize);
        if (!record) return false;
        const actor_kinds::EnemyStats& s = difficultyOne ? kind.normal : kind.hard;
        record->fill({static_cast<jshort>(type), s.hitPoints, s.damage, s.score});
        slot->set(i++, record);
    }
    return true;
}

}  // namespace

void Z::buildEnemyParamTables() {
    if (!buildTable(s_enemyParams1, true) || !buildTable(s_enemyParams2, false))
        Log::error("Z: no memory for the enemy parameter tables");
}
