// Z's statics, their collector roots, and the small tables: the update-order pairs, the fixed-point
// constants, the angle copies and the type-to-sprite map (the pairs and the map from the kinds' rows,
// actors/actor_kinds.h). Each builder stores its array in the
// static before filling it, so a collection during start-up always finds what was made.
#include "actors/z.h"
#include "actors/z_table_sizes.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/class_ids.h"
#include "runtime/log.h"
#include "runtime/static_class.h"
#include "runtime/static_start_values.h"

IntArray* Z::s_updateOrders = nullptr;
jint Z::DIR_RIGHT = 0;
jint Z::DIR_DOWN = 0;
jint Z::DIR_LEFT = 0;
jint Z::DIR_UP = 0;
jint Z::C17 = 0;
jint Z::C58 = 0;
jint Z::C88 = 0;
ObjectArray* Z::s_behaviourTables[z_table_sizes::kBehaviourTables] = {};
ObjectArray* Z::s_behaviours = nullptr;
ObjectArray* Z::s_enemyParams1 = nullptr;
ObjectArray* Z::s_enemyParams2 = nullptr;
jint Z::FP_SHIFT = 0;
jint Z::DIST_1000PX = 0;
jint Z::HALF_WIDTH = 0;
jint Z::DIST_36000PX = 0;
ShortArray* Z::s_typeSprite = nullptr;

namespace {
const StaticStartValues kStartValues(StaticLifetime::kProgram, &Z::s_updateOrders, &Z::DIR_RIGHT, &Z::DIR_DOWN,
                                     &Z::DIR_LEFT, &Z::DIR_UP, &Z::C17, &Z::C58, &Z::C88, &Z::s_behaviourTables,
                                     &Z::s_behaviours, &Z::s_enemyParams1, &Z::s_enemyParams2, &Z::FP_SHIFT,
                                     &Z::DIST_1000PX, &Z::HALF_WIDTH, &Z::DIST_36000PX, &Z::s_typeSprite);
}  // namespace

namespace {

const StaticRefRegistration kStatics(CID_Z, &Z::s_updateOrders, &Z::s_behaviours, &Z::s_enemyParams1,
                                     &Z::s_enemyParams2, &Z::s_typeSprite);

struct BehaviourTableRoots {
    BehaviourTableRoots() {
        for (ObjectArray*& table : Z::s_behaviourTables) StaticClass::registerRefStatic(CID_Z, staticRootSlot(&table));
    }
};
const BehaviourTableRoots kBehaviourTableRoots;

}  // namespace

// (type, update order) for each kind whose row gives one, in type order; no type appears twice.
void Z::buildUpdateOrderPairs() {
    s_updateOrders = Runtime::newIntArray(2 * z_table_sizes::kUpdateOrderPairs);
    if (!s_updateOrders) {
        Log::error("Z: no memory for the update-order pairs");
        return;
    }
    jint i = 0;
    for (const actor_kinds::ActorKind& k : actor_kinds::kActorKinds) {
        if (k.setUp.updateOrder == actor_kinds::kNoPair) continue;
        s_updateOrders->set(i++, k.type);
        s_updateOrders->set(i++, k.setUp.updateOrder);
    }
}

void Z::setFixedPointConstants() {
    FP_SHIFT = 8;
    DIST_1000PX = 256000;
    HALF_WIDTH = 128000;
    DIST_36000PX = 9216000;
}

void Z::copyAngleConstants() {
    DIR_RIGHT = cGame::s_angleFullTurn;
    DIR_DOWN = cGame::s_angleQuarter;
    DIR_LEFT = cGame::s_angleHalf;
    DIR_UP = cGame::s_angleThreeQuarters;
    C17 = 17;
    C58 = 58;
    C88 = 88;
}

void Z::buildTypeSpriteMap() {
    s_typeSprite = Runtime::newShortArray(actor_kinds::kSpriteMapTypes);
    if (!s_typeSprite) {
        Log::error("Z: no memory for the type-to-sprite map");
        return;
    }
    for (jint type = 0; type < actor_kinds::kSpriteMapTypes; ++type)
        s_typeSprite->set(type, static_cast<jshort>(actor_kinds::spriteOf(type)));
}
