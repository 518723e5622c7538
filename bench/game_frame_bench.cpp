// The frame the player gets: the game over the build's data.bar, one repaint at a time through the
// Application's paint road (paint lock, the state's paint, the throttled collection) and the GDI
// back end's flush onto a screen held like the headless device's. Each scene is reached as the
// game reaches it: the main menu, the promotion and level 0 in play from a new game, each settled on
// a clock moved 58 ms a frame; then each level's busiest moment (kBusiestMoments, found by
// bench/level_frame_cost.py), its walkthrough played from the level's load as the headless program
// plays it, the camera moving. Each is timed over kRuns runs of kTimedFrames frames (a moment's run
// from a new load): the game thread's CPU per frame against one full-screen 480 x 800 RGB565 memcpy
// on the same thread, in the same run, while the thread's draw tally counts what the timed frames
// drew. Prints `<scene>: frame/copy ratio R (floor F), N frames, spread LO–HI` per scene, the main
// menu's last, with the floor's parts: F is 1 for the picture handed to the screen plus each
// copier's pixels, in screens a frame, at that copier's full-screen cost in copies (a copy 1).
// Then the window's turn to landscape of the whole screen and of a still level's frame, and what the
// unit leaves out: a picture through the screen to the window, and a screen of tiles.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "actors/cactor.h"
#include "app/startup_order.h"
#include "bench/music_renders.h"
#include "bench/ratio_reporter.h"
#include "classlib/application.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "game/cgame.h"
#include "platform/device/device.h"
#include "platform/device/headless/event_script.h"
#include "platform/device/host_input.h"
#include "platform/display/display_backend.h"
#include "platform/file_paths.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/draw_tally.h"
#include "platform/graphics/landscape_view.h"
#include "platform/graphics/surface.h"
#include "promo/igp.h"
#include "runtime/array.h"
#include "runtime/clock.h"
#include "runtime/compiled.h"
#include "sprites/bxlib_player.h"

namespace {

constexpr int kWidth = Application::kScreenWidth, kHeight = Application::kScreenHeight;
constexpr size_t kPixels = size_t{kWidth} * kHeight;
// Frames played before timing: the scene's opening transition and blinks have run by then.
constexpr int kSettleFrames = 40;

// The device's screen as the headless device keeps it: drawn under a lock, shown by nothing.
class BenchScreen final : public DeviceScreen {
public:
    int screenWidth() const override { return kWidth; }
    int screenHeight() const override { return kHeight; }
    bool drawScreen(const std::function<void(Surface565&)>& draw) override {
        return drawScreenAgain(nullptr, [&](Surface565& surface, bool, WrittenAreas&) { draw(surface); });
    }
    bool drawScreenAgain(const void* drawer, const ScreenRedraw& draw) override {
        std::lock_guard lock(m_lock);
        Surface565 surface{m_pixels.data(), kWidth, kHeight, kWidth};
        const bool kept = drawer && drawer == m_lastDrawer;
        m_lastDrawer = drawer;
        WrittenAreas drawn = wholeScreenDrawn(surface);
        draw(surface, kept, drawn);
        if (drawnLog) drawnLog->push_back(drawn);
        return true;
    }
    // Each draw's written parts are added here while set.
    std::vector<WrittenAreas>* drawnLog = nullptr;
    [[nodiscard]] ConstSurface565 view() const { return {m_pixels.data(), kWidth, kHeight, kWidth}; }
    void present() override {}

private:
    std::mutex m_lock;
    std::vector<uint16_t> m_pixels = std::vector<uint16_t>(kPixels);
    const void* m_lastDrawer = nullptr;
};

class BenchHost final : public ScreenHost {
public:
    explicit BenchHost(DisplayBackend* display) : m_display(display) {}
    bool mayPaint() override { return true; }
    void flush() override { (void)m_display->flush(); }
    bool flushChanged(const WrittenAreas& changed) override { return m_display->flushChanged(changed); }

private:
    DisplayBackend* m_display;
};

// The MIDlet whose properties (the data file's app.jad) the promotion reads its links from; the
// bench starts the game itself.
class BenchMIDlet final : public javax_microedition_midlet_MIDlet {
public:
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(jboolean) override {}
};

struct Game {
    ManualClock clock;
    BenchScreen screen;
    std::unique_ptr<DisplayBackend> display;
    std::unique_ptr<BenchHost> host;
    Application app;
    cGame* game = nullptr;
    std::filesystem::path home = std::filesystem::temp_directory_path() / ("brindlex_frame_bench_" + std::to_string(getpid()));

