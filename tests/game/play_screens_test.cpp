// The in-play screens driven frame by frame through the state machine on a small level: pause and
// resume (by key, by the game coming back into view, back to a pending information page), the pause
// menu's questions, the hero lost with retry or game over, the results and the next level, and the
// scene painter's background cache, blackout and heads-up display.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/chero.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "platform/graphics/surface.h"
#include "runtime/array.h"
#include "sprites/bsprite.h"
#include "tests/classlib/pool_helpers.h"
#include "tests/game/touch_fixture.h"
#include "tests/sprites/font_sprite.h"
#include "tests/support/actor_world.h"
#include "tools/sprite_writer.h"

namespace {

constexpr jint kHeroX = 1200, kHeroY = 800;

class PlayScreensTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // The hero's sprite: every animation the loss screens play, four frames each.
        installSprite(0, 63, 4);
        cGame::s_saveBuffer = Runtime::newByteArray(cGame::kSaveBufferSize);
        cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, -1);
        cGame::s_saveBuffer->set(cGame::kSaveMusicByte, 1);   // a restart applies the saved options
        cGame::s_saveBuffer->set(cGame::kSaveEffectsByte, 1);
        cGame::s_g = cGame::s_frameImage->getGraphics();
        startLevel(record({1, 1, kHeroX, kHeroY, 0, 0}), geometry({{{1}, {{200, 840}, {2200, 840}}}}, 1));
        enter(cGame::kStatePlay);
    }

    // The state entered at the next frame, as a change at the end of a frame leaves it.
    static void enter(jint state) {
        cGame::s_state = state;
        cGame::s_stateEntered = 1;
        cGame::s_stateChangePending = 0;
    }

    // One frame of the state machine as the shell runs it: key snapshot, the frame, then the keys
    // released this frame are up again.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            cGame::updateKeyStates();
            ++cGame::s_frameCounter;
            cGame::s_g = cGame::s_frameImage->getGraphics();
            cGame::stepStateMachine(nullptr);
            ASSERT_EQ(Runtime::getPendingException(), nullptr) << "frame " << cGame::s_frameCounter;
            drainSounds();
        }
    }
    // A key pressed and released: seen as released in the next frame.
    void tap(jint key) {
        holdKey(key);
        frame();
        releaseKey(key);
        frame();
    }
    // Frames until the state is `state` (at most 40); true when it got there.
    bool runUntil(jint state) {
        for (int i = 0; i < 40 && cGame::s_state != state; ++i) {
            frame();
            if (HasFatalFailure()) return false;
        }
        return cGame::s_state == state;
    }
    // The menu's row with this item chosen with fire; the blink runs out in the frames after it.
    void choose(jint item) {
        ASSERT_TRUE(runUntilInputTaken());
        jint row = -1;
        for (jint i = 0; i < cGame::s_menuCount; ++i)
            if ((cGame::s_menuItems->get(i) & cGame::kMenuTextMask) == item) row = i;
        ASSERT_GE(row, 0) << "item " << item << " is not in the list";
        // Scrolled to it, as the down key would.
        cGame::s_menuFirstRow = std::min(row, cGame::menuLastFirstRow());
        cGame::s_menuSelection = row;
        tap(cGame::kKeyFire);
    }
    bool runUntilInputTaken() {
        if (cGame::s_stateEntered) frame();
        for (int i = 0; i < 40 && !cGame::screenTakesInput(); ++i) frame();
        return cGame::screenTakesInput();
    }
    // The question asked is answered: yes (1) or no (0).
    void answer(jint textId, jint choice) {
        for (int i = 0; i < 40 && !cGame::s_dialogOpen; ++i) frame();
        ASSERT_TRUE(cGame::s_dialogOpen);
        ASSERT_EQ(cGame::s_dialogTextId, textId);
        cGame::s_dialogChoice = choice;
        cGame::s_dialogAnswered = true;
        cGame::s_dialogOpen = false;
        frame();
    }
};

// One play frame on the screen, its pixels; `anew` draws the scene image again first (no still scene).
std::vector<uint16_t> paintPlayFrame(bool anew) {
    if (anew) cGame::redrawSceneCache();
    cGame::s_g = cGame::s_frameImage->getGraphics();
    cGameLevel::statePlay(nullptr, cGame::kMsgPaint);
    cGame::s_frameImage->endFrame();
    cGame::s_g = nullptr;
    const Surface565 s = cGame::s_frameImage->pixels565();
    return std::vector<uint16_t>(s.pixels, s.pixels + static_cast<size_t>(s.pitch) * s.height);
}

