// The sizes of Z's tables that follow from the actor kinds. Apart from z.h so that an edit to a kind
// rebuilds the builders and the tests that count them, not every reader of Z.
#pragma once

#include "actors/actor_kinds.h"
#include "runtime/jtypes.h"

namespace z_table_sizes {

// One past the highest behaviour id an actor kind is given (31).
inline constexpr jint kBehaviourIds = actor_kinds::kBehaviourIds;
// The indexed tables and two that no behaviour id reaches.
inline constexpr jint kBehaviourTables = kBehaviourIds + 2;
// One (type, update order) pair per actor kind that gives an order (30).
inline constexpr jint kUpdateOrderPairs = actor_kinds::kUpdateOrderPairs;
// One record per actor kind with enemy numbers.
inline constexpr jint kEnemyParamRecords = actor_kinds::kEnemyStatRecords;

}  // namespace z_table_sizes