    bool start() {
        Runtime::setClock(&clock);
        std::filesystem::create_directories(home);
        platform::setHomeFolder(home);
        platform::setDataFile(BRINDLEX_DATA_BAR);
        if (!openDisplayBackend(u"GDI", screen, display) || !display->backBuffer()) return false;
        host = std::make_unique<BenchHost>(display.get());
        if (!app.init(display->backBuffer(), {size_t{16} << 20, size_t{64} << 20}, kStartupOrder)) return false;
        app.setScreenHost(host.get());
        auto* midlet = new BenchMIDlet();
        if (!midlet) return false;
        midlet->init();
        game = Runtime::make<cGame>(static_cast<javax_microedition_midlet_MIDlet*>(midlet),
                                    static_cast<javax_microedition_lcdui_Display*>(nullptr));
        if (!game) return false;
        cGame::s_game = game;
        app.setCurrent(game);
        cGame::createKeyTables();
        cGame::s_inPaint = 0;
        return true;
    }
    ~Game() {
        IGP::stopLinkThread();
        (void)app.close();
        Runtime::setClock(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }

    // One frame as the game thread makes it, then the clock moves on by the frame's period.
    void frame(jint period = cGame::kFrameDuration) {
        app.repaint();
        clock.advance(period);
    }
    // A tap on the portrait screen, held one frame, as the host thread hands it over.
    void tap(jint x, jint y) {
        game->pointerPressed(x, y);
        frame();
        game->pointerReleased(x, y);
        frame();
    }
    // Frames until the state is `state` (false after `limit` frames without it).
    bool playUntil(jint state, int limit) {
        for (int i = 0; i < limit && cGame::s_state != state; ++i) frame();
        return cGame::s_state == state && !Runtime::pending();
    }
};

Game* g_game = nullptr;

// From the start as a player goes (the README's run): the logos and the game-start load to the
// title, the sound question answered yes and the title tapped away (at its top, where the main
// menu has no row that could take the lift).
bool enterMainMenu(Game& g) {
    if (cGame::s_state == cGame::kStateMainMenu) return true;
    if (!g.playUntil(cGame::kStateSplash, 400)) return false;
    for (int f = 0; f < 20; ++f) g.frame();
    g.tap(239, 400);
    for (int f = 0; f < 20; ++f) g.frame();
    g.tap(440, 150);
    return g.playUntil(cGame::kStateMainMenu, 20);
}

// The promotion from the main menu's More games row (the middle one of the three shown), loaded
// until its first page is up.
bool enterPromotion(Game& g) {
    if (cGame::s_state == cGame::kStateIGP && IGP::s_state == IGP::kStateBrowsing) return true;
    if (cGame::promoEntryCount() <= 0) return false;
    g.tap(195, 400);
    if (!g.playUntil(cGame::kStateIGP, 40)) return false;
    for (int i = 0; i < 100 && IGP::s_state != IGP::kStateBrowsing; ++i) g.frame();
    return IGP::s_state == IGP::kStateBrowsing;
}

// Level 0 in play from a new game: back from the promotion to the main menu by the back plate,
// NEW GAME (no progress: no question), NORMAL, the story skipped by the back plate, the level's
// load; the hero stands at the level's start.
bool enterPlay(Game& g) {
    if (cGame::s_state == cGame::kStatePlay) return true;
    constexpr jint kBackX = 40, kBackY = 760;
    if (cGame::s_state == cGame::kStateIGP) {
        g.tap(kBackX, kBackY);
        if (!g.playUntil(cGame::kStateMainMenu, 100)) return false;
        for (int f = 0; f < 20; ++f) g.frame();
    }
    g.tap(265, 400);
    for (int f = 0; f < 30; ++f) g.frame();
    g.tap(197, 400);
    for (int f = 0; f < 30; ++f) g.frame();
    g.tap(kBackX, kBackY);
    if (!g.playUntil(cGame::kStatePlay, 400)) return false;
    // The level's first information page comes up at the start: a tap goes on.
    constexpr jint kInfoPage = 26;
    for (int f = 0; f < 60; ++f) g.frame();
    for (int page = 0; page < 3 && cGame::s_state == kInfoPage; ++page) {
        g.tap(240, 400);
        if (!g.playUntil(cGame::kStatePlay, 40)) return false;
        for (int f = 0; f < 60; ++f) g.frame();
    }
    return cGame::s_state == cGame::kStatePlay;
}


struct Scene {
    const char* name;
    jint state;  // the game state that shows it
    bool (*enter)(Game&);
};
// In the order the game reaches them: each scene's way in starts where the one before left off.
constexpr Scene kScenes[] = {{"main_menu", cGame::kStateMainMenu, enterMainMenu},
                              {"promotion", cGame::kStateIGP, enterPromotion},
                              {"play", cGame::kStatePlay, enterPlay}};

// Each level's busiest 10-step window of its walkthrough, as bench/level_frame_cost.py finds it:
// its time into play, and where the player (on the races and in the submarine: that player) stood.
constexpr struct Moment {
    jint level, intoPlay, x, y;
} kBusiestMoments[] = {{0, 59700, 5808, 242}, {1, 14400, 500, 12625}, {2, 64620, 7405, 399}, {3, 22260, 3295, 242}, {4, 29400, 500, 15592}, {5, 26160, 2360, 456}, {6, 10260, 1599, 246}, {7, 15660, 236, 26617}, {8, 13080, 2290, 479}, {9, 20040, 2747, 479}};
constexpr int kTimedFrames = 300, kRuns = 3;
// The headless program's frame, by which the walkthroughs are timed: the run loop's 58 ms, taken at
// its host's 10 ms tick.
constexpr jint kWalkFrame = 60;
// How far the player may stand from the walkthrough's place at the moment's time: a replay a second
// behind the program's (a page closed a frame later) still plays the same stretch; one that strays
// further is not the walkthrough's.
constexpr jint kPlaceSlack = 256;

jlong threadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return jlong{t.tv_sec} * 1000000000 + t.tv_nsec;
}

// What a scene's timed frames cost and drew.
struct SceneTiming {
    std::vector<double> runNsPerFrame;  // each run's CPU per frame
    int64_t frames = 0;
    DrawTally drawn;
};
std::map<std::string, SceneTiming> g_timings;

// One timed frame's repaint, kept out of line so that an instruction count can be taken of the timed
// frames alone: valgrind --tool=callgrind --toggle-collect='*timedRepaint*'.
[[gnu::noinline]] void timedRepaint(Application& app) { app.repaint(); }

// Runs of timed frames: each frame's CPU on this thread, and what it drew, added to the scene's.
class FrameTimer {
public:
    explicit FrameTimer(SceneTiming& timing) : m_timing(timing) {}
    void frame(Game& g, jint period = cGame::kFrameDuration) {
        t_drawTally = &m_timing.drawn;
        const jlong started = threadCpuNs();
        timedRepaint(g.app);
        m_runNs += threadCpuNs() - started;
        t_drawTally = nullptr;
        g.clock.advance(period);
        ++m_runFrames;
    }
    void endRun() {
        if (m_runFrames > 0) m_timing.runNsPerFrame.push_back(static_cast<double>(m_runNs) / m_runFrames);
        m_timing.frames += m_runFrames;
        m_runNs = 0;
        m_runFrames = 0;
    }

private:
    SceneTiming& m_timing;
    jlong m_runNs = 0;
    int m_runFrames = 0;
};

// A level's walkthrough events (its lines that start with a time), as the headless program reads them.
std::vector<ScriptEvent> walkthroughEvents(jint level) {
    std::ifstream in(std::string(BRINDLEX_SOURCE_DIR) + "/assets/level" + std::to_string(level) +
                     ".pack/walkthrough.script");
    std::string text, line;
    while (std::getline(in, line))
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) text += line + '\n';
    std::vector<ScriptEvent> events;
    std::string error;
    if (!parseEventScript(text, events, error)) {
        std::fprintf(stderr, "level %d walkthrough: %s\n", level, error.c_str());
        events.clear();
    }
    return events;
}