TEST_F(PlayScreensTest, PauseComesFromTheSoftKeyOrAShowAndResumesWhereItWasLeft) {
    frame();
    ASSERT_EQ(cGame::s_loadKind, cGame::kLoadKindNone);
    ASSERT_EQ(cGame::s_softkeyLeft, cGame::kSoftkeyIcon);
    struct Case {
        const char* how;
        bool byShow, infoPending;
        jint resumeKey;   // the right soft key, or -1: the resume row
        jint back;        // the state resuming leads to
    };
    const Case cases[] = {
        {"left soft key, resumed by the row", false, false, -1, cGame::kStatePlay},
        {"shown again, resumed by the right soft key", true, false, cGame::kKeyRightSoft, cGame::kStatePlay},
        {"left soft key over an interrupted page", false, true, -1, cGame::kStateInfoPages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
        frame();
        const jint heroX = cGame::s_hero->x;
        if (c.byShow) {
            cGame::s_fullRedraw = 1;
            frame();
            cGame::s_fullRedraw = 0;
        } else {
            tap(cGame::kKeyLeftSoft);
        }
        ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
        EXPECT_TRUE(cGame::s_pauseInProgress);
        frame(3);
        EXPECT_EQ(cGame::s_hero->x, heroX) << "the level stands still under the menu";
        cGame::s_infoPending = c.infoPending ? 1 : 0;
        if (c.resumeKey >= 0) {
            ASSERT_TRUE(runUntilInputTaken());
            tap(c.resumeKey);
        } else {
            choose(text_id::kResume);
        }
        ASSERT_TRUE(runUntil(c.back));
        if (c.back == cGame::kStateInfoPages) {
            frame();
            tap(cGame::kKeyFire);   // an ordinary page: fire goes back to play
        }
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
        frame();
        EXPECT_FALSE(cGame::s_pauseInProgress);
        EXPECT_FALSE(cGame::s_infoPending);
    }
}

// An actor of the level that asks for a state in its update, as the hero asks for the loss screen
// and the racer for the level's end.
class AskingActor : public cActor {
public:
    static inline jint asked = -1;
    void update() override {
        if (asked >= 0) cGame::setState(asked);
    }
};

// The hero lost (or the level won) in the very step the pause key is released: the loss goes on,
// not a pause that would come back to a level whose hero never asks again.
TEST_F(PlayScreensTest, ALevelEndedInTheStepOfThePauseKeyIsNotPaused) {
    auto* asking = Runtime::make<AskingActor>();
    ASSERT_NE(asking, nullptr);
    asking->x = kHeroX << 8;
    asking->y = kHeroY << 8;
    asking->flags |= cActor::kFlagKeptActive;
    asking->addToList(cActor::kListLevel);
    asking->activate();
    jint& asked = AskingActor::asked;
    asked = -1;
    for (jint ending : {cGame::kStateHeroLost, cGame::kStateLevelEnd}) {
        SCOPED_TRACE(ending);
        enter(cGame::kStatePlay);
        frame();
        holdKey(cGame::kKeyLeftSoft);
        frame();
        releaseKey(cGame::kKeyLeftSoft);
        asked = ending;
        frame();
        asked = -1;
        EXPECT_EQ(cGame::s_state, ending);
        EXPECT_FALSE(cGame::s_pauseInProgress);
    }
}

// Information pages: the tutorial's two pages, an ordinary page replaced once by its follow-up, and
// a page interrupted by the pause and found again on resume.
TEST_F(PlayScreensTest, InformationPagesTurnAndGoBackToPlay) {
    struct Case {
        jint page, arg;
        std::vector<jint> pagesSeen;   // s_infoPage before each fire
    };
    const Case cases[] = {{118, 0, {118, 118}}, {104, 4, {104, 106}}, {104, 0, {104}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        enter(cGame::kStatePlay);
        frame();
        cGame::s_infoPage = c.page;
        cGame::s_infoPageArg = c.arg;
        cGame::setState(cGame::kStateInfoPages);   // as the information trigger asks
        frame(2);
        ASSERT_EQ(cGame::s_state, cGame::kStateInfoPages);
        for (jint page : c.pagesSeen) {
            EXPECT_EQ(cGame::s_state, cGame::kStateInfoPages);
            EXPECT_EQ(cGame::s_infoPage, page);
            tap(cGame::kKeyFire);
        }
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
    }
    // The pause over a page: resumed, the page is back.
    cGame::s_infoPage = 104;
    cGame::s_infoPageArg = 0;
    cGame::setState(cGame::kStateInfoPages);
    frame(2);
    tap(cGame::kKeyLeftSoft);
    ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
    EXPECT_TRUE(cGame::s_infoPending);
    choose(text_id::kResume);
    ASSERT_TRUE(runUntil(cGame::kStateInfoPages));
    frame();
    EXPECT_EQ(cGame::s_infoPage, 104);
}

// The touch tutorial's page is a white box: a point inside it away from its pictures and texts.
TEST_F(PlayScreensTest, TheTutorialPageIsAWhiteBox) {
    frame();
    cGame::s_infoPage = 118;
    cGame::s_infoPageArg = 0;
    cGame::setState(cGame::kStateInfoPages);
    frame(2);
    ASSERT_EQ(cGame::s_state, cGame::kStateInfoPages);
    cGame::s_g = cGame::s_frameImage->getGraphics();
    cGame::stateInfoPages(nullptr, cGame::kMsgPaint);
    cGame::s_g = nullptr;
    ASSERT_EQ(Runtime::getPendingException(), nullptr);
    const Surface565 s = cGame::s_frameImage->pixels565();
    // Portrait (415, 60): 15 px inside the box's right edge, 40 px below its top.
    EXPECT_EQ(s.pixels[60 * s.pitch + 415], 0xFFFF);
}

// The pause menu's sound settings: music and effects only (no reset of progress here), each
// switch saved when the screen is left by the right soft key back to the pause menu.
TEST_F(PlayScreensTest, InGameSoundSettingsToggleAndSaveWithoutTheResetEntry) {
    cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, 4);   // progress: the front end would offer the reset
    frame();
    tap(cGame::kKeyLeftSoft);
    ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
    choose(text_id::kSound);
    ASSERT_TRUE(runUntil(cGame::kStateSoundMenuInGame));
    frame();
    auto rows = [] {
        std::vector<jint> out;
        for (jint i = 0; i < cGame::s_menuCount; ++i) out.push_back(cGame::s_menuItems->get(i) & cGame::kMenuTextMask);
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<jint>{text_id::kMusicOn, text_id::kEffectsOn}));
    choose(text_id::kMusicOn);
    for (int i = 0; i < 20 && cGame::s_musicOn; ++i) frame();
    EXPECT_FALSE(cGame::s_musicOn);
    EXPECT_EQ(rows(), (std::vector<jint>{text_id::kMusicOff, text_id::kEffectsOn}));
    ASSERT_TRUE(runUntilInputTaken());
    tap(cGame::kKeyRightSoft);
    ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
    EXPECT_EQ(cGame::s_saveBuffer->get(cGame::kSaveMusicByte), 0);
    EXPECT_EQ(cGame::s_saveBuffer->get(cGame::kSaveEffectsByte), 1);
}

