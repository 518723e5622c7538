// Built apart from hud_actors.h so that the tests using it include only the actor kinds they name.
#include "tests/support/hud_actors.h"

#include <gtest/gtest.h>

#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

namespace hud_actors {

cHero* hero() {
    cActor* a = cGame::s_hero;
    if (a && a->classId() == CID_cHero) return static_cast<cHero*>(a);
    auto* h = Runtime::make<cHero>();
    EXPECT_NE(h, nullptr);
    cGame::s_hero = h;
    return h;
}

cEnemy* altPlayer() {
    cActor* a = cGame::s_altPlayer;
    if (a && a->classId() == CID_cEnemy) return static_cast<cEnemy*>(a);
    auto* e = Runtime::make<cEnemy>();
    EXPECT_NE(e, nullptr);
    if (e) e->typeData = Runtime::newIntArray(2);
    cGame::s_altPlayer = e;
    return e;
}

cSubmarine* submarine() {
    cActor* a = cGame::s_vehicle;
    if (a && a->classId() == CID_cSubmarine) return static_cast<cSubmarine*>(a);
    auto* s = Runtime::make<cSubmarine>();
    EXPECT_NE(s, nullptr);
    cGame::s_vehicle = s;
    return s;
}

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