// A level's walkthrough played frame by frame from the level's first play frame: each frame first
// takes the events due by its time, as the headless host hands them over.
class WalkthroughReplay {
public:
    WalkthroughReplay(Game& g, jint level) : m_g(g), m_level(level), m_events(walkthroughEvents(level)) {}

    // The level loaded as the level select's choice loads it (every level reached, as the
    // walkthroughs' save says), up to its first play frame. False when play is not reached.
    bool start() {
        if (m_events.empty()) return false;
        cGame::clearKeys();
        if (cGame::s_saveBuffer) cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, 9);
        cGame::transitionToLevel(m_level);
        cGame::s_pendingAction = cGame::kActionNone;
        cGame::setState(cGame::kStateLoading);
        m_g.frame();
        for (int i = 0; i < 2000 && cGame::s_state != cGame::kStatePlay; ++i) m_g.frame(kWalkFrame);
        m_next = 0;
        m_began = m_g.clock.monotonicMillis() - kWalkFrame;
        return cGame::s_state == cGame::kStatePlay && !Runtime::pending();
    }
    // Milliseconds into play of the next frame.
    [[nodiscard]] jlong intoPlay() { return m_g.clock.monotonicMillis() - m_began; }
    // The events due by the next frame handed over.
    void takeEvents() {
        const jlong now = intoPlay();
        for (; m_next < m_events.size() && m_events[m_next].time <= now; ++m_next) {
            const ScriptEvent& e = m_events[m_next];
            cGame* game = m_g.game;
            switch (e.kind) {
                case ScriptEvent::Kind::KeyDown: game->keyPressed(Host::mapVirtualKey(e.a)); break;
                case ScriptEvent::Kind::KeyUp: game->keyReleased(Host::mapVirtualKey(e.a)); break;
                case ScriptEvent::Kind::StylusDown: game->pointerPressed(e.a, e.b); break;
                case ScriptEvent::Kind::StylusMove: game->pointerDragged(e.a, e.b); break;
                case ScriptEvent::Kind::StylusUp: game->pointerReleased(e.a, e.b); break;
                default: break;
            }
        }
    }
    // Frames until `ms` into play. False when play is left on the way or an exception is pending.
    bool playUntil(jlong ms) {
        while (intoPlay() < ms) {
            takeEvents();
            m_g.frame(kWalkFrame);
            if (!playing()) return false;
        }
        return true;
    }
    [[nodiscard]] static bool playing() {
        return !Runtime::pending() && (cGame::s_state == cGame::kStatePlay || cGame::s_state == cGame::kStateInfoPages);
    }

