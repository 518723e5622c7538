// The hero played through the play step with held game keys on a small level: a flat floor, a
// step up, a one-way ledge above the floor and a harmful floor beyond the step. Frames are 50 ms.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "actors/chero.h"
#include "actors/z.h"
#include "tools/sprite_writer.h"
#include "tests/actors/motion_world.h"

namespace {

using K = cGame::GameKey;

// Level coordinates in pixels with y growing downward: the ledge is 120 px above the floor, the
// step 40 px above it, and the harmful floor lies at the floor's own height.
constexpr int kFloorY = 1000, kLedgeY = 880, kStepY = 960, kHarmY = 1000;
// ORed into the start record's flags by startAt; the first test checks that a hero started with it
// is flipped.
constexpr int kFacingLeft = 1;

// A sprite of `anims` animations of `frames` frames, each frame a filled rectangle {x, y, w, h} with
// its boxes, both given by shape(animation, frame, boxes).
template <typename Shape>
Bsprite* shapedSprite(int anims, int frames, Shape shape) {
    // Each frame gets its own FillRect module, so module index and frame index both grow by one
    // per frame across all animations.
    tools::SpriteDefinition s;
    s.palettes = {{0xFF000000u}};
    for (int a = 0; a < anims; ++a) {
        tools::SpriteAnimation anim;
        for (int f = 0; f < frames; ++f) {
            tools::SpriteFrame fr;
            // shape fills the frame's boxes in place and returns its rectangle {x, y, w, h}, which
            // sizes the module and becomes the frame rect.
            const std::array<int, 4> r = shape(a, f, fr.boxes);
            tools::SpriteModule m;
            m.kind = tools::ModuleKind::FillRect;
            m.colour = 0xFF203040u;
            m.w = r[2];
            m.h = r[3];
            s.modules.push_back(m);
            // Places the module just pushed at the rectangle's corner, so the filled area matches
            // fr.rect exactly.
            fr.modules.push_back({static_cast<int>(s.modules.size()) - 1, r[0], r[1], 0});
            fr.rect = r;
            // Refers to the frame about to be appended. With 64 animations of 4 frames, animation
            // a's frame f is entry 4a + f of s.frames.
            anim.frames.push_back({static_cast<int>(s.frames.size()), 1, 0, 0, 0});
            s.frames.push_back(fr);
        }
        s.animations.push_back(anim);
    }
    std::string bytes, error;
    // Any failure to serialise gives nullptr, which callers hand straight to s_sprites->set.
    if (!tools::writeSprite(s, "shaped sprite", bytes, error)) return nullptr;
    ByteArray* data = Runtime::newByteArray(static_cast<jint>(bytes.size()));
    if (!data) return nullptr;
    // Copies the serialised bytes one at a time into a runtime byte array, which is what
    // Bsprite::Load reads from offset 0.
    for (size_t i = 0; i < bytes.size(); ++i) data->set(static_cast<jint>(i), static_cast<jbyte>(bytes[i]));
    auto* sprite = Runtime::make<Bsprite>();
    // Null if either the allocation or Load fails, so a half-loaded sprite is never returned.
    return sprite && sprite->Load(data, 0) ? sprite : nullptr;
}

// The level, key and stepping helpers used below (installSprite, startLevel, record, geometry,
// step, holdKey, soundLog) come from MotionWorld.
class HeroControlTest : public MotionWorld {
protected:
    // The hero at (x, y) pixels, feet on whatever lies below; a sprite of 64 one-frame animations.
    cHero* startAt(int x, int y, int extraFlags = 0) {
        // Slot 0 holds the hero's sprite, as the strike tests show by replacing that slot with
        // shapedSprite.
        installSprite(0, 64, 1);
        // Three polylines: the floor with its raised step (x 1000 to 1500), the one-way ledge over
        // x 300 to 500, and the harmful floor from x 1500 to 2500. The ledge is polyline 1, which
        // platformOf(1) finds.
        startLevel(record({1, 1, x, y, kSliding | extraFlags, 0, 0}),
                   geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}, {1000, kStepY}, {1500, kStepY}, {1500, kHarmY}}},
                             {{cActor::kPolyOneWay}, {{300, kLedgeY}, {500, kLedgeY}}},
                             {{cActor::kPolyHarmful}, {{1500, kHarmY}, {2500, kHarmY}}}},
                            1));
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        EXPECT_NE(hero, nullptr);
        // Six frames (300 ms) let a hero started at or above the floor settle into state 0 before
        // the test acts.
        step(6);   // down onto the ground and standing
        // Sounds made while settling are dropped, so tests count only what their own keys and hits
        // caused, such as the single "1: play 12".
        soundLog.clear();
        return hero;
    }
    // Positions carry 8 fraction bits; adding 128 rounds to the nearest pixel. For example, 47744
    // (186.5 px) becomes (47744 + 128) >> 8 = 187.
    static int px(jint v) { return (v + 128) >> 8; }
};

