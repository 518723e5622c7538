// The frame the player gets: the game over the build's data.bar, one repaint at a time through the
// Application's paint road (paint lock, the state's paint, the throttled collection) and the GDI
// back end's flush onto a screen held like the headless device's. Each scene is reached as the
// game reaches it (the game-start load, then the scene's way in), played until its opening has
// settled on a clock moved 58 ms a frame and the music's renders have ended, then timed: the game
// thread's CPU per frame against one
// full-screen 480 x 800 RGB565 memcpy on the same thread, in the same run. A scene is one entry of
// kScenes: the main menu, the promotion, level 0 in play from a new game. Then each level's busiest
// moment (kBusiestMoments, found by bench/level_frame_cost.py): the level loaded and its opening
// scripts played out, its player put where it stood then, and kMomentFrames frames timed; loaded
// again for each further window.
// Prints `<scene>: frame/copy ratio R (floor F)` per scene, the main menu's last: F is one full-screen
// ARGB4444 blend per tile layer that moved while the scene was timed, plus one copy. Then the
// window's turn to landscape of the whole screen and of a still level's frame against the copy.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "actors/cactor.h"
#include "app/startup_order.h"
#include "bench/music_renders.h"
#include "bench/ratio_reporter.h"
#include "classlib/application.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "game/cgame.h"
#include "platform/device/device.h"
#include "platform/display/display_backend.h"
#include "platform/file_paths.h"
#include "platform/graphics/blit.h"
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

    // One frame as the game thread makes it, then the clock moves on by the game's period.
    void frame() {
        app.repaint();
        clock.advance(cGame::kFrameDuration);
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

// Where the player stood in each level's busiest 10-step window of its walkthrough, as
// bench/level_frame_cost.py finds it (the racer's and the submarine's levels: that player's).
constexpr struct {
    jint level, x, y;
} kBusiestMoments[] = {{0, 1928, 479}, {1, 500, 8967},   {2, 381, 479},    {3, 2423, 479}, {4, 500, 16399},
                       {5, 286, 439},  {6, 2272, 344},   {7, 500, 28426},  {8, 4237, 199}, {9, 2540, 479}};
constexpr int kMomentFrames = 10, kMomentWindows = 3;
// Frames played at the moment's place before timing: the camera has arrived and the actors around
// have woken.
constexpr int kMomentSettleFrames = 20;

// At least `frames` frames played, and on while `busy` holds, the level's information pages gone on
// from as a tap does. False when play is left or does not settle.
bool playUntilSettled(Game& g, int frames, const std::function<bool()>& busy) {
    constexpr jint kInfoPage = cGame::kStateInfoPages;
    for (int f = 0; f < frames || cGame::s_state == kInfoPage || busy(); ++f) {
        if (f > 200) return false;
        if (cGame::s_state == kInfoPage) g.tap(240, 400);
        else g.frame();
    }
    return cGame::s_state == cGame::kStatePlay && !Runtime::pending();
}

// The level loaded as the level select's choice loads it (every level reached, as the walkthroughs'
// save says), its player put where it stood at the busiest moment and the camera sent there, the
// level's information pages gone on from as a tap does. False when play is not reached.
bool reachMoment(Game& g, jint level, jint x, jint y) {
    cGame::clearKeys();
    if (cGame::s_saveBuffer) cGame::s_saveBuffer->set(cGame::kSaveHighestLevelByte, 9);
    cGame::transitionToLevel(level);
    cGame::s_pendingAction = cGame::kActionNone;
    cGame::setState(cGame::kStateLoading);
    g.frame();
    if (!g.playUntil(cGame::kStatePlay, 2000)) return false;
    // The level's opening scripts play out first: on the races they hold both racers on the line while
    // the camera looks up the road, which is not the moment the player raced through.
    if (!playUntilSettled(g, 0, [] { return cGame::s_runningTriggers > 0; })) return false;
    cActor* player = cGame::s_altPlayerLevel ? cGame::s_altPlayer : cGame::s_hero;
    if (!player) return false;
    player->x = x << 8;
    player->y = y << 8;
    cGame::s_cameraSnap = 1;
    return playUntilSettled(g, kMomentSettleFrames, [] { return false; }) && cGame::s_runningTriggers == 0;
}

// Where each tile layer stands (its origin), for the layers the level shows; a layer the level
// lacks stands nowhere.
using LayerPlaces = std::array<std::pair<jint, jint>, BXLibPlayer::kTileLayers>;
LayerPlaces layerPlaces() {
    LayerPlaces places;
    places.fill({INT32_MIN, INT32_MIN});
    if (cGame::s_state != cGame::kStatePlay || !BXLibPlayer::s_layerRecords) return places;
    for (jint layer = 0; layer < BXLibPlayer::kTileLayers; ++layer) {
        auto* rec =
            cGame::levelHasLayer(layer) ? static_cast<IntArray*>(BXLibPlayer::s_layerRecords->get(layer)) : nullptr;
        if (rec && rec->length >= BXLibPlayer::kLayerRecordWords)
            places[layer] = {rec->get(BXLibPlayer::kLayerOriginX), rec->get(BXLibPlayer::kLayerOriginY)};
    }
    return places;
}

// The layers that moved while a scene was timed, by scene: its floor is one full-screen blend for
// each, plus one copy.
std::map<std::string, unsigned> g_movedLayers;

// Frames timed one after the other, noting which layers moved between them.
class LayerWatch {
public:
    explicit LayerWatch(const std::string& scene) : m_moved(g_movedLayers[scene]), m_last(layerPlaces()) {}
    void afterFrame() {
        const LayerPlaces now = layerPlaces();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != m_last[i] && now[i].first != INT32_MIN && m_last[i].first != INT32_MIN) m_moved |= 1u << i;
        m_last = now;
    }
    // Frames from here on do not follow the last one watched (a new load).
    void restart() { m_last = layerPlaces(); }

private:
    unsigned& m_moved;
    LayerPlaces m_last;
};

