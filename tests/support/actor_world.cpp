// The actor world's steps that know the hero's class (actor_world.h).
#include "tests/support/actor_world.h"

#include "actors/chero.h"
#include "runtime/static_start_values.h"

cHero* ActorWorld::startHeroOnFloor(int x, int floorY, const std::vector<Polyline>& more,
                                    const std::string& moreRecords) {
    installSprite(0, 64, 1);
    // The hero's statics as a new game's level starts them.
    RegisteredStatics::restore(StaticLifetime::kGame);
    RegisteredStatics::restore(StaticLifetime::kLevel);
    for (ByteArray* keys : {cGame::s_keysLive, cGame::s_keysFrame})   // an earlier case's
        for (jint k = 0; keys && k < keys->length; ++k) keys->set(k, 0);
    std::vector<Polyline> lines{{{0}, {{0, floorY}, {2000, floorY}}}};
    lines.insert(lines.end(), more.begin(), more.end());
    startLevel(record({1, 1, x, floorY, cActor::kFlagGround | cActor::kFlagKeptActive, 0, 0}) + moreRecords,
               geometry(lines, 1));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    EXPECT_NE(hero, nullptr);
    if (!hero) return nullptr;
    step(6);
    EXPECT_EQ(hero->state, 0);
    EXPECT_TRUE(hero->isOnGround());
    hero->energy = hero->maxEnergy = 100;
    hero->invulnerableMs = -1;
    soundLog.clear();
    return hero;
}
