// Real actors placed so that the actors' view (actors/actor_view.h) hands the game the values a test
// chooses: a hero as cGame::s_hero, with an alternate player as cGame::s_altPlayer, a submarine the
// hero rides as cGame::s_vehicle. An actor already in its place is reused. The race gauge's top is the
// actors' own distance, set by the start-up step Z::setFixedPointConstants.
#pragma once

#include "game/cgame.h"

class cEnemy;
class cHero;
class cSubmarine;

namespace hud_actors {

cHero* hero();
cEnemy* altPlayer();
cSubmarine* submarine();
// The heads-up display's values (all but raceTop) as the actors hold them.
void show(const cGame::HudValues& v, bool withAltPlayer = false);

}  // namespace hud_actors
