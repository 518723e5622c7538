// The results a player sees, over two small levels (5, then 6) loaded and played frame by frame
// through the state machine: each level's rows are its own time, bonus, foes and treasure; the total
// carries the levels before it in the run and adds this level's (bonus + foes + treasure) x
// difficulty once; the pause menu's restart starts the level's rows over, a retry does not; and each
// results screen logs the line a script reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/chero.h"
#include "game/cgame.h"
#include "game/cgame_text_ids.h"
#include "tests/game/loader_fixture.h"
#include "tests/game/trigger_script_bytes.h"
#include "tests/support/actor_statics.h"
#include "tests/support/log_capture.h"

namespace {

std::string u16(uint32_t v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)}; }
std::string s32(uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

// The levels' reference times, in seconds.
constexpr jint kReference5 = 100, kReference6 = 90;
constexpr jint kFramesPerSecond = 20;   // frames of 50 ms

struct Rows {
    jint time, bonus, foes, treasure, total;
    bool operator==(const Rows&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rows& r) {
    return o << "{" << r.time << " s, " << r.bonus << ", " << r.foes << ", " << r.treasure << ", " << r.total << "}";
}
// The rows by the rule: bonus (reference - time + 1000) x 10, it, the foes and the treasure times
// the difficulty; the total the carried one plus those three.
Rows expected(jint seconds, jint reference, jint foes, jint treasure, jint carried, jint difficulty) {
    const jint bonus = (reference - seconds + 1000) * 10 * difficulty;
    foes *= difficulty;
    treasure *= difficulty;
    return {seconds, bonus, foes, treasure, carried + bonus + foes + treasure};
}
std::string logLine(jint level, const Rows& r) {
    return "level " + std::to_string(level) + " results: time " + std::to_string(r.time) + " s, bonus " +
           std::to_string(r.bonus) + ", foes " + std::to_string(r.foes) + ", treasure " + std::to_string(r.treasure) +
           ", total " + std::to_string(r.total);
}

class LevelResultsTest : public LoaderTest {
protected:
    // Levels 5 and 6: four tile layers each, the hero over one floor line, their reference times.
    void SetUp() override {
        LoaderTest::SetUp();
        std::vector<tools::PackItem> tiles(7, emptyItem());
        tiles[5] = item(tileSprite(2, 0x505050));
        tiles[6] = item(tileSprite(2, 0x606060));
        std::vector<tools::PackItem> sprites = spriteItems();
        sprites[0] = item(syntheticSpriteBytes(63, 4));   // the hero's, every animation it plays
        std::string times = "\x22\x0A";
        for (jint l = 0; l < 10; ++l) times += s32(l == 5 ? kReference5 : l == 6 ? kReference6 : 1);
        const std::string floor = u16(1) + u16(1) + u16(1) + u16(2) + u16(40) + u16(300) + u16(840) + u16(300);
        std::string hero(1, '\x07');
        for (int v : {1, 1, 200, 100, 0, 0, 0}) hero += u16(static_cast<uint32_t>(v));
        // Levels 5 and 6 alike, each naming itself in its layers' headers.
        const auto levelPack = [&](uint32_t number) {
            std::vector<tools::PackItem> level{item(hero), item(script::item({}))};
            for (int layer = 0; layer < 4; ++layer) {
                const int cols = layer == 2 ? 22 : 20, rows = layer == 2 ? 13 : 12;
                std::string cells, flags;
                for (int i = 0; i < cols * rows; ++i) {
                    cells += u16(static_cast<uint32_t>(i % 2));
                    flags += '\0';
                }
                for (std::string data : {cells, u16(cols) + u16(rows) + u16(number), flags})
                    level.push_back(item(data));
            }
            return level;
        };
        writeData({pack("tiles", tiles), pack("sprites", sprites), pack("times", {item(times)}),
                   pack("geometry", std::vector<tools::PackItem>(5, item(floor))), pack("level5", levelPack(5)),
                   pack("level6", levelPack(6))});
        buildActorStatics();   // the actors' tables and the key tables, as the start-up makes them
        cGame::setRandomSeed(1);
        cGame::s_saveBuffer = Runtime::newByteArray(cGame::kSaveBufferSize);
        ASSERT_NE(cGame::s_saveBuffer, nullptr);
    }

    // A new game at `difficulty` from the menus (whose way there clears everything) on level 5.
    void startOnLevel5(jint difficulty) {
        ASSERT_EQ(runLoad(cGame::kLoadKindUnload, cGame::kStateMainMenu), 4);
        cGame::s_difficulty = difficulty;
        cGame::setLevel(5);
        cGame::s_levelLoaded = 0;
        ASSERT_EQ(runLoad(cGame::kLoadKindLevel, cGame::kStatePlay), 53);
        cGame::s_frameTime = 50;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            cGame::updateKeyStates();
            ++cGame::s_frameCounter;
            cGame::s_g = screen()->getGraphics();
            cGame::stepStateMachine(nullptr);
            ASSERT_EQ(Runtime::getPendingException(), nullptr) << "frame " << cGame::s_frameCounter;
        }
    }
    void tap(jint key) {
        jbyte& e = cGame::s_keysLive->elements()[key];
        e = 1;
        frame();
        e = -1;
        frame();
    }
    bool runUntil(jint state, int most = 200) {
        for (int i = 0; i < most && cGame::s_state != state; ++i) {
            frame();
            if (HasFatalFailure()) return false;
        }
        return cGame::s_state == state;
    }

    // Play for `seconds` in which the level's foes and treasure come to these (as a foe's fall and a
    // treasure taken add them); the hero stays in play.
    void play(jint seconds, jint foes, jint treasure) {
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
        IntArray* s = cGame::s_levelStats;
        s->set(2, s->get(2) + foes);
        s->set(3, s->get(3) + treasure);
        frame(seconds * kFramesPerSecond);
        ASSERT_EQ(cGame::s_state, cGame::kStatePlay) << "the hero was lost";
    }
    // The level won (as the hero asks), and the rows the results screen shows.
    Rows finish() {
        cGame::setState(cGame::kStateLevelEnd);
        frame(2);   // the change, then the results screen's first frame
        EXPECT_EQ(cGame::s_state, cGame::kStateLevelEnd);
        IntArray* s = cGame::s_levelStats;
        return {s->get(0), s->get(1), s->get(2), s->get(3), s->get(4)};
    }
    // The results screen's key goes on; the next level loads and plays.
    void goOn() {
        frame(2);
        tap(cGame::kKeyFire);
        ASSERT_TRUE(runUntil(cGame::kStateLoading));
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
    }
    // The pause menu's RESTART, answered yes.
    void restart() {
        tap(cGame::kKeyLeftSoft);
        ASSERT_TRUE(runUntil(cGame::kStatePauseMenu));
        frame();
        for (int i = 0; i < 40 && !cGame::screenTakesInput(); ++i) frame();
        ASSERT_TRUE(cGame::screenTakesInput());
        jint row = -1;
        for (jint i = 0; i < cGame::s_menuCount; ++i)
            if ((cGame::s_menuItems->get(i) & cGame::kMenuTextMask) == text_id::kRestart) row = i;
        ASSERT_GE(row, 0);
        cGame::s_menuFirstRow = std::min(row, cGame::menuLastFirstRow());
        cGame::s_menuSelection = row;
        tap(cGame::kKeyFire);
        for (int i = 0; i < 40 && !cGame::s_dialogOpen; ++i) frame();
        ASSERT_TRUE(cGame::s_dialogOpen);
        ASSERT_EQ(cGame::s_dialogTextId, text_id::kRestartQuestion);
        cGame::s_dialogChoice = 1;
        cGame::s_dialogAnswered = true;
        cGame::s_dialogOpen = false;
        ASSERT_TRUE(runUntil(cGame::kStatePlay));
    }
};

// Level 6 after level 5: its foes and treasure are its own, and on Hard the total is not scaled
// again. Hard is played after Normal: the way back to the menus between them clears the total.
TEST_F(LevelResultsTest, TwoLevelsInARowShowEachItsOwnRowsAndTheTotalAddsUp) {
    for (jint difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty == 1 ? "Normal" : "Hard");
        LogCapture log;
        ASSERT_NO_FATAL_FAILURE(startOnLevel5(difficulty));
        ASSERT_NO_FATAL_FAILURE(play(12, 300, 40));
        const Rows level5 = expected(12, kReference5, 300, 40, 0, difficulty);
        EXPECT_EQ(finish(), level5);
        ASSERT_NO_FATAL_FAILURE(goOn());
        ASSERT_EQ(cGame::s_level, 6);
        ASSERT_NO_FATAL_FAILURE(play(5, 500, 60));
        const Rows level6 = expected(5, kReference6, 500, 60, level5.total, difficulty);
        EXPECT_EQ(finish(), level6);
        // Normal: {12 s, 10,880, 300, 40, 11,220} then {5 s, 10,850, 500, 60, 22,630}; Hard each
        // value but the time doubled.
        EXPECT_EQ(level6.total, 22'630 * difficulty);

        std::vector<std::string> results;
        for (const std::string& line : log.lines)
            if (line.find(" results: ") != std::string::npos) results.push_back(line);
        EXPECT_EQ(results, (std::vector<std::string>{logLine(5, level5), logLine(6, level6)}));
    }
}

// Level 6, after level 5, restarted 30 s in: the results are those of the play after the restart
// alone, on the same carried total; the lives are the level start's. A retry after a lost life
// (from its checkpoint) goes on with the same attempt.
TEST_F(LevelResultsTest, ARestartLateInALevelStartsItsRowsOverOnTheCarriedTotal) {
    for (jint difficulty : {1, 2}) {
        SCOPED_TRACE(difficulty == 1 ? "Normal" : "Hard");
        ASSERT_NO_FATAL_FAILURE(startOnLevel5(difficulty));
        ASSERT_NO_FATAL_FAILURE(play(12, 300, 40));
        const Rows level5 = finish();
        ASSERT_NO_FATAL_FAILURE(goOn());

        ASSERT_NO_FATAL_FAILURE(play(30, 500, 60));
        IntArray* s = cGame::s_levelStats;
        const jint played = s->get(0);
        cGame::restartLevel(true);   // the loss menu's retry
        EXPECT_EQ(s->get(0), played + 50) << "the retry's own play step";
        EXPECT_EQ(s->get(2), 500);
        EXPECT_EQ(s->get(3), 60);

        cHero::s_lives = 1;   // lives lost in the abandoned attempt
        ASSERT_NO_FATAL_FAILURE(restart());
        EXPECT_EQ(cHero::s_lives, 5 - difficulty) << "a restart gives the level start's lives";
        ASSERT_NO_FATAL_FAILURE(play(5, 200, 20));
        // Normal: {5 s, 10,850, 200, 20, 11,220 + 11,070 = 22,290}; Hard each value but the time doubled.
        EXPECT_EQ(finish(), expected(5, kReference6, 200, 20, level5.total, difficulty));
        EXPECT_EQ(s->get(4), 22'290 * difficulty);
    }
}

}  // namespace