private:
    Game& m_g;
    jint m_level;
    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
    jlong m_began = 0;
};

std::string momentName(jint level) { return "level" + std::to_string(level) + "_busiest"; }

// Where the level's player stands.
std::optional<std::pair<jint, jint>> playerPlace() {
    const cActor* player = cGame::s_altPlayerLevel ? cGame::s_altPlayer : cGame::s_hero;
    if (!player) return std::nullopt;
    return std::pair{player->x >> 8, player->y >> 8};
}

void BM_FullScreenCopy(benchmark::State& state) {
    static std::vector<uint16_t> from(kPixels, 0x5A5A), to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
}

const BlitSteps kStraight{kWidth, kHeight, kWidth, 1, kWidth, false};

// A picture of scattered colours, opaque (alpha 15 in ARGB4444).
std::vector<uint16_t> scatteredPicture(uint16_t high) {
    std::vector<uint16_t> picture(kPixels);
    for (size_t i = 0; i < kPixels; ++i) picture[i] = static_cast<uint16_t>(high | ((i * 2654435761u) >> 20 & 0x0FFF));
    return picture;
}

// The keyed copy of a full-screen picture, one pixel in four the key.
void BM_FullScreenKeyedCopy(benchmark::State& state) {
    static std::vector<uint16_t> picture = [] {
        std::vector<uint16_t> p = scatteredPicture(0x1000);
        for (size_t i = 0; i < kPixels; i += 4) p[i] = kColorKey565;
        return p;
    }();
    static std::vector<uint16_t> to(kPixels, 0x1234);
    for (auto _ : state) {
        copyKeyedPixels(picture.data(), to.data(), kStraight);
        benchmark::ClobberMemory();
    }
}