TEST_F(HeroControlTest, HoldingRightTurnsTheHeroThenWalksItAt4800UnitsAFrame) {
    cHero* hero = startAt(200, kFloorY, kFacingLeft);
    // State 0 is the settled standing state that every test starts from.
    ASSERT_EQ(hero->state, 0);
    ASSERT_TRUE(hero->isFlipped());
    holdKey(K::kKeyRight);
    std::vector<jint> dx, states;
    for (int f = 0; f < 8; ++f) {
        const jint before = hero->x;
        step();
        dx.push_back(hero->x - before);
        states.push_back(hero->state);
        if (f == 0) {
            EXPECT_FALSE(hero->isFlipped()) << "turned on the first frame";
        }
    }
    // Turn, enter the walk, take up its speed, then walk.
    EXPECT_EQ(dx, (std::vector<jint>{0, 0, 0, 4800, 4800, 4800, 4800, 4800}));
    // The state turns to 1 on the second frame, but x only moves from the fourth, so the first
    // three frames add no distance.
    EXPECT_EQ(states, (std::vector<jint>{0, 1, 1, 1, 1, 1, 1, 1}));
    // Half a pixel above the floor line is where a standing hero rests; the other tests compare
    // against the same value.
    EXPECT_EQ(hero->y, (kFloorY << 8) - 128) << "on the floor all the way";
    releaseKey(K::kKeyRight);
    step();
    // One frame after the key comes up the hero is standing again.
    EXPECT_EQ(hero->state, 0);
}

TEST_F(HeroControlTest, ATappedUpJumpsOnReleasePeaks186PixelsUpAndLands) {
    cHero* hero = startAt(150, kFloorY);
    const jint startY = hero->y;
    holdKey(K::kKeyUp);
    step();
    // With the key still down, a single frame does not start the jump.
    EXPECT_EQ(hero->state, 0) << "a tap does not jump while the key is down";
    releaseKey(K::kKeyUp);
    step();
    ASSERT_EQ(hero->state, 2) << "it jumps on the frame the key comes up";
    // No key is down now, so pickJumpKey reports -1, while s_jumpKey keeps the key that started
    // the jump.
    EXPECT_EQ(cHero::pickJumpKey(), -1);
    EXPECT_EQ(cHero::s_jumpKey, K::kKeyUp) << "no key down keeps the remembered one";
    // Ten frames on, the rise has spent its speed 186 px up; the highest point came one frame
    // earlier, 2.4 px higher, as each frame's move also holds half a frame of gravity.
    jint peak = hero->y;
    int peakFrame = 0;
    std::vector<jint> states{hero->state};
    // Steps for up to 40 frames, stopping as soon as the hero is back in state 0, so the loop ends
    // on the landing frame.
    for (int f = 1; f <= 40 && hero->state != 0; ++f) {
        step();
        // A smaller y is higher up, so the lowest y seen marks the peak.
        if (hero->y < peak) {
            peak = hero->y;
            peakFrame = f;
        }
        if (f == 9) {
            // 188 px at frame 9 and 186 px at frame 10 show the peak one frame before the rise
            // speed reaches 0.
            EXPECT_EQ(px(startY - hero->y), 188);
        }
        if (f == 10) {
            EXPECT_EQ(hero->speedY, 0);
            EXPECT_EQ(px(startY - hero->y), 186);
        }
        // Records each state only when it changes, so the list shows the order of phases and not
        // how long each one lasted.
        if (states.back() != hero->state) states.push_back(hero->state);
    }
    EXPECT_EQ(peakFrame, 9);
    EXPECT_EQ(states, (std::vector<jint>{2, 3, 101, 0}));
    // The hero lands exactly at its starting y, with no sub-pixel offset left over.
    EXPECT_EQ(hero->y, startY);
    EXPECT_EQ(hero->speedX, 0) << "straight up and down";
}

TEST_F(HeroControlTest, AHeldUpJumpsOnTheFourthFrame) {
    cHero* hero = startAt(150, kFloorY);
    holdKey(K::kKeyUp);
    std::vector<jint> states;
    for (int f = 0; f < 4; ++f) {
        step();
        states.push_back(hero->state);
    }
    // Held rather than tapped, the key starts the jump by itself on the fourth frame.
    EXPECT_EQ(states, (std::vector<jint>{0, 0, 0, 2}));
    EXPECT_TRUE(cHero::s_jumpHeld);
    // A held jump starts at 1000 px/s upward in 8-fraction-bit units.
    EXPECT_EQ(hero->speedY, -1000 << 8);
}