TEST_F(PlayScreensTest, PauseMenuQuestionsRestartLeaveOrQuitOnlyOnYes) {
    cHero::s_gunEnergy = 40;
    cGame::s_menuRemembered->set(cGame::kMenuNumberMain, 3);
    frame();
    cGame::s_hero->x = 3000 << 8;
    tap(cGame::kKeyLeftSoft);
    ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));

    // No: nothing happens, the menu stays.
    choose(text_id::kRestart);
    answer(text_id::kRestartQuestion, 0);
    frame(3);
    EXPECT_EQ(cGame::s_state, cGame::kStatePauseMenu);
    EXPECT_EQ(cGame::s_hero->x, 3000 << 8);

    // Yes: the level from its beginning, straight back to play.
    cGame::s_heroMeterBonus = 50;
    choose(text_id::kRestart);
    answer(text_id::kRestartQuestion, 1);
    ASSERT_TRUE(runUntil(cGame::kStatePlay));
    EXPECT_EQ(cGame::s_hero->x, kHeroX << 8);
    EXPECT_EQ(cGame::s_heroMeterBonus, 0);
    EXPECT_EQ(cGame::s_menuRemembered->get(cGame::kMenuNumberPause), 0) << "a restart forgets the row";

    // Leave: the level's release, then the main menu on its second row; the scene cache goes.
    frame();
    ASSERT_NE(cGame::s_sceneCache, nullptr);
    tap(cGame::kKeyLeftSoft);
    ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
    choose(text_id::kLeaveLevel);
    answer(text_id::kLeaveQuestion, 1);
    EXPECT_EQ(cGame::s_state, cGame::kStateLoading);
    EXPECT_EQ(cGame::s_loadKind, cGame::kLoadKindUnload);
    EXPECT_EQ(cGame::s_loadTarget, cGame::kStateMainMenu);
    EXPECT_EQ(cGame::s_menuRemembered->get(cGame::kMenuNumberMain), 1);
    EXPECT_EQ(cGame::s_sceneCache, nullptr);

    // Quit: the game's run flag ends the run.
    enter(cGame::kStatePauseMenu);
    cGame::s_runFlag = 0;
    frame();
    choose(text_id::kQuit);
    answer(text_id::kQuitQuestion, 1);
    EXPECT_EQ(cGame::s_runFlag, -1);
}

TEST_F(PlayScreensTest, HeroLostRetriesFromTheCheckpointOrEndsTheGame) {
    struct Case {
        jint lives;
        bool retry;
    };
    for (const Case& c : {Case{3, true}, Case{3, false}, Case{1, false}}) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.retry ? " retry" : " give up"));
        enter(cGame::kStatePlay);
        frame();
        cHero::s_lives = c.lives;
        cGame::s_hero->x = 2000 << 8;
        cGame::s_lastSound = -1;
        cGame::setState(cGame::kStateHeroLost);   // as the hero asks when it dies
        frame();
        ASSERT_EQ(cGame::s_state, cGame::kStateHeroLost);
        frame();
        EXPECT_EQ(cHero::s_lives, c.lives - 1);
        EXPECT_EQ(cGame::s_hero->player->anim, 62);
        ASSERT_TRUE(runUntil(cGame::kStateLossMenu));
        EXPECT_EQ(cGame::s_lastSound, 9) << "the sound at the animation's middle";
        frame();
        if (c.lives - 1 <= 0) {
            EXPECT_EQ(cGame::s_menuCount, 0) << "game over offers no choice";
            tap(cGame::kKeyFire);
            EXPECT_EQ(cGame::s_state, cGame::kStateLoading);
            EXPECT_EQ(cGame::s_loadKind, cGame::kLoadKindUnload);
            EXPECT_EQ(cGame::s_loadTarget, cGame::kStateMainMenu);
            continue;
        }
        ASSERT_EQ(cGame::s_menuCount, 2);
        choose(c.retry ? text_id::kYes : text_id::kNo);
        if (!c.retry) {
            ASSERT_TRUE(runUntil(cGame::kStateLoading));
            EXPECT_EQ(cGame::s_loadTarget, cGame::kStateMainMenu);
            continue;
        }
        for (int i = 0; i < 20 && cGame::s_hero->player->anim != 55; ++i) frame();
        EXPECT_EQ(cGame::s_hero->player->anim, 55) << "the retry animation plays first";
        EXPECT_EQ(cGame::s_state, cGame::kStateLossMenu);
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
        EXPECT_EQ(cGame::s_hero->x, kHeroX << 8) << "the level from its start (no checkpoint stored)";
        EXPECT_EQ(cHero::s_lives, c.lives - 1) << "a retry keeps the lives left";
    }
}