void BM_FullScreenCopy(benchmark::State& state) {
    static std::vector<uint16_t> from(kPixels, 0x5A5A), to(kPixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kPixels * sizeof(uint16_t));
        benchmark::ClobberMemory();
    }
}

// One full-screen pass of the game's ARGB4444 blend: an opaque layer over the screen.
void BM_FullScreenBlend(benchmark::State& state) {
    static std::vector<uint16_t> layer(kPixels), to(kPixels, 0x1234);
    for (size_t i = 0; i < kPixels; ++i) layer[i] = static_cast<uint16_t>(0xF000 | ((i * 2654435761u) >> 20 & 0x0FFF));
    const BlitSteps straight{kWidth, kHeight, kWidth, 1, kWidth, false};
    for (auto _ : state) {
        blendPixels4444(layer.data(), to.data(), straight);
        benchmark::ClobberMemory();
    }
}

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

void BM_Frame(benchmark::State& state, const Scene* scene) {
    Game& g = *g_game;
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
    LayerWatch watch(scene->name);
    for (auto _ : state) {
        g.frame();
        watch.afterFrame();
    }
    if (Runtime::pending()) state.SkipWithError("an exception is pending");
    else if (cGame::s_state != shown || shown != scene->state) {
        std::fprintf(stderr, "%s: state %d, then %d\n", scene->name, shown, cGame::s_state);
        state.SkipWithError("the scene changed while timed");
    } else if (scene->state == cGame::kStatePlay) {
        // What the window turns of a still level's frames.
        g_stillFrames.clear();
        g.screen.drawnLog = &g_stillFrames;
        for (int f = 0; f < kStillFramesKept; ++f) g.frame();
        g.screen.drawnLog = nullptr;
    }
}

