// The levels, still and moving, played over the built data.bar through the Application's
// paint road and the GDI back end's flush with the screen's damage proofs checked: each time a whole
// copy of the scene picture puts back only what was drawn over it, the screen must then hold the
// whole picture; each time a kept piece of the heads-up display or the touch pad is put back on the
// damage's word, the pixels under it must be those it was kept over; and after each flush of the
// changes alone the device's screen must hold the whole frame. The walkthrough's keys and taps drive
// the hero, so the actors, the texts, the pages and the pieces all draw over the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "classlib/application.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "game/cgame.h"
#include "platform/device/device.h"
#include "platform/device/headless/event_script.h"
#include "platform/device/host_input.h"
#include "platform/display/display_backend.h"
#include "platform/graphics/landscape_view.h"
#include "promo/igp.h"
#include "sprites/bxlib_player.h"
#include "runtime/clock.h"
#include "runtime/compiled.h"
#include "tests/classlib/application_fixture.h"
#include "tests/support/test_world.h"

namespace {

using Image = javax_microedition_lcdui_Image;

// The device's screen as the headless device keeps it; it counts the flushes of the changes alone.
// With a window picture set it also does what the window does: each draw turns what it was told
// was drawn into the upright picture, and a present uploads the parts turned since and presents,
// or does nothing when none were.
class TestScreen final : public DeviceScreen {
public:
    int screenWidth() const override { return Application::kScreenWidth; }
    int screenHeight() const override { return Application::kScreenHeight; }
    bool drawScreen(const std::function<void(Surface565&)>& draw) override {
        return drawScreenAgain(nullptr, [&](Surface565& s, bool, WrittenAreas&) { draw(s); });
    }
    bool drawScreenAgain(const void* drawer, const ScreenRedraw& draw) override {
        std::lock_guard lock(m_lock);
        Surface565 surface{pixels.data(), Application::kScreenWidth, Application::kScreenHeight,
                           Application::kScreenWidth};
        const bool kept = drawer && drawer == m_lastDrawer;
        m_lastDrawer = drawer;
        keptDraws += kept;
        WrittenAreas drawn = wholeScreenDrawn(surface);
        draw(surface, kept, drawn);
        if (window) window->turn({surface.pixels, surface.width, surface.height, surface.pitch}, drawn);
        return true;
    }
    void present() override {
        std::lock_guard lock(m_lock);
        if (!window || window->unchanged()) return;
        window->takeTurned([&](const Rect&, const ConstSurface565&) { ++uploads; });
        ++presents;
    }

    std::vector<uint16_t> pixels =
        std::vector<uint16_t>(size_t{Application::kScreenWidth} * Application::kScreenHeight);
    int keptDraws = 0;
    LandscapePicture* window = nullptr;
    int uploads = 0, presents = 0;

private:
    std::mutex m_lock;
    const void* m_lastDrawer = nullptr;
};

class TestHost final : public ScreenHost {
public:
    explicit TestHost(DisplayBackend* display) : m_display(display) {}
    bool mayPaint() override { return true; }
    void flush() override { (void)m_display->flush(); }
    bool flushChanged(const WrittenAreas& changed) override {
        paintedFlushes += !changed.empty();
        return m_display->flushChanged(changed);
    }

    int paintedFlushes = 0;  // of a frame that drew on the screen

private:
    DisplayBackend* m_display;
};

class TestMIDlet final : public javax_microedition_midlet_MIDlet {
public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(jboolean) override {}
};

// A level's walkthrough, as the headless device reads it.
std::vector<ScriptEvent> walkthrough(int level) {
    std::vector<ScriptEvent> events;
    std::string error;
    const std::filesystem::path path = std::filesystem::path(BRINDLEX_FIXTURES) / ".." / ".." / "assets" /
                                       ("level" + std::to_string(level) + ".pack") / "walkthrough.script";
    EXPECT_TRUE(loadEventScript(path.string(), events, error)) << error;
    return events;
}

class ScreenDamagePlayTest : public ApplicationFixture {
protected:
    void SetUp() override {
        Runtime::setClock(&clock);
        platform::setHomeFolder(temp.path() / "home");
        platform::setDataFile(BRINDLEX_DATA_BAR);
        ASSERT_TRUE(openDisplayBackend(u"GDI", screen, display) && display->backBuffer());
        host = std::make_unique<TestHost>(display.get());
        ASSERT_TRUE(app.init(display->backBuffer(), {size_t{16} << 20, size_t{64} << 20}, kStartupOrder));
        app.setScreenHost(host.get());
        auto* midlet = new TestMIDlet();
        ASSERT_NE(midlet, nullptr);
        midlet->init();
        game = Runtime::make<cGame>(static_cast<javax_microedition_midlet_MIDlet*>(midlet),
                                    static_cast<javax_microedition_lcdui_Display*>(nullptr));
        ASSERT_NE(game, nullptr);
        cGame::s_game = game;
        app.setCurrent(game);
        cGame::createKeyTables();
        cGame::s_inPaint = 0;
        Image::s_damageProofs = Image::kProofsChecked;
        Image::s_checkedProofs = Image::s_failedProofs = 0;
    }
    void TearDown() override {
        Image::s_damageProofs = Image::kProofsOn;
        IGP::stopLinkThread();
        ApplicationFixture::TearDown();
        Runtime::setClock(nullptr);
    }