TEST_F(PlayScreensTest, ALevelLostAgainAndAgainEndsInGameOverARaceToo) {
    // At difficulty 1 a level starts with 5 - 1 = 4 lives; each loss takes one and a retry keeps
    // the rest, so the fourth loss is game over. The racer asks for the loss as the hero does.
    for (const bool race : {false, true}) {
        SCOPED_TRACE(race ? "race" : "hero level");
        TearDown();
        SetUp();
        if (race) {
            chooseLevel(1);
            installSprite(10, 16, 1);  // the racer
            installSprite(17, 3, 1);   // the rival
            startLevel(record({14, 1, 500, 30000, cActor::kFlagKeptActive, 0, 0}) +
                           record({21, 2, 500, 35800, cActor::kFlagKeptActive, 0, 0}),
                       {}, 1000, 37000);
            enter(cGame::kStatePlay);
        }
        ASSERT_EQ(cHero::s_lives, 4);
        for (jint loss = 1; loss <= 4; ++loss) {
            SCOPED_TRACE(loss);
            frame();
            cGame::setState(cGame::kStateHeroLost);
            ASSERT_TRUE(runUntil(cGame::kStateLossMenu));
            frame();
            EXPECT_EQ(cHero::s_lives, 4 - loss);
            if (loss == 4) break;
            ASSERT_EQ(cGame::s_menuCount, 2);
            choose(text_id::kYes);
            ASSERT_TRUE(runUntil(cGame::kStatePlay));
            ASSERT_NE(race ? cGame::s_altPlayer : cGame::s_hero, nullptr) << "the level begun again";
            EXPECT_EQ(cHero::s_lives, 4 - loss) << "a retry keeps the lives left";
        }
        EXPECT_EQ(cGame::s_menuCount, 0) << "game over offers no choice";
        tap(cGame::kKeyFire);
        EXPECT_EQ(cGame::s_state, cGame::kStateLoading);
        EXPECT_EQ(cGame::s_loadTarget, cGame::kStateMainMenu);
    }
}

