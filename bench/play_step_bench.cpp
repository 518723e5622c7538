// The play step with 75, 150, 300 and 600 actors and no drawing: the activation pass, the update
// walk (each actor's prelude and per-type dispatch), the animations' advance and the camera, once
// per frame at the fixed 50 ms step. The actors are the kinds a level holds (enemies, scenery,
// zones), all kept active, with players on the tests' synthetic sprite of four 4-frame animations;
// the level is as wide as the count needs to keep them as dense as 300 on 8000 pixels. Prints
// microseconds per frame and per actor last: a step that is linear in its actors costs the same
// per actor at every count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "actors/cactor.h"
#include "bench/actor_bench_world.h"
#include "bench/ratio_reporter.h"
#include "game/cgame.h"
#include "runtime/array.h"
#include "runtime/compiled.h"
#include "sprites/bsprite.h"

namespace {

constexpr int kCounts[] = {75, 150, 300, 600};

struct World : ActorBenchRuntime {
    bool started = false;
    Bsprite* sprite = nullptr;

    World() {
        if (!start()) return;
        sprite = syntheticSprite(4, 4);
        started = sprite != nullptr;
    }

    // A new level of `actors` actors; false when it did not build.
    bool build(int actors) {
        if (!started) return false;
        cGame::clearActorTable();
        for (jint slot : {0, 1, 3, 5, 7}) cGame::s_sprites->set(slot, sprite);
        const int width = 8000 * actors / 300;
        enterLevel(width, 2000);
        // Enemies of type 4 and 8, scenery of type 6 and zones of type 5, a hero first.
        std::string records;
        const int types[] = {4, 8, 4, 6, 5};
        auto add = [&](std::initializer_list<int> v) { addRecord(records, v); };
        add({1, 1, 400, 800, cActor::kFlagKeptActive, 0, 0});
        for (int i = 1; i < actors; ++i) {
            const int type = types[i % 5];
            add({type, i + 1, 100 + (i * 37) % (width - 200), 300 + (i * 53) % 1600, cActor::kFlagKeptActive, 0, i % 4,
                 0, 0, 0, 0, 0, 0, 0});
        }
        cGame::s_levelRecords = Runtime::newByteArray(static_cast<jint>(records.size()));
        for (size_t i = 0; i < records.size(); ++i) cGame::s_levelRecords->set(static_cast<jint>(i), static_cast<jbyte>(records[i]));
        cGame::spawnLevelActors();
        cGame::initLevelActors();
        cGame::setCameraBounds(0, 0, width - 800, 2000 - 480);
        cGame::updateInGame();
        return cGame::s_actorCount == actors && !Runtime::pending();
    }
};

World& world() {
    static World w;
    return w;
}

void BM_PlayStep(benchmark::State& state) {
    if (!world().build(static_cast<int>(state.range(0)))) {
        state.SkipWithError("the level did not build");
        return;
    }
    for (auto _ : state) {
        ++cGame::s_frameCounter;
        cGame::updateInGame();
    }
    jint active = 0;
    for (cActor* a = cActor::listHead(cActor::kListUpdate); a; a = a->nextIn(cActor::kListUpdate)) ++active;
    state.counters["active"] = active;
}

}  // namespace

BENCHMARK(BM_PlayStep)->Arg(kCounts[0])->Arg(kCounts[1])->Arg(kCounts[2])->Arg(kCounts[3]);

int main(int argc, char** argv) {
    if (!world().started) {
        std::fputs("play_step_bench: the runtime did not start\n", stderr);
        return 1;
    }
    // The game thread's CPU time: on a loaded machine the wall clock counts the others' work.
    RatioReporter reporter(RatioReporter::kCpuTime);
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    for (int actors : kCounts) {
        const double nanos = reporter.timeOf("BM_PlayStep/" + std::to_string(actors));
        if (nanos <= 0) continue;
        std::printf("play step with %d actors: %.2f us per frame, %.3f us per actor (%.4f%% of the 58 ms period)\n",
                    actors, nanos / 1000.0, nanos / 1000.0 / actors, nanos / 58e6 * 100.0);
    }
    return 0;
}
