// The levels whose scene stands still, played over the built data.bar through the Application's
// paint road with the screen's damage proofs checked: each time a whole copy of the scene picture
// puts back only what was drawn over it, the screen must then hold the whole picture, and each time
// a kept piece of the heads-up display or the touch pad is put back on the damage's word, the pixels
// under it must be those it was kept over. The walkthrough's keys and taps drive the hero, so the
// actors, the texts, the pages and the pieces all draw over the scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/application.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "game/cgame.h"
#include "platform/device/host_input.h"
#include "promo/igp.h"
#include "runtime/clock.h"
#include "runtime/compiled.h"
#include "tests/classlib/application_fixture.h"
#include "tests/support/test_world.h"

namespace {

using Image = javax_microedition_lcdui_Image;

class TestMIDlet final : public javax_microedition_midlet_MIDlet {
public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(jboolean) override {}
};

// One line of a walkthrough: at `ms` after play began, a key (device code) or a tap goes down or up.
struct Event {
    int ms;
    bool down;
    jint key;  // 0: a tap at (x, y)
    jint x, y;
};

std::vector<Event> walkthrough(int level) {
    std::ifstream in(std::string(BRINDLEX_FIXTURES) + "/../../assets/level" + std::to_string(level) +
                     ".pack/walkthrough.script");
    std::vector<Event> events;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Event e{};
        std::string what;
        if (line.empty() || line[0] == '#' || !(words >> e.ms >> what)) continue;
        e.down = what == "keydown" || what == "stylusdown";
        if (what == "keydown" || what == "keyup") {
            std::string key;
            words >> key;
            e.key = Host::mapVirtualKey(static_cast<unsigned char>(key.at(0)));
        } else if (what == "stylusdown" || what == "stylusup") {
            words >> e.x >> e.y;
        } else {
            continue;
        }
        events.push_back(e);
    }
    return events;
}

class ScreenDamagePlayTest : public ApplicationFixture {
protected:
    void SetUp() override {
        Runtime::setClock(&clock);
        platform::setHomeFolder(temp.path() / "home");
        platform::setDataFile(BRINDLEX_DATA_BAR);
        frame.assign(static_cast<size_t>(Application::kScreenWidth) * Application::kScreenHeight, 0);
        ASSERT_TRUE(app.init(frame.data(), {size_t{16} << 20, size_t{64} << 20}, kStartupOrder));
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
        clock.advance(cGame::kFrameDuration);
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
    // The level loaded as the level select loads it, then its walkthrough's first `ms` played.
    void playLevel(int level, int ms) {
        cGame::clearKeys();
        if (cGame::s_saveBuffer) cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, 9);
        cGame::transitionToLevel(level);
        cGame::s_pendingAction = cGame::kActionNone;
        cGame::setState(cGame::kStateLoading);
        step();
        ASSERT_TRUE(playUntil(cGame::kStatePlay, 2000)) << "level " << level;
        const std::vector<Event> events = walkthrough(level);
        ASSERT_FALSE(events.empty());
        size_t next = 0;
        for (int t = 0; t < ms; t += cGame::kFrameDuration) {
            for (; next < events.size() && events[next].ms <= t; ++next) {
                const Event& e = events[next];
                if (e.key && e.down) game->keyPressed(e.key);
                else if (e.key) game->keyReleased(e.key);
                else if (e.down) game->pointerPressed(e.x, e.y);
                else game->pointerReleased(e.x, e.y);
            }
            step();
            ASSERT_FALSE(Runtime::pending()) << "level " << level << " at " << t << " ms";
        }
    }

    ManualClock clock;
    cGame* game = nullptr;

private:
    WorldStatics m_world;
};

TEST_F(ScreenDamagePlayTest, WhatTheDamageProvesIsOnTheScreenOnTheStillLevels) {
    ASSERT_TRUE(enterMainMenu());
    for (const int level : {0, 2, 3, 8, 9}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int checked = Image::s_checkedProofs;
        playLevel(level, 15000);
        EXPECT_GT(Image::s_checkedProofs - checked, 100) << "the proofs were rarely used";
        EXPECT_EQ(Image::s_failedProofs, 0);
    }
}

}  // namespace