TEST_F(HeroControlTest, AJumpThroughTheOneWayLedgeLandsOnIt) {
    // x 400 lies under the ledge (x 300 to 500), so the rise passes up through it.
    cHero* hero = startAt(400, kFloorY);
    holdKey(K::kKeyUp);
    step();
    releaseKey(K::kKeyUp);
    step(40);
    EXPECT_EQ(hero->state, 0);
    EXPECT_EQ(hero->y, (kLedgeY << 8) - 128) << "standing on the ledge";
    // The hero stands on polyline 1, the ledge, and not on the floor beneath it.
    EXPECT_EQ(hero->groundId, platformOf(1)->id);
}

TEST_F(HeroControlTest, TheHarmfulFloorHurtsOnceBouncesAndTheHeroBlinks) {
    struct Case {
        jint difficulty, level, energyAfter;
    };
    // Energy lost per hit depends on difficulty and level: 10 at difficulty 1, 20 at difficulty 2,
    // and 5 on level 9 at difficulty 1.
    const Case cases[] = {{1, 0, 90}, {2, 0, 80}, {1, 9, 95}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", level " << c.level);
        cGame::s_difficulty = c.difficulty;
        chooseLevel(c.level);
        // x 1800 is over the harmful floor, and the hero starts 300 px above it, so startAt's six
        // settling frames are spent falling.
        cHero* hero = startAt(1800, kHarmY - 300);
        EXPECT_EQ(hero->energy, 100);
        // Falling: the contact that hurts comes within the next frames.
        int frames = 0;
        // Steps until energy first drops, within 20 frames, so the checks below look at the frame
        // of the hit.
        while (hero->energy == 100 && frames < 20) {
            step();
            ++frames;
        }
        ASSERT_LT(frames, 20) << "the floor never hurt";
        EXPECT_EQ(hero->energy, c.energyAfter);
        EXPECT_EQ(hero->state, 5);
        EXPECT_LT(hero->speedY, 0) << "thrown up";
        EXPECT_EQ(hero->invulnerableMs, 1000);
        // The hurt sound is logged exactly once for the hit.
        EXPECT_EQ(std::count(soundLog.begin(), soundLog.end(), "1: play 12"), 1) << testing::PrintToString(soundLog);
        // Bouncing on the floor while invulnerable: no second hit. The countdown runs outside the
        // hurt state, twenty frames of 50 ms, hidden on even frames.
        int countdownFrames = 0, bounces = 0;
        // Runs until the invulnerability has run out, capped at 80 frames, and checks that energy
        // never drops again meanwhile.
        for (int f = 0; f < 80 && hero->invulnerableMs > 0; ++f) {
            const jint before = hero->invulnerableMs, stateBefore = hero->state;
            step();
            ASSERT_EQ(hero->energy, c.energyAfter) << "frame " << f;
            // Counts each new entry into state 5, which is a fresh bounce off the floor.
            if (hero->state == 5 && stateBefore != 5) ++bounces;
            const bool hidden = (hero->flags & cActor::kFlagHidden) != 0;
            if (hero->invulnerableMs < before) {
                ++countdownFrames;
                // On frames where the countdown ran, the hero is hidden exactly when time is left
                // and the frame counter is even.
                EXPECT_EQ(hidden, hero->invulnerableMs >= 1 && cGame::s_frameCounter % 2 == 0) << "frame " << f;
            } else {
                EXPECT_FALSE(hidden) << "no blinking while hurt, frame " << f;
            }
        }
        // 20 counting frames of 50 ms use up the 1000 ms.
        EXPECT_EQ(countdownFrames, 20);
        EXPECT_GE(bounces, 1) << "bounced off the floor again without harm";
        EXPECT_EQ(std::count(soundLog.begin(), soundLog.end(), "1: play 12"), 1);
        EXPECT_FALSE(hero->flags & cActor::kFlagHidden);
        // Once it has run out the floor hurts again.
        for (int f = 0; f < 20 && hero->energy == c.energyAfter; ++f) step();
        // The second hit costs the same as the first, for example 90 then 80, or 95 then 90.
        EXPECT_EQ(hero->energy, c.energyAfter - (100 - c.energyAfter));
    }
}