    void step() {
        app.repaint();
        screen.present();
        clock.advance(cGame::kFrameDuration);
        const uint16_t* bits = display->backBuffer();
        if (!std::equal(screen.pixels.begin(), screen.pixels.end(), bits)) ++unshownFrames;
    }
    bool playUntil(jint state, int limit) {
        for (int i = 0; i < limit && cGame::s_state != state; ++i) step();
        return cGame::s_state == state && !Runtime::pending();
    }
    void tap(jint x, jint y) {
        game->pointerPressed(x, y);
        step();
        game->pointerReleased(x, y);
        step();
    }
    // From the start as a player goes: the logos and the game-start load, the sound question, the
    // splash.
    bool enterMainMenu() {
        if (!playUntil(cGame::kStateSplash, 400)) return false;
        for (int f = 0; f < 20; ++f) step();
        tap(239, 400);
        for (int f = 0; f < 20; ++f) step();
        tap(440, 150);
        return playUntil(cGame::kStateMainMenu, 20);
    }
    // The level loaded as the level select loads it, then its walkthrough's first `ms` played;
    // `each`, when given, is called around every frame of the walkthrough (before it with false,
    // after it with true) with the frame's time.
    void playLevel(int level, int ms, const std::function<void(int, bool)>& each = {}) {
        cGame::clearKeys();
        if (cGame::s_saveBuffer) cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, 9);
        cGame::transitionToLevel(level);
        cGame::s_pendingAction = cGame::kActionNone;
        cGame::setState(cGame::kStateLoading);
        step();
        ASSERT_TRUE(playUntil(cGame::kStatePlay, 2000)) << "level " << level;
        const std::vector<ScriptEvent> events = walkthrough(level);
        ASSERT_FALSE(events.empty());
        size_t next = 0;
        for (int t = 0; t < ms; t += cGame::kFrameDuration) {
            for (; next < events.size() && events[next].time <= t; ++next) {
                const ScriptEvent& e = events[next];
                using Kind = ScriptEvent::Kind;
                if (e.kind == Kind::KeyDown) game->keyPressed(Host::mapVirtualKey(e.a));
                else if (e.kind == Kind::KeyUp) game->keyReleased(Host::mapVirtualKey(e.a));
                else if (e.kind == Kind::StylusDown) game->pointerPressed(e.a, e.b);
                else if (e.kind == Kind::StylusUp) game->pointerReleased(e.a, e.b);
            }
            if (each) each(t, false);
            step();
            if (each) each(t, true);
            ASSERT_FALSE(Runtime::pending()) << "level " << level << " at " << t << " ms";
        }
    }

    ManualClock clock;
    TestScreen screen;
    std::unique_ptr<DisplayBackend> display;
    std::unique_ptr<TestHost> host;
    cGame* game = nullptr;
    int unshownFrames = 0;  // after whose flush the device's screen differed from the frame buffer

private:
    WorldStatics m_world;
};

