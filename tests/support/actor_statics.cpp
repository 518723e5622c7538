// The statics the actors and the game's level code read, in the start-up order (actor_statics.h).
#include "tests/support/actor_statics.h"

#include <cmath>

#include "actors/cactor.h"
#include "actors/z.h"
#include "game/cgame.h"
#include "runtime/array.h"

void buildActorStatics() {
    Z::buildUpdateOrderPairs();
    cActor::staticInit();
    cActor::setConstants();
    Z::setFixedPointConstants();
    Z::buildTuningConstants();
    cGame::initStaticFields();
    Z::copyAngleConstants();
    Z::buildBehaviourTables();
    Z::buildEnemyParamTables();
    cActor::setTimingStatics();
    Z::buildTypeSpriteMap();
    cGame::copyActorTables();
    // The boot pack's table: cos(2 pi i / 256) * 256 rounded, i = 0..64.
    IntArray* cosines = Runtime::newIntArray(65);
    for (jint i = 0; cosines && i <= 64; ++i)
        cosines->set(i, static_cast<jint>(std::lround(256.0 * std::cos(i * M_PI / 128.0))));
    cGame::s_cosTable = cosines;
    cGame::createKeyTables();
}
