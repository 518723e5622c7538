// The rectangle an attacker strikes with, by its type (the submarine's fixed box, the world box, the
// current frame's box, the frame stretched for the hero's special shot), and who an attack spares:
// the attacker itself, and the hero hanging on or pulling up from a bar against a type-8 attacker.
#include <gtest/gtest.h>

#include <vector>

#include "actors/cactor.h"
#include "actors/chero.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "sprites/bxlib_player.h"
#include "tests/support/actor_world.h"

namespace {

std::vector<jint> g_hitIds;

struct HitRecorder : cActor {
    void onMessage(cActor*, jint message, jint, jint, jint) override {
        if (message == kMsgHit) g_hitIds.push_back(id);
    }
};

class AttackRectsTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        g_hitIds.clear();
    }
    static std::vector<jint> attackRectPx() {
        IntArray* r = cActor::s_attackRect;
        return {r->get(0) >> 8, r->get(1) >> 8, r->get(2) >> 8, r->get(3) >> 8};
    }
};

TEST_F(AttackRectsTest, EachTypeStrikesWithItsOwnRectangle) {
    // Animation 0's frame and boxes differ from animation 1's, which the attackers show.
    installShapedSprite(20, {{{{-10, -40, 20, 40}, {{-12, -42, 24, 44}, {-30, -20, 60, 10}}}},
                             {{{-20, -60, 40, 60}, {{-22, -62, 44, 64}, {-40, -30, 80, 20}}}}});
    struct Case {
        const char* what;
        jint type;
        bool player, shotEffect;
        std::vector<jint> rect;   // pixels, the attacker at (100, 200) with a box of +-10
    };
    const Case cases[] = {
        {"type 36: box 1 of animation 0's first frame", 36, true, false, {70, 180, 130, 190}},
        {"type 9: its world box", 9, true, false, {90, 190, 110, 210}},
        {"type 37: its world box", 37, true, false, {90, 190, 110, 210}},
        {"type 38: its world box", 38, true, false, {90, 190, 110, 210}},
        {"type 51: box 0 of its frame", 51, true, false, {78, 138, 122, 202}},
        {"type 61: its frame", 61, true, false, {80, 140, 120, 200}},
        // 60 high: 30 more above and below.
        {"type 61, the hero's special shot", 61, true, true, {80, 110, 120, 230}},
        {"another type: its frame", 4, true, false, {80, 140, 120, 200}},
        {"another type without a frame: the last rectangle", 4, false, false, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor* a = looseActor(c.type, 5, 100, 200, 10, 10, c.player ? 20 : -1, 1);
        cHero::s_shotEffect = c.shotEffect ? a : nullptr;
        cActor::attackRect()->fill({1 << 8, 2 << 8, 3 << 8, 4 << 8});
        a->computeAttackRect();
        EXPECT_EQ(attackRectPx(), c.rect);
    }
}

TEST_F(AttackRectsTest, AnAttackSparesItsAttackerAndTheHeroOnABarFromType8) {
    struct Case {
        const char* what;
        jint attackerType, heroState;
        bool isTheHero, heroHit;
    };
    const Case cases[] = {
        {"type 8, the hero hanging pulled up", 8, 122, true, false},
        {"type 8, the hero pulling up", 8, 123, true, false},
        {"type 8, the hero lowering back", 8, 124, true, false},
        {"type 8, the hero hanging and moving", 8, 121, true, true},
        {"type 8, the hero hit while hanging", 8, 125, true, true},
        {"type 9, the hero pulling up", 9, 123, true, true},
        {"type 8, another type-1 actor pulling up", 8, 123, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cActor::clearAllLists();
        g_hitIds.clear();
        // Type 8 strikes with its frame: the synthetic sprite's 20 x 40 above its feet.
        installSprite(21, 1, 1);
        auto* attacker = looseActor<HitRecorder>(c.attackerType, 10, 100, 120, 10, 10, 21, 0);
        auto* hero = looseActor<HitRecorder>(1, 11, 100, 100);
        auto* other = looseActor<HitRecorder>(c.attackerType, 12, 105, 100);
        hero->state = c.heroState;
        cGame::s_hero = c.isTheHero ? hero : nullptr;
        for (cActor* a : {static_cast<cActor*>(attacker), static_cast<cActor*>(hero), static_cast<cActor*>(other)})
            a->addToList(cActor::kListUpdate);
        cActor::setTargetTypes({1, c.attackerType});
        attacker->attack(10);
        std::vector<jint> expected;
        for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate))
            if (a == other || (a == hero && c.heroHit)) expected.push_back(a->id);
        EXPECT_EQ(g_hitIds, expected) << "never the attacker, id 10";
    }
    cGame::s_hero = nullptr;
}

}  // namespace