TEST_F(PlayScreensTest, ResultsFromTheStatistics) {
    struct Case {
        jint difficulty, playMs, reference, a, b, c;
        std::vector<jint> results;
    };
    const Case cases[] = {
        {1, 95'999, 120, 300, 40, 5, {95, 10'250, 300, 40, 10'595}},
        {2, 95'999, 120, 300, 40, 5, {95, 20'500, 600, 80, 21'185}},   // the level's rows doubled, the carried 5 not
        {1, 1'200'000, 150, 7, 0, 0, {1200, 0, 7, 0, 7}},               // over by 1050 s: no bonus, not negative
        {1, 1'150'000, 150, 0, 0, 0, {1150, 0, 0, 0, 0}},               // over by exactly 1000 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playMs);
        cGame::s_difficulty = c.difficulty;
        IntArray* s = cGame::s_levelStats;
        for (jint v : {0, 1, 2, 3, 4, 5}) s->set(v, 0);
        s->set(0, c.playMs);
        s->set(2, c.a);
        s->set(3, c.b);
        s->set(4, c.c);
        s->set(5, c.reference);
        cGame::computeLevelResults();
        std::vector<jint> got;
        for (jint i = 0; i < 5; ++i) got.push_back(s->get(i));
        EXPECT_EQ(got, c.results);
    }

    // Leaving play for the menus starts the next game's statistics from nothing; the reference
    // time is the level's own and stays.
    cGame::resetLevelCounters();
    IntArray* s = cGame::s_levelStats;
    for (jint i = 0; i < 5; ++i) EXPECT_EQ(s->get(i), 0) << i;
    EXPECT_EQ(s->get(5), 150);
}

TEST_F(PlayScreensTest, LevelEndGoesToTheNextLevelOrAfterTheLastToTheCredits) {
    struct Case {
        jint level, difficulty, highestBefore;
        jint kind, target, highestAfter, gunEnergy;
    };
    const Case cases[] = {
        {0, 1, -1, cGame::kLoadKindLevel, cGame::kStatePlay, 1, 1500},
        {3, 2, 6, cGame::kLoadKindLevel, cGame::kStatePlay, 6, 1000},   // progress never goes back
        {9, 1, 9, cGame::kLoadKindUnload, cGame::kStateScrollingText, 9, 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        chooseLevel(c.level);
        cGame::s_difficulty = c.difficulty;
        cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, static_cast<jbyte>(c.highestBefore));
        cGame::s_gameFinished = 0;
        cGame::s_levelLoaded = 0;
        cHero::s_gunEnergy = 777;
        enter(cGame::kStatePlay);
        frame();
        cGame::s_levelComplete = 1;
        cGame::setState(cGame::kStateLevelEnd);
        frame(2);
        ASSERT_EQ(cGame::s_state, cGame::kStateLevelEnd);
        EXPECT_FALSE(cGame::s_resultsShown);
        tap(cGame::kKeyFire);
        EXPECT_TRUE(cGame::s_resultsShown);
        ASSERT_TRUE(runUntil(cGame::kStateLoading));
        EXPECT_EQ(cGame::s_loadKind, c.kind);
        EXPECT_EQ(cGame::s_loadTarget, c.target);
        EXPECT_EQ(cGame::highestLevelReached(), c.highestAfter);
        EXPECT_EQ(cHero::s_gunEnergy, c.gunEnergy);
        if (c.level < 9) {
            EXPECT_EQ(cGame::s_level, c.level + 1);
            EXPECT_EQ(cGame::s_altPlayerLevel, c.level + 1 == 1 || c.level + 1 == 4 || c.level + 1 == 7);
            EXPECT_TRUE(cGame::s_levelLoaded) << "the finished level is released by the next load";
        } else {
            EXPECT_TRUE(cGame::s_gameFinished);
            EXPECT_TRUE(cGame::s_musicOnMenuEntry);
        }
    }
}

// The scene: level 0's meadow colour held in the cache and drawn from it until a load asks for a
// redraw, the layers move or a draw effect is on; level 8 holds its black in the cache too; blackout blacks out the background but
// not the actors; the heads-up display is left out only under an information page.
// The heads-up display's sprite: it counts the modules it is asked for and paints none.
struct CountingHudSprite : Bsprite {
    static inline int paints = 0;
    void PaintModule(javax_microedition_lcdui_Graphics*, jint, jint, jint, jint) override { ++paints; }
};

TEST_F(PlayScreensTest, ScenePainterCachesTheBackgroundAndDrawsActorsAndHudOverIt) {
    auto* hud = loadBoxSprite<CountingHudSprite>(std::vector<BoxFrame>(22, BoxFrame{0, 0, 4, 4}));
    ASSERT_NE(hud, nullptr);
    cGame::s_sprites->set(2, hud);   // the heads-up display's slot
    CountingHudSprite::paints = 0;
    constexpr uint16_t kMeadow = ((0x50 >> 3) << 11) | ((0xC0 >> 2) << 5) | (0x40 >> 3);
    auto fillScreen = [](jint rgb) {
        auto* g = cGame::s_frameImage->getGraphics();
        g->setColor(rgb);
        g->fillRect(0, 0, kScreenW, kScreenH);
    };
    // A corner of the portrait screen far from the hero, who stands in the middle of the view.
    auto corner = [] { return pixel(2, 2); };
    auto heroPixel = [] {
        int n = 0;
        for (int y = 0; y < kScreenH; y += 2)
            for (int x = 0; x < kScreenW; x += 2) n += pixel(x, y) != 0 && pixel(x, y) != kMeadow;
        return n;
    };

    cGame::s_hero->player->SetAnim(0, 0);   // standing
    cGame::s_state = cGame::kStatePlay;
    drawFrame();
    ASSERT_NE(cGame::s_sceneCache, nullptr);
    EXPECT_EQ(cGame::s_sceneCacheRedraw, 0);
    EXPECT_EQ(corner(), kMeadow);
    EXPECT_GT(heroPixel(), 0) << "the hero over the background";
    EXPECT_GT(CountingHudSprite::paints, 0) << "the heads-up display over the scene";
    javax_microedition_lcdui_Image* cache = cGame::s_sceneCache;
    // The cache alone restores the background: nothing fills the screen any more.
    cGame::s_sceneCacheGraphics->setColor(0x0000FF);
    cGame::s_sceneCacheGraphics->fillRect(0, 0, 4, 4);
    fillScreen(0xFF0000);
    drawFrame();
    EXPECT_EQ(corner(), 0x001F) << "drawn from the cache, not filled again";
    EXPECT_EQ(cGame::s_sceneCache, cache);
    // A frame painted with a draw effect on draws the layers over the background again, as does the
    // first still frame after it; the second draws the image anew, and the third copies it.
    constexpr jint kUnusedEffect = 1 << 20;
    const struct {
        jint effects;
        uint16_t corner;
    } frames[] = {{kUnusedEffect, kMeadow}, {0, kMeadow}, {0, kMeadow}, {0, 0x001F}};
    for (const auto& f : frames) {
        cGame::s_sceneCacheGraphics->setColor(0x0000FF);   // marks the image
        cGame::s_sceneCacheGraphics->fillRect(0, 0, 4, 4);
        cGame::s_drawEffects = f.effects;
        fillScreen(0xFF0000);
        drawFrame();
        EXPECT_EQ(corner(), f.corner) << &f - frames;
    }
    // A level load asks for the cache to be drawn anew.
    cGame::redrawSceneCache();
    drawFrame();
    EXPECT_EQ(corner(), kMeadow);

    // Blackout: the background black, the hero still drawn; no HUD under an information page.
    cGame::s_blackout = 1;
    cGame::s_state = cGame::kStateInfoPages;
    const int hudBefore = CountingHudSprite::paints;
    fillScreen(0xFF0000);
    drawFrame();
    EXPECT_EQ(corner(), 0);
    EXPECT_GT(heroPixel(), 0);
    EXPECT_EQ(CountingHudSprite::paints, hudBefore);
    cGame::s_blackout = 0;

    // Level 8: the black fill held in the cache as on level 9, the screen black on every frame.
    // The images are made as the load ends, and the first frames draw into those.
    cGame::dropSceneCache();
    chooseLevel(8);
    cGame::redrawSceneCache();   // as the level's load does
    cGame::makeSceneCaches();
    javax_microedition_lcdui_Image* const background = cGame::s_backgroundCache;
    javax_microedition_lcdui_Image* const scene = cGame::s_sceneCache;
    ASSERT_NE(background, nullptr);
    ASSERT_NE(scene, nullptr);
    cGame::s_state = cGame::kStatePlay;
    for (int i = 0; i < 3; ++i) {
        fillScreen(0xFF0000);
        drawFrame();
        EXPECT_EQ(corner(), 0) << i;
    }
    EXPECT_EQ(cGame::s_backgroundCache, background);
    EXPECT_EQ(cGame::s_sceneCache, scene);
    EXPECT_EQ(cGame::s_sceneCacheRedraw, 0);

    // A race level draws without them: none is made.
    cGame::dropSceneCache();
    chooseLevel(1);
    cGame::makeSceneCaches();
    EXPECT_EQ(cGame::s_backgroundCache, nullptr);
    EXPECT_EQ(cGame::s_sceneCache, nullptr);
}

}  // namespace

namespace {

// A touch pad of one translucent 300 x 300 frame (stripes of three alphas) standing over the
// middle of the view, where the hero is: the pad over a still scene is put back from the pixels it
// left when the pixels under it are the ones it was drawn over, and drawn again when they are not.
// Every frame must equal the frame whose scene was drawn anew (where the pad is always blended),
// byte for byte.
TEST_F(PlayScreensTest, TouchPadOverAStillSceneDrawsThePixelsItsBlendDraws) {
    tools::SpriteDefinition pad;
    pad.palettes = {{0x00000000u, 0x80E04010u, 0x3010A0F0u, 0xFF20C080u}};
    tools::SpriteModule m;
    m.w = m.h = 150;
    for (int i = 0; i < m.w * m.h; ++i) m.indices.push_back(static_cast<uint8_t>((i / 7 + i / 150) % 4));
    pad.modules.push_back(m);
    tools::SpriteFrame f;
    for (const int x : {0, 150})
        for (const int y : {0, 150}) f.modules.push_back({0, x, y, 0});
    f.rect = {0, 0, 300, 300};
    pad.frames.push_back(f);
    pad.animations.push_back({{{0, 1, 0, 0, 0}}});
    std::string bytes, error;
    ASSERT_TRUE(tools::writeSprite(pad, "pad", bytes, error)) << error;
    auto* sprite = Runtime::make<Bsprite>();
    ASSERT_TRUE(sprite && sprite->Load(ActorWorld::bytes(bytes), 0));
    cGame::s_touchSprite = sprite;
    cGame::s_touchLayoutImages = Runtime::newObjectArray(CID_IntArray, cGame::kTouchLayoutCount);
    IntArray* row = Runtime::newIntArray(3);
    ASSERT_TRUE(cGame::s_touchLayoutImages && row);
    row->set(0, 0);
    row->set(1, 250);   // landscape: the picture covers 250..550 across, 90..390 down
    row->set(2, 90);
    cGame::s_touchLayoutImages->set(0, row);
    cGame::s_touchLayout = 0;
    cGame::s_touchButton = -1;
    cGame::s_touchButtonsShown = true;
    cGame::s_hero->player->SetAnim(0, 0);

    const auto paint = paintPlayFrame;
    paint(true);
    std::vector<std::vector<uint16_t>> blended;
    for (const jint anim : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "hero animation " << anim);
        cGame::s_hero->player->SetAnim(anim, 0);   // another colour under the pad
        blended.push_back(paint(true));
        for (int still = 0; still < 3; ++still) {
            EXPECT_TRUE(paint(false) == blended.back()) << "still frame " << still;
            EXPECT_TRUE(cGameLevel::sceneDrawnWhole());
        }
    }
    EXPECT_FALSE(blended[0] == blended[1]) << "the hero's colour shows";
    cGame::s_touchButtonsShown = false;
    EXPECT_FALSE(paint(true) == blended[1]) << "the pad shows";
}

// The checkpoints' posts (frames 22 and 23 of the heads-up display's sprite, of other shapes) over a
// still scene come from the scene image while as many as the image keeps are shown, else they are
// drawn on it every frame; a post that changes (its zone taken) shows at once, and every frame equals
// the frame whose scene was drawn anew with the same posts, byte for byte.
TEST_F(PlayScreensTest, CheckpointPostsOverAStillSceneAreTheOnesShownNow) {
    std::vector<BoxFrame> frames(24, BoxFrame{0, 0, 2, 2});
    frames[22] = {-2, -50, 4, 50};   // furled
    frames[23] = {-2, -50, 24, 20};  // flying
    auto* hud = loadBoxSprite(frames);
    ASSERT_NE(hud, nullptr);
    cGame::s_sprites->set(2, hud);
    cGame::s_touchButtonsShown = false;
    cGame::s_state = cGame::kStatePlay;
    const jint heroes = cGame::s_actorCount;
    const auto paint = paintPlayFrame;
    for (const jint posts : {1, static_cast<jint>(cGame::kSceneCachePosts) + 1}) {
        SCOPED_TRACE(testing::Message() << posts << " posts");
        cGame::s_actorCount = heroes;
        const std::vector<uint16_t> none = paint(true);
        std::vector<cActor*> zones;
        for (jint i = 0; i < posts; ++i) {
            auto* zone = Runtime::make<cActor>();
            ASSERT_NE(zone, nullptr);
            zone->type = 5;
            zone->x = (cGame::s_cameraX + 60 + 80 * i) << 8;
            zone->y = (cGame::s_cameraY + 100) << 8;
            zone->localBox->fill({0, 0, 40 << 8, 200 << 8});  // the post's foot 300 below the view's top
            zone->params = Runtime::newShortArray(9);
            ASSERT_NE(zone->params, nullptr);
            zone->params->set(8, 1);
            ASSERT_TRUE(cGame::addActor(zone));
            zones.push_back(zone);
        }
        const std::vector<uint16_t> furled = paint(true);
        EXPECT_FALSE(furled == none) << "the posts show";
        EXPECT_EQ(cGame::s_sceneCachePosts != 0, posts <= static_cast<jint>(cGame::kSceneCachePosts));
        for (int still = 0; still < 3; ++still) EXPECT_TRUE(paint(false) == furled) << "still frame " << still;
        zones.back()->flags |= cActor::kFlagKilled;
        // Drawn straight, straight again, the image drawn anew, then copied.
        std::vector<std::vector<uint16_t>> taken;
        for (int i = 0; i < 4; ++i) taken.push_back(paint(false));
        const std::vector<uint16_t> flying = paint(true);
        EXPECT_FALSE(flying == furled) << "the taken zone's pennant flies";
        for (size_t i = 0; i < taken.size(); ++i) EXPECT_TRUE(taken[i] == flying) << "frame " << i << " after the take";
    }
    cGame::s_actorCount = heroes;
}

// The heads-up display's texts in a translucent font (the lives at (116, 34), the energy at (266, 34),
// the meter at (400, 30)) over a still scene: each is put back from the pixels it left while the
// pixels under it are the ones it was drawn over, and drawn glyph by glyph when they are not (the
// hero under the lives in another colour) or when it reads otherwise. Every frame must equal the
// frame whose scene was drawn anew (where every text is drawn), byte for byte.
// The font counts the modules it paints.
struct CountingFont : Bsprite {
    static inline int paints = 0;
    void PaintModule(javax_microedition_lcdui_Graphics* g, jint module, jint x, jint y, jint flags) override {
        ++paints;
        Bsprite::PaintModule(g, module, x, y, flags);
    }
};

TEST_F(PlayScreensTest, HudTextsOverAStillSceneDrawThePixelsTheirGlyphsDraw) {
    installPool({{1, ""}, {193, ","}, {194, "."}, {195, " "}, {196, "x"}, {197, "%"}});
    FontRecipe recipe;
    recipe.chars = u" 0123456789x%,.";
    recipe.advance = [](char16_t c) { return c == ' ' ? 5 : 10; };
    recipe.colours = {0x90F0E030u};
    auto* font = Runtime::make<CountingFont>();
    ASSERT_TRUE(font && font->Load(fontSprite(recipe).array(), 0));
    font->BuildCharMap(fontCharMap(recipe));
    cGame::s_fonts = Runtime::newObjectArray(CID_Object, 3);
    ASSERT_NE(cGame::s_fonts, nullptr);
    cGame::s_fonts->set(1, font);
    auto* hero = static_cast<cHero*>(cGame::s_hero);
    hero->energy = 100;
    cGame::s_touchButtonsShown = false;
    cGame::s_state = cGame::kStatePlay;
    // The hero stands under the lives count.
    hero->x = (cGame::s_cameraX + 120) << 8;
    hero->y = (cGame::s_cameraY + 70) << 8;

    const auto paint = paintPlayFrame;
    std::vector<std::vector<uint16_t>> drawn;
    // Another colour under the lives, another count over the same colour, and back.
    const struct { jint lives, anim; } moments[] = {{3, 0}, {3, 1}, {4, 1}, {4, 0}, {3, 0}};
    for (const auto& m : moments) {
        SCOPED_TRACE(testing::Message() << m.lives << " lives, hero animation " << m.anim);
        cHero::s_lives = m.lives;
        hero->player->SetAnim(m.anim, 0);
        drawn.push_back(paint(true));
        for (int still = 0; still < 3; ++still) {
            EXPECT_TRUE(paint(false) == drawn.back()) << "still frame " << still;
            EXPECT_TRUE(cGameLevel::sceneDrawnWhole());
        }
    }
    EXPECT_FALSE(drawn[0] == drawn[1]) << "the hero's colour shows";
    EXPECT_FALSE(drawn[1] == drawn[2]) << "the count shows";
    const int glyphs = CountingFont::paints;
    EXPECT_TRUE(paint(false) == drawn.back());
    EXPECT_EQ(CountingFont::paints, glyphs) << "a still frame draws no glyph";
    cGame::s_fonts->set(1, nullptr);
    EXPECT_FALSE(paint(true) == drawn.back()) << "the texts show";
}

// The heads-up display's panel (frame 0 of the HUD sprite at (6, 30)), a translucent 450 x 300 frame
// over the hero: over a still scene it is put back from the pixels it left while the pixels under it
// are those it was drawn over. Every frame must equal the frame whose scene was drawn anew, byte for
// byte, as the hero under it changes colour.
TEST_F(PlayScreensTest, HudPanelOverAStillSceneDrawsThePixelsItsBlendDraws) {
    cHero::s_lives = 3;
    static_cast<cHero*>(cGame::s_hero)->energy = 100;
    tools::SpriteDefinition panel;
    panel.palettes = {{0x00000000u, 0x80E04010u, 0x3010A0F0u, 0xFF20C080u}};
    tools::SpriteModule m;
    m.w = m.h = 150;
    for (int i = 0; i < m.w * m.h; ++i) m.indices.push_back(static_cast<uint8_t>((i / 5 + i / 150) % 4));
    panel.modules.push_back(m);
    tools::SpriteFrame f;
    for (const int x : {0, 150, 300})
        for (const int y : {0, 150}) f.modules.push_back({0, x, y, 0});
    f.rect = {0, 0, 450, 300};
    panel.frames.push_back(f);
    panel.animations.push_back({{{0, 1, 0, 0, 0}}});
    std::string bytes, error;
    ASSERT_TRUE(tools::writeSprite(panel, "panel", bytes, error)) << error;
    auto* sprite = Runtime::make<Bsprite>();
    ASSERT_TRUE(sprite && sprite->Load(ActorWorld::bytes(bytes), 0));
    constexpr jint kHudSprite = 2;
    ObjectArray* sprites = Runtime::newObjectArray(CID_Bsprite, 41);
    ASSERT_NE(sprites, nullptr);
    for (jint i = 0; cGame::s_sprites && i < cGame::s_sprites->length && i < sprites->length; ++i)
        sprites->set(i, cGame::s_sprites->get(i));
    sprites->set(kHudSprite, sprite);
    cGame::s_sprites = sprites;
    cGame::s_touchButtonsShown = false;
    cGame::s_state = cGame::kStatePlay;

    const auto paint = paintPlayFrame;
    paint(true);
    std::vector<std::vector<uint16_t>> blended;
    for (const jint anim : {0, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "hero animation " << anim);
        cGame::s_hero->player->SetAnim(anim, 0);   // another colour under the panel
        blended.push_back(paint(true));
        for (int still = 0; still < 3; ++still) {
            EXPECT_TRUE(paint(false) == blended.back()) << "still frame " << still;
            EXPECT_TRUE(cGameLevel::sceneDrawnWhole());
        }
    }
    EXPECT_FALSE(blended[0] == blended[1]) << "the hero's colour shows";
    // Without a hero the display has nothing to show; the hero's sprite is still drawn from the lists.
    cActor* const hero = cGame::s_hero;
    cGame::s_hero = nullptr;
    EXPECT_FALSE(paint(true) == blended[1]) << "the panel shows";
    cGame::s_hero = hero;
}

}  // namespace

