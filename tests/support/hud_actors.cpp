// Built apart from hud_actors.h so that the tests using it include only the actor kinds they name.
#include "tests/support/hud_actors.h"

#include <gtest/gtest.h>

#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

namespace hud_actors {

namespace {

// The actor of kind T in `slot`, made there when the slot holds none of that kind.
template <class T>
T* actorIn(cActor*& slot, ClassId id) {
    if (slot && slot->classId() == id) return static_cast<T*>(slot);
    auto* made = Runtime::make<T>();
    EXPECT_NE(made, nullptr);
    slot = made;
    return made;
}

}  // namespace

cHero* hero() { return actorIn<cHero>(cGame::s_hero, CID_cHero); }

cEnemy* altPlayer() {
    cEnemy* e = actorIn<cEnemy>(cGame::s_altPlayer, CID_cEnemy);
    // Its two pick-up counters live in its type data.
    if (e && !e->typeData) e->typeData = Runtime::newIntArray(2);
    return e;
}

cSubmarine* submarine() { return actorIn<cSubmarine>(cGame::s_vehicle, CID_cSubmarine); }

void show(const cGame::HudValues& v, bool withAltPlayer) {
    if (cHero* h = hero()) h->energy = v.energy;
    cHero::s_lives = v.lives;
    cHero::s_gunEnergy = v.meter;
    cHero::s_specialShots = v.specialShots;
    cGame::s_inVehicle = v.inVehicle;
    cSubmarine::s_airMs = v.airMs;
    cEnemy::s_raceHeightRival = v.raceHeightRival;
    cEnemy::s_raceHeightPlayer = v.raceHeightPlayer;
    if (!withAltPlayer) {
        cGame::s_altPlayer = nullptr;
        return;
    }
    cEnemy* alt = altPlayer();
    if (!alt) return;
    alt->health = v.altHealth;
    cActor::setTypeValueOf(alt, 0, v.altValues[0]);
    cActor::setTypeValueOf(alt, 1, v.altValues[1]);
}

}  // namespace hud_actors