TEST_F(HeroControlTest, RidingTheVehicleHoldsTheHeroWhereItIs) {
    cHero* hero = startAt(150, 600);   // in the air, well above the floor
    // Message 39 puts the hero into state 137 while it is still in the air, 400 px above the
    // floor.
    hero->onMessage(nullptr, 39, 0, 0, 0);
    ASSERT_EQ(hero->state, 137);
    const jint x = hero->x, y = hero->y;
    step(30);
    EXPECT_EQ(hero->state, 137);
    // In state 137 the hero stays at its spot for 30 frames, with no gravity and no drift.
    EXPECT_EQ(hero->speedY, 0) << "no fall builds up";
    EXPECT_EQ(hero->y, y);
    EXPECT_EQ(hero->x, x);
}

TEST_F(HeroControlTest, TheLevelsSidesHoldTheHeroWhereTheFloorRunsToThem) {
    // The floor starts at the level's left edge; for the right edge the level is cut to 900 px. The
    // standing box is 20 px either side of x.
    struct Case {
        const char* side;
        int startX;
        jint width, key;
        int x;
    };
    // The left case ends at x 20, half the standing box from 0. The right case ends at 880, half
    // the box short of the 900 px width.
    for (const Case& c : {Case{"left", 100, 4000, K::kKeyLeft, 20}, Case{"right", 800, 900, K::kKeyRight, 880}}) {
        SCOPED_TRACE(c.side);
        // Restarting the fixture keeps the second case from starting in the first case's world.
        TearDown();
        SetUp();
        cHero* hero = startAt(c.startX, kFloorY);
        // Set after startLevel so that it overrides the width the level loaded.
        cGame::s_levelWidth = c.width;
        holdKey(c.key);
        step(40);  // 2 s: some 700 px at the walk's speed, far past the edge
        EXPECT_EQ(px(hero->x), c.x);
        EXPECT_EQ(hero->y, (kFloorY << 8) - 128) << "still on the floor";
        // State 20 is the dying state, so being held at a side must not kill the hero.
        EXPECT_NE(hero->state, 20);
    }
}

// Out of energy or fallen below the level, the hero dies (its state 20, not the removed state -2)
// and the game goes to the lost-hero screen.
TEST_F(HeroControlTest, TheHeroDiesOutOfEnergyOrBelowTheLevelAndTheGameSeesIt) {
    for (const bool fallen : {false, true}) {
        SCOPED_TRACE(fallen ? "below the level" : "out of energy");
        cHero* hero = startAt(200, kFloorY);
        ASSERT_EQ(hero->state, 0);
        // A level height 100 px above the floor leaves the standing hero below the level.
        if (fallen) cGame::s_levelHeight = kFloorY - 100;
        else hero->energy = 0;
        step();
        // One frame is enough to enter state 20.
        EXPECT_EQ(hero->state, 20);
        step();
        // The game switches to the lost-hero screen only on the frame after the hero's state
        // changed.
        EXPECT_EQ(cGame::s_nextState, cGame::kStateHeroLost);
    }
}