TEST_F(ScreenDamagePlayTest, WhatTheDamageProvesIsOnTheScreenOnTheStillLevels) {
    ASSERT_TRUE(enterMainMenu());
    for (const int level : {0, 2, 3, 8, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int checked = Image::s_checkedProofs, kept = screen.keptDraws;
        playLevel(level, 15000);
        EXPECT_GT(Image::s_checkedProofs - checked, 100) << "the proofs were rarely used";
        EXPECT_GT(screen.keptDraws - kept, 100) << "the flushes were rarely of the changes alone";
        EXPECT_EQ(Image::s_failedProofs, 0);
        EXPECT_EQ(unshownFrames, 0);
    }
}

// The main menu's frames as the game draws them from what it keeps (the title picture's first frame
// whole and the boxes where its other frames differ, the rows that do not wave, the screen put back
// only where drawn over, the damage's proofs checked) are the frames drawn anew (nothing of the
// title or the rows kept, every copy whole), byte for byte, frame after frame, as the title animates, the selection
// moves with a finger resting on the rows and the list scrolls by its arrow.
TEST_F(ScreenDamagePlayTest, TheMainMenusFramesAreTheFramesDrawnAnew) {
    const auto run = [&](bool kept) {
        Image::s_damageProofs = kept ? Image::kProofsChecked : Image::kProofsOff;
        std::vector<std::vector<uint16_t>> frames;
        EXPECT_TRUE(enterMainMenu());
        // Screen points: the third row, the down arrow, the title's top where no row is.
        constexpr jint kThirdRow[] = {125, 400}, kDownArrow[] = {85, 400}, kNoRow[] = {440, 150};
        for (int f = 0; f < 90; ++f) {
            if (f == 20) game->pointerPressed(kThirdRow[0], kThirdRow[1]);
            if (f == 30) game->pointerReleased(kNoRow[0], kNoRow[1]);
            if (f == 50) game->pointerPressed(kDownArrow[0], kDownArrow[1]);
            if (f == 52) game->pointerReleased(kDownArrow[0], kDownArrow[1]);
            if (!kept) {
                cGame::dropTitleCache();
                cGame::forgetMenuRows();
            }
            step();
            const uint16_t* bits = display->backBuffer();
            if (f % 3 == 0) frames.emplace_back(bits, bits + screen.pixels.size());
            EXPECT_EQ(cGame::s_state, cGame::kStateMainMenu) << "frame " << f;
        }
        EXPECT_EQ(Image::s_failedProofs, 0);
        return frames;
    };
    const auto kept = run(true);
    EXPECT_GT(Image::s_checkedProofs, 50) << "the screen was rarely put back from the kept title";
    TearDown();
    resetWorldStatics();
    SetUp();
    const auto anew = run(false);
    ASSERT_EQ(kept.size(), anew.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == anew[i]) << "frame " << 3 * i;
    size_t changes = 0;
    for (size_t i = 1; i < kept.size(); ++i) changes += kept[i] != kept[i - 1];
    EXPECT_GT(changes, 10u) << "the menu stood still";
    EXPECT_EQ(unshownFrames, 0);
}

// The promotion's frames as the game shows them (only the parts of its picture that changed since
// the screen last showed it are turned onto the screen, each frame checked against the whole
// picture turned) are the frames turned whole, byte for byte, as its arrows swing, its button
// blinks and its page turns.
TEST_F(ScreenDamagePlayTest, ThePromotionsFramesAreThePictureTurnedWhole) {
    const auto run = [&](bool kept) {
        Image::s_damageProofs = kept ? Image::kProofsChecked : Image::kProofsOff;
        std::vector<std::vector<uint16_t>> frames;
        EXPECT_TRUE(enterMainMenu());
        EXPECT_GT(cGame::promoEntryCount(), 0);
        tap(195, 400);  // the More games row
        for (int i = 0; i < 200 && IGP::s_state != IGP::kStateBrowsing; ++i) step();
        EXPECT_EQ(IGP::s_state, IGP::kStateBrowsing);
        for (int f = 0; f < 60; ++f) {
            if (f == 30) game->keyPressed('6');  // the next page
            if (f == 31) game->keyReleased('6');
            step();
            const uint16_t* bits = display->backBuffer();
            if (f % 2 == 0) frames.emplace_back(bits, bits + screen.pixels.size());
            EXPECT_EQ(cGame::s_state, cGame::kStateIGP) << "frame " << f;
        }
        EXPECT_EQ(Image::s_failedProofs, 0);
        return frames;
    };
    const int checked = Image::s_checkedProofs;
    const int64_t start = clock.monotonicMillis();
    const auto kept = run(true);
    EXPECT_GT(Image::s_checkedProofs - checked, 40) << "the picture was rarely turned in parts";
    TearDown();
    resetWorldStatics();
    SetUp();
    // The arrows swing and the button blinks by the clock: the second run starts where they stood
    // at the first's (both periods divide 16 s).
    constexpr int64_t kPeriods = 16000;
    clock.advance(kPeriods - (clock.monotonicMillis() - start) % kPeriods);
    const auto whole = run(false);
    ASSERT_EQ(kept.size(), whole.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == whole[i]) << "frame " << 2 * i;
    size_t changes = 0;
    for (size_t i = 1; i < kept.size(); ++i) changes += kept[i] != kept[i - 1];
    EXPECT_GT(changes, 10u) << "the promotion stood still";
    EXPECT_EQ(unshownFrames, 0);
}

// A level's frames as the game draws them from its kept pieces (the touch pad's and the heads-up
// display's, found held, or put back on the rows whose pixels are those they were kept over and
// drawn again on the others) are the frames with every piece drawn anew, byte for byte, as the
// walkthrough's actors pass under the pad and the scene moves under the display.
TEST_F(ScreenDamagePlayTest, TheKeptPiecesFramesAreTheFramesDrawnWhole) {
    const auto run = [&](bool kept) {
        std::vector<std::vector<uint16_t>> frames;
        EXPECT_TRUE(enterMainMenu());
        playLevel(9, 2000);
        for (int f = 0; f < 240 && !HasFailure(); ++f) {
            if (!kept) {
                cGameLevel::forgetPadPieces();
                cGameLevel::forgetHudPieces();
            }
            step();
            const uint16_t* bits = display->backBuffer();
            frames.emplace_back(bits, bits + screen.pixels.size());
        }
        EXPECT_EQ(cGame::s_state, cGame::kStatePlay);
        EXPECT_EQ(Image::s_failedProofs, 0);
        return frames;
    };
    const auto kept = run(true);
    TearDown();
    resetWorldStatics();
    SetUp();
    const auto whole = run(false);
    ASSERT_EQ(kept.size(), whole.size());
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == whole[i]) << "frame " << i;
    size_t changes = 0;
    for (size_t i = 1; i < kept.size(); ++i) changes += kept[i] != kept[i - 1];
    EXPECT_GT(changes, 100u) << "the level stood still";
}

