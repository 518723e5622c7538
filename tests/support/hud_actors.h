// Real actors placed so that the actors' view (actors/actor_view.h) hands the game the values a test
// chooses: a hero as cGame::s_hero, with an alternate player as cGame::s_altPlayer, a submarine the
// hero rides as cGame::s_vehicle. An actor already in its place is reused. The race gauge's top is the
// actors' own distance, set by the start-up step Z::setFixedPointConstants.
#pragma once

#include <gtest/gtest.h>

#include "actors/cenemy.h"
#include "actors/chero.h"
#include "actors/csubmarine.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"

namespace hud_actors {

inline cHero* hero() {
    cActor* a = cGame::s_hero;
    if (a && a->classId() == CID_cHero) return static_cast<cHero*>(a);
    auto* h = Runtime::make<cHero>();
    EXPECT_NE(h, nullptr);
    cGame::s_hero = h;
    return h;
}

inline cEnemy* altPlayer() {
    cActor* a = cGame::s_altPlayer;
    if (a && a->classId() == CID_cEnemy) return static_cast<cEnemy*>(a);
    auto* e = Runtime::make<cEnemy>();
    EXPECT_NE(e, nullptr);
    if (e) e->typeData = Runtime::newIntArray(2);
    cGame::s_altPlayer = e;
    return e;
}

inline cSubmarine* submarine() {
    cActor* a = cGame::s_vehicle;
    if (a && a->classId() == CID_cSubmarine) return static_cast<cSubmarine*>(a);
    auto* s = Runtime::make<cSubmarine>();
    EXPECT_NE(s, nullptr);
    cGame::s_vehicle = s;
    return s;
}

// The heads-up display's values (all but raceTop) as the actors hold them.
inline void show(const cGame::HudValues& v, bool withAltPlayer = false) {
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