// One full-screen pass of the game's ARGB4444 blend: an opaque layer over the screen.
void BM_FullScreenBlend(benchmark::State& state) {
    static std::vector<uint16_t> layer = scatteredPicture(0xF000), to(kPixels, 0x1234);
    for (auto _ : state) {
        blendPixels4444(layer.data(), to.data(), kStraight);
        benchmark::ClobberMemory();
    }
}

// One full-screen pass of the 32-bit ARGB blend (drawRGB with alpha): an opaque layer over the screen.
void BM_FullScreenARGB(benchmark::State& state) {
    static std::vector<uint32_t> layer = [] {
        std::vector<uint32_t> p(kPixels);
        for (size_t i = 0; i < kPixels; ++i) p[i] = 0xFF000000u | ((i * 2654435761u) >> 8 & 0xFFFFFF);
        return p;
    }();
    static std::vector<uint16_t> to(kPixels, 0x1234);
    for (auto _ : state) {
        blendARGB(layer.data(), to.data(), kStraight);
        benchmark::ClobberMemory();
    }
}

void BM_FullScreenFill(benchmark::State& state) {
    static std::vector<uint16_t> to(kPixels);
    const Surface565 screen{to.data(), kWidth, kHeight, kWidth};
    for (auto _ : state) {
        fillRect(screen, screen.bounds(), uint16_t{0x5A5A});
        benchmark::ClobberMemory();
    }
}

// A fill of a colour with alpha (fillRect in a colour below 0xFF alpha).
void BM_FullScreenBlendedFill(benchmark::State& state) {
    static std::vector<uint16_t> to(kPixels, 0x1234);
    const Surface565 screen{to.data(), kWidth, kHeight, kWidth};
    for (auto _ : state) {
        blendRect565(screen, screen.bounds(), 0x80336699u);
        benchmark::ClobberMemory();
    }
}

// What the floor's unit leaves out, measured on the copiers themselves. The unit is one memcpy of a
// screen, repeated between the same two buffers (so both stay in the caches) in whole rows.
// A frame's copies are neither: a moving level copies its background picture onto the screen and
// the flush copies the screen into the window, three screens' worth of memory, and its tiles are
// 40-pixel rows from many small pictures.

// A picture through the screen to the window, as a moving level's frame takes it: the picture copied
// onto the screen whole, then every row that differs from the window's copied into it (all of them:
// the two pictures take turns). The floor counts 2.
void BM_PictureThroughScreen(benchmark::State& state) {
    static const std::vector<uint16_t> pictures[2] = {scatteredPicture(0x0000), scatteredPicture(0x1000)};
    static std::vector<uint16_t> screen(kPixels), window(kPixels);
    const size_t rowBytes = sizeof(uint16_t) * kWidth;
    int turn = 0;
    for (auto _ : state) {
        copyPixels(pictures[turn].data(), screen.data(), kStraight);
        turn ^= 1;
        for (size_t y = 0; y < kHeight; ++y) {
            const uint16_t* from = screen.data() + y * kWidth;
            uint16_t* to = window.data() + y * kWidth;
            if (std::memcmp(from, to, rowBytes) != 0) std::memcpy(to, from, rowBytes);
        }
        benchmark::ClobberMemory();
    }
}