TEST_F(HeroControlTest, HitsCountByAttackerStateAndInvulnerability) {
    struct Case {
        const char* what;
        jint senderType, stateBefore, invulnerableBefore;
        bool godMode;
        jint energyAfter, stateAfter;
    };
    // Each hit carries 30 damage, so a hit that counts leaves 70. In state 133 a hit is taken with
    // 499 ms of invulnerability left and ignored with 500.
    const Case cases[] = {
        {"an enemy on the ground", 9, 0, -1, false, 70, 5},
        {"still invulnerable", 9, 0, 999, false, 100, 0},
        {"in a lift zone late in the invulnerability", 9, 133, 499, false, 70, 5},
        {"in a lift zone early in it", 9, 133, 500, false, 100, 133},
        {"god mode", 9, 0, -1, true, 100, 0},
        {"the heavy creature", 32, 0, -1, false, 70, 127},
        {"the fatal one", 48, 0, -1, false, 0, 21},
        {"harmful ground while invulnerable", 2, 0, 10, false, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startAt(150, kFloorY);
        // The attacker stands on the floor 150 px to the hero's right; its type selects the case.
        cActor* sender = cGame::spawnActor(c.senderType, 0, 300 << 8, kFloorY << 8);
        ASSERT_NE(sender, nullptr);
        // setState is called only when the state must change, so a hero already in state 0 is not
        // re-entered.
        if (c.stateBefore != hero->state) hero->setState(c.stateBefore);
        hero->invulnerableMs = c.invulnerableBefore;
        cHero::s_godMode = c.godMode;
        // The attacker's own position is sent with the hit.
        hero->onMessage(sender, cActor::kMsgHit, sender->x, sender->y, 30);
        EXPECT_EQ(hero->energy, c.energyAfter);
        EXPECT_EQ(hero->state, c.stateAfter);
        // The invulnerability check is skipped for the fatal hit (state 21).
        if (c.energyAfter < 100 && c.stateAfter != 21) {
            EXPECT_EQ(hero->invulnerableMs, 1000);
        }
        // Static flags outlive the case, so god mode is cleared before the next case or test.
        cHero::s_godMode = false;
    }
}

TEST_F(HeroControlTest, StandingUpUnderALowCeilingKeepsTheCrouchBox) {
    struct Case {
        const char* what;
        bool ceiling;
        jint topAfter;
    };
    // Standing, the box top is 90 px above the feet; crouching, it is 60 px above.
    for (const Case& c : {Case{"in the open", false, -90 << 8}, Case{"under a ceiling", true, -60 << 8}}) {
        SCOPED_TRACE(c.what);
        installSprite(0, 64, 1);
        std::vector<Polyline> lines{{{0}, {{0, kFloorY}, {1000, kFloorY}}}};
        // The ceiling over x 500 to 700 is 75 px above the floor: room for the 60 px crouch box
        // but not the 90 px standing one.
        if (c.ceiling) lines.push_back({{0}, {{500, kFloorY - 75}, {700, kFloorY - 75}}});
        startLevel(record({1, 1, 150, kFloorY, kSliding, 0, 0}), geometry(lines, 1));
        cHero* hero = static_cast<cHero*>(cGame::s_hero);
        step(6);
        holdKey(K::kKeyDown);
        step(4);
        ASSERT_EQ(hero->state, 102) << "crouching";
        ASSERT_EQ(hero->localBox->get(1), -60 << 8);
        hero->x = 600 << 8;   // under the ceiling, where there is one
        // Moving x by hand does not move the collision rectangle, so it is refreshed before the
        // stand-up check.
        hero->refreshCollisionRect();
        releaseKey(K::kKeyDown);
        step(4);
        EXPECT_EQ(hero->state, 0);
        // Under the ceiling the state still returns to 0, but the box keeps its crouch top.
        EXPECT_EQ(hero->localBox->get(1), c.topAfter);
        EXPECT_EQ(hero->y, (kFloorY << 8) - 128) << "still on the floor";
    }
}

TEST_F(HeroControlTest, FireStrikesSecondFireShootsAndNeitherStartsWithoutAmmunition) {
    struct Case {
        const char* what;
        jint key, gunEnergy, stateAfter;
        const char* sound;
    };
    const Case cases[] = {
        {"fire strikes", K::kKeyFire, 1500, 108, "2: play 15"},
        {"second fire shoots", K::kKeySecondAction, 1500, 113, "2: play 14"},
        {"no strike without ammunition", K::kKeyFire, 0, 0, nullptr},
        {"no shot without ammunition", K::kKeySecondAction, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startAt(150, kFloorY);
        cHero::s_gunEnergy = c.gunEnergy;
        // With no special shots, the second action takes the plain shot (state 113); the hanging
        // test shows state 115 when one is left.
        cHero::s_specialShots = 0;
        holdKey(c.key);
        step();
        EXPECT_EQ(hero->state, c.stateAfter);
        if (c.stateAfter == 113) {
            // A shot spends 1 or 2 gun energy on its first frame.
            EXPECT_GE(cHero::s_gunEnergy, 1500 - 2) << "the gun spends 1 or 2 a frame";
            EXPECT_LT(cHero::s_gunEnergy, 1500);
        }
        if (c.sound) {
            EXPECT_NE(std::find(soundLog.begin(), soundLog.end(), c.sound), soundLog.end())
                << testing::PrintToString(soundLog);
        } else {
            // Without gun energy neither key makes any sound.
            EXPECT_TRUE(soundLog.empty()) << testing::PrintToString(soundLog);
        }
        releaseKey(c.key);
        step(6);
        EXPECT_EQ(hero->state, 0) << "back to standing";
    }
}

TEST_F(HeroControlTest, TheHeroCatchesABarFallingTurnsOnItAndLetsGo) {
    installSprite(0, 64, 1);
    // The bar (kPolyHang) spans x 100 to 600 at 150 px above the floor, over the hero at x 300.
    startLevel(record({1, 1, 300, kFloorY, kSliding, 0, 0}),
               geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}},
                         {{cActor::kPolyHang}, {{100, kFloorY - 150}, {600, kFloorY - 150}}}},
                        1));
    cHero* hero = static_cast<cHero*>(cGame::s_hero);
    step(6);
    holdKey(K::kKeyUp);
    step();
    releaseKey(K::kKeyUp);
    int f = 0;
    // The tapped jump rises into the bar; the loop stops on the first frame of state 119.
    for (; f < 40 && hero->state != 119; ++f) step();
    ASSERT_EQ(hero->state, 119) << "hanging";
    EXPECT_EQ(hero->linked, platformOf(1));
    EXPECT_EQ(hero->localBox->get(1), 0) << "the reference point is at the hands";
    const jint hangY = hero->y;
    step(3);
    EXPECT_EQ(hero->y, hangY) << "held still on the bar";
    holdKey(K::kKeyLeft);
    step();
    EXPECT_TRUE(hero->isFlipped()) << "turned, still hanging";
    EXPECT_TRUE(cHero::isHangState(hero->state));
    releaseKey(K::kKeyLeft);
    holdKey(K::kKeyDown);
    step();
    EXPECT_EQ(hero->state, 3) << "let go";
    // On letting go the reference point moves from the hands to the feet, so y jumps 120 px
    // downward.
    EXPECT_EQ(hero->y, hangY + (120 << 8)) << "the reference point back at the feet";
    releaseKey(K::kKeyDown);
    step(20);
    EXPECT_EQ(hero->state, 0);
    // From the bar, 150 px up, the hero falls the last 30 px and is standing within 20 frames.
    EXPECT_EQ(hero->y, (kFloorY << 8) - 128);
}