namespace {

// The bytes of a sprite of one frame: cols x rows modules of 150 x 150 pixels in stripes of three
// alphas.
std::string stripedSprite(int cols, int rows, int stripe) {
    tools::SpriteDefinition def;
    def.palettes = {{0x00000000u, 0x80E04010u, 0x3010A0F0u, 0xFF20C080u}};
    tools::SpriteModule m;
    m.w = m.h = 150;
    for (int i = 0; i < m.w * m.h; ++i) m.indices.push_back(static_cast<uint8_t>((i / stripe + i / 150) % 4));
    def.modules.push_back(m);
    tools::SpriteFrame f;
    for (int x = 0; x < cols; ++x)
        for (int y = 0; y < rows; ++y) f.modules.push_back({0, 150 * x, 150 * y, 0});
    f.rect = {0, 0, 150 * cols, 150 * rows};
    def.frames.push_back(f);
    def.animations.push_back({{{0, 1, 0, 0, 0}}});
    std::string bytes, error;
    return tools::writeSprite(def, "striped", bytes, error) ? bytes : std::string();
}

// Play frames on a screen that keeps track of its damage: the touch pad and the heads-up display's
// panel kept over the scene, the hero walking and turning under them (the camera after him), a
// draw effect, a blackout, the pad put away and back. Every frame's screen must be the same with the
// damage proofs on (the scene put back only where it was drawn over, the kept pieces put back
// without comparing the pixels under them) as with them off (whole copies, every comparison made).
TEST_F(PlayScreensTest, EveryFrameIsTheSameWithTheDamageProofsOnAndOff) {
    using Image = javax_microedition_lcdui_Image;
    constexpr jint kUnusedEffect = 1 << 20;
    auto play = [&](bool proofs) {
        Image::s_damageProofs = proofs ? Image::kProofsChecked : Image::kProofsOff;
        Image::s_failedProofs = 0;
        cHero::s_lives = 3;
        static_cast<cHero*>(cGame::s_hero)->energy = 100;
        auto load = [](const std::string& made) {
            auto* sprite = Runtime::make<Bsprite>();
            return sprite && !made.empty() && sprite->Load(bytes(made), 0) ? sprite : nullptr;
        };
        Bsprite* pad = load(stripedSprite(2, 2, 7));
        Bsprite* panel = load(stripedSprite(3, 2, 5));
        ObjectArray* sprites = Runtime::newObjectArray(CID_Bsprite, 41);
        // Two pictures of the pad: one over the hero, one beside him over the scene alone.
        IntArray* row = Runtime::newIntArray(6);
        cGame::s_touchLayoutImages = Runtime::newObjectArray(CID_IntArray, cGame::kTouchLayoutCount);
        std::vector<std::vector<uint16_t>> frames;
        EXPECT_TRUE(pad && panel && sprites && row && cGame::s_touchLayoutImages);
        if (!pad || !panel || !sprites || !row || !cGame::s_touchLayoutImages) return frames;
        for (jint i = 0; cGame::s_sprites && i < cGame::s_sprites->length && i < sprites->length; ++i)
            sprites->set(i, cGame::s_sprites->get(i));
        sprites->set(2, panel);   // the heads-up display's slot
        cGame::s_sprites = sprites;
        cGame::s_touchSprite = pad;
        const jint rows[] = {0, 250, 90, 0, 560, 150};  // frame, x, y: the second past the view's right edge
        for (jint i = 0; i < 6; ++i) row->set(i, rows[i]);
        cGame::s_touchLayoutImages->set(0, row);
        cGame::s_touchLayout = 0;
        cGame::s_touchButton = -1;
        cGame::s_state = cGame::kStatePlay;
        ImageDamage damage;
        cGame::s_frameImage->trackDamage(&damage);
        int proven = 0;
        for (int f = 0; f < 60; ++f) {
            cGame::s_hero->player->SetAnim((f / 3) % 2, 0);
            if (f >= 20 && f < 30) cGame::s_hero->x += 12 << 8;   // the camera follows
            if (f >= 40 && f < 43) cGame::s_hero->x -= 30 << 8;
            cGame::s_drawEffects = f == 12 ? kUnusedEffect : 0;
            cGame::s_blackout = f == 50 ? 1 : 0;
            cGame::s_touchButtonsShown = f < 33 || f > 36;
            cGame::updateCamera();
            frames.push_back(paintPlayFrame(f == 0));
            proven += damage.copied != 0 && damage.copied == cGame::s_sceneCache->stamp();
        }
        cGame::s_frameImage->trackDamage(nullptr);
        if (proofs) {
            EXPECT_GT(proven, 30) << "the scene was rarely put back from its own picture";
        }
        EXPECT_EQ(Image::s_failedProofs, 0);
        return frames;
    };
    const auto on = play(true);
    TearDown();
    SetUp();
    const auto off = play(false);
    Image::s_damageProofs = Image::kProofsOn;
    ASSERT_EQ(on.size(), off.size());
    for (size_t i = 0; i < on.size(); ++i) EXPECT_TRUE(on[i] == off[i]) << "frame " << i;
    EXPECT_FALSE(on[10] == on[25]) << "the hero walks";
}

}  // namespace
