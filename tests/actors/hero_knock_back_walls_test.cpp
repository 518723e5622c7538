// The hero driven off by a hit toward the wall of a step: thrown by a patroller or a lurker, knocked
// back, rammed. Whichever way and however fast it is sent, it stops at the wall and never sinks
// under the ground it stood on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/static_start_values.h"
#include "tests/actors/motion_world.h"

namespace {

constexpr jint px(jint v) { return v << 8; }

// One polyline: high ground at y 500 up to x 1000, a wall down to the low ground at y 1000, a wall
// up at x 1400 to high ground again. Nothing lies under the high ground, so a hero that crosses a
// wall ends inside the ground and drops out of play.
constexpr int kLeftWall = 1000, kRightWall = 1400, kHighY = 500, kLowY = 1000;

class HeroKnockBackWallsTest : public MotionWorld {
protected:
    cHero* startHeroInTrench(int x) {
        installSprite(0, 64, 1);
        RegisteredStatics::restore(StaticLifetime::kGame);
        RegisteredStatics::restore(StaticLifetime::kLevel);
        const std::vector<Polyline> lines{{{0},
                                           {{0, kHighY},
                                            {kLeftWall, kHighY},
                                            {kLeftWall, kLowY},
                                            {kRightWall, kLowY},
                                            {kRightWall, kHighY},
                                            {2000, kHighY}}}};
        startLevel(record({1, 1, x, kLowY, cActor::kFlagGround | cActor::kFlagKeptActive, 0, 0}), geometry(lines, 1));
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        EXPECT_NE(hero, nullptr);
        if (!hero) return nullptr;
        step(6);
        EXPECT_TRUE(hero->isOnGround());
        hero->energy = hero->maxEnergy = 100;
        hero->invulnerableMs = -1;
        return hero;
    }
    // An attacker of `type` at (x pixels, the hero's y).
    static cActor* attacker(jint type, int x, const cActor* hero) {
        cActor* s = looseActor(type, 90, x, 0);
        s->y = hero->y;
        s->params = Runtime::newShortArray(12);
        return s;
    }
};

}  // namespace

TEST_F(HeroKnockBackWallsTest, AHitNeverCarriesTheHeroThroughAStepWallOrUnderItsGround) {
    struct Case {
        const char* what;
        jint type, message;   // the attacker's type; message 0 (hit, damage 30) or 37 (knock-back)
        int heroX, attackerX;
        bool facingLeft;   // before the hit
        int frames;        // frames watched
    };
    // Thrown: seized (129, or 128 then 8), then 800 ms at 600 px/s, 480 px (after a 50 px shift when a
    // patroller throws), more than the trench's 400 px. Knocked back: 600 px/s on the ground speed and
    // 600 px/s on the hero's own, rising at 1200 px/s. Rammed: 2400 px/s, 120 px in a frame.
    const Case cases[] = {
        {"thrown left by a patroller", 38, 0, 1100, 1100, false, 80},
        {"thrown left by a patroller, the wall within the shift", 38, 0, 1065, 1065, false, 80},
        {"thrown right by a lurker", 41, 0, 1300, 1300, true, 80},
        {"knocked back left", 3, 37, 1100, 1200, true, 80},
        {"knocked back right", 3, 37, 1300, 1200, false, 80},
        {"rammed left", 47, 0, 1040, 1100, false, 40},
        {"rammed right", 47, 0, 1360, 1300, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startHeroInTrench(c.heroX);
        ASSERT_NE(hero, nullptr);
        hero->setFlipped(c.facingLeft);
        cActor* s = attacker(c.type, c.attackerX, hero);
        hero->onMessage(s, c.message, s->x, s->y, 30);
        std::string broken;   // the first frame the hero crossed a wall or sank under the low ground
        for (int f = 0; f < c.frames && broken.empty(); ++f) {
            step();
            const jint left = hero->x + hero->localBox->get(0), right = hero->x + hero->localBox->get(2);
            if (left <= px(kLeftWall) || right >= px(kRightWall) || hero->y >= px(kLowY))
                broken = "frame " + std::to_string(f) + ", state " + std::to_string(hero->state) + ": x " +
                         std::to_string(hero->x) + ", y " + std::to_string(hero->y);
        }
        EXPECT_EQ(broken, "");
        EXPECT_TRUE(hero->isOnGround());
        EXPECT_EQ(hero->y, restingY(kLowY, 0));
    }
}