// A screen's worth of the game's 40 x 40 tiles (12 x 20 of them) from 64 pictures, each its own
// allocation as the sprites' module pictures are: copied, or as opaque ARGB4444 blended. The floor
// counts them as one full-screen pass of the copier.
constexpr int kTile = 40, kTilePictures = 64;
void BM_ScreenOfTiles(benchmark::State& state, bool blended) {
    static const std::vector<std::vector<uint16_t>> tiles = [] {
        std::vector<std::vector<uint16_t>> made;
        for (int i = 0; i < kTilePictures; ++i) {
            std::vector<uint16_t> t(size_t{kTile} * kTile);
            for (size_t p = 0; p < t.size(); ++p)
                t[p] = static_cast<uint16_t>(0xF000 | (((p + 97u * i) * 2654435761u) >> 20 & 0x0FFF));
            made.push_back(std::move(t));
        }
        return made;
    }();
    static std::vector<uint16_t> screen(kPixels, 0x1234);
    const BlitSteps steps{kTile, kTile, kTile, 1, kWidth, false};
    for (auto _ : state) {
        int i = 0;
        for (int y = 0; y < kHeight; y += kTile)
            for (int x = 0; x < kWidth; x += kTile, ++i) {
                const uint16_t* from = tiles[static_cast<size_t>(i * 7 % kTilePictures)].data();
                uint16_t* to = screen.data() + static_cast<size_t>(y) * kWidth + x;
                if (blended) blendPixels4444(from, to, steps);
                else copyPixels(from, to, steps);
            }
        benchmark::ClobberMemory();
    }
}

// The reference of each copier: the benchmark that times it over one full screen (a copy's is the
// memcpy's, by definition 1).
constexpr std::array<const char*, kCopierKinds> kCopierNames = {"copy", "keyed copy", "blend", "ARGB", "fill",
                                                                 "blended fill"};
constexpr std::array<const char*, kCopierKinds> kCopierReferences = {
    "BM_FullScreenCopy", "BM_FullScreenKeyedCopy", "BM_FullScreenBlend",
    "BM_FullScreenARGB", "BM_FullScreenFill",      "BM_FullScreenBlendedFill"};

// The still level's frames as the game drew them (level 0 in play, the hero standing), each one's
// written parts; the window's turn of them is timed.
std::vector<WrittenAreas> g_stillFrames;
constexpr int kStillFramesKept = 58;

// The window's turn to landscape after a flush: all of the screen, or what a still level's frame wrote.
void BM_LandscapeTurn(benchmark::State& state, bool whole) {
    const ConstSurface565 screen = g_game->screen.view();
    static LandscapePicture picture(kWidth, kHeight);
    std::vector<WrittenAreas> frames = g_stillFrames;
    if (whole) {
        frames.assign(1, WrittenAreas{});
        frames[0].reset(kWidth, kHeight);
        frames[0].addAll();
    }
    if (frames.empty()) {
        state.SkipWithError("no still frames were kept (the play scene did not run)");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        picture.turn(screen, frames[i]);
        i = i + 1 == frames.size() ? 0 : i + 1;
        picture.takeTurned([](const Rect&, const ConstSurface565&) {});
    }
}

// A scene of the menus or play: reached, settled, then kRuns runs of kTimedFrames frames one after
// the other. Google Benchmark's own figure for it is the whole scene's and means nothing.
void BM_Scene(benchmark::State& state, const Scene* scene) {
    Game& g = *g_game;
    for (auto _ : state) {
        if (!scene->enter(g)) {
            std::fprintf(stderr, "%s: state %d, pending %d\n", scene->name, cGame::s_state, Runtime::pending() ? 1 : 0);
            state.SkipWithError("the scene was not reached");
            return;
        }
        for (int i = 0; i < kSettleFrames; ++i) g.frame();
        // Timed once the music's renders have ended, as a player's frames are after the first seconds:
        // their threads would share the caches and the memory bus with the frames.
        waitForMusicRenders();
        const jint shown = cGame::s_state;
        SceneTiming& timing = g_timings[scene->name] = SceneTiming{};
        FrameTimer timer(timing);
        for (int run = 0; run < kRuns; ++run) {
            for (int f = 0; f < kTimedFrames; ++f) timer.frame(g);
            timer.endRun();
        }
        if (Runtime::pending()) return state.SkipWithError("an exception is pending");
        if (cGame::s_state != shown || shown != scene->state) {
            std::fprintf(stderr, "%s: state %d, then %d\n", scene->name, shown, cGame::s_state);
            g_timings.erase(scene->name);
            return state.SkipWithError("the scene changed while timed");
        }
        if (scene->state == cGame::kStatePlay) {
            // What the window turns of a still level's frames.
            g_stillFrames.clear();
            g.screen.drawnLog = &g_stillFrames;
            for (int f = 0; f < kStillFramesKept; ++f) g.frame();
            g.screen.drawnLog = nullptr;
        }
    }
}