TEST_F(HeroControlTest, ALevelStartsInTheFullMoveSetWithNoStrikeOrShotEffectOfTheLastOne) {
    // Left over from the last level: basic mode and the effects of a strike and a shot.
    cHero::s_basicMode = 1;
    cActor* stale = Runtime::make<cActor>();
    ASSERT_NE(stale, nullptr);
    // Both static effect pointers are set to one leftover actor, so the test can show that
    // startLevel clears each one.
    cHero::s_impactEffect = cHero::s_shotEffect = stale;
    cHero* hero = startAt(200, kFloorY);
    EXPECT_EQ(cHero::s_basicMode, 0);
    EXPECT_EQ(cHero::s_impactEffect, nullptr);
    EXPECT_EQ(cHero::s_shotEffect, nullptr);
    holdKey(K::kKeyRight);
    step(4);
    // After four frames of walking, speedX is the full 400 px/s; the basic move set would not
    // reach it.
    EXPECT_EQ(hero->speedX, 400 << 8) << "the full walk";
}

TEST_F(HeroControlTest, EveryStrikeOfALevelShowsItsImpactSpark) {
    // The swipes (animations 45..48) carry their impact box (box 1) on frames 1 to 3; the spark
    // (sprite 13, animation 1) plays two frames and goes.
    cGame::s_sprites->set(0, shapedSprite(64, 4, [](int a, int f, std::vector<std::array<int, 4>>& boxes) {
        // Only frames 1 to 3 of the swipe animations carry boxes; frame 0 and every other
        // animation have none.
        if (a >= 45 && a <= 48 && f >= 1) boxes = {{10, -60, 40, 40}, {20, -50, 20, 20}};
        return std::array<int, 4>{-10, -80, 20, 80};
    }));
    installSprite(13, 16, 2);
    startLevel(record({1, 1, 150, kFloorY, kSliding, 0, 0}), geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}}}, 1));
    step(6);
    std::vector<cActor*> sparks;
    for (int strike = 0; strike < 2; ++strike) {
        SCOPED_TRACE(strike == 0 ? "first strike" : "second strike");
        holdKey(K::kKeyFire);
        // Holds fire until a spark appears, for at most 8 frames.
        for (int f = 0; f < 8 && !cHero::s_impactEffect; ++f) step();
        releaseKey(K::kKeyFire);
        cActor* spark = cHero::s_impactEffect;
        ASSERT_NE(spark, nullptr) << "no spark";
        EXPECT_EQ(spark->type, 61);
        ASSERT_NE(spark->player, nullptr);
        EXPECT_EQ(spark->player->anim, 1);
        // Each strike must make a new spark actor rather than reuse the previous one.
        EXPECT_EQ(std::find(sparks.begin(), sparks.end(), spark), sparks.end()) << "a new one";
        sparks.push_back(spark);
        step(20);
        // Once the spark has played, the static pointer is cleared, so a later strike cannot see a
        // gone actor.
        EXPECT_EQ(cHero::s_impactEffect, nullptr) << "its spark has gone";
    }
}