// The levels whose background is one colour keep their scene picture scrolled with the camera,
// drawing only the strips that came into view: their frames, as the walkthrough moves the camera
// and passes checkpoint posts, are the frames whose scene picture is drawn anew every frame, byte
// for byte.
TEST_F(ScreenDamagePlayTest, TheScrolledScenesFramesAreTheScenesDrawnAnew) {
    for (const int level : {8, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        size_t scrolled = 0;
        const auto run = [&](bool anew) {
            std::vector<std::vector<uint16_t>> frames;
            EXPECT_TRUE(enterMainMenu());
            const javax_microedition_lcdui_Image* before = nullptr;
            // The walkthrough's first 20 s, the last 300 frames of it compared.
            constexpr int kPlayed = 20000, kCompared = kPlayed - 300 * cGame::kFrameDuration;
            playLevel(level, kPlayed, [&](int t, bool after) {
                if (t < kCompared) return;
                if (!after) {
                    if (anew) cGame::redrawSceneCache();
                    before = cGame::s_sceneCache;
                    return;
                }
                scrolled += !anew && cGame::s_sceneCache != before;
                const uint16_t* bits = display->backBuffer();
                frames.emplace_back(bits, bits + screen.pixels.size());
            });
            EXPECT_EQ(Image::s_failedProofs, 0);
            return frames;
        };
        const auto kept = run(false);
        TearDown();
        resetWorldStatics();
        SetUp();
        const auto whole = run(true);
        TearDown();
        resetWorldStatics();
        SetUp();
        EXPECT_GT(scrolled, 100u) << "the camera rarely moved";
        ASSERT_EQ(kept.size(), whole.size());
        for (size_t i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i] == whole[i]) << "frame " << i;
    }
}