// The busiest moment of a level: kMomentWindows windows of kMomentFrames frames, each from the
// level's load with the player put at the moment's place; the loads are not timed.
void BM_Moment(benchmark::State& state, jint level, jint x, jint y) {
    Game& g = *g_game;
    int frame = 0;
    LayerWatch watch("level" + std::to_string(level) + "_busiest");
    for (auto _ : state) {
        if (frame++ % kMomentFrames == 0) {
            state.PauseTiming();
            // Run alone, the game first goes as far as the main menu.
            const bool reached =
                (cGame::s_state > cGame::kStateSplash || enterMainMenu(g)) && reachMoment(g, level, x, y);
            if (reached) waitForMusicRenders();
            state.ResumeTiming();
            if (!reached) {
                std::fprintf(stderr, "level %d: state %d, pending %d\n", level, cGame::s_state,
                             Runtime::pending() ? 1 : 0);
                state.SkipWithError("the moment was not reached");
                return;
            }
            watch.restart();
        }
        g.frame();
        watch.afterFrame();
    }
    if (Runtime::pending()) state.SkipWithError("an exception is pending");
    else if (cGame::s_state != cGame::kStatePlay) state.SkipWithError("play ended while timed");
}

}  // namespace

int main(int argc, char** argv) {
    Game game;
    g_game = &game;
    if (!game.start()) {
        std::fputs("game_frame_bench: the game did not start over the data file\n", stderr);
        return 1;
    }
    // Scenes in their order, each timed once the one before has been; the copy and the blend beside them.
    benchmark::RegisterBenchmark("BM_FullScreenCopy", BM_FullScreenCopy);
    benchmark::RegisterBenchmark("BM_FullScreenBlend", BM_FullScreenBlend);
    std::vector<std::string> scenes;
    for (const Scene& scene : kScenes) {
        benchmark::RegisterBenchmark((std::string("BM_Frame/") + scene.name).c_str(), BM_Frame, &scene);
        scenes.insert(scenes.begin(), scene.name);
    }
    std::vector<std::string> timed;
    for (const auto& m : kBusiestMoments) {
        const std::string scene = "level" + std::to_string(m.level) + "_busiest";
        benchmark::RegisterBenchmark(("BM_Frame/" + scene).c_str(), BM_Moment, m.level, m.x, m.y)
            ->Iterations(kMomentFrames * kMomentWindows);
        timed.push_back(scene);
    }
    timed.insert(timed.end(), scenes.begin(), scenes.end());  // the main menu's last
    benchmark::RegisterBenchmark("BM_LandscapeTurn/whole_screen", BM_LandscapeTurn, true);
    benchmark::RegisterBenchmark("BM_LandscapeTurn/still_level_frame", BM_LandscapeTurn, false);
    RatioReporter reporter(RatioReporter::kCpuTime);
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    const double copy = reporter.timeOf("BM_FullScreenCopy"), blend = reporter.timeOf("BM_FullScreenBlend");
    const auto ratio = [&](const std::string& name) {
        const double t = reporter.timeOf(name);
        return t > 0 && copy > 0 ? t / copy : -1.0;
    };
    for (const std::string& scene : timed) {
        std::string name = "BM_Frame/" + scene;
        if (reporter.timeOf(name) <= 0) name += "/iterations:" + std::to_string(kMomentFrames * kMomentWindows);
        const double r = ratio(name);
        if (r < 0 || blend <= 0) continue;
        const int moved = std::popcount(g_movedLayers[scene]);
        std::printf("%s: frame/copy ratio %.2f (floor %.2f)\n", scene.c_str(), r, moved * blend / copy + 1.0);
    }
    if (const double r = ratio("BM_LandscapeTurn/whole_screen"); r >= 0)
        std::printf("landscape turn, whole screen: frame/copy ratio %.2f\n", r);
    if (const double r = ratio("BM_LandscapeTurn/still_level_frame"); r >= 0)
        std::printf("landscape turn, a still level's frame: frame/copy ratio %.2f\n", r);
    return 0;
}