// The busiest moment of a level: kRuns runs, each from the level's load, its walkthrough played to
// kTimedFrames / 2 frames before the moment and timed from there for kTimedFrames frames (loads and
// the way there untimed). The player must stand at the walkthrough's place at the moment's time.
void BM_Moment(benchmark::State& state, const Moment* m) {
    Game& g = *g_game;
    for (auto _ : state) {
        // Run alone, the game first goes as far as the main menu.
        if (cGame::s_state <= cGame::kStateSplash && !enterMainMenu(g)) return state.SkipWithError("no main menu");
        SceneTiming& timing = g_timings[momentName(m->level)] = SceneTiming{};
        FrameTimer timer(timing);
        const jlong from = std::max<jlong>(0, m->intoPlay - jlong{kTimedFrames / 2} * kWalkFrame);
        for (int run = 0; run < kRuns; ++run) {
            WalkthroughReplay walk(g, m->level);
            if (!walk.start() || !walk.playUntil(from)) {
                std::fprintf(stderr, "level %d: state %d, pending %d\n", m->level, cGame::s_state,
                             Runtime::pending() ? 1 : 0);
                g_timings.erase(momentName(m->level));
                return state.SkipWithError("the moment was not reached");
            }
            waitForMusicRenders();
            std::optional<std::pair<jint, jint>> place;
            for (int f = 0; f < kTimedFrames && WalkthroughReplay::playing(); ++f) {
                if (!place && walk.intoPlay() >= m->intoPlay) place = playerPlace();
                walk.takeEvents();
                timer.frame(g, kWalkFrame);
            }
            timer.endRun();
            if (!WalkthroughReplay::playing()) {
                std::fprintf(stderr, "level %d: state %d at %lld ms into play\n", m->level, cGame::s_state,
                             static_cast<long long>(walk.intoPlay()));
                g_timings.erase(momentName(m->level));
                return state.SkipWithError("play ended while timed");
            }
            if (!place || std::abs(place->first - m->x) > kPlaceSlack || std::abs(place->second - m->y) > kPlaceSlack) {
                std::fprintf(stderr, "level %d: the player stood at (%d, %d) at %d ms into play, the walkthrough's at (%d, %d)\n",
                             m->level, place ? place->first : -1, place ? place->second : -1, m->intoPlay, m->x, m->y);
                g_timings.erase(momentName(m->level));
                return state.SkipWithError("the replay strayed from the walkthrough");
            }
        }
    }
}