// A scene picture asked to be drawn again (a level's load asks so) is drawn again though the camera
// stands where it stood: the frame shows the scene, not what the picture held.
TEST_F(ScreenDamagePlayTest, AStillScenePictureAskedToBeDrawnAgainIsDrawnAgain) {
    for (const int level : {8, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ASSERT_TRUE(enterMainMenu());
        playLevel(level, 0);
        // Played without a key until the camera rests and the picture is current.
        auto key = cGame::s_sceneCacheKey;
        int still = 0;
        for (int f = 0; f < 400 && still < 3; ++f) {
            step();
            still = cGame::s_sceneCacheKey == key && cGame::s_sceneCacheStale == 0 ? still + 1 : 0;
            key = cGame::s_sceneCacheKey;
        }
        ASSERT_EQ(still, 3) << "the camera never rested";
        ASSERT_NE(cGame::s_sceneCacheGraphics, nullptr);
        // The picture made unlike the scene, in a colour the frame does not show.
        const uint16_t unlike = javax_microedition_lcdui_Graphics::toRGB565(0xFF08F488);
        const auto shown = [&] { return std::count(display->backBuffer(), display->backBuffer() + screen.pixels.size(), unlike); };
        const auto before = shown();
        javax_microedition_lcdui_Graphics* g = cGame::s_sceneCacheGraphics;
        g->setClip(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
        g->setColor(0x08F488);
        g->fillRect(0, 0, cGame::kPortraitWidth, cGame::kPortraitHeight);
        cGame::redrawSceneCache();
        step();
        EXPECT_EQ(cGame::s_sceneCacheKey, key) << "the camera moved";
        EXPECT_EQ(shown(), before);
        EXPECT_EQ(Image::s_failedProofs, 0);
        TearDown();
        resetWorldStatics();
        SetUp();
    }
}

// The levels whose scene moves under the view (the three races and the two swaying levels): the
// scene is drawn anew more often, and every flush of the changes alone must still leave the whole
// frame on the device's screen.
TEST_F(ScreenDamagePlayTest, WhatTheDamageProvesIsOnTheScreenOnTheMovingLevels) {
    ASSERT_TRUE(enterMainMenu());
    for (const int level : {1, 4, 5, 6, 7}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int kept = screen.keptDraws;
        playLevel(level, 10000);
        EXPECT_GT(screen.keptDraws - kept, 100) << "the flushes were rarely of the changes alone";
        EXPECT_EQ(Image::s_failedProofs, 0);
        EXPECT_EQ(unshownFrames, 0);
    }
}

// The still dialog screens paint themselves whole every frame, the same pixels each time: from the
// first frame after a screen has opened, 3 s of its frames upload and present nothing in the window.
TEST_F(ScreenDamagePlayTest, StillScreensUploadAndPresentNothing) {
    LandscapePicture window(Application::kScreenWidth, Application::kScreenHeight);
    screen.window = &window;
    // Until the screen is up, its opening half has played and, on the help pages, the page arrows'
    // entrance has played out; then its first frame as it stands.
    const auto settle = [&](jint state, bool dialog) {
        const auto atRest = [&](const BXLibPlayer* arrow) {
            return state != cGame::kStatePictureBrowser || !arrow || arrow->finished != 0;
        };
        const auto opened = [&] {
            return cGame::s_state == state && !cGame::s_stateEntered && !cGame::s_stateChangePending &&
                   cGame::s_dialogOpen == dialog && cGame::s_transitionPhase == 0 &&
                   cGame::s_pendingAction == cGame::kActionNone && atRest(cGame::s_arrowUpPlayer) &&
                   atRest(cGame::s_arrowDownPlayer);
        };
        for (int i = 0; i < 100 && !opened(); ++i) step();
        ASSERT_TRUE(opened()) << "state " << cGame::s_state;
        step();
    };
    const auto still = [&](const char* what) {
        SCOPED_TRACE(what);
        screen.uploads = screen.presents = 0;
        const int painted = host->paintedFlushes;
        int frames = 0;
        for (int t = 0; t < 3000; t += cGame::kFrameDuration, ++frames) step();
        EXPECT_EQ(host->paintedFlushes - painted, frames) << "the screen was not painted again every frame";
        EXPECT_EQ(screen.uploads, 0);
        EXPECT_EQ(screen.presents, 0);
        EXPECT_EQ(unshownFrames, 0);
    };
    const auto key = [&](jint code) {
        game->keyPressed(code);
        step();
        game->keyReleased(code);
        step();
    };
    ASSERT_TRUE(playUntil(cGame::kStateSplash, 400));
    settle(cGame::kStateSplash, true);
    still("the sound question");
    tap(239, 400);   // no sound
    for (int f = 0; f < 20; ++f) step();
    tap(440, 150);
    ASSERT_TRUE(playUntil(cGame::kStateMainMenu, 20));
    settle(cGame::kStateMainMenu, false);
    tap(85, 400);    // the down arrow: MORE GAMES, SOUND, HELP
    tap(125, 400);   // HELP
    settle(cGame::kStatePictureBrowser, false);
    still("the help pages");
    key(-7);         // back
    playLevel(0, 2000);
    key(-6);         // pause
    settle(cGame::kStatePauseMenu, false);
    still("the pause menu");
}

}  // namespace