TEST_F(HeroControlTest, AKnockBackFromEitherSideEndsWithTheHeroStandingStill) {
    // 600 px/s of slide against 800 px/s^2 of friction: 15 frames of 50 ms bring it exactly to 0.
    struct Case {
        const char* what;
        int heroX, senderX;
    };
    const Case cases[] = {{"from the left", 200, 100}, {"from the right", 800, 900}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cHero* hero = startAt(c.heroX, kFloorY);
        cActor* sender = Runtime::make<cActor>();
        ASSERT_NE(sender, nullptr);
        sender->x = c.senderX << 8;
        // Message 37 throws the hero away from the sender: positive speed when the hero is to the
        // sender's right.
        hero->onMessage(sender, 37, 0, 0, 0);
        EXPECT_EQ(hero->heroSpeedX, (c.heroX > c.senderX ? 600 : -600) << 8);
        step(60);  // thrown, landed, the slide spent
        ASSERT_EQ(hero->state, 0);
        EXPECT_EQ(hero->heroSpeedX, 0);
        EXPECT_EQ(hero->heroAccelX, 0) << "no deceleration left behind";
        const jint x = hero->x;
        // 100 more frames with no drift show that nothing keeps moving the hero once it stands.
        step(100);  // 5 s standing still
        EXPECT_EQ(hero->x, x);
    }
}

TEST_F(HeroControlTest, InALiftZoneOnTheGroundTheHeroFacesAlongTheGroundAndWalksWhereItsKeySays) {
    // A lift zone (200 x 400 px) over the floor around the hero.
    struct Case {
        const char* what;
        jint key;
        bool flippedAfter;
        int dxSign;
    };
    const Case cases[] = {
        {"no key: facing the way the flat ground runs", -1, false, 0},
        {"left held: walking left", K::kKeyLeft, true, -1},
        {"right held: walking right", K::kKeyRight, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        installSprite(0, 64, 1);
        startLevel(record({1, 1, 200, kFloorY, kSliding, 0, 0}) +
                       record({5, 2, 100, kFloorY - 300, 0, 0, 200, 400, 4}),
                   geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}}}, 1));
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        step(6);
        ASSERT_EQ(hero->state, 133) << "drifting in the zone";
        // Flipping the hero first lets the no-key case show that the zone turns it back to face
        // along the ground.
        hero->setFlipped(true);  // turned left
        if (c.key >= 0) holdKey(c.key);
        const jint x = hero->x;
        step(6);
        EXPECT_EQ(hero->isFlipped(), c.flippedAfter);
        // (a > b) - (a < b) gives -1, 0 or 1, the direction of the move.
        EXPECT_EQ((hero->x > x) - (hero->x < x), c.dxSign);
        if (c.key >= 0) releaseKey(c.key);
    }
}

TEST_F(HeroControlTest, AHeldGunShotIsTakenAgainEveryFrameAimedAfresh) {
    // The shot's animations last 8 frames of play; the aim follows the direction key held with it.
    installSprite(0, 64, 8, 1);
    startLevel(record({1, 1, 150, kFloorY, kSliding, 0, 0}), geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}}}, 1));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    step(6);
    cHero::s_specialShots = 0;
    holdKey(K::kKeySecondAction);
    holdKey(K::kKeyRight);
    // Two frames are needed here before the shot state 113 is reached with right held.
    step(2);
    ASSERT_EQ(hero->state, 113);
    EXPECT_EQ(cHero::s_aimDegrees, 0);
    releaseKey(K::kKeyRight);
    holdKey(K::kKeyUp);
    step();
    EXPECT_EQ(hero->state, 113);
    EXPECT_EQ(cHero::s_aimDegrees, 90) << "aimed up while the shot goes on";
    // stateTime 0 shows the shot state was entered again this frame rather than carried on.
    EXPECT_EQ(hero->stateTime, 0) << "entered again this frame";
}