// `scene: frame/copy ratio R (floor F), N frames, spread LO–HI; floor = 1 picture + ...`: R the
// median run's CPU per frame against the copy, LO and HI the fastest and slowest run's.
void printScene(const std::string& name, const SceneTiming& t, double copyNs,
                const std::array<double, kCopierKinds>& cost) {
    if (t.runNsPerFrame.empty() || t.frames <= 0 || copyNs <= 0) return;
    std::vector<double> runs = t.runNsPerFrame;
    std::sort(runs.begin(), runs.end());
    const double median = runs[runs.size() / 2];
    double floor = 1.0;
    std::string parts = "1 picture";
    for (size_t k = 0; k < kCopierKinds; ++k) {
        const double screens = static_cast<double>(t.drawn.pixels[k]) / static_cast<double>(t.frames) / kPixels;
        if (screens <= 0) continue;
        floor += screens * cost[k];
        char part[96];
        std::snprintf(part, sizeof part, " + %s %.3f screens x %.2f", kCopierNames[k], screens, cost[k]);
        parts += part;
    }
    std::printf("%s: frame/copy ratio %.2f (floor %.2f), %lld frames, spread %.2f–%.2f; floor = %s\n", name.c_str(),
                median / copyNs, floor, static_cast<long long>(t.frames), runs.front() / copyNs, runs.back() / copyNs,
                parts.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Game game;
    g_game = &game;
    if (!game.start()) {
        std::fputs("game_frame_bench: the game did not start over the data file\n", stderr);
        return 1;
    }
    // The copiers' full-screen references, then the scenes in their order, each timed once the one
    // before has been.
    benchmark::RegisterBenchmark("BM_FullScreenCopy", BM_FullScreenCopy);
    benchmark::RegisterBenchmark("BM_FullScreenKeyedCopy", BM_FullScreenKeyedCopy);
    benchmark::RegisterBenchmark("BM_FullScreenBlend", BM_FullScreenBlend);
    benchmark::RegisterBenchmark("BM_FullScreenARGB", BM_FullScreenARGB);
    benchmark::RegisterBenchmark("BM_FullScreenFill", BM_FullScreenFill);
    benchmark::RegisterBenchmark("BM_FullScreenBlendedFill", BM_FullScreenBlendedFill);
    benchmark::RegisterBenchmark("BM_PictureThroughScreen", BM_PictureThroughScreen);
    benchmark::RegisterBenchmark("BM_ScreenOfTiles/copied", BM_ScreenOfTiles, false);
    benchmark::RegisterBenchmark("BM_ScreenOfTiles/blended", BM_ScreenOfTiles, true);
    std::vector<std::string> scenes;
    for (const Scene& scene : kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_Scene/") + scene.name).c_str(), BM_Scene, &scene)->Iterations(1);
        scenes.insert(scenes.begin(), scene.name);
    }
    std::vector<std::string> timed;
    for (const Moment& m : kBusiestMoments) {
        benchmark::RegisterBenchmark(("BM_Scene/" + momentName(m.level)).c_str(), BM_Moment, &m)->Iterations(1);
        timed.push_back(momentName(m.level));
    }
    timed.insert(timed.end(), scenes.begin(), scenes.end());  // the main menu's last
    benchmark::RegisterBenchmark("BM_LandscapeTurn/whole_screen", BM_LandscapeTurn, true);
    benchmark::RegisterBenchmark("BM_LandscapeTurn/still_level_frame", BM_LandscapeTurn, false);
    RatioReporter reporter(RatioReporter::kCpuTime);
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const double copy = reporter.timeOf("BM_FullScreenCopy");
    std::array<double, kCopierKinds> cost{};
    for (size_t k = 0; k < kCopierKinds; ++k) cost[k] = k == 0 ? 1.0 : copy > 0 ? reporter.timeOf(kCopierReferences[k]) / copy : 0;
    for (const std::string& scene : timed)
        if (const auto it = g_timings.find(scene); it != g_timings.end()) printScene(scene, it->second, copy, cost);
    const auto ratio = [&](const std::string& name) {
        const double t = reporter.timeOf(name);
        return t > 0 && copy > 0 ? t / copy : -1.0;
    };
    if (const double r = ratio("BM_LandscapeTurn/whole_screen"); r >= 0)
        std::printf("landscape turn, whole screen: frame/copy ratio %.2f\n", r);
    if (const double r = ratio("BM_LandscapeTurn/still_level_frame"); r >= 0)
        std::printf("landscape turn, a still level's frame: frame/copy ratio %.2f\n", r);
    // What the unit leaves out: the floor's own work done as a frame does it.
    if (const double r = ratio("BM_PictureThroughScreen"); r >= 0)
        std::printf("a picture through the screen to the window: frame/copy ratio %.2f, the floor counts 2\n", r);
    if (const double r = ratio("BM_ScreenOfTiles/copied"); r >= 0)
        std::printf("a screen of 40 x 40 tiles, copied: frame/copy ratio %.2f, the floor counts 1\n", r);
    if (const double r = ratio("BM_ScreenOfTiles/blended"); r >= 0 && cost[2] > 0)
        std::printf("a screen of 40 x 40 tiles, blended: frame/copy ratio %.2f, the floor counts %.2f\n", r, cost[2]);
    return 0;
}