TEST_F(HeroControlTest, TheLastSpecialShotTakenHangingWaitsForTheKeyToComeUp) {
    installSprite(0, 64, 8, 1);
    installSprite(15, 8, 4);  // the special shot's effect
    startLevel(record({1, 1, 300, kFloorY, kSliding, 0, 0}),
               geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}},
                         {{cActor::kPolyHang}, {{100, kFloorY - 150}, {600, kFloorY - 150}}}},
                        1));
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    step(6);
    holdKey(K::kKeyUp);
    step();
    releaseKey(K::kKeyUp);
    // A tapped jump up to the bar, waiting up to 60 frames for state 119.
    for (int f = 0; f < 60 && hero->state != 119; ++f) step();
    ASSERT_EQ(hero->state, 119) << "hanging";
    cHero::s_specialShots = 1;
    cHero::s_gunEnergy = 1500;
    // Fire held with the gun keeps fire-ready from coming back on its own (fire up would set it).
    holdKey(K::kKeyFire);
    holdKey(K::kKeySecondAction);
    step();
    // With one special shot and gun energy, hanging and pressing the gun key gives state 115 and
    // uses up the special shot.
    ASSERT_EQ(hero->state, 115);
    EXPECT_EQ(cHero::s_specialShots, 0);
    EXPECT_NE(cHero::s_shotEffect, nullptr);
    EXPECT_FALSE(cHero::s_fireReady) << "the shot taken was a special one";
    step();
    // On the next frame the state moves to 116, and the shot does not restart while the keys stay
    // down.
    EXPECT_EQ(hero->state, 116) << "not begun again while the key stays down";
}

}  // namespace

TEST_F(HeroControlTest, AStrikeOnTheLeverOpensItsGate) {
    // A lever and the gate it works. The strike lands on every frame it lasts (a frame without a
    // swipe box reaches the hero's own position), and the gate must still get moving.
    struct Case {
        const char* what;
        int heroX;
        bool crouched;
    };
    const Case cases[] = {
        {"standing, touching", 150, false},
        {"standing, overlapping", 165, false},
        {"crouched", 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sprite slot for actor type 30; it must not be 0, or the lever's sprite would replace the
        // hero's.
        const jint leverSlot = Z::s_typeSprite ? Z::s_typeSprite->get(30) : -1;
        ASSERT_GT(leverSlot, 0);
        // The hero's swipes (animations 45..48, frames 1 and 2) reach from its middle to its knees; the lever stands 40 pixels
        // tall, the gate (animation 0) 160.
        cGame::s_sprites->set(0, shapedSprite(64, 4, [](int a, int f, std::vector<std::array<int, 4>>& boxes) {
            // Each of the four swipes sits 8 px lower than the one before: animation 45 spans y
            // -60 to -8, and animation 48 spans -36 to 16.
            if (a >= 45 && a <= 48 && (f == 1 || f == 2)) boxes = {{10, -60 + 8 * (a - 45), 52, 52}};
            return std::array<int, 4>{-10, -80, 20, 80};
        }));
        cGame::s_sprites->set(leverSlot, shapedSprite(3, 4, [](int a, int, std::vector<std::array<int, 4>>&) {
            // Animation 0 is the 160 px gate; the other two animations are the 40 px lever.
            return a == 0 ? std::array<int, 4>{-26, -160, 52, 160} : std::array<int, 4>{-28, -40, 44, 40};
        }));
        // Two type-30 actors, ids 40 and 41, at x 170 and 600. The lever's record ends in 41 and
        // the gate's in 40, each naming the other's id.
        startLevel(record({1, 1, c.heroX, kFloorY, kSliding, 0, 0}) +
                       record({30, 40, 170, kFloorY, 0, 0, 0, 1, 41}) + record({30, 41, 600, kFloorY, 0, 0, 0, 0, 40}),
                   geometry({{{0}, {{0, kFloorY}, {1000, kFloorY}}}}, 1));
        auto* hero = static_cast<cHero*>(cGame::s_hero);
        cActor* lever = actorById(40);
        cActor* gate = actorById(41);
        ASSERT_NE(lever, nullptr);
        ASSERT_NE(gate, nullptr);
        step(6);
        // States 238 and 240 are the resting lever and gate before any strike, with the gate
        // linked to the lever.
        ASSERT_EQ(lever->state, 238);
        ASSERT_EQ(gate->state, 240);
        ASSERT_EQ(gate->linked, lever);
        if (c.crouched) {
            holdKey(K::kKeyDown);
            // Two frames of down held put the hero in a crouch before it strikes.
            step(2);
        }
        cHero::s_gunEnergy = 1500;
        holdKey(K::kKeyFire);
        step();
        EXPECT_EQ(hero->state, 108);
        releaseKey(K::kKeyFire);
        if (c.crouched) releaseKey(K::kKeyDown);
        step(6);
        // Every frame of the strike reaches the lever, yet it moves to 239 once and is not
        // restarted.
        EXPECT_EQ(lever->state, 239) << "one pull, not restarted by the strike's later frames";
        EXPECT_EQ(gate->state, 241);
        // Within the six frames the gate has risen at least 10 px off the floor.
        EXPECT_LE(gate->y, (kFloorY - 10) << 8) << "the gate rises while the strike lasts";
    }
}
